/*
 * Tests how note sheets are recognised by name, reordered, renumbered and created, by driving the
 * note manager and free functions over workbooks from the test helper. A TNoteManager is built on
 * a book, has its Selected flags and Entries edited, and changes the book only when Apply runs.
 * Moves act on Selected places, which are note positions rather than sheet indices, and Apply
 * writes the new order back into the places the note sheets held. It also rewrites headings,
 * titles and the NieDzielArkusza list. MakeNoteFromSheet and the NRNOTY helpers are checked
 * against the sheet names and formulas they rewrite or read.
 */
#include "editor/editing/NotesManagement.h"

#include "TestWorkbook.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Collects sheet names in book order, so whole orderings can be compared after a move or
// insertion.
std::vector<std::string> SheetNames(const TWorkbook& book) {
    std::vector<std::string> names;
    for (const auto& sheet : book.Sheets)
        names.push_back(sheet->Name);
    return names;
}

// The cases show that the prefix is matched without case, leading zeros are dropped and a trailing
// "b" after the digits is accepted, while "1x2" or no digits give no number.
TEST(NotesManagementTest, NoteNumbersByName) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"nota_3", 3},
        {"nota_12b", 12},
        {"NOTA_07", 7},
        {"nota_039", 39},
        {"nota_", std::nullopt},
        {"nota_x", std::nullopt},
        {"nota_1x2", std::nullopt},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(NoteNumberByName(name), number) << name;

    TTestWorkbook w;
    w.AddSheet("Aktywa");
    // With no note sheet in the book the maximum is -1. Once "nota_3", "nota_12b" and "nota_7" are
    // added it is 12.
    EXPECT_EQ(MaxNoteNumber(w.Book), -1);
    w.AddSheet("nota_3");
    w.AddSheet("nota_12b");
    w.AddSheet("nota_7");
    EXPECT_EQ(MaxNoteNumber(w.Book), 12);
}

// The texts are compared byte for byte, so any change to spacing or spelling in the table fails
// here.
TEST(NotesManagementTest, SelectionListTextsStandAsTheDocumentsHaveThem) {
    EXPECT_STREQ(kNotesSelectionTexts[0],
                 "Struktura rzeczowa i terytorialna przychodów ze sprzedaży towarów i produktów");
    EXPECT_STREQ(
        kNotesSelectionTexts[11],
        "Zyski i straty nadzwyczajne oraz podatek dochodowy  od wyniku na operacjach nadzwyczajnych");
    EXPECT_STREQ(kNotesSelectionTexts[24], "Środki pieniężne  i inne aktywa piniężne");
    EXPECT_STREQ(kNotesSelectionTexts[35],
                 " nformacje o wspólnych przedsięwzięciach (które nie podlegają  konsolidacji)");
    EXPECT_STREQ(kNotesSelectionTexts[43],
                 "Istotne transakcje zawarte przez jednostkę na innych warunkach niż rynkowe z "
                 "jednostkami powiązanymi oraz innymi wymienionymi w ust. 4 pkt.2) "
                 "załącznika nr 1");
}

// Sheet 0 is "Aktywa", note place i is sheet i + 1 holding "nota_(i+1)", and "ark_podatk" is sheet
// 11. NumberNotes runs last so every note already has its label before a manager reads the book.
class NoteManagerTest : public ::testing::Test {
protected:
    // "Aktywa", ten notes nota_1 … nota_10, "ark_podatk".
    NoteManagerTest() {
        w.AddSheet("Aktywa");
        for (int n = 1; n <= 10; ++n) {
            const std::string name = "nota_" + std::to_string(n);
            w.AddSheet(name);
            w.Text(name, "B3", "Tytuł " + std::to_string(n));
            w.Text(name, "B2", "Nota " + std::to_string(n));
        }
        w.AddSheet("ark_podatk");
        w.Book.NumberNotes();
    }

