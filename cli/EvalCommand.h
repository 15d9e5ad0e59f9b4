#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// eval FORMULA: the expression engine alone; prints the value, or "error: " and the engine's message.
// eval --doc FILE --sheet NAME FORMULA: a cell formula evaluated for a cell of that sheet, as a cell
// would be in the editor, which recalculates the document on opening; prints the value ("###" when
// it fails).
TCliCommand EvalCommand();

} // namespace bilvor::cli
