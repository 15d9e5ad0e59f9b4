/*
 * Exercises TRowOperations, which adds and deletes rows on a workbook and keeps the structure
 * symbols, indents, formulas on every sheet, merges, row heights and the undo list in step. The
 * fixture lays out "Aktywa" as a tree of positions with summing formulas, plus a note that reads
 * them. TScriptedRowDialogs answers the placement dialog from the queued Places and records each
 * Offer and widening Proposal. TPrompts answers questions from the queued Answers and logs every
 * text. Both queues must be filled before the call that consumes them, or that call will not get
 * its scripted answer.
 */
#include "editor/editing/RowOperations.h"
#include "ScriptedRowDialogs.h"
#include "TestWorkbook.h"

#include <gtest/gtest.h>

#include <deque>
#include <tuple>

namespace bilvor {
namespace {

// The exact messages the refused cases must log, each as a single "message" prompt.
constexpr const char* kNotAllowed =
    "Pod tą pozycją nie można dodać nowego wiersza - nie pozwala na to struktura e-sprawozdania.";
constexpr const char* kNoSymbol = "Nowe wiersze można dodawać tylko pod wierszami posiadającymi przypisany "
                                  "symbol struktury e-sprawozdania";

// One structure position: its row, symbol, level, position type, the symbol of the next sibling
// slot, and its description.
struct TPosition {
    int Row;
    const char* Symbol;
    int Level;
    const char* Type;
    const char* Next;
    const char* Text;
};

// "Aktywa" as the templates lay it out: a group with three leaves, a computed leaf, and the total
// last; a note reads the total and sums the leaves.
class RowOperationsTest : public ::testing::Test {
protected:
    TTestWorkbook T;
    TScriptedRowDialogs Dialogs;
    TUndoList Undo;
    // The row operations share the fixture's book, prompts and recalculator, so what they do shows
    // up directly through T.
    TRowOperations Rows{T.Book, T.Prompts, Dialogs, T.Recalculator, Undo};

    void SetUp() override {
        T.AddSheet("Aktywa", 7, 13);
        T.AddSheet("nota_01", 7, 10);
        // The sheets are prepared before positions and formulas are placed on them.
        T.Book.PrepareSheets();
        Rows.SetCaption("Sprawozdanie");
        // Levels build the tree. Rows 6 and 10 sit under 5, and rows 7 to 9 sit under 6. Row 11,
        // at level 1, acts as the parent of row 5 even though it lies below it (checked in the
        // tree test).
        const TPosition positions[] = {
            {5, "Aktywa_A", 2, "none", "PozycjaUszczegolawiajaca_2", "A. Aktywa trwałe"},
            {6, "Aktywa_A_I", 3, "none", "PozycjaUszczegolawiajaca_2", "I. Wartości niematerialne"},
            {7, "Aktywa_A_I_1", 4, "TPozycjaSprawozdania", "PozycjaUszczegolawiajaca_2", "1. Koszty"},
            {8, "Aktywa_A_I_2", 4, "TPozycjaSprawozdania", "PozycjaUszczegolawiajaca_3", "2. Wartość firmy"},
            {9, "Aktywa_A_I_3", 4, "TPozycjaSprawozdania", "PozycjaUszczegolawiajaca_4", "3. Inne"},
            {10, "Aktywa_A_II", 3, "TPozycjaSprawozdania", "PozycjaUszczegolawiajaca_3", "II. Rzeczowe"},
            {11, "Aktywa", 1, "none", "none", "AKTYWA RAZEM"},
        };
        for (const TPosition& p : positions)
            SetPosition("Aktywa", p);
        // Worked figures for column D: D7 to D9 hold 700, 800 and 900, so D6 = 2400. D10 reads the
        // note's D5 = 5000, so D5 = 7400 and D11 = 7400. Column E gives 2400, because the note's
        // E5 is 0.
        for (const char* col : {"D", "E"}) {
            const std::string c = col;
            for (int row : {7, 8, 9})
                T.Amount("Aktywa", c + std::to_string(row), std::to_string(100 * row));
            T.Formula("Aktywa", c + "5", "=Range('Aktywa!" + c + "6')+Range('Aktywa!" + c + "10')");
            T.Formula("Aktywa", c + "6",
                      "=Range('Aktywa!" + c + "7')+Range('Aktywa!" + c + "8')+Range('Aktywa!" + c + "9')");
            T.Formula("Aktywa", c + "10", "=Range('nota_01!" + c + "5')");
            T.Formula("Aktywa", c + "11", "=Range('Aktywa!" + c + "5')");
        }
        T.Formula("Aktywa", "C6", "=NRNOTY(nota_01)", 0);
        T.Amount("nota_01", "D5", "5000");
        T.Amount("nota_01", "E5", "0");
        // The note reads the total in D6 and sums the three leaves in D7, so each row change must
        // also rewrite formulas on another sheet.
        T.Formula("nota_01", "D6", "=Range('Aktywa!D11')");
        T.Formula("nota_01", "D7", "=Sum(Range('Aktywa!D7'):Range('Aktywa!D9'))");
        T.Recalculator.RecalculateUntilStable();
    }

