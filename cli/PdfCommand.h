#pragma once

#include "cli/CliCommand.h"

namespace bilvor::cli {

// pdf IN OUT: the printed statement as a PDF file, laid out as the print preview shows it. --sheets
// prints only the named sheets instead of those ticked for printing; --options KEY=VALUE… changes
// stored print options for this run ("PrDziel=0", "PrRozmiarCzionki=10").
TCliCommand PdfCommand();

} // namespace bilvor::cli
