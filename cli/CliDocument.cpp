#include "cli/CliDocument.h"

#include "editor/base/FileIo.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"

#include <iostream>

namespace bilvor::cli {

bool LoadCliDocument(const std::string& path, TCliDocument& document) {
    document.Kind = KindOfDocumentFile(path).value_or(TKindInfo{});
    const TLoadResult result = LoadDocumentFile(path, document.Workbook);
    for (const std::string& message : result.Report.LineErrors)
        std::cerr << message << "\n";
    for (const std::string& message : result.Report.Problems)
        std::cerr << message << "\n";
    if (!result.Ok()) {
        std::cerr << result.Error << "\n";
        return false;
    }
    PrepareLoadedWorkbook(document.Workbook, document.Kind.StatementKind);
    return true;
}

bool SaveCliDocument(const std::string& path, const TCliDocument& document) {
    const TEncodedDocument encoded =
        WriteDocumentBytes(document.Workbook, {kFileVersion, document.Kind.DocumentVersion});
    if (!encoded.Ok()) {
        std::cerr << encoded.Error << "\n";
        return false;
    }
    const TFileResult written = WriteFileAtomically(path, encoded.Bytes, ReplaceExtension(path, ".BAK"));
    if (!written.Ok()) {
        std::cerr << CannotSaveMessage(path, written.Error) << "\n";
        return false;
    }
    return true;
}

} // namespace bilvor::cli