    // Returns places in ascending order whatever order they were set in, which is why {9, 2} is
    // expected back as {2, 9}.
    std::vector<int> SelectedPlaces(const TNoteManager& manager) {
        std::vector<int> places;
        for (std::size_t i = 0; i < manager.Selected.size(); ++i)
            if (manager.Selected[i])
                places.push_back(static_cast<int>(i));
        return places;
    }

    TTestWorkbook w;
};

// The whole selection moves as a block. MoveToTop turns {3, 7} into {0, 4}, keeping the gap of
// four. MoveUp leaves {0, 5} unchanged because the first place cannot rise. MoveToBottom turns {2,
// 6} into {5, 9}.
TEST_F(NoteManagerTest, MovesKeepTheGapsOfTheSelection) {
    struct TCase {
        std::vector<int> Selected;
        void (TNoteManager::*Move)();
        std::vector<int> After;
    };
    const TCase cases[] = {
        {{3, 7}, &TNoteManager::MoveToTop, {0, 4}},    {{3, 4}, &TNoteManager::MoveToTop, {0, 1}},
        {{0, 5}, &TNoteManager::MoveUp, {0, 5}},       {{3, 5}, &TNoteManager::MoveUp, {2, 4}},
        {{3, 4}, &TNoteManager::MoveDown, {4, 5}},     {{9, 2}, &TNoteManager::MoveDown, {2, 9}},
        {{2, 6}, &TNoteManager::MoveToBottom, {5, 9}},
    };
    for (const TCase& c : cases) {
        // Each case builds a fresh manager so it starts from the fixture's order.
        TNoteManager manager(w.Book);
        for (const int i : c.Selected)
            manager.Selected[i] = true;
        (manager.*c.Move)();
        EXPECT_EQ(SelectedPlaces(manager), c.After);
    }
}

TEST_F(NoteManagerTest, ControlsFollowTheSelection) {
    struct TCase {
        std::vector<int> Selected;
        bool MoveEnabled;
        const char* MoveCaption;
        int Single;
    };
    // With nothing selected, moving is disabled and Single is -1. Single gives the place only when
    // exactly one note is selected.
    const TCase cases[] = {
        {{}, false, "Przesuń", -1},
        {{4}, true, "Przesuń zaznaczoną notę", 4},
        {{2, 6}, true, "Przesuń zaznaczone noty", -1},
    };
    for (const TCase& c : cases) {
        TNoteManager manager(w.Book);
        for (const int i : c.Selected)
            manager.Selected[i] = true;
        const TNoteManagerControls controls = manager.Controls();
        EXPECT_EQ(controls.MoveEnabled, c.MoveEnabled);
        EXPECT_EQ(controls.MoveCaption, c.MoveCaption);
        EXPECT_EQ(controls.Single, c.Single);
    }
}

TEST_F(NoteManagerTest, OkWithoutChangesLeavesTheDocumentAsItWas) {
    w.Book.NieDzielArkusza = "nota_2#";
    TNoteManager manager(w.Book);
    // Place 0 cannot move up, so the order is unchanged, Apply reports false and the split list is
    // left as set.
    manager.Selected[0] = true;
    manager.MoveUp();
    EXPECT_FALSE(manager.Apply());
    EXPECT_EQ(w.Book.NieDzielArkusza, "nota_2#");

    TNoteManager moved(w.Book);
    moved.Selected[1] = true;
    moved.MoveUp();
    EXPECT_TRUE(moved.Apply());
}

TEST_F(NoteManagerTest, TitleTheDocumentCannotHoldIsRefused) {
    TNoteManager manager(w.Book);
    EXPECT_FALSE(manager.TitlesRefusal());
    // The euro sign is accepted but the arrow is refused, and the refusal text quotes the
    // offending character.
    manager.Entries[2].Titles[2] = "Zinsen \u20ac"; // the euro sign fits
    EXPECT_FALSE(manager.TitlesRefusal());
    manager.Entries[2].Titles[1] = "Loans \u2192 banks";
    const std::optional<std::string> refusal = manager.TitlesRefusal();
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("\u2192"), std::string::npos);
}

