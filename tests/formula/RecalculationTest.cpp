/*
 * Drives a test workbook through its recalculator and checks the stored value and shown text of
 * formula cells. Each test builds sheets with TTestWorkbook helpers (Amount for typed amounts,
 * Formula for formula cells, Text for text cells). It then runs one of the recalculation entry
 * points: Recalculate from an edited cell, RecalculateSheet, RecalculateWorkbook or
 * RecalculateUntilStable, whose result reports Passes, Settled, DocumentChanged and Cycles. In the
 * default workbook amounts are stored in hundredths and shown with a decimal comma, so "1300"
 * shows as "13,00". RebuildDependents fills each cell's Dependents list of {sheet, column, row}
 * references, with column A counted as 1, and edits follow these lists to the cells that read
 * them.
 */
#include "TestWorkbook.h"

#include <tuple>
#include <vector>

namespace bilvor {
namespace {

// Mark expected in number cells whose formula fails or sits in a circle; text cells show "###"
// instead.
const std::string kDash = "\xE2\x80\x93";

TEST(RecalculationTest, ResultsBecomeValueAndShownText) {
    // One formula per case goes in D5 of a fresh workbook. Grosze sets Book.ZGroszami, CellFormat
    // 1 is a number cell and 0 a text cell, and Times100 and DoRound set the cell's props. Without
    // grosze the value is kept in whole units: 123456 is stored as 123500 and shown as 1235, and
    // -123450 rounds away from zero to -123500.
    struct TCase {
        const char* Formula;
        bool Grosze;
        int CellFormat;
        bool Times100;
        bool DoRound;
        std::string Val;
        std::string Shown;
    };
    const TCase cases[] = {
        {"=123456", false, 1, false, false, "123500", "1235"},
        {"=-123450", false, 1, false, false, "-123500", "-1235"},
        {"=123456", true, 1, false, false, "123456", "1234,56"},
        {"=-123450", true, 1, false, false, "-123450", "-1234,50"},
        // A ratio multiplied by 100 stores its hundredths.
        {"=27/100", true, 1, true, false, "27", "0,27"},
        {"=RANGE('S!E5')/RANGE('S!E6')", true, 1, true, false, "27", "0,27"},
        // Rounded to whole units, in hundredths.
        {"=123449", true, 1, false, true, "123400", "1234,00"},
        {"=-123450", true, 1, false, true, "-123500", "-1235,00"},
        // A failing formula: the dash in a number cell, the error mark in a text cell.
        {"=1+", true, 1, false, false, kDash, kDash},
        {"=1+", true, 1, false, true, kDash, kDash},
        {"=1+", true, 0, false, false, "###", "###"},
        {"=FIRMA", true, 1, false, false, kDash, kDash},
        // A reference to a sheet that does not exist fails; it never reads S!E5.
        {"=RANGE('NieMa!E5')", true, 1, false, false, kDash, kDash},
        {"=RANGE('NieMa!E5')", true, 0, false, false, "###", "###"},
        {"=FIRMA", true, 0, false, false, "Nowak, sp. j.", "Nowak, sp. j."},
        // Format 3 shows two decimals but is not normalised.
        {"=123456", true, 3, false, false, "123456", "1234,56"},
    };
    for (const TCase& c : cases) {
        // A new workbook for each case, so no case sees the values or dependents another one left.
        TTestWorkbook t;
        t.Book.ZGroszami = c.Grosze;
        t.Book.General.Firma = "Nowak, sp. j.";
        t.AddSheet("S");
        // E5 and E6 hold 27 and 100, so the ratio case divides to 0,27 and Times100 stores it as
        // 27.
        t.Amount("S", "E5", "27");
        t.Amount("S", "E6", "100");
        // Formula returns the cell's props, so the flags below are set before the recalculation
        // reads them.
        TCellProps& props = t.Formula("S", "D5", c.Formula, c.CellFormat);
        props.Times100 = c.Times100;
        props.DoRound = c.DoRound;
        t.Recalculate("S", "D5");
        EXPECT_EQ(t.Val("S", "D5"), c.Val) << c.Formula << " grosze " << c.Grosze;
        EXPECT_EQ(t.Shown("S", "D5"), c.Shown) << c.Formula << " grosze " << c.Grosze;
    }
}

// A column of amounts D5..D7 summed in D8, D8 read by another sheet, that sum read once more.
class RecalculationChainTest : public ::testing::Test {
protected:
    // D8 sums 100+200+300 = 600, shown 6,00; Pasywa D5 doubles it to 1200, and Pasywa E5 adds
    // Aktywa D5 for 1300, shown 13,00. Nothing is evaluated here, so the formula cells start with
    // empty shown texts.
    void SetUp() override {
        T.AddSheet("Aktywa");
        T.AddSheet("Pasywa");
        T.Amount("Aktywa", "D5", "100", "1,00");
        T.Amount("Aktywa", "D6", "200", "2,00");
        T.Amount("Aktywa", "D7", "300", "3,00");
        T.Formula("Aktywa", "D8", "=SUM(RANGE('Aktywa!D5'):RANGE('Aktywa!D7'))");
        T.Formula("Pasywa", "D5", "=RANGE('Aktywa!D8')*2");
        T.Formula("Pasywa", "E5", "=RANGE('Pasywa!D5')+RANGE('Aktywa!D5')");
    }
    // A new amount stored as a committed edit leaves it, then recalculated from that cell.
    void Enter(const std::string& sheet, const std::string& address, const std::string& val) {
        // Val and Text are written together, so the edited cell already looks settled when the
        // recalculation starts from it.
        T.Props(sheet, address).Val = val;
        T.Cell(sheet, address).Text = AmountShownText(val, T.Book.ZGroszami).value();
        T.Recalculate(sheet, address);
    }
    TTestWorkbook T;
};

// After D6 becomes 550, a single Recalculate call reaches every reader: D8 is 100+550+300 = 950
// (9,50), Pasywa D5 is 1900, and Pasywa E5 is 1900+100 = 2000 (20,00).
TEST_F(RecalculationChainTest, AnEditReachesEveryDependentOnEverySheet) {
    // The first run fills the empty shown texts, so a second pass finds them settled.
    EXPECT_EQ(T.Recalculator.RecalculateUntilStable().Passes, 2);
    EXPECT_EQ(T.Shown("Pasywa", "E5"), "13,00");
    const auto result = T.Recalculator.RecalculateUntilStable();
    EXPECT_FALSE(result.DocumentChanged) << "every formula reads cells earlier in the pass";
    EXPECT_EQ(result.Passes, 1);
    Enter("Aktywa", "D6", "550");
    EXPECT_EQ(T.Val("Aktywa", "D6"), "550");
    EXPECT_EQ(T.Shown("Aktywa", "D8"), "9,50");
    EXPECT_EQ(T.Val("Pasywa", "D5"), "1900");
    EXPECT_EQ(T.Shown("Pasywa", "E5"), "20,00");
    // D5 is read by Aktywa D8 (column 4, row 8) and Pasywa E5 (column 5, row 5), with the Aktywa
    // reader listed first.
    const std::vector<TReference> dependentsOfD5 = {{"Aktywa", 4, 8}, {"Pasywa", 5, 5}};
    EXPECT_EQ(T.Dependents("Aktywa", "D5"), dependentsOfD5);
}

TEST_F(RecalculationChainTest, NothingIsEvaluatedWhileAutomaticRecalculationIsOff) {
    T.Recalculator.RecalculateUntilStable();
    // With AutoRecalculate off, neither Recalculate nor RecalculateUntilStable evaluates anything,
    // so D8 keeps 6,00 and the run reports no change.
    T.AutoRecalculate = false;
    Enter("Aktywa", "D6", "700");
    EXPECT_EQ(T.Shown("Aktywa", "D8"), "6,00");
    EXPECT_EQ(T.Shown("Pasywa", "E5"), "13,00");
    const auto result = T.Recalculator.RecalculateUntilStable();
    EXPECT_EQ(T.Shown("Aktywa", "D8"), "6,00");
    EXPECT_FALSE(result.DocumentChanged);
    // Turning it back on and running once evaluates the pending edit: D8 = 100+700+300 = 1100,
    // Pasywa D5 = 2200, and E5 = 2200+100 = 2300.
    T.AutoRecalculate = true;
    T.Recalculator.RecalculateUntilStable();
    EXPECT_EQ(T.Shown("Pasywa", "E5"), "23,00");
}

TEST_F(RecalculationChainTest, RecalculatingASheetFollowsDependentsElsewhere) {
    // Dependents are built first because no earlier recalculation made them; RecalculateSheet
    // follows them to Pasywa.
    T.Recalculator.RebuildDependents();
    T.Props("Aktywa", "D7").Val = "1000";
    T.Cell("Aktywa", "D7").Text = "10,00";
    // The lower-case name still finds Aktywa: D8 becomes 100+200+1000 = 1300, and Pasywa E5
    // becomes 2600+100 = 2700.
    T.Recalculator.RecalculateSheet("aktywa");
    EXPECT_EQ(T.Shown("Aktywa", "D8"), "13,00");
    EXPECT_EQ(T.Shown("Pasywa", "E5"), "27,00");
    T.Recalculator.RecalculateSheet("Brak"); // no such sheet: nothing happens
}

TEST(RecalculationTest, AFormulaReadingALaterCellSettlesOnlyInTheNextPass) {
    TTestWorkbook t;
    t.AddSheet("S");
    // A pass goes column by column, so C5 is evaluated before D5 and first reads D5's old 0,
    // giving 0+1 shown as 0,01; the next pass sees D5 = 1400 and gives 1401.
    t.Formula("S", "C5", "=RANGE('S!D5')+1");
    t.Formula("S", "D5", "=RANGE('S!E5')*2");
    t.Amount("S", "E5", "700");
    t.Recalculator.RecalculateWorkbook();
    EXPECT_EQ(t.Shown("S", "C5"), "0,01");
    t.Recalculator.RecalculateWorkbook();
    EXPECT_EQ(t.Shown("S", "C5"), "14,01");

    TTestWorkbook fresh;
    fresh.AddSheet("S");
    fresh.Formula("S", "C5", "=RANGE('S!D5')+1");
    fresh.Formula("S", "D5", "=RANGE('S!E5')*2");
    fresh.Amount("S", "E5", "700");
    // Three passes are needed: the first two each change C5, and the third finds nothing new.
    const auto result = fresh.Recalculator.RecalculateUntilStable();
    EXPECT_EQ(fresh.Shown("S", "C5"), "14,01");
    EXPECT_EQ(result.Passes, 3);
    EXPECT_TRUE(result.DocumentChanged);
}

// Only the statement's own area, without the header rows, the marker column and the margins, tells
// whether a pass changed the document: a formula that reads a later one changes in the second pass.
TEST(RecalculationTest, OnlyTheStatementAreaTellsWhetherThePassesSettled) {
    // Reader sits in a column, or a row of the same column, that is evaluated before Later, so its
    // value moves only in the second pass. Passes is 3 when Reader lies inside B4:F10, where that
    // second-pass change counts, and 2 when it lies outside.
    struct TCase {
        std::string Reader;
        std::string Later;
        int Passes;
    };
    const TCase cases[] = {
        {"C4", "D5", 3}, {"C10", "D5", 3}, {"B5", "D5", 3}, {"F5", "F6", 3},
        {"C3", "D5", 2}, {"C11", "D5", 2}, {"A5", "D5", 2}, {"G5", "G6", 2},
    };
    for (const TCase& c : cases) {
        TTestWorkbook t;
        t.AddSheet("S"); // 8 columns, 12 rows: the area is B4:F10
        // E8 inside the area makes the first pass count as a change even when Later lies outside
        // it, as G6 does.
        t.Amount("S", "E9", "700");
        t.Formula("S", "E8", "=RANGE('S!E9')"); // changes in the first pass only
        t.Formula("S", c.Later, "=RANGE('S!E9')*2");
        t.Formula("S", c.Reader, "=RANGE('S!" + c.Later + "')+1");
        const auto result = t.Recalculator.RecalculateUntilStable();
        EXPECT_EQ(result.Passes, c.Passes) << c.Reader;
        // Settled is true in all eight cases; only the pass count differs.
        EXPECT_TRUE(result.Settled) << c.Reader;
    }
}

// A file keeps no value for a text cell with a formula: a statement as read back, its amounts
// settled, shows its note lists and names without counting a change.
TEST(RecalculationTest, TextFormulasTheFileDoesNotKeepAreShownWithoutASecondPass) {
    TTestWorkbook t;
    t.Book.General.Firma = "Nowak sp. j.";
    t.AddSheet("S");
    t.AddSheet("nota_3").NoteLabel = "Nota 3";
    // Text formulas (format 0) keep no stored value, and D5 already holds its settled 1400 and
    // 14,00, so one pass fills C5 and C6 and reports no change.
    t.Formula("S", "C5", "=NRNOTY(nota_3)", 0);
    t.Formula("S", "C6", "=FIRMA", 0);
    t.Amount("S", "E5", "700");
    t.Formula("S", "D5", "=RANGE('S!E5')*2").Val = "1400";
    t.Cell("S", "D5").Text = "14,00";
    const auto result = t.Recalculator.RecalculateUntilStable();
    EXPECT_EQ(t.Shown("S", "C5"), "3");
    EXPECT_EQ(t.Shown("S", "C6"), "Nowak sp. j.");
    EXPECT_EQ(result.Passes, 1);
    EXPECT_FALSE(result.DocumentChanged);

    t.AutoRecalculate = false; // nothing is evaluated while recalculation is off
    t.Formula("S", "C7", "=FIRMA", 0);
    t.Recalculator.RecalculateUntilStable();
    // C7 keeps its empty shown text because the disabled recalculation never evaluates it.
    EXPECT_EQ(t.Shown("S", "C7"), "");
}

TEST(RecalculationTest, PassesStopAfterTwentyOneAndSayTheFiguresDidNotSettle) {
    // Each cell reads the one below it, which a column-major pass evaluates later: every pass
    // carries the amount one row further up.
    TTestWorkbook t;
    // Forty rows make room for the chain D4..D33, which would not fit the default grid of 12 rows.
    t.AddSheet("S", 8, 40);
    for (int row = 4; row < 34; ++row)
        t.Formula("S", "D" + std::to_string(row), "=RANGE('S!D" + std::to_string(row + 1) + "')");
    t.Amount("S", "D34", "700");
    // Pass k sets D(34-k), so D4 needs 30 passes. The run stops at kMaxPasses, the limit the
    // expected message gives as 21, right after setting D13, which leaves D4 at 0.
    const auto result = t.Recalculator.RecalculateUntilStable();
    EXPECT_EQ(result.Passes, TRecalculator::kMaxPasses);
    EXPECT_FALSE(result.Settled);
    EXPECT_TRUE(result.DocumentChanged);
    EXPECT_EQ(t.Shown("S", "D4"), "0,00");
    const std::vector<std::string> problems = RecalculationProblems(result);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("nie ustaliło się po 21 przebiegach"), std::string::npos) << problems[0];

