/*
 * Tests undo. Each recorded edit adds one entry to a TUndoList, and UndoNewest takes back the
 * newest, restoring cell properties and shown text and recalculating dependents across sheets.
 * Recorded edits include typed amounts and text, formula unlocking and restoring, formatting
 * commands, calculator lists and the cell text window. TUndoBook builds a small two-sheet
 * workbook, and entries built by hand check undo for entries that hold only a value, text or
 * formula. TExample loads the example file, snapshots every cell and the saved bytes, then checks
 * that a mixed run of edits, taken back one by one, returns to that snapshot.
 */
#include "editor/editing/Undo.h"
#include "TestWorkbook.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"
#include "editor/document/StatementKind.h"
#include "editor/editing/CellEdit.h"
#include "editor/editing/CellFormatting.h"
#include "editor/editing/CellLinks.h"
#include "editor/editing/SummingCalculator.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <tuple>

namespace bilvor {
namespace {

// D5 = 10000 and D6 = 2500 hundredths, D9 sums them to 12500 and nota_1 D4 doubles D9 to 25000,
// shown as "250,00". C7 holds a {ROKA} placeholder with its shown text set to "Opis 2023".
// Formatting, locks and typing all record into the one Undo list.
struct TUndoBook : TTestWorkbook {
    TUndoList Undo;
    TCellFormatting Format{Book, Prompts, Recalculator, Undo};
    TFormulaLocks Locks{Book, Prompts, Recalculator, Undo};

