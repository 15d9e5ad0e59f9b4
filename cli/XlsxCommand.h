#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// xlsx IN OUT: the statement as an .xlsx workbook, amounts with their formulas (--values: amounts
// only); --sheets NAME,... writes only those sheets and, with formulas, the sheets they read.
TCliCommand XlsxCommand();

} // namespace bilvor::cli
