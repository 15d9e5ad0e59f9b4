#pragma once

#include "editor/document/Workbook.h"

#include <string>

namespace bilvor {

// What the first two records of a written document say.
struct TDocumentHeader {
    int FileVersion = 0;
    std::string DocumentVersion; // no record when empty
};

// The document as text (UTF-8, every line ended by CR LF) in the writer's fixed order: header
// records, one block per sheet that is not removed, then the export data.
std::string WriteDocumentText(const TWorkbook& workbook, const TDocumentHeader& header);

struct TEncodedDocument {
    std::string Bytes;
    std::string Error; // why the text cannot be written; empty when it can
    bool Ok() const { return Error.empty(); }
};

// The bytes of the file in Windows-1250. A character the code page cannot hold is refused with a
// message that names it and where it stands, never replaced silently.
TEncodedDocument EncodeDocumentText(const std::string& text);

struct TDocumentSaveResult {
    std::string Error; // the message for the user; empty when the file was written
    bool Ok() const { return Error.empty(); }
};

// Writes the document's file (its text encoded) at path, as WriteFileAtomically does with
// backupPath, giving the bytes to the file as they are written so that the whole text is never held
// in memory beside the workbook. A character outside the code page, too little memory or a refusal
// of the file system leaves the file and its backup as they were; the error then says why (a refusal
// of the file system as CannotSaveMessage).
TDocumentSaveResult SaveDocumentFile(const std::string& path, const TWorkbook& workbook,
                                     const TDocumentHeader& header, const std::string& backupPath = {});

// Why a damaged file (part of it missing) is not saved over.
std::string DamagedFileKeptMessage(const std::string& path);

// The message of a save that the file system refused.
std::string CannotSaveMessage(const std::string& path, const std::string& systemMessage);

} // namespace bilvor
