/*
 * Runs the get, recalc and eval commands on two fixtures and on a workbook built in code. Get
 * prints each cell as its name, stored value and displayed text, after the values are settled as
 * they are on opening. Recalc saves the settled values. A circle of formulas must be reported and
 * must never produce a saved file. Eval works either within a document and sheet or on plain
 * arithmetic.
 */
#include "editor/document/DocumentReader.h"
#include "editor/formula/FormulaText.h"

#include "RunProgram.h"
#include "TempFolder.h"
#include "TestDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

namespace bilvor {
namespace {

// A sheet "Bilans" with amounts, sums, a formula reading a later cell (C8 reads D8), a ratio times
// 100, a rounded formula, an editable cell with a formula and texts, stored before any
// recalculation; once with grosze, once in whole units.
const std::string kGrosze = BILVOR_SOURCE_DIR "/tests/formula/fixtures/recalc-grosze.spfg4";
const std::string kUnits = BILVOR_SOURCE_DIR "/tests/formula/fixtures/recalc-units.spfg4";

TProgramResult Cli(const std::vector<std::string>& arguments) {
    return RunProgram(BILVOR_CLI, arguments);
}

// Each expected line is the address as given, then Val, then the displayed text. In grosze, 123400
// shows as "1234,00". In whole units, 123456 grosze (1234,56) rounds to 1235 and is stored as
// 123500, which matches E8 in kUnits.
TEST(FormulaCommands, GetShowsValuesAsTheEditorShowsThemAfterOpening) {
    struct TCase {
        std::string File;
        std::string Cell;
        std::string Line;
    };
    const TCase cases[] = {
        {kGrosze, "Bilans!D5", "Bilans!D5\t123400\t1234,00"},
        {kGrosze, "Bilans!D7", "Bilans!D7\t118400\t1184,00"},
        {kGrosze, "bilans!C8", "bilans!C8\t236801\t2368,01"},
        {kGrosze, "Bilans!D9", "Bilans!D9\t27\t0,27"},
        {kGrosze, "Bilans!D10", "Bilans!D10\t123500\t1235,00"},
        {kGrosze, "Bilans!E7", "Bilans!E7\t777\t7,77"},
        {kGrosze, "Bilans!E8", "Bilans!E8\t123456\t1234,56"},
        {kGrosze, "Bilans!E9", "Bilans!E9\t-123450\t-1234,50"},
        {kGrosze, "Bilans!B10", "Bilans!B10\tPrzykład sp. z o.o.\tPrzykład sp. z o.o."},
        {kGrosze, "Bilans!B5", "Bilans!B5\t\tŚrodki trwałe"},
        {kUnits, "Bilans!D7", "Bilans!D7\t118400\t1184"},
        {kUnits, "Bilans!E8", "Bilans!E8\t123500\t1235"},
        {kUnits, "Bilans!E9", "Bilans!E9\t-123500\t-1235"},
    };
    for (const TCase& c : cases) {
        const TProgramResult run = Cli({"get", c.File, c.Cell});
        EXPECT_EQ(run.ExitCode, 0) << c.Cell << run.Err;
        EXPECT_EQ(run.Out, c.Line + "\n") << c.Cell;
    }
    // An unknown sheet and a cell outside the grid go to stderr and give exit 1, while the valid
    // cells are still printed in order.
    const TProgramResult several = Cli({"get", kGrosze, "Bilans!D5", "Brak!A1", "Bilans!Z99", "Bilans!D6"});
    EXPECT_EQ(several.ExitCode, 1);
    EXPECT_EQ(several.Out, "Bilans!D5\t123400\t1234,00\nBilans!D6\t-5000\t-50,00\n");
    EXPECT_NE(several.Err.find("Brak"), std::string::npos);
    EXPECT_NE(several.Err.find("Bilans!Z99"), std::string::npos);
}

TEST(FormulaCommands, RecalcSavesTheSettledValues) {
    TTempFolder folder;
    const std::string out = folder.Path("wynik.spfg4");
    const TProgramResult run = Cli({"recalc", kGrosze, out});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    TWorkbook book;
    ASSERT_TRUE(LoadDocumentFile(out, book).Ok());
    const TSheet* sheet = book.FindSheet("Bilans");
    ASSERT_NE(sheet, nullptr);
    // Column 4 is D, so {4, 7} is Bilans!D7. C8 is saved as 236801 after D8's 236800, which shows
    // a formula reading a later cell gets the settled value.
    const std::pair<TCellAddress, const char*> expected[] = {
        {{4, 7}, "118400"}, {{3, 8}, "236801"}, {{4, 8}, "236800"}, {{4, 9}, "27"}, {{4, 10}, "123500"},
    };
    for (const auto& [cell, val] : expected) {
        const TCellProps* props = sheet->FindProps(cell.Col, cell.Row);
        ASSERT_NE(props, nullptr);
        EXPECT_EQ(props->Val, val) << cell.Col << "," << cell.Row;
    }
    // A missing output argument is a usage error (2); a missing input is a failure (1).
    EXPECT_EQ(Cli({"recalc", kGrosze}).ExitCode, 2);
    EXPECT_EQ(Cli({"recalc", folder.Path("brak.spfg4"), out}).ExitCode, 1);
}

// Bilans!D7 reads itself (the circle a user makes by summing a column into one of its cells);
// Bilans!D8 and RZiS_1!D5 read each other; Bilans!D9 reads only the amount D5.
std::string WriteCircles(const TTempFolder& folder) {
    // Cell D5 is the only editable amount: Val 8000000 in grosze, shown as 80000,00.
    TWorkbook book;
    AddMicroSheets(book, 7, 12);
    TSheet& bilans = book.Sheet(0);
    TCellProps& amount = bilans.Props(4, 5);
    amount.CellFormat = 1;
    amount.Editable = true;
    amount.Val = "8000000";
    bilans.Cell(4, 5).Text = "80000,00";
    const std::tuple<TSheet*, int, const char*> formulas[] = {
        {&bilans, 7, "=RANGE('Bilans!D5')+RANGE('Bilans!D7')"},
        {&bilans, 8, "=RANGE('RZiS_1!D5')+1"},
        {&bilans, 9, "=RANGE('Bilans!D5')*2"},
        {&book.Sheet(1), 5, "=RANGE('Bilans!D8')+RANGE('Bilans!D5')"},
    };
    // Each formula goes into column D of the given row, with Val "0" until it is evaluated.
    for (const auto& [sheet, row, formula] : formulas) {
        TCellProps& props = sheet->Props(4, row);
        props.CellFormat = 1;
        props.Formula = formula;
        props.Val = "0";
    }
    return WriteMicroDocument(book, folder.Path("cykl.spfg4"));
}

TEST(FormulaCommands, CirclesOfFormulasAreReportedAndNeverSavedAsFigures) {
    TTempFolder folder;
    const std::string file = WriteCircles(folder);
    const std::string self = "Odwołanie cykliczne: Bilans!D7 \xE2\x86\x92 Bilans!D7. ";
    const std::string twoSheets =
        "Odwołanie cykliczne: Bilans!D8 \xE2\x86\x92 RZiS_1!D5 \xE2\x86\x92 Bilans!D8. ";
    const std::string out = folder.Path("wynik.spfg4");
    // Two runs give the same report, and a refused recalc never creates the output file.
    for (int run = 0; run < 2; ++run) {
        const TProgramResult recalc = Cli({"recalc", file, out});
        EXPECT_EQ(recalc.ExitCode, 1);
        EXPECT_NE(recalc.Err.find(self), std::string::npos) << recalc.Err;
        EXPECT_NE(recalc.Err.find(twoSheets), std::string::npos) << recalc.Err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    const TProgramResult get = Cli({"get", file, "Bilans!D7", "RZiS_1!D5", "Bilans!D9"});
    EXPECT_EQ(get.ExitCode, 1);
    // Cells in a circle print a marker in place of both value and text. D9 is outside the circle
    // and still gets 8000000 × 2 = 16000000.
    EXPECT_EQ(get.Out, "Bilans!D7\t\xE2\x80\x93\t\xE2\x80\x93\nRZiS_1!D5\t\xE2\x80\x93\t\xE2\x80\x93\n"
                       "Bilans!D9\t16000000\t160000,00\n");
    EXPECT_NE(get.Err.find(self), std::string::npos) << get.Err;
    // The result 16000000 + 1 is printed, but the exit code is 1 because the document's circles
    // are still reported.
    const TProgramResult eval = Cli({"eval", "--doc", file, "--sheet", "Bilans", "=RANGE('D9')+1"});
    EXPECT_EQ(eval.ExitCode, 1);
    EXPECT_EQ(eval.Out, "16000001\n");
    EXPECT_NE(eval.Err.find(twoSheets), std::string::npos) << eval.Err;
}

// Inside a document, a bare reference such as 'D5' resolves against --sheet. 236801 / 100 prints
// 2368. A label cell reads as 0, and a text cell gives "###". An unknown sheet gives exit 1 and
// --doc without --sheet gives exit 2, both with empty stdout. Without --doc the expression is
// plain arithmetic.
TEST(FormulaCommands, EvalInADocumentEvaluatesAsACellWould) {
    struct TCase {
        std::vector<std::string> Arguments;
        int Exit;
        std::string Out;
    };
    const TCase cases[] = {
        {{"eval", "--doc", kGrosze, "--sheet", "bilans", "=RANGE('D5')+RANGE('Bilans!D6')"}, 0, "118400\n"},
        {{"eval", "--doc", kGrosze, "--sheet", "Bilans", "=RANGE('C8')/100"}, 0, "2368\n"},
        {{"eval", "--doc", kGrosze, "--sheet", "Bilans", "=RANGE('B5')"}, 0, "0\n"},
        {{"eval", "--doc", kGrosze, "--sheet", "Bilans", "=RANGE('B10')"}, 0, "###\n"},
        {{"eval", "--doc", kGrosze, "--sheet", "Bilans", "=FIRMA"}, 0, "Przykład sp. z o.o.\n"},
        {{"eval", "--doc", kGrosze, "--sheet", "Brak", "=1"}, 1, ""},
        {{"eval", "--doc", kGrosze, "=1"}, 2, ""},
        {{"eval", "1+2"}, 0, "3\n"},
    };
    for (const TCase& c : cases) {
        const TProgramResult run = Cli(c.Arguments);
        EXPECT_EQ(run.ExitCode, c.Exit) << c.Arguments.back() << run.Err;
        EXPECT_EQ(run.Out, c.Out) << c.Arguments.back();
    }
}

} // namespace
} // namespace bilvor
