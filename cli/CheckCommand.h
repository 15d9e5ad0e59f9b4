#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// check FILE [--last-year FILE] [--format text|tsv|json]: the statement checks of a document as it is
// stored. Exit 0 when nothing is wrong or only warnings were found, 1 when errors were found or the
// file could not be read, 2 on wrong usage, 3 when there are no errors but lines of the file were
// skipped.
TCliCommand CheckCommand();

} // namespace bilvor::cli
