/*
 * Reads the little the start window needs from statement files without starting the editor.
 * ProbeFile looks only at the first two lines and turns "[FileVersion=…]" and
 * "[documentversion=…]" records into a TProbe. It returns an error text instead when the file
 * cannot be read or the version is not a whole number. ReadFileList builds the rows of the
 * recent-files lists: filed XML statements go through FiledXmlSummary, and other files are scanned
 * for header lines. Every line read from a program file is decoded from Windows-1250 by ReadLine.
 */
#include "launcher/FileProbe.h"

#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/base/SystemError.h"
#include "editor/base/Text.h"
#include "editor/esprawozdanie/XmlStatementReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace bilvor {
namespace {

// One record as ParseProbeLine returns it: both parts lower-cased, and both empty for a line that
// is no record.
struct TRecord {
    std::string Key;
    std::string Value;
};

// Reads the next line without its CR and decodes it from Windows-1250.
bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    // The CR is removed so that files with CR LF line ends parse the same as LF ones.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    line = Cp1250ToUtf8(line);
    return true;
}

// "[key=value]": the key up to the first "=", the value after it without the line's last
// character; both lower-cased. Any other line gives an empty key and value.
TRecord ParseProbeLine(const std::string& line) {
    const auto equals = line.find('=');
    if (!StartsWith(line, "[") || equals == std::string::npos)
        return {};
    // Example: "[FileVersion=104]" has 17 characters with "=" at 12, so valueEnd is 16 and the
    // value is "104". The max keeps the length from going negative when "=" is the last character,
    // which gives "". The last character is dropped whether or not it is "]".
    const std::size_t valueEnd = std::max(line.size() - 1, equals + 1);
    return {ToLower(line.substr(1, equals - 1)), ToLower(line.substr(equals + 1, valueEnd - equals - 1))};
}

// The value of a header line "[name=value]" (name compared exactly), without a final "]".
std::optional<std::string> HeaderValue(const std::string& line, const std::string& name) {
    const std::string prefix = "[" + name + "=";
    if (!StartsWith(line, prefix))
        return std::nullopt;
    std::string value = line.substr(prefix.size());
    if (EndsWith(value, "]"))
        value.pop_back();
    return value;
}

std::string CannotRead(const std::string& path, int error) {
    // An errno of 0 would give no useful text, so EIO is used instead.
    return "Nie można odczytać pliku " + path + ": " + SystemErrorText(error ? error : EIO);
}

std::string KindText(const std::optional<std::string>& documentVersion) {
    if (!documentVersion)
        return "wg „starych” zasad";
    const std::string lower = ToLower(*documentVersion);
    if (lower == "duze2016")
        return "standardowe";
    if (lower == "male")
        return "jednostka mała";
    if (lower == "mikro")
        return "jednostka mikro";
    if (lower == "fis")
        return "org. pozarządowa";
    // An unknown value is shown as written, in its original case.
    return *documentVersion;
}

// A filed XML shows what its header and introduction say, and its kind as the program's files do.
void ReadFilingRow(TFileListRow& row) {
    std::string error;
    const std::optional<TFiledXmlSummary> summary = FiledXmlSummary(row.Path, error);
    // A filed XML that the reader cannot summarise keeps its Firma, Rok and kind columns empty.
    if (!summary)
        return;
    static const std::pair<const char*, const char*> kDocumentVersions[] = {
        {"1", "Duze2016"}, {"3", "Male"}, {"4", "Mikro"}, {"5", "FiS"}};
    // The filing's kind digits are mapped to documentversion names so that KindText gives the same
    // words as for program files. For example, "1" becomes "standardowe (XML)". A digit not in the
    // table leaves the kind column empty.
    for (const auto& [kind, documentVersion] : kDocumentVersions)
        if (summary->Kind == kind)
            row.KindText = KindText(std::string(documentVersion)) + " (XML)";
    row.Firma = summary->Company;
    row.Rok = summary->Year;
}

TFileListRow ReadRow(const std::string& path) {
    TFileListRow row;
    row.Path = path;
    row.FileName = FileNameOf(path);
    row.Folder = FolderOf(path) + "/";
    if (IsXmlStatementFile(path)) {
        ReadFilingRow(row);
        return row;
    }
    std::optional<std::string> firma;
    std::optional<std::string> rok;
    std::optional<std::string> documentVersion;
    // A file that cannot be opened fails the first ReadLine, which gives empty Firma and Rok and
    // the old-rules kind text.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // Header names are compared exactly, unlike the lower-cased probe keys. A documentversion line
    // placed after both Firma and RokBiezacy is never reached, so such a file shows the old-rules
    // text. A repeated Firma seen before RokBiezacy replaces the earlier one.
    while ((!firma || !rok) && ReadLine(in, line)) {
        if (auto value = HeaderValue(line, "Firma"))
            firma = value;
        else if (auto value = HeaderValue(line, "RokBiezacy"))
            rok = value;
        else if (auto value = HeaderValue(line, "documentversion"))
            documentVersion = value;
    }
    row.Firma = firma.value_or("");
    row.Rok = rok.value_or("");
    row.KindText = KindText(documentVersion);
    return row;
}

} // namespace

int KindOfDocumentVersion(const std::string& documentVersion) {
    const std::string lower = ToLower(documentVersion);
    if (lower == "standardowe" || lower == "duze2016")
        return kStandardKind;
    if (lower == "standardowestare")
        return kOldStandardKind;
    if (lower == "male")
        return kSmallKind;
    if (lower == "mikro")
        return kMicroKind;
    if (lower == "fis")
        return kNgoKind;
    return kOldRulesKind;
}

TProbeResult ProbeFile(const std::string& path) {
    std::error_code ignored;
    // The folder check comes before opening so that a folder is reported with EISDIR's text rather
    // than whatever a stream opened on it would give.
    if (std::filesystem::is_directory(path, ignored))
        return {std::nullopt, CannotRead(path, EISDIR)};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {std::nullopt, CannotRead(path, errno)};
    std::string lines[2];
    // A file shorter than two lines leaves the missing lines empty; they parse to no record and so
    // to 0. Only a bad stream counts as a read error, not reaching end of file.
    for (std::string& line : lines)
        ReadLine(in, line);
    if (in.bad())
        return {std::nullopt, CannotRead(path, errno)};
    TProbe probe;
    const TRecord first = ParseProbeLine(lines[0]);
    if (first.Key == "fileversion") {
        const auto version = ParseInteger(first.Value);
        // Values outside the int range are refused with the same message as non-numbers, so the
        // cast below cannot overflow. The message shows the value lower-cased.
        if (!version || *version < std::numeric_limits<int>::min() ||
            *version > std::numeric_limits<int>::max())
            return {std::nullopt, "„" + first.Value +
                                      "” nie jest prawidłową liczbą całkowitą (wersja pliku " + path + ")."};
        probe.FileVersion = static_cast<int>(*version);
    }
    const TRecord second = ParseProbeLine(lines[1]);
    if (second.Key == "documentversion")
        probe.Kind = KindOfDocumentVersion(second.Value);
    return {probe, {}};
}

std::vector<TFileListRow> ReadFileList(const std::vector<std::string>& paths) {
    std::vector<TFileListRow> rows;
    for (const std::string& path : paths) {
        std::error_code error;
        // Missing paths and folders are dropped without a message; the remaining paths keep the
        // order given.
        if (std::filesystem::is_regular_file(path, error))
            rows.push_back(ReadRow(path));
    }
    return rows;
}

} // namespace bilvor
