#pragma once

#include "editor/document/Workbook.h"
#include "tools/templates/TemplatePlan.h"

namespace bilvor::tools {

// Appends the financial analysis sheets of the kind to a workbook that holds its statement sheets.
// Every figure is a formula over the statements' own cells, so that it follows every amount typed
// there; a ratio or a share whose base is zero or negative shows a dash instead of a figure that would
// mislead. Throws std::runtime_error when a plan names a sheet or a position the workbook lacks.
void BuildAnalysisSheets(TWorkbook& book, const TKindPlan& plan);

} // namespace bilvor::tools