    // The second run starts where the first stopped: nine more passes reach D4, and a tenth finds
    // nothing new, within the limit.
    const auto again = t.Recalculator.RecalculateUntilStable();
    EXPECT_TRUE(again.Settled);
    EXPECT_TRUE(RecalculationProblems(again).empty());
    EXPECT_EQ(t.Shown("S", "D4"), "7,00");
}

TEST(RecalculationTest, CirclesOfFormulasFailInsteadOfDrifting) {
    // Path lists the circle's cells as {sheet, column, row} in reading order. In the two-sheet
    // case T!C6 names the sheet as 's', which still closes the circle through S!D7.
    struct TCase {
        const char* Name;
        std::vector<std::tuple<const char*, const char*, const char*>> Formulas; // sheet, cell, formula
        std::vector<TReference> Path;
    };
    const TCase cases[] = {
        {"self", {{"S", "D7", "=RANGE('S!D7')+RANGE('S!D5')"}}, {{"S", 4, 7}}},
        {"self in a range", {{"S", "D7", "=SUM(RANGE('S!D5'):RANGE('S!D7'))"}}, {{"S", 4, 7}}},
        {"two cells",
         {{"S", "D7", "=RANGE('S!D5')+RANGE('S!E7')"}, {"S", "E7", "=RANGE('S!D7')*2"}},
         {{"S", 4, 7}, {"S", 5, 7}}},
        {"two sheets",
         {{"S", "D7", "=RANGE('S!D5')+RANGE('T!C5')"},
          {"T", "C5", "=RANGE('T!C6')"},
          {"T", "C6", "=RANGE('s!D7')"}},
         {{"S", 4, 7}, {"T", 3, 5}, {"T", 3, 6}}},
    };
    for (const TCase& c : cases) {
        TTestWorkbook t;
        t.AddSheet("S");
        t.AddSheet("T");
        // D5 = 8000000 keeps D9, which is outside the circle, at 8000001, shown as 80000,01.
        t.Amount("S", "D5", "8000000");
        for (const auto& [sheet, cell, formula] : c.Formulas)
            t.Formula(sheet, cell, formula);
        t.Formula("S", "D8", "=RANGE('S!D7')+1"); // reads the circle
        t.Formula("S", "D9", "=RANGE('S!D5')+1"); // does not
        // Running twice checks that the same single circle is reported again, and that Settled
        // stays true although the circle's cells fail.
        for (int run = 0; run < 2; ++run) {
            const auto result = t.Recalculator.RecalculateUntilStable();
            EXPECT_TRUE(result.Settled) << c.Name;
            ASSERT_EQ(result.Cycles.size(), 1u) << c.Name;
            EXPECT_EQ(result.Cycles[0].Path, c.Path) << c.Name;
            EXPECT_EQ(result.Cycles[0].Cells.size(), c.Path.size()) << c.Name;
            for (const auto& [sheet, cell, formula] : c.Formulas) {
                EXPECT_EQ(t.Val(sheet, cell), kDash) << c.Name << " " << cell << " run " << run;
                EXPECT_EQ(t.Shown(sheet, cell), kDash) << c.Name << " " << cell << " run " << run;
            }
            EXPECT_EQ(t.Shown("S", "D8"), kDash) << c.Name;
            EXPECT_EQ(t.Shown("S", "D9"), "80000,01") << c.Name;
        }
        // An edit of an amount the circle reads leaves it failing.
        t.Props("S", "D5").Val = "100";
        t.Cell("S", "D5").Text = "1,00";
        t.Recalculate("S", "D5");
        // Recalculating from D5 reaches D9 (100+1 = 101, shown 1,01), but D7 stays failed.
        EXPECT_EQ(t.Val("S", "D7"), kDash) << c.Name;
        EXPECT_EQ(t.Shown("S", "D9"), "1,01") << c.Name;
    }
}

TEST(RecalculationTest, ACircleIsNamedInReadingOrderAndGoesWhenBroken) {
    TTestWorkbook t;
    t.AddSheet("Bilans");
    t.AddSheet("RZiS_1");
    t.Formula("Bilans", "C5", "=RANGE('RZiS_1!C7')+1");
    // C7 is a text cell (format 0), so within the circle it shows the error mark instead of the
    // dash.
    t.Formula("RZiS_1", "C7", "=RANGE('Bilans!C5')", 0);
    auto result = t.Recalculator.RecalculateUntilStable();
    EXPECT_EQ(t.Shown("RZiS_1", "C7"), "###") << "a text cell shows the error mark";
    ASSERT_EQ(result.Cycles.size(), 1u);
    const std::vector<std::string> problems = RecalculationProblems(result);
    ASSERT_EQ(problems.size(), 1u);
    // rfind at position 0 checks that the problem text starts with the path, which ends back at
    // its first cell.
    EXPECT_EQ(problems[0].rfind(
                  "Odwołanie cykliczne: Bilans!C5 \xE2\x86\x92 RZiS_1!C7 \xE2\x86\x92 Bilans!C5. ", 0),
              0u)
        << problems[0];

    // Replacing the formula breaks the circle without a RebuildDependents call; the next run
    // clears both the result's and the recalculator's cycle lists and gives C5 the value 5+1 = 6.
    t.Props("RZiS_1", "C7").Formula = "=5";
    result = t.Recalculator.RecalculateUntilStable();
    EXPECT_TRUE(result.Cycles.empty());
    EXPECT_TRUE(t.Recalculator.Cycles().empty());
    EXPECT_EQ(t.Shown("Bilans", "C5"), "0,06");
}

TEST(RecalculationTest, ACellKeepingATypedValueBreaksACircle) {
    TTestWorkbook t;
    t.AddSheet("S");
    // D5 is an amount with a formula, so it keeps its typed 1500 and is not evaluated; D7 is
    // 1500*2 = 3000, and no circle is reported.
    t.Amount("S", "D5", "1500", "15,00").Formula = "=RANGE('S!D7')";
    t.Formula("S", "D7", "=RANGE('S!D5')*2");
    const auto result = t.Recalculator.RecalculateUntilStable();
    EXPECT_TRUE(result.Cycles.empty());
    EXPECT_EQ(t.Shown("S", "D7"), "30,00");
}

TEST(RecalculationTest, AnEditFollowsDependentsFiftyCellsDeep) {
    TTestWorkbook t;
    t.AddSheet("S", 8, 70);
    // D6..D59 each add 1 to the cell above, so D59 = 54 after the full run.
    t.Amount("S", "D5", "0");
    for (int row = 6; row < 60; ++row)
        t.Formula("S", "D" + std::to_string(row), "=RANGE('S!D" + std::to_string(row - 1) + "')+1");
    t.Recalculator.RecalculateUntilStable();
    EXPECT_EQ(t.Val("S", "D59"), "54");
    t.Props("S", "D5").Val = "1000";
    t.Cell("S", "D5").Text = "10,00";
    t.Recalculate("S", "D5");
    // D5 is the first of the chain, D54 the fiftieth; the cells below keep their values until the
    // next whole recalculation.
    EXPECT_EQ(t.Val("S", "D54"), "1049");
    // D54 is 1000+49, while D55 keeps its earlier 55-5 = 50.
    EXPECT_EQ(t.Val("S", "D55"), "50");
}

TEST(RecalculationTest, AnEditableCellKeepsItsTypedValueThroughRecalculation) {
    TTestWorkbook t;
    t.AddSheet("S");
    // The formula on this amount cell reads D6 (100), but the typed 1500 stays, so D7 is 1500+100
    // = 1600.
    t.Amount("S", "D5", "1500", "15,00").Formula = "=RANGE('S!D6')";
    t.Amount("S", "D6", "100", "1,00");
    t.Formula("S", "D7", "=RANGE('S!D5')+RANGE('S!D6')");
    t.Recalculator.RecalculateUntilStable();
    EXPECT_EQ(t.Val("S", "D5"), "1500");
    EXPECT_EQ(t.Shown("S", "D5"), "15,00");
    EXPECT_EQ(t.Shown("S", "D7"), "16,00");
}

TEST(RecalculationTest, DependentsAreRebuiltFromFormulaTexts) {
    TTestWorkbook t;
    t.AddSheet("S");
    t.AddSheet("T");
    // The range corners name different sheets, one of which does not exist, yet the whole block
    // C2:D3 on T gets D5 as reader; the lower-case 'range' and 's!e4' still resolve to S!E4.
    t.Formula("S", "D5", "=SUM(RANGE('T!C2'):RANGE('x!D3'))+range('s!e4')");
    // The rebuild must replace this entry rather than keep it beside D5.
    t.Props("T", "C3").Dependents = {{"Stale", 1, 1}};
    t.Recalculator.RebuildDependents();
    const std::vector<TReference> d5 = {{"S", 4, 5}};
    for (const char* cell : {"C2", "C3", "D2", "D3"})
        EXPECT_EQ(t.Dependents("T", cell), d5) << cell;
    EXPECT_EQ(t.Dependents("S", "E4"), d5) << "lower-case column letters count";
    // No reference here produces a prompt.
    EXPECT_TRUE(t.Prompts.Log.empty());
}

TEST(RecalculationTest, EachReaderIsListedOnceInTheOrderOfTheFormulas) {
    TTestWorkbook t;
    TSheet& first = t.AddSheet("S");
    t.AddSheet("T");
    // A cell read twice by one formula, once by the next; the same again on a sheet of the same name,
    // whose readers are the same references; the row-marker column keeps the list it had.
    const auto formulas = [&](TSheet& sheet) {
        sheet.Props(4, 7).Formula = "=RANGE('T!C5')+SUM(RANGE('T!C4'):RANGE('T!C6'))+RANGE('T!A5')";
        sheet.Props(5, 7).Formula = "=RANGE('T!C5')*2+RANGE('T!A5')";
        for (const int col : {4, 5})
            sheet.Props(col, 7).CellFormat = 1;
    };
    formulas(first);
    // A5 starts with E7 listed; the rebuild adds D7 after it without repeating E7, giving {E7,
    // D7}.
    t.Props("T", "A5").Dependents = {{"S", 5, 7}};
    const std::vector<TReference> readers = {{"S", 4, 7}, {"S", 5, 7}};
    const std::vector<TReference> firstReader = {{"S", 4, 7}};
    const std::vector<TReference> markerReaders = {{"S", 5, 7}, {"S", 4, 7}};
    // Two rebuilds in a row must give identical lists, so a rebuild does not add to what the last
    // one built.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        t.Recalculator.RebuildDependents();
        EXPECT_EQ(t.Dependents("T", "C5"), readers) << "rebuild " << rebuild;
        EXPECT_EQ(t.Dependents("T", "C4"), firstReader) << "rebuild " << rebuild;
        EXPECT_EQ(t.Dependents("T", "A5"), markerReaders) << "rebuild " << rebuild;
    }
    // A second sheet named S with the same formulas yields the same references, and these are not
    // listed twice.
    formulas(t.AddSheet("S"));
    t.Recalculator.RebuildDependents();
    EXPECT_EQ(t.Dependents("T", "C5"), readers);
    EXPECT_EQ(t.Dependents("T", "C6"), firstReader);
    EXPECT_EQ(t.Dependents("T", "A5"), markerReaders);
}

