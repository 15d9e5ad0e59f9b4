#include "editor/editing/Find.h"

#include "editor/document/Placeholders.h"

#include <algorithm>
#include <cstdio>

namespace bilvor {
namespace {

void UpperAscii(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

// Blanks of a shown amount, the no-break and narrow no-break spaces of grouping among them.
std::string WithoutBlanks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        if (text.compare(i, 2, "\xC2\xA0") == 0) {
            ++i;
            continue;
        }
        if (text.compare(i, 3, "\xE2\x80\xAF") == 0) {
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string ShownText(const TWorkbook& workbook, const TSheet& sheet, int col, int row) {
    const TCellProps* props = sheet.FindProps(col, row);
    if (!props)
        return sheet.Cell(col, row).Text;
    if (props->Merged && !props->Base)
        return {};
    if (props->CellFormat > 0)
        return WithoutBlanks(sheet.Cell(col, row).Text);
    return ReplacePlaceholders(sheet.DisplayText(col, row, workbook.LangID), workbook.General,
                               workbook.LangID);
}

} // namespace

std::string TFindEntry::Text(const TWorkbook& workbook) const {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d%02d%04d", Sheet, Col, Row);
    return std::string(digits) + ";" + workbook.Sheet(Sheet).Name;
}

std::vector<TFindEntry> FindPhrase(const TWorkbook& workbook, const std::string& phrase, bool matchCase) {
    std::vector<TFindEntry> found;
    if (phrase.empty())
        return found;
    std::string sought = phrase;
    if (!matchCase)
        UpperAscii(sought);
    for (int s = 0; s < workbook.SheetCount(); ++s) {
        const TSheet& sheet = workbook.Sheet(s);
        if (!sheet.Enabled)
            continue;
        for (int col = 1; col < sheet.Columns(); ++col)
            for (int row = 1; row < sheet.Rows(); ++row) {
                std::string text = ShownText(workbook, sheet, col, row);
                if (text.size() < sought.size())
                    continue;
                if (!matchCase)
                    UpperAscii(text);
                if (text.find(sought) != std::string::npos)
                    found.push_back({s, col, row});
            }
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
    if (Current != -1)
        return GoTo(Current + 1);
    Entries = FindPhrase(workbook, PhraseText, CaseOn);
    PreviousOn = !Entries.empty();
    if (Entries.empty()) {
        StatusText = kNotFound;
        return std::nullopt;
    }
    const long long from = TFindEntry::PositionKey(activeSheet, selectedCol, selectedRow);
    const auto first =
        std::find_if(Entries.begin(), Entries.end(), [from](const TFindEntry& e) { return e.Key() >= from; });
    return GoTo(first == Entries.end() ? 0 : static_cast<int>(first - Entries.begin()));
}

std::optional<TFindEntry> TFinder::Previous() {
    if (Current == -1 || Entries.empty())
        return std::nullopt;
    return GoTo(Current - 1);
}

TFindEntry TFinder::GoTo(int index) {
    const int count = static_cast<int>(Entries.size());
    Current = index >= count ? 0 : index < 0 ? count - 1 : index;
    StatusText = std::to_string(Current + 1) + "/" + std::to_string(count);
    return Entries[static_cast<std::size_t>(Current)];
}

} // namespace bilvor
