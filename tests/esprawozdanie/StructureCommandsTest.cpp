/*
 * Tests for the structure commands that run over a whole workbook. IndentCheck corrects position
 * levels and IndentCheckReport lists what it changed. SlotNumber and ZestZmRepair rebuild detail
 * symbols on the equity-change sheet. HasStructureSymbols, RefreshSymbolDisplay and ShowSymbols
 * put symbols into column 1, and DirectAssignment writes a catalog onto a template's rows.
 * AddSheet makes six-column sheets, and Position sets the text, indent and fixed indent in column
 * 2.
 */
#include "editor/esprawozdanie/StructureCommands.h"

#include "editor/document/DocumentReader.h"
#include "editor/document/StatementKind.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace bilvor {
namespace {

TSheet& AddSheet(TWorkbook& book, const std::string& name, int rows) {
    TSheet& sheet = book.AddSheet(name);
    sheet.SetColumns(6);
    sheet.SetRows(rows);
    return sheet;
}

// The default fixedIndent of -1 leaves the row without a fixed level; -1 is also the value the
// direct-assignment test writes into cleared rows.
void Position(TSheet& sheet, int row, const std::string& text, int indent, int fixedIndent = -1) {
    TCellProps& props = sheet.Props(2, row);
    props.Text1 = text;
    props.Indent = indent;
    props.FixedIndent = fixedIndent;
}

TEST(IndentCheck, LowersRowsMoreThanOneLevelBelowTheRowAboveAndRestoresFixedLevels) {
    TWorkbook book;
    TSheet& assets = AddSheet(book, "Aktywa", 14);
    Position(assets, 5, "nagłówek", 7); // above the first checked row
    Position(assets, 6, "A", 1);
    Position(assets, 7, "B", 2);
    Position(assets, 8, "C", 4);
    Position(assets, 9, "D", 4);
    // A fixed level comes back first, then the cap applies to it.
    Position(assets, 10, "E", 1, 6);
    Position(assets, 12, "after the run", 9);
    TSheet& equity = AddSheet(book, "Zestawienie_zm", 9);
    Position(equity, 6, "I", 1, 2);
    AddSheet(book, "nota_01", 9);
    Position(*book.FindSheet("nota_01"), 7, "X", 5);

    // Trace on Aktywa: B on row 7 is at level 2, so C's 4 on row 8 is lowered to 3 and D's 4 then
    // stays. E's fixed 6 is restored and then capped at 5. Row 11 is empty, so row 12's level 9 is
    // left as it is. Each correction is named "sheet:B<row>".
    const std::vector<std::string> corrected = IndentCheck(book);
    EXPECT_EQ(corrected, (std::vector<std::string>{"Aktywa:B8", "Aktywa:B10", "Zestawienie_zm:B6"}));
    std::vector<int> levels;
    for (int row = 5; row <= 12; ++row)
        levels.push_back(assets.FindProps(2, row) ? assets.FindProps(2, row)->Indent : 0);
    EXPECT_EQ(levels, (std::vector<int>{7, 1, 2, 3, 4, 5, 0, 9}));
    // On Zestawienie_zm, row 6's fixed level 2 replaces its indent 1.
    EXPECT_EQ(equity.FindProps(2, 6)->Indent, 2);
    EXPECT_EQ(book.FindSheet("nota_01")->FindProps(2, 7)->Indent, 5) << "other sheets are not checked";

    EXPECT_EQ(IndentCheckReport(corrected),
              (std::vector<std::string>{"Skorygowano wcięcia w następujących komórkach:", "Aktywa:B8",
                                        "Aktywa:B10", "Zestawienie_zm:B6"}));
    // A second run reports B10 again, because its fixed level 6 is restored and capped each time.
    EXPECT_EQ(IndentCheck(book), std::vector<std::string>{"Aktywa:B10"})
        << "a fixed level deeper than the cap allows is restored and capped again";
    // An empty list gives an empty report, without the heading line.
    EXPECT_TRUE(IndentCheckReport({}).empty());
}

TEST(SlotNumber, FollowsTheLastPartOfTheSymbol) {
    const std::pair<const char*, const char*> cases[] = {
        {"Aktywa_A_II_3", "4"},
        {"PozycjaUszczegolawiajaca_7", "7"},
        {"Aktywa_A_II_1_E", "6"},
        {"Aktywa_A_I", "2"},
        {"Aktywa_B_VIII", "9"},
        {"Aktywa_A_IX", ""},
        {"Aktywa_A_9", ""},
        {"", "1"},
        {"A", "2"},
        {"IA_1_1_A_1", "2"},
        {"Aktywa_A_II_1_A_x", ""},
    };
    // Worked results: a last part "3" gives "4", "I" gives "2", "VIII" gives "9" and "E" gives
    // "6". "PozycjaUszczegolawiajaca_7" keeps "7". A last part "IX", "9" or lower-case "x" gives
    // an empty slot.
    for (const auto& [symbol, slot] : cases)
        EXPECT_EQ(SlotNumber(symbol), slot) << symbol;
}

TEST(ZestZmRepair, TurnsTheMisplacedTypeIntoDetailSymbols) {
    TWorkbook book;
    TSheet& equity = AddSheet(book, "Zestawienie_zm", 10);
    auto set = [&](int row, const char* symbol, const char* next) {
        equity.Props(2, row).JPKsymb = symbol;
        equity.Props(2, row).JPKnextsib = next;
    };
    set(5, "IA_1_1", "PozycjaUszczegolawiajaca_2");
    set(6, "TPozycjaSprawozdania", "TPozycjaSprawozdania"); // follows IA_1_1
    set(7, "IA_1_2", "TPozycjaSprawozdania");
    set(8, "IA_1_IX", "TPozycjaSprawozdania"); // no slot after a ninth item
    // Row 6 holds the type name as its symbol after IA_1_1, so it becomes
    // PozycjaUszczegolawiajaca_2 in both fields. Row 7's next sibling becomes slot 3 of IA_1_2,
    // and row 8 stays as it is because IA_1_IX has no slot.
    ZestZmRepair(book);
    auto fields = [&](int row) {
        return std::pair<std::string, std::string>(equity.FindProps(2, row)->JPKsymb,
                                                   equity.FindProps(2, row)->JPKnextsib);
    };
    EXPECT_EQ(fields(5), (std::pair<std::string, std::string>{"IA_1_1", "PozycjaUszczegolawiajaca_2"}));
    EXPECT_EQ(fields(6), (std::pair<std::string, std::string>{"PozycjaUszczegolawiajaca_2",
                                                              "PozycjaUszczegolawiajaca_2"}));
    EXPECT_EQ(fields(7), (std::pair<std::string, std::string>{"IA_1_2", "PozycjaUszczegolawiajaca_3"}));
    EXPECT_EQ(fields(8), (std::pair<std::string, std::string>{"IA_1_IX", "TPozycjaSprawozdania"}));
}

TEST(SymbolDisplay, ShowsAndClearsTheSymbolsOfThePositionRows) {
    TWorkbook book;
    TSheet& assets = AddSheet(book, "Aktywa", 9);
    TSheet& note = AddSheet(book, "nota_01", 9);
    book.PrepareSheets();
    // Before any symbol is set, the check is false.
    EXPECT_FALSE(HasStructureSymbols(book, "1"));
    assets.Props(2, 4).JPKsymb = "Naglowek";
    assets.Props(2, 6).JPKsymb = "Aktywa_A";
    assets.Props(2, 8).JPKsymb = "Aktywa"; // the last grid row is never shown
    note.Props(2, 6).JPKsymb = "X";
    EXPECT_TRUE(HasStructureSymbols(book, "1"));
    // Kind "1" finds the symbols on Aktywa; kind "4" does not count them.
    EXPECT_FALSE(HasStructureSymbols(book, "4")) << "micro statements keep them on Bilans";

    // Showing copies row 6's symbol into column 1 and widens that column to 150. Rows 4 and 8 and
    // the note sheet stay empty.
    RefreshSymbolDisplay(book, true);
    EXPECT_EQ(assets.Cell(1, 6).Text, "Aktywa_A");
    EXPECT_EQ(assets.Cell(1, 4).Text, "");
    EXPECT_EQ(assets.Cell(1, 8).Text, "");
    EXPECT_EQ(assets.ColWidths[1], 150);
    EXPECT_EQ(note.Cell(1, 6).Text, "") << "not a structure sheet";
    // Hiding clears column 1 and sets its width back to 15.
    ShowSymbols(book, "1", false);
    EXPECT_EQ(assets.Cell(1, 6).Text, "");
    EXPECT_EQ(assets.ColWidths[1], 15);
}

// Written onto each kind's own template from its catalog, the symbols are those the template has:
// the total of the balance sheets lands on its last position for every kind.
TEST(DirectAssignment, WritesEachKindsCatalogOntoItsTemplateRows) {
    for (const char* kind : {"1", "3", "4", "5"}) {
        SCOPED_TRACE(kind);
        TWorkbook book;
        ASSERT_TRUE(LoadDocumentFile(BILVOR_SOURCE_DIR "/data/" + TemplateFileName(kind), book).Ok());
        PrepareLoadedWorkbook(book, kind);
        using TFields = std::tuple<std::string, std::string, std::string, int, int>;
        std::map<std::tuple<std::string, int>, TFields> expected;
        for (const auto& sheet : book.Sheets)
            for (int row = 5; row < sheet->Rows(); ++row)
                if (TCellProps* props = sheet->OwnProps(2, row); props && !props->JPKsymb.empty()) {
                    expected[{sheet->Name, row}] = {props->JPKsymb, props->JPKtype, props->JPKnextsib,
                                                    props->Indent, props->FixedIndent};
                    props->JPKsymb = "";
                    props->JPKtype = "";
                    props->JPKnextsib = "";
                    props->Indent = 0;
                    props->FixedIndent = -1;
                }
        // The template must carry some symbols, or the test would check nothing.
        ASSERT_FALSE(expected.empty());
        // The micro balance sheet heads its assets and liabilities with rows of their own and puts each
        // total below its positions: the catalog in tree order does not fit it row by row.
        EXPECT_EQ(DirectAssignment(book, kind, BILVOR_SOURCE_DIR "/data"),
                  std::string(kind) == "4"
                      ? "Sekcja Bilans katalogu nie odpowiada wierszom arkusza Bilans: symbole "
                        "nie zostały zapisane."
                      : "");
        int written = 0;
        for (const auto& [key, fields] : expected) {
            const auto& [name, row] = key;
            const TCellProps& props = *book.FindSheet(name)->FindProps(2, row);
            // A row left empty was not written by the direct assignment, so it is skipped rather
            // than compared.
            if (props.JPKsymb.empty())
                continue; // a sheet the direct assignment does not write (notes, tax note, micro Bilans)
            ++written;
            EXPECT_EQ(
                (TFields{props.JPKsymb, props.JPKtype, props.JPKnextsib, props.Indent, props.FixedIndent}),
                fields)
                << name << " row " << row;
        }
        // More than 20 rows must be written back with exactly their template fields.
        EXPECT_GT(written, 20);
    }
}

TEST(DirectAssignment, AMissingCatalogStopsBeforeAnyCellChanges) {
    TWorkbook book;
    AddSheet(book, "Aktywa", 9);
    // A missing catalog returns a message, and row 5 of Aktywa still has no properties, so nothing
    // was written.
    EXPECT_NE(DirectAssignment(book, "1", "/nonexistent-folder"), "");
    EXPECT_EQ(book.FindSheet("Aktywa")->FindProps(2, 5), nullptr);
    // Kind 311 has no direct catalog name, so DirectAssignment returns an empty string without
    // reading a folder.
    EXPECT_EQ(DirectAssignment(book, "311", "/nonexistent-folder"), "")
        << "kinds without a catalog do nothing";
}

} // namespace
} // namespace bilvor