TEST_F(NoteManagerTest, OkMovesTheNotesWithinTheirPlacesAndRenumbersThem) {
    TNoteManager manager(w.Book);
    ASSERT_EQ(manager.Entries.size(), 10u);
    EXPECT_EQ(manager.EntryText(0), "Nota 1 - Tytuł 1");
    // MoveToTop on {3, 7} puts nota_4 first and nota_8 fifth. After Apply, nota_8 sits at sheet
    // index 5 and is labelled "Nota 5" because labels follow the new places.
    manager.Selected[3] = manager.Selected[7] = true;
    manager.MoveToTop();
    manager.Apply();
    EXPECT_EQ(SheetNames(w.Book),
              (std::vector<std::string>{"Aktywa", "nota_4", "nota_1", "nota_2", "nota_3", "nota_8", "nota_5",
                                        "nota_6", "nota_7", "nota_9", "nota_10", "ark_podatk"}));
    EXPECT_EQ(w.Sheet("nota_8").NoteLabel, "Nota 5");
    EXPECT_EQ(w.Sheet("nota_4").NoteLabel, "Nota 1");
    EXPECT_EQ(w.Book.IndexOfSheet(&w.Sheet("nota_8")), 5);
}

TEST_F(NoteManagerTest, HeadingsShowingTheFormerNumberTakeTheNewOne) {
    w.Props("nota_4", "B2").Text2 = "Note 4";
    // A heading that is exactly the old "Nota N" or "Note N" takes the new number in the props and
    // in the cell text. Anything more, like "(dowolna)", is kept as written.
    w.Text("nota_2", "B2", "Nota 2 (dowolna)");
    TNoteManager manager(w.Book);
    manager.Selected[3] = true;
    manager.MoveToTop();
    manager.Apply();
    EXPECT_EQ(w.Props("nota_4", "B2").Text1, "Nota 1");
    EXPECT_EQ(w.Props("nota_4", "B2").Text2.Str(), "Note 1");
    EXPECT_EQ(w.Cell("nota_4", "B2").Text, "Nota 1");
    EXPECT_EQ(w.Props("nota_1", "B2").Text1, "Nota 2");
    EXPECT_EQ(w.Props("nota_2", "B2").Text1, "Nota 2 (dowolna)"); // not a bare number: the user's own
    EXPECT_EQ(w.Props("nota_5", "B2").Text1, "Nota 5");
}

TEST_F(NoteManagerTest, NotesApartStayInThePlacesNotesHad) {
    // A sheet between the notes is not overwritten and does not move.
    w.Book.InsertSheet(4, "Wstawka");
    TNoteManager manager(w.Book);
    manager.Selected[9] = true;
    manager.MoveToTop();
    manager.Apply();
    const std::vector<std::string> names = SheetNames(w.Book);
    EXPECT_EQ(names[4], "Wstawka");
    EXPECT_EQ(names[1], "nota_10");
    EXPECT_EQ(names.size(), 13u);
}

TEST_F(NoteManagerTest, SplitPermissionAndTitlesAreWrittenOnOk) {
    // After Apply the '#'-terminated list is rebuilt from the entries in note order. Thus
    // "aktywa#" is gone and nota_5, marked unsplittable through Entries[4], is added.
    w.Book.NieDzielArkusza = "aktywa#nota_2#nota_10#";
    w.Props("nota_7", "B3").Text3 = "Titel 7";
    TNoteManager manager(w.Book);
    EXPECT_FALSE(manager.Entries[1].Splittable);
    // Names are matched only as whole entries ending in '#'.
    EXPECT_TRUE(manager.Entries[0].Splittable); // "nota_1" is a part of "nota_10#" only as text
    manager.Entries[4].Splittable = false;
    // Titles[1] becomes Text2 of the B3 title, while Text1 and the existing Text3 stay as they
    // were.
    manager.Entries[6].Titles[1] = "Title 7";
    manager.Apply();
    EXPECT_EQ(w.Book.NieDzielArkusza, "nota_2#nota_5#nota_10#");
    const TCellProps& title = w.Props("nota_7", "B3");
    EXPECT_EQ(title.Text1, "Tytuł 7");
    EXPECT_EQ(title.Text2.Str(), "Title 7");
    EXPECT_EQ(title.Text3.Str(), "Titel 7");
}

