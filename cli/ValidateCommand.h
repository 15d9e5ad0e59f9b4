#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// validate FILE.xml --schemas DIR: validation against the schemas kept in DIR; the faults with their
// line numbers (exit 1).
TCliCommand ValidateCommand();

} // namespace bilvor::cli
