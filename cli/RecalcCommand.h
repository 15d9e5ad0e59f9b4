#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// recalc IN OUT: recalculates until the shown texts settle, then saves.
TCliCommand RecalcCommand();

} // namespace bilvor::cli
