/*
 * Tells whether the balance sheet's total assets equal its total liabilities and equity. It finds
 * each total's row by its label in column 2, searching from the bottom, and reads its cells
 * through AmountColumns. Those are the current-year and previous-year columns, moved right when
 * restated data is shown. The two totals are compared as the texts the cells show, not as numbers.
 * Result turns the outcome into the user's message.
 */
#include "editor/document/BalanceCheck.h"

#include "editor/document/AmountColumns.h"

namespace bilvor {
namespace {

// A total is looked up by its sheet name and by the exact label text in column 2.
struct TTotal {
    std::string_view Sheet;
    std::string_view Text;
};

// The row of a total, from the last row upwards; 0 when the sheet has none.
int TotalRow(const TSheet& sheet, std::string_view text) {
    // Column 2 holds the labels, so a sheet with no column 2 cannot have the row. Searching from
    // the last row makes the lowest matching row win. Row 0 is never searched, so 0 can mean "not
    // found".
    if (sheet.Columns() <= 2)
        return 0;
    for (int row = sheet.Rows() - 1; row >= 1; --row)
        if (const TCellProps* props = sheet.FindProps(2, row); props && props->Text1 == text)
            return row;
    return 0;
}

// Reads the shown texts of a total into shown; the problem when it cannot.
std::string ReadTotal(const TWorkbook& workbook, const TTotal& total, bool restated, std::string (&shown)[2],
                      std::string& sheetName, int& totalRow) {
    // On success fills shown, sheetName and totalRow and returns an empty string. On failure it
    // returns the message and leaves them as they were.
    const TSheet* sheet = workbook.FindSheet(total.Sheet);
    if (!sheet)
        return "Brak arkusza " + std::string(total.Sheet) + ".";
    const int row = TotalRow(*sheet, total.Text);
    const auto columns = AmountColumns(total.Sheet, restated);
    if (row == 0 || !columns)
        return "W arkuszu " + std::string(total.Sheet) + " brak wiersza „" + std::string(total.Text) + "”.";
    // In every layout of AmountColumns, Previous lies to the right of Current, so this one test
    // also covers the current-year column.
    if (columns->Previous >= sheet->Columns())
        return "W arkuszu " + std::string(total.Sheet) + " brak kolumny kwot roku ubiegłego.";
    sheetName = sheet->Name;
    totalRow = row;
    // Shown texts are compared as written, so the same amount formatted two ways would count as
    // unequal.
    shown[0] = sheet->Cell(columns->Current, row).Text;
    shown[1] = sheet->Cell(columns->Previous, row).Text;
    return {};
}

} // namespace

// Nothing was compared, so the reason replaces the verdict.
std::string TBalanceCheck::Result() const {
    if (!Compared)
        return Problem;
    if (Balanced())
        return "OK";
    std::string result;
    if (!CurrentEqual)
        result += "\nW danych za rok bieżący suma aktywów jest różna od sumy pasywów.";
    if (!PreviousEqual)
        result += "\nW danych za rok ubiegły suma aktywów jest różna od sumy pasywów.";
    return result;
}

// Kind "4" has both totals on one "Bilans" sheet; every other kind has separate "Aktywa" and
// "Pasywa" sheets.
TBalanceCheck CheckBalance(const TWorkbook& workbook, std::string_view statementKind) {
    const bool micro = statementKind == "4";
    const TTotal assets = micro ? TTotal{"Bilans", "Aktywa razem"} : TTotal{"Aktywa", "AKTYWA RAZEM"};
    const TTotal liabilities = micro ? TTotal{"Bilans", "Pasywa razem"} : TTotal{"Pasywa", "PASYWA RAZEM"};
    // With restated data the previous-year column moves one right: "Aktywa" reads columns 4 and 6
    // instead of 4 and 5.
    const bool restated = workbook.Variables.Get("KolumnaPrzeksztalceniowa") == "TAK";
    TBalanceCheck check;
    // Liabilities are read only when assets succeeded, so Problem always names the first failure.
    check.Problem = ReadTotal(workbook, assets, restated, check.Assets, check.AssetsSheet, check.AssetsRow);
    if (check.Problem.empty())
        check.Problem = ReadTotal(workbook, liabilities, restated, check.Liabilities, check.LiabilitiesSheet,
                                  check.LiabilitiesRow);
    if (!check.Problem.empty())
        return check;
    check.Compared = true;
    // Each year is compared on its own, so one year can be equal while the other is not.
    check.CurrentEqual = check.Assets[0] == check.Liabilities[0];
    check.PreviousEqual = check.Assets[1] == check.Liabilities[1];
    return check;
}

} // namespace bilvor
