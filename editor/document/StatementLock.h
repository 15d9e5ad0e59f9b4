#pragma once

#include "editor/document/Workbook.h"

namespace bilvor {

// A locked statement keeps its figures: no cell can be edited until it is unlocked. The lock is the
// document variable "SprawozdanieZamkniete", so it travels with the file.
inline constexpr const char* kStatementLockVariable = "SprawozdanieZamkniete";
inline constexpr const char* kStatementLockedMessage =
    "Sprawozdanie jest zablokowane. Aby je zmienić, skorzystaj z polecenia \"Sprawozdanie finansowe > "
    "Odblokuj sprawozdanie\".";

bool StatementLocked(const TWorkbook& workbook);
void SetStatementLocked(TWorkbook& workbook, bool locked);

} // namespace bilvor
