#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// eval FORMULA: the expression engine alone; prints the value, or "error: " and the engine's message.
TCliCommand EvalCommand();

} // namespace bilvor::cli
