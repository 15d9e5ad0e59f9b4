/*
 * Tests the cell formatting commands on one sheet "S": borders, fills, bold, alignment, indents,
 * merging, rounding, number format, column width limits and the no-print mark, and also the cell
 * text window. Every case builds a fresh TFormatted, so undo entries, prompt logs and cell
 * properties never carry over from one case to the next. Scripted answers are queued in
 * Prompts.Answers before a call, and the questions asked are read back from Prompts.Log
 * afterwards. Selections are {left column, top row, right column, bottom row}, where column 1 is
 * shown as A and row 0 and column 0 hold no content.
 */
#include "editor/editing/CellFormatting.h"
#include "TestWorkbook.h"
#include "editor/editing/CellEdit.h"
#include "editor/editing/CellLinks.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <tuple>

namespace bilvor {
namespace {

// Adds sheet "S" with 8 columns and 12 rows, and a TCellFormatting bound to the workbook's book,
// prompts, recalculator and the fixture's own undo list.
struct TFormatted : TTestWorkbook {
    TUndoList Undo;
    // Undo is declared before Format, so it already exists when Format is constructed with a
    // reference to it; swapping the two members would hand Format an object that is not yet built.
    TCellFormatting Format{Book, Prompts, Recalculator, Undo};
    TFormatted() {
        AddSheet("S", 8, 12);
        // The prompt captions checked in the indent test are built from this kind title.
        Format.SetKindTitle("Sprawozdanie finansowe jednostki mikro");
    }
};

// Every border side that differs from a new cell's: column, row, side ('T', 'B', 'L', 'R').
using TSides = std::set<std::tuple<int, int, char>>;
// Visits every cell that has properties, header row and column included, and checks its four
// sides. A side equal to a default-constructed TBorder counts as untouched; every other side must
// equal `line`, and each one that differs is reported with its column, row and side letter. The
// result holds all non-default sides, so any side drawn outside the expected set shows up as an
// extra element.
TSides SidesSet(const TSheet& sheet, const TBorder& line) {
    TSides sides;
    for (int row = 0; row < sheet.Rows(); ++row)
        for (int col = 0; col < sheet.Columns(); ++col)
            if (const TCellProps* p = sheet.FindProps(col, row))
                for (const auto& [side, name] : {std::pair{&p->Top, 'T'}, std::pair{&p->Bottom, 'B'},
                                                 std::pair{&p->Left, 'L'}, std::pair{&p->Right, 'R'}}) {
                    // LineOf(EBorderLine::None) is {0, silver}, which is not the default border,
                    // so even erasing lines leaves sides that are counted here.
                    if (*side == TBorder{})
                        continue;
                    EXPECT_EQ(*side, line) << col << "," << row << name;
                    sides.insert({col, row, name});
                }
    return sides;
}

// Each edge is drawn on both cells that share it. For the outline of columns 2–4 on row 5, the
// selected cells take T and B, the row above (4) takes B and the row below (6) takes T. Column 2
// takes L and its left neighbour column 1 takes R; column 4 takes R and column 5 takes L. That
// gives 16 sides in all.
TEST(CellFormatting, BordersSetBothSidesOfEveryEdgeTheyDraw) {
    struct TCase {
        const char* Name;
        EBorderLine Kind;
        EBorders Borders;
        TCellSelection Selection;
        TSides Expected;
    };
    // The horizontal and vertical cases select a single row or column, so there is no inner edge
    // and nothing changes. The 2 x 2 inner case draws only the edge between rows 5 and 6 and the
    // edge between columns 3 and 4. The None case on column 3, rows 5–6, covers every outer and
    // inner side, 14 in all.
    const TCase cases[] = {
        {"outline of C5:E5",
         EBorderLine::Black,
         EBorders::Outside,
         {2, 5, 4, 5},
         {{2, 5, 'T'},
          {3, 5, 'T'},
          {4, 5, 'T'},
          {2, 5, 'B'},
          {3, 5, 'B'},
          {4, 5, 'B'},
          {2, 4, 'B'},
          {3, 4, 'B'},
          {4, 4, 'B'},
          {2, 6, 'T'},
          {3, 6, 'T'},
          {4, 6, 'T'},
          {2, 5, 'L'},
          {1, 5, 'R'},
          {4, 5, 'R'},
          {5, 5, 'L'}}},
        {"horizontal lines of one row", EBorderLine::Black, EBorders::Horizontal, {2, 5, 4, 5}, {}},
        {"vertical lines of one column", EBorderLine::Grey, EBorders::Vertical, {3, 4, 3, 8}, {}},
        {"inner lines of a 2 x 2 block",
         EBorderLine::Grey,
         EBorders::Inside,
         {3, 5, 4, 6},
         {{3, 5, 'B'},
          {3, 6, 'T'},
          {4, 5, 'B'},
          {4, 6, 'T'},
          {3, 5, 'R'},
          {4, 5, 'L'},
          {3, 6, 'R'},
          {4, 6, 'L'}}},
        {"no line with all lines",
         EBorderLine::None,
         EBorders::All,
         {3, 5, 3, 6},
         {{3, 5, 'T'},
          {3, 4, 'B'},
          {3, 6, 'B'},
          {3, 7, 'T'},
          {3, 5, 'L'},
          {3, 6, 'L'},
          {2, 5, 'R'},
          {2, 6, 'R'},
          {3, 5, 'R'},
          {3, 6, 'R'},
          {4, 5, 'L'},
          {4, 6, 'L'},
          {3, 5, 'B'},
          {3, 6, 'T'}}},
        // At the grid's first content row and last column there is no neighbour to draw on.
        {"top edge of row 1", EBorderLine::Black, EBorders::Top, {2, 1, 2, 1}, {{2, 1, 'T'}}},
        {"right edge of the last column", EBorderLine::Black, EBorders::Right, {7, 3, 7, 3}, {{7, 3, 'R'}}},
    };
    // LineKind is set on the formatter before Borders is called, because Borders is given only the
    // sheet, the selection and the set of borders.
    for (const TCase& c : cases) {
        TFormatted t;
        t.Format.LineKind = c.Kind;
        const TFormatResult result = t.Format.Borders(t.Sheet("S"), c.Selection, c.Borders);
        EXPECT_EQ(SidesSet(t.Sheet("S"), LineOf(c.Kind)), c.Expected) << c.Name;
        // A call reports Changed exactly when it touched some side, and for every case here it
        // leaves Modified false.
        EXPECT_EQ(result.Changed, !c.Expected.empty()) << c.Name;
        EXPECT_FALSE(result.Modified) << c.Name;
        // A call that changes something adds exactly one undo entry, whatever the number of sides;
        // a call that changes nothing adds none.
        EXPECT_EQ(t.Undo.Size(), c.Expected.empty() ? 0u : 1u) << c.Name;
    }
    EXPECT_EQ(LineOf(EBorderLine::None), (TBorder{0, kColourSilver}));
    EXPECT_EQ(LineOf(EBorderLine::Grey), (TBorder{1, kColourSilver}));
    EXPECT_EQ(LineOf(EBorderLine::Black), (TBorder{1, kColourBlack}));
}

// Fills D6:D7, where D6 holds a formula and D7 an amount. Grey and LightGrey lock the formula cell
// and keep the amount cell typeable. SheetColour locks both. White makes the formula cell editable
// and removes both its formula and its hint. D5 lies outside the selection and keeps the grid
// colour.
TEST(CellFormatting, FillsPaintAndTheOuterTwoDecideTyping) {
    struct TCase {
        EFill Fill;
        TColour Colour;
        bool FormulaCellEditable; // a locked formula cell afterwards
        bool InputCellEditable;   // an editable amount cell afterwards
        bool KeepsFormula;
    };
    const TCase cases[] = {
        {EFill::Grey, 13823483, false, true, true},
        {EFill::LightGrey, 14479868, false, true, true},
        {EFill::SheetColour, 15398909, false, false, true},
        {EFill::White, 16777215, true, true, false},
    };
    for (const TCase& c : cases) {
        TFormatted t;
        t.Amount("S", "D5", "700");
        // The hint is set to the formula so that its removal by the White fill can be checked.
        t.Formula("S", "D6", "=Range('S!D5')*2").Hint = "=Range('S!D5')*2";
        t.Amount("S", "D7", "100");
        // The formula is evaluated before the fill, so the cell holds a computed value when it is
        // filled.
        t.Recalculator.RecalculateUntilStable();
        t.Format.Fill(t.Sheet("S"), {4, 6, 4, 7}, c.Fill);
        EXPECT_EQ(t.Props("S", "D6").CellColor, c.Colour);
        EXPECT_EQ(t.Props("S", "D7").CellColor, c.Colour);
        EXPECT_EQ(t.Props("S", "D6").Editable, c.FormulaCellEditable);
        EXPECT_EQ(t.Props("S", "D7").Editable, c.InputCellEditable);
        EXPECT_EQ(t.Props("S", "D6").Formula.empty(), !c.KeepsFormula);
        EXPECT_EQ(t.Props("S", "D6").Hint.empty(), !c.KeepsFormula);
        EXPECT_EQ(t.Props("S", "D5").CellColor, kColourGrid) << "outside the selection";
    }
}

// After a White fill, neither Formula nor SavedFormula holds the formula. RestoreFormulas, called
// without asking, therefore finds nothing to put back, and the cell stays editable.
TEST(CellFormatting, AWhiteFormulaCellCannotTakeItsFormulaBack) {
    TFormatted t;
    t.Amount("S", "D5", "700");
    t.Formula("S", "D6", "=Range('S!D5')*2");
    t.Recalculator.RecalculateUntilStable();
    t.Format.Fill(t.Sheet("S"), {4, 6, 4, 6}, EFill::White);
    TFormulaLocks locks(t.Book, t.Prompts, t.Recalculator, t.Undo);
    locks.RestoreFormulas(t.Sheet("S"), {4, 6, 4, 6}, false);
    EXPECT_TRUE(t.Props("S", "D6").Formula.empty());
    EXPECT_TRUE(t.Props("S", "D6").SavedFormula.empty());
    EXPECT_TRUE(t.Props("S", "D6").Editable);
}

// ToggleBold flips each cell on its own: C5 was bold and becomes plain, while C6 becomes bold. It
// does not set one value for the whole selection. Align, by contrast, sets the same alignment on
// every selected cell, and C6, outside the selection, keeps Left.
TEST(CellFormatting, BoldIsToggledCellByCellAndAlignmentSetOnEveryCell) {
    TFormatted t;
    t.Props("S", "C5").Bold = true;
    t.Format.ToggleBold(t.Sheet("S"), {3, 5, 3, 6});
    EXPECT_FALSE(t.Props("S", "C5").Bold);
    EXPECT_TRUE(t.Props("S", "C6").Bold);
    t.Format.Align(t.Sheet("S"), {3, 5, 4, 5}, EAlignment::Centre);
    EXPECT_EQ(t.Props("S", "C5").Alignment, EAlignment::Centre);
    EXPECT_EQ(t.Props("S", "D5").Alignment, EAlignment::Centre);
    EXPECT_EQ(t.Props("S", "C6").Alignment, EAlignment::Left);
}

// An indent changes only when it equals the cell's FixedIndent and the one question is answered
// Yes. With no fixed indent (-1), or with an indent already off the fixed one, nothing is asked
// and nothing changes. At 15 going up, or at 0 going down, the question is still asked but the
// indent stays put. The caption differs by direction, and the default answer is always No.
TEST(CellFormatting, OnlyAnIndentEqualToTheFixedOneChangesAndOnlyAfterYes) {
    struct TCase {
        const char* Name;
        int Indent;
        int Fixed;
        int Step;
        std::optional<TPrompts::EAnswer> Answer; // nothing: no question
        int Expected;
        const char* Title;
    };
    const TCase cases[] = {
        {"no fixed indent", 3, -1, +1, std::nullopt, 3, ""},
        {"indent already moved", 4, 3, +1, std::nullopt, 4, ""},
        {"fixed, yes", 3, 3, +1, TPrompts::EAnswer::Yes, 4, "Sprawozdanie finansowe"},
        {"fixed, no", 3, 3, +1, TPrompts::EAnswer::No, 3, "Sprawozdanie finansowe"},
        {"fixed at the top", 15, 15, +1, TPrompts::EAnswer::Yes, 15, "Sprawozdanie finansowe"},
        {"decrease", 2, 2, -1, TPrompts::EAnswer::Yes, 1, "Sprawozdanie finansowe jednostki mikro"},
        {"decrease at zero", 0, 0, -1, TPrompts::EAnswer::Yes, 0, "Sprawozdanie finansowe jednostki mikro"},
    };
    for (const TCase& c : cases) {
        TFormatted t;
        TCellProps& props = t.Props("S", "B7");
        props.Indent = c.Indent;
        props.FixedIndent = c.Fixed;
        // A case without an answer queues nothing, so any question asked there would appear in the
        // log size checked below.
        if (c.Answer)
            t.Prompts.Answers.push_back(*c.Answer);
        t.Format.Indent(t.Sheet("S"), {2, 7, 2, 7}, c.Step);
        EXPECT_EQ(t.Props("S", "B7").Indent, c.Expected) << c.Name;
        // ASSERT stops the case before Log[0] is read when no question was logged.
        ASSERT_EQ(t.Prompts.Log.size(), c.Answer ? 1u : 0u) << c.Name;
        if (c.Answer) {
            EXPECT_EQ(t.Prompts.Log[0].Caption, c.Title) << c.Name;
            EXPECT_EQ(t.Prompts.Log[0].Default, TPrompts::EAnswer::No) << c.Name;
            EXPECT_EQ(
                t.Prompts.Log[0].Text,
                "Uwaga, zmiana wcięcia w komórce S:B7 nie jest zalecana, ponieważ uniemożliwi to poprawny "
                "eksport do formatu e-sprawozdania. Jeśli wcięcie zostanie zmienione, to przed ww. "
                "eksportem należy je przywrócić do zalecanego. Czy nadal chcesz zmienić wcięcie?")
                << c.Name;
        }
    }
}

// Merging a single cell, or a selection that already holds a merged cell, is refused with no
// question asked. A plain merge of C5:D6 keeps C5 as the base cell and shows its text in every
// merged cell. UnMerge needs only one cell of the merged area to dissolve all four cells.
TEST(CellFormatting, MergeRefusesSilentlyAsksAboutFormulasAndUnmergeDissolvesTheWholeArea) {
    {
        TFormatted t;
        EXPECT_FALSE(t.Format.Merge(t.Sheet("S"), {3, 5, 3, 5}).Changed) << "one cell";
        // Merges D6:E6 beforehand, so the selection C5:D6 below overlaps an existing merge.
        t.Sheet("S").MergeCells(4, 6, 5, 6);
        EXPECT_FALSE(t.Format.Merge(t.Sheet("S"), {3, 5, 4, 6}).Changed) << "holds a merged cell";
        EXPECT_TRUE(t.Prompts.Log.empty());
        EXPECT_FALSE(t.Props("S", "C5").Merged);
    }
    {
        TFormatted t;
        t.Text("S", "C5", "Aktywa razem");
        const TFormatResult merged = t.Format.Merge(t.Sheet("S"), {3, 5, 4, 6});
        EXPECT_TRUE(merged.Changed);
        EXPECT_TRUE(merged.Modified);
        EXPECT_TRUE(t.Props("S", "D6").Merged);
        EXPECT_FALSE(t.Props("S", "D6").Base);
        EXPECT_TRUE(t.Props("S", "C5").Base);
        EXPECT_EQ(t.Sheet("S").DisplayText(4, 6, 0), "Aktywa razem");
        EXPECT_EQ(t.Props("S", "C5").Text1, "Aktywa razem");

        const TFormatResult unmerged = t.Format.UnMerge(t.Sheet("S"), {4, 6, 4, 6});
        EXPECT_TRUE(unmerged.Modified);
        for (const char* cell : {"C5", "D5", "C6", "D6"}) {
            EXPECT_FALSE(t.Props("S", cell).Merged) << cell;
            EXPECT_FALSE(t.Props("S", cell).Base) << cell;
        }
    }
    for (const auto answer : {TPrompts::EAnswer::Yes, TPrompts::EAnswer::No}) {
        TFormatted t;
        t.Formula("S", "C5", "=1");
        t.Formula("S", "D5", "=2");
        t.Formula("S", "D6", "=3");
        // The first answer decides the merge, and the second, Yes, is only there to be consumed.
        // Both answers are logged whichever the first is, and the cells merge only when the first
        // is Yes.
        t.Prompts.Answers = {answer, TPrompts::EAnswer::Yes};
        EXPECT_EQ(t.Format.Merge(t.Sheet("S"), {3, 5, 4, 6}).Changed, answer == TPrompts::EAnswer::Yes);
        ASSERT_EQ(t.Prompts.Log.size(), 2u) << "every formula outside the first cell is asked about";
        EXPECT_EQ(t.Prompts.Log[0].Text, "Scalany obszar zawiera formuły. Czy na pewno wykonać operację?");
        EXPECT_EQ(t.Props("S", "D6").Merged, answer == TPrompts::EAnswer::Yes);
    }
}

// Amounts are held in hundredths: Val "12345" is shown as "123,45". Rounding on recalculates at
// once to 12300, shown as "123,00", and rounding off brings back 12345.
TEST(CellFormatting, KindRoundingAndTheDocumentMark) {
    TFormatted t;
    t.Amount("S", "D5", "12345");
    t.Formula("S", "D6", "=Range('S!D5')");
    t.Recalculator.RecalculateUntilStable();
    ASSERT_EQ(t.Shown("S", "D6"), "123,45");

    const TFormatResult rounded = t.Format.SetRounding(t.Sheet("S"), {4, 6, 4, 6}, true);
    EXPECT_TRUE(rounded.Modified);
    EXPECT_EQ(t.Val("S", "D6"), "12300") << "recalculated at once";
    EXPECT_EQ(t.Shown("S", "D6"), "123,00");
    t.Format.SetRounding(t.Sheet("S"), {4, 6, 4, 6}, false);
    EXPECT_EQ(t.Val("S", "D6"), "12345");

    // Switching C5:D5 to text sets CellFormat 0 and Left alignment and reports Modified, but the
    // shown text only changes at the next recalculation. Switching back to a number sets
    // CellFormat 1 and Right alignment.
    const TFormatResult text = t.Format.SetNumberFormat(t.Sheet("S"), {3, 5, 4, 5}, false);
    EXPECT_TRUE(text.Modified);
    EXPECT_EQ(t.Props("S", "D5").CellFormat, 0);
    EXPECT_EQ(t.Props("S", "D5").Alignment, EAlignment::Left);
    EXPECT_EQ(t.Shown("S", "D5"), "123,45") << "the shown text waits for the recalculation";
    t.Format.SetNumberFormat(t.Sheet("S"), {3, 5, 3, 5}, true);
    EXPECT_EQ(t.Props("S", "C5").CellFormat, 1);
    EXPECT_EQ(t.Props("S", "C5").Alignment, EAlignment::Right);

    // Alignment changes are not reported as Modified.
    EXPECT_FALSE(t.Format.Align(t.Sheet("S"), {3, 5, 3, 5}, EAlignment::Centre).Modified);
}

// Only the selected columns take limits, and rows are ignored. Note sets both limits of columns 3
// and 4 to 50. Text sets the minimum of column 5 to 200 and leaves its maximum at 400. Each call
// adds one undo entry.
TEST(CellFormatting, WidthKeysSetTheLimitsOfTheSelectedColumnsOnly) {
    TFormatted t;
    TSheet& sheet = t.Sheet("S");
    sheet.MinColWidths.assign(8, 10);
    sheet.MaxColWidths.assign(8, 400);
    t.Format.WidthLimits(sheet, {3, 5, 4, 9}, EWidthLimits::Note);
    t.Format.WidthLimits(sheet, {5, 2, 5, 2}, EWidthLimits::Text);
    EXPECT_EQ(sheet.MinColWidths, (std::vector<int>{10, 10, 10, 50, 50, 200, 10, 10}));
    EXPECT_EQ(sheet.MaxColWidths, (std::vector<int>{400, 400, 400, 50, 50, 400, 400, 400}));
    EXPECT_EQ(t.Undo.Size(), 2u);
}

// With a mixed selection the toggle marks every cell; once all cells are marked, the next toggle
// clears every cell.
TEST(CellFormatting, NoPrintMarksTheCellsAndUnmarksThemWhenAllAreMarked) {
    TFormatted t;
    t.Props("S", "C5").NoPrint = true;
    t.Format.ToggleNoPrint(t.Sheet("S"), {3, 5, 3, 6});
    EXPECT_TRUE(t.Props("S", "C5").NoPrint);
    EXPECT_TRUE(t.Props("S", "C6").NoPrint);
    t.Format.ToggleNoPrint(t.Sheet("S"), {3, 5, 3, 6});
    EXPECT_FALSE(t.Props("S", "C5").NoPrint);
    EXPECT_FALSE(t.Props("S", "C6").NoPrint);
}

// A final "\r\n" is dropped from the three-character text but kept when it is the whole
// two-character text. A typed text equal to the opening text, either as it stands or without a
// final line break, changes nothing and keeps the {ROKA} placeholder text in Text1. Only a stored
// text adds an undo entry.
TEST(CellTextWindow, OkStoresTheTextWithoutOneFinalLineBreakAndAnUnchangedTextNothing) {
    struct TCase {
        const char* Name;
        std::string Typed;
        std::optional<std::string> Stored; // nothing: the cell keeps its text
    };
    const TCase cases[] = {
        {"final line break", "Zapasy\r\nrazem\r\n", "Zapasy\r\nrazem"},
        {"three characters", "a\r\n", "a"},
        {"two characters", "\r\n", "\r\n"},
        {"plain", "Należności", "Należności"},
        {"unchanged, placeholders replaced", "Opis 2024", std::nullopt},
        {"unchanged but for a final line break", "Opis 2024\r\n", std::nullopt},
    };
    for (const TCase& c : cases) {
        TFormatted t;
        // The current year is set so that the placeholder in Text1 has a value to be replaced with
        // in the text the window opens with.
        t.Book.General.RokBiezacy = 2024;
        t.Text("S", "C5", "Opis {ROKA}").Editable = true;
        // The shown text is set by hand to the replaced form, which is what EditorStartText hands
        // to the window here.
        t.Cell("S", "C5").Text = "Opis 2024";
        const std::string opening = EditorStartText(t.Book, t.Sheet("S"), 3, 5);
        ASSERT_EQ(opening, "Opis 2024");
        const TCellEditResult result = AcceptCellText(t.Book, t.Sheet("S"), 3, 5, opening, c.Typed, t.Undo);
        EXPECT_EQ(result.Changed, c.Stored.has_value()) << c.Name;
        EXPECT_EQ(t.Props("S", "C5").Text1, c.Stored.value_or("Opis {ROKA}")) << c.Name;
        EXPECT_EQ(t.Shown("S", "C5"), c.Stored.value_or("Opis 2024")) << c.Name;
        EXPECT_EQ(t.Undo.Size(), c.Stored ? 1u : 0u) << c.Name;
    }
}

// The window opens only on C5, an editable text cell. It stays closed on a locked text cell (C6),
// a Fixed cell (C7), an amount (D5), a cell with a Sumator list (C8) and an empty cell (C9).
TEST(CellTextWindow, OpensOnlyOnAnEditableTextCellOutsideTheStructureWithoutACalculatorList) {
    TFormatted t;
    t.Text("S", "C5", "x").Editable = true;
    t.Text("S", "C6", "x").Editable = false;
    t.Text("S", "C7", "x").Editable = true;
    t.Props("S", "C7").Fixed = true;
    t.Amount("S", "D5", "100");
    t.Text("S", "C8", "x").Editable = true;
    t.Props("S", "C8").Sumator = "1,00\tx\t";
    EXPECT_TRUE(OpensCellTextWindow(t.Sheet("S"), 3, 5));
    for (const auto& [col, row] : {std::pair{3, 6}, {3, 7}, {4, 5}, {3, 8}, {3, 9}})
        EXPECT_FALSE(OpensCellTextWindow(t.Sheet("S"), col, row)) << col << "," << row;
    // A typed character the stored text cannot encode is returned in Unencodable, and the cell
    // keeps its text.
    const TCellEditResult refused = AcceptCellText(t.Book, t.Sheet("S"), 3, 5, "x", "Ω", t.Undo);
    EXPECT_EQ(refused.Unencodable, "Ω");
    EXPECT_EQ(t.Props("S", "C5").Text1, "x");
}

} // namespace
} // namespace bilvor
