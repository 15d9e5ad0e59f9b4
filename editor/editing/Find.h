#pragma once

#include "editor/document/Workbook.h"

#include <optional>
#include <string>
#include <vector>

namespace bilvor {

// One cell whose shown text contains the phrase.
struct TFindEntry {
    int Sheet = 0;
    int Col = 0;
    int Row = 0;

    // The sheet with 4 digits, the column with 2 and the row with 4, read as one number: entries
    // follow in its order.
    long long Key() const { return PositionKey(Sheet, Col, Row); }
    // The key's digits with leading zeros, ";" and the sheet's name.
    std::string Text(const TWorkbook& workbook) const;
    static long long PositionKey(int sheet, int col, int row) {
        return static_cast<long long>(sheet) * 1000000 + static_cast<long long>(col) * 10000 + row;
    }
    bool operator==(const TFindEntry&) const = default;
};

// The cells of the enabled sheets whose shown text contains the phrase, sheet by sheet, column by
// column, row by row. Number cells are read without blanks; a merged area is read at its base cell.
// Without matchCase only the letters a to z are compared without regard to case.
std::vector<TFindEntry> FindPhrase(const TWorkbook& workbook, const std::string& phrase, bool matchCase);

// The state of the window "Znajdź": the phrase, the results and the one shown last.
class TFinder {
public:
    static constexpr const char* kNotFound = "Nie znaleziono szukanej frazy.";

    // A new phrase or case option drops the results: the next "Znajdź następny" searches again.
    void SetPhrase(const std::string& phrase);
    void SetMatchCase(bool matchCase);

    // "Znajdź następny": the cell to go to, nothing when there is none. A new search starts at the
    // selected cell of the active sheet (the cell itself counts).
    std::optional<TFindEntry> Next(const TWorkbook& workbook, int activeSheet, int selectedCol,
                                   int selectedRow);
    // "Znajdź poprzedni".
    std::optional<TFindEntry> Previous();

    const std::string& Status() const { return StatusText; }
    bool PreviousEnabled() const { return PreviousOn; }
    const std::string& Phrase() const { return PhraseText; }
    bool MatchCase() const { return CaseOn; }
    const std::vector<TFindEntry>& Results() const { return Entries; }

private:
    void Reset();
    TFindEntry GoTo(int index);

    std::string PhraseText;
    bool CaseOn = false;
    std::vector<TFindEntry> Entries;
    int Current = -1;
    bool PreviousOn = false;
    std::string StatusText = "-";
};

} // namespace bilvor
