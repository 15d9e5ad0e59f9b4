/*
 * Maps a statement kind to its fixed titles, extension and sheet names, and tells a document
 * file's kind from its first lines or its extension. The `documentversion` record, when present,
 * decides the kind first; the "spfgN" extension is the fallback. A file whose record names no
 * known kind is refused rather than opened, so saving does not replace its kind.
 */
#include "editor/document/StatementKind.h"

#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"

#include <array>

namespace bilvor {
namespace {

const std::array<TKindInfo, 6> kKinds = {{
    {"1", "Vardex J-Inna", "VardexJin", "spfg1", "duże", "Duze2016", "RZiS_p", "RZiS_k",
     "wariant porównawczy", "wariant kalkulacyjny"},
    {"3", "Vardex J-Mała", "VardexJmala", "spfg3", "małe", "Male", "RZiS_p", "RZiS_k", "porównawczy",
     "kalkulacyjny"},
    {"4", "Vardex J-Mikro", "VardexJmikro", "spfg4", "mikro", "Mikro", "RZiS_1", "RZiS_2",
     "dla jednostek mikro prowadzących działalność gospodarczą",
     "dla jednostek mikro nieprowadzących działalności gospodarczej"},
    {"5", "Vardex J-NGO", "VardexJngo", "spfg5", "dla oraganizacji pozarządowych", "FiS", "RZiS_p", "RZiS_k",
     "porównawczy", "kalkulacyjny"},
    {"311", "", "", "", "małe", "", "RZiS_p", "RZiS_k", "wariant porównawczy", "wariant kalkulacyjny"},
    {"411", "", "", "", "małe", "", "RZiS_p", "RZiS_k", "wariant porównawczy", "wariant kalkulacyjny"},
}};

} // namespace

std::optional<TKindInfo> FindKind(const std::string& statementKind) {
    for (const auto& kind : kKinds)
        if (kind.StatementKind == statementKind)
            return kind;
    return std::nullopt;
}

std::optional<TKindInfo> FindKindByDocumentVersion(const std::string& documentVersion) {
    // "standardowe" is tested before the table, which holds no such version.
    if (EqualsNoCase(documentVersion, "standardowe"))
        return FindKind("1");
    // Kinds "311" and "411" have an empty document version and are skipped, so no file record
    // yields them.
    for (const auto& kind : kKinds)
        if (!kind.DocumentVersion.empty() && EqualsNoCase(kind.DocumentVersion, documentVersion))
            return kind;
    return std::nullopt;
}

std::optional<std::string> DocumentVersionOfFile(const std::string& path) {
    std::string error;
    // Only the first 4096 bytes are read; a failed read gives an empty head and so no version, and
    // the error text is not used.
    const std::string head = ReadFileHead(path, 4096, error).value_or("");
    // The head is converted from Windows-1250 to UTF-8 before the lines are matched.
    const std::vector<std::string> lines = SplitLines(Cp1250ToUtf8(head));
    // Only the first two lines are examined.
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i) {
        const std::string line = Trim(lines[i]);
        const std::string key = "[documentversion=";
        // The key matches without regard to case and the trimmed line must end in "]":
        // "[DocumentVersion=Mikro]" gives "Mikro".
        if (StartsWithNoCase(line, key) && EndsWith(line, "]"))
            return line.substr(key.size(), line.size() - key.size() - 1);
    }
    return std::nullopt;
}

std::optional<TKindInfo> KindOfDocumentFile(const std::string& path) {
    if (const std::optional<std::string> version = DocumentVersionOfFile(path))
        if (std::optional<TKindInfo> kind = FindKindByDocumentVersion(*version))
            return kind;
    // The fallback is used when there is no record or its value names no kind.
    const std::string name = FileNameOf(path);
    const auto dot = name.rfind('.');
    // dot + 5 skips the dot and "spfg": "a.spfg4" gives "4" and "a.SPFG311" gives "311"; a bare
    // "spfg" extension gives an empty kind, for which nothing is found.
    if (dot != std::string::npos && StartsWithNoCase(name.substr(dot + 1), "spfg"))
        return FindKind(name.substr(dot + 5));
    return std::nullopt;
}

std::optional<std::string> ForeignDocumentRefusal(const std::string& path) {
    const std::optional<std::string> version = DocumentVersionOfFile(path);
    // A file without a record is not refused; it is refused only when its record names no kind.
    if (!version || FindKindByDocumentVersion(*version))
        return std::nullopt;
    return "Nie można otworzyć pliku " + path + ": zawiera sprawozdanie rodzaju „" + *version +
           "”, którego ten program nie obsługuje (sprawozdania według „starych” zasad, sprzed 2016 roku, "
           "otwiera się z okna startowego). Zapisany tutaj, utraciłby swój rodzaj.";
}

// Returns a reference to a static array that lives for the whole run.
const std::string (&UserKinds())[4] {
    static const std::string kinds[4] = {"1", "3", "4", "5"};
    return kinds;
}

std::string TemplateFileName(const std::string& statementKind) {
    return "empty" + statementKind + ".spfg" + statementKind;
}

// Only the bare file name is tested, so a folder whose name begins with "empty" does not make a
// file a template.
bool IsTemplateFileName(const std::string& path) {
    return StartsWith(FileNameOf(path), "empty");
}

} // namespace bilvor
