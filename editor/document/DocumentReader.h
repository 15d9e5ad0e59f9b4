#pragma once

#include "editor/base/TProgress.h"
#include "editor/document/Workbook.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

struct TReadReport {
    // "Błąd w linii N: " + the line (at most 200 characters, control characters as \xNN) + " – " +
    // the reason, for every line that could not be read or was read only in part; N counted from 0.
    std::vector<std::string> LineErrors;
    // Faults of the file as a whole (sheet headers before the count, more or fewer sheets than
    // counted, a file cut short); everything readable has been read all the same.
    std::vector<std::string> Problems;
    // What the reader did that loses nothing (a file in UTF-8, NUL bytes left out).
    std::vector<std::string> Notes;
    // Part of the file is missing: it ends inside a record or holds fewer sheets than it declares.
    // What was read must not be saved over it without a new name.
    bool Damaged = false;

    // Something of the file was skipped or is missing.
    bool HasErrors() const { return !LineErrors.empty() || !Problems.empty(); }
};

// The message of a line that cannot be read.
std::string LineErrorText(int index, std::string_view line, std::string_view reason);

// How the reader takes a line of a document (after trimming it).
enum class ELineKind { Blank, Comment, Record, Content };
ELineKind ClassifyLine(std::string_view line);

// Fills an empty workbook from the text of a document (UTF-8; lines end with CR LF or LF). The
// reader is lenient: a line it cannot read is reported and the next one is read. Progress, when
// given, is stepped once per sheet and names the sheet on its second line.
TReadReport ReadDocumentText(std::string_view text, TWorkbook& workbook, TProgress* progress = nullptr);

struct TLoadResult {
    // Why nothing could be loaded (the file cannot be read, or it holds no sheet); empty on success.
    std::string Error;
    TReadReport Report;
    bool Ok() const { return Error.empty(); }
};

// Reads a Windows-1250 document file into an empty workbook. Progress, when given, is started as
// "Otwieranie" with progressText and the number of sheets, and finished at the end.
TLoadResult LoadDocumentFile(const std::string& path, TWorkbook& workbook, TProgress* progress = nullptr,
                             const std::string& progressText = {});

// The steps after reading that make a loaded workbook ready for use: the restated-column variable is
// mended where it cannot hold, every sheet is prepared and its column types applied, notes are
// numbered and text cells show their texts.
void PrepareLoadedWorkbook(TWorkbook& workbook, const std::string& statementKind);

// The cells that the grids of all sheets of a document may hold in all. A larger document is refused
// before anything is allocated: a few damaged lines could otherwise demand gigabytes.
constexpr std::int64_t kMaxDocumentCells = 10'000'000;
// The most cells that reading the text can give the grids of its sheets, from the column and row
// counts it declares.
std::int64_t DeclaredCells(std::string_view text);
// Why a document of that many declared cells is refused, naming the limit; empty when it fits.
std::string DocumentSizeError(const std::string& path, std::int64_t declaredCells);

// Counts the sheet headers of a document text; loading uses it as the progress maximum.
int CountSheetHeaders(std::string_view text);

} // namespace bilvor
