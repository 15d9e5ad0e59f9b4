// The statement lock, the balance check command and the status icons.
#include "editor/shell/StatementStatus.h"
#include "FakePorts.h"
#include "editor/document/StatementLock.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// A micro balance sheet whose totals show the given current-year texts; previous years agree.
TWorkbook MicroBalance(const char* assets, const char* liabilities) {
    TWorkbook wb;
    TSheet& sheet = wb.AddSheet("Bilans");
    sheet.SetColumns(6);
    sheet.SetRows(8);
    // Rows 3 and 6 carry the asset and liability total labels in column 2; column 3 holds the
    // current year and column 4 the previous year.
    sheet.Props(2, 3).Text1 = "Aktywa razem";
    sheet.Props(2, 6).Text1 = "Pasywa razem";
    sheet.Cell(3, 3).Text = assets;
    sheet.Cell(3, 6).Text = liabilities;
    // Both previous-year totals are "1,00", so only the current year can make a case unbalanced.
    sheet.Cell(4, 3).Text = sheet.Cell(4, 6).Text = "1,00";
    return wb;
}

TEST(StatementStatusTest, LockingIsImmediateAndUnlockingAsksWithNoAsDefault) {
    TWorkbook wb;
    TScriptedPrompts prompts;
    // Locking returns true and writes "TAK" without any prompt, so the log stays empty.
    EXPECT_TRUE(ToggleStatementLock(wb, prompts, "Tytuł"));
    EXPECT_EQ(wb.Variables.Get(kStatementLockVariable), "TAK");
    EXPECT_TRUE(prompts.Log.empty());

    prompts.Answers = {TPrompts::EAnswer::No};
    // Answering No keeps the lock and returns false. The question must default to No and carry a
    // warning icon.
    EXPECT_FALSE(ToggleStatementLock(wb, prompts, "Tytuł"));
    EXPECT_TRUE(StatementLocked(wb));
    ASSERT_EQ(prompts.Log.size(), 1u);
    EXPECT_EQ(prompts.Log[0].Text, "Czy na pewno chcesz odblokować sprawozdanie?");
    EXPECT_EQ(prompts.Log[0].Caption, "Tytuł");
    EXPECT_EQ(prompts.Log[0].Default, TPrompts::EAnswer::No);
    EXPECT_EQ(prompts.Log[0].Icon, TPrompts::EIcon::Warning);

    prompts.Answers = {TPrompts::EAnswer::Yes};
    EXPECT_TRUE(ToggleStatementLock(wb, prompts, "Tytuł"));
    EXPECT_EQ(wb.Variables.Get(kStatementLockVariable), "NIE");
}

TEST(StatementStatusTest, BalanceCheckSaysWhichYearDiffersOrThatTheTotalsAgree) {
    TScriptedPrompts prompts;
    // Both checks log one message, balanced or not, which is why the log holds exactly two
    // entries.
    EXPECT_TRUE(RunBalanceCheck(MicroBalance("5,00", "5,00"), "4", prompts, "T").Balanced());
    EXPECT_FALSE(RunBalanceCheck(MicroBalance("5,00", "4,00"), "4", prompts, "T").Balanced());
    ASSERT_EQ(prompts.Log.size(), 2u);
    EXPECT_EQ(prompts.Log[0].Text, "Suma aktywów jest zgodna z sumą pasywów");
    EXPECT_EQ(prompts.Log[1].Text, "\nW danych za rok bieżący suma aktywów jest różna od sumy pasywów.");
    EXPECT_EQ(prompts.Log[1].Icon, TPrompts::EIcon::Warning);
}

TEST(StatementStatusTest, IconsFollowTheLockTheBalanceAndTheFormulaOption) {
    TWorkbook wb = MicroBalance("5,00", "4,00");
    // An unlocked, unbalanced sheet with the formula option unset is expected to give {false,
    // true, true}.
    TStatusIcons icons = StatusIcons(wb, "4", {});
    EXPECT_EQ(icons, (TStatusIcons{false, true, true}));
    // Locking, setting FormulaAutoUpdate to "NIE" and making the totals equal flips all three
    // icons.
    SetStatementLocked(wb, true);
    wb.Variables.Set("FormulaAutoUpdate", "NIE");
    wb.Sheet(0).Cell(3, 6).Text = "5,00";
    icons = StatusIcons(wb, "4", icons);
    EXPECT_EQ(icons, (TStatusIcons{true, false, false}));
    // Without a balance sheet nothing is compared: the icon stays as it was.
    TWorkbook empty;
    // Without a balance sheet the unbalanced flag is copied from the previous icons passed in,
    // whichever way it was.
    EXPECT_TRUE(StatusIcons(empty, "4", {false, true, true}).Unbalanced);
    EXPECT_FALSE(StatusIcons(empty, "4", {false, false, true}).Unbalanced);
    EXPECT_STREQ(LockIconText(true).Hint, "Sprawozdanie zablokowane");
    EXPECT_STREQ(FormulaUpdateIconText(false).Hint,
                 "Zablokowane automatyczne wprowadzanie poprawek do formuł podczas otwierania pliku.");
}

} // namespace
} // namespace bilvor
