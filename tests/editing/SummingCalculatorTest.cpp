/*
 * Tests the summing calculator in three layers: reading typed amounts into hundredths and
 * normalised text, packing table rows into a tab-separated list and back, and totalling the rows.
 * It then tests accepting a list onto a cell, where the total becomes the cell's value, the cell
 * turns into a non-editable calculator cell and its dependents recalculate. The fixture builds
 * sheet S with input D5, formula D6 doubling it and D7 adding both, recalculated before each test.
 * The last test loads the example file, saves and rereads it, and carries it into the next period
 * to show that the list travels with the amount.
 */
#include "TestWorkbook.h"

#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"
#include "editor/document/RollForward.h"
#include "editor/document/StatementKind.h"
#include "editor/document/StatementLock.h"
#include "editor/editing/SummingCalculator.h"

namespace bilvor {
namespace {

// Each case gives typed text, the normalised text CheckSumatorAmount reports, the value in
// hundredths and whether it was readable. Inner blanks are dropped, a dot is taken as the decimal
// separator and output always uses a comma with two decimals, so "1234.5" becomes "1234,50" and
// 123450 hundredths.
TEST(SummingCalculator, AmountsAreReadWithoutBlanksAndWrittenWithTwoDecimals) {
    struct TCase {
        const char* Typed;
        const char* Text;
        // No value both for blank text and for text that cannot be read as an amount.
        std::optional<long long> Hundredths;
        // Blank text is readable though it has no value, so an empty row does not stop a total.
        bool Readable;
    };
    const TCase cases[] = {
        {"100", "100,00", 10000, true},
        {"-20,5", "-20,50", -2050, true},
        {"0,004", "0,00", 0, true},
        {"12 345,60", "12345,60", 1234560, true},
        {"1234.5", "1234,50", 123450, true},
        {"-0,05", "-0,05", -5, true},
        {"0,005", "0,01", 1, true}, // halves away from zero, as typed amounts round
        {"  ", "", std::nullopt, true},
        {"12O0", "12O0", std::nullopt, false},
        {"1 2,3,4", "12,3,4", std::nullopt, false},
        {"=2+2", "=2+2", std::nullopt, false},
        {"10000000000000", "10000000000000", std::nullopt, false}, // beyond what a cell holds
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Unreadable input comes back as typed, with its blanks dropped, as "1 2,3,4" to "12,3,4"
        // shows.
        const TSumatorAmount amount = CheckSumatorAmount(c.Typed);
        EXPECT_EQ(amount.Text, c.Text);
        EXPECT_EQ(amount.Hundredths, c.Hundredths);
        EXPECT_EQ(amount.Readable, c.Readable);
    }
    // Formatting hundredths puts the sign before the leading zero: -5 gives "-0,05".
    EXPECT_EQ(SumatorAmountText(5), "0,05");
    EXPECT_EQ(SumatorAmountText(-5), "-0,05");
    EXPECT_EQ(SumatorAmountText(0), "0,00");
}

// Each row packs as amount, tab, description, and packing stops after the last row with any
// content. Rows 0, 1 and 3 give eight fields joined by seven tabs, with the empty row 2 kept as
// two empty fields so row 3 stays in place.
TEST(SummingCalculator, ListsKeepEveryRowUpToTheLastFilledOne) {
    std::vector<TSumatorRow> rows(kSumatorRows);
    // An all-empty table packs to the empty string.
    EXPECT_EQ(PackSumatorList(rows), "");
    rows[0] = {"1,00", "czynsz"};
    rows[1] = {"2,00", ""};
    rows[3] = {"", "tylko opis"};
    const std::string list = PackSumatorList(rows);
    EXPECT_EQ(list, "1,00\tczynsz\t2,00\t\t\t\t\ttylko opis");
    // Unpacking pads back to kSumatorRows rows, so the round trip equals the original vector.
    const std::vector<TSumatorRow> read = UnpackSumatorList(list);
    EXPECT_EQ(read, rows);

    // A tab inside a description is packed as a space.
    rows[0].Description = "czynsz\tstyczeń";
    EXPECT_EQ(UnpackSumatorList(PackSumatorList(rows))[0].Description, "czynsz styczeń")
        << "a tab typed into a description would split the list";

    // A list longer than the table keeps all its rows.
    std::string longList = "1";
    for (int i = 1; i < 60; ++i)
        longList += "\t\t1";
    const std::vector<TSumatorRow> many = UnpackSumatorList(longList);
    ASSERT_EQ(many.size(), 60u);
    // 60 rows of 100 hundredths each total 6000.
    EXPECT_EQ(SumatorTotal(many), 6000);
    EXPECT_EQ(PackSumatorList(many), longList + "\t") << "the last row's empty description";
    // An empty list unpacks to a full table of empty rows, not to no rows.
    EXPECT_EQ(UnpackSumatorList("").size(), static_cast<std::size_t>(kSumatorRows));
}

// 100 + (-20,5) + 0,004 gives 10000 - 2050 + 0 = 7950 hundredths. Any unreadable amount makes the
// total nullopt, and so does a total too large for a cell.
TEST(SummingCalculator, TotalNeedsEveryAmountReadableAndWithinACell) {
    std::vector<TSumatorRow> rows(kSumatorRows);
    EXPECT_EQ(SumatorTotal(rows), 0);
    rows[0].Amount = "100";
    rows[1].Amount = "-20,5";
    rows[2].Amount = "0,004";
    EXPECT_EQ(SumatorTotal(rows), 7950);
    rows[5].Amount = "abc";
    EXPECT_EQ(SumatorTotal(rows), std::nullopt);
    rows[5].Amount = "9 999 999 999 999,99";
    EXPECT_EQ(SumatorTotal(rows), std::nullopt) << "the total would not fit the cell";
    // -10000 - 2050 + 0 + 999999999999999 is 999999999999999 - 12050, which fits where the same
    // large amount plus 7950 did not.
    rows[0].Amount = "-100";
    rows[5].Amount = "9 999 999 999 999,99";
    EXPECT_EQ(SumatorTotal(rows), 999'999'999'999'999 - 12050);
}

// D5 an input amount read by the total D7, C5 a text cell, D6 a formula cell.
class SummingCalculatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        T.AddSheet("S");
        T.Amount("S", "D5", "100");
        T.Formula("S", "D6", "=RANGE('S!D5')*2");
        T.Formula("S", "D7", "=RANGE('S!D5')+RANGE('S!D6')");
        // C5 is editable, so the text kind alone is what keeps the calculator off it.
        T.Text("S", "C5", "Opis").Editable = true;
        T.Recalculator.RecalculateUntilStable();
    }
    // Recalculates the cell the result names, so dependents such as D7 are current when a test
    // reads them.
    TCellEditResult Accept(const std::string& address, const std::vector<TSumatorRow>& rows) {
        const TCellAddress at = TTestWorkbook::At(address);
        const TCellEditResult result =
            AcceptSumator(T.Book, T.Sheet("S"), at.Col, at.Row, rows, T.Recalculator);
        if (result.Recalculate)
            T.Recalculator.RecalculateCell(T.Sheet("S"), result.Recalculate->Col, result.Recalculate->Row);
        return result;
    }
    // Pads the given rows to a full table of kSumatorRows.
    static std::vector<TSumatorRow> Rows(std::vector<TSumatorRow> filled) {
        filled.resize(kSumatorRows);
        return filled;
    }

