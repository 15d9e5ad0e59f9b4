#pragma once

#include "editor/document/Workbook.h"

#include <string>
#include <vector>

namespace bilvor {

enum class EVerticalAlignment { Top, Centre, Bottom };

constexpr int kIndentStep = 20; // pixels per indent level
constexpr TColour kColourPurple = ColourFromRgb(128, 0, 128);

// How one grid cell is drawn on screen.
struct TScreenCell {
    std::string Text;
    std::string Numbering; // drawn right-aligned in the indent, before the text
    EAlignment Horizontal = EAlignment::Left;
    EVerticalAlignment Vertical = EVerticalAlignment::Top;
    bool Wrap = true;
    bool Bold = false;
    bool Italic = false;
    bool Header = false;  // the hidden header row or column
    bool Covered = false; // inside a merged area and drawn by the area's first cell
    TColour Fill = kColourGrid;
    TColour TextColour = kColourBlack;
    // For the first cell of a merged area these are the borders of the whole area. A line shared with
    // the next cell to the right or below is left to that cell when it has one there.
    TBorder Left;
    TBorder Top;
    TBorder Right;
    TBorder Bottom;
    int IndentPixels = 0;
    int RuleBelow = 0; // width of a rule drawn under the cell
    // A cell of a notes list: 1 marks a note the statement uses, 2 one it leaves out; the marker is
    // drawn at the cell's left edge. 0 elsewhere.
    int NoteMarker = 0;
    // The cell that has the keyboard focus is framed in red, except a notes-list marker, whose
    // picture would be covered.
    bool FocusFrame = true;
};

// The look of cell (col, row) of a sheet of the workbook: texts in the workbook's language with the
// placeholders replaced, amounts grouped, fills, borders, alignment and indent.
TScreenCell ScreenCell(const TWorkbook& workbook, const TSheet& sheet, int col, int row);

// The merged area that cell (col, row) belongs to, clipped to the grid; empty when the cell is not
// merged or its bounds do not contain it.
TMergeRange MergedAreaOf(const TSheet& sheet, int col, int row);

// The border of an edge of an area: that of the first cell along the edge that has one.
TBorder AreaBorder(const TSheet& sheet, const TMergeRange& area, TBorder TCellProps::*edge);

// The merged areas of a sheet, one per first cell, clipped to the grid; single cells and areas that
// overlap an earlier one are left out, so that a grid widget can span them safely.
std::vector<TMergeRange> MergedAreas(const TSheet& sheet);

// Height a row is shown with: its stored height, 0 when the row is hidden.
int ScreenRowHeight(const TSheet& sheet, int row);

} // namespace bilvor
