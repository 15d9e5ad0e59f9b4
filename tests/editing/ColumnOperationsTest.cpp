/*
 * Tests the column commands: inserting a restated comparative column after a sheet's current-year
 * column, deleting a column, and switching restated columns on and off for a whole kind of
 * statement. The fixture builds Aktywa with an input column D, a formula, a text row and a heading
 * merged over C2:E2, plus two other sheets whose formulas read Aktywa. Inserting a column shifts
 * references to later columns on every sheet except those whose names start with "AF_", and
 * deleting marks references to the removed column with "#REF". The later tests load an example
 * file and the kinds' templates, and compare snapshots of values and formulas before and after a
 * toggle.
 */
#include "editor/editing/ColumnOperations.h"
#include "TestWorkbook.h"
#include "editor/base/Text.h"
#include "editor/document/DocumentReader.h"
#include "editor/formula/NumberDisplay.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace bilvor {
namespace {

class ColumnOperationsTest : public ::testing::Test {
protected:
    // Each test builds its own workbook: the three sheets below, added in this order.
    TTestWorkbook T;
    TUndoList Undo;
    TColumnOperations Columns{T.Book, T.Prompts, T.Recalculator, Undo};

    // Aktywa with an input column D and the previous year in E, read by a note and an analysis sheet.
    void SetUp() override {
        // Aktywa gets 7 columns and 9 rows. Each column's width is ten times its index, so a moved
        // or copied width shows which column it came from.
        TSheet& assets = T.AddSheet("Aktywa", 7, 9);
        T.AddSheet("nota_01");
        T.AddSheet("AF_wskazniki");
        for (int col = 0; col < assets.Columns(); ++col)
            assets.ColWidths[col] = 10 * col;
        // A distinctive maximum for column D, so copying it to the new column can be checked.
        assets.MaxColWidths[4] = 333;
        TCellProps& input = T.Props("Aktywa", "D5");
        input.CellFormat = 1;
        input.Editable = true;
        input.CellColor = kColourWhite;
        input.Bold = true;
        input.Alignment = EAlignment::Right;
        input.Top = {2, kColourSilver};
        T.Props("Aktywa", "D6").CellFormat = 1;
        T.Props("Aktywa", "D6").Formula = "=Range('Aktywa!D5')";
        T.Props("Aktywa", "B7").Text1 = "Komentarz";
        for (const char* address : {"C2", "D2", "E2"}) {
            TCellProps& merged = T.Props("Aktywa", address);
            merged.Merged = true;
            // The merged area is {left, top, right, bottom} = columns 3–5 of row 2, and every cell
            // in it carries the same bounds.
            std::tie(merged.MergLeft, merged.MergTop, merged.MergRight, merged.MergBottom) =
                std::tuple{3, 2, 5, 2};
        }
        T.Props("Aktywa", "C2").Base = true;
        T.Props("Aktywa", "C2").Text1 = "Nagłówek";
        T.Props("nota_01", "D3").Formula = "=Range('Aktywa!E5')+Range('Aktywa!D5')";
        T.Props("AF_wskazniki", "D3").Formula = "=Range('Aktywa!E5')";
    }
};

// The new column 5 copies the formats and width limits of column 4, shows "0,00" and has no
// formula. A formula reading D5 on its own row is carried over as reading E5, and it stays locked
// with a matching hint. Text rows stay empty and locked. nota_01's reference to the old E5 moves
// to F5, while AF_wskazniki keeps E5 and so now reads the restated column. The heading merge grows
// to C:F.
TEST_F(ColumnOperationsTest, RestatedColumnCopiesFormatsAndShiftsReferencesExceptAnalysis) {
    Columns.InsertRestatedColumn("Aktywa", 4);
    const TSheet& assets = T.Sheet("Aktywa");
    ASSERT_EQ(assets.Columns(), 8);
    const TCellProps& added = *assets.FindProps(5, 5);
    EXPECT_EQ(added.CellFormat, 1);
    EXPECT_TRUE(added.Bold);
    EXPECT_EQ(added.Alignment, EAlignment::Right);
    EXPECT_EQ(added.Top, (TBorder{2, kColourSilver}));
    EXPECT_TRUE(added.Formula.empty());
    EXPECT_EQ(assets.Cell(5, 5).Text, "0,00");
    EXPECT_EQ(assets.FindProps(5, 6)->Formula, "=Range('Aktywa!E5')")
        << "a sum of the current year sums the restated amounts";
    EXPECT_FALSE(assets.FindProps(5, 6)->Editable);
    EXPECT_EQ(assets.FindProps(5, 6)->Hint, "=Range('Aktywa!E5')");
    EXPECT_EQ(assets.Cell(5, 7).Text, "") << "text rows show no amount";
    EXPECT_FALSE(assets.FindProps(5, 7)->Editable) << "nor take one";
    EXPECT_EQ(assets.FindProps(5, 4)->Text1, "Stan na {DZIENB} – przekształcone dane porównawcze");
    EXPECT_EQ(assets.FindProps(5, 4)->Text2, "As at {DZIENB} – restated comparative data");
    EXPECT_EQ(assets.ColWidths[5], 40);
    EXPECT_EQ(assets.MaxColWidths[5], 333);
    EXPECT_EQ(assets.ColWidths[6], 50);
    EXPECT_EQ(assets.Cell(5, 0).Text, "E");
    EXPECT_EQ(assets.Cell(6, 0).Text, "F");
    EXPECT_EQ(T.Props("nota_01", "D3").Formula, "=Range('Aktywa!F5')+Range('Aktywa!D5')");
    EXPECT_EQ(T.Props("AF_wskazniki", "D3").Formula, "=Range('Aktywa!E5')");
    // The heading merged over C:E now spans C:F, the new cell included.
    for (int col = 3; col <= 6; ++col) {
        const TCellProps& merged = *assets.FindProps(col, 2);
        EXPECT_TRUE(merged.Merged) << col;
        EXPECT_EQ(std::tuple(merged.MergLeft, merged.MergRight), std::tuple(3, 6)) << col;
    }
    EXPECT_EQ(assets.DisplayText(5, 2, 0), "Nagłówek");

    // Deleting the inserted column with no question brings every shifted reference and the merge
    // back.
    EXPECT_TRUE(Columns.DeleteColumn("Aktywa", 5, false));
    EXPECT_EQ(T.Props("nota_01", "D3").Formula, "=Range('Aktywa!E5')+Range('Aktywa!D5')");
    EXPECT_EQ(T.Sheet("Aktywa").Columns(), 7);
    EXPECT_EQ(T.Sheet("Aktywa").FindProps(5, 2)->MergRight, 5);
}

// Only a formula that reads the current year of its own sheet is carried over; the others cannot
// know the restated amounts they would need, and the position is typed.
TEST_F(ColumnOperationsTest, RestatedColumnComputesOnlyWhatItsOwnColumnCanGive) {
    TSheet& profit = T.AddSheet("RZiS_p", 7, 13);
    const struct {
        const char* Formula;
        const char* Restated; // empty: an input
    } cases[] = {
        {"=Range('RZiS_p!D5')-Range('RZiS_p!D6')", "=Range('RZiS_p!E5')-Range('RZiS_p!E6')"},
        {"=SUM(RANGE( 'RZiS_p!D5' ):Range('RZiS_p!D6'))*2", "=Sum(Range('RZiS_p!E5'):Range('RZiS_p!E6'))*2"},
        {"=Range('RZiS_p!D5')+Range('nota_01!D3')", ""},
        {"=Range('RZiS_p!D5')-Range('RZiS_p!E5')", ""},
        {"=Range('RZiS_p!C5')", ""},
        {"=Range('RZiS_p!D5')+Range(D6)", ""},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        TCellProps& props = profit.Props(4, 5 + i);
        props.CellFormat = 1;
        props.Formula = cases[i].Formula;
    }
    Columns.InsertRestatedColumn("RZiS_p", 4);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].Formula);
        const TCellProps& restated = *profit.FindProps(5, 5 + i);
        EXPECT_EQ(restated.Formula, cases[i].Restated);
        EXPECT_EQ(restated.Editable, std::string(cases[i].Restated).empty());
        EXPECT_EQ(profit.Cell(5, 5 + i).Text, "0,00");
    }
    EXPECT_EQ(profit.FindProps(5, 4)->Text1, "{ROKB} przekształcone dane porównawcze");
}

