#include "cli/CliDocument.h"

#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"

#include <iostream>

namespace bilvor::cli {
namespace {

// The kind from the `documentversion` record of the first lines, else from the "spfgN" extension.
TKindInfo KindOfDocument(const std::string& path) {
    std::string error;
    const std::string head = ReadFileBytes(path, error).value_or("").substr(0, 4096);
    const std::vector<std::string> lines = SplitLines(Cp1250ToUtf8(head));
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i) {
        const std::string line = Trim(lines[i]);
        const std::string key = "[documentversion=";
        if (StartsWithNoCase(line, key) && EndsWith(line, "]"))
            if (auto kind = FindKindByDocumentVersion(line.substr(key.size(), line.size() - key.size() - 1)))
                return *kind;
    }
    const std::string name = FileNameOf(path);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && StartsWithNoCase(name.substr(dot + 1), "spfg"))
        if (auto kind = FindKind(name.substr(dot + 5)))
            return *kind;
    return {};
}

} // namespace

bool LoadCliDocument(const std::string& path, TCliDocument& document) {
    document.Kind = KindOfDocument(path);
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
    const TEncodedDocument encoded = EncodeDocumentText(
        WriteDocumentText(document.Workbook, {kFileVersion, document.Kind.DocumentVersion}));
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
