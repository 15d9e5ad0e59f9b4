/*
 * Tests the report of which formulas read a cell or sheet, and the unlocking and restoring of
 * formula cells. TLinkedWorkbook builds two sheets: Aktywa, whose D9 totals D5 and D6, and a note
 * sheet nota_7 shown under its label "Nota 3", whose D4 and E6 also read Aktywa!D5. The report
 * functions take the sheet by its index in the book (Aktywa is 0, nota_7 is 1) and the cell by
 * column and row. TFormulaLocks shares the book, prompts, recalculator and one undo list with the
 * fixture. Unlocking sets the formula aside in SavedFormula, and RestoreFormulas puts it back and
 * recalculates.
 */
#include "editor/editing/CellLinks.h"
#include "TestWorkbook.h"
#include "editor/editing/CellEdit.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Aktywa!D5 read by two formulas of a note labelled "Nota 3", and by its own total D9.
struct TLinkedWorkbook : TTestWorkbook {
    // Declared before Locks so that the list exists when Locks is constructed with a reference to
    // it.
    TUndoList Undo;
    TFormulaLocks Locks{Book, Prompts, Recalculator, Undo};

    TLinkedWorkbook() {
        AddSheet("Aktywa");
        AddSheet("nota_7").NoteLabel = "Nota 3";
        Amount("Aktywa", "D5", "10000");
        Amount("Aktywa", "D6", "2500");
        Formula("Aktywa", "D9", "=Range('Aktywa!D5')+Range('Aktywa!D6')");
        Formula("nota_7", "D4", "=Range('Aktywa!D5')");
        Formula("nota_7", "E6", "=Range('Aktywa!D5')*2");
        // Computes every formula once, so the values and the dependents are in place before each
        // test starts.
        Recalculator.RecalculateUntilStable();
    }
};

// Readers are listed by the note's label rather than by its sheet name. The sheet section lists
// only formulas on other sheets, which is why Aktywa!D9 appears only in the cell section. D9 has
// no readers, so its report says so and shows its formula. No other sheet reads nota_7, so its
// list is empty.
TEST(CellLinks, ListTheReadersOfTheCellAndOfTheSheetWithNotesByTheirLabels) {
    TLinkedWorkbook t;
    t.Props("Aktywa", "D5").JPKsymb = "Aktywa_A_I";
    EXPECT_EQ(CellLinksText(t.Book, 0, 4, 5), "Adres komórki: Aktywa!D5\n"
                                              "Symbol w strukturze e-sprawozdania: Aktywa_A_I\n"
                                              "\n"
                                              "Do zaznaczonej komórki odwołują się formuły w następujących "
                                              "komórkach:\n\n"
                                              "Aktywa!D9\nNota 3!D4\nNota 3!E6\n"
                                              "\n\n"
                                              "Do bieżącego arkusza odwołują się formuły w następujących "
                                              "arkuszach:\n\n"
                                              "Nota 3!D4\nNota 3!E6\n");
    const std::string total = CellLinksText(t.Book, 0, 4, 9);
    EXPECT_NE(total.find("Do komórki nie odwołują się żadne formuły.\n"), std::string::npos) << total;
    EXPECT_NE(total.find("Formuła:=Range('Aktywa!D5')+Range('Aktywa!D6')\n"), std::string::npos) << total;
    EXPECT_EQ(ReferencesFromOtherSheets(t.Book, 1), std::vector<std::string>{});
}

