/*
 * Tests the formula bar against a small workbook. Selecting a cell shows its formula in display
 * form, typing checks every change to set the warning and the OK and Cancel states, and Ok stores,
 * refuses or cancels the edit. Each test selects a cell, starts an edit with CharacterTyped and
 * TextEdited, then ends it with Ok, Cancel or Clear. The bar reads the SkipFormulaCheck session
 * option at each step, so changing it mid-edit changes the outcome. Amounts are held in
 * hundredths, so 100 shows as 1,00.
 */
#include "TestWorkbook.h"

#include "editor/document/StatementLock.h"
#include "editor/shell/FormulaBar.h"

namespace bilvor {
namespace {

// Expected shown text of a number cell whose stored formula fails, compared byte for byte.
const std::string kDash = "\xE2\x80\x93";

// Sheet S with amounts in D5 and D6, D7 summing them, D8 reading D7; note nota_3 is the second note.
class FormulaBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        T.AddSheet("S");
        T.AddSheet("nota_1").NoteLabel = "Nota 1";
        T.AddSheet("nota_3").NoteLabel = "Nota 2";
        T.Amount("S", "D5", "100");
        T.Amount("S", "D6", "200");
        T.Formula("S", "D7", "=RANGE('S!D5')+RANGE('S!D6')");
        T.Formula("S", "D8", "=RANGE('S!D7')*2");
        T.Formula("S", "C8", "=FIRMA", 0);
        T.Amount("nota_3", "D5", "4400");
        // D7 is 100 + 200 = 300, shown as 3,00, and D8 doubles it to 600.
        T.Recalculator.RecalculateUntilStable();
    }
    // Selects a cell and types a whole new text into the bar.
    void TypeInto(const std::string& address, const std::string& text) {
        // CharacterTyped comes before TextEdited, as a keystroke into the bar would, so the bar is
        // editing when the text arrives.
        const TCellAddress at = TTestWorkbook::At(address);
        Bar.Select(&T.Sheet("S"), at.Col, at.Row);
        Bar.CharacterTyped();
        Bar.TextEdited(text);
    }
    TTestWorkbook T;
    TSessionOptions Options;
    // Declared after T and Options because its initializer takes their members, and later changes
    // to Options must reach the bar.
    TFormulaBar Bar{T.Book, T.Evaluator, T.Recalculator, Options};
};

TEST_F(FormulaBarTest, AFormulaReadingItsOwnCellIsRefusedNamingTheCircle) {
    // nota_1!E5 reads S!D8, so the last case closes a circle across sheets, and RebuildDependents
    // makes that link known first.
    T.Formula("nota_1", "E5", "=RANGE('S!D8')");
    T.Recalculator.RebuildDependents();
    struct TCase {
        const char* Cell;
        const char* Formula;
        const char* Circle;
    };
    const TCase cases[] = {
        {"D7", "=Range('S!D7')+1", "S!D7 \xE2\x86\x92 S!D7"},
        {"D7", "=SUM(RANGE('S!D5'):RANGE('S!D9'))", "S!D7 \xE2\x86\x92 S!D7"},
        {"D7", "=RANGE('D8')", "S!D7 \xE2\x86\x92 S!D8 \xE2\x86\x92 S!D7"},
        {"D5", "=RANGE('S!D8')", "S!D5 \xE2\x86\x92 S!D8 \xE2\x86\x92 S!D7 \xE2\x86\x92 S!D5"},
        {"D7", "=RANGE('nota_1!E5')", "S!D7 \xE2\x86\x92 nota_1!E5 \xE2\x86\x92 S!D8 \xE2\x86\x92 S!D7"},
    };
    // Circles are refused whether formula checking is on or off.
    for (const bool skipCheck : {false, true}) {
        Options.SkipFormulaCheck = skipCheck;
        for (const TCase& c : cases) {
            T.Prompts.Log.clear();
            const std::string before = T.Props("S", c.Cell).Formula;
            TypeInto(c.Cell, c.Formula);
            // Refused before the question whether to change the formula: no answer is scripted.
            EXPECT_EQ(Bar.Ok(T.Prompts, "Sprawozdanie", true), TFormulaBar::EOutcome::Refused) << c.Formula;
            ASSERT_EQ(T.Prompts.Texts("message").size(), 1u) << c.Formula;
            const std::string message = T.Prompts.Texts("message")[0];
            // The circle names each cell from the edited one back to itself.
            EXPECT_NE(message.find("odwołanie cykliczne " + std::string(c.Circle) + ")"), std::string::npos)
                << message;
            EXPECT_EQ(T.Props("S", c.Cell).Formula, before) << c.Formula;
            EXPECT_FALSE(Bar.Editing());
            // A refused formula must leave no recorded cycle behind.
            EXPECT_TRUE(T.Recalculator.Cycles().empty());
        }
    }
    EXPECT_EQ(T.Shown("S", "D7"), "3,00");
    // Reading the same cells without a circle is stored.
    TypeInto("D8", "=RANGE('S!D5')+RANGE('S!D7')");
    EXPECT_EQ(Bar.Ok(T.Prompts, "Sprawozdanie", false), TFormulaBar::EOutcome::Stored);
    EXPECT_EQ(T.Shown("S", "D8"), "4,00");
}