    TTestWorkbook T;
};

// The accepted list is stored packed, the value as 7950 hundredths and the shown text as "79,50".
// D7 = D5 + D6 = 7950 + 2 × 7950 = 23850.
TEST_F(SummingCalculatorTest, AcceptedListFillsTheCellAndItsDependents) {
    const TCellEditResult result =
        Accept("D5", Rows({{"100,00", "czynsz"}, {"-20,50", "zwrot"}, {"0,00", "grosz"}}));
    EXPECT_TRUE(result.Changed);
    const TCellProps& cell = T.Props("S", "D5");
    EXPECT_EQ(cell.Sumator, "100,00\tczynsz\t-20,50\tzwrot\t0,00\tgrosz");
    EXPECT_EQ(cell.Val, "7950");
    EXPECT_EQ(T.Cell("S", "D5").Text, "79,50");
    EXPECT_EQ(cell.CellColor, kColourSumator);
    EXPECT_FALSE(cell.Editable);
    // Column 4, row 5 is D5.
    EXPECT_TRUE(SumatorOpensOn(T.Sheet("S"), 4, 5)) << "the list is opened again later";
    EXPECT_EQ(T.Props("S", "D7").Val, "23850");

    // Emptying every row gives the cell back to typing, at zero.
    Accept("D5", Rows({}));
    // With D5 at zero, D6 is zero too, so D7 becomes "0".
    EXPECT_TRUE(cell.Sumator.empty());
    EXPECT_EQ(cell.CellColor, kColourWhite);
    EXPECT_TRUE(cell.Editable);
    EXPECT_EQ(cell.Val, "0");
    EXPECT_EQ(T.Cell("S", "D5").Text, "0,00");
    EXPECT_EQ(T.Props("S", "D7").Val, "0");
}

// With ZGroszami false the shown text drops the grosze: 79,50 rounds half away from zero to 80,
// and Val stores 8000.
TEST_F(SummingCalculatorTest, WholeUnitsShowTheTotalRoundedAsTypedAmountsAre) {
    T.Book.ZGroszami = false;
    Accept("D5", Rows({{"79,50", ""}}));
    EXPECT_EQ(T.Cell("S", "D5").Text, "80");
    EXPECT_EQ(T.Props("S", "D5").Val, "8000");
    EXPECT_EQ(T.Props("S", "D5").Sumator, "79,50\t") << "the list keeps the grosze";
}

