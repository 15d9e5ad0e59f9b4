#include "editor/editing/CellEdit.h"

namespace bilvor {

TCellEditResult CommitTypedText(TWorkbook& workbook, TSheet& sheet, int col, int row,
                                const std::string& startText, const std::string& typedText, TUndoList& undo,
                                TRecalculator& recalculator) {
    TCellEditResult result;
    if (!sheet.Contains(col, row))
        return result;
    const TCellProps* original = sheet.FindProps(col, row);
    const bool merged = original && original->Merged;
    if (typedText == startText) {
        result.FitRowHeights = merged;
        return result;
    }
    // The edit lands in the first cell of a merged area; the undo entry names that cell so that
    // taking it back restores what was changed.
    const TMergeRange area = sheet.MergedRange(col, row);
    if (merged && !area.Empty && sheet.Contains(area.Left, area.Top)) {
        col = area.Left;
        row = area.Top;
    }
    const TCellProps* target = sheet.FindProps(col, row);
    undo.Add({TUndoEntry::EKind::Value,
              sheet.Name,
              col,
              row,
              target ? target->Val : std::string(),
              startText,
              {}});

    TCellProps& props = sheet.Props(col, row);
    TCell& cell = sheet.Cell(col, row);
    if (props.Editable && props.CellColor != kColourWhite) {
        props.CellColor = kColourWhite;
        props.Sumator.clear();
    }
    const std::string previousVal = props.Val;
    const std::string previousShown = cell.Text;
    props.Val = typedText;
    cell.Text = typedText;
    if (ShowsAmount(props) && !recalculator.FormatujLiczbe(sheet, col, row)) {
        props.Val = previousVal;
        cell.Text = previousShown;
    }
    if (recalculator.AutoRecalculate)
        result.Recalculate = TCellAddress{col, row};
    result.Changed = true;
    sheet.SetText(col, row, workbook.LangID, cell.Text);
    result.FitRowHeights = props.CellFormat == 0;
    return result;
}

} // namespace bilvor
