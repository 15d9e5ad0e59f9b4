/*
 * Tests for WritePrintableSummary and ClearedPreviewSheet. A fixed TExportInput from Input() is
 * written into a workbook, and RowOf finds rows in the preview sheet by their column-2 text. With
 * those rows the tests check the sheet flags and that a second write reuses the same sheet. They
 * also check clearing, the order of headings, page breaks and column headers, and how the amount
 * columns move when the workbook variable KolumnaPrzeksztalceniowa is "TAK".
 */
#include "editor/esprawozdanie/PrintableSummary.h"
#include "editor/document/Workbook.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Each list line is a tab-separated run of "#name value" fields. The assets list has a level-1
// total and one level-2 position, and the income tax list has one line with legal basis "art. 7".
// The first policy text holds a CRLF break, which the summary shows as two rows.
TExportInput Input() {
    TExportInput in;
    in.Variant = 100;
    in.Data.CompanyName = "Firma";
    in.Data.RegisterChoice = 1;
    in.Data.RegisterNumber = "0000123456";
    in.Data.PkdLines = {"6920Z - DZIAŁALNOŚĆ", "7022Z - DORADZTWO"};
    in.Data.Policies = {"Pierwsza linia\r\nDruga linia", "B", "C", "D"};
    in.Data.Attachments = {{"Opis", "/dane/zalacznik.pdf"}};
    in.Lists.Assets = {
        "#kod Aktywa\t#lvl 1\t#opis Aktywa razem\t#typ none\t#nextSibl none\t#kwota1 10.00\t#kwota2 "
        "9.00\t#kwota3 8.00",
        "#kod Aktywa_A\t#lvl 2\t#opis Aktywa trwałe\t#typ none\t#nextSibl none\t#kwota1 4.00\t#kwota2 "
        "3.00\t#kwota3 2.00"};
    in.Lists.IncomeTax = {
        "#kod P_ID_1\t#lvl 1\t#opis Zysk\t#typ TKwotaOkres\t#nextSibl none\t#podstawa art. 7\t"
        "#RBkwotaA 1.00\t#RBkwotaB 2.00\t#RBkwotaC 3.00\t#RPkwotaA 4.00\t#RPkwotaB 5.00\t#RPkwotaC 6.00"};
    return in;
}

// The row whose column-2 text is text, or -1.
int RowOf(const TSheet& sheet, const std::string& text) {
    for (int row = 0; row < sheet.Rows(); ++row)
        if (sheet.Cell(2, row).Text == text)
            return row;
    return -1;
}

TEST(PrintableSummaryTest, SheetIsHiddenDisabledRemovedAndEmptiedEachTime) {
    TWorkbook wb;
    TSheet& sheet = WritePrintableSummary(wb, Input());
    EXPECT_EQ(sheet.Name, kPreviewSheetName);
    EXPECT_TRUE(sheet.Hidden);
    EXPECT_FALSE(sheet.Enabled);
    EXPECT_TRUE(sheet.Removed);
    const int rows = sheet.Rows();
    EXPECT_GT(rows, 20);
    // A second write gives back the same sheet object with the same row count, and the workbook
    // still holds one sheet, so the content is replaced each time rather than appended.
    EXPECT_EQ(&WritePrintableSummary(wb, Input()), &sheet);
    EXPECT_EQ(sheet.Rows(), rows);
    EXPECT_EQ(wb.SheetCount(), 1);
    // Clearing leaves three rows, with the cell in column 2 of row 2 empty and not merged.
    TSheet& cleared = ClearedPreviewSheet(wb);
    EXPECT_EQ(cleared.Rows(), 3);
    EXPECT_TRUE(cleared.Cell(2, 2).Text.empty());
    EXPECT_FALSE(cleared.FindProps(2, 2) && cleared.FindProps(2, 2)->Merged);
}

