/*
 * Tests for the functions that turn a sheet's position rows into tagged lines. AmountFieldValue
 * normalises a shown amount, StatementPositionLine builds one "#field value" line from a row, and
 * LastPositionRow finds where the run of positions ends. BuildSheetSection wraps a section's lines
 * between "[name]" and "[\name]", and TaxNotePositionLines reads the tax note. MakeSheet builds
 * the fixture sheets, and Symbols reduces the output to markers and #kod values so that order can
 * be compared.
 */
#include "editor/esprawozdanie/SheetSection.h"

#include "editor/document/Workbook.h"
#include "editor/esprawozdanie/TaggedLine.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// A row with an empty Symbol is a description-only row: MakeSheet gives it no type and no next
// sibling. An empty Text becomes "Pozycja <row>", and Hidden sets HiddenRow.
struct TRow {
    TRow(std::string symbol, int level, std::string text = "", bool hidden = false)
        : Symbol(std::move(symbol)), Level(level), Text(std::move(text)), Hidden(hidden) {}
    std::string Symbol;
    int Level;
    std::string Text;
    bool Hidden;
};

// A sheet with the rows from firstRow on and two empty rows below; the amounts of columns 4 to 9 show
// the row and column numbers.
TSheet MakeSheet(int firstRow, const std::vector<TRow>& rows) {
    TSheet sheet;
    sheet.Name = "test";
    sheet.SetColumns(11);
    // With no rows, the sheet has firstRow + 2 rows. For example, MakeSheet(5, {}) has 7 rows, so
    // its last row is 6.
    sheet.SetRows(firstRow + static_cast<int>(rows.size()) + 2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = firstRow + static_cast<int>(i);
        TCellProps& props = sheet.Props(2, r);
        props.JPKsymb = rows[i].Symbol;
        props.JPKtype = rows[i].Symbol.empty() ? "" : "TPozycjaSprawozdania";
        props.JPKnextsib = rows[i].Symbol.empty() ? "" : "none";
        props.Indent = rows[i].Level;
        props.Text1 = rows[i].Text.empty() ? "Pozycja " + std::to_string(r) : rows[i].Text;
        props.HiddenRow = rows[i].Hidden;
        for (int c = 4; c <= 9; ++c)
            sheet.Cell(c, r).Text = std::to_string(r) + "," + std::to_string(c) + "0";
    }
    return sheet;
}

std::vector<std::string> Symbols(const std::vector<std::string>& lines) {
    std::vector<std::string> symbols;
    for (const std::string& line : lines)
        symbols.push_back(line.front() == '[' ? line : FieldValue(line, "#kod"));
    return symbols;
}

TEST(SheetSection, AmountsLoseBlanksAndTakeADecimalPoint) {
    struct {
        const char* Shown;
        const char* Value;
    } cases[] = {
        {"0,00", "0.00"},
        {"1 234 567,89", "1234567.89"},
        {"-1\xC2\xA0"
         "234,5",
         "-1234.5"},
        {"12\xE2\x80\xAF"
         "000",
         "12000"},
        {"", ""},
        {"–", "–"},
    };
    // Blanks and the separator bytes between digit groups are dropped, and the decimal comma
    // becomes a point. Empty text stays empty, and a dash with no digits passes through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(AmountFieldValue(c.Shown), c.Value) << c.Shown;
}

TEST(SheetSection, StatementPositionLineInFieldOrder) {
    TSheet sheet = MakeSheet(5, {{"Aktywa_A_I_1", 4, "1. Koszty zakończonych prac rozwojowych"}});
    TCellProps& props = sheet.Props(2, 5);
    props.JPKnextsib = "PozycjaUszczegolawiajaca_2";
    sheet.Cell(4, 5).Text = "0,00";
    sheet.Cell(5, 5).Text = "0,00";
    sheet.Cell(6, 5).Text = "1 500,00";
    // The fields come in a fixed order: #kod, #lvl, #opis, #typ, #nextSibl, then one #kwotaN for
    // each column in the list, in list order.
    EXPECT_EQ(
        StatementPositionLine(sheet, 5, {4, 5}),
        "#kod Aktywa_A_I_1\t#lvl 4\t#opis 1. Koszty zakończonych prac rozwojowych\t#typ TPozycjaSprawozdania"
        "\t#nextSibl PozycjaUszczegolawiajaca_2\t#kwota1 0.00\t#kwota2 0.00");

    props.Bold = true;
    props.Text1 = "Wiersz\r\nz podziałem\ti tabulatorem";
    // The column list decides the order of the amounts: with {4, 6, 5}, column 6's "1 500,00"
    // becomes #kwota2 "1500.00". A bold row adds "#fontbold true" at the end.
    const std::string restated = StatementPositionLine(sheet, 5, {4, 6, 5});
    EXPECT_EQ(restated.substr(restated.find("\t#kwota1")),
              "\t#kwota1 0.00\t#kwota2 1500.00\t#kwota3 0.00\t#fontbold true");
    // The CRLF pair and the tab in the description each become a single blank.
    EXPECT_EQ(FieldValue(restated, "#opis"), "Wiersz z podziałem i tabulatorem");
}

