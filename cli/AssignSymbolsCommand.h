#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// assign-symbols IN OUT: the structure symbols of the statement sheets matched automatically with
// the kind's catalog, the catalog positions a sheet lacks inserted, the sums spelled out, the result
// saved to OUT. Rows that were given a symbol without a catalog counterpart, pairs whose descriptions
// differ and inserted positions are listed on stdout. Exit 0 when written, 1 when rows could not be
// given a symbol (listed on stderr; nothing is written) or the files could not be read or written,
// 2 on wrong usage, 3 when written but lines of the input were skipped.
TCliCommand AssignSymbolsCommand();

} // namespace bilvor::cli
