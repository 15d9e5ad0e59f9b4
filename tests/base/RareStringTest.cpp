/*
 * Tests that TRareString copies and assignments keep their own text after the source changes, that
 * empty, cleared and equal texts compare by content, also against a string_view, and that
 * assigning a string to itself keeps it.
 */
#include "editor/base/RareString.h"

#include <gtest/gtest.h>

#include <string>

namespace bilvor {
namespace {

TEST(RareString, CopiesAreIndependentAndAnEmptyTextStaysEmpty) {
    struct TCase {
        const char* Name;
        std::string Source; // "" leaves the source empty
        std::string Target; // what the target held before an assignment
    };
    const TCase cases[] = {
        {"empty over empty", "", ""},
        {"empty over a text", "", "stary opis"},
        {"text over empty", "Zysk (strata) netto", ""},
        {"text over a text", "Zysk (strata) netto", "stary opis"},
    };
    // Each case copy-constructs from the source and assigns it over a target that held a previous
    // text, covering empty and non-empty on both sides.
    for (const TCase& c : cases) {
        TRareString source;
        source = c.Source;

        const TRareString copied(source);
        EXPECT_EQ(copied.Str(), c.Source) << c.Name;
        EXPECT_EQ(copied.empty(), c.Source.empty()) << c.Name;

        TRareString assigned;
        assigned = c.Target;
        assigned = source;
        EXPECT_EQ(assigned.Str(), c.Source) << c.Name;
        EXPECT_TRUE(assigned == source) << c.Name;

        // A change of the source reaches neither copy.
        source = std::string("zmieniony");
        EXPECT_EQ(copied.Str(), c.Source) << c.Name;
        EXPECT_EQ(assigned.Str(), c.Source) << c.Name;
    }
}

TEST(RareString, ComparesByText) {
    TRareString empty, alsoEmpty, cleared, text, sameText, otherText;
    cleared = std::string("x");
    cleared = std::string();
    text = std::string("Nota 1");
    sameText = std::string("Nota 1");
    otherText = std::string("Nota 2");
    EXPECT_TRUE(empty == alsoEmpty);
    // A string set and then cleared equals one never set.
    EXPECT_TRUE(empty == cleared);
    EXPECT_TRUE(text == sameText);
    EXPECT_FALSE(text == otherText);
    EXPECT_FALSE(text == empty);
    EXPECT_FALSE(empty == text);
    EXPECT_TRUE(text == std::string_view("Nota 1"));
    EXPECT_TRUE(empty == std::string_view());
}

TEST(RareString, AssigningItselfKeepsTheText) {
    TRareString text;
    text = std::string("Aktywa razem");
    const TRareString& same = text;
    // Self-assignment through a reference to the same object.
    text = same;
    EXPECT_EQ(text.Str(), "Aktywa razem");
}

} // namespace
} // namespace bilvor
