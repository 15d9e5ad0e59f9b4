/*
 * Carries out the formatting commands on a rectangle of a sheet and accepts the text of the cell
 * text window. Each command clips the selection to the grid with Clip and returns an empty result
 * when nothing is left. It then changes cells through a TCellRecorder and ends in Finish, which
 * commits the recorder into the undo list. Changed comes from that commit, and Modified is set
 * only when the command also marks the document. Merge and ToggleNoPrint read the whole rectangle
 * first and change nothing when their check refuses. AcceptCellText refuses in the same order as
 * CommitTypedText.
 */
#include "editor/editing/CellFormatting.h"

#include "editor/base/Cp1250.h"
#include "editor/base/Utf8.h"
#include "editor/document/StatementLock.h"
#include "editor/editing/Undo.h"

#include <algorithm>

namespace bilvor {

// Black and Grey are lines of width 1; None, like any value not listed, gives width 0 in silver.
TBorder LineOf(EBorderLine kind) {
    switch (kind) {
    case EBorderLine::Black:
        return {1, kColourBlack};
    case EBorderLine::Grey:
        return {1, kColourSilver};
    case EBorderLine::None:
        break;
    }
    return {0, kColourSilver};
}

namespace {

// The selection brought inside the grid; empty (Left > Right) when nothing of it lies inside.
TCellSelection Clip(const TSheet& sheet, const TCellSelection& s) {
    // Reversed corners are put in order before clamping: Left 5, Top 2, Right 1, Bottom 7 becomes
    // 1, 2, 5, 7. On a 10-column sheet, columns 12 to 14 become Left 12, Right 9, which is empty.
    return {std::max(std::min(s.Left, s.Right), 0), std::max(std::min(s.Top, s.Bottom), 0),
            std::min(std::max(s.Left, s.Right), sheet.Columns() - 1),
            std::min(std::max(s.Top, s.Bottom), sheet.Rows() - 1)};
}

bool Empty(const TCellSelection& s) {
    return s.Left > s.Right || s.Top > s.Bottom;
}

// Visits the cells column by column, each column from the top row down.
template <class F> void ForEachCell(const TCellSelection& s, F&& visit) {
    for (int col = s.Left; col <= s.Right; ++col)
        for (int row = s.Top; row <= s.Bottom; ++row)
            visit(col, row);
}

// The document is marked only when something changed and the command asks for marking.
TFormatResult Finish(TCellRecorder& recorder, TUndoList& undo, bool marks) {
    const bool changed = recorder.Commit(undo);
    return {changed, changed && marks};
}

// Changes every selected cell, recorded for undo, in the order of ForEachCell.
template <class F>
TFormatResult ChangeEachCell(TSheet& sheet, const TCellSelection& selection, TUndoList& undo, bool marks,
                             F&& change) {
    const TCellSelection s = Clip(sheet, selection);
    if (Empty(s))
        return {};
    TCellRecorder recorder(sheet);
    // Each cell is reached through the recorder, so the cells the recorder holds make up the one
    // undo entry.
    ForEachCell(s, [&](int col, int row) { change(recorder.Props(col, row), col, row); });
    return Finish(recorder, undo, marks);
}

void SetSide(TCellRecorder& recorder, TSheet& sheet, int col, int row, TBorder TCellProps::*side,
             const TBorder& line) {
    // A neighbour outside the grid is skipped, so an edge at the border of the grid sets one side
    // only.
    if (sheet.Contains(col, row))
        recorder.Props(col, row).*side = line;
}

void DrawBorders(TCellRecorder& r, TSheet& sheet, const TCellSelection& s, EBorders borders,
                 const TBorder& line) {
    // Each line is set on both cells that share the edge, so the edge is the same whichever cell
    // is drawn.
    switch (borders) {
    case EBorders::Top:
        for (int col = s.Left; col <= s.Right; ++col) {
            SetSide(r, sheet, col, s.Top, &TCellProps::Top, line);
            // The cell above gets a matching bottom line only when the top row is 2 or greater.
            if (s.Top > 1)
                SetSide(r, sheet, col, s.Top - 1, &TCellProps::Bottom, line);
        }
        return;
    case EBorders::Bottom:
        for (int col = s.Left; col <= s.Right; ++col) {
            SetSide(r, sheet, col, s.Bottom, &TCellProps::Bottom, line);
            if (s.Bottom < sheet.Rows() - 1)
                SetSide(r, sheet, col, s.Bottom + 1, &TCellProps::Top, line);
        }
        return;
    case EBorders::Left:
        for (int row = s.Top; row <= s.Bottom; ++row) {
            SetSide(r, sheet, s.Left, row, &TCellProps::Left, line);
            if (s.Left > 1)
                SetSide(r, sheet, s.Left - 1, row, &TCellProps::Right, line);
        }
        return;
    case EBorders::Right:
        for (int row = s.Top; row <= s.Bottom; ++row) {
            SetSide(r, sheet, s.Right, row, &TCellProps::Right, line);
            if (s.Right < sheet.Columns() - 1)
                SetSide(r, sheet, s.Right + 1, row, &TCellProps::Left, line);
        }
        return;
    case EBorders::Horizontal:
        for (int col = s.Left; col <= s.Right; ++col)
            for (int row = s.Top; row < s.Bottom; ++row) {
                SetSide(r, sheet, col, row, &TCellProps::Bottom, line);
                SetSide(r, sheet, col, row + 1, &TCellProps::Top, line);
            }
        return;
    case EBorders::Vertical:
        // Likewise only the edges between neighbouring columns; a one-column selection gets none.
        for (int col = s.Left; col < s.Right; ++col)
            for (int row = s.Top; row <= s.Bottom; ++row) {
                SetSide(r, sheet, col, row, &TCellProps::Right, line);
                SetSide(r, sheet, col + 1, row, &TCellProps::Left, line);
            }
        return;
    case EBorders::Inside:
        DrawBorders(r, sheet, s, EBorders::Horizontal, line);
        DrawBorders(r, sheet, s, EBorders::Vertical, line);
        return;
    case EBorders::Outside:
    case EBorders::All:
        // Outside draws the four outer sides; All adds the inner lines as well.
        for (EBorders side : {EBorders::Top, EBorders::Bottom, EBorders::Left, EBorders::Right})
            DrawBorders(r, sheet, s, side, line);
        if (borders == EBorders::All)
            DrawBorders(r, sheet, s, EBorders::Inside, line);
        return;
    }
}

} // namespace

TFormatResult TCellFormatting::Borders(TSheet& sheet, const TCellSelection& selection, EBorders borders) {
    const TCellSelection s = Clip(sheet, selection);
    if (Empty(s))
        return {};
    TCellRecorder recorder(sheet);
    // The line kind chosen last is used, because LineKind persists between commands.
    DrawBorders(recorder, sheet, s, borders, LineOf(LineKind));
    return Finish(recorder, Undo, false);
}

TFormatResult TCellFormatting::Fill(TSheet& sheet, const TCellSelection& selection, EFill fill) {
    return ChangeEachCell(sheet, selection, Undo, false, [fill](TCellProps& props, int, int) {
        switch (fill) {
        case EFill::Grey:
            props.CellColor = kColourLightYellow;
            break;
        case EFill::LightGrey:
            props.CellColor = kColourLightCream;
            break;
        case EFill::SheetColour:
            props.CellColor = kColourGrid;
            // The sheet's colour also locks the cell against editing.
            props.Editable = false;
            break;
        case EFill::White:
            // The formula goes for good: it is not set aside for "Przywróć formułę".
            props.CellColor = kColourWhite;
            props.Editable = true;
            props.Formula.clear();
            props.Hint.clear();
            break;
        }
    });
}

TFormatResult TCellFormatting::Align(TSheet& sheet, const TCellSelection& selection, EAlignment alignment) {
    return ChangeEachCell(sheet, selection, Undo, false,
                          [alignment](TCellProps& props, int, int) { props.Alignment = alignment; });
}

TFormatResult TCellFormatting::ToggleBold(TSheet& sheet, const TCellSelection& selection) {
    return ChangeEachCell(sheet, selection, Undo, false,
                          [](TCellProps& props, int, int) { props.Bold = !props.Bold; });
}

TFormatResult TCellFormatting::Indent(TSheet& sheet, const TCellSelection& selection, int step) {
    const TCellSelection s = Clip(sheet, selection);
    // A step of 0 changes nothing and asks nothing.
    if (Empty(s) || step == 0)
        return {};
    TCellRecorder recorder(sheet);
    ForEachCell(s, [&](int col, int row) {
        const TCellProps* props = sheet.FindProps(col, row);
        // Cells with no fixed indent (-1) or with an indent that already differs from the fixed
        // one are skipped without a question.
        if (!props || props->FixedIndent == -1 || props->Indent != props->FixedIndent)
            return;
        const std::string question =
            "Uwaga, zmiana wcięcia w komórce " + sheet.Name + ":B" + std::to_string(row) +
            " nie jest zalecana, ponieważ uniemożliwi to poprawny eksport do formatu e-sprawozdania. "
            "Jeśli wcięcie zostanie zmienione, to przed ww. eksportem należy je przywrócić do zalecanego. "
            "Czy nadal chcesz zmienić wcięcie?";
        // A larger indent is asked about under the application title and a smaller one under the
        // kind title set by SetKindTitle.
        const std::string& title = step > 0 ? ApplicationTitle : KindTitle;
        // The question is asked for each qualifying cell, and any answer but Yes skips only that
        // cell.
        if (Prompts.Ask(title, question, TPrompts::EButtons::YesNo, TPrompts::EAnswer::No,
                        TPrompts::EIcon::Warning) != TPrompts::EAnswer::Yes)
            return;
        TCellProps& own = recorder.Props(col, row);
        // The indent stays within 0 to 15: an increase at 15 or a decrease at 0 leaves it
        // unchanged.
        if (step > 0 && own.Indent < 15)
            own.Indent += 1;
        else if (step < 0 && own.Indent > 0)
            own.Indent -= 1;
    });
    return Finish(recorder, Undo, false);
}

TFormatResult TCellFormatting::Merge(TSheet& sheet, const TCellSelection& selection) {
    const TCellSelection s = Clip(sheet, selection);
    // A single cell cannot be merged and is refused without a question.
    if (Empty(s) || (s.Left == s.Right && s.Top == s.Bottom))
        return {};
    bool anyMerged = false;
    // Any already merged cell in the rectangle refuses the whole merge silently.
    ForEachCell(s, [&](int col, int row) {
        const TCellProps* props = sheet.FindProps(col, row);
        anyMerged = anyMerged || (props && props->Merged);
    });
    if (anyMerged)
        return {};
    bool refused = false;
    // Each formula outside the top-left cell asks its own question; one refusal cancels the merge,
    // but the loop still asks about the remaining formula cells.
    ForEachCell(s, [&](int col, int row) {
        const TCellProps* props = sheet.FindProps(col, row);
        if ((col == s.Left && row == s.Top) || !props || props->Formula.empty())
            return;
        if (Prompts.Ask(ApplicationTitle, "Scalany obszar zawiera formuły. Czy na pewno wykonać operację?",
                        TPrompts::EButtons::YesNo, TPrompts::EAnswer::No,
                        TPrompts::EIcon::Warning) != TPrompts::EAnswer::Yes)
            refused = true;
    });
    if (refused)
        return {};
    TCellRecorder recorder(sheet);
    // Every cell is recorded before MergeCells changes the sheet directly, so undo can restore the
    // cells as they were.
    ForEachCell(s, [&](int col, int row) { recorder.Record(col, row); });
    sheet.MergeCells(s.Left, s.Top, s.Right, s.Bottom);
    return Finish(recorder, Undo, true);
}

TFormatResult TCellFormatting::UnMerge(TSheet& sheet, const TCellSelection& selection) {
    const TCellSelection s = Clip(sheet, selection);
    if (Empty(s))
        return {};
    // Each merged cell in the selection dissolves its whole stored area, including cells outside
    // the selection.
    TCellRecorder recorder(sheet);
    ForEachCell(s, [&](int col, int row) {
        const TCellProps* props = sheet.FindProps(col, row);
        if (!props || !props->Merged)
            return;
        // The stored rectangle may reach beyond the grid in a damaged file.
        const TCellSelection area =
            Clip(sheet, {props->MergLeft, props->MergTop, props->MergRight, props->MergBottom});
        for (int c = area.Left; c <= area.Right; ++c)
            for (int r = area.Top; r <= area.Bottom; ++r)
                if (sheet.FindProps(c, r)) {
                    TCellProps& inside = recorder.Props(c, r);
                    inside.Merged = false;
                    inside.Base = false;
                }
        // The cell itself is cleared too, even if its stored area does not contain it.
        TCellProps& own = recorder.Props(col, row);
        own.Merged = false;
        own.Base = false;
    });
    return Finish(recorder, Undo, true);
}

TFormatResult TCellFormatting::SetNumberFormat(TSheet& sheet, const TCellSelection& selection, bool number) {
    return ChangeEachCell(sheet, selection, Undo, true, [number](TCellProps& props, int, int) {
        // Number format goes with right alignment and text format with left; either one marks the
        // document.
        props.CellFormat = number ? 1 : 0;
        props.Alignment = number ? EAlignment::Right : EAlignment::Left;
    });
}

TFormatResult TCellFormatting::SetRounding(TSheet& sheet, const TCellSelection& selection, bool round) {
    // Each cell is recalculated right after its rounding flag changes, each in a chain of its own.
    return ChangeEachCell(sheet, selection, Undo, true, [&](TCellProps& props, int col, int row) {
        props.DoRound = round;
        Recalculator.StartChain();
        Recalculator.RecalculateCell(sheet, col, row);
    });
}

TFormatResult TCellFormatting::WidthLimits(TSheet& sheet, const TCellSelection& selection,
                                           EWidthLimits limits) {
    const TCellSelection s = Clip(sheet, selection);
    if (Empty(s))
        return {};
    TCellRecorder recorder(sheet);
    // The width limits are recorded before the vectors are grown or written.
    recorder.RecordWidthLimits();
    const std::size_t columns = static_cast<std::size_t>(sheet.Columns());
    // The vectors are grown to the column count, with 0 in the new entries, and are never shrunk.
    sheet.MinColWidths.resize(std::max(sheet.MinColWidths.size(), columns), 0);
    sheet.MaxColWidths.resize(std::max(sheet.MaxColWidths.size(), columns), 0);
    for (int col = s.Left; col <= s.Right; ++col) {
        const auto c = static_cast<std::size_t>(col);
        // Note fixes the minimum and maximum at 50; Text raises only the minimum, to 200, and
        // leaves the maximum as it was.
        if (limits == EWidthLimits::Note) {
            sheet.MinColWidths[c] = 50;
            sheet.MaxColWidths[c] = 50;
        } else {
            sheet.MinColWidths[c] = 200;
        }
    }
    return Finish(recorder, Undo, false);
}

TFormatResult TCellFormatting::ToggleNoPrint(TSheet& sheet, const TCellSelection& selection) {
    bool allMarked = true;
    // A cell without properties counts as unmarked: with two of three cells marked, all three get
    // marked, and with all three marked, all are unmarked.
    ForEachCell(Clip(sheet, selection), [&](int col, int row) {
        const TCellProps* props = sheet.FindProps(col, row);
        allMarked = allMarked && props && props->NoPrint;
    });
    return ChangeEachCell(sheet, selection, Undo, false,
                          [allMarked](TCellProps& props, int, int) { props.NoPrint = !allMarked; });
}

bool OpensCellTextWindow(const TSheet& sheet, int col, int row) {
    if (!sheet.Contains(col, row))
        return false;
    const TMergeRange area = sheet.MergedRange(col, row);
    if (!area.Empty && sheet.Contains(area.Left, area.Top)) {
        col = area.Left;
        row = area.Top;
    }
    const TCellProps* props = sheet.FindProps(col, row);
    // A merged cell is judged by the first cell of its area: it must be editable, in text format,
    // not fixed, and have an empty Sumator list.
    return props && props->Editable && props->CellFormat == 0 && !props->Fixed && props->Sumator.empty();
}

TCellEditResult AcceptCellText(TWorkbook& workbook, TSheet& sheet, int col, int row,
                               const std::string& openingText, std::string text, TUndoList& undo) {
    TCellEditResult result;
    if (!OpensCellTextWindow(sheet, col, row))
        return result;
    // One final CRLF is dropped only when the text is longer than two characters, so "ab\r\n"
    // becomes "ab" and a lone "\r\n" stays.
    if (Utf8Length(text) > 2 && text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    // The comparison with the opening text comes after trimming, so adding just a final line break
    // stores nothing.
    if (text == openingText)
        return result;
    if (StatementLocked(workbook)) {
        result.Refusal = kStatementLockedMessage;
        return result;
    }
    if (TEncodeResult encoded = Utf8ToCp1250(text); !encoded.Ok()) {
        result.Unencodable = std::move(encoded.Unencodable);
        return result;
    }
    TCellRecorder recorder(sheet);
    // For a merged cell the whole clipped area is recorded, so undo restores every cell of the
    // area, and the text goes into its first cell.
    const TMergeRange area = sheet.MergedRange(col, row);
    if (!area.Empty && sheet.Contains(area.Left, area.Top)) {
        col = area.Left;
        row = area.Top;
        const TCellSelection inside = Clip(sheet, {area.Left, area.Top, area.Right, area.Bottom});
        ForEachCell(inside, [&](int c, int r) { recorder.Record(c, r); });
    }
    // The text is set both as the cell's shown text and, through SetText, as its text in the
    // current language.
    recorder.Cell(col, row).Text = text;
    sheet.SetText(col, row, workbook.LangID, text);
    result.Changed = recorder.Commit(undo);
    // Row heights are always refitted once the text is accepted, even when the commit finds
    // nothing changed.
    result.FitRowHeights = true;
    return result;
}

} // namespace bilvor
