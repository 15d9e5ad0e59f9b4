#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// get FILE SHEET!ADDR...: one line per cell with its value and shown text, as the editor shows them
// after opening the file (recalculated).
TCliCommand GetCommand();

} // namespace bilvor::cli
