/*
 * Tests three section helpers. CopySection appends the lines between a "[Name]" and "[\Name]"
 * marker pair in a source to a target, and reports whether it found them. BuildStructureSection
 * wraps lines in such a pair, and IsEStructureSheet decides whether a sheet name is a structure
 * sheet. The two lookup modes differ: with two pairs present, Export copies the first and Catalog
 * the second, and only Export accepts markers with surrounding blanks or a different letter case.
 */
#include "editor/esprawozdanie/StructureSection.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

using TLines = std::vector<std::string>;

TEST(StructureSection, CopySectionLocatesMarkersByLookup) {
    // "twice" holds two pairs for the same section, while "loose" has padded markers in mixed
    // case; several cases share each source.
    const TLines twice = {"[Aktywa]", "a1", "a2", "[\\Aktywa]", "[Aktywa]", "b1", "b2", "b3", "[\\Aktywa]"};
    const TLines loose = {"  [aktywa]  ", "x1", "x2", " [\\AKTYWA]"};
    struct {
        const char* Name;
        TLines Source;
        TSectionLookup Lookup;
        bool Found;
        TLines Copied;
    } cases[] = {
        {"Aktywa", twice, TSectionLookup::Export, true, {"a1", "a2"}},
        {"Aktywa", twice, TSectionLookup::Catalog, true, {"b1", "b2", "b3"}},
        {"Aktywa", loose, TSectionLookup::Export, true, {"x1", "x2"}},
        {"Aktywa", loose, TSectionLookup::Catalog, false, {}},
        // One line between the markers counts as an absent section.
        {"P", {"[P]", "only", "[\\P]"}, TSectionLookup::Catalog, false, {}},
        {"P", {"[P]", "only", "[\\P]"}, TSectionLookup::Export, false, {}},
        {"P", {"[P]", "p1", "p2"}, TSectionLookup::Catalog, false, {}},
        {"P", {"[\\P]", "p1", "p2", "[P]"}, TSectionLookup::Catalog, false, {}},
        {"RZiS_k", {"[RZiS_k]", "k1", "k2", "[\\RZiS_k]"}, TSectionLookup::Catalog, true, {"k1", "k2"}},
        {"RZiS", {"[RZiS_k]", "k1", "k2", "[\\RZiS_k]"}, TSectionLookup::Catalog, false, {}},
    };
    // Each run starts the target with "before", so a found section must land after it and a miss
    // must leave it untouched. A missing end marker, reversed markers and the name "RZiS" against
    // "[RZiS_k]" all miss.
    for (const auto& c : cases) {
        TLines target = {"before"};
        EXPECT_EQ(CopySection(c.Name, c.Source, target, c.Lookup), c.Found) << c.Name;
        TLines expected = {"before"};
        expected.insert(expected.end(), c.Copied.begin(), c.Copied.end());
        EXPECT_EQ(target, expected) << c.Name;
    }
}

// Empty lines are dropped, and the built section copies back out with Export.
TEST(StructureSection, BuildsMarkedSectionWithoutEmptyLines) {
    EXPECT_EQ(BuildStructureSection("RPP_mb", {"#kod A", "", "#kod B"}),
              (TLines{"[RPP_mb]", "#kod A", "#kod B", "[\\RPP_mb]"}));
    TLines copied;
    ASSERT_TRUE(
        CopySection("RPP_mb", BuildStructureSection("RPP_mb", {"1", "2"}), copied, TSectionLookup::Export));
    EXPECT_EQ(copied, (TLines{"1", "2"}));
}

// Names match whole and in exact case, so "aktywa", "Aktywa#Pasywa" and "" are refused.
TEST(StructureSection, EStructureSheetsMatchNamesExactly) {
    for (const char* sheet : {"Aktywa", "RZiS_2", "nota_039", "ark_podatk"})
        EXPECT_TRUE(IsEStructureSheet(sheet)) << sheet;
    for (const char* sheet : {"aktywa", "Aktywa#Pasywa", "", "nota_01", "Wykaz_not"})
        EXPECT_FALSE(IsEStructureSheet(sheet)) << sheet;
}

} // namespace
} // namespace bilvor