TEST_F(ColumnOperationsTest, RestatedColumnInThousandsShowsWholeZeroAndTheYearHeading) {
    // Without grosze, the restated zero is shown as a whole "0", and the heading gets the
    // thousands suffix.
    T.Book.ZGroszami = false;
    TSheet& equity = T.AddSheet("Zestawienie_zm", 7, 9);
    equity.Props(3, 5).CellFormat = 1;
    Columns.InsertRestatedColumn("Zestawienie_zm", 3);
    EXPECT_EQ(equity.Cell(4, 5).Text, "0");
    EXPECT_EQ(equity.FindProps(4, 4)->Text1, "{ROKB} przekształcone dane porównawcze (w tys. zł)");
}

// Deleting column D takes the left cell of the D8:E8 merge. E8 moves into column 4 and is left as
// an unmerged single cell that keeps the merge's text. The heading shrinks from C:E to C:D, and C2
// stays its base. In nota_01, E5 shifts to D5, and the old D5 becomes a "#REF" reference.
TEST_F(ColumnOperationsTest, DeletingShrinksMergesAndUnmergesASingleCell) {
    TCellProps& left = T.Props("Aktywa", "D8");
    TCellProps& right = T.Props("Aktywa", "E8");
    for (TCellProps* cell : {&left, &right}) {
        cell->Merged = true;
        std::tie(cell->MergLeft, cell->MergTop, cell->MergRight, cell->MergBottom) = std::tuple{4, 8, 5, 8};
    }
    left.Base = true;
    left.Text1 = "Razem";
    ASSERT_TRUE(Columns.DeleteColumn("Aktywa", 4, false));
    const TSheet& assets = T.Sheet("Aktywa");
    EXPECT_FALSE(assets.FindProps(4, 8)->Merged);
    EXPECT_EQ(assets.FindProps(4, 8)->Text1, "Razem") << "the merge's text stays with its remaining cell";
    const TCellProps& heading = *assets.FindProps(3, 2);
    EXPECT_EQ(std::tuple(heading.MergLeft, heading.MergRight), std::tuple(3, 4));
    EXPECT_TRUE(heading.Base);
    EXPECT_EQ(T.Props("nota_01", "D3").Formula, "=Range('Aktywa!D5')+Range('#REF Aktywa!D5')");
}

