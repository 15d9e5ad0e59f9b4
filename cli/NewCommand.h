#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// new KIND OUT [--set KEY=VALUE]...: a new statement from the kind's template with the general data
// given, the answers applied as the wizard applies them, saved to OUT.
TCliCommand NewCommand();

} // namespace bilvor::cli
