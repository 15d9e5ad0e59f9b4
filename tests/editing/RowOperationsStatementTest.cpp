// Rows added to and removed from a whole delivered statement: the figures of every sheet follow,
// and the file written afterwards reads back as it was written.
#include "ScriptedRowDialogs.h"
#include "TestWorkbook.h"
#include "editor/base/Text.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"
#include "editor/editing/CellEdit.h"
#include "editor/editing/RowOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <tuple>

namespace bilvor {
namespace {

// Holds the stored value, the displayed text and the formula of one cell; defaulted equality lets
// whole-workbook snapshots be compared cell by cell.
struct TCellState {
    std::string Val, Shown, Formula;
    friend bool operator==(const TCellState&, const TCellState&) = default;
    friend std::ostream& operator<<(std::ostream& out, const TCellState& c) {
        return out << "[" << c.Val << "|" << c.Shown << "|" << c.Formula << "]";
    }
};
using TCells = std::map<std::tuple<std::string, int, int>, TCellState>;

// Every cell's value, shown text and formula.
TCells Cells(const TWorkbook& book) {
    // The map is keyed by (sheet name, column, row), so two snapshots line up cell by cell even
    // when they were taken at different times.
    TCells cells;
    for (const auto& sheet : book.Sheets)
        for (int row = 0; row < sheet->Rows(); ++row)
            for (int col = 0; col < sheet->Columns(); ++col) {
                const TCellProps* props = sheet->FindProps(col, row);
                // A cell without properties records empty value and formula, so it compares equal
                // to another cell without properties.
                cells[{sheet->Name, col, row}] = {props ? props->Val : "", sheet->Cell(col, row).Text,
                                                  props ? props->Formula : ""};
            }
    return cells;
}

// The cells that differ, for a readable failure.
std::vector<std::string> Differences(const TCells& expected, const TCells& actual) {
    std::vector<std::string> out;
    // Walks the expected cells and reports each one that is missing or different as "sheet!address
    // old -> new".
    for (const auto& [key, cell] : expected) {
        const auto found = actual.find(key);
        if (found == actual.end() || !(found->second == cell)) {
            std::ostringstream text;
            text << std::get<0>(key) << "!" << ColumnLetters(std::get<1>(key)) << std::get<2>(key) << " "
                 << cell << " -> " << (found == actual.end() ? TCellState{"(brak)", "", ""} : found->second);
            out.push_back(text.str());
        }
    }
    // A snapshot with extra cells shows up only as a count mismatch, because the loop above walks
    // the expected cells alone.
    if (expected.size() != actual.size())
        out.push_back("cells: " + std::to_string(expected.size()) + " -> " + std::to_string(actual.size()));
    return out;
}

// Members are built in declaration order after the base class, so Rows binds to the base's Book,
// Prompts and Recalculator before the example file is loaded into Book.
struct TLoadedStatement : TTestWorkbook {
    TScriptedRowDialogs Dialogs;
    TUndoList Undo;
    TRowOperations Rows{Book, Prompts, Dialogs, Recalculator, Undo};
    TLoadResult Loaded;

