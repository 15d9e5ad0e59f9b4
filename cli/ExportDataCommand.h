#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// export-data IN: the export data set of a statement, one stored record per line, after the variant.
TCliCommand ExportDataCommand();

} // namespace bilvor::cli
