#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bilvor {

// Kinds of statement files as the start window tells them apart. Kinds 0 and 2 are statements
// under the rules in force before 2016, which only the older-format editor opens.
enum EFileKind {
    kOldRulesKind = 0,
    kStandardKind = 1,
    kOldStandardKind = 2,
    kSmallKind = 3,
    kMicroKind = 4,
    kNgoKind = 5
};

inline bool IsOldFormatKind(int kind) {
    return kind == kOldRulesKind || kind == kOldStandardKind;
}

// The kind named by a "documentversion" value (any case); 0 for anything unknown.
int KindOfDocumentVersion(const std::string& documentVersion);

// What the first two lines of a statement file say.
struct TProbe {
    int FileVersion = 0; // 0 when line 1 is not a FileVersion record
    int Kind = 0;        // 0 when line 2 is not a documentversion record
};

struct TProbeResult {
    std::optional<TProbe> Probe;
    std::string Error; // the reason when Probe is empty
};

// Reads line 1 and line 2 of the file (Windows-1250, CR LF or LF). A FileVersion value that is not a
// whole number is an error, as is a file that cannot be read.
TProbeResult ProbeFile(const std::string& path);

// One row of the start window's file lists.
struct TFileListRow {
    std::string Path;
    std::string FileName; // "Nazwa pliku"
    std::string Folder;   // "Folder", ending with "/"
    std::string Firma;    // "Firma"
    std::string Rok;      // "Rok"
    std::string KindText; // "Rodzaj sprawozdania"
    friend bool operator==(const TFileListRow&, const TFileListRow&) = default;
};

// Rows for the files that exist, in the order given. The header lines Firma, RokBiezacy and
// documentversion are looked for from the start until Firma and RokBiezacy are both found.
std::vector<TFileListRow> ReadFileList(const std::vector<std::string>& paths);

} // namespace bilvor
