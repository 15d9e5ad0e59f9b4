/*
 * Keeps a column's print-width letter, stored in its row 1 properties, in step with its screen
 * widths. It also enforces that column B, and only column B, uses the stretching 't' kind.
 */
#include "editor/output/ColumnPrintWidth.h"

#include <algorithm>
#include <iterator>

namespace bilvor {
namespace {

// Index of column B as the refusals compare it.
constexpr int kColumnB = 2;

struct TScreenLimits {
    int Minimum;
    int Maximum;
};

TScreenLimits ScreenLimits(char kind) {
    switch (kind) {
    case 't':
        return {200, 1000};
    case '$':
        return {140, 140};
    case 'n':
        return {100, 100};
    case '#':
        return {280, 280};
    default:
        // '0' and any unlisted letter get zero limits.
        return {0, 0};
    }
}

void SetEntry(std::vector<int>& values, int col, int value) {
    // Columns outside a width list are skipped rather than written.
    if (col >= 0 && col < static_cast<int>(values.size()))
        values[static_cast<std::size_t>(col)] = value;
}

} // namespace

char ColumnPrintKind(const TSheet& sheet, int col) {
    const TCellProps* props = sheet.FindProps(col, 1);
    // A column without row 1 properties, or with a letter not in kColumnPrintKinds, reads as '0'.
    const char letter = props ? props->ColType : '0';
    return std::find(std::begin(kColumnPrintKinds), std::end(kColumnPrintKinds), letter) ==
                   std::end(kColumnPrintKinds)
               ? '0'
               : letter;
}

std::string ColumnPrintKindRefusal(int col, char kind) {
    if (kind == 't' && col != kColumnB)
        return "Kolumna inna niż B nie może mieć szerokości zmiennej";
    if (kind != 't' && col == kColumnB)
        return "Kolumna B musi mieć szerokość zmienną";
    return {};
}

void SetColumnPrintKind(TSheet& sheet, int col, char kind) {
    sheet.Props(col, 1).ColType = kind;
    const TScreenLimits limits = ScreenLimits(kind);
    SetEntry(sheet.MinColWidths, col, limits.Minimum);
    SetEntry(sheet.MaxColWidths, col, limits.Maximum);
    // The current width is reset to the minimum of the new kind.
    SetEntry(sheet.ColWidths, col, limits.Minimum);
}

} // namespace bilvor
