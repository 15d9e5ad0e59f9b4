/*
 * Works out how each grid cell of a sheet looks on screen. ScreenCell treats row 0 and column 0 as
 * headers and marks cells covered by a merged area. It builds text, fill, alignment and indent
 * from the cell's properties, then leaves the borders to SetBorders. MergedAreaOf clips the
 * sheet's merged range to the grid and rejects a range that does not contain the cell. Extent,
 * LeadingBorder and AreaBorder build on it, so an area's borders are looked for along its whole
 * edge. MergedAreas and ScreenRowHeight supply a grid widget with its spans and row heights.
 */
#include "editor/output/ScreenCell.h"

#include "editor/document/Placeholders.h"
#include "editor/output/CellText.h"

#include <algorithm>

namespace bilvor {
namespace {

// A column outside the width list counts as hidden, so asking about column -1 is harmless.
bool ColumnVisible(const TSheet& sheet, int col) {
    return col >= 0 && col < static_cast<int>(sheet.ColWidths.size()) && sheet.ColWidths[col] > 0;
}

} // namespace

TMergeRange MergedAreaOf(const TSheet& sheet, int col, int row) {
    TMergeRange range = sheet.MergedRange(col, row);
    if (range.Empty)
        return range;
    // For example, an area reaching column 12 on a 10-column sheet gets Right 9. A range that
    // still does not contain (col, row) after clipping is dropped.
    range.Right = std::min(range.Right, sheet.Columns() - 1);
    range.Bottom = std::min(range.Bottom, sheet.Rows() - 1);
    if (range.Left < 0 || range.Top < 0 || range.Left > col || range.Top > row || range.Right < col ||
        range.Bottom < row)
        return {};
    return range;
}

namespace {

// A border counts only when its width is above 0. A cell without properties has none.
const TBorder* FindBorder(const TSheet& sheet, int col, int row, TBorder TCellProps::*edge) {
    const TCellProps* props = sheet.FindProps(col, row);
    return props && (props->*edge).Width > 0 ? &(props->*edge) : nullptr;
}

// The cells a cell is drawn over: its merged area, or the cell alone.
TMergeRange Extent(const TSheet& sheet, int col, int row) {
    const TMergeRange area = MergedAreaOf(sheet, col, row);
    return area.Empty ? TMergeRange{col, row, col, row, false} : area;
}

// The border drawn on the left or top edge of the cell at (col, row); none inside a merged area. A
// left border needs the column before it on screen as well.
TBorder LeadingBorder(const TSheet& sheet, int col, int row, TBorder TCellProps::*edge) {
    const TMergeRange extent = Extent(sheet, col, row);
    // The top edge has no visibility check; it only needs the row to be the area's first.
    if (edge == &TCellProps::Left) {
        if (extent.Left != col || !ColumnVisible(sheet, col) || !ColumnVisible(sheet, col - 1))
            return {};
    } else if (extent.Top != row) {
        return {};
    }
    return AreaBorder(sheet, extent, edge);
}

// Returns -1 when no visible column follows, and SetBorders then keeps the cell's own right
// border.
int NextVisibleColumn(const TSheet& sheet, int col) {
    for (int next = col + 1; next < sheet.Columns(); ++next)
        if (ColumnVisible(sheet, next))
            return next;
    return -1;
}

// Visibility comes from ScreenRowHeight, so rows hidden by their marker are skipped as well.
int NextVisibleRow(const TSheet& sheet, int row) {
    for (int next = row + 1; next < sheet.Rows(); ++next)
        if (ScreenRowHeight(sheet, next) > 0)
            return next;
    return -1;
}

void SetBorders(TScreenCell& cell, const TSheet& sheet, int col, int row) {
    const TMergeRange extent = Extent(sheet, col, row);
    cell.Left = LeadingBorder(sheet, col, row, &TCellProps::Left);
    cell.Top = LeadingBorder(sheet, col, row, &TCellProps::Top);
    cell.Right = AreaBorder(sheet, extent, &TCellProps::Right);
    cell.Bottom = AreaBorder(sheet, extent, &TCellProps::Bottom);
    // A line between two neighbours is drawn once, by the one after it when that one has a line there,
    // as on paper where both edges fall on the same place.
    const int nextCol = NextVisibleColumn(sheet, extent.Right);
    // For example, if cell A has a right border and the next visible cell B has a left border, A's
    // Right is cleared and B draws the line. Hidden columns in between are skipped. For a merged
    // area, only the neighbour level with the area's top row is checked.
    if (nextCol >= 0 && LeadingBorder(sheet, nextCol, extent.Top, &TCellProps::Left).Width > 0)
        cell.Right = {};
    const int nextRow = NextVisibleRow(sheet, extent.Bottom);
    if (nextRow >= 0 && LeadingBorder(sheet, extent.Left, nextRow, &TCellProps::Top).Width > 0)
        cell.Bottom = {};
}

// The corner (0, 0) is styled as a header but has no text.
void SetHeaderText(TScreenCell& cell, int col, int row) {
    cell.Header = true;
    cell.Horizontal = EAlignment::Centre;
    cell.Vertical = EVerticalAlignment::Centre;
    cell.Wrap = false;
    if (row == 0 && col > 0)
        cell.Text = ColumnLetters(col);
    else if (col == 0 && row > 0)
        cell.Text = std::to_string(row);
}

// Format 2 is centred both ways and grouped. Format 1 is right and bottom aligned and grouped. Any
// other format keeps the right and bottom alignment but shows the text as stored.
void SetAmountLayout(TScreenCell& cell, int format) {
    cell.Wrap = false;
    if (format == 2) {
        cell.Horizontal = EAlignment::Centre;
        cell.Vertical = EVerticalAlignment::Centre;
        cell.Text = GroupThousands(cell.Text);
        return;
    }
    cell.Horizontal = EAlignment::Right;
    cell.Vertical = EVerticalAlignment::Bottom;
    if (format == 1)
        cell.Text = GroupThousands(cell.Text);
}

} // namespace

TScreenCell ScreenCell(const TWorkbook& workbook, const TSheet& sheet, int col, int row) {
    TScreenCell cell;
    // A cell outside the sheet gets the default TScreenCell.
    if (!sheet.Contains(col, row))
        return cell;
    if (row == 0 || col == 0) {
        SetHeaderText(cell, col, row);
        return cell;
    }
    const TMergeRange area = MergedAreaOf(sheet, col, row);
    // Only the area's first cell draws the area. Every other cell in it is flagged Covered and
    // gets nothing else.
    if (!area.Empty && (area.Left != col || area.Top != row)) {
        cell.Covered = true;
        return cell;
    }
    const TCellProps* props = sheet.FindProps(col, row);
    // Without properties the stored text is shown with the default look and no borders.
    if (!props) {
        cell.Text = sheet.Cell(col, row).Text;
        return cell;
    }
    cell.Bold = props->Bold;
    // A non-empty Sumator overrides the cell's own colour.
    cell.Fill = props->Sumator.empty() ? props->CellColor : kColourSumator;
    // Only note selections 1 and 2 set a marker and turn off the focus frame. Other values leave
    // the marker at 0.
    if (props->NoteSel == 1 || props->NoteSel == 2) {
        cell.NoteMarker = props->NoteSel;
        cell.FocusFrame = false;
    }
    cell.Horizontal = props->Alignment;
    if (props->IsNumber()) {
        cell.Text = sheet.Cell(col, row).Text;
        SetAmountLayout(cell, props->CellFormat);
    } else {
        cell.Text = ReplacePlaceholders(sheet.DisplayText(col, row, workbook.LangID), workbook.General,
                                        workbook.LangID);
    }
    // Applies when the display text came out empty but the stored text in column 1 is not. This
    // test runs after the amount and placeholder handling above.
    if (col == 1 && row > 1 && cell.Text.empty() && !sheet.Cell(col, row).Text.empty()) {
        // The row's structure symbol, while the symbols are shown.
        cell.Text = sheet.Cell(col, row).Text;
        cell.Bold = true;
        cell.TextColour = kColourPurple;
    }
    if (props->Indent > 0) {
        // For example, Indent 3 gives 60 pixels. Any leading numbering is split off to be drawn
        // inside that indent.
        cell.IndentPixels = props->Indent * kIndentStep;
        TNumberedText split = SplitNumbering(cell.Text);
        cell.Numbering = std::move(split.Numbering);
        cell.Text = std::move(split.Text);
    }
    // This does not clash with the purple symbol above, which needs row > 1.
    if (row == 1) {
        cell.Italic = true;
        cell.TextColour = kColourPurple;
    }
    SetBorders(cell, sheet, col, row);
    // Rows 5, 10 and so on get a light yellow fill and a rule of width 2 from column 2 onwards.
    // Merged cells below row 4 are centred vertically and not wrapped.
    if (IsRatioSheet(sheet.Name)) {
        if (row % 5 == 0 && col >= 2) {
            cell.Fill = kColourLightYellow;
            cell.RuleBelow = 2;
        }
        if (!area.Empty && row > 4) {
            cell.Vertical = EVerticalAlignment::Centre;
            cell.Wrap = false;
        }
    }
    return cell;
}

TBorder AreaBorder(const TSheet& sheet, const TMergeRange& area, TBorder TCellProps::*edge) {
    // Left and Right edges are walked down the area's rows at a fixed column; Top and Bottom are
    // walked across its columns at a fixed row.
    const bool vertical = edge == &TCellProps::Left || edge == &TCellProps::Right;
    const int fixed = edge == &TCellProps::Left    ? area.Left
                      : edge == &TCellProps::Right ? area.Right
                      : edge == &TCellProps::Top   ? area.Top
                                                   : area.Bottom;
    const int first = vertical ? area.Top : area.Left;
    const int last = vertical ? area.Bottom : area.Right;
    // For the Right edge of columns 2 to 5, rows 3 to 4, cells (5, 3) and then (5, 4) are tried,
    // and the first border with a width wins.
    for (int i = first; i <= last; ++i)
        if (const TBorder* border =
                vertical ? FindBorder(sheet, fixed, i, edge) : FindBorder(sheet, i, fixed, edge))
            return *border;
    return {};
}

std::vector<TMergeRange> MergedAreas(const TSheet& sheet) {
    std::vector<TMergeRange> areas;
    // Starting at 1 keeps header cells out. Areas are met in row-major order, so where two
    // overlap, the one found first is kept.
    for (int row = 1; row < sheet.Rows(); ++row) {
        for (int col = 1; col < sheet.Columns(); ++col) {
            const TMergeRange area = MergedAreaOf(sheet, col, row);
            // An area is taken only at its first cell, and only when it spans more than one cell.
            if (area.Empty || area.Left != col || area.Top != row ||
                (area.Right == col && area.Bottom == row))
                continue;
            const bool overlaps = std::any_of(areas.begin(), areas.end(), [&](const TMergeRange& other) {
                return area.Left <= other.Right && other.Left <= area.Right && area.Top <= other.Bottom &&
                       other.Top <= area.Bottom;
            });
            if (!overlaps)
                areas.push_back(area);
        }
    }
    return areas;
}

int ScreenRowHeight(const TSheet& sheet, int row) {
    // A row outside the height list gives 0.
    if (row < 0 || row >= static_cast<int>(sheet.RowHeights.size()))
        return 0;
    // Whether a row is hidden is read from the properties of its column-1 cell.
    const TCellProps* marker = sheet.FindProps(1, row);
    return marker && marker->HiddenRow ? 0 : sheet.RowHeights[row];
}

} // namespace bilvor
