#include "editor/editing/RowHeights.h"

#include "editor/output/ScreenCell.h"

#include <algorithm>

namespace bilvor {
namespace {

constexpr int kSideMargin = 2;
constexpr int kVerticalMargin = 4;

int WidthOf(const TSheet& sheet, int firstCol, int lastCol) {
    int width = 0;
    for (int col = firstCol; col <= lastCol; ++col)
        width += std::max(sheet.ColWidths[col], 0);
    return width;
}

// Height the text of the cell drawn at (col, row) needs over the given width, margins included.
int NeededHeight(const TWorkbook& workbook, const TSheet& sheet, const TTextMeasure& measure, int col,
                 int row, int width) {
    const TScreenCell look = ScreenCell(workbook, sheet, col, row);
    const int textWidth = width - 2 * kSideMargin - look.IndentPixels;
    const int textHeight =
        look.Text.empty() ? 0 : measure.TextHeight(look.Text, std::max(textWidth, 1), look.Bold, look.Italic);
    return textHeight + kVerticalMargin;
}

bool CellHidden(const TSheet& sheet, int col, int row) {
    const TCellProps* props = sheet.FindProps(col, row);
    return props && props->HiddenRow;
}

} // namespace

void FitRowHeights(const TWorkbook& workbook, TSheet& sheet, const TTextMeasure& measure, bool hidingMode) {
    if (sheet.Rows() == 0)
        return;
    sheet.RowHeights[0] = 1;
    const int minimum = TSheet::kDefaultRowHeight - kVerticalMargin;
    for (int row = 1; row < sheet.Rows(); ++row) {
        int& height = sheet.RowHeights[row];
        height = 0;
        for (int col = 1; col < sheet.Columns(); ++col) {
            if (!hidingMode && CellHidden(sheet, col, row))
                continue;
            const TMergeRange area = MergedAreaOf(sheet, col, row);
            if (area.Empty) {
                // A column that is not on screen holds nothing to read, however long its text.
                if (sheet.ColWidths[col] <= 0)
                    continue;
                const int needed = NeededHeight(workbook, sheet, measure, col, row, sheet.ColWidths[col]);
                height = std::max({height, needed, minimum});
                continue;
            }
            // A merged area counts once, at its bottom-right cell, when the heights above are known.
            if (col != area.Right || row != area.Bottom)
                continue;
            const int needed = NeededHeight(workbook, sheet, measure, area.Left, area.Top,
                                            WidthOf(sheet, area.Left, area.Right));
            int total = 0;
            for (int r = area.Top; r <= row; ++r)
                total += sheet.RowHeights[r];
            height += std::max(needed - total, 0);
        }
    }
    sheet.LaidOut = true;
}

} // namespace bilvor