TEST_F(FormulaBarTest, ShowsTheSelectedFormulaInDisplayForm) {
    T.Formula("S", "E5", "=RANGE('nota_3!D5')");
    // Columns and rows count from 1, so (5, 5) is E5, and the stored nota_3 appears under its
    // display name nota_2.
    Bar.Select(&T.Sheet("S"), 5, 5);
    EXPECT_EQ(Bar.Text(), "=RANGE('nota_2!D5')");
    EXPECT_FALSE(Bar.Editing());
    EXPECT_FALSE(Bar.CancelEnabled());
    // D5 holds an amount, not a formula, so the bar shows nothing.
    Bar.Select(&T.Sheet("S"), 4, 5);
    EXPECT_EQ(Bar.Text(), "");
}

TEST_F(FormulaBarTest, ChecksEveryChangeAndEnablesOkAccordingly) {
    struct TCase {
        const char* Text;
        bool SkipCheck;
        bool Warning;
        bool Ok;
    };
    // With checking off, a failing formula still warns but OK is enabled, and an empty text
    // enables nothing.
    const TCase cases[] = {
        {"=RANGE('S!D5')*3", false, false, true},
        {"=RANGE('S!D5')*", false, true, false},
        {"=RANGE('S!D5')*", true, true, true},
        {"", false, false, false},
        {"=RANGE('nota_2!D5')", false, false, true},
        {"=NRNOTY(nota_2)", false, false, true},
        {"=FIRMA+", false, true, false},
    };
    for (const TCase& c : cases) {
        Options.SkipFormulaCheck = c.SkipCheck;
        TypeInto("D7", c.Text);
        EXPECT_TRUE(Bar.CancelEnabled()) << c.Text;
        EXPECT_EQ(Bar.Warning(), c.Warning) << c.Text;
        EXPECT_EQ(Bar.OkEnabled(), c.Ok) << c.Text;
        // Cancel drops each trial so that the next case starts from the stored formula.
        Bar.Cancel();
    }
    // Only D7 reads D6, so checking the trial texts must not register references.
    EXPECT_TRUE(T.Dependents("S", "D6").size() == 1) << "trying formulas out adds no dependents";
}

TEST_F(FormulaBarTest, OkStoresTheFormulaWithItsSheetAndRecalculatesDependents) {
    T.Props("S", "D7").Editable = true;
    T.Props("S", "D7").CellColor = kColourWhite;
    // D5 without a sheet is qualified with S, and nota_2 goes back to its stored sheet name
    // nota_3, while the hint keeps the display form.
    TypeInto("D7", "=RANGE('D5')+RANGE('nota_2!D5')");
    T.Prompts.Answers = {TPrompts::EAnswer::Yes};
    EXPECT_EQ(Bar.Ok(T.Prompts, "Tytuł", true), TFormulaBar::EOutcome::Stored);
    EXPECT_EQ(T.Prompts.Texts("ask"), std::vector<std::string>{TFormulaBar::kConfirmText});
    const TCellProps& d7 = T.Props("S", "D7");
    EXPECT_EQ(d7.Formula, "=RANGE('S!D5')+RANGE('nota_3!D5')");
    EXPECT_EQ(d7.Hint, "=RANGE('S!D5')+RANGE('nota_2!D5')");
    // Storing a formula makes the cell non-editable and gives it the grid colour, whatever was set
    // before.
    EXPECT_FALSE(d7.Editable);
    EXPECT_EQ(d7.CellColor, kColourGrid);
    // 100 + 4400 = 4500 shows as 45,00, and D8 doubles it to 90,00.
    EXPECT_EQ(T.Shown("S", "D7"), "45,00");
    EXPECT_EQ(T.Shown("S", "D8"), "90,00");
    EXPECT_FALSE(Bar.Editing());
    EXPECT_EQ(Bar.Text(), "=RANGE('S!D5')+RANGE('nota_2!D5')");
    // The new formula's references are dependents now: an edit of D5 reaches D7 and D8.
    T.Props("S", "D5").Val = "1000";
    T.Cell("S", "D5").Text = "10,00";
    T.Recalculate("S", "D5");
    // 1000 + 4400 = 5400, doubled to 10800, shows as 108,00.
    EXPECT_EQ(T.Shown("S", "D8"), "108,00");
}

