/*
 * Tests ExportToExcel against TRecordedWorkbook, a sink that stores every write per worksheet so
 * each cell, column, row, merge and comment can be looked up afterwards. The fixture builds the
 * editor workbook through TTestWorkbook and exports it with or without formulas, either for all
 * sheets or for a chosen list. The checks cover cell kinds and formats, formulas written as values
 * with a comment, worksheet names, and sheets pulled in by formulas after a prompt. They also
 * cover the notes list dropping unused notes, row heights, progress reporting and cancellation.
 */
#include "editor/output/ExcelExport.h"

#include "FakePorts.h"
#include "TestWorkbook.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <tuple>

namespace bilvor {
namespace {

// A spreadsheet that keeps what was written to it.
class TRecordedWorkbook : public TExcelWorkbook {
public:
    // One recorded cell; a later write to the same cell replaces it.
    struct TWritten {
        std::string Kind; // "text", "number", "formula", "blank"
        std::string Text;
        double Value = 0;
        TExcelCellFormat Format;
    };
    struct TWorksheet {
        std::string Name;
        // Keys are zero-based, while Cell() takes a one-based address such as D7 and subtracts
        // one.
        std::map<std::pair<int, int>, TWritten> Cells; // (row, col) from 0
        // Column index to the width and hidden flag passed to SetColumn.
        std::map<int, std::pair<double, bool>> Columns;
        std::map<int, std::pair<double, bool>> Rows; // height in points, hidden
        // Merged ranges as first row, first column, last row and last column, all zero-based.
        std::vector<std::tuple<int, int, int, int>> Merges;
        std::map<std::pair<int, int>, std::string> Comments;
    };
    std::vector<TWorksheet> Sheets;
    bool Closed = false;

    // Every later write goes to Sheets.back(), so the export must add a worksheet before writing
    // into it.
    bool AddWorksheet(const std::string& name) override {
        Sheets.push_back({name, {}, {}, {}, {}, {}});
        return true;
    }
    void SetColumn(int col, double width, bool hidden) override {
        Sheets.back().Columns[col] = {width, hidden};
    }
    void SetRow(int row, double height, bool hidden) override { Sheets.back().Rows[row] = {height, hidden}; }
    void WriteText(int row, int col, const std::string& text, const TExcelCellFormat& format) override {
        Sheets.back().Cells[{row, col}] = {"text", text, 0, format};
    }
    void WriteNumber(int row, int col, double value, const TExcelCellFormat& format) override {
        Sheets.back().Cells[{row, col}] = {"number", {}, value, format};
    }
    void WriteFormula(int row, int col, const std::string& formula, double cached,
                      const TExcelCellFormat& format) override {
        Sheets.back().Cells[{row, col}] = {"formula", formula, cached, format};
    }
    void WriteBlank(int row, int col, const TExcelCellFormat& format) override {
        Sheets.back().Cells[{row, col}] = {"blank", {}, 0, format};
    }
    void Merge(int firstRow, int firstCol, int lastRow, int lastCol, const TExcelCellFormat&) override {
        Sheets.back().Merges.emplace_back(firstRow, firstCol, lastRow, lastCol);
    }
    void WriteComment(int row, int col, const std::string& text) override {
        Sheets.back().Comments[{row, col}] = text;
    }
    std::string Close() override {
        // Recording the close lets the tests check that the file is finished, after success and
        // after cancellation alike.
        Closed = true;
        return {};
    }

    const TWorksheet& Sheet(const std::string& name) const {
        for (const TWorksheet& sheet : Sheets)
            if (sheet.Name == name)
                return sheet;
        // An unknown name throws, so a missing worksheet fails the test instead of comparing
        // against nothing.
        throw std::out_of_range("no worksheet " + name);
    }
    // The cell at a spreadsheet address ("D7").
    const TWritten* Cell(const std::string& sheet, const std::string& address) const {
        // ParseCellAddress gives one-based row and column. The tests pass only well-formed
        // addresses, since the result is used directly.
        const auto at = ParseCellAddress(address);
        const auto& cells = Sheet(sheet).Cells;
        const auto found = cells.find({at->Row - 1, at->Col - 1});
        // nullptr means the export wrote nothing there, which is how merged-over and dropped cells
        // are checked.
        return found == cells.end() ? nullptr : &found->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const TWorksheet& sheet : Sheets)
            names.push_back(sheet.Name);
        return names;
    }
};

// "HH:mm:ss".
bool ParseTimeOfDay(const std::string& text) {
    // Checks the length, both colons and the first and last digits. That is enough to tell a clock
    // time from other progress text.
    return text.size() == 8 && text[2] == ':' && text[5] == ':' && std::isdigit(text[0]) &&
           std::isdigit(text[7]);
}

// Reports cancellation every time it is asked, so the export is stopped at once.
class TCancellingProgress : public TNullProgress {
public:
    bool Cancelled() const override { return true; }
};

class ExcelExportTest : public ::testing::Test {
protected:
    // An empty chosen list exports every sheet; otherwise OnlyChosen limits the export to those
    // sheet indexes.
    TExcelExportResult Export(bool formulas, std::vector<int> chosen = {}) {
        TExcelExportOptions options;
        options.Formulas = formulas;
        options.OnlyChosen = !chosen.empty();
        options.Chosen = std::move(chosen);
        options.Caption = "Sprawozdanie";
        TNullProgress progress;
        return ExportToExcel(w.Book, options, Target, w.Prompts, progress);
    }

