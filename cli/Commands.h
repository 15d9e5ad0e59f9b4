#pragma once

#include "cli/CliCommand.h"

#include <vector>

namespace bilvor::cli {

// Every subcommand, in the order of the usage text.
const std::vector<TCliCommand>& AllCommands();

} // namespace bilvor::cli