TEST_F(FormulaBarTest, ALockedStatementKeepsItsFormulas) {
    T.Props("S", "D7").Editable = true;
    TypeInto("D7", "=RANGE('S!D5')");
    // The lock is set after the edit began, so Ok itself must check it.
    SetStatementLocked(T.Book, true);
    EXPECT_EQ(Bar.Ok(T.Prompts, "Tytuł", false), TFormulaBar::EOutcome::Refused);
    EXPECT_EQ(T.Prompts.Texts("message"), std::vector<std::string>{kStatementLockedMessage});
    EXPECT_EQ(T.Props("S", "D7").Formula, "=RANGE('S!D5')+RANGE('S!D6')");
    EXPECT_FALSE(Bar.Editing());
}

TEST_F(FormulaBarTest, AFailingFormulaIsRefusedUnlessCheckingIsOff) {
    TypeInto("D7", "=RANGE('S!D5')+");
    Options.SkipFormulaCheck = false;
    Bar.TextEdited("=RANGE('S!D5')+"); // OK stays off while checking
    // OK is disabled here, so Ok cancels instead of refusing.
    EXPECT_EQ(Bar.Ok(T.Prompts, "Tytuł", false), TFormulaBar::EOutcome::Cancelled);
    EXPECT_EQ(T.Props("S", "D7").Formula, "=RANGE('S!D5')+RANGE('S!D6')");

    // With OK enabled by the option and the option then switched back on, OK itself refuses.
    Options.SkipFormulaCheck = true;
    TypeInto("D7", "=RANGE('S!D5')+");
    Options.SkipFormulaCheck = false;
    // OK was enabled while checking was off, and Ok checks again under the current option. It
    // refuses, puts the stored text back into the bar and ends the edit.
    EXPECT_EQ(Bar.Ok(T.Prompts, "Tytuł", false), TFormulaBar::EOutcome::Refused);
    EXPECT_EQ(T.Prompts.Texts("message"), std::vector<std::string>{TFormulaBar::kErrorText});
    EXPECT_EQ(T.Props("S", "D7").Formula, "=RANGE('S!D5')+RANGE('S!D6')");
    EXPECT_EQ(Bar.Text(), "=RANGE('S!D5')+RANGE('S!D6')");
    EXPECT_FALSE(Bar.CancelEnabled());

    // Accepted with checking off: a number cell shows the dash, a text cell the error mark.
    Options.SkipFormulaCheck = true;
    TypeInto("D7", "=RANGE('S!D5')+");
    EXPECT_EQ(Bar.Ok(T.Prompts, "Tytuł", false), TFormulaBar::EOutcome::Stored);
    EXPECT_EQ(T.Shown("S", "D7"), kDash);
    // C8 is the text cell set up with =FIRMA.
    TypeInto("C8", "=1+");
    EXPECT_EQ(Bar.Ok(T.Prompts, "Tytuł", false), TFormulaBar::EOutcome::Stored);
    EXPECT_EQ(T.Shown("S", "C8"), "###");
}

TEST_F(FormulaBarTest, ClearingDropsTheEditWithoutStoringAnything) {
    TypeInto("D7", "=5");
    Bar.Clear();
    EXPECT_FALSE(Bar.Editing());
    EXPECT_EQ(Bar.Sheet(), nullptr);
    EXPECT_EQ(Bar.Text(), "");
    EXPECT_FALSE(Bar.OkEnabled());
    // After Clear there is no sheet and nothing to store, so Ok cancels.
    EXPECT_EQ(Bar.Ok(T.Prompts, "Tytuł", false), TFormulaBar::EOutcome::Cancelled);
    EXPECT_EQ(T.Props("S", "D7").Formula, "=RANGE('S!D5')+RANGE('S!D6')");
}

TEST_F(FormulaBarTest, NoToTheWarningActsAsCancel) {
    TypeInto("D7", "5");
    T.Prompts.Answers = {TPrompts::EAnswer::No};
    // Answering No acts like Cancel and puts the stored formula back into the bar.
    EXPECT_EQ(Bar.Ok(T.Prompts, "Tytuł", true), TFormulaBar::EOutcome::Cancelled);
    EXPECT_EQ(T.Props("S", "D7").Formula, "=RANGE('S!D5')+RANGE('S!D6')");
    EXPECT_EQ(Bar.Text(), "=RANGE('S!D5')+RANGE('S!D6')");
    // Without the warning the text is stored, with the "=" a formula needs.
    TypeInto("D7", "5");
    EXPECT_EQ(Bar.Ok(T.Prompts, "Tytuł", false), TFormulaBar::EOutcome::Stored);
    EXPECT_EQ(T.Props("S", "D7").Formula, "=5");
    // =5 is 5 hundredths, shown as 0,05.
    EXPECT_EQ(T.Shown("S", "D7"), "0,05");
}

} // namespace
} // namespace bilvor
