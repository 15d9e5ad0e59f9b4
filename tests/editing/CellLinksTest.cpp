#include "editor/editing/CellLinks.h"
#include "TestWorkbook.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Aktywa!D5 read by two formulas of a note labelled "Nota 3", and by its own total D9.
struct TLinkedWorkbook : TTestWorkbook {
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
        Recalculator.RecalculateUntilStable();
    }
};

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

    t.Amount("Aktywa", "D9", "10000");
    t.Recalculator.RecalculateUntilStable();
    EXPECT_EQ(t.Val("Aktywa", "D9"), "10000") << "an input cell is not evaluated";
    EXPECT_TRUE(t.Locks.UnlockCells(t.Sheet("Aktywa"), {4, 9, 4, 9}, false));
    EXPECT_EQ(total.SavedFormula.Str(), "=Range('Aktywa!D5')+Range('Aktywa!D6')")
        << "unlocking again keeps the formula set aside";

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

    t.Prompts.Answers.push_back(TPrompts::EAnswer::No);
    EXPECT_FALSE(t.Locks.RestoreFormulas(t.Sheet("nota_7"), {3, 4, 5, 6}, true));
    EXPECT_TRUE(t.Props("nota_7", "E6").Editable) << "declined: nothing restored";

    t.Amount("Aktywa", "D6", "700");
    EXPECT_TRUE(t.Locks.RestoreFormulas(t.Sheet("Aktywa"), {4, 5, 4, 6}, false));
    EXPECT_TRUE(t.Props("Aktywa", "D6").Editable) << "no formula was set aside: the amount stays";
    EXPECT_EQ(t.Val("Aktywa", "D6"), "700");
}

} // namespace
} // namespace bilvor
