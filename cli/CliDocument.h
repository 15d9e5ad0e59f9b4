#pragma once

#include "editor/document/StatementKind.h"
#include "editor/document/Workbook.h"

#include <string>

namespace bilvor::cli {

// A document loaded by a subcommand, with the kind it belongs to.
struct TCliDocument {
    TWorkbook Workbook;
    TKindInfo Kind;         // empty fields when the kind cannot be told
    std::string Path;       // the file it was loaded from
    bool HadErrors = false; // lines were skipped or the file is faulty
    bool Damaged = false;   // part of the file is missing
};

// At most this many "Błąd w linii" messages go to stderr; the rest are counted.
constexpr int kCliLineErrorsShown = 20;

// Loads a document as the editor does, without recalculating. Bad lines (at most
// kCliLineErrorsShown of them), faults of the file and notes go to stderr and loading goes on;
// false (after a message on stderr) when nothing could be loaded.
bool LoadCliDocument(const std::string& path, TCliDocument& document);

// Saves as the editor does: .BAK copy of a previous file, atomic replace, under the file's lock.
// A damaged document is never saved over the file it came from. False after a message on stderr.
bool SaveCliDocument(const std::string& path, const TCliDocument& document);

// The folder of the program, where its data files (templates, print ranges) lie.
std::string ProgramFolder();

// The exit code of a command that did its work on the document: 0, or 3 when its input had errors.
inline int DoneExitCode(const TCliDocument& document) {
    return document.HadErrors ? 3 : 0;
}

} // namespace bilvor::cli
