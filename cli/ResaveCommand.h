#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// resave IN OUT: loads a document and saves it again, nothing recalculated.
TCliCommand ResaveCommand();

} // namespace bilvor::cli
