/*
 * Tests of committing typed text into a cell through CommitTypedText, with an undo list and the
 * recalculator. The fixture rebuilds sheet S with two amounts summed in D7, an editable text cell
 * holding a placeholder, and a merged amount area D8:E8 doubled in D9. Type commits an edit and,
 * when the result names a cell, starts a chain and recalculates it. The tests check amount
 * formatting with and without grosze, refusals with their reason, a locked statement, unchanged
 * text, edits to covered cells, manual recalculation, the editor's starting text and characters
 * the document cannot encode.
 */
#include "TestWorkbook.h"

#include "editor/document/StatementLock.h"
#include "editor/editing/CellEdit.h"

#include <tuple>

namespace bilvor {
namespace {

// D5 and D6 are amounts summed in D7; C5 is a text cell; D8:E8 a merged area of an amount.
class CellEditTest : public ::testing::Test {
protected:
    void SetUp() override { Build(true); }
    // Clears sheets and undo so each case starts from the same state. grosze sets ZGroszami, which
    // decides whether amounts show two decimals.
    void Build(bool grosze) {
        T.Book.Sheets.clear();
        T.Book.ZGroszami = grosze;
        Undo.Clear();
        T.AddSheet("S");
        T.Amount("S", "D5", "100");
        T.Amount("S", "D6", "200");
        T.Formula("S", "D7", "=RANGE('S!D5')+RANGE('S!D6')");
        T.Text("S", "C5", "{ROKA}").Editable = true;
        TCellProps& base = T.Amount("S", "D8", "500");
        TCellProps& covered = T.Amount("S", "E8", "");
        // Columns 4..5 on row 8 are D8:E8. Both cells carry the area's bounds, and only D8 is
        // marked as the base.
        for (TCellProps* props : {&base, &covered}) {
            props->Merged = true;
            props->MergLeft = 4;
            props->MergTop = 8;
            props->MergRight = 5;
            props->MergBottom = 8;
        }
        base.Base = true;
        T.Formula("S", "D9", "=RANGE('S!D8')*2");
        // Brings D7 and D9 to their results before any edit, so later sums start from 3,00 and
        // 10,00.
        T.Recalculator.RecalculateUntilStable();
    }
    // Commits and, as the window's timer does, recalculates the cell it names.
    TCellEditResult Type(const std::string& address, const std::string& start, const std::string& typed) {
        const TCellAddress at = TTestWorkbook::At(address);
        const TCellEditResult result =
            CommitTypedText(T.Book, T.Sheet("S"), at.Col, at.Row, start, typed, Undo, T.Recalculator);
        // Recalculates only when the result names a cell. StartChain comes before RecalculateCell,
        // as the window's timer does.
        if (result.Recalculate) {
            T.Recalculator.StartChain();
            T.Recalculator.RecalculateCell(T.Sheet("S"), result.Recalculate->Col, result.Recalculate->Row);
        }
        return result;
    }
    TTestWorkbook T;
    TUndoList Undo;
};

TEST_F(CellEditTest, TypedAmountsBecomeCanonicalAndReachTheirDependents) {
    struct TCase {
        const char* Typed;
        bool Grosze;
        const char* Shown;
        const char* Val;
        const char* Sum;
    };
    // Val is in hundredths. With grosze, "1234.56" becomes Val 123456, shown as 1234,56, and D7 =
    // 1234,56 + 2,00 = 1236,56. Without grosze, "2,5" rounds to 3 (Val 300) and D7 becomes 5,
    // while "-2,5" gives -3 and D7 = -3 + 2 = -1. An empty text becomes 0.
    const TCase cases[] = {
        {"1234.56", true, "1234,56", "123456", "1236,56"},
        {"1 234,5", true, "1234,50", "123450", "1236,50"},
        {"", true, "0,00", "0", "2,00"},
        {"1234,5", false, "1235", "123500", "1237"},
        {"2,5", false, "3", "300", "5"},
        {"-2,5", false, "-3", "-300", "-1"},
        {"1.234,5", true, "1234,50", "123450", "1236,50"},
        {"-1 234,56", true, "-1234,56", "-123456", "-1232,56"},
    };
    for (const TCase& c : cases) {
        Build(c.Grosze);
        const std::string start = T.Shown("S", "D5");
        const TCellEditResult result = Type("D5", start, c.Typed);
        EXPECT_TRUE(result.Changed) << c.Typed;
        EXPECT_EQ(T.Shown("S", "D5"), c.Shown) << c.Typed;
        EXPECT_EQ(T.Val("S", "D5"), c.Val) << c.Typed;
        EXPECT_EQ(T.Props("S", "D5").Text1, c.Shown) << c.Typed;
        EXPECT_EQ(T.Shown("S", "D7"), c.Sum) << c.Typed;
        // The one undo entry keeps D5 (column 4, row 5), its old Val "100" and the text the editor
        // started with.
        ASSERT_EQ(Undo.Size(), 1u) << c.Typed;
        const TUndoEntry& entry = Undo.Newest();
        EXPECT_EQ(
            std::make_tuple(entry.Kind, entry.Sheet, entry.Col, entry.Row, entry.Value, entry.Text),
            std::make_tuple(TUndoEntry::EKind::Value, std::string("S"), 4, 5, std::string("100"), start))
            << c.Typed;
    }
}

TEST_F(CellEditTest, ATextThatIsNotAnAmountTheCellCanHoldIsRefusedAndSaysWhy) {
    struct TCase {
        const char* Typed;
        const char* Says;
    };
    // Letters, a letter O among digits, a formula typed into an amount and an amount too large are
    // each refused with their own reason.
    const TCase cases[] = {
        {"abc", "\"abc\" nie jest kwotą"},
        {"12O0", "\"12O0\" nie jest kwotą"},
        {"=100+200", "w pasku formuły"},
        {"12345678901234", "za duża"},
    };
    for (const TCase& c : cases) {
        Build(true);
        T.Props("S", "D5").CellColor = kColourLightYellow;
        const TCellEditResult result = Type("D5", "1,00", c.Typed);
        EXPECT_NE(result.Refusal.find(c.Says), std::string::npos) << result.Refusal;
        EXPECT_NE(result.Refusal.find("zachowuje poprzednią kwotę"), std::string::npos) << c.Typed;
        EXPECT_FALSE(result.Changed) << c.Typed;
        EXPECT_FALSE(result.Recalculate.has_value()) << c.Typed;
        EXPECT_TRUE(Undo.Empty()) << c.Typed;
        EXPECT_EQ(T.Shown("S", "D5"), "1,00") << c.Typed;
        EXPECT_EQ(T.Val("S", "D5"), "100") << c.Typed;
        // A refused edit leaves the colour, the value and D7's sum untouched, with nothing in
        // undo.
        EXPECT_EQ(T.Props("S", "D5").CellColor, kColourLightYellow) << c.Typed;
        EXPECT_EQ(T.Shown("S", "D7"), "3,00") << c.Typed;
    }
    // A text cell takes any text, a formula's text too.
    EXPECT_TRUE(Type("C5", "2023", "=100+200").Refusal.empty());
    EXPECT_EQ(T.Props("S", "C5").Text1, "=100+200");
}

TEST_F(CellEditTest, ALockedStatementRefusesEveryChange) {
    // While locked, an amount cell and a text cell alike refuse with the lock message; unlocking
    // lets the same edit through.
    SetStatementLocked(T.Book, true);
    for (const char* address : {"D5", "C5"}) {
        const TCellEditResult result = Type(address, "1,00", "7");
        EXPECT_EQ(result.Refusal, kStatementLockedMessage) << address;
        EXPECT_FALSE(result.Changed) << address;
    }
    EXPECT_EQ(T.Val("S", "D5"), "100");
    EXPECT_EQ(T.Props("S", "C5").Text1, "{ROKA}");
    EXPECT_TRUE(Undo.Empty());
    SetStatementLocked(T.Book, false);
    EXPECT_TRUE(Type("D5", "1,00", "7").Changed);
}

TEST_F(CellEditTest, AnUnchangedTextStoresNothing) {
    // The typed text equals the start text, so nothing is stored and the {ROKA} placeholder stays,
    // though the editor showed it as 2023.
    const TCellEditResult result = Type("C5", "2023", "2023");
    EXPECT_FALSE(result.Changed);
    EXPECT_FALSE(result.Recalculate.has_value());
    EXPECT_TRUE(Undo.Empty());
    EXPECT_EQ(T.Props("S", "C5").Text1, "{ROKA}") << "the placeholder must survive tabbing through the cell";
    EXPECT_TRUE(Type("E8", "5,00", "5,00").FitRowHeights) << "merged cells fit their rows even unchanged";
}

TEST_F(CellEditTest, TextCellsStoreTheTypedTextAndFitRowHeights) {
    // A stored text edit is expected to reset the colour to white and clear Sumator.
    T.Props("S", "C5").CellColor = kColourLightYellow;
    T.Props("S", "C5").Sumator = "1+2";
    const TCellEditResult result = Type("C5", "2023", "Rok 2023");
    EXPECT_TRUE(result.FitRowHeights);
    EXPECT_EQ(T.Props("S", "C5").Text1, "Rok 2023");
    EXPECT_EQ(T.Val("S", "C5"), "Rok 2023");
    EXPECT_EQ(T.Props("S", "C5").CellColor, kColourWhite);
    EXPECT_TRUE(T.Props("S", "C5").Sumator.empty());
}

TEST_F(CellEditTest, AMergedCellPassesTheEditToItsFirstCell) {
    // E8 is covered, so the edit lands in base D8 (column 4). 7 becomes 700, and D9 = 7 * 2 =
    // 14,00.
    const TCellEditResult result = Type("E8", "5,00", "7");
    ASSERT_TRUE(result.Recalculate.has_value());
    EXPECT_EQ(*result.Recalculate, (TCellAddress{4, 8}));
    EXPECT_EQ(T.Val("S", "D8"), "700");
    EXPECT_EQ(T.Shown("S", "D9"), "14,00");
    EXPECT_EQ(Undo.Newest().Col, 4) << "undo restores the cell that changed";
    EXPECT_EQ(Undo.Newest().Value, "500");
}

TEST_F(CellEditTest, WithoutAutomaticRecalculationAnEditChangesNothingElse) {
    // With automatic recalculation off, the value is stored (50 becomes 5000), but no cell is
    // named and D7 keeps 3,00.
    T.AutoRecalculate = false;
    const TCellEditResult result = Type("D5", "1,00", "50");
    EXPECT_FALSE(result.Recalculate.has_value());
    EXPECT_EQ(T.Val("S", "D5"), "5000");
    EXPECT_EQ(T.Shown("S", "D7"), "3,00");
}

} // namespace
} // namespace bilvor