TEST(SheetSection, TotalComesFirstInAssetsAndLiabilities) {
    const TSheet sheet = MakeSheet(5, {{"Aktywa_A", 2}, {"Aktywa_A_I", 3}, {"Aktywa_B", 2}, {"Aktywa", 1}});
    for (const auto use : {TSheetSectionUse::Export, TSheetSectionUse::Assignment}) {
        // The sheet has the total "Aktywa" on its last row. Both uses move it to the front of the
        // section.
        EXPECT_EQ(Symbols(BuildSheetSection(sheet, "Aktywa", use, {3, 4})),
                  (std::vector<std::string>{"[Aktywa]", "Aktywa", "Aktywa_A", "Aktywa_A_I", "Aktywa_B",
                                            "[\\Aktywa]"}));
    }
}

// The micro entity's balance sheet opens each tree with its heading and closes it with its total, as
// the statutory form does; the section passes over the headings and gives each total first. A sheet
// of an older file, each total above its positions, stays in its order.
TEST(SheetSection, MicroBalanceSheetGivesEachTotalFirstAndLeavesOutTheHeadings) {
    TSheet sheet = MakeSheet(5, {{"", 0, "AKTYWA"},
                                 {"Aktywa_A", 2},
                                 {"Aktywa_B", 2},
                                 {"Aktywa_B_1", 3},
                                 {"Aktywa", 1, "Aktywa razem"},
                                 {"", 0, "PASYWA"},
                                 {"Pasywa_A", 2},
                                 {"Pasywa_A_1", 3},
                                 {"Pasywa", 1, "Pasywa razem"}});
    // Rows 5 and 10 are the AKTYWA and PASYWA headings, marked Fixed. The section passes over
    // them.
    for (const int row : {5, 10})
        sheet.Props(2, row).Fixed = true;
    const std::vector<std::string> treeOrder = {"[Bilans]", "Aktywa",     "Aktywa_A",
                                                "Aktywa_B", "Aktywa_B_1", "Pasywa",
                                                "Pasywa_A", "Pasywa_A_1", "[\\Bilans]"};
    // The rows run 5 to 13, and the Pasywa total on row 13 is the last position.
    EXPECT_EQ(LastPositionRow(sheet, TSheetSectionUse::Export), 13);
    for (const auto use : {TSheetSectionUse::Export, TSheetSectionUse::Assignment})
        EXPECT_EQ(Symbols(BuildSheetSection(sheet, "Bilans", use, {3, 4})), treeOrder);

    // A heading that holds an amount is a row of its own and ends the run of symbols.
    sheet.Props(3, 10).CellFormat = 1;
    // Once the PASYWA heading on row 10 holds an amount format, the run ends at row 9, the Aktywa
    // total just above it.
    EXPECT_EQ(LastPositionRow(sheet, TSheetSectionUse::Export), 9);

    // The older layout has no heading rows and puts each total above its positions, yet it gives
    // the same tree order.
    const TSheet older = MakeSheet(5, {{"Aktywa", 1},
                                       {"Aktywa_A", 2},
                                       {"Aktywa_B", 2},
                                       {"Aktywa_B_1", 3},
                                       {"Pasywa", 1},
                                       {"Pasywa_A", 2},
                                       {"Pasywa_A_1", 3}});
    EXPECT_EQ(Symbols(BuildSheetSection(older, "Bilans", TSheetSectionUse::Export, {3, 4})), treeOrder);
}