    TUndoBook() {
        AddSheet("Aktywa");
        AddSheet("nota_1");
        Amount("Aktywa", "D5", "10000");
        Amount("Aktywa", "D6", "2500");
        Formula("Aktywa", "D9", "=Range('Aktywa!D5')+Range('Aktywa!D6')");
        Formula("nota_1", "D4", "=Range('Aktywa!D9')*2");
        Text("Aktywa", "C7", "Opis {ROKA}").Editable = true;
        Cell("Aktywa", "C7").Text = "Opis 2023";
        Recalculator.RecalculateUntilStable();
    }
    // Commits starting from EditorStartText, then recalculates the cell when the result asks for
    // it.
    TCellEditResult Type(const std::string& address, const std::string& text) {
        const TCellAddress at = At(address);
        TSheet& sheet = Sheet("Aktywa");
        const TCellEditResult result =
            CommitTypedText(Book, sheet, at.Col, at.Row, EditorStartText(Book, sheet, at.Col, at.Row), text,
                            Undo, Recalculator);
        if (result.Recalculate)
            Recalculate("Aktywa", address);
        return result;
    }
    TUndoResult TakeBack() { return UndoNewest(Book, Undo, Recalculator); }
};

// Typing 1 000,00 makes D5 100000, D9 102500 and D4 205000, shown as "2050,00". Undo restores all
// three, including D4 on the other sheet.
TEST(Undo, ATypedAmountIsTakenBackWithEverySheetReadingIt) {
    TUndoBook t;
    ASSERT_EQ(t.Shown("nota_1", "D4"), "250,00");
    ASSERT_TRUE(t.Type("D5", "1 000,00").Changed);
    ASSERT_EQ(t.Shown("nota_1", "D4"), "2050,00");
    const TUndoResult undone = t.TakeBack();
    EXPECT_TRUE(undone.Done);
    // Sheet index 0 is Aktywa, the first sheet added, and column 4, row 5 is D5.
    EXPECT_EQ(std::tie(undone.Sheet, undone.Col, undone.Row), std::make_tuple(0, 4, 5));
    EXPECT_EQ(t.Val("Aktywa", "D5"), "10000");
    EXPECT_EQ(t.Shown("Aktywa", "D5"), "100,00");
    EXPECT_EQ(t.Val("Aktywa", "D9"), "12500");
    EXPECT_EQ(t.Shown("nota_1", "D4"), "250,00") << "the dependents on the other sheet follow";
    EXPECT_TRUE(t.Undo.Empty()) << "a second undo is not possible";
    EXPECT_FALSE(t.TakeBack().Done);
}

// Undo restores the stored language text with its placeholder, not the shown "Opis 2023", and asks
// for row heights to be fitted again.
TEST(Undo, ATypedTextIsTakenBackInTheLanguageTextWithItsPlaceholder) {
    TUndoBook t;
    ASSERT_TRUE(t.Type("C7", "Inny opis").Changed);
    ASSERT_EQ(t.Props("Aktywa", "C7").Text1, "Inny opis");
    EXPECT_TRUE(t.TakeBack().FitRowHeights);
    EXPECT_EQ(t.Props("Aktywa", "C7").Text1, "Opis {ROKA}") << "saved afterwards, the old text is written";
    EXPECT_EQ(t.Shown("Aktywa", "C7"), "Opis 2023");
}

// Entries made before the cells were kept whole follow the rules of the entry alone.
TEST(Undo, EntriesWithoutTheCellTakeBackWhatTheyHold) {
    struct TCase {
        const char* Name;
        TUndoEntry Entry;
        std::string Shown, Val, Formula;
        TColour Colour;
        bool Editable;
    };
    // Builds an entry on Aktywa holding only its kind, position and one of value, text or formula.
    auto entry = [](TUndoEntry::EKind kind, int col, int row, std::string value, std::string text,
                    std::string formula) {
        TUndoEntry e;
        e.Kind = kind;
        e.Sheet = "Aktywa";
        e.Col = col;
        e.Row = row;
        e.Value = std::move(value);
        e.Text = std::move(text);
        e.Formula = std::move(formula);
        return e;
    };
    // A value entry on D6 brings back 700 and "7,00" and leaves the cell editable. A formula entry
    // on D6 brings back a locked light-yellow formula reading D5, so 10000. A formula entry on F10
    // with no properties creates none.
    const TCase cases[] = {
        {"value", entry(TUndoEntry::EKind::Value, 4, 6, "700", "7,00", ""), "7,00", "700", "", kColourGrid,
         true},
        {"formula", entry(TUndoEntry::EKind::Formula, 4, 6, "", "", "=Range('Aktywa!D5')"), "100,00", "10000",
         "=Range('Aktywa!D5')", kColourLightYellow, false},
        {"formula of a cell without properties", entry(TUndoEntry::EKind::Formula, 6, 10, "", "", "=1"), "",
         "", "", kColourGrid, false},
    };
    for (const TCase& c : cases) {
        TUndoBook t;
        // Only the case with no shown text first removes the cell's properties.
        if (c.Shown.empty())
            t.Sheet("Aktywa").Cell(c.Entry.Col, c.Entry.Row).Props.Reset();
        t.Undo.Add(c.Entry);
        t.TakeBack();
        const TSheet& sheet = t.Sheet("Aktywa");
        const TCellProps* props = sheet.FindProps(c.Entry.Col, c.Entry.Row);
        EXPECT_EQ(sheet.Cell(c.Entry.Col, c.Entry.Row).Text, c.Shown) << c.Name;
        if (c.Shown.empty()) {
            EXPECT_EQ(props, nullptr) << c.Name;
            continue;
        }
        ASSERT_NE(props, nullptr) << c.Name;
        EXPECT_EQ(props->Val, c.Val) << c.Name;
        EXPECT_EQ(props->Formula, c.Formula) << c.Name;
        EXPECT_EQ(props->CellColor, c.Colour) << c.Name;
        EXPECT_EQ(props->Editable, c.Editable) << c.Name;
    }
}

// D9 is made light yellow, unlocked and typed over with 5,00, so D4 becomes 10,00. Two undos take
// back the typing and then the unlock, bringing back the formula, the lock, the colour, the hint
// and the empty SavedFormula.
TEST(Undo, UnlockingIsTakenBackToTheLockedFormulaCell) {
    TUndoBook t;
    t.Props("Aktywa", "D9").CellColor = kColourLightYellow;
    const TCellProps before = t.Props("Aktywa", "D9");
    // The rectangle from D9 to D9; the false argument is passed as it stands.
    ASSERT_TRUE(t.Locks.UnlockCells(t.Sheet("Aktywa"), {4, 9, 4, 9}, false));
    ASSERT_TRUE(t.Type("D9", "5,00").Changed);
    ASSERT_EQ(t.Shown("nota_1", "D4"), "10,00");
    t.TakeBack();
    t.TakeBack();
    const TCellProps& after = t.Props("Aktywa", "D9");
    EXPECT_EQ(after.Formula, "=Range('Aktywa!D5')+Range('Aktywa!D6')");
    EXPECT_FALSE(after.Editable);
    EXPECT_EQ(after.CellColor, kColourLightYellow);
    EXPECT_TRUE(after.SavedFormula.empty());
    EXPECT_EQ(after.Hint, before.Hint);
    EXPECT_EQ(t.Shown("nota_1", "D4"), "250,00");
    // D5's dependents list D9 again once the restored formula reads it.
    EXPECT_EQ(t.Dependents("Aktywa", "D5"), (std::vector<TReference>{{"Aktywa", 4, 9}}))
        << "the formula taken back reads its cells again";
}

// Five commands record five entries. The first undo takes back only NoPrint, so Bold stays until
// its own entry is undone.
TEST(Undo, FormattingIsTakenBackCommandByCommand) {
    TUndoBook t;
    TSheet& sheet = t.Sheet("Aktywa");
    const TSheet original = sheet;
    t.Format.Fill(sheet, {4, 9, 4, 9}, EFill::White);
    t.Recalculator.RebuildDependents();
    t.Format.Borders(sheet, {2, 5, 4, 6}, EBorders::All);
    t.Format.ToggleBold(sheet, {2, 5, 4, 5});
    t.Format.WidthLimits(sheet, {3, 2, 3, 2}, EWidthLimits::Text);
    t.Format.ToggleNoPrint(sheet, {4, 5, 4, 5});
    ASSERT_EQ(t.Undo.Size(), 5u);
    ASSERT_TRUE(t.Props("Aktywa", "D5").NoPrint);
    t.TakeBack();
    EXPECT_FALSE(t.Props("Aktywa", "D5").NoPrint);
    EXPECT_TRUE(t.Props("Aktywa", "D5").Bold);
    while (!t.Undo.Empty())
        t.TakeBack();
    // After everything is undone, column width limits, every cell's properties and shown text must
    // equal the copy taken before.
    EXPECT_EQ(sheet.MinColWidths, original.MinColWidths);
    for (int row = 0; row < sheet.Rows(); ++row)
        for (int col = 0; col < sheet.Columns(); ++col) {
            const TCellProps* now = sheet.FindProps(col, row);
            const TCellProps* was = original.FindProps(col, row);
            ASSERT_EQ(now == nullptr, was == nullptr) << col << "," << row;
            if (now)
                EXPECT_EQ(*now, *was) << col << "," << row;
            EXPECT_EQ(sheet.Cell(col, row).Text, original.Cell(col, row).Text) << col << "," << row;
        }
    EXPECT_EQ(t.Dependents("Aktywa", "D9"), (std::vector<TReference>{{"nota_1", 4, 4}}));
}

// --- The delivered kind-1 example: many kinds of edit, every one taken back.

struct TCellImage {
    // Text as shown in the cell.
    std::string Shown;
    // No value when the cell has no properties.
    std::optional<TCellProps> Props;
    friend bool operator==(const TCellImage&, const TCellImage&) = default;
};
using TImage = std::map<std::tuple<std::string, int, int>, TCellImage>;

// Snapshots every cell of every sheet, keyed by sheet name, column and row.
TImage Image(const TWorkbook& book) {
    TImage image;
    for (const auto& sheet : book.Sheets)
        for (int row = 0; row < sheet->Rows(); ++row)
            for (int col = 0; col < sheet->Columns(); ++col) {
                const TCellProps* props = sheet->FindProps(col, row);
                image[{sheet->Name, col, row}] = {sheet->Cell(col, row).Text,
                                                  props ? std::optional<TCellProps>(*props) : std::nullopt};
            }
    return image;
}

// Lists each expected cell that is missing from actual or differs there, and adds the shown text
// change when the cell exists. Cells found only in actual are not reported.
std::vector<std::string> Differences(const TImage& expected, const TImage& actual) {
    std::vector<std::string> out;
    for (const auto& [key, cell] : expected) {
        const auto found = actual.find(key);
        if (found != actual.end() && found->second == cell)
            continue;
        std::ostringstream line;
        line << std::get<0>(key) << "!" << ColumnLetters(std::get<1>(key)) << std::get<2>(key);
        if (found != actual.end())
            line << " shown \"" << cell.Shown << "\" -> \"" << found->second.Shown << "\"";
        out.push_back(line.str());
    }
    return out;
}

// Writes the document with file version kFileVersion and kind "1", then encodes it to the bytes a
// save would produce. Failed encoding is reported as a test failure.
std::string SavedBytes(const TWorkbook& book) {
    const TEncodedDocument encoded = EncodeDocumentText(WriteDocumentText(book, {kFileVersion, "1"}));
    EXPECT_TRUE(encoded.Ok()) << encoded.Error;
    return encoded.Bytes;
}

struct TExample : TTestWorkbook {
    TUndoList Undo;
    TCellFormatting Format{Book, Prompts, Recalculator, Undo};
    TFormulaLocks Locks{Book, Prompts, Recalculator, Undo};
    TLoadResult Loaded;
    // Loads the example file, prepares it as kind "1" and recalculates to a stable state before
    // any edit.
    TExample() : Loaded(LoadDocumentFile(BILVOR_SOURCE_DIR "/data/examples/przyklad1.spfg1", Book)) {
        PrepareLoadedWorkbook(Book, "1");
        Recalculator.RecalculateUntilStable();
    }
    // The first cell of the sheet (column by column) that passes.
    template <class F> std::optional<std::pair<int, int>> Find(const TSheet& sheet, F&& passes) {
        // Scans from column 2 and row 2, stopping before the last column and row, and skips cells
        // without properties.
        for (int col = 2; col < sheet.Columns() - 1; ++col)
            for (int row = 2; row < sheet.Rows() - 1; ++row)
                if (const TCellProps* props = sheet.FindProps(col, row); props && passes(*props))
                    return std::pair{col, row};
        return std::nullopt;
    }
    // Asserts that the typed text changed the cell and asked for recalculation, then recalculates
    // that cell in a new chain.
    void Typed(TSheet& sheet, int col, int row, const std::string& text) {
        const TCellEditResult result = CommitTypedText(
            Book, sheet, col, row, EditorStartText(Book, sheet, col, row), text, Undo, Recalculator);
        ASSERT_TRUE(result.Changed) << result.Refusal;
        ASSERT_TRUE(result.Recalculate.has_value());
        Recalculator.StartChain();
        Recalculator.RecalculateCell(sheet, result.Recalculate->Col, result.Recalculate->Row);
    }
};

TEST(UndoOnTheExample, MixedEditsTakenBackOneByOneLeaveEveryCellAndTheSavedBytesAsTheyWere) {
    TExample t;
    ASSERT_TRUE(t.Loaded.Ok()) << t.Loaded.Error;
    const TImage original = Image(t.Book);
    const std::string originalBytes = SavedBytes(t.Book);
    TSheet& assets = t.Sheet("Aktywa");

    // An editable amount cell without a list that other cells read, so the edit must reach a
    // total.
    const auto input = t.Find(assets, [](const TCellProps& p) {
        return p.Editable && p.CellFormat == 1 && p.Sumator.empty() && !p.Dependents.empty();
    });
    // A second editable amount cell, different from the first, to take the calculator list.
    const auto input2 = t.Find(assets, [&](const TCellProps& p) {
        return p.Editable && p.CellFormat == 1 && p.Sumator.empty() &&
               &p != assets.FindProps(input->first, input->second);
    });
    // A formula amount cell, not fixed, with dependents. It is rounded, unlocked, typed over and
    // restored in turn.
    const auto computed = t.Find(assets, [](const TCellProps& p) {
        return !p.Formula.empty() && p.CellFormat == 1 && !p.Fixed && !p.Dependents.empty();
    });
    ASSERT_TRUE(input && input2 && computed);
    std::optional<std::pair<int, int>> text;
    TSheet* textSheet = nullptr;
    // The first editable, unfixed, unmerged text cell without a list, searched sheet by sheet.
    for (auto& sheet : t.Book.Sheets)
        if (!text && (text = t.Find(*sheet, [](const TCellProps& p) {
                return p.Editable && p.CellFormat == 0 && !p.Fixed && p.Sumator.empty() && !p.Merged;
            })))
            textSheet = sheet.get();
    ASSERT_TRUE(text.has_value());
    const auto [ic, ir] = *input;
    const auto [cc, cr] = *computed;
    const std::string totalBefore = assets.FindProps(cc, cr)->Val;

    std::size_t entries = 0;
    // Each edit must add exactly one entry, checked against a running count.
    auto recorded = [&] { return t.Undo.Size() == ++entries; };
    t.Typed(assets, ic, ir, "1 234 567,89");
    ASSERT_TRUE(recorded()) << "typed amount records one entry";
    ASSERT_NE(assets.FindProps(cc, cr)->Val, totalBefore) << "the edit reached the total";
    t.Format.ToggleBold(assets, {2, 5, 2, 5});
    ASSERT_TRUE(recorded()) << "bold records one entry";
    t.Format.Fill(assets, {2, 5, 4, 5}, EFill::LightGrey);
    ASSERT_TRUE(recorded()) << "fill records one entry";
    t.Format.LineKind = EBorderLine::Grey;
    t.Format.Borders(assets, {2, 5, 4, 7}, EBorders::All);
    ASSERT_TRUE(recorded()) << "borders records one entry";
    t.Format.Align(assets, {2, 5, 2, 5}, EAlignment::Centre);
    ASSERT_TRUE(recorded()) << "alignment records one entry";
    // Yes answers for any prompts the merge raises.
    t.Prompts.Answers.assign(8, TPrompts::EAnswer::Yes);
    int mergeRow = 5;
    // Finds the first row from 5 where neither column 2 nor column 3 is merged.
    while (assets.FindProps(2, mergeRow)->Merged || assets.FindProps(3, mergeRow)->Merged)
        ++mergeRow;
    t.Format.Merge(assets, {2, mergeRow, 3, mergeRow});
    ASSERT_TRUE(recorded()) << "merge records one entry";
    t.Format.SetRounding(assets, {cc, cr, cc, cr}, true);
    ASSERT_TRUE(recorded()) << "rounding records one entry";
    t.Format.SetNumberFormat(assets, {2, 8, 2, 8}, true);
    ASSERT_TRUE(recorded()) << "number format records one entry";
    t.Format.WidthLimits(assets, {3, 2, 3, 2}, EWidthLimits::Note);
    ASSERT_TRUE(recorded()) << "width limits records one entry";
    ASSERT_TRUE(t.Locks.UnlockCells(assets, {cc, cr, cc, cr}, false));
    ASSERT_TRUE(recorded()) << "unlock records one entry";
    t.Typed(assets, cc, cr, "5,00");
    ASSERT_TRUE(recorded()) << "typed over the formula records one entry";
    ASSERT_TRUE(t.Locks.RestoreFormulas(assets, {cc, cr, cc, cr}, false));
    ASSERT_TRUE(recorded()) << "restored formula records one entry";
    ASSERT_TRUE(AcceptSumator(t.Book, assets, input2->first, input2->second,
                              {{"100,50", "faktura 1"}, {"-0,50", "korekta"}}, t.Recalculator, &t.Undo)
                    .Changed);
    ASSERT_TRUE(recorded()) << "calculator list records one entry";
    const std::string opening = EditorStartText(t.Book, *textSheet, text->first, text->second);
    ASSERT_TRUE(
        AcceptCellText(t.Book, *textSheet, text->first, text->second, opening, "Nowy opis\r\n", t.Undo)
            .Changed);
    ASSERT_TRUE(recorded()) << "cell text window records one entry";
    // The palette closing.
    t.Recalculator.RebuildDependents();
    t.Recalculator.RecalculateUntilStable();
    // The edits must have changed some cell, or the final comparison would prove nothing.
    ASSERT_FALSE(Differences(original, Image(t.Book)).empty());

    // Takes back every entry, newest first, and each must report Done.
    while (!t.Undo.Empty())
        ASSERT_TRUE(UndoNewest(t.Book, t.Undo, t.Recalculator).Done);
    EXPECT_EQ(Differences(original, Image(t.Book)), std::vector<std::string>{});
    // Column width limits are compared with a fresh load of the example.
    EXPECT_EQ(assets.MinColWidths, TExample().Sheet("Aktywa").MinColWidths);
    t.Recalculator.RecalculateUntilStable(); // as before every save
    // After undo the saved bytes must match the original's byte for byte.
    EXPECT_TRUE(SavedBytes(t.Book) == originalBytes) << "the saved file differs from the original's";
}

} // namespace
} // namespace bilvor