namespace bilvor {
namespace {

TEST_F(CellEditTest, TheEditorStartsWithTheShownTextOfTheCellOrItsArea) {
    TSheet& s = T.Sheet("S");
    // (4,5) is D5 and (3,5) is C5. (5,8) is E8, covered by D8's area.
    EXPECT_EQ(EditorStartText(T.Book, s, 4, 5), "1,00");
    EXPECT_EQ(EditorStartText(T.Book, s, 3, 5), "2023") << "placeholders replaced";
    EXPECT_EQ(EditorStartText(T.Book, s, 5, 8), "5,00") << "a covered cell starts with its area's text";
}

TEST_F(CellEditTest, CharactersTheDocumentCannotHoldAreRefused) {
    // Of the two multi-byte sequences, only the four-byte one is expected back as Unencodable. The
    // whole edit is refused, and the message quotes it.
    const TCellEditResult result = Type("C5", "2023", "Rok \xE2\x82\xAC 2023 \xF0\x9F\x98\x80");
    EXPECT_FALSE(result.Changed);
    EXPECT_EQ(result.Unencodable, "\xF0\x9F\x98\x80");
    EXPECT_EQ(T.Props("S", "C5").Text1, "{ROKA}");
    EXPECT_TRUE(Undo.Empty());
    EXPECT_NE(UnencodableTextMessage(result.Unencodable).find("\xF0\x9F\x98\x80"), std::string::npos);
}

} // namespace
} // namespace bilvor