TEST(PrintableSummaryTest, RowsFollowTheContentOfTheXml) {
    TWorkbook wb;
    const TSheet& sheet = WritePrintableSummary(wb, Input());
    const int title = RowOf(sheet, "Sprawozdanie jednostki innej w złotych");
    ASSERT_EQ(title, 2);
    EXPECT_TRUE(sheet.FindProps(2, title)->Bold);
    EXPECT_TRUE(sheet.FindProps(2, title)->Merged);
    // Each PKD line shows only its code, the part before " - ", and the codes are joined with ",
    // ".
    EXPECT_GE(RowOf(sheet, "Kod PKD: 6920Z, 7022Z"), 0);
    EXPECT_GE(RowOf(sheet, "KRS: 0000123456"), 0);
    // Only the file name of the attachment path "/dane/zalacznik.pdf" is shown.
    EXPECT_GE(RowOf(sheet, "Nazwa pliku: zalacznik.pdf"), 0);
    const int policy = RowOf(sheet, "Zasady rachunkowości, część A");
    ASSERT_GE(policy, 0);
    EXPECT_EQ(sheet.Cell(2, policy + 1).Text, "Pierwsza linia");
    EXPECT_EQ(sheet.Cell(2, policy + 2).Text, "Druga linia");

    // Descriptions are indented by five blanks per level: the level-1 total has five blanks and
    // the level-2 position below it has ten.
    const int total = RowOf(sheet, "     Aktywa razem");
    ASSERT_GE(total, 0);
    // The page break marker sits three rows above the first position, and the column header row
    // sits just above it.
    EXPECT_EQ(sheet.Cell(2, total - 3).Text, "<<newpage>>");
    EXPECT_EQ(sheet.Cell(2, total - 1).Text, "Opis");
    EXPECT_EQ(sheet.Cell(7, total - 1).Text, "Rok bieżący");
    // Without the restated column, kwota1 (10.00) lands in column 7 and kwota2 (9.00) in column 8.
    EXPECT_EQ(sheet.Cell(7, total).Text, "10.00");
    EXPECT_EQ(sheet.Cell(8, total).Text, "9.00");
    EXPECT_TRUE(sheet.FindProps(2, total)->Bold);
    const int detail = RowOf(sheet, "          Aktywa trwałe");
    ASSERT_EQ(detail, total + 1);
    EXPECT_FALSE(sheet.FindProps(2, detail)->Bold);

    // A tax row adds its legal basis in parentheses. Its six amounts fill columns 3 to 8, from
    // RBkwotaA 1.00 in column 3 to RPkwotaC 6.00 in column 8.
    const int tax = RowOf(sheet, "     Zysk (art. 7)");
    ASSERT_GE(tax, 0);
    EXPECT_EQ(sheet.Cell(3, tax).Text, "1.00");
    EXPECT_EQ(sheet.Cell(8, tax).Text, "6.00");
    EXPECT_EQ(sheet.Cell(2, tax - 1).Text, "Opis (Podstawa prawna)");
}

TEST(PrintableSummaryTest, RestatedColumnMovesTheAmountsLeft) {
    TWorkbook wb;
    // With the variable set, the headers start one column further left. Kwota1 moves to column 6,
    // kwota3 (8.00) takes column 7 under "Rok ubiegły przekszt.", and kwota2 stays in column 8.
    wb.Variables.Set("KolumnaPrzeksztalceniowa", "TAK");
    const TSheet& sheet = WritePrintableSummary(wb, Input());
    const int total = RowOf(sheet, "     Aktywa razem");
    ASSERT_GE(total, 0);
    EXPECT_EQ(sheet.Cell(6, total - 1).Text, "Rok bieżący");
    EXPECT_EQ(sheet.Cell(7, total - 1).Text, "Rok ubiegły przekszt.");
    EXPECT_EQ(sheet.Cell(6, total).Text, "10.00");
    EXPECT_EQ(sheet.Cell(7, total).Text, "8.00");
    EXPECT_EQ(sheet.Cell(8, total).Text, "9.00");
}

} // namespace
} // namespace bilvor
