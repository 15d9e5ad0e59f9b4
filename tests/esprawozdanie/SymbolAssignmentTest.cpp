/*
 * Tests the symbol assignment tool, which pairs the rows of statement sheets with the entries of
 * catalog sections, and the helpers it relies on. The fixture lays out sheets with descriptions in
 * column 2 from row 5, starts a TSymbolAssignment on a catalog from CatalogLines and the user
 * sections from BuildUserSections, and reads back the stored grid. Tests step the tool through its
 * SheetList, Grid and Final pages with Begin, AcceptCurrent and Back, and change rows with Indent,
 * Outdent and the moves. They then write the result with WriteAcceptedSheets, or with
 * ApplyAssignment through a host that records its calls.
 */
#include "editor/esprawozdanie/SymbolAssignment.h"

#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/esprawozdanie/TaggedLine.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bilvor {
namespace {

// One comparison: catalog description, sheet description, whether lenient matching is asked for,
// and the expected result.
struct TNameCase {
    const char* Catalog;
    const char* Sheet;
    bool Lenient;
    bool Match;
};

class MatchNamesTest : public ::testing::TestWithParam<TNameCase> {};

TEST_P(MatchNamesTest, ComparesDescriptionsAsTheToolDoes) {
    const TNameCase& c = GetParam();
    EXPECT_EQ(MatchNames(c.Catalog, c.Sheet, c.Lenient), c.Match) << c.Catalog << " / " << c.Sheet;
}

// Matching ignores letter case (Polish letters included), a leading label such as "I.", "A)",
// "viii." or "1.", a trailing colon, a leading dash of either kind, and differing trailing
// numbers. Strict matching refuses an empty catalog text, while lenient matching accepts it, and
// also accepts a blank sheet text.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchNamesTest,
    ::testing::Values(
        TNameCase{"Wartości niematerialne i prawne", "I. Wartości niematerialne i prawne:", false, true},
        TNameCase{"Wartości niematerialne i prawne", "A) Wartości niematerialne i prawne:", false, true},
        TNameCase{"Aktywa razem", "AKTYWA RAZEM", false, true},
        TNameCase{"ŚRODKI TRWAŁE", "środki trwałe", false, true},
        TNameCase{"Zobowiązania wobec jednostek powiązanych 1", "Zobowiązania wobec jednostek powiązanych 2",
                  false, true},
        TNameCase{"w tym obiekty w zabudowie", "– w tym obiekty w zabudowie", false, true},
        TNameCase{"w tym obiekty w zabudowie", "- w tym obiekty w zabudowie", false, true},
        TNameCase{"Zapasy", "viii. Zapasy", false, true}, TNameCase{"Zapasy", "1. Zapasy", false, true},
        // A label is only a label at the start: a word ending in ") " later in the text stays.
        TNameCase{"Zapasy", "Inne (ujemne) Zapasy", false, false},
        TNameCase{"Aktywa trwałe", "Aktywa obrotowe", false, false},
        // Polish letters decide where the ASCII letters agree.
        TNameCase{"Zyski", "Żyski", false, false}, TNameCase{"", "Zapasy", false, false},
        TNameCase{"", "Zapasy", true, true}, TNameCase{"Zapasy", "    ", true, true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A level counts whole groups of four leading blanks, so eight give 2 and seven only 1. WithLevel
// trims the text and puts four blanks per level before it (twelve for level 3); on empty text it
// leaves only the blanks.
TEST(AssignmentLevels, AreLeadingGroupsOfFourBlanks) {
    EXPECT_EQ(TextLevel("        Zapasy"), 2);
    EXPECT_EQ(TextLevel("       Zapasy"), 1);
    EXPECT_EQ(WithLevel("  Zapasy ", 3), "            Zapasy");
    EXPECT_EQ(WithLevel("", 2), "        ");
}

// A catalog file's lines: enough of them to be a catalog, with the given sections.
std::vector<std::string>
CatalogLines(const std::vector<std::pair<std::string, std::vector<std::string>>>& sections) {
    // Nine lines lead the sections. AShortCatalogStopsTheTool shows that a catalog of only nine
    // lines is refused, so these alone would not be enough.
    std::vector<std::string> lines{"; katalog testowy", "", "", "", "", "", "", "", ""};
    for (const auto& [name, entries] : sections) {
        // Each section is wrapped in the "[name]" and "[\name]" markers that CopySection looks
        // for.
        lines.push_back("[" + name + "]");
        lines.insert(lines.end(), entries.begin(), entries.end());
        lines.push_back("[\\" + name + "]");
    }
    return lines;
}

struct TSheetLine {
    const char* Text;
    int Level;
};

// A balance sheet laid out as the statements lay it: positions from row 5, the total last.
TSheet& AddStatementSheet(TWorkbook& book, const std::string& name, const std::vector<TSheetLine>& lines) {
    TSheet& sheet = book.AddSheet(name);
    sheet.SetColumns(6);
    // Counting rows from 0, lines + 8 rows cover rows 0 to 4 above the first position and leave
    // three rows after the last. For example, 7 lines fill rows 5 to 11 of 15.
    sheet.SetRows(static_cast<int>(lines.size()) + 8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = 5 + static_cast<int>(i);
        // The description is set through SetText and also into the cell's own text, and the level
        // goes to the cell properties' Indent.
        sheet.SetText(2, row, 0, lines[i].Text);
        sheet.Cell(2, row).Text = lines[i].Text;
        sheet.Props(2, row).Indent = lines[i].Level;
    }
    return sheet;
}

// Each entry holds a tab-separated symbol, level, description, type and next sibling. The last two
// are what an inserted row receives as JPKtype and JPKnextsib.
const std::vector<std::string> kAssetsCatalog = {
    "Aktywa\t1\tAktywa razem\tnone\tnone",
    "Aktywa_A\t2\tAktywa trwałe\tnone\tPozycjaUszczegolawiajaca_2",
    "Aktywa_A_I\t3\tWartości niematerialne i prawne\tnone\tPozycjaUszczegolawiajaca_2",
    "Aktywa_A_I_1\t4\tKoszty zakończonych prac rozwojowych\tTPozycjaSprawozdania\tPozycjaUszczegolawiajaca_2",
    "Aktywa_A_I_2\t4\tWartość firmy\tTPozycjaSprawozdania\tPozycjaUszczegolawiajaca_3",
    "Aktywa_A_I_3\t4\tInne wartości niematerialne i prawne\tTPozycjaSprawozdania\tPozycjaUszczegolawiajaca_4",
};

const std::vector<std::string> kLiabilitiesCatalog = {
    "Pasywa\t1\tPasywa razem\tnone\tnone",
    "Pasywa_A\t2\tKapitał (fundusz) własny\tnone\tPozycjaUszczegolawiajaca_2",
};

// The sheet rows of the whole catalog section above, with the user's own rows put in before the
// catalog position at index `before`.
std::vector<TSheetLine> AssetsWith(int before, const std::vector<TSheetLine>& own) {
    // The sheet rows of kAssetsCatalog in statement order, total last. With before = 2, the own
    // rows land between "Wartości niematerialne i prawne" and the first level-4 position.
    std::vector<TSheetLine> lines = {{"Aktywa trwałe", 2},
                                     {"Wartości niematerialne i prawne", 3},
                                     {"Koszty zakończonych prac rozwojowych", 4},
                                     {"Wartość firmy", 4},
                                     {"Inne wartości niematerialne i prawne", 4},
                                     {"Aktywa razem", 1}};
    lines.insert(lines.begin() + before, own.begin(), own.end());
    return lines;
}

// Inserts rows as the editor does, without formulas to follow.
int InsertPlainRow(TSheet& sheet, int row) {
    sheet.InsertRows(row + 1, 1);
    return row + 1;
}

struct TToolFixture {
    TWorkbook Book;
    TSymbolAssignment Tool;

    // Pasywa is added only when rows are given. The tool starts on both catalog sections and on
    // the user sections built with "1", and a failed start ends the test with its error.
    void Start(const std::vector<TSheetLine>& assets, const std::vector<TSheetLine>& liabilities = {}) {
        AddStatementSheet(Book, "Aktywa", assets);
        if (!liabilities.empty())
            AddStatementSheet(Book, "Pasywa", liabilities);
        std::string error;
        ASSERT_TRUE(Tool.Start(CatalogLines({{"Aktywa", kAssetsCatalog}, {"Pasywa", kLiabilitiesCatalog}}),
                               BuildUserSections(Book, "1"), Book, error))
            << error;
    }
    // Dereferences the stored Aktywa grid unchecked, so it needs a Start that went through.
    const std::vector<TAssignmentRow>& Assets() const { return *Tool.Stored("Aktywa"); }
};

TEST(SymbolAssignment, RowsWithoutACatalogCounterpartGetDetailSymbolsAndMissingPositionsAreInserted) {
    TToolFixture f;
    f.Start({{"A. Aktywa trwałe", 2},
             {"I. Wartości niematerialne i prawne:", 3},
             {"1. Koszty zakończonych prac rozwojowych", 4},
             {"– w tym projekt X", 5},
             {"– w tym projekt Y", 5},
             {"2. Wartość firmy", 4},
             {"Aktywa razem", 1}});
    const std::vector<TAssignmentRow>& grid = f.Assets();
    // Five sheet rows pair with catalog entries, the two project rows have none, and Aktywa_A_I_3
    // has no sheet row: 5 + 2 + 1 = 8 grid rows. The total Aktywa is listed first although the
    // sheet has it last.
    ASSERT_EQ(grid.size(), 8u);
    const std::vector<std::string> symbols = {"Aktywa",
                                              "Aktywa_A",
                                              "Aktywa_A_I",
                                              "Aktywa_A_I_1",
                                              "PozycjaUszczegolawiajaca",
                                              "PozycjaUszczegolawiajaca",
                                              "Aktywa_A_I_2",
                                              "Aktywa_A_I_3"};
    for (std::size_t i = 0; i < grid.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grid[i].Symbol, symbols[i]);
        EXPECT_TRUE(grid[i].Matched) << "paired or standing alone, no row is red";
    }
    // An unpaired row takes type TKwotyPozycjiSprawozdania, and the second project row names the
    // same detail symbol as its next sibling.
    EXPECT_FALSE(grid[4].HasCatalog());
    EXPECT_EQ(grid[4].Type, "TKwotyPozycjiSprawozdania");
    EXPECT_EQ(grid[5].NextSibling, "PozycjaUszczegolawiajaca");
    EXPECT_FALSE(grid[7].HasUser()) << "the sheet lacks the third position";
    // Although HasUser is false, the User text already holds the blanks of level 4, the level the
    // inserted row gets below.
    EXPECT_EQ(TextLevel(grid[7].User), 4);

    // On the only sheet, with nothing blocking, one AcceptCurrent leads to the Final page. Writing
    // then inserts rows through InsertPlainRow.
    f.Tool.Begin();
    ASSERT_EQ(f.Tool.Page(), TSymbolAssignment::EPage::Grid);
    EXPECT_EQ(f.Tool.AcceptCurrent(), "");
    ASSERT_EQ(f.Tool.Page(), TSymbolAssignment::EPage::Final);
    std::string error;
    ASSERT_TRUE(WriteAcceptedSheets(f.Book, f.Tool, InsertPlainRow, error)) << error;

    const TSheet& assets = *f.Book.FindSheet("Aktywa");
    struct TExpected {
        int Row;
        const char* Text;
        const char* Symbol;
        int Level;
    };
    // The project row stays at 8 and "2. Wartość firmy" at 10. The missing position is inserted
    // after it at row 11 with the catalog text, pushing the total from 11 to 12.
    const TExpected expected[] = {{5, "A. Aktywa trwałe", "Aktywa_A", 2},
                                  {8, "– w tym projekt X", "PozycjaUszczegolawiajaca", 5},
                                  {10, "2. Wartość firmy", "Aktywa_A_I_2", 4},
                                  {11, "Inne wartości niematerialne i prawne", "Aktywa_A_I_3", 4},
                                  {12, "Aktywa razem", "Aktywa", 1}};
    for (const TExpected& e : expected) {
        SCOPED_TRACE(e.Row);
        EXPECT_EQ(assets.DisplayText(2, e.Row, 0), e.Text);
        const TCellProps& props = *assets.FindProps(2, e.Row);
        EXPECT_EQ(props.JPKsymb, e.Symbol);
        EXPECT_EQ(props.Indent, e.Level);
        EXPECT_EQ(props.FixedIndent, e.Level);
    }
    // The inserted row also takes the type and next sibling of Aktywa_A_I_3.
    EXPECT_EQ(assets.FindProps(2, 11)->JPKtype, "TPozycjaSprawozdania");
    EXPECT_EQ(assets.FindProps(2, 11)->JPKnextsib, "PozycjaUszczegolawiajaca_4");
}

TEST(SymbolAssignment, ALevelJumpBlocksAcceptanceUntilTheRowAboveIsIndented) {
    TToolFixture f;
    f.Start(AssetsWith(2, {{"Pozycja dodana przez użytkownika", 2}}));
    f.Tool.Begin();
    const std::vector<TAssignmentRow>& grid = f.Tool.Grid();
    // The own level-2 row sits between the level-3 group and its first level-4 position. Both it
    // and the row below are flagged for the jump from 2 to 4, so acceptance is refused and the
    // page stays on the grid.
    ASSERT_EQ(grid.size(), 7u);
    ASSERT_FALSE(grid[3].HasCatalog());
    EXPECT_TRUE(grid[3].LevelJump);
    EXPECT_TRUE(grid[4].LevelJump);
    EXPECT_EQ(f.Tool.Warning(), kLevelJumpWarning);
    EXPECT_EQ(f.Tool.AcceptCurrent(), kCannotAccept);
    EXPECT_EQ(f.Tool.Page(), TSymbolAssignment::EPage::Grid);

    EXPECT_FALSE(f.Tool.CanIndent(2, 4)) << "a catalog row keeps the catalog's level";
    // With 1, the catalog side, the unpaired row may not be indented. With 2, the sheet side, it
    // may, and one Indent lifts it to level 3, clearing both flags and the warning.
    EXPECT_FALSE(f.Tool.CanIndent(1, 3));
    ASSERT_TRUE(f.Tool.CanIndent(2, 3));
    f.Tool.Indent(3);
    EXPECT_FALSE(grid[3].LevelJump);
    EXPECT_FALSE(grid[4].LevelJump);
    EXPECT_EQ(f.Tool.Warning(), "");
    EXPECT_EQ(grid[3].Symbol, "PozycjaUszczegolawiajaca_2") << "the next sibling of the group above";
    EXPECT_EQ(f.Tool.AcceptCurrent(), "");
    EXPECT_EQ(f.Tool.Page(), TSymbolAssignment::EPage::Final);
}

TEST(SymbolAssignment, DashRowsStayLevelUntilTheButtonMovesThemDeeper) {
    TToolFixture f;
    f.Start(AssetsWith(3, {{"– w tym a", 5}, {"– w tym b", 6}}));
    f.Tool.Begin();
    const std::vector<TAssignmentRow>& grid = f.Tool.Grid();
    ASSERT_EQ(grid.size(), 8u);
    // Though it is level 6 on the sheet, the second dash row starts at 5 with the plain detail
    // symbol.
    EXPECT_EQ(TextLevel(grid[4].User), 5);
    EXPECT_EQ(TextLevel(grid[5].User), 5) << "kept at the level of the dash row above";
    EXPECT_EQ(grid[5].Symbol, "PozycjaUszczegolawiajaca");
    // Indenting its sheet side by hand makes it a sub-row with symbol Podpozycja. The catalog row
    // at index 2 cannot be outdented.
    ASSERT_TRUE(f.Tool.CanIndent(2, 5));
    f.Tool.Indent(5);
    EXPECT_EQ(TextLevel(grid[5].User), 6);
    EXPECT_EQ(grid[5].Symbol, "Podpozycja");
    EXPECT_TRUE(f.Tool.CanOutdent(2, 5));
    EXPECT_FALSE(f.Tool.CanOutdent(2, 2));
    // After Back from Final, the manual level is still shown. An explicit TidyLevelsNow call then
    // returns the row to level 5.
    ASSERT_EQ(f.Tool.AcceptCurrent(), "");
    f.Tool.Back();
    ASSERT_EQ(f.Tool.Page(), TSymbolAssignment::EPage::Grid);
    EXPECT_EQ(TextLevel(f.Tool.Grid()[5].User), 6) << "shown again as the button left it";
    f.Tool.TidyLevelsNow();
    EXPECT_EQ(TextLevel(grid[5].User), 5) << "the timer's run is an automatic one";
}

TEST(SymbolAssignment, MovesCarryTheCatalogColumnsOrTheSheetRowAndRestoreUndoesThem) {
    TToolFixture f;
    f.Start(AssetsWith(0, {}));
    f.Tool.Begin();
    // before is a copy taken after Begin, while grid refers to the tool's own grid and so sees
    // every edit.
    const std::vector<TAssignmentRow> before = f.Tool.Grid();
    const std::vector<TAssignmentRow>& grid = f.Tool.Grid();
    // Moving the catalog side of row 4 down carries its symbol and type to row 5 while the sheet
    // rows stay put. Row 4 is left as a sheet row without a catalog entry, row 5 is unmatched, and
    // the grid then has seven rows.
    f.Tool.MoveDown(1, 4);
    ASSERT_EQ(grid.size(), 7u);
    EXPECT_EQ(grid[5].Symbol, "Aktywa_A_I_2");
    EXPECT_EQ(grid[5].Type, "TPozycjaSprawozdania");
    EXPECT_EQ(grid[4].SheetRow, before[4].SheetRow) << "the sheet's rows stay";
    EXPECT_TRUE(grid[4].Matched) << "a row without a catalog entry stands alone";
    EXPECT_FALSE(grid[5].Matched);
    // The catalog side of row 5 may move back up, but its sheet side may not.
    EXPECT_TRUE(f.Tool.CanMoveUp(1, 5));
    EXPECT_FALSE(f.Tool.CanMoveUp(2, 5));
    // Moving the sheet side of row 2 down puts its sheet row at index 3. RestoreInitial then
    // brings every symbol and sheet row back to the snapshot.
    f.Tool.MoveDown(2, 2);
    EXPECT_EQ(grid[3].SheetRow, before[2].SheetRow);
    f.Tool.RestoreInitial();
    ASSERT_EQ(grid.size(), before.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        EXPECT_EQ(grid[i].Symbol, before[i].Symbol);
        EXPECT_EQ(grid[i].SheetRow, before[i].SheetRow);
    }
}

TEST(SymbolAssignment, GoingBackFromTheFinalPageShowsTheLastCheckedSheet) {
    TToolFixture f;
    f.Start({{"Aktywa trwałe", 2}, {"Wartości niematerialne i prawne", 3}, {"Aktywa razem", 1}},
            {{"A. Kapitał (fundusz) własny", 2}, {"Kapitał zapasowy", 3}, {"Pasywa razem", 1}});
    ASSERT_EQ(f.Tool.Sheets().size(), 2u);
    EXPECT_TRUE(f.Tool.Sheets()[0].Checked && f.Tool.Sheets()[1].Checked);
    f.Tool.SetChecked(1, false);
    EXPECT_TRUE(f.Tool.Sheets()[1].Checked) << "a sheet used in the statement stays checked";
    f.Tool.Begin();
    // Accepting the first sheet moves on to the second, whose unpaired level-3 "Kapitał zapasowy"
    // has PozycjaUszczegolawiajaca_1. Outdenting it to level 2 changes that to
    // PozycjaUszczegolawiajaca_2, as Pasywa_A's entry lists.
    EXPECT_EQ(f.Tool.AcceptCurrent(), "");
    ASSERT_EQ(f.Tool.CurrentSheet(), 1);
    EXPECT_EQ(f.Tool.Grid()[2].Symbol, "PozycjaUszczegolawiajaca_1");
    ASSERT_TRUE(f.Tool.CanOutdent(2, 2));
    f.Tool.Outdent(2);
    EXPECT_EQ(f.Tool.AcceptCurrent(), "");
    ASSERT_EQ(f.Tool.Page(), TSymbolAssignment::EPage::Final);
    // Each Back steps one place earlier: from Final to the last sheet (which lists the total
    // first), then to sheet 0, then to the sheet list.
    f.Tool.Back();
    ASSERT_EQ(f.Tool.Page(), TSymbolAssignment::EPage::Grid);
    EXPECT_EQ(f.Tool.CurrentSheet(), 1);
    ASSERT_EQ(f.Tool.Grid().size(), 3u);
    EXPECT_EQ(Trim(f.Tool.Grid()[0].User), "Pasywa razem");
    EXPECT_EQ(TextLevel(f.Tool.Grid()[2].User), 2) << "the sheet's own rows as the user left them";
    EXPECT_EQ(f.Tool.Grid()[2].Symbol, "PozycjaUszczegolawiajaca_2");
    f.Tool.Back();
    EXPECT_EQ(f.Tool.CurrentSheet(), 0);
    f.Tool.Back();
    EXPECT_EQ(f.Tool.Page(), TSymbolAssignment::EPage::SheetList);
}

TEST(SymbolAssignment, AShortCatalogStopsTheTool) {
    TWorkbook book;
    TSymbolAssignment tool;
    std::string error;
    // Nine lines are too few even when each is a section marker, so Start fails with
    // kCatalogTooShort.
    EXPECT_FALSE(tool.Start(std::vector<std::string>(9, "[Aktywa]"), {}, book, error));
    EXPECT_EQ(error, kCatalogTooShort);
}

struct TFormulaCase {
    const char* Before;
    const char* After;
};

class SumConversionTest : public ::testing::TestWithParam<TFormulaCase> {};

TEST_P(SumConversionTest, SpellsOutTheCellsOfASum) {
    EXPECT_EQ(ConvertSumFormula(GetParam().Before), GetParam().After);
}

// SUM in any letter case over one column read top to bottom is spelt out cell by cell. Arguments
// are joined with +, a leading minus becomes -, and an argument with its own operator is
// bracketed, as is a SUM inside a larger formula. SUMA, a "Sum(" inside a quoted Range name, and
// text without a leading = stay as they are, and an empty SUM becomes =0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SumConversionTest,
    ::testing::Values(
        TFormulaCase{"=SUM(Range('S!C5'):Range('S!C7'))", "=Range('S!C5')+Range('S!C6')+Range('S!C7')"},
        TFormulaCase{"=Sum(Range('S!C5'),-Range('S!C9'))", "=Range('S!C5')-Range('S!C9')"},
        TFormulaCase{"=sum(Range('S!C5')+Range('S!C6'))", "=Range('S!C5')+Range('S!C6')"},
        TFormulaCase{"=Range('S!C1')-SUM(Range('S!C5'):Range('S!C6'))",
                     "=Range('S!C1')-(Range('S!C5')+Range('S!C6'))"},
        // A one-cell range becomes its cell: outside a function a range is no formula.
        TFormulaCase{"=SUM(Range('S!C5'):Range('S!C5'),Range('S!C8'))", "=Range('S!C5')+Range('S!C8')"},
        // Ranges that are no single column from top to bottom keep their sum, never lose cells.
        TFormulaCase{"=SUM(Range('S!C9'):Range('S!C5'))", "=SUM(Range('S!C9'):Range('S!C5'))"},
        TFormulaCase{"=SUM(Range('S!C5'):Range('S!D6'))", "=SUM(Range('S!C5'):Range('S!D6'))"},
        TFormulaCase{"=SUM(Range('S!C5'):Range('T!C6'))", "=SUM(Range('S!C5'):Range('T!C6'))"},
        TFormulaCase{"=ZAOKR(SUM(Range('S!C5'):Range('S!C6')),2)", "=ZAOKR((Range('S!C5')+Range('S!C6')),2)"},
        TFormulaCase{"=SUM(Range('S!C5')*2,Range('S!C6'))", "=(Range('S!C5')*2)+Range('S!C6')"},
        TFormulaCase{"=SUMA(Range('S!C5'))", "=SUMA(Range('S!C5'))"},
        TFormulaCase{"=Range('Sum(x!C5')", "=Range('Sum(x!C5')"}, TFormulaCase{"=SUM()", "=0"},
        TFormulaCase{"tekst SUM(1)", "tekst SUM(1)"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Only Aktywa is a structure sheet, so the count is 1 and progress names it once. nota_01 fails
// IsEStructureSheet and keeps its SUM.
TEST(SumConversion, RewritesOnlyTheStructureSheets) {
    TWorkbook book;
    for (const char* name : {"Aktywa", "nota_01"}) {
        TSheet& sheet = book.AddSheet(name);
        sheet.SetColumns(5);
        sheet.SetRows(8);
        sheet.Props(3, 7).Formula = "=SUM(Range('" + std::string(name) + "!D5'):Range('" + name + "!D6'))";
    }
    std::vector<std::string> progress;
    EXPECT_EQ(ConvertSumFormulas(book, [&progress](const std::string& text) { progress.push_back(text); }),
              1);
    EXPECT_EQ(book.FindSheet("Aktywa")->FindProps(3, 7)->Formula, "=Range('Aktywa!D5')+Range('Aktywa!D6')");
    EXPECT_EQ(book.FindSheet("nota_01")->FindProps(3, 7)->Formula,
              "=SUM(Range('nota_01!D5'):Range('nota_01!D6'))");
    EXPECT_EQ(progress, std::vector<std::string>{"Przetwarzam: Aktywa"});
}

TEST(NoteReferences, CellsReadingTheNoteKeepTheirValueAsTypedAmounts) {
    TWorkbook book;
    TSheet& sheet = book.AddSheet("RZiS_k");
    sheet.SetColumns(5);
    sheet.SetRows(6);
    TCellProps& reading = sheet.Props(3, 2);
    reading.Formula = "=range('NOTA_039!E9')+Range('RZiS_k!D1')";
    reading.Val = "12345";
    reading.CellColor = kColourGrid;
    TCellProps& other = sheet.Props(3, 3);
    other.Formula = "=Range('nota_0399!E9')";
    // A reference to the note counts whatever the letter case of "range" and of the sheet name.
    // The cell drops its formula, keeps its value, becomes editable and turns from grid colour to
    // white. nota_0399 is another sheet, so that cell keeps its link.
    EXPECT_EQ(RemoveNoteReferences(book, "nota_039"), 1);
    const TCellProps& after = *sheet.FindProps(3, 2);
    EXPECT_EQ(after.Formula, "");
    EXPECT_EQ(after.Val, "12345");
    EXPECT_TRUE(after.Editable);
    EXPECT_EQ(after.CellColor, kColourWhite);
    EXPECT_EQ(sheet.FindProps(3, 3)->Formula, "=Range('nota_0399!E9')");
}

// The editor around the tool, recording what it was asked to do.
class TRecordingHost : public TAssignmentHost {
public:
    // Every host call in order. The backup keeps only its file name, so the temporary folder drops
    // out.
    std::vector<std::string> Calls;
    // When false, WriteBackup fails with "Brak miejsca", which ApplyAssignment is expected to
    // return.
    bool BackupWorks = true;
    bool WriteBackup(const std::string& path, std::string& error) override {
        Calls.push_back("backup " + std::filesystem::path(path).filename().string());
        if (!BackupWorks)
            error = "Brak miejsca";
        return BackupWorks;
    }
    int InsertRowAfter(TSheet& sheet, int row) override { return InsertPlainRow(sheet, row); }
    void Status(const std::string&) override {}
    void Recalculate() override { Calls.push_back("recalculate"); }
    void MarkChanged() override { Calls.push_back("changed"); }
    void Message(const std::string& text) override { Calls.push_back("message " + text); }
    bool Save() override {
        Calls.push_back("save");
        return true;
    }
    void CloseAndReturnToStart() override { Calls.push_back("close"); }
};

TEST(ApplyAssignment, AMissingTaxNoteUnlinksTheOldNoteSavesAndReturnsToTheStartWindow) {
    struct TCase {
        const char* Kind;
        const char* Present;
        const char* Unlinked;
        bool Closes;
    };
    // Kind "1" with nota_039 and kind "5" with nota_098 lose the Dane cell's link to that note and
    // close. Kind "1" with nota_158 does neither, and kind "3" with nota_98 closes without
    // unlinking.
    const TCase cases[] = {{"1", "nota_039", "nota_039", true},
                           {"1", "nota_158", "", false},
                           {"5", "nota_098", "nota_098", true},
                           {"3", "nota_98", "", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + " " + c.Present);
        TToolFixture f;
        f.Start({{"Aktywa trwałe", 2}, {"Wartości niematerialne i prawne", 3}, {"Aktywa razem", 1}});
        for (const char* name : {c.Present, "Dane"}) {
            TSheet& sheet = f.Book.AddSheet(name);
            sheet.SetColumns(4);
            sheet.SetRows(4);
        }
        TSheet& data = *f.Book.FindSheet("Dane");
        data.Props(3, 2).Formula = "=Range('" + std::string(c.Present) + "!C2')";
        data.Props(3, 2).Val = "700";
        const TSheet& assets = *f.Book.FindSheet("Aktywa");
        f.Tool.Begin();
        ASSERT_EQ(f.Tool.AcceptCurrent(), "");
        TTempFolder folder;
        TRecordingHost host;
        EXPECT_EQ(ApplyAssignment(f.Book, c.Kind, folder.Path("spr.spfg1"), f.Tool, host), "");
        // The backup of "spr.spfg1" is "spr_kopia zapasowa.spf", written first. An unlink adds a
        // second recalculation, and closing adds the reopen notice, a save and the close.
        std::vector<std::string> expected = {"backup spr_kopia zapasowa.spf", "changed", "recalculate"};
        if (*c.Unlinked)
            expected.push_back("recalculate");
        if (c.Closes)
            expected.insert(expected.end(), {std::string("message ") + kReopenNotice, "save", "close"});
        EXPECT_EQ(host.Calls, expected);
        // An unlinked cell keeps its value 700, and the notice variable is "tak" exactly when the
        // document closes. Row 5 gets its symbol in every case.
        EXPECT_EQ(data.FindProps(3, 2)->Formula.empty(), *c.Unlinked != 0);
        EXPECT_EQ(data.FindProps(3, 2)->Val, "700");
        EXPECT_EQ(f.Book.Variables.Get("PokazInfoPoDodaniuNotyPodatkowej") == "tak", c.Closes);
        EXPECT_EQ(assets.FindProps(2, 5)->JPKsymb, "Aktywa_A");
    }
}

TEST(ApplyAssignment, TheBackupIsWrittenOnceAndAFailedOneChangesNothing) {
    TTempFolder folder;
    const std::string document = folder.Path("spr.spfg1");
    // A one-sheet statement, with its tax note, whose pairing the user has accepted.
    const auto accepted = [](TToolFixture& f) {
        f.Start({{"Aktywa trwałe", 2}, {"Wartości niematerialne i prawne", 3}, {"Aktywa razem", 1}});
        f.Book.AddSheet("nota_158");
        f.Tool.Begin();
        ASSERT_EQ(f.Tool.AcceptCurrent(), "");
    };
    {
        TToolFixture f;
        ASSERT_NO_FATAL_FAILURE(accepted(f));
        TRecordingHost host;
        // A failed backup stops the apply: the error is returned, no other host call follows, and
        // row 5 gets no symbol.
        host.BackupWorks = false;
        EXPECT_EQ(ApplyAssignment(f.Book, "1", document, f.Tool, host), "Brak miejsca");
        EXPECT_EQ(host.Calls, std::vector<std::string>{"backup spr_kopia zapasowa.spf"});
        EXPECT_TRUE(f.Book.FindSheet("Aktywa")->FindProps(2, 5)->JPKsymb.empty());
    }
    // With a backup already at AssignmentBackupPath, none is written again.
    ASSERT_TRUE(WriteFileAtomically(AssignmentBackupPath(document), "stara kopia").Ok());
    TToolFixture f;
    ASSERT_NO_FATAL_FAILURE(accepted(f));
    TRecordingHost host;
    EXPECT_EQ(ApplyAssignment(f.Book, "1", document, f.Tool, host), "");
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"changed", "recalculate"})) << "an existing backup stays";
    // Without a document path no backup is written. The host is first told kNoBackupWithoutFile,
    // and the apply still succeeds.
    TRecordingHost unsaved;
    EXPECT_EQ(ApplyAssignment(f.Book, "1", "", f.Tool, unsaved), "");
    EXPECT_EQ(unsaved.Calls.front(), std::string("message ") + kNoBackupWithoutFile);
}

} // namespace
} // namespace bilvor
