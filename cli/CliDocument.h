#pragma once

#include "editor/document/Workbook.h"
#include "editor/shell/StatementKind.h"

#include <string>

namespace bilvor::cli {

// A document loaded by a subcommand, with the kind it belongs to.
struct TCliDocument {
    TWorkbook Workbook;
    TKindInfo Kind; // empty fields when the kind cannot be told
};

// Loads a document as the editor does, without recalculating. Bad lines and faults of the file go
// to stderr and loading goes on; false (after a message on stderr) when nothing could be loaded.
bool LoadCliDocument(const std::string& path, TCliDocument& document);

// Saves as the editor does: .BAK copy of a previous file, atomic replace. False after a message on
// stderr.
bool SaveCliDocument(const std::string& path, const TCliDocument& document);

} // namespace bilvor::cli