// A formula that reads a cell of the deleted column fails where it stands, as any broken formula does,
// instead of reading the column that moved into its place; a reference to the column beyond follows it.
TEST_F(ColumnOperationsTest, AFormulaReadingADeletedColumnFailsInsteadOfReadingTheNextColumn) {
    T.Amount("Aktywa", "D5", "10000");
    T.Amount("Aktywa", "E5", "25000");
    T.Props("nota_01", "D3").CellFormat = 1;
    T.Props("AF_wskazniki", "D3").CellFormat = 1;
    T.Recalculator.RecalculateUntilStable();
    ASSERT_EQ(T.Val("nota_01", "D3"), "35000");
    ASSERT_TRUE(Columns.DeleteColumn("Aktywa", 4, false));
    EXPECT_EQ(T.Props("nota_01", "D3").Formula, "=Range('Aktywa!D5')+Range('#REF Aktywa!D5')");
    EXPECT_EQ(T.Shown("nota_01", "D3"), "\xE2\x80\x93");
    EXPECT_EQ(T.Props("AF_wskazniki", "D3").Formula, "=Range('Aktywa!D5')");
    EXPECT_EQ(T.Val("AF_wskazniki", "D3"), "25000");
}

// With AskFirst, one question is asked, and a No keeps the column. Without it, the column goes
// with no question. Deleting column 1 returns false.
TEST_F(ColumnOperationsTest, DeleteAsksWhenTheCallerAsksFirst) {
    struct TCase {
        bool AskFirst;
        std::vector<TPrompts::EAnswer> Answers;
        bool Removed;
        std::size_t Questions;
    };
    const TCase cases[] = {
        {true, {TPrompts::EAnswer::No}, false, 1},
        {true, {TPrompts::EAnswer::Yes}, true, 1},
        {false, {}, true, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.AskFirst);
        // Rebuilds the fixture for each case by clearing the sheets and running SetUp again; the
        // log is cleared separately, since SetUp does not touch Prompts.
        T.Book.Sheets.clear();
        SetUp();
        T.Prompts.Log.clear();
        T.Prompts.Answers.assign(c.Answers.begin(), c.Answers.end());
        const int before = T.Sheet("Aktywa").Columns();
        EXPECT_EQ(Columns.DeleteColumn("Aktywa", 6, c.AskFirst), c.Removed);
        EXPECT_EQ(T.Sheet("Aktywa").Columns(), before - (c.Removed ? 1 : 0));
        ASSERT_EQ(T.Prompts.Log.size(), c.Questions);
        if (c.Questions) {
            EXPECT_EQ(T.Prompts.Log[0].Text, "Czy na pewno chcesz usunąć kolumnę?");
        }
    }
    EXPECT_FALSE(Columns.DeleteColumn("Aktywa", 1, false));
}