    TTestWorkbook w;
    TRecordedWorkbook Target;
};

TEST_F(ExcelExportTest, WritesAmountsFormulasAndTextsWithTheirLook) {
    w.AddSheet("Aktywa");
    w.Amount("Aktywa", "D7", "123456");
    w.Amount("Aktywa", "D8", "-5000");
    // Amounts are held in hundredths, so D7 is 1234.56 and D8 is -50.00. DoRound wraps the sum in
    // ROUND(...,0), and its cached value is 1184.56 rounded to 1185.
    TCellProps& sum = w.Formula("Aktywa", "D9", "=RANGE('Aktywa!D7')+RANGE('Aktywa!D8')");
    sum.DoRound = true;
    sum.Bold = true;
    w.Recalculate("Aktywa", "D9");
    w.Amount("Aktywa", "D10", "0");
    // Clearing the text leaves an amount cell that shows nothing.
    w.Cell("Aktywa", "D10").Text.clear();
    TCellProps& heading = w.Text("Aktywa", "B2", "Bilans na {ROKA}");
    heading.Alignment = EAlignment::Centre;
    heading.Top.Width = 1;
    heading.Bottom.Width = 2;
    // Joins B2 to D2, recorded zero-based as (1,1,1,3). C2, inside the merge, is not written at
    // all.
    w.Sheet("Aktywa").MergeCells(2, 2, 4, 2);
    w.Props("Aktywa", "B7").Indent = 20;
    // 300 pixels divided by 7 gives 42 with the remainder dropped. Column 3, at 0 pixels, is
    // written hidden.
    w.Sheet("Aktywa").ColWidths[2] = 300;
    w.Sheet("Aktywa").ColWidths[3] = 0;

    const TExcelExportResult result = Export(true);

    ASSERT_EQ(result.Outcome, TExcelExportResult::EOutcome::Written);
    EXPECT_TRUE(Target.Closed);
    const TRecordedWorkbook::TWritten* d9 = Target.Cell("Aktywa", "D9");
    ASSERT_NE(d9, nullptr);
    EXPECT_EQ(d9->Kind, "formula");
    EXPECT_EQ(d9->Text, "=ROUND(Aktywa!D7+Aktywa!D8,0)");
    EXPECT_DOUBLE_EQ(d9->Value, 1185);
    EXPECT_TRUE(d9->Format.Bold);
    EXPECT_EQ(d9->Format.NumberFormat, "#,##0.00");
    const TRecordedWorkbook::TWritten* d7 = Target.Cell("Aktywa", "D7");
    EXPECT_EQ(d7->Kind, "number");
    EXPECT_DOUBLE_EQ(d7->Value, 1234.56);
    // An empty amount is the number 0 in the amount format.
    const TRecordedWorkbook::TWritten* d10 = Target.Cell("Aktywa", "D10");
    EXPECT_EQ(d10->Kind, "number");
    EXPECT_DOUBLE_EQ(d10->Value, 0);
    EXPECT_EQ(d10->Format.NumberFormat, "#,##0.00");
    // Texts with the placeholders filled in, wrapped at the top; merged with the base content.
    const TRecordedWorkbook::TWritten* b2 = Target.Cell("Aktywa", "B2");
    EXPECT_EQ(b2->Text, "Bilans na 2023");
    EXPECT_TRUE(b2->Format.Top && b2->Format.Wrap);
    EXPECT_EQ(b2->Format.Horizontal, EAlignment::Centre);
    EXPECT_TRUE(b2->Format.BorderTop && b2->Format.BorderBottom);
    EXPECT_FALSE(b2->Format.BorderLeft || b2->Format.BorderRight);
    EXPECT_EQ(Target.Sheet("Aktywa").Merges, (std::vector<std::tuple<int, int, int, int>>{{1, 1, 1, 3}}));
    EXPECT_EQ(Target.Cell("Aktywa", "C2"), nullptr);
    // An indent of 20 levels is written as 15, the most the spreadsheet shows, and kept so.
    EXPECT_EQ(Target.Cell("Aktywa", "B7")->Format.Indent, 15);
    EXPECT_EQ(w.Props("Aktywa", "B7").Indent, 15);
    EXPECT_EQ(result.ClampedIndents, 1);
    // Widths are pixels / 7; a column of width 0 is written hidden, so that formulas still read it.
    EXPECT_EQ(Target.Sheet("Aktywa").Columns.at(1), std::make_pair(42.0, false));
    EXPECT_EQ(Target.Sheet("Aktywa").Columns.at(2), std::make_pair(0.0, true));
}

TEST_F(ExcelExportTest, WritesOnlyValuesWhenAskedAndNotesFormulasAsValuesWithTheReason) {
    w.AddSheet("Aktywa");
    w.Amount("Aktywa", "D7", "1000");
    // ABS is refused by the formula translation. With formulas on, D8 is therefore written as its
    // value and gets a comment holding the editor formula.
    w.Formula("Aktywa", "D8", "=ABS(RANGE('Aktywa!D7'))");
    w.Recalculate("Aktywa", "D8");
    w.Formula("Aktywa", "D9", "=RANGE('Aktywa!D7')*2");
    w.Recalculate("Aktywa", "D9");

    ASSERT_EQ(Export(false).Outcome, TExcelExportResult::EOutcome::Written);
    // With formulas off every formula cell is a plain number: 1000 hundredths doubled is 20.00,
    // and no comments are added.
    EXPECT_EQ(Target.Cell("Aktywa", "D9")->Kind, "number");
    EXPECT_DOUBLE_EQ(Target.Cell("Aktywa", "D9")->Value, 20);
    EXPECT_TRUE(Target.Sheet("Aktywa").Comments.empty());

    // The recorder is reset so that the second export is checked on its own writes.
    Target = TRecordedWorkbook();
    const TExcelExportResult result = Export(true);
    EXPECT_EQ(Target.Cell("Aktywa", "D9")->Kind, "formula");
    const TRecordedWorkbook::TWritten* d8 = Target.Cell("Aktywa", "D8");
    EXPECT_EQ(d8->Kind, "number");
    EXPECT_DOUBLE_EQ(d8->Value, 10);
    ASSERT_EQ(result.ValueCells.size(), 1u);
    EXPECT_EQ(result.ValueCells[0].Sheet + "!" + result.ValueCells[0].Address, "Aktywa!D8");
    // Comment key (7,3) is D8 in zero-based form.
    EXPECT_NE(Target.Sheet("Aktywa").Comments.at({7, 3}).find("=ABS(RANGE('Aktywa!D7'))"), std::string::npos);
}

TEST_F(ExcelExportTest, FailedFormulaIsWrittenAsZeroAndReported) {
    w.AddSheet("Aktywa");
    // B7 holds text, so the formula reading it cannot be computed.
    w.Text("Aktywa", "B7", "abc");
    w.Formula("Aktywa", "D7", "=RANGE('Aktywa!B7')+1");
    w.Recalculate("Aktywa", "D7");
    const TExcelExportResult result = Export(true);
    // The failed formula becomes the number 0 and is listed in ValueCells, as a refused formula
    // is.
    EXPECT_EQ(Target.Cell("Aktywa", "D7")->Kind, "number");
    EXPECT_DOUBLE_EQ(Target.Cell("Aktywa", "D7")->Value, 0);
    ASSERT_EQ(result.ValueCells.size(), 1u);
}

TEST_F(ExcelExportTest, NamesWorksheetsSafelyAndUniquely) {
    w.AddSheet("Aktywa");
    w.AddSheet("AKTYWA");
    w.AddSheet("Arkusz2");
    w.AddSheet("nota_7").NoteLabel = "Nota 12";
    TSheet& leftOut = w.AddSheet("nota_9");
    leftOut.NoteLabel = "Nota 14";
    leftOut.Enabled = false;
    w.AddSheet("a[b]:c*d?e/f\\g");
    w.AddSheet("'Cytat'");
    w.AddSheet(std::string(40, 'x'));
    w.AddSheet(std::string(33, 'x'));
    w.AddSheet("History");
    w.AddSheet("Źródła środków");
    std::vector<int> all(static_cast<std::size_t>(w.Book.SheetCount()));
    for (int i = 0; i < w.Book.SheetCount(); ++i)
        all[i] = i;
    // A name that differs only in case from an earlier one gets " (2)", and "Arkusz2" and
    // "History" get a numbered suffix even without a clash. A note takes its NoteLabel,
    // lower-cased with the blank made an underscore, and a disabled note gains X. Brackets, colon,
    // star, question mark, slashes and quotes become underscores, and Polish letters stay.
    const std::vector<std::string> expected = {
        "Aktywa",      "AKTYWA (2)",         "Arkusz2 (1)",
        "nota_12",     "nota_14X",           "a_b__c_d_e_f_g",
        "_Cytat_",     std::string(31, 'x'), std::string(27, 'x') + " (2)",
        "History (2)", "Źródła środków"};
    EXPECT_EQ(ExcelWorksheetNames(w.Book, all), expected);
}

TEST_F(ExcelExportTest, FormulasBringInTheSheetsTheyReadAfterTheQuestion) {
    w.AddSheet("Aktywa");
    w.AddSheet("RZiS");
    w.AddSheet("Noty");
    w.AddSheet("Inny");
    w.Amount("Noty", "D5", "700");
    w.Formula("RZiS", "D5", "=RANGE('Noty!D5')");
    w.Recalculate("RZiS", "D5");
    w.Formula("Aktywa", "D5", "=RANGE('RZiS!D5')*2");
    w.Recalculate("Aktywa", "D5");

    // Aktywa reads RZiS, which reads Noty. Answering No to the single question cancels before any
    // worksheet is written.
    w.Prompts.Answers = {TPrompts::EAnswer::No};
    EXPECT_EQ(Export(true, {0}).Outcome, TExcelExportResult::EOutcome::Cancelled);
    EXPECT_TRUE(Target.Sheets.empty());
    ASSERT_EQ(w.Prompts.Texts("ask").size(), 1u);
    EXPECT_NE(w.Prompts.Texts("ask")[0].find("Aby kontynuować eksport z formułami wybierz Tak."),
              std::string::npos);

    // Answering Yes adds the read sheets after the chosen one, in the order they are reached. Inny
    // is read by nothing and stays out.
    w.Prompts.Answers = {TPrompts::EAnswer::Yes};
    const TExcelExportResult result = Export(true, {0});
    ASSERT_EQ(result.Outcome, TExcelExportResult::EOutcome::Written);
    EXPECT_EQ(Target.Names(), (std::vector<std::string>{"Aktywa", "RZiS", "Noty"}));
    EXPECT_EQ(result.AddedSheets, (std::vector<std::string>{"RZiS", "Noty"}));
    EXPECT_EQ(Target.Cell("Aktywa", "D5")->Text, "=ROUND(RZiS!D5*2,2)");
    EXPECT_EQ(Target.Cell("RZiS", "D5")->Text, "=Noty!D5");

    // Without formulas nothing is asked and only the chosen sheet is written.
    Target = TRecordedWorkbook();
    ASSERT_EQ(Export(false, {0}).Outcome, TExcelExportResult::EOutcome::Written);
    EXPECT_EQ(Target.Names(), std::vector<std::string>{"Aktywa"});
}

TEST_F(ExcelExportTest, NotesListKeepsTheHeadingAndTheNotesInUse) {
    TSheet& list = w.AddSheet("Wykaz_not", 8, 9);
    for (int row = 1; row < 9; ++row)
        w.Text("Wykaz_not", "B" + std::to_string(row), "wiersz " + std::to_string(row));
    // Only selection 1 keeps a note row. Rows 5 and 7, with 2 and 0, are left out, and the rows
    // below move up, so rows 4, 6 and 8 land on 4, 5 and 6.
    for (const auto& [row, selection] : std::map<int, int>{{4, 1}, {5, 2}, {6, 1}, {7, 0}, {8, 1}})
        list.Props(2, row).NoteSel = selection;
    // F4 is not written, so the list's columns stop before F.
    w.Text("Wykaz_not", "F4", "poza czterema kolumnami");
    w.AddSheet("Aktywa");
    w.Formula("Aktywa", "D5", "=RANGE('Wykaz_not!D6')");
    w.Amount("Wykaz_not", "D6", "100");
    w.Recalculate("Aktywa", "D5");

    Export(true);
    std::vector<std::string> column;
    for (int row = 1; row <= 8; ++row) {
        const TRecordedWorkbook::TWritten* cell = Target.Cell("Wykaz_not", "B" + std::to_string(row));
        column.push_back(cell ? cell->Text : "");
    }
    EXPECT_EQ(column, (std::vector<std::string>{"wiersz 1", "wiersz 2", "", "wiersz 4", "wiersz 6",
                                                "wiersz 8", "", ""}));
    EXPECT_EQ(Target.Cell("Wykaz_not", "F4"), nullptr);
    // References follow the rows as they are written.
    EXPECT_EQ(Target.Cell("Aktywa", "D5")->Text, "=Wykaz_not!D5");
}

TEST_F(ExcelExportTest, RowsKeepTheirHeightsAndHiddenRowsStayHidden) {
    TSheet& aktywa = w.AddSheet("Aktywa", 8, 6);
    // RowHeights is one-based, and each height is written at three quarters. So 40 gives 30
    // points, 32 gives 24, and rows with no height get 18.
    aktywa.RowHeights[3] = 40;
    aktywa.RowHeights[4] = 32;
    // The HiddenRow flag in column 1 hides the whole row, which keeps its height.
    aktywa.Props(1, 4).HiddenRow = true;
    TSheet& list = w.AddSheet("Wykaz_not", 8, 9);
    for (const auto& [row, selection] : std::map<int, int>{{4, 1}, {5, 0}, {6, 1}, {7, 0}, {8, 1}})
        list.Props(2, row).NoteSel = selection;
    // Row 6 moves up to zero-based row 4 with 60 × 0.75 = 45. Row 8, with height 0, lands on row 5
    // and is written hidden.
    list.RowHeights[6] = 60;
    list.RowHeights[8] = 0;

    Export(false);
    using TRows = std::map<int, std::pair<double, bool>>;
    EXPECT_EQ(
        Target.Sheet("Aktywa").Rows,
        (TRows{{0, {18, false}}, {1, {18, false}}, {2, {30, false}}, {3, {24, true}}, {4, {18, false}}}));
    // The rows of the notes not in use close up, and the rows written keep their own heights.
    EXPECT_EQ(Target.Sheet("Wykaz_not").Rows, (TRows{{0, {18, false}},
                                                     {1, {18, false}},
                                                     {2, {18, false}},
                                                     {3, {18, false}},
                                                     {4, {45, false}},
                                                     {5, {0, true}}}));
}

TEST_F(ExcelExportTest, TextFormulaOfANamedValueShowsItsValue) {
    w.AddSheet("Aktywa");
    // A formula that only names a value is written as text holding the value the editor computed,
    // not as a formula.
    w.Formula("Aktywa", "C4", "=ROKAPLN", 0);
    w.Recalculate("Aktywa", "C4");
    Export(true);
    EXPECT_EQ(Target.Cell("Aktywa", "C4")->Kind, "text");
    EXPECT_EQ(Target.Cell("Aktywa", "C4")->Text, "2023");
}

TEST_F(ExcelExportTest, ProgressShowsTheTimeStillNeeded) {
    w.AddSheet("Aktywa", 8, 400);
    TRecordingProgress progress;
    const TExcelExportResult result =
        ExportToExcel(w.Book, TExcelExportOptions{}, Target, w.Prompts, progress);
    ASSERT_EQ(result.Outcome, TExcelExportResult::EOutcome::Written);
    ASSERT_FALSE(progress.Events.empty());
    // Rows 1 to 399 of columns 1 to 7 are visited.
    EXPECT_EQ(progress.Events.front(),
              "start Eksport do Excela | Eksport arkuszy do pliku programu Excel | 2793");
    EXPECT_EQ(progress.Events.back(), "finish");
    int lastStep = 0;
    int predictions = 0;
    for (const std::string& event : progress.Events) {
        if (event.rfind("step ", 0) == 0) {
            EXPECT_GT(std::stoi(event.substr(5)), lastStep);
            lastStep = std::stoi(event.substr(5));
        }
        if (event.rfind("text 1 Przewidywany czas zakończenia: ", 0) == 0) {
            ++predictions;
            EXPECT_TRUE(ParseTimeOfDay(event.substr(event.rfind(' ') + 1))) << event;
        }
    }
    EXPECT_GT(predictions, 1);
    EXPECT_LE(lastStep, 2793);
}

TEST_F(ExcelExportTest, StoppingTheProgressFailsWithTheMessage) {
    w.AddSheet("Aktywa", 8, 400);
    TExcelExportOptions options;
    TCancellingProgress progress;
    // A progress that always reports cancellation makes the export fail with kExcelExportFailed,
    // and the target is still closed.
    const TExcelExportResult result = ExportToExcel(w.Book, options, Target, w.Prompts, progress);
    EXPECT_EQ(result.Outcome, TExcelExportResult::EOutcome::Failed);
    EXPECT_EQ(result.Error, kExcelExportFailed);
    EXPECT_TRUE(Target.Closed);
}

} // namespace
} // namespace bilvor
