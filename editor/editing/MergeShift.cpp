/*
 * Keeps the bounds that each merged cell stores of its own area in step with a row or column being
 * inserted or removed. Every merged cell carries its own copy of the area's left, top, right and
 * bottom, so each pass walks the whole grid and adjusts each copy, and Span picks the pair that
 * moves along the chosen axis. Narrowing only shifts bounds and texts: the base flags are left for
 * MarkMergeBases to set after the line has left the grid.
 */
#include "editor/editing/MergeShift.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace bilvor {
namespace {

// Visits rows from top to bottom and, within a row, columns from left to right; a cell without its
// own properties is never visited.
template <typename Visit> void ForEachMergedCell(TSheet& sheet, Visit visit) {
    for (int row = 0; row < sheet.Rows(); ++row)
        for (int col = 0; col < sheet.Columns(); ++col)
            if (TCellProps* props = sheet.OwnProps(col, row); props && props->Merged)
                visit(col, row, *props);
}

// The first and last line of an area along the axis that moves.
std::pair<int&, int&> Span(TCellProps& props, EShiftAxis axis) {
    if (axis == EShiftAxis::Rows)
        return {props.MergTop, props.MergBottom};
    return {props.MergLeft, props.MergRight};
}

} // namespace

void WidenMerges(TSheet& sheet, EShiftAxis axis, int after) {
    const int added = after + 1;
    const bool rows = axis == EShiftAxis::Rows;
    std::set<std::tuple<int, int, int, int>> spanning;
    ForEachMergedCell(sheet, [&](int col, int row, TCellProps& props) {
        // Cells already on the new line are not shifted; those inside a spanning area get their
        // bounds in the second pass below.
        if ((rows ? row : col) == added)
            return;
        auto [first, last] = Span(props, axis);
        if (first > after) {
            ++first;
            ++last;
        } else if (last > after) {
            ++last;
            // first and last refer to this cell's own fields, so the tuple stored holds the
            // widened bounds; the set keeps each area once, though all of its cells reach this
            // line.
            spanning.insert({props.MergLeft, props.MergTop, props.MergRight, props.MergBottom});
        }
    });
    for (const auto& [left, top, right, bottom] : spanning) {
        const int from = rows ? left : top;
        const int to = rows ? right : bottom;
        const int limit = (rows ? sheet.Columns() : sheet.Rows()) - 1;
        for (int across = std::max(from, 0); across <= std::min(to, limit); ++across) {
            TCellProps& props = rows ? sheet.Props(across, added) : sheet.Props(added, across);
            props.Merged = true;
            props.Base = false;
            props.MergLeft = left;
            props.MergTop = top;
            props.MergRight = right;
            props.MergBottom = bottom;
        }
    }
}

void NarrowMerges(TSheet& sheet, EShiftAxis axis, int removed) {
    const bool rows = axis == EShiftAxis::Rows;
    const int across = rows ? sheet.Columns() : sheet.Rows();
    for (int other = 0; other < across; ++other) {
        const int col = rows ? other : removed;
        const int row = rows ? removed : other;
        const int nextCol = rows ? col : col + 1;
        const int nextRow = rows ? row + 1 : row;
        // Only the base cell of an area lying on the removed line is used, and only when the area
        // reaches past that line; it hands its texts to the next cell along the axis.
        const TCellProps* base = sheet.FindProps(col, row);
        if (!base || !base->Merged || base->MergLeft != col || base->MergTop != row ||
            !sheet.Contains(nextCol, nextRow) || (rows ? base->MergBottom : base->MergRight) <= removed)
            continue;
        TCellProps& next = sheet.Props(nextCol, nextRow);
        next.Text1 = base->Text1;
        next.Text2 = base->Text2;
        next.Text3 = base->Text3;
        sheet.Cell(nextCol, nextRow).Text = sheet.Cell(col, row).Text;
    }
    ForEachMergedCell(sheet, [&](int col, int row, TCellProps& props) {
        if ((rows ? row : col) == removed)
            return;
        auto [first, last] = Span(props, axis);
        if (first > removed) {
            --first;
            --last;
        } else if (last >= removed) {
            --last;
        }
        // Example: an area over rows 3 to 4 in column 2 loses row 3; its cell at row 4 gets bottom
        // 3, so left 2 >= right 2 and top 3 >= bottom 3, and it is no longer merged.
        if (props.MergLeft >= props.MergRight && props.MergTop >= props.MergBottom)
            props.Merged = false;
    });
}

void MarkMergeBases(TSheet& sheet) {
    ForEachMergedCell(sheet, [](int col, int row, TCellProps& props) {
        props.Base = col == props.MergLeft && row == props.MergTop;
    });
}

} // namespace bilvor
