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

// The bytes of the document's file: its text written and encoded, an error when it cannot be
// (a character outside the code page, or too little memory).
TEncodedDocument WriteDocumentBytes(const TWorkbook& workbook, const TDocumentHeader& header);

// Why a damaged file (part of it missing) is not saved over.
std::string DamagedFileKeptMessage(const std::string& path);

// The message of a save that the file system refused.
std::string CannotSaveMessage(const std::string& path, const std::string& systemMessage);

} // namespace bilvor