// For each kind code, the restated column goes right after the listed current-year column of each
// of its sheets.
TEST(RestatedPlaces, EveryKindHasItsSheetsAfterTheCurrentYear) {
    using TPlaces = std::vector<std::pair<std::string, int>>;
    const std::map<std::string, TPlaces> expected = {
        {"1", {{"Aktywa", 4}, {"Pasywa", 4}, {"RZiS_p", 4}, {"RZiS_k", 4}, {"Zestawienie_zm", 3}}},
        {"3", {{"Aktywa", 4}, {"Pasywa", 4}, {"RZiS_p", 4}, {"RZiS_k", 4}, {"Zestawienie_zm", 3}}},
        {"311", {{"Aktywa", 4}, {"Pasywa", 4}, {"RZiS_p", 4}, {"RZiS_k", 4}, {"Zestawienie_zm", 3}}},
        {"4", {{"Bilans", 3}, {"RZiS_1", 3}, {"RZiS_2", 3}, {"Zestawienie_zm", 3}}},
        {"5", {{"Aktywa", 4}, {"Pasywa", 4}, {"RZiS_k", 4}, {"Zestawienie_zm", 3}}},
    };
    for (const auto& [kind, places] : expected) {
        TPlaces got;
        for (const auto& place : TColumnOperations::RestatedPlaces(*FindKind(kind)))
            got.emplace_back(place.Sheet, place.After);
        EXPECT_EQ(got, places) << kind;
    }
}

// Every cell's value and shown text, keyed by sheet and position.
using TValues = std::map<std::tuple<std::string, int, int>, std::pair<std::string, std::string>>;
// Keys every cell outside row 0 and column 0 by sheet and position, and stores its property value
// ("" without properties) with its shown text. For a sheet in insertedAfter, the column After + 1
// is skipped and later columns are keyed one column left. With After = 4, column 5 is skipped and
// column 6 is keyed as 5, so a snapshot taken after an insertion compares with one taken before.
TValues Values(const TWorkbook& book, const std::map<std::string, int>& insertedAfter = {}) {
    TValues values;
    for (const auto& sheet : book.Sheets) {
        const auto found = insertedAfter.find(sheet->Name);
        for (int row = 1; row < sheet->Rows(); ++row)
            for (int col = 1; col < sheet->Columns(); ++col) {
                if (found != insertedAfter.end() && col == found->second + 1)
                    continue;
                const int original = found != insertedAfter.end() && col > found->second ? col - 1 : col;
                const TCellProps* props = sheet->FindProps(col, row);
                values[{sheet->Name, original, row}] = {props ? props->Val : "", sheet->Cell(col, row).Text};
            }
    }
    return values;
}