TEST(SheetSection, RunOfPositionsEndsWhereSymbolsOrDescriptionsStop) {
    // Rows 5 to 11 carry symbols, row 12 only a description, rows 13 and 14 symbols again.
    std::vector<TRow> rows;
    for (int r = 5; r <= 11; ++r)
        rows.push_back({"A_" + std::to_string(r), 1});
    rows.push_back({"", 1, "Komentarz"});
    rows.push_back({"B", 1});
    rows.push_back({"C", 1});
    const TSheet sheet = MakeSheet(5, rows);
    // Export stops at row 11, the last symbol before the description-only row 12. Assignment runs
    // on to row 14.
    EXPECT_EQ(LastPositionRow(sheet, TSheetSectionUse::Export), 11);
    EXPECT_EQ(LastPositionRow(sheet, TSheetSectionUse::Assignment), 14);
    const auto exported = Symbols(BuildSheetSection(sheet, "RZiS_k", TSheetSectionUse::Export, {3, 4}));
    // The nine lines are the two markers plus A_5 to A_11, so index 7 is A_11.
    EXPECT_EQ(exported.size(), 9u);
    EXPECT_EQ(exported[7], "A_11");

    // Rows 5 to 7 belong to the positions even when the run from row 8 is empty.
    const TSheet shortSheet = MakeSheet(5, {{"X", 1}, {"", 1, ""}, {"Y", 1}});
    EXPECT_EQ(LastPositionRow(shortSheet, TSheetSectionUse::Export), 7);
    // With no positions, the result is the sheet's last row: 5 + 0 + 2 rows gives 7 rows, so the
    // result is row 6.
    const TSheet tiny = MakeSheet(5, {});
    EXPECT_EQ(LastPositionRow(tiny, TSheetSectionUse::Export), tiny.Rows() - 1);
}

TEST(SheetSection, HiddenRowsLeaveTheExportUnlessTheyHoldExportedRows) {
    const TSheet sheet = MakeSheet(5, {
                                          {"A", 1},
                                          {"A_I", 2, "", true}, // hidden, its child is shown
                                          {"A_I_1", 3},
                                          {"A_II", 2, "", true}, // hidden with a hidden child
                                          {"A_II_1", 3, "", true},
                                          {"A_III", 2},
                                          {"A_III_1", 3, "", true}, // hidden leaf
                                          {"B", 1},
                                      });
    // A_II and its hidden child A_II_1 drop out, and so does the hidden leaf A_III_1. The hidden
    // A_I stays because its child A_I_1 is shown.
    EXPECT_EQ(Symbols(BuildSheetSection(sheet, "RZiS_p", TSheetSectionUse::Export, {3, 4})),
              (std::vector<std::string>{"[RZiS_p]", "A", "A_I", "A_I_1", "A_III", "B", "[\\RZiS_p]"}));
    // Assignment keeps all eight rows, hidden or not, which with the two markers makes ten lines.
    EXPECT_EQ(BuildSheetSection(sheet, "RZiS_p", TSheetSectionUse::Assignment, {3, 4}).size(), 10u);

    const TSheet assets = MakeSheet(
        5,
        {{"Aktywa_A", 2}, {"Aktywa_A_I", 3}, {"Aktywa_A_II", 3}, {"Aktywa_B", 2}, {"Aktywa", 1, "", true}});
    EXPECT_EQ(Symbols(BuildSheetSection(assets, "Aktywa", TSheetSectionUse::Export, {3, 4})),
              (std::vector<std::string>{"[Aktywa]", "Aktywa", "Aktywa_A", "Aktywa_A_I", "Aktywa_A_II",
                                        "Aktywa_B", "[\\Aktywa]"}))
        << "a hidden total still heads its shown positions";
}

TEST(SheetSection, TaxNoteLinesFromRowSevenWithLegalBasisAndSixAmounts) {
    TSheet sheet = MakeSheet(7, {{"P_ID_1", 1},
                                 {"P_ID_2", 1},
                                 {"PozycjaUzytkownika", 2, "", true},
                                 {"Pozostale", 2},
                                 {"", 1, "Podpis"},
                                 {"P_ID_3", 1}});
    sheet.Props(3, 9).Text1 = "art. 12 ust. 4";
    const std::vector<std::string> lines = TaxNotePositionLines(sheet);
    // The rows start at 7. Hidden row 9 is left out, and the description-only row 11 ends the run,
    // so P_ID_3 on row 12 is not read.
    EXPECT_EQ(Symbols(lines), (std::vector<std::string>{"P_ID_1", "P_ID_2", "Pozostale"}));
    // The legal basis comes from the Text1 of column 3, which is empty on row 8. The six amounts
    // are columns 4 to 9 of row 8, 8.40 to 8.90.
    EXPECT_EQ(lines[1], "#kod P_ID_2\t#lvl 1\t#opis Pozycja 8\t#typ TPozycjaSprawozdania\t#nextSibl none"
                        "\t#podstawa \t#RBkwotaA 8.40\t#RBkwotaB 8.50\t#RBkwotaC 8.60"
                        "\t#RPkwotaA 8.70\t#RPkwotaB 8.80\t#RPkwotaC 8.90");
    // Once row 9 is shown, it becomes the third line and its #podstawa is the text set in column
    // 3.
    sheet.Props(2, 9).HiddenRow = false;
    EXPECT_EQ(FieldValue(TaxNotePositionLines(sheet)[2], "#podstawa"), "art. 12 ust. 4");
}

} // namespace
} // namespace bilvor