// Unlocking D9 without asking makes it editable and white and moves its formula into SavedFormula.
// The last value, 12500, stays, and one undo entry holds the formula. D5 then has only two
// dependents, because the total no longer reads it.
TEST(FormulaLocks, AnUnlockedCellTakesATypedAmountAndItsRestoredFormulaComputesAgain) {
    TLinkedWorkbook t;
    ASSERT_EQ(t.Val("Aktywa", "D9"), "12500");
    EXPECT_TRUE(t.Locks.UnlockCells(t.Sheet("Aktywa"), {4, 9, 4, 9}, false));
    const TCellProps& total = t.Props("Aktywa", "D9");
    EXPECT_TRUE(total.Editable);
    EXPECT_EQ(total.CellColor, kColourWhite);
    EXPECT_EQ(total.Formula, "");
    EXPECT_EQ(total.SavedFormula.Str(), "=Range('Aktywa!D5')+Range('Aktywa!D6')");
    EXPECT_EQ(t.Val("Aktywa", "D9"), "12500") << "the cell keeps its last value";
    ASSERT_EQ(t.Undo.Size(), 1u);
    EXPECT_EQ(t.Undo.Newest().Formula, "=Range('Aktywa!D5')+Range('Aktywa!D6')");
    EXPECT_EQ(t.Dependents("Aktywa", "D5").size(), 2u) << "the total reads D5 no more";

    // The typed 10000 survives recalculation, because the cell no longer has a formula to
    // evaluate.
    t.Amount("Aktywa", "D9", "10000");
    t.Recalculator.RecalculateUntilStable();
    EXPECT_EQ(t.Val("Aktywa", "D9"), "10000") << "an input cell is not evaluated";
    // Unlocking a cell that is already unlocked does not overwrite SavedFormula with the now empty
    // formula.
    EXPECT_TRUE(t.Locks.UnlockCells(t.Sheet("Aktywa"), {4, 9, 4, 9}, false));
    EXPECT_EQ(total.SavedFormula.Str(), "=Range('Aktywa!D5')+Range('Aktywa!D6')")
        << "unlocking again keeps the formula set aside";

    // With asking on, one question is logged. After Yes the formula returns, SavedFormula empties,
    // the cell is locked again in the grid colour, and 10000 + 2500 is recomputed to 12500.
    t.Prompts.Answers.push_back(TPrompts::EAnswer::Yes);
    EXPECT_TRUE(t.Locks.RestoreFormulas(t.Sheet("Aktywa"), {4, 9, 4, 9}, true));
    ASSERT_EQ(t.Prompts.Log.size(), 1u);
    EXPECT_EQ(t.Prompts.Log[0].Text, "UWAGA: Wykonanie czynności spowoduje usunięcie z komórki aktualnej "
                                     "zawartości i wstawienie formuły, która znajdowała się w niej przed jej "
                                     "odblokowaniem do edycji.\nCzy na pewno chcesz wykonać tę operację?");
    EXPECT_EQ(total.Formula, "=Range('Aktywa!D5')+Range('Aktywa!D6')");
    EXPECT_TRUE(total.SavedFormula.empty());
    EXPECT_FALSE(total.Editable);
    EXPECT_EQ(total.CellColor, kColourGrid);
    EXPECT_EQ(t.Val("Aktywa", "D9"), "12500");
}

// When the Fixed cell D4 is the top-left cell of the selection, the whole call is refused with one
// message and nothing is unlocked. When the selection starts at column 3 and only contains D4,
// that cell is skipped and E6 is unlocked.
TEST(FormulaLocks, FixedCellsStayLockedAndCellsWithoutASavedFormulaKeepTheirAmounts) {
    TLinkedWorkbook t;
    t.Props("nota_7", "D4").Fixed = true;
    EXPECT_FALSE(t.Locks.UnlockCells(t.Sheet("nota_7"), {4, 4, 5, 6}, false));
    EXPECT_EQ(t.Prompts.Texts("message"),
              std::vector<std::string>{"Tej komórki nie można odblokować do edycji. Jej zawartość wynika ze "
                                       "struktury e-sprawozdania."});
    EXPECT_EQ(t.Props("nota_7", "E6").Formula, "=Range('Aktywa!D5')*2") << "nothing is unlocked";

    // Fixed inside the selection: skipped, the others unlocked.
    EXPECT_TRUE(t.Locks.UnlockCells(t.Sheet("nota_7"), {3, 4, 5, 6}, false));
    EXPECT_FALSE(t.Props("nota_7", "D4").Editable);
    EXPECT_EQ(t.Props("nota_7", "D4").Formula, "=Range('Aktywa!D5')");
    EXPECT_TRUE(t.Props("nota_7", "E6").Editable);

    // A No to the restore question returns false and leaves the unlocked cells as they are.
    t.Prompts.Answers.push_back(TPrompts::EAnswer::No);
    EXPECT_FALSE(t.Locks.RestoreFormulas(t.Sheet("nota_7"), {3, 4, 5, 6}, true));
    EXPECT_TRUE(t.Props("nota_7", "E6").Editable) << "declined: nothing restored";

    // D5:D6 of Aktywa never had a formula set aside. The restore still returns true, and the typed
    // 700 stays.
    t.Amount("Aktywa", "D6", "700");
    EXPECT_TRUE(t.Locks.RestoreFormulas(t.Sheet("Aktywa"), {4, 5, 4, 6}, false));
    EXPECT_TRUE(t.Props("Aktywa", "D6").Editable) << "no formula was set aside: the amount stays";
    EXPECT_EQ(t.Val("Aktywa", "D6"), "700");
}