    void SetPosition(const std::string& sheet, const TPosition& p) {
        TCellProps& props = T.Props(sheet, "B" + std::to_string(p.Row));
        props.JPKsymb = p.Symbol;
        props.Indent = p.Level;
        // Setting FixedIndent to the level marks these positions as fixed by assignment; new rows
        // are expected to have -1 there.
        props.FixedIndent = p.Level;
        props.JPKtype = p.Type;
        props.JPKnextsib = p.Next;
        props.Text1 = p.Text;
        props.Fixed = true;
        T.Cell(sheet, "B" + std::to_string(p.Row)).Text = p.Text;
    }

    const TCellProps& B(int row) { return T.Props("Aktywa", "B" + std::to_string(row)); }
    std::string Formula(const std::string& sheet, const std::string& address) {
        return T.Props(sheet, address).Formula;
    }
    // Types an amount as the cell editor does and lets the figures follow.
    void Type(const std::string& address, const std::string& amount) {
        // The value and displayed text are written the way the editor writes them. Recalculate
        // then carries the change to every dependent, the note included.
        T.Props("Aktywa", address).Val = amount;
        T.Cell("Aktywa", address).Text = *AmountShownText(amount, true);
        T.Recalculate("Aktywa", address);
    }
};

TEST_F(RowOperationsTest, TreeOfPositionsFollowsTheIndent) {
    const TSheet& sheet = T.Sheet("Aktywa");
    struct TCase {
        int Row, Parent;
        bool Children;
        int LastDescendant, SubtreeEnd;
    };
    // The tree follows from the indent: LastDescendant is the last row of a position's subtree,
    // and SubtreeEnd is one past it. For example, row 6's descendants run to row 9, so its
    // SubtreeEnd is 10.
    for (const TCase& c :
         {TCase{5, 11, true, 10, 11}, TCase{6, 5, true, 9, 10}, TCase{7, 6, false, 7, 8},
          TCase{9, 6, false, 9, 10}, TCase{10, 5, false, 10, 11}, TCase{11, 4, false, 11, 12}}) {
        SCOPED_TRACE(c.Row);
        EXPECT_EQ(ParentRow(sheet, c.Row), c.Parent);
        EXPECT_EQ(HasChildren(sheet, c.Row), c.Children);
        EXPECT_EQ(LastDescendant(sheet, c.Row), c.LastDescendant);
        EXPECT_EQ(SubtreeEnd(sheet, c.Row), c.SubtreeEnd);
    }
    EXPECT_TRUE(RowHasFormulas(sheet, 6));
    EXPECT_FALSE(RowHasFormulas(sheet, 7));
}

TEST_F(RowOperationsTest, ChildOfAGroupJoinsItsSumsAndLeavesEveryFigureAsItWasWhenDeleted) {
    const std::string d11 = T.Val("Aktywa", "D11");
    ASSERT_EQ(d11, "7400");
    // An entry is placed in the undo list so the next check can show that adding a row empties it.
    Undo.Add({});
    Dialogs.Places.push_back(TNewRowPlace{true, true});
    ASSERT_EQ(Rows.AddRow("Aktywa", 6), 7);
    EXPECT_TRUE(Undo.Empty());
    ASSERT_EQ(Dialogs.Offers.size(), 1u);
    EXPECT_EQ(Dialogs.Offers[0].RowText, "I. Wartości niematerialne");
    EXPECT_TRUE(Dialogs.Offers[0].SumAsChild);
    EXPECT_TRUE(Dialogs.Offers[0].SumAsSibling);
    EXPECT_TRUE(Dialogs.Offers[0].SiblingAllowed);
    EXPECT_EQ(B(7).JPKsymb, "PozycjaUszczegolawiajaca_1");
    EXPECT_EQ(B(7).JPKtype, "TKwotyPozycjiSprawozdania");
    EXPECT_EQ(B(7).JPKnextsib, "PozycjaUszczegolawiajaca_1");
    EXPECT_EQ(B(7).Indent, 4);
    EXPECT_EQ(B(7).Text1, "– ...");
    EXPECT_EQ(T.Shown("Aktywa", "B7"), "– ...");
    EXPECT_TRUE(B(7).Editable);
    EXPECT_TRUE(T.Props("Aktywa", "D7").Editable);
    EXPECT_EQ(T.Shown("Aktywa", "D7"), "0,00");
    // The leaves above shift to rows 8 to 10, and the new row 7 is appended as the last term of
    // the group's sum.
    EXPECT_EQ(Formula("Aktywa", "D6"),
              "=Range('Aktywa!D8')+Range('Aktywa!D9')+Range('Aktywa!D10')+Range('Aktywa!D7')");
    EXPECT_EQ(Formula("Aktywa", "E6"),
              "=Range('Aktywa!E8')+Range('Aktywa!E9')+Range('Aktywa!E10')+Range('Aktywa!E7')");
    EXPECT_EQ(Formula("Aktywa", "C6"), "=NRNOTY(nota_01)") << "a note number is no sum";
    // The note's range lay wholly below the new row, so it moves to D8:D10 without taking in row
    // 7.
    EXPECT_EQ(Formula("nota_01", "D7"), "=Sum(Range('Aktywa!D8'):Range('Aktywa!D10'))");
    EXPECT_TRUE(Dialogs.Proposals.empty()) << "chains of references need no widening";

    Type("D7", "12345");
    // 12345 + 2400 = 14745. The total, now on row 12, is 14745 + 5000 = 19745; shown in hundredths
    // as "197,45".
    EXPECT_EQ(T.Val("Aktywa", "D6"), "14745");
    EXPECT_EQ(T.Val("Aktywa", "D12"), "19745") << "the total follows";
    EXPECT_EQ(T.Val("nota_01", "D6"), "19745") << "and the note reading it";
    EXPECT_EQ(T.Shown("nota_01", "D6"), "197,45");

    T.Prompts.Answers.push_back(TPrompts::EAnswer::Yes);
    // Deleting the row strips its term and shifts everything back, so the total and the note again
    // read 7400.
    ASSERT_TRUE(Rows.DeleteRow("Aktywa", 7, false, {}));
    EXPECT_EQ(T.Prompts.Texts("ask"), std::vector<std::string>{"Czy na pewno chcesz usunąć wiersz?"});
    EXPECT_EQ(Formula("Aktywa", "D6"), "=Range('Aktywa!D7')+Range('Aktywa!D8')+Range('Aktywa!D9')");
    EXPECT_EQ(Formula("nota_01", "D7"), "=Sum(Range('Aktywa!D7'):Range('Aktywa!D9'))");
    EXPECT_EQ(T.Val("Aktywa", "D6"), "2400");
    EXPECT_EQ(T.Val("Aktywa", "D11"), d11);
    EXPECT_EQ(T.Val("nota_01", "D6"), d11);
    EXPECT_EQ(T.Shown("nota_01", "D6"), "74,00");
    EXPECT_EQ(T.Sheet("Aktywa").Rows(), 13);
}

TEST_F(RowOperationsTest, ChildOfALeafWithASumSitsDirectlyBelowAndJoinsTheLeafsSum) {
    Dialogs.Places.push_back(TNewRowPlace{true, true});
    // Row 10 is a leaf whose formula reads the note. The child goes directly below it as row 11
    // and is added to that formula; the total moves to row 12 and is not rewritten. 7400 + 700 =
    // 8100.
    ASSERT_EQ(Rows.AddRow("Aktywa", 10), 11);
    EXPECT_EQ(B(11).JPKsymb, "PozycjaUszczegolawiajaca");
    EXPECT_EQ(B(11).Indent, 4);
    EXPECT_EQ(Formula("Aktywa", "D10"), "=Range('nota_01!D5')+Range('Aktywa!D11')");
    EXPECT_EQ(Formula("Aktywa", "D12"), "=Range('Aktywa!D5')") << "the total moved down";
    Type("D11", "700");
    EXPECT_EQ(T.Val("Aktywa", "D12"), "8100");
}

TEST_F(RowOperationsTest, SiblingOfARowWithChildrenFollowsItsLastDescendantAndJoinsTheParent) {
    Dialogs.Places.push_back(TNewRowPlace{false, true});
    // A sibling of row 6 goes after row 6's last descendant (row 9), becoming row 10, and joins
    // the parent's sum in D5. The group's own sum in D6 stays unchanged.
    ASSERT_EQ(Rows.AddRow("Aktywa", 6), 10);
    EXPECT_EQ(B(10).JPKsymb, "PozycjaUszczegolawiajaca_2");
    EXPECT_EQ(B(10).Indent, 3);
    EXPECT_EQ(B(11).JPKsymb, "Aktywa_A_II");
    EXPECT_EQ(Formula("Aktywa", "D5"), "=Range('Aktywa!D6')+Range('Aktywa!D11')+Range('Aktywa!D10')");
    EXPECT_EQ(Formula("Aktywa", "D6"), "=Range('Aktywa!D7')+Range('Aktywa!D8')+Range('Aktywa!D9')");
}

TEST_F(RowOperationsTest, ASiblingOfATopPositionJoinsTheTotalBelow) {
    Dialogs.Places.push_back(TNewRowPlace{false, true});
    // Row 5's subtree ends at row 10, so its sibling lands at row 11 and joins the total, which
    // moves to row 12. 7400 + 100 = 7500. Deleting it restores both the formula and the value.
    ASSERT_EQ(Rows.AddRow("Aktywa", 5), 11);
    EXPECT_TRUE(Dialogs.Offers.back().SumAsSibling);
    EXPECT_EQ(B(11).JPKsymb, "PozycjaUszczegolawiajaca_2");
    EXPECT_EQ(Formula("Aktywa", "D12"), "=Range('Aktywa!D5')+Range('Aktywa!D11')");
    Type("D11", "100");
    EXPECT_EQ(T.Val("Aktywa", "D12"), "7500");
    T.Prompts.Answers.push_back(TPrompts::EAnswer::Yes);
    ASSERT_TRUE(Rows.DeleteRow("Aktywa", 11, false, {}));
    EXPECT_EQ(Formula("Aktywa", "D11"), "=Range('Aktywa!D5')");
    EXPECT_EQ(T.Val("Aktywa", "D11"), "7400");
}

TEST_F(RowOperationsTest, TheSumCheckBoxCountsOnlyWhereTheTargetRowHasFormulas) {
    // The leaf has no formula: as a child the box has nothing to extend.
    Dialogs.Places.push_back(TNewRowPlace{true, true});
    // Row 7 has no formula, so the dialog offers no sum as a child even though the place asks for
    // one; the leaf stays an editable amount.
    ASSERT_EQ(Rows.AddRow("Aktywa", 7), 8);
    EXPECT_FALSE(Dialogs.Offers.back().SumAsChild);
    EXPECT_TRUE(T.Props("Aktywa", "D7").Formula.empty());
    EXPECT_TRUE(T.Props("Aktywa", "D7").Editable);
    // Unchecked, a sibling stays out of its parent's sum.
    Dialogs.Places.push_back(TNewRowPlace{false, false});
    // After the first insertion, "Aktywa_A_II" is on row 11. Its sibling takes the symbol from
    // that row's next-sibling field. With the box unticked, D5 only follows the shift and gets no
    // new term.
    ASSERT_EQ(Rows.AddRow("Aktywa", 11), 12);
    EXPECT_EQ(B(12).JPKsymb, "PozycjaUszczegolawiajaca_3");
    EXPECT_EQ(Formula("Aktywa", "D5"), "=Range('Aktywa!D6')+Range('Aktywa!D11')");
}

TEST_F(RowOperationsTest, ASumOverARangeThatAlreadyTakesInTheNewRowIsNotExtendedTwice) {
    // The range's end moves from row 9 to the new row 10 through the sibling's sum, and no
    // separate term is added on top of that. 2400 + 100 = 2500.
    T.Formula("Aktywa", "D6", "=Sum(Range('Aktywa!D7'):Range('Aktywa!D9'))");
    T.Recalculator.RecalculateUntilStable();
    Dialogs.Places.push_back(TNewRowPlace{false, true});
    ASSERT_EQ(Rows.AddRow("Aktywa", 9), 10);
    EXPECT_EQ(Formula("Aktywa", "D6"), "=Sum(Range('Aktywa!D7'):Range('Aktywa!D10'))");
    Type("D10", "100");
    EXPECT_EQ(T.Val("Aktywa", "D6"), "2500");
}

// Each case gives a row's type, symbol and next-sibling symbol and the placement to ask for. It
// then expects the new row's symbol, type and level, or an empty symbol together with the refusal
// message.
struct TSymbolCase {
    const char* Type;
    const char* Symbol;
    const char* Next;
    bool Child;
    bool Dialog;
    const char* NewSymbol; // empty when refused
    const char* NewType;
    int Level;
    const char* Message;
};

TEST_F(RowOperationsTest, NewRowSymbolsFollowTheStructureRules) {
    const TSymbolCase cases[] = {
        {"none", "Aktywa_A_I", "PozycjaUszczegolawiajaca_2", true, true, "PozycjaUszczegolawiajaca_1",
         "TKwotyPozycjiSprawozdania", 4, ""},
        {"none", "Aktywa_A_I", "PozycjaUszczegolawiajaca_2", false, true, "PozycjaUszczegolawiajaca_2",
         "TKwotyPozycjiSprawozdania", 3, ""},
        {"TPozycjaSprawozdania", "Aktywa_A_I_1", "PozycjaUszczegolawiajaca_2", true, true,
         "PozycjaUszczegolawiajaca", "TKwotyPozycjiSprawozdania", 4, ""},
        {"TKwotyPozycjiSprawozdania", "PozycjaUszczegolawiajaca", "PozycjaUszczegolawiajaca", true, true,
         "Podpozycja", "TKwotyPozycjiSprawozdania", 4, ""},
        {"TKwotyPozycjiSprawozdania", "Podpozycja", "Podpozycja", false, true, "Podpozycja",
         "TKwotyPozycjiSprawozdania", 3, ""},
        {"TPozycjaUzytkownikaInformacjiDodatkowej", "PozycjaUzytkownika", "PozycjaUzytkownika", true, true,
         "Podpozycja", "TPozycjaUzytkownikaInformacjiDodatkowej", 4, ""},
        {"TPozycjaUzytkownikaInformacjiDodatkowej", "PozycjaUzytkownika", "PozycjaUzytkownika", false, true,
         "PozycjaUzytkownika", "TPozycjaUzytkownikaInformacjiDodatkowej", 3, ""},
        {"TPozycjaInformacjiDodatkowej", "P_ID_2", "none", true, false, "PozycjaUzytkownika",
         "TPozycjaUzytkownikaInformacjiDodatkowej", 4, ""},
        {"TPozycjaInformacjiDodatkowej2", "P_ID_8", "none", true, false, "PozycjaUzytkownika",
         "TPozycjaUzytkownikaInformacjiDodatkowej", 4, ""},
        // A top-level position has no slot for a sibling: the symbol "none" is no element.
        {"none", "Aktywa", "none", false, true, "", "", 0, kNotAllowed},
        {"TKwotyPozycjiSprawozdania", "Aktywa_A_I_1_x", "forbidden", false, true, "", "", 0, kNotAllowed},
        {"TKwotaOkres", "P_ID_1", "P_ID_2", true, false, "", "", 0, kNotAllowed},
        {"TKwotaOkresInformacjiDodatkowej", "Pozostale", "forbidden", true, false, "", "", 0, kNotAllowed},
        {"TKwotaOkresUzytkownikaInformacjiDodatkowej", "X", "X", true, true, "", "", 0, kNotAllowed},
        {"TPozycjaSprawozdania", "", "PozycjaUszczegolawiajaca_2", true, false, "", "", 0, kNoSymbol},
    };
    for (const TSymbolCase& c : cases) {
        SCOPED_TRACE(std::string(c.Type) + " " + c.Symbol + (c.Child ? " child" : " sibling"));
        TTestWorkbook t;
        TScriptedRowDialogs dialogs;
        TUndoList undo;
        TRowOperations rows{t.Book, t.Prompts, dialogs, t.Recalculator, undo};
        t.AddSheet("ark_podatk", 11, 9);
        t.Book.PrepareSheets();
        TCellProps& row = t.Props("ark_podatk", "B7");
        row.JPKtype = c.Type;
        row.JPKsymb = c.Symbol;
        row.JPKnextsib = c.Next;
        row.Indent = 3;
        // A place is queued only when the case expects the dialog. Otherwise AddRow must decide
        // the placement without asking, and the Offers count shows which happened.
        if (c.Dialog)
            dialogs.Places.push_back(TNewRowPlace{c.Child, false});
        const int added = rows.AddRow("ark_podatk", 7);
        EXPECT_EQ(dialogs.Offers.size(), c.Dialog ? 1u : 0u);
        if (std::string(c.NewSymbol).empty()) {
            EXPECT_EQ(added, 0);
            EXPECT_EQ(t.Sheet("ark_podatk").Rows(), 9);
            EXPECT_EQ(t.Prompts.Texts("message"), std::vector<std::string>{c.Message});
            continue;
        }
        ASSERT_EQ(added, 8);
        const TCellProps& made = t.Props("ark_podatk", "B8");
        EXPECT_EQ(made.JPKsymb, c.NewSymbol);
        EXPECT_EQ(made.JPKtype, c.NewType);
        EXPECT_EQ(made.JPKnextsib, c.NewSymbol);
        EXPECT_EQ(made.Indent, c.Level);
        EXPECT_EQ(made.FixedIndent, -1) << "no assignment has fixed the new row's level";
        // A user position of additional information receives a fixed, non-editable basis cell
        // holding "...". It also receives two formulas, each summing the pair of columns to its
        // right.
        if (std::string(c.NewType) == "TPozycjaUzytkownikaInformacjiDodatkowej") {
            const TCellProps& basis = t.Props("ark_podatk", "C8");
            EXPECT_TRUE(basis.PodstPr && basis.Fixed);
            EXPECT_FALSE(basis.Editable);
            EXPECT_EQ(basis.Text1, "...");
            EXPECT_EQ(t.Props("ark_podatk", "D8").Formula, "=Range('ark_podatk!E8')+Range('ark_podatk!F8')");
            EXPECT_EQ(t.Props("ark_podatk", "G8").Formula, "=Range('ark_podatk!H8')+Range('ark_podatk!I8')");
        }
        EXPECT_TRUE(t.Prompts.Log.empty());
    }
}

TEST_F(RowOperationsTest, TheDialogOffersNoSiblingWhereTheStructureHasNoSlot) {
    // A null place stands for cancelling the dialog. The offer for the total row still records
    // that the structure has no sibling slot there.
    Dialogs.Places.push_back(std::nullopt);
    EXPECT_EQ(Rows.AddRow("Aktywa", 11), 0);
    ASSERT_EQ(Dialogs.Offers.size(), 1u);
    EXPECT_FALSE(Dialogs.Offers[0].SiblingAllowed);
    EXPECT_EQ(T.Sheet("Aktywa").Rows(), 13) << "cancelling adds nothing";
}

TEST_F(RowOperationsTest, AStructureRowStaysUnlessShiftAndCtrlAreHeld) {
    // Without the {true, false} modifiers a structure row is refused with a message. With them,
    // row 8 is removed and every sum on both sheets shrinks: 700 + 900 = 1600, and 1600 + 5000 =
    // 6600.
    EXPECT_FALSE(Rows.DeleteRow("Aktywa", 8, false, {}));
    EXPECT_EQ(T.Prompts.Texts("message"),
              std::vector<std::string>{
                  "Nie można usunąć tego wiersza, ponieważ wynika on ze struktury e-sprawozdania"});
    EXPECT_EQ(T.Sheet("Aktywa").Rows(), 13);

    ASSERT_TRUE(Rows.DeleteRow("Aktywa", 8, false, {true, false}));
    EXPECT_EQ(B(8).JPKsymb, "Aktywa_A_I_3");
    EXPECT_EQ(Formula("Aktywa", "D6"), "=Range('Aktywa!D7')+Range('Aktywa!D8')");
    EXPECT_EQ(T.Val("Aktywa", "D6"), "1600");
    EXPECT_EQ(T.Val("Aktywa", "D10"), "6600") << "the total follows";
    EXPECT_EQ(Formula("nota_01", "D7"), "=Sum(Range('Aktywa!D7'):Range('Aktywa!D8'))");
    EXPECT_EQ(T.Val("nota_01", "D7"), "1600") << "a cell of another sheet reading the row is recalculated";
}

TEST_F(RowOperationsTest, ARowWithChildrenGoesWithItsWholeSubtreeAfterOneQuestion) {
    // Builds a nested subtree: row 8 under 7, row 9 under 8, and row 10 as a sibling of row 9.
    // That makes three rows more, 16 in all.
    Dialogs.Places.push_back(TNewRowPlace{true, false});
    ASSERT_EQ(Rows.AddRow("Aktywa", 7), 8);
    Dialogs.Places.push_back(TNewRowPlace{true, false});
    ASSERT_EQ(Rows.AddRow("Aktywa", 8), 9);
    Dialogs.Places.push_back(TNewRowPlace{false, false});
    ASSERT_EQ(Rows.AddRow("Aktywa", 9), 10);
    EXPECT_EQ(B(9).JPKsymb, "Podpozycja");
    EXPECT_EQ(B(10).JPKsymb, "Podpozycja");
    ASSERT_EQ(T.Sheet("Aktywa").Rows(), 16);

    T.Prompts.Answers.push_back(TPrompts::EAnswer::No);
    // Answering No to the subtree question leaves all rows in place. A second delete with Yes
    // removes rows 8 to 10, so the same question is logged twice.
    EXPECT_FALSE(Rows.DeleteRow("Aktywa", 8, false, {}));
    EXPECT_EQ(T.Sheet("Aktywa").Rows(), 16) << "No keeps the subtree";

    T.Prompts.Answers.push_back(TPrompts::EAnswer::Yes);
    ASSERT_TRUE(Rows.DeleteRow("Aktywa", 8, false, {}));
    EXPECT_EQ(
        T.Prompts.Texts("ask"),
        (std::vector<std::string>(2, "Pozycja w usuwanym wierszu posiada pozycje podrzędne. One również "
                                     "zostaną usunięte. Czy kontynuować usuwanie?")));
    EXPECT_EQ(T.Sheet("Aktywa").Rows(), 13);
    EXPECT_EQ(B(8).JPKsymb, "Aktywa_A_I_2");
    EXPECT_EQ(T.Val("Aktywa", "D11"), "7400");
}

TEST_F(RowOperationsTest, HeadingRowsAndTheLastRowAreNeverDeleted) {
    T.AddSheet("Moj", 5, 8).Usersheet = true;
    T.Book.PrepareSheets();
    struct TCase {
        const char* Sheet;
        int Row;
        bool Force;
    };
    // Heading rows, the last row and the rows of other sheets listed here are refused even with
    // the modifiers, and no prompt is logged. Only the two plain rows deleted afterwards consume
    // the two queued answers.
    for (const TCase& c : {TCase{"Aktywa", 0, false}, TCase{"Aktywa", 3, false}, TCase{"Aktywa", 12, false},
                           TCase{"Aktywa", 0, true}, TCase{"Aktywa", 1, true}, TCase{"Aktywa", 12, true},
                           TCase{"nota_01", 4, false}, TCase{"Moj", 1, false}, TCase{"Moj", 7, true}}) {
        SCOPED_TRACE(std::string(c.Sheet) + " " + std::to_string(c.Row) + (c.Force ? " forced" : ""));
        const int rows = T.Sheet(c.Sheet).Rows();
        EXPECT_FALSE(Rows.DeleteRow(c.Sheet, c.Row, false, {c.Force, true}));
        EXPECT_EQ(T.Sheet(c.Sheet).Rows(), rows);
    }
    EXPECT_TRUE(T.Prompts.Log.empty());
    T.Prompts.Answers = {TPrompts::EAnswer::Yes, TPrompts::EAnswer::Yes};
    EXPECT_TRUE(Rows.DeleteRow("Moj", 2, false, {}));
    EXPECT_TRUE(Rows.DeleteRow("nota_01", 5, false, {}));
}

TEST_F(RowOperationsTest, DeletingTheFirstTermOfAChainRemovesItInsteadOfReadingTheNextRowTwice) {
    Dialogs.Places.push_back(TNewRowPlace{true, true});
    ASSERT_EQ(Rows.AddRow("Aktywa", 10), 11);
    // Rewrites D10 so its first term reads the child on row 11. When that row is deleted, the term
    // must be removed rather than left reading the total that moves up into row 11. 5700 = 700 +
    // 5000; afterwards D10 is 5000 and the total 7400.
    T.Formula("Aktywa", "D10", "=Range('Aktywa!D11')+Range('nota_01!D5')");
    T.Recalculator.RebuildDependents();
    Type("D11", "700");
    ASSERT_EQ(T.Val("Aktywa", "D10"), "5700");
    T.Prompts.Answers.push_back(TPrompts::EAnswer::Yes);
    ASSERT_TRUE(Rows.DeleteRow("Aktywa", 11, false, {}));
    EXPECT_EQ(Formula("Aktywa", "D10"), "=Range('nota_01!D5')");
    EXPECT_EQ(T.Val("Aktywa", "D10"), "5000");
    EXPECT_EQ(T.Val("Aktywa", "D11"), "7400");
}

TEST_F(RowOperationsTest, TheDeleteCommandRefusesWhileTheCursorIsInAnEditableCell) {
    Dialogs.Places.push_back(TNewRowPlace{true, true});
    ASSERT_EQ(Rows.AddRow("Aktywa", 6), 7);
    Undo.Add({});
    // With the cursor at column 4 of row 7, the new row's editable amount cell, the command is
    // refused with a message and the undo list is kept. From column 6 the command asks, deletes
    // and clears the undo list.
    EXPECT_FALSE(Rows.RemoveRow("Aktywa", 4, 7, {}));
    EXPECT_EQ(T.Prompts.Texts("message"),
              std::vector<std::string>{"Nie można usunąć wiersza, w którym znajduje się kursor tekstowy"});
    EXPECT_FALSE(Undo.Empty());
    T.Prompts.Answers.push_back(TPrompts::EAnswer::Yes);
    EXPECT_TRUE(Rows.RemoveRow("Aktywa", 6, 7, {}));
    EXPECT_TRUE(Undo.Empty());
    EXPECT_EQ(B(7).JPKsymb, "Aktywa_A_I_1");
}

TEST_F(RowOperationsTest, APlainRowCopiesTheLookAboveAndMovesMergesFormulasAndHeights) {
    TSheet& note = T.Sheet("nota_01");
    TCellProps& look = T.Props("nota_01", "D5");
    look.Bold = true;
    look.Alignment = EAlignment::Right;
    look.Top = {2, kColourSilver};
    look.CellColor = kColourGrid;
    T.Text("nota_01", "B5", "Opis");
    note.MergeCells(2, 3, 4, 4);     // a heading over rows 3 and 4, right above the new row
    note.MergeCells(2, 4 + 1, 2, 6); // B5:B6 spans the insertion point
    note.MergeCells(3, 8, 4, 8);     // below it
    note.RowHeights[6] = 40;
    T.Formula("nota_01", "D8", "=Sum(Range('nota_01!D5'):Range('nota_01!D5'))");
    T.Formula("Aktywa", "E10", "=Range('nota_01!D6')+Range('nota_01!D5')");
    T.Recalculator.RebuildDependents();

    // On an ordinary sheet no dialog is shown. The new row copies the look of the row above except
    // its fill, which becomes white, and it gets an editable zero amount but no texts.
    ASSERT_EQ(Rows.AddRow("nota_01", 5), 6);
    EXPECT_TRUE(Dialogs.Offers.empty()) << "no structure dialog on an ordinary sheet";
    const TCellProps& added = *note.FindProps(4, 6);
    EXPECT_TRUE(added.Bold);
    EXPECT_EQ(added.Alignment, EAlignment::Right);
    EXPECT_EQ(added.Top, (TBorder{2, kColourSilver}));
    EXPECT_EQ(added.CellColor, kColourWhite);
    EXPECT_TRUE(added.Editable);
    EXPECT_EQ(added.Val, "0");
    EXPECT_EQ(note.Cell(4, 6).Text, "0,00");
    EXPECT_TRUE(note.FindProps(2, 6)->Text1.empty()) << "texts are not copied";
    EXPECT_EQ(note.Cell(0, 7).Text, "7");
    // The height set for row 6 moves with it to row 7. Column 0 holds row numbers, so row 7's
    // label follows its new position.
    EXPECT_EQ(note.RowHeights[7], 40);
    EXPECT_EQ(note.MergedRange(3, 3).Bottom, 4) << "a merge above stays";
    // A merge above the insertion stays put, the one spanning it grows from 5–6 to 5–7, and the
    // one below moves down a row with its base.
    const TMergeRange spanning = note.MergedRange(2, 6);
    EXPECT_EQ(spanning.Top, 5);
    EXPECT_EQ(spanning.Bottom, 7);
    const TMergeRange below = note.MergedRange(4, 9);
    EXPECT_EQ(below.Left, 3);
    EXPECT_EQ(below.Top, 9);
    EXPECT_EQ(below.Right, 4);
    EXPECT_TRUE(note.FindProps(3, 9)->Base);
    EXPECT_EQ(Formula("Aktywa", "E10"), "=Range('nota_01!D7')+Range('nota_01!D5')");
    // The sum over D5:D5, moved to row 9, is proposed for widening to D6. The scripted dialog's
    // answer leads to the widened formula checked next. Deleting the row then restores merges,
    // heights and formulas.
    ASSERT_EQ(Dialogs.Proposals.size(), 1u);
    EXPECT_EQ(Dialogs.Proposals[0],
              (std::vector<TOpisZmiany>{{"Zmiana formuły w komórce D9", "nota_01!D9",
                                         "=Sum(Range('nota_01!D5'):Range('nota_01!D5'))",
                                         "=Sum(Range('nota_01!D5'):Range('nota_01!D6'))"}}));
    EXPECT_EQ(Formula("nota_01", "D9"), "=Sum(Range('nota_01!D5'):Range('nota_01!D6'))");

    T.Prompts.Answers.push_back(TPrompts::EAnswer::Yes);
    ASSERT_TRUE(Rows.DeleteRow("nota_01", 6, false, {}));
    EXPECT_EQ(note.MergedRange(2, 5).Bottom, 6);
    EXPECT_EQ(note.MergedRange(3, 8).Left, 3);
    EXPECT_TRUE(note.FindProps(3, 8)->Base);
    EXPECT_EQ(note.RowHeights[6], 40);
    EXPECT_EQ(Formula("Aktywa", "E10"), "=Range('nota_01!D6')+Range('nota_01!D5')");
    EXPECT_EQ(Formula("nota_01", "D8"), "=Sum(Range('nota_01!D5'):Range('nota_01!D5'))");
}

TEST_F(RowOperationsTest, DeletingTheFirstRowOfAMergeKeepsItsTextInTheNewBase) {
    TSheet& note = T.Sheet("nota_01");
    // Merges B5:C6 with its text in the base. After deleting row 5 the merge shrinks to the single
    // row 5, and the new base there keeps the text.
    note.MergeCells(2, 5, 3, 6);
    T.Props("nota_01", "B5").Text1 = "Nagłówek";
    T.Cell("nota_01", "B5").Text = "Nagłówek";
    T.Prompts.Answers.push_back(TPrompts::EAnswer::Yes);
    ASSERT_TRUE(Rows.DeleteRow("nota_01", 5, false, {}));
    const TCellProps& base = *note.FindProps(2, 5);
    EXPECT_TRUE(base.Merged && base.Base);
    EXPECT_EQ(base.Text1, "Nagłówek");
    EXPECT_EQ(base.MergTop, 5);
    EXPECT_EQ(base.MergBottom, 5);
}

TEST_F(RowOperationsTest, ANewRowShowsItsSymbolWhileTheSymbolsAreShown) {
    // With symbols shown, column A of the new row displays its structure symbol.
    Rows.SetSymbolsShown(true);
    Dialogs.Places.push_back(TNewRowPlace{true, false});
    ASSERT_EQ(Rows.AddRow("Aktywa", 6), 7);
    EXPECT_EQ(T.Shown("Aktywa", "A7"), "PozycjaUszczegolawiajaca_1");
}

} // namespace
} // namespace bilvor
