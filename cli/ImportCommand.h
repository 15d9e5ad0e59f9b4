#pragma once

#include "cli/CliCommand.h"
#include "cli/CliDocument.h"

#include <string>

namespace bilvor::cli {

// import FILE.xml OUT: a new statement from a filed e-Sprawozdanie XML, saved to OUT with the filing's
// attachments beside it. What could not be placed goes to stderr; the exit code is still 0.
TCliCommand ImportCommand();

// Reads the filed XML into document as a statement of its kind, its attachments written into
// attachmentFolder; the report goes to stderr. False after a message on stderr.
bool ImportCliDocument(const std::string& path, const std::string& attachmentFolder, TCliDocument& document);

} // namespace bilvor::cli