// Keys every non-empty formula outside row 0 and column 0 by sheet and position.
std::map<std::tuple<std::string, int, int>, std::string> Formulas(const TWorkbook& book) {
    std::map<std::tuple<std::string, int, int>, std::string> formulas;
    for (const auto& sheet : book.Sheets)
        for (int row = 1; row < sheet->Rows(); ++row)
            for (int col = 1; col < sheet->Columns(); ++col)
                if (const TCellProps* props = sheet->FindProps(col, row); props && !props->Formula.empty())
                    formulas[{sheet->Name, col, row}] = props->Formula;
    return formulas;
}

// A delivered statement loaded and prepared as the editor does, with the column operations on it.
struct TLoadedStatement : TTestWorkbook {
    TUndoList Undo;
    TColumnOperations Columns{Book, Prompts, Recalculator, Undo};
    TLoadResult Loaded;

    TLoadedStatement(const std::string& path, const std::string& kind)
        : Loaded(LoadDocumentFile(path, Book)) {
        PrepareLoadedWorkbook(Book, kind);
    }
};

// Toggling on for the kind-1 example sets the variable to "TAK", heads every inserted column, and
// leaves every value outside the AF_ sheets as it was. The AF_ formulas are unchanged, so they now
// read the restated column. Toggling off sets "NIE" and restores both snapshots exactly, with no
// question asked.
TEST(RestatedColumns, KindOneExampleKeepsEveryValueThroughTakAndNie) {
    TLoadedStatement t(BILVOR_SOURCE_DIR "/data/examples/przyklad1.spfg1", "1");
    ASSERT_TRUE(t.Loaded.Ok()) << t.Loaded.Error;
    t.Recalculator.RecalculateUntilStable();
    const TValues before = Values(t.Book);
    const auto formulasBefore = Formulas(t.Book);
    ASSERT_NE(t.Sheet("Aktywa").Cell(4, 5).Text, "0,00") << "the example must hold amounts";

    // A placeholder entry whose removal shows that the toggle clears the undo list.
    t.Undo.Add({});
    const TKindInfo kind = *FindKind("1");
    t.Columns.ToggleRestatedColumns(kind);
    EXPECT_EQ(t.Book.Variables.Get("KolumnaPrzeksztalceniowa"), "TAK");
    EXPECT_TRUE(t.Undo.Empty());
    std::map<std::string, int> inserted;
    for (const auto& place : TColumnOperations::RestatedPlaces(kind)) {
        inserted[place.Sheet] = place.After;
        const TSheet& sheet = t.Sheet(place.Sheet);
        EXPECT_EQ(sheet.FindProps(place.After + 1, 4)->Text1.find("przekształcone dane porównawcze") !=
                      std::string::npos,
                  true)
            << place.Sheet;
    }
    // The financial analysis keeps its formulas, and so reads the restated comparatives in the
    // previous year's place; everything else shows what it showed.
    const auto analysis = [](const auto& value) { return StartsWith(std::get<0>(value.first), "AF_"); };
    TValues withoutAnalysis = before;
    std::erase_if(withoutAnalysis, analysis);
    TValues nowWithoutAnalysis = Values(t.Book, inserted);
    std::erase_if(nowWithoutAnalysis, analysis);
    EXPECT_EQ(nowWithoutAnalysis, withoutAnalysis);
    for (const auto& [at, formula] : formulasBefore)
        if (StartsWith(std::get<0>(at), "AF_")) {
            const auto [sheet, col, row] = at;
            EXPECT_EQ(t.Sheet(sheet).FindProps(col, row)->Formula, formula)
                << sheet << " " << col << "," << row;
        }

    t.Columns.ToggleRestatedColumns(kind);
    EXPECT_EQ(t.Book.Variables.Get("KolumnaPrzeksztalceniowa"), "NIE");
    EXPECT_EQ(Values(t.Book), before);
    EXPECT_EQ(Formulas(t.Book), formulasBefore);
    // The streamed message is evaluated only when the expectation fails, so front() is reached
    // only when the log is not empty.
    EXPECT_TRUE(t.Prompts.Log.empty()) << t.Prompts.Log.front().Text;
}

