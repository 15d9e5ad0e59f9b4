#pragma once

#include "editor/base/TClock.h"
#include "editor/base/TProgress.h"
#include "editor/document/StatementKind.h"
#include "editor/document/Workbook.h"
#include "editor/editing/ColumnOperations.h"
#include "editor/formula/Recalculation.h"
#include "editor/shell/DocumentSession.h"
#include "editor/shell/EditorFormulas.h"

#include <string>
#include <vector>

namespace bilvor {

// Last year's statement, just loaded and not yet recalculated, carried into the next period: the
// year and dates advanced, last year's amounts in the comparative columns and opening balances, the
// amounts to enter cleared, last year's restated columns removed, everything recalculated and every
// formula shown in its cell's hint. Returns the rows that moved (sheet, tab, row, tab, target row).
std::vector<std::string> RollForward(TWorkbook& workbook, const TKindInfo& kind, const TClock& clock,
                                     TProgress& progress, TRecalculator& recalculator,
                                     TColumnOperations& columns);

// "create" once last year's file has loaded into the session: the roll-forward above, then "Zapisz
// jako..." proposing last year's name with the new year. The general data wizard comes after it.
std::vector<std::string> CarrySessionForward(TDocumentSession& session, TEditorFormulas& formulas,
                                             TPrompts& prompts, TProgress& progress, const TClock& clock);

} // namespace bilvor