TEST(RecalculationTest, UnreadableReferencesAreReportedOncePerReference) {
    TTestWorkbook t;
    t.AddSheet("S");
    // The two-letter columns AB and AA each give one message, and row 40, beyond the 12-row grid,
    // gives an error naming the reader [4,6]. The unknown sheet Brak gives no message.
    t.Formula("S", "D5", "=RANGE('S!AB5')+RANGE('S!C5')+RANGE('S!AA1')");
    t.Formula("S", "D6", "=RANGE('S!C40')+RANGE('Brak!C5')");
    // The range end beyond the grid is reported once, yet the part inside the grid, C10:D11, still
    // gets D7 as reader.
    t.Formula("S", "D7", "=SUM(RANGE('S!C10'):RANGE('S!D99999999'))");
    t.Recalculator.RebuildDependents();
    const std::vector<std::string> expected = {
        "RANGE('S!AB5'---S---AB5",
        "RANGE('S!AA1'---S---AA1",
        "ERR: Nieudana próba zaktualizowania odwołania do komórki [3,40] w arkuszu S     - przetwarzana "
        "komórka: [4,6] w arkuszu S",
        "ERR: Nieudana próba zaktualizowania odwołania do komórki [3,12] w arkuszu S     - przetwarzana "
        "komórka: [4,7] w arkuszu S",
    };
    EXPECT_EQ(t.Prompts.Texts("message"), expected);
    EXPECT_EQ(t.Prompts.Log.front().Caption, "Sprawozdanie");
    const std::vector<TReference> d5 = {{"S", 4, 5}};
    EXPECT_EQ(t.Dependents("S", "C5"), d5);
    // The part of a too large range that lies inside the grid still lists its dependent.
    const std::vector<TReference> d7 = {{"S", 4, 7}};
    for (const char* cell : {"C10", "C11", "D10", "D11"})
        EXPECT_EQ(t.Dependents("S", cell), d7) << cell;
}

