#pragma once

#include <string>
#include <vector>

namespace bilvor::cli {

struct TXmlValidation {
    bool Valid = false;
    std::vector<std::string> Messages; // "linia N: …" for the document's faults
};

// Validates an e-Sprawozdanie XML file against the schemas kept in a folder: the root schema is
// chosen by the namespace of the document element. Imports are resolved through the folder's
// catalog.xml when there is one, otherwise by file name in the folder; nothing is ever fetched from
// the network.
TXmlValidation ValidateXmlFile(const std::string& xmlPath, const std::string& schemaFolder);

} // namespace bilvor::cli