TEST(MakeNoteTest, UserSheetBecomesTheNextNoteAfterTheLastOneAndFormulasFollow) {
    TTestWorkbook w;
    w.AddSheet("Aktywa");
    w.AddSheet("nota_3");
    w.AddSheet("nota_12b");
    w.AddSheet("nota_7");
    w.AddSheet("ark_podatk");
    TSheet& mine = w.AddSheet("Moja");
    mine.Usersheet = true;
    w.Amount("Moja", "D5", "100");
    // Both references to 'Moja!' are rewritten, as is the NRNOTY argument, but 'Mojaa!' is not,
    // because only whole sheet names are replaced.
    w.Formula("Aktywa", "D5", "=RANGE('Moja!D5')+RANGE('Moja!D5')");
    w.Formula("Aktywa", "C5", "=NRNOTY(nota_3,Moja)", 0);
    w.Formula("Aktywa", "D6", "=RANGE('Mojaa!D5')");

    // The new name is 13, one past the highest note number 12, and the sheet moves to index 4,
    // just after the last note and before "ark_podatk". The returned 4 is that index.
    EXPECT_EQ(MakeNoteFromSheet(w.Book, 5), 4);
    EXPECT_EQ(SheetNames(w.Book),
              (std::vector<std::string>{"Aktywa", "nota_3", "nota_12b", "nota_7", "nota_13", "ark_podatk"}));
    EXPECT_FALSE(w.Sheet("nota_13").Usersheet);
    EXPECT_EQ(w.Props("Aktywa", "D5").Formula, "=RANGE('nota_13!D5')+RANGE('nota_13!D5')");
    EXPECT_EQ(w.Props("Aktywa", "C5").Formula, "=NRNOTY(nota_3,nota_13)");
    EXPECT_EQ(w.Props("Aktywa", "D6").Formula, "=RANGE('Mojaa!D5')");
    // After recalculation the two rewritten references add up to 100 + 100 = 200.
    w.Recalculate("Aktywa", "D5");
    EXPECT_EQ(w.Val("Aktywa", "D5"), "200");
    EXPECT_FALSE(w.Sheet("nota_13").NoteLabel.empty());
}

TEST(GoToNoteTest, NamesOfTheNoteListAndTheEntriesOffered) {
    EXPECT_EQ(NoteReferenceNames("=NRNOTY(nota_5,nota_7)"), (std::vector<std::string>{"nota_5", "nota_7"}));
    // NRNOTY is recognised without case, and a RANGE reference yields no names.
    EXPECT_EQ(NoteReferenceNames("=nrnoty(nota_5)"), std::vector<std::string>{"nota_5"});
    EXPECT_TRUE(NoteReferenceNames("=RANGE('nota_5!D5')").empty());

    TTestWorkbook w;
    for (int n = 1; n <= 8; ++n)
        w.AddSheet("nota_" + std::to_string(n));
    w.Book.NumberNotes();
    const std::vector<std::string> eight =
        NoteReferenceNames("=NRNOTY(nota_1,nota_2,nota_3,nota_4,nota_5,nota_6,nota_7,nota_8)");
    ASSERT_EQ(eight.size(), 8u);
    // Eight names give only six entries here. An unknown name like "brak" yields an empty entry,
    // so entries stay aligned with the names passed in.
    EXPECT_EQ(NoteChoiceEntries(w.Book, eight),
              (std::vector<std::string>{"Nota 1", "Nota 2", "Nota 3", "Nota 4", "Nota 5", "Nota 6"}));
    EXPECT_EQ(NoteChoiceEntries(w.Book, {"nota_2", "brak"}), (std::vector<std::string>{"Nota 2", ""}));
}

} // namespace
} // namespace bilvor
