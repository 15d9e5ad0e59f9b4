#pragma once

#include "editor/document/Workbook.h"

#include <string>
#include <vector>

namespace bilvor {

// One cell of a print job as it is measured and drawn.
struct TPrintCell {
    const TCellProps* Props = nullptr; // nullptr: an empty cell without properties
    std::string Text;                  // the print form of the text (placeholders replaced, bullets gone)
    std::string PlainText;             // the plain text, drawn on the heading rows 1 to 3
    bool Printable = true;             // neither marked "do not print" nor on a hidden row
    TMergeRange Area;                  // a merged area's first cell: the area, clipped to the job
    bool Covered = false;              // inside a merged area, drawn by its first cell
};

enum class EJobOrientation { Page = 0, Portrait = 1, Landscape = 2 };

// The kind of print width of a column, from the row-1 column type letter.
enum class EColumnKind { Hidden = 0, Stretch = 1, Amount = 2, NoteNumber = 3, DoubleAmount = 4 };

// One print job: a range of a sheet laid out as one table (TGridProperties of the print layout).
struct TGridProperties {
    int FirstCol = 0;
    int FirstRow = 0;
    int LastCol = 0;
    int LastRow = 0;
    const TSheet* Sheet = nullptr;
    bool FirstPrinted = false;
    std::string Title; // may hold a line break
    bool Printed = true;
    int ColCount = 0;
    int RowCount = 0;
    bool NewPage = false;
    bool RatioSheet = false;
    int StretchColumn = 0;
    int FontSize = 0;
    int WidthFittedSize = 0;
    int HeightFittedSize = 0;
    std::string CommentLabel;
    std::string Comment;
    bool Splittable = true;
    std::vector<EColumnKind> ColumnKinds;
    EJobOrientation Orientation = EJobOrientation::Page;
    int TitleHeight = 0;
    int CommentHeight = 0;
    int FirstPart = 0;
    int LastPart = 0;
    int TotalHeight = 0;
    int RowsHeight = 0;
    int StampSpace = 0;
    int SignatureSpace = 0;
    int RepeatedRows = 0;
    std::vector<int> RowHeights;
    std::vector<int> ColumnWidths;
    std::vector<int> ColumnPositions;
    std::vector<TPrintCell> Cells; // row by row, ColCount a row

    const TPrintCell& At(int col, int row) const {
        return Cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(ColCount) +
                     static_cast<std::size_t>(col)];
    }
    bool HiddenRow(int row) const; // row of the range
};

} // namespace bilvor
