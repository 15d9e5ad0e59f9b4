#pragma once

#include "editor/base/FileIo.h"
#include "editor/document/DocumentWriter.h"
#include "editor/document/StatementKind.h"

#include <gtest/gtest.h>

#include <string>

namespace bilvor {

// A micro-entity statement with the sheets "Bilans" and "RZiS_1" of the given size, prepared as
// after a load; the tests fill in the cells they need.
inline void AddMicroSheets(TWorkbook& book, int columns, int rows) {
    book.General.RokBiezacy = 2024;
    for (const char* name : {"Bilans", "RZiS_1"}) {
        TSheet& sheet = book.AddSheet(name);
        sheet.SetColumns(columns);
        sheet.SetRows(rows);
    }
    book.PrepareSheets();
}

// Writes the workbook as a micro-entity document file and returns the path.
inline std::string WriteMicroDocument(const TWorkbook& book, const std::string& path) {
    const TEncodedDocument encoded = EncodeDocumentText(WriteDocumentText(book, {kFileVersion, "Mikro"}));
    EXPECT_TRUE(encoded.Ok()) << encoded.Error;
    EXPECT_TRUE(WriteFileAtomically(path, encoded.Bytes).Ok());
    return path;
}

} // namespace bilvor
