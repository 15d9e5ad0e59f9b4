#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// info FILE: kind, file version, general data, then one line per sheet:
// name TAB columns TAB rows TAB enabled (1/0).
TCliCommand InfoCommand();

} // namespace bilvor::cli
