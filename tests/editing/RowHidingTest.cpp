// Hiding the rows of zero amounts and showing them again.
#include "TestWorkbook.h"

#include "editor/editing/RowHiding.h"

namespace bilvor {
namespace {

// A statement sheet (rows 4 to 13, descriptions in column B, amounts in D and E):
//   4 "Aktywa" heads the structure     0
//   5 A                                0   6, 7 under it: 0, 0
//   8 B                                0   9, 10 under it: 5, -5
//  11 C (a formula giving 0)           0
//  12 D                                0 and 5
//  13 no amount cells
class RowHidingTest : public ::testing::Test {
protected:
    // Each test starts on a statement sheet named "Aktywa", where indented rows count as
    // subordinates of the row above; a test that needs an ordinary sheet calls Build again with
    // another name.
    void SetUp() override { Build("Aktywa"); }
    void Build(const std::string& name) {
        // Clearing first leaves exactly one sheet after every rebuild, so Sheet() and Hidden() can
        // read it as sheet 0.
        T.Book.Sheets.clear();
        Name = name;
        T.AddSheet(name, 7, 14);
        // This symbol heads the structure, and HideRow refuses this row (see the last
        // fixture-based test).
        Row(4, 0, "0").JPKsymb = "Aktywa";
        Row(5, 0, "0");
        Row(6, 1, "0");
        Row(7, 1, "0");
        Row(8, 0, "0");
        // Amounts are kept in hundredths, so "500" and "-500" are the 5 and -5 in the sketch
        // above; row 8 is zero itself but its subordinates are not.
        Row(9, 1, "500");
        Row(10, 1, "-500");
        Row(11, 0, "0");
        // The formula's stored value is set to "0", so row 11 counts as zero.
        // HideZeroRowsWithoutFormulas leaves it shown, and ShowRowsWithFormulas brings it back.
        T.Formula(name, "E11", "=RANGE('" + name + "!D11')").Val = "0";
        Row(12, 0, "0");
        // A non-zero E12 beside a zero D12 keeps row 12 from being a zero row, because every
        // amount of a row must be zero.
        T.Amount(name, "E12", "500");
        // Row 13 gets text only; a row with no amount cells is not a zero row.
        T.Text(name, "B13", "opis");
    }
    // Puts the description in column B with the given indent and the amount in column D. It
    // returns B's properties so the caller can attach a structure symbol; an indent of 1 places
    // the row under the nearest indent-0 row above it.
    TCellProps& Row(int row, int indent, const std::string& amount) {
        const std::string r = std::to_string(row);
        TCellProps& description = T.Text(Name, "B" + r, "pozycja " + r);
        description.Indent = indent;
        T.Amount(Name, "D" + r, amount);
        return T.Props(Name, "B" + r);
    }
    // The rows among 4 to 13 that are hidden.
    std::vector<int> Hidden() {
        std::vector<int> rows;
        for (int row = 4; row < 14; ++row)
            if (RowHidden(T.Book.Sheet(0), row))
                rows.push_back(row);
        return rows;
    }
    TSheet& Sheet() { return T.Book.Sheet(0); }
    TTestWorkbook T;
    std::string Name;
};

// One case per kind of row: all amounts zero, a non-zero amount, a formula worth zero, one zero
// and one non-zero amount, and no amounts at all.
TEST_F(RowHidingTest, ZeroRowsHaveAmountsThatAreAllZero) {
    const struct {
        int Row;
        bool Zero;
    } cases[] = {{5, true}, {9, false}, {11, true}, {12, false}, {13, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsZeroRow(Sheet(), c.Row), c.Zero) << c.Row;
}

TEST_F(RowHidingTest, EachActionHidesOrShowsItsRows) {
    const struct {
        const char* Sheet;
        EHidingAction Action;
        std::vector<int> Hidden;
    } cases[] = {
        // "B" is zero but holds 5 and -5 under it: it stays with them. "Aktywa" heads the structure.
        {"Aktywa", EHidingAction::HideZeroRows, {5, 6, 7, 11}},
        {"Aktywa", EHidingAction::HideZeroRowsWithoutFormulas, {5, 6, 7}},
        // Outside the statement sheets a row has no subordinate rows: "B" goes, its amounts stay.
        {"nota_01", EHidingAction::HideZeroRows, {5, 6, 7, 8, 11}},
    };
    for (const auto& c : cases) {
        // The sheet's name decides whether subordinate rows exist, so each case rebuilds the sheet
        // under its own name.
        Build(c.Sheet);
        EXPECT_TRUE(ApplyHidingAction(Sheet(), c.Action)) << c.Sheet;
        EXPECT_EQ(Hidden(), c.Hidden) << c.Sheet;
        // A second pass returns false, so the return value tells whether any row's visibility
        // changed.
        EXPECT_FALSE(ApplyHidingAction(Sheet(), c.Action)) << "nothing changes the second time";
    }
}

TEST_F(RowHidingTest, ShowingBringsBackAllRowsOrThoseWithFormulas) {
    ApplyHidingAction(Sheet(), EHidingAction::HideZeroRows);
    // After HideZeroRows hides 5, 6, 7 and 11, this brings back only row 11, the one holding a
    // formula.
    EXPECT_TRUE(ApplyHidingAction(Sheet(), EHidingAction::ShowRowsWithFormulas));
    EXPECT_EQ(Hidden(), (std::vector<int>{5, 6, 7}));
    EXPECT_TRUE(ApplyHidingAction(Sheet(), EHidingAction::ShowAllRows));
    EXPECT_EQ(Hidden(), std::vector<int>{});
}

TEST_F(RowHidingTest, HidingARowTakesItsSubordinatesAndEveryCellOfTheRow) {
    EXPECT_FALSE(HideRow(Sheet(), 4)) << "the row of the symbol Aktywa is never hidden";
    T.Props("Aktywa", "B4").JPKsymb = "P_ID_1";
    // Giving row 4 the symbol "P_ID_1" still leaves it shown.
    EXPECT_FALSE(HideRow(Sheet(), 4));
    // Rows 9 and 10 are indented under row 8, so they are hidden with it.
    EXPECT_TRUE(HideRow(Sheet(), 8));
    EXPECT_EQ(Hidden(), (std::vector<int>{8, 9, 10}));
    // The flag is set on every column of the subordinate row, not just on the description cell.
    for (int col = 1; col < Sheet().Columns(); ++col)
        EXPECT_TRUE(Sheet().FindProps(col, 9)->HiddenRow) << col;
    EXPECT_TRUE(ShowRow(Sheet(), 8));
    EXPECT_EQ(Hidden(), std::vector<int>{});
}

TEST_F(RowHidingTest, HidingARowOfAMergedAreaHidesTheAreasOtherRows) {
    Build("nota_01");
    // This merges B5:B6 on a plain sheet, so no subordinate rule is involved. Hiding the lower row
    // must take the upper one with it, and showing either row shows both.
    Sheet().MergeCells(2, 5, 2, 6);
    EXPECT_TRUE(HideRow(Sheet(), 6));
    EXPECT_EQ(Hidden(), (std::vector<int>{5, 6}));
    EXPECT_TRUE(ShowRow(Sheet(), 5));
    EXPECT_EQ(Hidden(), std::vector<int>{});
}

TEST(HidingChoicesTest, ChoicesExcludeEachOtherAndRunTheFirstTicked) {
    // The choices behave like linked check boxes: ticking one clears the others that conflict with
    // it, and Action() turns the current ticks into at most one action.
    THidingChoices choices;
    EXPECT_FALSE(choices.RunEnabled());
    EXPECT_FALSE(choices.Action().has_value());
    // KeepFormulas cannot be ticked before HideZero is, so this tick has no effect.
    choices.TickKeepFormulas(true);
    EXPECT_FALSE(choices.KeepFormulas) << "only with hiding zero rows";
    choices.TickHideZero(true);
    choices.TickKeepFormulas(true);
    EXPECT_EQ(choices.Action(), EHidingAction::HideZeroRowsWithoutFormulas);
    // ShowAll clears both hiding ticks, KeepFormulas included.
    choices.TickShowAll(true);
    EXPECT_FALSE(choices.HideZero);
    EXPECT_FALSE(choices.KeepFormulas);
    EXPECT_EQ(choices.Action(), EHidingAction::ShowAllRows);
    choices.TickShowFormulas(true);
    EXPECT_FALSE(choices.ShowAll);
    EXPECT_EQ(choices.Action(), EHidingAction::ShowRowsWithFormulas);
    choices.TickHideZero(true);
    EXPECT_FALSE(choices.ShowFormulas);
    EXPECT_EQ(choices.Action(), EHidingAction::HideZeroRows);
    // Unticking the only ticked choice disables both KeepFormulas and Run.
    choices.TickHideZero(false);
    EXPECT_FALSE(choices.KeepFormulasEnabled());
    EXPECT_FALSE(choices.RunEnabled());
}

} // namespace
} // namespace bilvor
