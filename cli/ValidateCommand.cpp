/*
 * Validates an XML file against the schemas in the folder that follows --schemas. Every message
 * from ValidateXmlFile goes to stderr, and a confirmation goes to stdout only when the file is
 * valid.
 */
#include "cli/ValidateCommand.h"

#include "cli/XmlValidation.h"

#include <iostream>

namespace bilvor::cli {
namespace {

int RunValidate(const std::vector<std::string>& arguments) {
    // Only the exact shape FILE --schemas DIR is accepted, so --schemas cannot come first.
    if (arguments.size() != 3 || arguments[1] != "--schemas")
        return UsageError(ValidateCommand());
    const TXmlValidation validation = ValidateXmlFile(arguments[0], arguments[2]);
    // Messages are printed before the verdict is checked. A valid result has none, because
    // ValidateXmlFile fails validation on any collected message.
    for (const std::string& message : validation.Messages)
        std::cerr << message << "\n";
    if (!validation.Valid)
        return 1;
    std::cout << arguments[0] << ": plik zgodny ze schematem\n";
    return 0;
}

} // namespace

TCliCommand ValidateCommand() {
    return {"validate", "validate FILE.xml --schemas DIR", RunValidate};
}

} // namespace bilvor::cli
