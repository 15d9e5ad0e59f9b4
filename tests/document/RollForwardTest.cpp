/*
 * Tests the carry into the next period. CarryIntoNextPeriod moves last year's amounts, texts and
 * summing lists to target columns or rows on the sheets named in the RollForwardFlags lists. It
 * then zeroes amounts left open for entry, recalculates, advances the year and dates, and returns
 * the row transfer pointers it set. The fixture builds sheets through TTestWorkbook, sets lists by
 * their key suffix, and runs with a fixed date. Free tests cover MoveColumn, row searches,
 * SetTransferPointers and NextPeriodFileName.
 */
#include "editor/document/RollForward.h"
#include "TestWorkbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bilvor {
namespace {

class RollForwardTest : public ::testing::Test {
protected:
    TTestWorkbook W;
    // A fixed date makes the new preparation date a known value.
    const TDate Today{2026, 4, 2};

    // Stores the list under the key made of the fixed prefix and the suffix. A suffix that matches
    // no key leaves the flags untouched, so that case carries nothing.
    void SetList(const std::string& suffix, const std::string& names) {
        const auto& keys = RollForwardKeys();
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (std::string(keys[i]) == "notynapodstawieubieglorocznego" + suffix)
                W.Book.RollForwardFlags[i] = names;
    }
    // A sheet with a label in column B and locked amount cells in every other column of rows 4
    // and on; editable amounts only where a test puts them.
    TSheet& Sheet(const std::string& name, int columns = 12, int rows = 10) {
        TSheet& sheet = W.AddSheet(name, columns, rows);
        // Amounts cover rows 4 to rows-2 and columns 3 to columns-2. With the defaults of 12
        // columns and 10 rows, that is C to J in rows 4 to 8, leaving the last column and last row
        // bare.
        for (int row = 4; row < rows - 1; ++row) {
            W.Text(name, "B" + std::to_string(row), "Pozycja " + std::to_string(row));
            for (int col = 3; col < columns - 1; ++col) {
                TCellProps& props = sheet.Props(col, row);
                props.CellFormat = 1;
                props.Val = "0";
                sheet.Cell(col, row).Text = "0,00";
            }
        }
        return sheet;
    }
    // Editable amounts "row/column" in the given columns of rows 5 to 7, each distinct.
    void FillAmounts(const std::string& sheet, const std::string& columns) {
        for (char col : columns)
            for (int row = 5; row <= 7; ++row)
                W.Amount(sheet, std::string(1, col) + std::to_string(row), Hundredths(col, row));
    }
    // The value is the column's place in the alphabet times 1000 plus the row, followed by "00".
    // For example, D6 gives 4006 and so 400600.
    static std::string Hundredths(char col, int row) {
        return std::to_string((col - 'A' + 1) * 1000 + row) + "00";
    }
    std::vector<std::string> Run(const std::string& kind = "4") {
        return CarryIntoNextPeriod(W.Book, kind, Today);
    }
};

TEST_F(RollForwardTest, ColumnListsMoveLastYearsAmountsIntoTheirTargets) {
    struct TCase {
        std::string Suffix;
        bool Restated;
        std::string Filled;                         // columns holding last year's amounts
        std::vector<std::pair<char, char>> Carried; // target column: the source column it holds
    };
    const std::vector<TCase> cases = {
        {"45", false, "D", {{'E', 'D'}}},
        {"4p5", false, "D", {{'E', 'D'}}},
        // With restated data only the real previous-year column receives the amounts.
        {"4p5", true, "D", {{'F', 'D'}}},
        {"3p4", true, "C", {{'E', 'C'}}},
        {"34", false, "C", {{'D', 'C'}}},
        {"56_45_34", false, "CDE", {{'F', 'E'}, {'E', 'D'}, {'D', 'C'}}},
        {"53_75", false, "CE", {{'G', 'E'}, {'E', 'C'}}},
        {"34_56", false, "CD", {{'E', 'C'}, {'F', 'D'}}},
        {"6A_37", false, "FJ", {{'C', 'F'}, {'G', 'J'}}},
        {"34567_89ABC", false, "CDEFG", {{'H', 'C'}, {'I', 'D'}, {'J', 'E'}, {'K', 'F'}, {'L', 'G'}}},
        {"96", false, "I", {{'F', 'I'}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Suffix + (c.Restated ? " TAK" : ""));
        // Each case starts from no sheets and empty flags, so an earlier case's list cannot apply.
        W.Book.Sheets.clear();
        W.Book.RollForwardFlags = {};
        W.Book.Variables.Set("KolumnaPrzeksztalceniowa", c.Restated ? "TAK" : "NIE");
        Sheet("nota_07", 14);
        FillAmounts("nota_07", c.Filled);
        SetList(c.Suffix, "nota_07#");
        Run();
        for (const auto& [target, source] : c.Carried)
            for (int row = 5; row <= 7; ++row) {
                const std::string at = std::string(1, target) + std::to_string(row);
                EXPECT_EQ(W.Val("nota_07", at), Hundredths(source, row)) << at;
                EXPECT_EQ(W.Shown("nota_07", at), AmountShownText(Hundredths(source, row), true)) << at;
                EXPECT_FALSE(W.Props("nota_07", at).Editable) << at;
                // A carried cell is locked and coloured kColourGrid, whether or not it was
                // editable before.
                EXPECT_EQ(W.Props("nota_07", at).CellColor, kColourGrid) << at;
            }
        // Every amount still open for entry starts at zero.
        for (char col : c.Filled)
            for (int row = 5; row <= 7; ++row) {
                const std::string at = std::string(1, col) + std::to_string(row);
                // Only cells still editable after the carry are checked. A filled column that
                // became a target is locked and holds its carried amount.
                if (W.Props("nota_07", at).Editable) {
                    EXPECT_EQ(W.Val("nota_07", at), "0") << at;
                    EXPECT_EQ(W.Shown("nota_07", at), "0,00") << at;
                }
            }
    }
}

TEST_F(RollForwardTest, OnlyTheFirstListNamingASheetApplies) {
    Sheet("nota_07");
    FillAmounts("nota_07", "CD");
    SetList("45", "nota_07#");
    SetList("34", "nota_07#");
    Run();
    EXPECT_EQ(W.Val("nota_07", "E6"), Hundredths('D', 6));
    // "34" would have carried column C into D; "45" came first and left D open at zero.
    EXPECT_EQ(W.Val("nota_07", "D6"), "0");
    EXPECT_TRUE(W.Props("nota_07", "D6").Editable);
}

TEST_F(RollForwardTest, AMoveToOrFromTheMarginColumnDoesNothing) {
    TSheet& sheet = Sheet("nota_07", 12);
    FillAmounts("nota_07", "CDEFGHIJK");
    // A full copy of the sheet, so every cell can be compared after the moves.
    TSheet before = sheet;
    // Column 11 is the last of the 12 and column 12 lies past the end. Each move to or from either
    // must leave every cell as it was.
    for (const auto& [source, target] : std::vector<std::pair<int, int>>{{7, 12}, {7, 11}, {11, 7}, {12, 3}})
        MoveColumn(sheet, source, target, true, true);
    for (int row = 0; row < sheet.Rows(); ++row)
        for (int col = 0; col < sheet.Columns(); ++col) {
            EXPECT_EQ(sheet.Cell(col, row).Text, before.Cell(col, row).Text);
            EXPECT_EQ(sheet.Props(col, row).Val, before.Props(col, row).Val);
            EXPECT_EQ(sheet.Props(col, row).Editable, before.Props(col, row).Editable);
        }
}

TEST_F(RollForwardTest, MovementNoteOfSmallEntitiesOpensWithLastYearsClosingBalance) {
    Sheet("nota_04", 6, 14);
    W.Text("nota_04", "B6", "Stan na początek okresu");
    W.Text("nota_04", "B12", "Stan na koniec okresu");
    W.Amount("nota_04", "C6", "50000");
    W.Amount("nota_04", "D6", "40000");
    W.Amount("nota_04", "C8", "25000");
    W.Formula("nota_04", "C12", "=Range('nota_04!C6')+Range('nota_04!C8')");
    W.Props("nota_04", "C12").Val = "75000";
    W.Cell("nota_04", "C12").Text = "750,00";
    W.Amount("nota_04", "D12", "45000");

    // Kind 3 selects the movement-note rule for this sheet without any list being set.
    const std::vector<std::string> pointers = Run("3");

    // One pointer, tab-separated: sheet, closing row 12, then opening row 6.
    EXPECT_EQ(pointers, std::vector<std::string>{"nota_04\t12\t6"});
    // C6 takes the closing value of C12 and is locked. D6 takes 45000 from D12. The movement in C8
    // and the editable closing amount in D12 restart at zero, while C12 keeps its formula.
    EXPECT_EQ(W.Val("nota_04", "C6"), "75000");
    EXPECT_EQ(W.Shown("nota_04", "C6"), "750,00");
    EXPECT_FALSE(W.Props("nota_04", "C6").Editable);
    EXPECT_EQ(W.Val("nota_04", "D6"), "45000");
    EXPECT_EQ(W.Val("nota_04", "C8"), "0");
    EXPECT_EQ(W.Val("nota_04", "D12"), "0"); // an editable closing amount starts afresh
    EXPECT_EQ(W.Props("nota_04", "C12").Formula, "=Range('nota_04!C6')+Range('nota_04!C8')");
    // Labels never move.
    EXPECT_EQ(W.Props("nota_04", "B6").Text1, "Stan na początek okresu");
    EXPECT_EQ(W.Shown("nota_04", "B6"), "Stan na początek okresu");
    // The closing row records its opening row in TransferRow of column 1.
    EXPECT_EQ(W.Sheet("nota_04").Props(1, 12).TransferRow, 6);
}

TEST_F(RollForwardTest, RowListsPointClosingRowsAtOpeningRowsPairByPair) {
    struct TCase {
        std::string List;
        std::vector<std::pair<int, std::string>> Texts;    // column B
        std::vector<std::pair<int, std::string>> Formulas; // column C
        std::vector<std::string> Expected;
    };
    // Pointers read sheet, source row, target row. Closing rows 8 and 14 point at openings 5 and
    // 11, and the "w tym" row 9 pairs with row 6. Row 15 gets no pointer. The year list yields
    // only 7 to 5 from a similar layout. Each =ROKA row points at the next =ROKB row below it, and
    // =ROKB above =ROKA gives nothing.
    const std::vector<TCase> cases = {
        {"row_koniec_poczatek_okresu",
         {{5, "Wartość brutto na początek okresu"},
          {6, "w tym w cenie nabycia"},
          {8, "Wartość brutto na koniec okresu"},
          {9, "w tym w cenie nabycia"},
          {11, "Umorzenia na początek okresu"},
          {14, "Umorzenia na koniec okresu"},
          {15, "w tym w cenie nabycia"}},
         {},
         {"n\t8\t5", "n\t9\t6", "n\t14\t11"}},
        // Closing above opening: nothing moves.
        {"row_koniec_poczatek_okresu",
         {{5, "Stan na koniec okresu"}, {8, "Stan na początek okresu"}},
         {},
         {}},
        {"row_koniec_poczatek_roku",
         {{5, "Stan na początek roku"},
          {6, "w tym w cenie nabycia"},
          {7, "Stan na koniec roku"},
          {8, "w tym w cenie nabycia"}},
         {},
         {"n\t7\t5"}},
        {"row_roka_rokb",
         {},
         {{5, "=ROKA"}, {6, "=ROKB"}, {9, "=ROKA"}, {12, "=ROKB"}},
         {"n\t5\t6", "n\t9\t12"}},
        {"row_roka_rokb", {}, {{5, "=ROKB"}, {6, "=ROKA"}}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.List);
        W.Book.Sheets.clear();
        W.Book.RollForwardFlags = {};
        W.AddSheet("n", 6, 18);
        for (const auto& [row, text] : c.Texts)
            W.Text("n", "B" + std::to_string(row), text);
        for (const auto& [row, formula] : c.Formulas)
            W.Formula("n", "C" + std::to_string(row), formula, 0);
        SetList(c.List, "n#");
        // Kind 1 here only sets pointers; nothing is moved or cleared.
        EXPECT_EQ(SetTransferPointers(W.Book, "1"), c.Expected);
    }
}

TEST_F(RollForwardTest, CurrentYearRowMovesIntoThePreviousYearRow) {
    Sheet("nota_20", 7, 10);
    W.Formula("nota_20", "C5", "=ROKA", 0);
    W.Formula("nota_20", "C6", "=ROKB", 0);
    W.Amount("nota_20", "D5", "12300");
    W.Amount("nota_20", "E5", "45600");
    W.Amount("nota_20", "D6", "99900");
    SetList("row_roka_rokb", "nota_20#");
    Run();
    // Row 5 (=ROKA) moves into row 6 (=ROKB), overwriting the 99900 held in D6. Row 5 is left
    // editable and set to zero.
    EXPECT_EQ(W.Val("nota_20", "D6"), "12300");
    EXPECT_EQ(W.Val("nota_20", "E6"), "45600");
    EXPECT_EQ(W.Val("nota_20", "D5"), "0");
    EXPECT_TRUE(W.Props("nota_20", "D5").Editable);
    EXPECT_FALSE(W.Props("nota_20", "D6").Editable);
}

TEST_F(RollForwardTest, ClearingZeroesEditableAmountsOnlyAndSparesUserSheets) {
    // Runs once with and once without grosze, so the cleared amount shows as "0,00" or "0".
    for (const bool zGroszami : {true, false}) {
        SCOPED_TRACE(zGroszami);
        W.Book.Sheets.clear();
        W.Book.ZGroszami = zGroszami;
        Sheet("nota_07");
        W.Amount("nota_07", "C5", "123400");
        W.Text("nota_07", "D5", "Opis zasad");
        W.Props("nota_07", "D5").Editable = true;
        W.Formula("nota_07", "E5", "=Range('nota_07!C5')");
        W.Props("nota_07", "E5").Val = "123400";
        // A user sheet keeps its amount, since clearing skips user sheets.
        Sheet("Arkusz użytkownika").Usersheet = true;
        W.Amount("Arkusz użytkownika", "C5", "500");

        Run();

        EXPECT_EQ(W.Val("nota_07", "C5"), "0");
        // Only the editable amount C5 is zeroed. The editable text in D5 stays, and E5 keeps its
        // formula value after recalculation.
        EXPECT_EQ(W.Shown("nota_07", "C5"), zGroszami ? "0,00" : "0");
        EXPECT_EQ(W.Props("nota_07", "D5").Text1, "Opis zasad");
        EXPECT_EQ(W.Shown("nota_07", "D5"), "Opis zasad");
        EXPECT_EQ(W.Val("nota_07", "E5"), "123400"); // recalculation brings formulas up to date
        EXPECT_EQ(W.Val("Arkusz użytkownika", "C5"), "500");
    }
}

TEST_F(RollForwardTest, SummingListMovesWithTheAmount) {
    Sheet("nota_07");
    // The summing list moves to E5 together with its colour and lock. D5 is left white, editable
    // and zero, with no list.
    W.Amount("nota_07", "D5", "30000").Sumator = "100,00\tczynsz\n200,00\tmedia";
    W.Props("nota_07", "D5").CellColor = kColourSumator;
    W.Props("nota_07", "D5").Editable = false;
    SetList("45", "nota_07#");
    Run();
    const TCellProps& target = W.Props("nota_07", "E5");
    EXPECT_EQ(target.Val, "30000");
    EXPECT_EQ(target.Sumator, "100,00\tczynsz\n200,00\tmedia");
    EXPECT_EQ(target.CellColor, kColourSumator);
    EXPECT_FALSE(target.Editable);
    const TCellProps& source = W.Props("nota_07", "D5");
    EXPECT_TRUE(source.Sumator.empty());
    EXPECT_EQ(source.CellColor, kColourWhite);
    EXPECT_TRUE(source.Editable);
    EXPECT_EQ(source.Val, "0");
}

TEST_F(RollForwardTest, CarriedAmountsLoseTheirFormulaFromRowFiveOn) {
    Sheet("Zestawienie_zm", 7);
    // The list names the sheet in lower case and the carry still happens, so list names match
    // sheet names without regard to case.
    SetList("3p4", "zestawienie_zm#");
    for (const std::string row : {"4", "5"}) {
        W.Amount("Zestawienie_zm", "C" + row, "700");
        W.Formula("Zestawienie_zm", "D" + row, "=Range('Zestawienie_zm!C" + row + "')");
        W.Props("Zestawienie_zm", "D" + row).Hint = "=C" + row;
    }
    Run();
    // Row 4 keeps its formula. From row 5 on, the carried cell loses its formula and hint and
    // holds the carried value 700.
    EXPECT_EQ(W.Props("Zestawienie_zm", "D4").Formula, "=Range('Zestawienie_zm!C4')");
    EXPECT_TRUE(W.Props("Zestawienie_zm", "D5").Formula.empty());
    EXPECT_TRUE(W.Props("Zestawienie_zm", "D5").Hint.empty());
    EXPECT_EQ(W.Val("Zestawienie_zm", "D5"), "700");
}

TEST_F(RollForwardTest, TextsMoveWithTheListThatCarriesThem) {
    Sheet("nota_30", 12);
    W.Text("nota_30", "C5", "Umowa najmu");
    W.Props("nota_30", "C5").Text2 = "Lease";
    W.Props("nota_30", "C5").Editable = true;
    W.Text("nota_30", "G5", "");
    W.Props("nota_30", "G5").Editable = true;
    // 3456_789A carries column C into G, so both text languages move from C5 to G5 and C5 is
    // emptied.
    SetList("3456_789A", "nota_30#");
    Run();
    EXPECT_EQ(W.Props("nota_30", "G5").Text1, "Umowa najmu");
    EXPECT_EQ(W.Props("nota_30", "G5").Text2, "Lease");
    EXPECT_EQ(W.Shown("nota_30", "G5"), "Umowa najmu");
    EXPECT_TRUE(W.Props("nota_30", "C5").Text1.empty());
}

TEST_F(RollForwardTest, ListNinetyFiveAddsAMoveFromNineToFive) {
    Sheet("nota_40", 12);
    FillAmounts("nota_40", "DI");
    SetList("45", "nota_40#");
    SetList("95", "nota_40#");
    Run();
    // 4 to 5 first, then 9 over it.
    EXPECT_EQ(W.Val("nota_40", "E6"), Hundredths('I', 6));
    EXPECT_EQ(W.Val("nota_40", "I6"), "0");
}

TEST_F(RollForwardTest, IncomeTaxNoteCarriesItsThreeColumnsWithoutAList) {
    Sheet("ark_podatk", 11, 10);
    FillAmounts("ark_podatk", "DEF");
    // No list is set for ark_podatk. D, E and F still go to G, H and I, and E is then zeroed.
    Run();
    for (const auto& [target, source] :
         std::vector<std::pair<std::string, char>>{{"G7", 'D'}, {"H7", 'E'}, {"I7", 'F'}})
        EXPECT_EQ(W.Val("ark_podatk", target), Hundredths(source, 7)) << target;
    EXPECT_EQ(W.Val("ark_podatk", "E7"), "0");
}

TEST_F(RollForwardTest, YearAdvancesAndDatesFollow) {
    W.Book.General.RokBiezacy = 2025;
    W.Book.General.DataSporzadzenia = DayNumberFromDate({2026, 3, 31});
    Run();
    // The year goes from 2025 to 2026. The preparation date becomes the fixed date, and AFBO and
    // AFBZ become the first and last day of the new year.
    EXPECT_EQ(W.Book.General.RokBiezacy, 2026);
    EXPECT_EQ(DateFromDayNumber(W.Book.General.DataSporzadzenia), Today);
    EXPECT_EQ(DateFromDayNumber(W.Book.General.AFBO), (TDate{2026, 1, 1}));
    EXPECT_EQ(DateFromDayNumber(W.Book.General.AFBZ), (TDate{2026, 12, 31}));
}

TEST(RollForwardFindTest, RowRangesFollowTheirRules) {
    TTestWorkbook w;
    w.AddSheet("n", 6, 10);
    w.Text("n", "B3", "Stan na koniec okresu");
    w.Text("n", "B7", "Stan na koniec okresu");
    w.Formula("n", "C4", "=ROKA", 0);
    const TSheet& sheet = w.Sheet("n");
    struct TCase {
        int First, Last, Expected;
    };
    // A last row of 0 means to the end of the sheet: (0,0) finds row 3, and (4,0) or (4,99) finds
    // row 7. A negative first row, the range 4 to 6 between the hits, and a first row past the
    // last all give -1. The text matches as part of the cell's text.
    for (const TCase& c :
         std::vector<TCase>{{0, 0, 3}, {-5, 2, -1}, {4, 0, 7}, {4, 99, 7}, {4, 6, -1}, {8, 7, -1}, {3, 3, 3}})
        EXPECT_EQ(FindRowByText(sheet, "B", c.First, c.Last, "koniec okresu"), c.Expected)
            << c.First << ".." << c.Last;
    // The column letter may be given in lower case.
    EXPECT_EQ(FindRowByText(sheet, "b", 1, 0, "koniec okresu"), 3);
    EXPECT_EQ(FindRowByText(sheet, "C", 1, 0, "koniec okresu"), -1);
    EXPECT_EQ(FindRowByFormula(sheet, "C", 1, 0, "=ROKA"), 4);
    EXPECT_EQ(FindRowByFormula(sheet, "B", 1, 0, "=ROKA"), -1);
}

TEST(NextPeriodFileNameTest, YearGoesBeforeTheExtension) {
    struct TCase {
        std::string Path;
        std::string Expected;
    };
    // "__" and the year go before the last extension of the file name, or at its end when the name
    // has none. A dot in a folder name or at the start of the name is not taken as an extension.
    for (const TCase& c : std::vector<TCase>{
             {"/home/anna/Sprawozdania/przyklad4.spfg4", "/home/anna/Sprawozdania/przyklad4__2026.spfg4"},
             {"/dane/firma.2025.spfg1", "/dane/firma.2025__2026.spfg1"},
             {"/dane.old/plik", "/dane.old/plik__2026"},
             {"/dane/.spfg3", "/dane/.spfg3__2026"},
         })
        EXPECT_EQ(NextPeriodFileName(c.Path, 2026), c.Expected);
}

} // namespace
} // namespace bilvor
