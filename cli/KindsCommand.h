#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// kinds: the statement kinds a user can create, with their titles and file extensions.
TCliCommand KindsCommand();

} // namespace bilvor::cli
