/*
 * Commits text typed into a cell and builds the messages shown when such text is refused.
 * CommitTypedText runs its checks in a fixed order: grid bounds, an unchanged text, the statement
 * lock, the code page, and then, in an amount cell, the amount reading. Only after every check
 * passes does it add an undo entry and write the cell, so a refusal leaves both the sheet and the
 * undo list untouched. EditorStartText supplies the startText that CommitTypedText compares
 * against, so a cell left as it opened commits nothing. Both functions move a merged cell to the
 * first cell of its area.
 */
#include "editor/editing/CellEdit.h"

#include "editor/document/StatementLock.h"
#include "editor/editing/Undo.h"

#include "editor/base/Cp1250.h"
#include "editor/base/Text.h"
#include "editor/document/Placeholders.h"

#include <algorithm>

namespace bilvor {

TCellEditResult CommitTypedText(TWorkbook& workbook, TSheet& sheet, int col, int row,
                                const std::string& startText, const std::string& typedText, TUndoList& undo,
                                TRecalculator& recalculator) {
    TCellEditResult result;
    // An address outside the grid gives a result with every flag false and no message.
    if (!sheet.Contains(col, row))
        return result;
    // The lock is checked only for a real change, so leaving a cell of a locked statement
    // unchanged is not refused.
    if (typedText != startText && StatementLocked(workbook)) {
        result.Refusal = kStatementLockedMessage;
        return result;
    }
    const TCellProps* original = sheet.FindProps(col, row);
    const bool merged = original && original->Merged;
    if (typedText == startText) {
        // Nothing is stored, but a merged cell still asks for its row heights to be fitted.
        result.FitRowHeights = merged;
        return result;
    }
    // Encoding is checked before the undo entry is made, so a refused text leaves no entry behind.
    if (TEncodeResult encoded = Utf8ToCp1250(typedText); !encoded.Ok()) {
        result.Unencodable = std::move(encoded.Unencodable);
        return result;
    }
    // The edit lands in the first cell of a merged area; the undo entry names that cell so that
    // taking it back restores what was changed.
    const TMergeRange area = sheet.MergedRange(col, row);
    // The redirection happens only when the cell is marked merged and the first cell of its area
    // lies inside the grid.
    if (merged && !area.Empty && sheet.Contains(area.Left, area.Top)) {
        col = area.Left;
        row = area.Top;
    }
    const TCellProps* target = sheet.FindProps(col, row);
    std::optional<TCanonicalAmount> amount;
    // Whether the cell shows an amount is decided on the cell after redirection, and the reading
    // depends on the workbook's notation.
    if (target && ShowsAmount(*target)) {
        TAmountReading reading = ReadAmount(typedText, workbook.ZGroszami);
        if (!reading.Amount) {
            result.Refusal = AmountRefusedMessage(reading.Problem, typedText, workbook.ZGroszami);
            return result;
        }
        amount = std::move(reading.Amount);
    }
    TUndoEntry entry;
    entry.Sheet = sheet.Name;
    entry.Col = col;
    entry.Row = row;
    // An absent cell records an empty value, together with the text the editor opened with.
    entry.Value = target ? target->Val : std::string();
    entry.Text = startText;
    // The whole cell is kept as well: the commit may also paint it white and drop its calculator list.
    // A text stored in a merged area clears the texts of the area's other cells.
    if (merged && !area.Empty && !amount) {
        // The area is clamped to the grid, so a stored rectangle reaching past the grid records
        // only the cells inside it; an amount records the target cell alone.
        for (int r = std::max(area.Top, 0); r <= std::min(area.Bottom, sheet.Rows() - 1); ++r)
            for (int c = std::max(area.Left, 0); c <= std::min(area.Right, sheet.Columns() - 1); ++c)
                entry.Cells.push_back(CellBefore(sheet, c, r));
    } else {
        entry.Cells.push_back(CellBefore(sheet, col, row));
    }
    undo.Add(std::move(entry));

    TCellProps& props = sheet.Props(col, row);
    TCell& cell = sheet.Cell(col, row);
    // Only an editable, non-white cell is repainted white and loses its Sumator list; the saved
    // cells let undo bring both back.
    if (props.Editable && props.CellColor != kColourWhite) {
        props.CellColor = kColourWhite;
        props.Sumator.clear();
    }
    // An amount stores its canonical value and shows its formatted form, while a text is both
    // stored and shown exactly as typed.
    props.Val = amount ? amount->Val : typedText;
    cell.Text = amount ? amount->Shown : typedText;
    // The cell to recalculate is reported only when the recalculator is set to recalculate
    // automatically.
    if (recalculator.AutoRecalculate())
        result.Recalculate = TCellAddress{col, row};
    result.Changed = true;
    sheet.SetText(col, row, workbook.LangID, cell.Text);
    // Row heights are refitted only for a cell with text format (CellFormat 0).
    result.FitRowHeights = props.CellFormat == 0;
    return result;
}

std::string EditorStartText(const TWorkbook& workbook, const TSheet& sheet, int col, int row) {
    if (!sheet.Contains(col, row))
        return {};
    const TMergeRange area = sheet.MergedRange(col, row);
    if (!area.Empty && sheet.Contains(area.Left, area.Top)) {
        col = area.Left;
        row = area.Top;
    }
    const TCellProps* props = sheet.FindProps(col, row);
    // A number opens with its shown text as is; any other cell opens with its display text in the
    // current language, with the placeholders replaced.
    if (props && props->IsNumber())
        return sheet.Cell(col, row).Text;
    return ReplacePlaceholders(sheet.DisplayText(col, row, workbook.LangID), workbook.General,
                               workbook.LangID);
}

std::string AmountRefusedMessage(EAmountProblem problem, const std::string& typedText, bool zGroszami) {
    // Amounts in the message break across lines only between words, never inside a number.
    auto unbroken = [](const std::string& amount) { return ReplaceAll(amount, " ", "\xC2\xA0"); };
    const std::string kept = " Komórka zachowuje poprzednią kwotę.";
    // The largest amount gains two decimals when the workbook works with grosze.
    const std::string largest = unbroken(zGroszami ? "9 999 999 999 999,99" : "9 999 999 999 999");
    switch (problem) {
    case EAmountProblem::Formula:
        return "W komórce z kwotą nie wpisuje się formuły. Formułę wpisz w pasku formuły nad arkuszem i "
               "zatwierdź przyciskiem OK." +
               kept;
    case EAmountProblem::OutOfRange:
        return "Kwota \"" + typedText + "\" jest za duża: komórka mieści kwoty od -" + largest + " do " +
               largest + "." + kept;
    // Every problem other than a formula or a value out of range gets the "not an amount" message.
    default:
        return "\"" + typedText + "\" nie jest kwotą. Wpisz liczbę, na przykład 1234,56 albo " +
               unbroken("1 234,56") + "." + kept;
    }
}

std::string UnencodableTextMessage(const std::string& characters) {
    return "Tekstu nie można wpisać: znaków \"" + characters +
           "\" nie można zapisać w dokumencie. Usuń je lub zastąp innymi.";
}

} // namespace bilvor