    explicit TLoadedStatement(const std::string& path) : Loaded(LoadDocumentFile(path, Book)) {
        // The loaded book is prepared and recalculated until stable, so snapshots taken right
        // after construction hold settled figures.
        PrepareLoadedWorkbook(Book, "1");
        Recalculator.RecalculateUntilStable();
    }
};

TEST(StatementRows, ADetailLineUnderAnAssetGroupAddsUpAndLeavesNothingBehindWhenDeleted) {
    TLoadedStatement t(BILVOR_SOURCE_DIR "/data/examples/przyklad1.spfg1");
    ASSERT_TRUE(t.Loaded.Ok()) << t.Loaded.Error;
    TSheet& assets = t.Sheet("Aktywa");
    // Row 12 of the example carries a detail symbol, and the new row is added under it.
    ASSERT_EQ(assets.FindProps(2, 12)->JPKsymb, "Aktywa_A_II_1");
    const TCells before = Cells(t.Book);
    const long long group = std::stoll(assets.FindProps(4, 12)->Val);
    const long long fixedAssets = std::stoll(assets.FindProps(4, 5)->Val);
    // The sheet's total sits on the second-to-last row; after one insertion it is one row lower,
    // as the check on totalRow + 1 expects.
    const int totalRow = assets.Rows() - 2;
    ASSERT_EQ(assets.FindProps(2, totalRow)->JPKsymb, "Aktywa");
    const long long total = std::stoll(assets.FindProps(4, totalRow)->Val);

    // Scripted answer to the placement dialog: place the row as a child and add it to the sums.
    // The same pattern appears in RowOperationsTest.
    t.Dialogs.Places.push_back(TNewRowPlace{true, true});
    ASSERT_EQ(t.Rows.AddRow("Aktywa", 12), 13);
    EXPECT_EQ(assets.FindProps(2, 13)->JPKsymb, "PozycjaUszczegolawiajaca_1");
    EXPECT_EQ(assets.FindProps(2, 13)->Indent, 5);
    // "1 234,56" is typed as a user would type it and stored as 123456 hundredths. That amount
    // must then show up in the group (row 12), in fixed assets (row 5) and in the shifted total.
    const TCellEditResult typed =
        CommitTypedText(t.Book, assets, 4, 13, assets.Cell(4, 13).Text, "1 234,56", t.Undo, t.Recalculator);
    ASSERT_TRUE(typed.Changed) << typed.Refusal;
    t.Recalculate("Aktywa", "D13");
    EXPECT_EQ(std::stoll(assets.FindProps(4, 12)->Val), group + 123456);
    EXPECT_EQ(std::stoll(assets.FindProps(4, 5)->Val), fixedAssets + 123456);
    EXPECT_EQ(std::stoll(assets.FindProps(4, totalRow + 1)->Val), total + 123456);
    // Whatever reads the totals on other sheets has followed: a full recalculation changes nothing.
    const TCells incremental = Cells(t.Book);
    t.Recalculator.RecalculateUntilStable();
    EXPECT_EQ(Differences(incremental, Cells(t.Book)), std::vector<std::string>{});

    // DeleteRow asks one question here; answering Yes must bring every cell of every sheet back to
    // the snapshot taken before the row was added.
    t.Prompts.Answers.push_back(TPrompts::EAnswer::Yes);
    ASSERT_TRUE(t.Rows.DeleteRow("Aktywa", 13, false, {}));
    EXPECT_EQ(Differences(before, Cells(t.Book)), std::vector<std::string>{});
}

// The dependent lists that an insertion or a deletion moves, and fills for a new row, are the lists a
// rebuild from every formula makes: for rows read from other sheets, within sums, and at the foot of a
// sheet, on the delivered example, first through the maintenance pass alone, then through the
// row commands.
TEST(StatementRows, DependentListsFollowingARowAreThoseARebuildMakes) {
    TLoadedStatement t(BILVOR_SOURCE_DIR "/data/examples/przyklad1.spfg1");
    ASSERT_TRUE(t.Loaded.Ok()) << t.Loaded.Error;
    struct TCase {
        const char* Sheet;
        int Row;
        EShiftDirection Direction;
    };
    // Each case is an insertion or deletion on one sheet. The last case inserts near the foot of
    // Pasywa, so the totals below the shifted row are covered.
    for (const TCase& c :
         {TCase{"Aktywa", 12, EShiftDirection::Insert}, TCase{"Aktywa", 13, EShiftDirection::Delete},
          TCase{"Aktywa", 5, EShiftDirection::Insert}, TCase{"Pasywa", 9, EShiftDirection::Delete},
          TCase{"RZiS_p", 7, EShiftDirection::Insert}, TCase{"nota_02", 6, EShiftDirection::Delete},
          TCase{"Pasywa", t.Sheet("Pasywa").Rows() - 3, EShiftDirection::Insert}}) {
        SCOPED_TRACE(std::string(c.Sheet) + " " + std::to_string(c.Row));
        TSheet& sheet = t.Sheet(c.Sheet);
        const TShift shift{sheet.Name, c.Row, c.Direction, EShiftAxis::Rows};
        // An insertion after row c.Row puts the new row at c.Row + 1, while a deletion removes
        // c.Row itself; the shift is described by c.Row either way.
        if (c.Direction == EShiftDirection::Insert)
            sheet.InsertRows(c.Row + 1, 1);
        else
            sheet.RemoveRows(c.Row, 1);
        // Rewrites every formula for the shift. The result says whether the dependent lists may
        // simply follow; FollowRowShift is passed that result.
        const bool follow = RewriteWorkbookReferences(t.Book, shift);
        EXPECT_TRUE(follow) << "the example's formulas need no rebuild";
        t.Recalculator.FollowRowShift(shift, follow);
        const TDependentLists followed = DependentLists(t.Book);
        t.Recalculator.RebuildDependents();
        // The lists the maintenance pass left must equal the lists a full rebuild from the
        // formulas makes.
        EXPECT_EQ(followed, DependentLists(t.Book));
    }

    t.Dialogs.Places.push_back(TNewRowPlace{true, true});
    ASSERT_EQ(t.Rows.AddRow("Aktywa", 12), 13);
    ASSERT_EQ(t.Rows.InsertRowAfter("Pasywa", 10), 11);
    const TDependentLists followed = DependentLists(t.Book);
    t.Recalculator.RebuildDependents();
    EXPECT_EQ(followed, DependentLists(t.Book));
    // One Yes is queued for each of the two deletions that follow.
    t.Prompts.Answers.assign(2, TPrompts::EAnswer::Yes);
    ASSERT_TRUE(t.Rows.DeleteRow("Aktywa", 13, false, {}));
    // The {true, false} argument is the same one that lets a structure row be deleted in
    // RowOperationsTest.
    ASSERT_TRUE(t.Rows.DeleteRow("Pasywa", 11, false, {true, false}));
    const TDependentLists afterDeletion = DependentLists(t.Book);
    t.Recalculator.RebuildDependents();
    EXPECT_EQ(afterDeletion, DependentLists(t.Book));
}

// Save, load and save again: the same text.
void ExpectSaveIsAFixedPoint(const TWorkbook& book) {
    // Both writes use the same header, so any difference between the two texts comes from the
    // workbook itself.
    const TDocumentHeader header{104, "Duze2016"};
    const std::string first = WriteDocumentText(book, header);
    TTestWorkbook reread;
    const TReadReport report = ReadDocumentText(first, reread.Book);
    EXPECT_FALSE(report.HasErrors()) << (report.LineErrors.empty() ? "" : report.LineErrors.front());
    // The reread book is prepared the same way the loaded example was, so the second write sees an
    // equivalent book.
    PrepareLoadedWorkbook(reread.Book, "1");
    // As opening does: the dependent lists, which the file keeps, come from the formulas.
    reread.Recalculator.RebuildDependents();
    const std::vector<std::string> before = Split(first, '\n');
    const std::vector<std::string> after = Split(WriteDocumentText(reread.Book, header), '\n');
    // std::mismatch finds the first differing line. The failure message prints the line's index
    // and both texts, or "(end)" where one text is shorter.
    const auto differs = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    EXPECT_TRUE(differs.first == before.end() && differs.second == after.end())
        << "line " << (differs.first - before.begin()) << ": "
        << (differs.first == before.end() ? "(end)" : *differs.first) << " -> "
        << (differs.second == after.end() ? "(end)" : *differs.second);
}

TEST(StatementRows, RowsAroundMergesHiddenRowsAndTheLastRowKeepTheFileWhole) {
    TLoadedStatement t(BILVOR_SOURCE_DIR "/data/examples/przyklad1.spfg1");
    ASSERT_TRUE(t.Loaded.Ok()) << t.Loaded.Error;
    TSheet& note = t.Sheet("nota_01");
    const int noteRows = note.Rows();
    // Merges B6:C8 and gives its base a text, so the later steps exercise insertion inside a merge
    // and deletion of the merge's first row.
    note.MergeCells(2, 6, 3, 8);
    note.Props(2, 6).Text1 = "Obszar";
    // Row 8 of Aktywa is hidden by both the flag and a zero height; both must survive a row added
    // below it and a save.
    t.Sheet("Aktywa").Props(2, 8).HiddenRow = true;
    t.Sheet("Aktywa").RowHeights[8] = 0;
    t.Prompts.Answers.assign(4, TPrompts::EAnswer::Yes);

    // An insertion inside the merge moves its bottom from row 8 to 9, as checked below.
    ASSERT_EQ(t.Rows.AddRow("nota_01", 6), 7);                   // inside the merged area
    ASSERT_EQ(t.Rows.AddRow("nota_01", noteRows - 1), noteRows); // right above the last row
    // No row follows the last row, so AddRow returns 0 and adds nothing.
    EXPECT_EQ(t.Rows.AddRow("nota_01", noteRows + 1), 0) << "nothing follows the last row";
    EXPECT_EQ(note.MergedRange(3, 9).Bottom, 9);
    ASSERT_TRUE(t.Rows.DeleteRow("nota_01", 6, false, {})); // the merge's first row
    // Deleting the merge's first row leaves the merge starting at row 6. Its text moves to the new
    // base, so display through column 3 still finds it.
    EXPECT_EQ(note.MergedRange(3, 8).Top, 6);
    EXPECT_EQ(note.DisplayText(3, 8, 0), "Obszar");
    // Removing the row added above the last row brings the sheet back to its original row count.
    ASSERT_TRUE(t.Rows.DeleteRow("nota_01", note.Rows() - 2, false, {}));
    EXPECT_EQ(note.Rows(), noteRows);

    t.Dialogs.Places.push_back(TNewRowPlace{true, false});
    // This is a child placement without joining sums; the new row takes neither the hidden flag
    // nor the zero height from the row above.
    ASSERT_EQ(t.Rows.AddRow("Aktywa", 8), 9); // under the hidden row
    EXPECT_TRUE(t.Sheet("Aktywa").FindProps(2, 8)->HiddenRow);
    EXPECT_EQ(t.Sheet("Aktywa").RowHeights[8], 0);
    EXPECT_FALSE(t.Sheet("Aktywa").FindProps(2, 9)->HiddenRow) << "the new row is shown";
    ASSERT_TRUE(t.Rows.DeleteRow("Aktywa", 9, false, {}));
    // The hidden row and the saved file must round-trip unchanged after the row's removal, and
    // again after a detail row is added below.
    ExpectSaveIsAFixedPoint(t.Book);

    t.Dialogs.Places.push_back(TNewRowPlace{true, true});
    ASSERT_EQ(t.Rows.AddRow("Aktywa", 12), 13);
    ExpectSaveIsAFixedPoint(t.Book);
}

// A formula on another sheet that reads a cell of the deleted row directly fails where it stands, as any
// broken formula does, instead of reading the row that took the deleted row's place; every other
// reference follows its row and a range across the deleted row shrinks. The file keeps the failure.
TEST(StatementRows, AFormulaReadingADeletedRowFailsInsteadOfReadingTheRowBelow) {
    TLoadedStatement t(BILVOR_SOURCE_DIR "/data/examples/przyklad1.spfg1");
    ASSERT_TRUE(t.Loaded.Ok()) << t.Loaded.Error;
    TSheet& assets = t.Sheet("Aktywa");
    t.Dialogs.Places.push_back(TNewRowPlace{true, true});
    ASSERT_EQ(t.Rows.AddRow("Aktywa", 12), 13);
    ASSERT_TRUE(
        CommitTypedText(t.Book, assets, 4, 13, assets.Cell(4, 13).Text, "1 234,56", t.Undo, t.Recalculator)
            .Changed);
    t.Recalculate("Aktywa", "D13");
    t.AddSheet("Zestawienie");
    // D3 and D4 read the row about to be deleted directly. D5 reads only the row below it, and D6
    // sums a range across it.
    t.Formula("Zestawienie", "D3", "=Range('Aktywa!D13')");
    t.Formula("Zestawienie", "D4", "=Range('Aktywa!D14')+Range('Aktywa!D13')");
    t.Formula("Zestawienie", "D5", "=Range('Aktywa!D14')");
    t.Formula("Zestawienie", "D6", "=Sum(Range('Aktywa!D12'):Range('Aktywa!D14'))");
    // Formulas set directly have no dependent lists yet, so the lists are rebuilt before
    // recalculating.
    t.Recalculator.RebuildDependents();
    t.Recalculator.RecalculateUntilStable();
    ASSERT_EQ(t.Val("Zestawienie", "D3"), "123456");
    // D5's value before the deletion; after it, D5 reads the same row under its new number and
    // must give the same figure.
    const std::string rowBelow = t.Val("Zestawienie", "D5");
    const long long range = std::stoll(t.Val("Zestawienie", "D6"));

    t.Prompts.Answers.push_back(TPrompts::EAnswer::Yes);
    ASSERT_TRUE(t.Rows.DeleteRow("Aktywa", 13, false, {}));

    struct TExpected {
        const char* Address;
        std::string Formula;
        std::string Val;
    };
    // The stored value and shown text that a failed formula gets; the checks below compare against
    // it.
    const std::string failed = "\xE2\x80\x93";
    for (const TExpected& c : {TExpected{"D3", "=Range('#REF Aktywa!D13')", failed},
                               TExpected{"D4", "=Range('Aktywa!D13')+Range('#REF Aktywa!D13')", failed},
                               TExpected{"D5", "=Range('Aktywa!D13')", rowBelow},
                               TExpected{"D6", "=Sum(Range('Aktywa!D12'):Range('Aktywa!D13'))",
                                         // the line left both the group's total and the range
                                         std::to_string(range - 2 * 123456)}}) {
        EXPECT_EQ(t.Props("Zestawienie", c.Address).Formula, c.Formula) << c.Address;
        EXPECT_EQ(t.Val("Zestawienie", c.Address), c.Val) << c.Address;
    }
    EXPECT_EQ(t.Shown("Zestawienie", "D3"), failed);
    // A full recalculation agrees with what the deletion left.
    t.Recalculator.RecalculateUntilStable();
    EXPECT_EQ(t.Val("Zestawienie", "D3"), failed);
    EXPECT_EQ(t.Val("Zestawienie", "D5"), rowBelow);

    const TDocumentHeader header{104, "Duze2016"};
    TTestWorkbook reread;
    // The file must keep the "#REF" marker, so after reading, rebuilding and recalculating, D3
    // still fails and D5 still reads the row below.
    ASSERT_FALSE(ReadDocumentText(WriteDocumentText(t.Book, header), reread.Book).HasErrors());
    PrepareLoadedWorkbook(reread.Book, "1");
    reread.Recalculator.RebuildDependents();
    reread.Recalculator.RecalculateUntilStable();
    EXPECT_EQ(reread.Props("Zestawienie", "D3").Formula, "=Range('#REF Aktywa!D13')");
    EXPECT_EQ(reread.Val("Zestawienie", "D3"), failed);
    EXPECT_EQ(reread.Val("Zestawienie", "D5"), rowBelow);
}

} // namespace
} // namespace bilvor