// Each line that names a cell carries a TReference to the real sheet name, nota_7, although its
// text shows the label. The note cells appear twice, once as readers of the cell and once as
// readers of the sheet. LinksText joins the lines into exactly the text CellLinksText returns.
TEST(CellLinks, LinesNamingCellsLeadToTheSheetsThemselvesNotToTheLabelsShown) {
    TLinkedWorkbook t;
    t.Formula("Aktywa", "D10", "=Range('nota_7!E6')");
    // The new D10 is not evaluated, so the dependents are rebuilt by hand for the report to see it
    // read nota_7!E6.
    t.Recalculator.RebuildDependents();
    const std::vector<TLinksLine> lines = CellLinksLines(t.Book, 0, 4, 5);
    std::vector<std::pair<std::string, TReference>> visited;
    for (const TLinksLine& line : lines)
        if (line.Cell)
            visited.emplace_back(line.Text, *line.Cell);
    const std::vector<std::pair<std::string, TReference>> expected = {
        {"Adres komórki: Aktywa!D5", {"Aktywa", 4, 5}},
        {"Aktywa!D9", {"Aktywa", 4, 9}},
        {"Nota 3!D4", {"nota_7", 4, 4}},
        {"Nota 3!E6", {"nota_7", 5, 6}},
        {"Nota 3!D4", {"nota_7", 4, 4}},
        {"Nota 3!E6", {"nota_7", 5, 6}},
    };
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(LinksText(lines), CellLinksText(t.Book, 0, 4, 5));

    // Before a note goes: who reads it, from other sheets only.
    EXPECT_EQ(NoteReferencesLines(t.Book, 1),
              (std::vector<TLinksLine>{
                  {"Do przedmiotowej noty występują odwołania w następujących arkuszach:", {}},
                  {},
                  {"Aktywa!D10", TReference{"Aktywa", 4, 10}},
              }));
    // Lines for Aktywa: the heading, the empty line, and the two note cells.
    EXPECT_EQ(NoteReferencesLines(t.Book, 0).size(), 4u) << "Aktywa is read by the note twice";
}

// D10 doubles the total: 2 x 12500 = 25000. After unlocking, the typed "100" is stored as 10000
// hundredths, and recalculating from D9 carries it into D10 as 20000. Restoring without asking
// brings back the formula, the hint, the shown "125,00" and D10's 25000.
TEST(FormulaLocks, AnAmountTypedIntoAnUnlockedTotalGivesWayToTheFormulaRestored) {
    TLinkedWorkbook t;
    t.Formula("Aktywa", "D10", "=Range('Aktywa!D9')*2");
    t.Recalculator.RecalculateUntilStable();
    ASSERT_EQ(t.Val("Aktywa", "D10"), "25000");
    ASSERT_TRUE(t.Locks.UnlockCells(t.Sheet("Aktywa"), {4, 9, 4, 9}, false));
    const TCellEditResult typed =
        CommitTypedText(t.Book, t.Sheet("Aktywa"), 4, 9, EditorStartText(t.Book, t.Sheet("Aktywa"), 4, 9),
                        "100", t.Undo, t.Recalculator);
    ASSERT_TRUE(typed.Changed) << typed.Refusal;
    // StartChain comes before RecalculateCell; together they recalculate from D9 onward, which
    // carries the typed amount into D10.
    t.Recalculator.StartChain();
    t.Recalculator.RecalculateCell(t.Sheet("Aktywa"), 4, 9);
    EXPECT_EQ(t.Val("Aktywa", "D9"), "10000");
    EXPECT_EQ(t.Val("Aktywa", "D10"), "20000") << "the cell reading the total follows the amount typed";

    ASSERT_TRUE(t.Locks.RestoreFormulas(t.Sheet("Aktywa"), {4, 9, 4, 9}, false));
    EXPECT_EQ(t.Props("Aktywa", "D9").Formula, "=Range('Aktywa!D5')+Range('Aktywa!D6')");
    EXPECT_EQ(t.Val("Aktywa", "D9"), "12500");
    EXPECT_EQ(t.Cell("Aktywa", "D9").Text, "125,00");
    EXPECT_EQ(t.Val("Aktywa", "D10"), "25000");
    EXPECT_EQ(t.Props("Aktywa", "D9").Hint.Str(), "=Range('Aktywa!D5')+Range('Aktywa!D6')");
}

