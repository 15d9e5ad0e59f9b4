/*
 * Lays out generated sheets on fixed columns: columns 0 and 1 stay empty, column 2 holds the
 * description, the typed columns follow, and one margin column closes the sheet. NewSheet runs
 * first; it sizes the sheet and requests every cell's properties. The Put helpers then fill single
 * cells, writing both the properties and the displayed cell text, while Box and Titles format
 * ranges of cells already placed.
 */
#include "tools/templates/SheetCells.h"

#include "editor/base/PolishFormat.h"

namespace bilvor::tools {
namespace {

// Widths by type letter; an unknown letter gives 0.
int WidthOfType(char type) {
    switch (type) {
    case 't':
        return kDescriptionWidth;
    case '$':
        return 140;
    case 'n':
        return 75;
    case '#':
        return 280;
    default:
        return 0;
    }
}

} // namespace

TSheet& NewSheet(TWorkbook& book, const std::string& name, const std::string& types, int rows,
                 int descriptionWidth) {
    TSheet& sheet = book.AddSheet(name);
    // The types start at column 2 and one column is added for the right margin: "t$$" gives six
    // columns, 0 to 5.
    sheet.SetColumns(static_cast<int>(types.size()) + 3);
    sheet.SetRows(rows);
    // Each cell's properties are requested before anything is put in. FitRowHeights later
    // dereferences FindProps for these cells without a null check.
    for (int c = 0; c < sheet.Columns(); ++c)
        for (int r = 0; r < rows; ++r)
            sheet.Props(c, r);
    for (std::size_t i = 0; i < types.size(); ++i) {
        const int col = static_cast<int>(i) + 2;
        sheet.Props(col, 1).ColType = types[i];
        sheet.ColWidths[col] = types[i] == 't' ? descriptionWidth : WidthOfType(types[i]);
    }
    sheet.ApplyColumnTypes();
    return sheet;
}

// The last typed column, just left of the margin: 4 for a "t$$" sheet.
int LastColumn(const TSheet& sheet) {
    return sheet.Columns() - 2;
}

void PutText(TSheet& sheet, int col, int row, const std::string& text, bool bold, EAlignment alignment) {
    TCellProps& p = sheet.Props(col, row);
    p.Text1 = text;
    p.Bold = bold;
    p.Alignment = alignment;
    sheet.Cell(col, row).Text = text;
}

void PutInput(TSheet& sheet, int col, int row) {
    TCellProps& p = sheet.Props(col, row);
    p.CellFormat = 1;
    p.Editable = true;
    p.CellColor = kColourWhite;
    p.Alignment = EAlignment::Right;
    // Val keeps the raw number, while the cell text shows its display form, kZeroText.
    p.Val = "0";
    sheet.Cell(col, row).Text = std::string(kZeroText);
}

void PutFormula(TSheet& sheet, int col, int row, const std::string& formula) {
    TCellProps& p = sheet.Props(col, row);
    p.CellFormat = 1;
    p.Editable = false;
    p.Formula = formula;
    p.Alignment = EAlignment::Right;
    p.Val = "0";
    sheet.Cell(col, row).Text = std::string(kZeroText);
}

void PutEditableText(TSheet& sheet, int col, int row) {
    TCellProps& p = sheet.Props(col, row);
    p.Editable = true;
    p.CellColor = kColourWhite;
}

void Box(TSheet& sheet, int left, int top, int right, int bottom) {
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            TCellProps& p = sheet.Props(c, r);
            p.Left.Width = p.Top.Width = p.Right.Width = p.Bottom.Width = 1;
        }
}

std::string RangeRef(const std::string& sheet, int col, int row) {
    return "Range('" + sheet + "!" + ColumnLetters(col) + std::to_string(row) + "')";
}

void Titles(TSheet& sheet, const std::string& title, const std::string& subtitle, int lastCol) {
    PutText(sheet, 2, 2, title, true, EAlignment::Centre);
    PutText(sheet, 2, 3, subtitle, true, EAlignment::Centre);
    sheet.MergeCells(2, 2, lastCol, 2);
    sheet.MergeCells(2, 3, lastCol, 3);
}

} // namespace bilvor::tools
