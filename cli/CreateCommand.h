#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// create KIND LASTYEAR OUT [--set KEY=VALUE]...: the statement of the next period from last year's
// file, carried forward as the editor does, with the general data given, saved to OUT. Last year's
// file is only read. Prints one line per row carried into another row: sheet, tab, row, tab, target.
TCliCommand CreateCommand();

} // namespace bilvor::cli
