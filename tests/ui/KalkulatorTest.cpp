/*
 * Tests for the summing dialog TKalkulator, driven through its own table, label and buttons.
 * Amounts typed into the first column are rewritten with two decimals and a comma, and the total
 * label follows every change. A bad amount marks its cell and disables OK. Load and Rows with
 * PackSumatorList turn a tab-separated list into the table and back. Clearing asks first through
 * the scripted prompts, which answer each question in the order queued.
 */
#include "editor/editing/ui/Kalkulator.h"

#include "FakePorts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace bilvor {
namespace {

class KalkulatorTest : public ::testing::Test {
protected:
    // Setting an item's text is enough for the calculator to rewrite the amount and retotal; every
    // test below relies on that instead of typing key by key.
    void Type(int row, int col, const QString& text) { Calculator.Table()->item(row, col)->setText(text); }
    QString Text(int row, int col) const { return Calculator.Table()->item(row, col)->text(); }

    TScriptedPrompts Prompts;
    // Built once per test, so each test starts from an empty table with no queued answers.
    TKalkulator Calculator{Prompts, "Vardex J-Inna"};
};

TEST_F(KalkulatorTest, AmountsAreRewrittenAndTotalledAsTheyAreTyped) {
    // An empty list still gives kSumatorRows rows and a total of 0,00.
    Calculator.Load({});
    EXPECT_EQ(Calculator.windowTitle(), QStringLiteral("Sumator"));
    EXPECT_EQ(Calculator.Table()->rowCount(), kSumatorRows);
    EXPECT_EQ(Calculator.Table()->horizontalHeaderItem(0)->text(), QStringLiteral("Kwota"));
    EXPECT_EQ(Calculator.Table()->horizontalHeaderItem(1)->text(), QStringLiteral("Opis"));
    EXPECT_EQ(Calculator.TotalLabel()->text(), QStringLiteral("0,00"));

    Type(0, 0, "100");
    Type(0, 1, "czynsz");
    // Accepted forms include a comma decimal and grouping spaces: 100 + (-20,50) + 12345,60 =
    // 12425,10.
    Type(1, 0, "-20,5");
    Type(2, 0, "12 345,60");
    EXPECT_EQ(Text(0, 0), QStringLiteral("100,00"));
    EXPECT_EQ(Text(1, 0), QStringLiteral("-20,50"));
    EXPECT_EQ(Text(2, 0), QStringLiteral("12345,60"));
    EXPECT_EQ(Calculator.TotalLabel()->text(), QStringLiteral("12425,10"));
    EXPECT_TRUE(Calculator.OkButton()->isEnabled());

    // One unreadable amount turns the whole total into the error word and blocks OK; only that
    // cell gets the error colour, and the others keep white.
    Type(3, 0, "abc");
    EXPECT_EQ(Calculator.TotalLabel()->text(), QStringLiteral("Błąd"));
    EXPECT_FALSE(Calculator.OkButton()->isEnabled());
    EXPECT_EQ(Calculator.Table()->item(3, 0)->background().color(), QColor(0xFF, 0xCC, 0xCD));
    EXPECT_EQ(Calculator.Table()->item(2, 0)->background().color(), QColor(Qt::white));
    // An emptied cell counts as no amount, so OK comes back.
    Type(3, 0, "");
    EXPECT_TRUE(Calculator.OkButton()->isEnabled());
    // Fields are joined by tabs, two per row, up to the last row that holds anything: rows 0 to 2
    // give 100,00, czynsz, -20,50, an empty field, 12345,60 and an empty field, while the empty
    // row 3 is left out.
    EXPECT_EQ(PackSumatorList(Calculator.Rows()), "100,00\tczynsz\t-20,50\t\t12345,60\t");
}

TEST_F(KalkulatorTest, AListOpensAgainAndClearingAsksFirst) {
    // Read in pairs: (100,00, czynsz), (empty, bez kwoty), (-0,05, empty); a row with only a
    // description is kept, and the total is 100 - 0,05 = 99,95.
    Calculator.Load("100,00\tczynsz\t\tbez kwoty\t-0,05\t");
    EXPECT_EQ(Text(1, 1), QStringLiteral("bez kwoty"));
    EXPECT_EQ(Calculator.TotalLabel()->text(), QStringLiteral("99,95"));

    // A No answer leaves the rows as they were, so the same question is asked again for the Yes
    // click and is logged twice.
    Prompts.Answers = {TPrompts::EAnswer::No};
    Calculator.ClearButton()->click();
    EXPECT_EQ(Text(0, 0), QStringLiteral("100,00"));
    Prompts.Answers = {TPrompts::EAnswer::Yes};
    Calculator.ClearButton()->click();
    EXPECT_EQ(Prompts.Texts("ask"),
              (std::vector<std::string>(2, "Czy na pewno chcesz usunąć wszystkie dane z tabeli?")));
    // A fully cleared table packs to the empty string.
    EXPECT_EQ(PackSumatorList(Calculator.Rows()), "");
    EXPECT_EQ(Calculator.TotalLabel()->text(), QStringLiteral("0,00"));
}

TEST_F(KalkulatorTest, DeleteEmptiesASelectionOfBothColumns) {
    Calculator.Load("1\ta\t2\tb\t3\tc\t4\td");
    QTableWidget& table = *Calculator.Table();
    table.clearSelection();
    // Rows 1 and 2 across both columns; the remaining rows 1,00 and 4,00 total 5,00.
    table.setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 1), true);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The key press goes to the table widget itself, so its own key handling does the clearing.
    QApplication::sendEvent(&table, &press);
    EXPECT_EQ(PackSumatorList(Calculator.Rows()), "1,00\ta\t\t\t\t\t4,00\td");
    EXPECT_EQ(Calculator.TotalLabel()->text(), QStringLiteral("5,00"));
    // The current cell is expected at the selection's bottom-right corner, row 2 and column 1.
    EXPECT_EQ(table.currentRow(), 2);
    EXPECT_EQ(table.currentColumn(), 1);
}

} // namespace
} // namespace bilvor
