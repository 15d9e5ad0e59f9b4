/*
 * Keeps the statement lock as a document variable; any value but the locked string reads as
 * unlocked.
 */
#include "editor/document/StatementLock.h"

namespace bilvor {

bool StatementLocked(const TWorkbook& workbook) {
    return workbook.Variables.Get(kStatementLockVariable) == "TAK";
}

void SetStatementLocked(TWorkbook& workbook, bool locked) {
    workbook.Variables.Set(kStatementLockVariable, locked ? "TAK" : "NIE");
}

} // namespace bilvor