// Who asks what: the menu asks its own question only while warnings are on and the formula bar
// shows a formula; a double click asks exactly one question either way.
TEST(FormulaLocks, UnlockingAsksAsTheWarningSettingAndTheWayInSay) {
    // The question asked when unlocking from the menu with warnings on; the double click asks it
    // too in that case.
    const std::string menuQuestion =
        "UWAGA: Odblokowanie komórki do edycji spowoduje usunięcie formuły. Formułę "
        "można przywrócić poleceniem Przywróć formułę w menu Komórka.\nCzy na pewno "
        "chcesz wykonać tę operację?";
    // The question a double click asks when warnings are off.
    const std::string doubleClickQuestion =
        "UWAGA: Odblokowanie komórki do edycji spowoduje trwałe usunięcie z "
        "niej formuł. Czy na pewno chcesz wykonać tę operację?";
    struct TCase {
        bool ShowWarning;
        bool DoubleClick;
        std::vector<std::string> Questions;
    };
    // The menu path asks only with warnings on. The double click asks one question in both cases,
    // choosing the text by the setting.
    const TCase cases[] = {
        {true, false, {menuQuestion}},
        {false, false, {}},
        {true, true, {menuQuestion}},
        {false, true, {doubleClickQuestion}},
    };
    for (const TCase& c : cases) {
        for (const TPrompts::EAnswer answer : {TPrompts::EAnswer::No, TPrompts::EAnswer::Yes}) {
            SCOPED_TRACE(std::to_string(c.ShowWarning) + (c.DoubleClick ? " double click " : " menu ") +
                         (answer == TPrompts::EAnswer::Yes ? "Yes" : "No"));
            TLinkedWorkbook t;
            // Queues exactly one answer for each expected question, so an extra question would
            // find no queued answer.
            t.Prompts.Answers.assign(c.Questions.size(), answer);
            TSheet& sheet = t.Sheet("Aktywa");
            const TCellSelection total{4, 9, 4, 9};
            const bool done =
                c.DoubleClick ? t.Locks.UnlockOnDoubleClick(sheet, 4, 9, c.ShowWarning)
                              : t.Locks.UnlockCells(sheet, total, UnlockAsks(sheet, total, c.ShowWarning));
            EXPECT_EQ(t.Prompts.Texts("ask"), c.Questions);
            // The cell unlocks when no question is asked or the answer is Yes, and its formula is
            // gone exactly then.
            const bool unlocked = c.Questions.empty() || answer == TPrompts::EAnswer::Yes;
            EXPECT_EQ(done, unlocked);
            EXPECT_EQ(t.Props("Aktywa", "D9").Editable, unlocked);
            EXPECT_EQ(t.Props("Aktywa", "D9").Formula.empty(), unlocked);
        }
    }
}

// A double click unlocks D9, a formula cell. It silently refuses D3 in the title rows, D7 (a
// number cell without a formula) and D5 (an amount that already takes typing). Only the Fixed
// structure cell C9 gets a message.
TEST(FormulaLocks, ADoubleClickUnlocksOnlyAFormulaCellBelowTheTitle) {
    struct TCase {
        const char* Cell;
        const char* What;
        bool Unlocked;
        std::vector<std::string> Messages;
    };
    const TCase cases[] = {
        {"D9", "a formula cell", true, {}},
        {"D3", "a formula cell of the title rows", false, {}},
        {"D7", "a locked cell without formula", false, {}},
        {"D5", "a cell that takes typing", false, {}},
        {"C9",
         "a structure cell",
         false,
         {"Tej komórki nie można odblokować do edycji. Jej zawartość wynika ze struktury e-sprawozdania."}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TLinkedWorkbook t;
        // A Yes is queued in every case, but only the unlocked case consumes it with a question.
        t.Prompts.Answers = {TPrompts::EAnswer::Yes};
        t.Formula("Aktywa", "D3", "=Range('Aktywa!D5')");
        t.Props("Aktywa", "D7").CellFormat = 1;
        t.Formula("Aktywa", "C9", "=Range('Aktywa!D6')").Fixed = true;
        // The formulas added above are not evaluated, so the dependents are rebuilt by hand.
        t.Recalculator.RebuildDependents();
        const std::string formula = t.Props("Aktywa", c.Cell).Formula;
        // At turns a cell address such as "D9" into a column and row.
        const TCellAddress at = TTestWorkbook::At(c.Cell);
        EXPECT_EQ(t.Locks.UnlockOnDoubleClick(t.Sheet("Aktywa"), at.Col, at.Row, false), c.Unlocked);
        EXPECT_EQ(t.Prompts.Texts("message"), c.Messages);
        EXPECT_EQ(t.Props("Aktywa", c.Cell).Formula, c.Unlocked ? "" : formula);
        // Questions asked and answered Yes only on the way to unlocking.
        EXPECT_EQ(t.Prompts.Texts("ask").size(), c.Unlocked ? 1u : 0u);
    }
}

} // namespace
} // namespace bilvor