// With the same amounts typed into the current year and the restated column of every kind's
// template, every total and result of the restated column equals the current year's.
TEST(RestatedColumns, TotalsAndResultsFollowTheTypedRestatedAmounts) {
    for (const char* kindCode : {"1", "3", "4", "5"}) {
        SCOPED_TRACE(kindCode);
        TLoadedStatement t(BILVOR_SOURCE_DIR "/data/" + TemplateFileName(kindCode), kindCode);
        ASSERT_TRUE(t.Loaded.Ok()) << t.Loaded.Error;
        const TKindInfo kind = *FindKind(kindCode);
        t.Columns.ToggleRestatedColumns(kind);
        std::vector<TColumnOperations::TRestatedPlace> places;
        for (const auto& place : TColumnOperations::RestatedPlaces(kind))
            if (t.Book.FindSheet(place.Sheet))
                places.push_back(place);
        for (const auto& place : places) {
            TSheet& sheet = t.Sheet(place.Sheet);
            for (int row = 5; row < sheet.Rows() - 1; ++row) {
                const TCellProps& current = *sheet.FindProps(place.After, row);
                if (!current.IsNumber() || !current.Formula.empty())
                    continue;
                const std::string val = std::to_string(100 * (row * 13 + 7));
                for (const int col : {place.After, place.After + 1}) {
                    TCellProps& props = sheet.Props(col, row);
                    ASSERT_TRUE(props.Editable) << place.Sheet << " " << ColumnLetters(col) << row;
                    props.Val = val;
                    sheet.Cell(col, row).Text = *AmountShownText(val, true);
                }
            }
        }
        t.Recalculator.RecalculateUntilStable();
        int computed = 0;
        for (const auto& place : places) {
            const TSheet& sheet = t.Sheet(place.Sheet);
            const std::string heading = sheet.FindProps(place.After + 1, 4)->Text1;
            if (place.Sheet == "Aktywa" || place.Sheet == "Pasywa" || place.Sheet == "Bilans") {
                EXPECT_TRUE(StartsWith(heading, "Stan na {DZIENB}")) << heading;
            }
            for (int row = 5; row < sheet.Rows() - 1; ++row) {
                const TCellProps& current = *sheet.FindProps(place.After, row);
                if (!current.IsNumber())
                    continue;
                SCOPED_TRACE(place.Sheet + " row " + std::to_string(row) + " " + current.Formula);
                const TCellProps& restated = *sheet.FindProps(place.After + 1, row);
                EXPECT_EQ(restated.Val, current.Val);
                EXPECT_EQ(sheet.Cell(place.After + 1, row).Text, sheet.Cell(place.After, row).Text);
                if (!current.Formula.empty()) {
                    ++computed;
                    EXPECT_FALSE(restated.Editable);
                }
            }
        }
        EXPECT_GT(computed, 0);
        EXPECT_TRUE(t.Prompts.Log.empty()) << t.Prompts.Log.front().Text;
    }
}

// The file claims restated columns that it does not have. The toggle only resets the variable to
// "NIE", removes no column, and keeps every value.
TEST(RestatedColumns, AFileClaimingThemWithoutTheColumnsKeepsItsPreviousYear) {
    TLoadedStatement t(BILVOR_SOURCE_DIR "/data/examples/przyklad1.spfg1", "1");
    ASSERT_TRUE(t.Loaded.Ok()) << t.Loaded.Error;
    t.Recalculator.RecalculateUntilStable();
    t.Book.Variables.Set("KolumnaPrzeksztalceniowa", "TAK");
    const TValues before = Values(t.Book);
    std::map<std::string, int> columnsBefore;
    for (const auto& sheet : t.Book.Sheets)
        columnsBefore[sheet->Name] = sheet->Columns();

    t.Columns.ToggleRestatedColumns(*FindKind("1"));

    EXPECT_EQ(t.Book.Variables.Get("KolumnaPrzeksztalceniowa"), "NIE");
    for (const auto& sheet : t.Book.Sheets)
        EXPECT_EQ(sheet->Columns(), columnsBefore[sheet->Name]) << sheet->Name;
    EXPECT_EQ(Values(t.Book), before);
}

} // namespace
} // namespace bilvor
