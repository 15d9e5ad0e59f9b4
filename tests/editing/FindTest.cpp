// "Znajdź": the phrase in the shown texts of all sheets, visited in turn.
#include "TestWorkbook.h"

#include "editor/editing/Find.h"

namespace bilvor {
namespace {

// Sheet 0 "Aktywa": B2 "AKTYWA RAZEM", B3:C3 merged "Zapasy", D4 an amount 1 234,56, B5 "ZOBOWIĄZANIA";
// sheet 1 "Wyłączony" (disabled) holds "Zapasy"; sheet 2 "Pasywa": B6 "Zapasy {ROKA}".
class FindTest : public ::testing::Test {
protected:
    void SetUp() override {
        T.AddSheet("Aktywa");
        T.Text("Aktywa", "B2", "AKTYWA RAZEM");
        T.Sheet("Aktywa").MergeCells(2, 3, 3, 3);
        T.Text("Aktywa", "B3", "Zapasy");
        T.Amount("Aktywa", "D4", "123456", "1 234,56");
        T.Text("Aktywa", "B5", "ZOBOWIĄZANIA");
        T.AddSheet("Wyłączony").Enabled = false;
        T.Text("Wyłączony", "B2", "Zapasy");
        T.AddSheet("Pasywa");
        T.Text("Pasywa", "B6", "Zapasy {ROKA}");
    }
    std::vector<TFindEntry> Find(const std::string& phrase, bool matchCase = false) {
        return FindPhrase(T.Book, phrase, matchCase);
    }
    TTestWorkbook T;
};

TEST_F(FindTest, FindsShownTextsAsTheCaseOptionAndTheBlanksOfAmountsSay) {
    const struct {
        const char* Phrase;
        bool MatchCase;
        std::vector<TFindEntry> Found;
    } cases[] = {
        {"aktywa", false, {{0, 2, 2}}},
        {"aktywa", true, {}},
        {"AKTYWA", true, {{0, 2, 2}}},
        // Only a to z change case: "ą" does not find "Ą".
        {"zobowiązania", false, {}},
        {"ZOBOWIĄZANIA", false, {{0, 2, 5}}},
        // Blanks of a shown amount are ignored; a phrase with a blank never finds an amount.
        {"1234,56", false, {{0, 4, 4}}},
        {"1 234", false, {}},
        // Once at the base of a merged area; never on a disabled sheet; placeholders replaced.
        {"zapasy", false, {{0, 2, 3}, {2, 2, 6}}},
        {"Zapasy 2023", true, {{2, 2, 6}}},
        {"{ROKA}", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.Phrase, c.MatchCase), c.Found) << c.Phrase << (c.MatchCase ? " case" : "");
}

TEST_F(FindTest, EntriesNameTheirPositionAndSheet) {
    const TFindEntry entry{2, 2, 37};
    EXPECT_EQ(entry.Text(T.Book), "0002020037;Pasywa");
    EXPECT_EQ(entry.Key(), 2020037);
}

TEST_F(FindTest, NextStartsAtTheSelectedCellAndBothWaysWrapAround) {
    TFinder finder;
    EXPECT_EQ(finder.Status(), "-");
    finder.SetPhrase("zapasy");
    EXPECT_EQ(finder.Status(), "");
    // The selected cell itself counts.
    EXPECT_EQ(finder.Next(T.Book, 0, 2, 3), (TFindEntry{0, 2, 3}));
    EXPECT_EQ(finder.Status(), "1/2");
    EXPECT_TRUE(finder.PreviousEnabled());
    EXPECT_EQ(finder.Next(T.Book, 0, 2, 3), (TFindEntry{2, 2, 6}));
    EXPECT_EQ(finder.Status(), "2/2");
    EXPECT_EQ(finder.Next(T.Book, 0, 2, 3), (TFindEntry{0, 2, 3}));
    EXPECT_EQ(finder.Previous(), (TFindEntry{2, 2, 6})) << "before the first comes the last";
    EXPECT_EQ(finder.Status(), "2/2");

    // A changed phrase searches again, from the selection: after the last result comes the first.
    finder.SetPhrase("Zapasy");
    EXPECT_FALSE(finder.PreviousEnabled());
    EXPECT_EQ(finder.Next(T.Book, 2, 5, 9), (TFindEntry{0, 2, 3}));
    finder.SetMatchCase(true);
    EXPECT_EQ(finder.Next(T.Book, 0, 3, 1), (TFindEntry{2, 2, 6}));
}

TEST_F(FindTest, APhraseFoundNowhereSaysSoAndSearchesAgainNextTime) {
    TFinder finder;
    finder.SetPhrase("nie ma");
    EXPECT_FALSE(finder.Next(T.Book, 0, 1, 1).has_value());
    EXPECT_EQ(finder.Status(), TFinder::kNotFound);
    EXPECT_FALSE(finder.PreviousEnabled());
    EXPECT_FALSE(finder.Previous().has_value());
    T.Text("Pasywa", "B7", "nie ma tu nic");
    EXPECT_EQ(finder.Next(T.Book, 0, 1, 1), (TFindEntry{2, 2, 7}));
}

} // namespace
} // namespace bilvor