TEST(RecalculationTest, ReformattingNormalisesNumberCellsWithoutEvaluating) {
    TTestWorkbook t;
    t.AddSheet("S");
    // Reformatting reads the shown text. 12.5 becomes 12,50 with value 1250, D6's abc cannot
    // convert and stays as it was, and D7's value 700 comes from its shown 7 rather than from its
    // formula.
    t.Amount("S", "D5", "0", "12.5");
    t.Amount("S", "D6", "4400", "abc");
    t.Formula("S", "D7", "=1").Val = "0";
    t.Cell("S", "D7").Text = "7";
    t.Text("S", "C5", "12.5");
    t.Recalculator.ReformatSheetNumbers(t.Sheet("S"));
    EXPECT_EQ(t.Shown("S", "D5"), "12,50");
    EXPECT_EQ(t.Val("S", "D5"), "1250");
    EXPECT_EQ(t.Shown("S", "D6"), "abc") << "a failed conversion keeps the cell as it was";
    EXPECT_EQ(t.Val("S", "D6"), "4400");
    EXPECT_EQ(t.Val("S", "D7"), "700") << "the formula was not evaluated";
    EXPECT_EQ(t.Shown("S", "C5"), "12.5") << "text cells are left alone";
}

} // namespace
} // namespace bilvor
