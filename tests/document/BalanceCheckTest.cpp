// The comparison of total assets with total liabilities that the menu command, the status icon, the
// printout and the Excel export share.
#include "editor/document/BalanceCheck.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace bilvor {
namespace {

// Each expected message begins with a line break, so when both years differ Result() is the two
// joined with the current year first, as the "kind 3 both differ" case expects.
constexpr const char* kCurrentDiffers = "\nW danych za rok bieżący suma aktywów jest różna od sumy pasywów.";
constexpr const char* kPreviousDiffers = "\nW danych za rok ubiegły suma aktywów jest różna od sumy pasywów.";

// Shown texts of columns 3 to 7 of a total row.
using TRowTexts = std::array<const char*, 5>;

// Puts a total row into a sheet of 8 columns and 12 rows, adding the sheet when it is missing.
void AddTotal(TWorkbook& wb, const char* sheetName, int row, const char* text, const TRowTexts& shown) {
    // The sheet is looked up first, so a second call for the same name adds a row to the existing
    // sheet. The micro kind's single "Bilans" sheet and the two "AKTYWA RAZEM" rows below rely on
    // this.
    TSheet* sheet = wb.FindSheet(sheetName);
    if (!sheet) {
        sheet = &wb.AddSheet(sheetName);
        sheet->SetColumns(8);
        sheet->SetRows(12);
    }
    // Column 2 holds the label by which the check finds the total row. The figures go into the
    // shown Text of columns 3 to 7, each with CellFormat 1.
    sheet->Props(2, row).Text1 = text;
    for (int c = 3; c < 8; ++c) {
        sheet->Props(c, row).CellFormat = 1;
        sheet->Cell(c, row).Text = shown[static_cast<std::size_t>(c - 3)];
    }
}

// One scenario holds the statement kind string, whether the restated column is switched on, the
// shown texts of both total rows and the expected Result(), which is "OK" when balanced.
struct TCase {
    const char* Name;
    const char* Kind;
    bool Restated;
    TRowTexts Assets;
    TRowTexts Liabilities;
    std::string Expected;
};

TEST(BalanceCheckTest, ComparesTheCurrentAndPreviousYearTotalsOfEveryKind) {
    // Columns 3 to 7; the columns a kind does not read hold figures that differ, so that reading them
    // would show.
    const TCase cases[] = {
        {"kind 1 balanced",
         "1",
         false,
         {"1", "100,00", "90,00", "x", "y"},
         {"2", "100,00", "90,00", "z", "w"},
         "OK"},
        {"kind 1 current differs",
         "1",
         false,
         {"", "100,00", "90,00", "", ""},
         {"", "100,01", "90,00", "", ""},
         kCurrentDiffers},
        {"kind 1 previous differs",
         "1",
         false,
         {"", "100,00", "90,00", "", ""},
         {"", "100,00", "9,00", "", ""},
         kPreviousDiffers},
        {"kind 1 restated reads the previous year one column on",
         "1",
         true,
         {"", "100,00", "80,00", "90,00", ""},
         {"", "100,00", "81,00", "90,00", ""},
         "OK"},
        {"kind 1 restated previous differs",
         "1",
         true,
         {"", "100,00", "80,00", "90,00", ""},
         {"", "100,00", "80,00", "91,00", ""},
         kPreviousDiffers},
        {"kind 3 both differ",
         "3",
         false,
         {"", "1,00", "2,00", "", ""},
         {"", "3,00", "4,00", "", ""},
         std::string(kCurrentDiffers) + kPreviousDiffers},
        {"kind 5 restated", "5", true, {"", "7,00", "", "5,00", ""}, {"", "7,00", "x", "5,00", ""}, "OK"},
        {"kind 311 has the sheets of kind 1",
         "311",
         false,
         {"", "1,00", "2,00", "", ""},
         {"", "1,00", "2,00", "", ""},
         "OK"},
        {"kind 4 reads columns 3 and 4",
         "4",
         false,
         {"5,00", "6,00", "x", "", ""},
         {"5,00", "6,00", "y", "", ""},
         "OK"},
        {"kind 4 previous differs",
         "4",
         false,
         {"5,00", "6,00", "", "", ""},
         {"5,00", "6,50", "", "", ""},
         kPreviousDiffers},
        {"kind 4 restated", "4", true, {"5,00", "", "6,00", "", ""}, {"5,00", "x", "6,00", "", ""}, "OK"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWorkbook wb;
        // With "TAK" the previous year is read one column further right. Kind 1, for example, then
        // compares column 6 instead of column 5, so a difference in column 5 goes unseen.
        wb.Variables.Set("KolumnaPrzeksztalceniowa", c.Restated ? "TAK" : "NIE");
        // Kind "4" keeps both totals on one "Bilans" sheet with mixed-case labels, and rows 5 and
        // 10 keep them apart there. Every other kind here uses separate "Aktywa" and "Pasywa"
        // sheets with labels in capitals.
        const bool micro = std::string(c.Kind) == "4";
        AddTotal(wb, micro ? "Bilans" : "Aktywa", 5, micro ? "Aktywa razem" : "AKTYWA RAZEM", c.Assets);
        AddTotal(wb, micro ? "Bilans" : "Pasywa", 10, micro ? "Pasywa razem" : "PASYWA RAZEM", c.Liabilities);
        const TBalanceCheck check = CheckBalance(wb, c.Kind);
        EXPECT_TRUE(check.Compared) << check.Problem;
        EXPECT_EQ(check.Result(), c.Expected);
        EXPECT_EQ(check.Balanced(), c.Expected == "OK");
    }
}

// Row 9 is the later of two assets totals. Only its 2,00 matches the liabilities, so Balanced()
// shows that the row-3 total of 1,00 was passed over, and Assets[0] is the current-year figure
// taken.
TEST(BalanceCheckTest, TakesTheLastTotalRowOfTheSheet) {
    TWorkbook wb;
    AddTotal(wb, "Aktywa", 3, "AKTYWA RAZEM", {"", "1,00", "1,00", "", ""});
    AddTotal(wb, "Aktywa", 9, "AKTYWA RAZEM", {"", "2,00", "2,00", "", ""});
    AddTotal(wb, "Pasywa", 4, "PASYWA RAZEM", {"", "2,00", "2,00", "", ""});
    const TBalanceCheck check = CheckBalance(wb, "1");
    EXPECT_TRUE(check.Balanced());
    EXPECT_EQ(check.Assets[0], "2,00");
}

// noLiabilities lacks the "Pasywa" sheet, and noTotal has it but labelled in a case kind 1 does
// not match. Both must leave Compared false, name "Pasywa" in Problem and make Result() return
// that Problem.
TEST(BalanceCheckTest, ComparesNothingWithoutASheetOrATotalRow) {
    TWorkbook noLiabilities;
    AddTotal(noLiabilities, "Aktywa", 5, "AKTYWA RAZEM", {"", "1,00", "1,00", "", ""});
    TWorkbook noTotal;
    AddTotal(noTotal, "Aktywa", 5, "AKTYWA RAZEM", {"", "1,00", "1,00", "", ""});
    AddTotal(noTotal, "Pasywa", 5, "Pasywa razem",
             {"", "1,00", "1,00", "", ""}); // kind 1 spells it in capitals
    for (const TWorkbook* wb : {&noLiabilities, &noTotal}) {
        const TBalanceCheck check = CheckBalance(*wb, "1");
        EXPECT_FALSE(check.Compared);
        EXPECT_FALSE(check.Balanced());
        EXPECT_NE(check.Problem.find("Pasywa"), std::string::npos) << check.Problem;
        EXPECT_EQ(check.Result(), check.Problem);
    }
}

} // namespace
} // namespace bilvor
