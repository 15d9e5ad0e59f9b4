/*
 * Finds a phrase in every enabled sheet and steps through the hits. FindPhrase scans each cell's
 * shown text, with grouping blanks stripped from amounts and placeholders replaced, and folds case
 * for ASCII letters only. TFinder builds the hit list on its first Next and starts at the first
 * hit at or after the selection. It then wraps forward and backward, keeping a status of the form
 * position/count. Changing the phrase or the case setting resets it, so the next Next searches
 * again.
 */
#include "editor/editing/Find.h"

#include "editor/document/Placeholders.h"

#include <algorithm>
#include <cstdio>

namespace bilvor {
namespace {

char UpperAscii(char c) {
    // Only ASCII letters change. The bytes of multi-byte UTF-8 letters stay as they are, so such
    // letters must match exactly.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Blanks of a shown amount, the no-break and narrow no-break spaces of grouping among them.
bool IsBlankAt(std::string_view text, std::size_t i, std::size_t& length) {
    // length reports how many bytes the blank takes, so the caller can step over it. A non-blank
    // sets it to 0.
    length = text[i] == ' '                            ? 1
             : text.compare(i, 2, "\xC2\xA0") == 0     ? 2
             : text.compare(i, 3, "\xE2\x80\xAF") == 0 ? 3
                                                       : 0;
    return length > 0;
}

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // A non-blank byte advances the index by one.
    for (std::size_t i = 0, length = 0; i < text.size(); i += length ? length : 1)
        if (!IsBlankAt(text, i, length))
            out += text[i];
    return out;
}

// True when sought (upper-cased already unless matchCase) occurs in text.
bool Contains(std::string_view text, std::string_view sought, bool matchCase) {
    // sought must be non-empty, because front() is read below. FindPhrase never passes an empty
    // phrase.
    if (text.size() < sought.size())
        return false;
    if (matchCase)
        return text.find(sought) != std::string_view::npos;
    const char first = sought.front();
    for (std::size_t at = 0; at + sought.size() <= text.size(); ++at) {
        if (UpperAscii(text[at]) != first)
            continue;
        std::size_t k = 1;
        while (k < sought.size() && UpperAscii(text[at + k]) == sought[k])
            ++k;
        if (k == sought.size())
            return true;
    }
    return false;
}

bool CellContains(const TWorkbook& workbook, const TSheet& sheet, int col, int row, std::string_view sought,
                  bool matchCase) {
    const TCellProps* props = sheet.FindProps(col, row);
    if (!props)
        return Contains(sheet.Cell(col, row).Text, sought, matchCase);
    // Only the base cell of a merged area is searched, so the area is found once.
    if (props->Merged && !props->Base)
        return false;
    if (props->CellFormat > 0) {
        const std::string& shown = sheet.Cell(col, row).Text;
        // A space, or the lead byte of either wider blank, decides whether stripping is needed.
        // For example, "1 234,00" is then found when searching for "1234".
        return shown.find_first_of(" \xC2\xE2") == std::string::npos
                   ? Contains(shown, sought, matchCase)
                   : Contains(WithoutBlanks(shown), sought, matchCase);
    }
    const std::string text = sheet.DisplayText(col, row, workbook.LangID);
    // Placeholders are replaced only when the text contains a brace.
    if (text.find('{') == std::string::npos)
        return Contains(text, sought, matchCase);
    return Contains(ReplacePlaceholders(text, workbook.General, workbook.LangID), sought, matchCase);
}

} // namespace

std::string TFindEntry::Text(const TWorkbook& workbook) const {
    char digits[16];
    // For example, sheet 3, column 5 and row 12 give "0003050012", followed by ";" and the sheet
    // name.
    std::snprintf(digits, sizeof digits, "%04d%02d%04d", Sheet, Col, Row);
    return std::string(digits) + ";" + workbook.Sheet(Sheet).Name;
}

std::vector<TFindEntry> FindPhrase(const TWorkbook& workbook, const std::string& phrase, bool matchCase) {
    std::vector<TFindEntry> found;
    if (phrase.empty())
        return found;
    std::string sought = phrase;
    if (!matchCase)
        for (char& c : sought)
            c = UpperAscii(c);
    for (int s = 0; s < workbook.SheetCount(); ++s) {
        const TSheet& sheet = workbook.Sheet(s);
        if (!sheet.Enabled)
            continue;
        // Column 0 and row 0 are never searched, because both loops start at 1.
        for (int col = 1; col < sheet.Columns(); ++col)
            for (int row = 1; row < sheet.Rows(); ++row)
                if (CellContains(workbook, sheet, col, row, sought, matchCase))
                    found.push_back({s, col, row});
    }
    return found;
}

void TFinder::SetPhrase(const std::string& phrase) {
    PhraseText = phrase;
    Reset();
}

void TFinder::SetMatchCase(bool matchCase) {
    CaseOn = matchCase;
    Reset();
}

void TFinder::Reset() {
    Current = -1;
    PreviousOn = false;
    StatusText.clear();
}

std::optional<TFindEntry> TFinder::Next(const TWorkbook& workbook, int activeSheet, int selectedCol,
                                        int selectedRow) {
    // After the first search, Next only moves along the stored list. Changes to the workbook are
    // not seen until a reset.
    if (Current != -1)
        return GoTo(Current + 1);
    Entries = FindPhrase(workbook, PhraseText, CaseOn);
    PreviousOn = !Entries.empty();
    if (Entries.empty()) {
        StatusText = kNotFound;
        return std::nullopt;
    }
    // The first hit whose key reaches the selection's position is chosen. When no hit does, the
    // search wraps to the first one.
    const long long from = TFindEntry::PositionKey(activeSheet, selectedCol, selectedRow);
    const auto first =
        std::find_if(Entries.begin(), Entries.end(), [from](const TFindEntry& e) { return e.Key() >= from; });
    return GoTo(first == Entries.end() ? 0 : static_cast<int>(first - Entries.begin()));
}

std::optional<TFindEntry> TFinder::Previous() {
    // Before any Next, Previous gives nothing.
    if (Current == -1 || Entries.empty())
        return std::nullopt;
    return GoTo(Current - 1);
}

TFindEntry TFinder::GoTo(int index) {
    const int count = static_cast<int>(Entries.size());
    // For example, with 3 hits, index 3 wraps to 0 with status "1/3", and index -1 wraps to 2 with
    // status "3/3".
    Current = index >= count ? 0 : index < 0 ? count - 1 : index;
    StatusText = std::to_string(Current + 1) + "/" + std::to_string(count);
    return Entries[static_cast<std::size_t>(Current)];
}

} // namespace bilvor