// The calculator does not open on text C5 (3,5), formula D6 (4,6) or F9 (6,9), which has no
// properties. Accepting onto D6 changes nothing, and it keeps 200, that is 100 × 2.
TEST_F(SummingCalculatorTest, CellsTheCalculatorDoesNotOpenOnAreLeftAlone) {
    EXPECT_FALSE(SumatorOpensOn(T.Sheet("S"), 3, 5)) << "a text cell";
    EXPECT_FALSE(SumatorOpensOn(T.Sheet("S"), 4, 6)) << "a formula cell";
    EXPECT_FALSE(SumatorOpensOn(T.Sheet("S"), 6, 9)) << "a cell without properties";
    EXPECT_FALSE(Accept("D6", Rows({{"1", ""}})).Changed);
    EXPECT_EQ(T.Props("S", "D6").Val, "200");

    // One unreadable amount refuses the whole list, and D5 keeps its 100.
    EXPECT_FALSE(Accept("D5", Rows({{"1", ""}, {"x", ""}})).Changed) << "an amount that cannot be read";
    EXPECT_EQ(T.Props("S", "D5").Val, "100");

    // A description holding a character the file cannot encode is refused, and the result names
    // that character. The other signs in the same text pass.
    const TCellEditResult unencodable = Accept("D5", Rows({{"1", "koszt 5 €‰ ☺"}}));
    EXPECT_FALSE(unencodable.Changed);
    EXPECT_EQ(unencodable.Unencodable, "☺");

    // Setting SprawozdanieZamkniete to TAK locks the statement, so the list is refused with
    // kStatementLockedMessage and not stored.
    T.Book.Variables.Set("SprawozdanieZamkniete", "TAK");
    const TCellEditResult locked = Accept("D5", Rows({{"1", ""}}));
    EXPECT_FALSE(locked.Changed);
    EXPECT_EQ(locked.Refusal, kStatementLockedMessage);
    EXPECT_TRUE(T.Props("S", "D5").Sumator.empty());
}

// The list goes into the file and comes back with the cell, and the next period carries it with the
// amount into the previous year's column.
TEST(SummingCalculatorStatement, ListSurvivesSaveLoadAndRollForward) {
    TWorkbook book;
    ASSERT_TRUE(LoadDocumentFile(BILVOR_SOURCE_DIR "/data/examples/przyklad1.spfg1", book).Ok());
    PrepareLoadedWorkbook(book, "1");
    TSheet& assets = *book.FindSheet("Aktywa");
    // Searches column 4 from row 5 down for the first cell the calculator opens on.
    int row = 5;
    while (row < assets.Rows() && !SumatorOpensOn(assets, 4, row))
        ++row;
    ASSERT_LT(row, assets.Rows());
    TTestWorkbook host;
    const std::vector<TSumatorRow> rows = {
        {"1 000,10", "kasa główna"}, {"", "bez kwoty"}, {"-0,10", "korekta\r\nz lutego"}};
    ASSERT_TRUE(AcceptSumator(book, assets, 4, row, rows, host.Recalculator).Changed);
    // The amounts are stored as CheckSumatorAmount normalises them, so "1 000,10" becomes
    // "1000,10", and the empty amount stays an empty field.
    const std::string list = "1000,10\tkasa główna\t\tbez kwoty\t-0,10\tkorekta\r\nz lutego";
    ASSERT_EQ(assets.FindProps(4, row)->Sumator, list) << "the amounts as the dialog checked them";

    const std::string text = WriteDocumentText(book, {kFileVersion, "Duze2016"});
    TWorkbook loaded;
    ASSERT_FALSE(ReadDocumentText(text, loaded).HasErrors());
    PrepareLoadedWorkbook(loaded, "1");
    // Writing the reread workbook must give the same text, so nothing in the list is lost or
    // altered by reading.
    EXPECT_EQ(WriteDocumentText(loaded, {kFileVersion, "Duze2016"}), text);
    const TSheet& reread = *loaded.FindSheet("Aktywa");
    const TCellProps& cell = *reread.FindProps(4, row);
    EXPECT_EQ(cell.Sumator, list);
    // 1000,10 - 0,10 = 1000,00, stored as 100000 hundredths.
    EXPECT_EQ(cell.Val, "100000");
    EXPECT_EQ(reread.Cell(4, row).Text, "1000,00");
    EXPECT_EQ(cell.CellColor, kColourSumator);
    EXPECT_FALSE(cell.Editable);

    // Carrying forward moves the list with its amount from column 4 into column 5, and column 4 is
    // left with no list and editable again.
    CarryIntoNextPeriod(loaded, "1", TDate{2025, 1, 15});
    const TSheet& next = *loaded.FindSheet("Aktywa");
    EXPECT_EQ(next.FindProps(5, row)->Sumator, list);
    EXPECT_EQ(next.FindProps(5, row)->Val, "100000");
    EXPECT_TRUE(next.FindProps(4, row)->Sumator.empty());
    EXPECT_TRUE(next.FindProps(4, row)->Editable);
}

} // namespace
} // namespace bilvor
