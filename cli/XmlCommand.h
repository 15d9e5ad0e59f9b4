#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// xml IN OUT: the e-Sprawozdanie XML of a statement, or the list of what is missing or wrong (exit 1, OUT
// not written). --variant N writes another variant of the same sheets, --structure a schema revision,
// --set record.tag=VALUE fills a field of the export data for this run.
TCliCommand XmlCommand();

} // namespace bilvor::cli
