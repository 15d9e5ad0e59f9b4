// The one table of amount columns that every reader of statement amounts uses.
#include "editor/document/AmountColumns.h"

#include <gtest/gtest.h>

#include <string>

namespace bilvor {
namespace {

struct TCase {
    const char* Sheet;
    bool Restated;
    TAmountColumns Expected;
};

TEST(AmountColumnsTest, GivesTheColumnsOfEveryStatementSheetWithAndWithoutRestatedData) {
    const TCase cases[] = {
        // Kinds 1, 3, 5: the note numbers stand in column 3.
        {"Aktywa", false, {4, 5, -1, 1}},
        {"Aktywa", true, {4, 6, 5, 1}},
        {"Pasywa", true, {4, 6, 5, 1}},
        {"RZiS_p", false, {4, 5, -1, 1}},
        {"RZiS_k", true, {4, 6, 5, 1}},
        // The micro entity's sheets and the statement of changes in equity have no note column.
        {"Bilans", false, {3, 4, -1, 1}},
        {"Bilans", true, {3, 5, 4, 1}},
        {"RZiS_1", true, {3, 5, 4, 1}},
        {"RZiS_2", false, {3, 4, -1, 1}},
        {"Zestawienie_zm", true, {3, 5, 4, 1}},
        // Cash flows never carry restated data.
        {"Przeplywy_mb", true, {3, 4, -1, 1}},
        {"Przeplywy_mp", false, {3, 4, -1, 1}},
        // The income-tax note: "razem" and its two parts for each year.
        {"ark_podatk", false, {4, 7, -1, 3}},
        {"ark_podatk", true, {4, 7, -1, 3}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Sheet) + (c.Restated ? " restated" : ""));
        const auto columns = AmountColumns(c.Sheet, c.Restated);
        ASSERT_TRUE(columns.has_value());
        EXPECT_EQ(*columns, c.Expected);
    }
}

TEST(AmountColumnsTest, KnowsNothingOfNotesListsAndMisspelledNames) {
    for (const char* sheet : {"nota_01", "Wykaz_not", "noty_d_zm", "aktywa", "RZIS_P", ""}) {
        SCOPED_TRACE(sheet);
        EXPECT_FALSE(AmountColumns(sheet, false).has_value());
    }
}

} // namespace
} // namespace bilvor
