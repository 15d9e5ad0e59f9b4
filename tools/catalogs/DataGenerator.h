#pragma once

#include "tools/catalogs/DataDefinitions.h"

#include <string>
#include <vector>

namespace bilvor::tools {

struct TGeneratedFile {
    std::string Name;  // file name inside the data folder
    std::string Bytes; // Windows-1250, CR LF line ends
    int Lines = 0;
};

struct TGenerationResult {
    std::vector<TGeneratedFile> Files; // in the order the definitions first name them
    std::string Error;
    bool Ok() const { return Error.empty(); }
};

// Builds every data file the definitions describe from the schemas in xsdFolder. The same schemas
// and definitions always give the same bytes.
//
// Structure sections list the schema's positions depth first in schema order, each as symbol, level
// (1 for the section's top), documentation, type ("none" for a group declared in place, otherwise the
// name of its declared type) and next-sibling symbol: the numbered detail slot that the schema
// declares right after the position, "none" at the top level or where no slot follows. Detail slots
// ("PozycjaUszczegolawiajaca_" + number) are not positions.
TGenerationResult GenerateDataFiles(const std::vector<TDataDefinition>& definitions,
                                    const std::string& xsdFolder);

// Writes the files into folder; false with a message on the first failure.
bool WriteGeneratedFiles(const std::vector<TGeneratedFile>& files, const std::string& folder,
                         std::string& error);

} // namespace bilvor::tools
