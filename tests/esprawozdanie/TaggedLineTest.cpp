/*
 * Tests the helpers for lines of tab-separated "#tag value" fields: FieldValue reads a field,
 * SetFieldValue replaces it in place or appends it, and RemoveField drops it. A tag matches only
 * at the start of the line or right after a tab, and only as a whole tag. So "#kwota1" never hits
 * "#kwota10", and a "#typ" written inside the "#opis" text is passed over.
 */
#include "editor/esprawozdanie/TaggedLine.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// A value runs to the next tab with its blanks kept. A tag with a blank but no text gives "", and
// a bare "#fontbold" gives the tag itself.
TEST(TaggedLine, FieldValueFindsOnlyWholeFieldsAtFieldStart) {
    struct {
        const char* Line;
        const char* Tag;
        const char* Value;
    } cases[] = {
        {"#kod A\t#kwota1 12.50", "#kwota1", "12.50"},
        {"#kod A\t#kwota1 12.50", "#kod", "A"},
        {"#kod A\t#opis \t#typ none", "#opis", ""},
        {"#kod A\t#opis Suma #typ w opisie\t#typ none", "#typ", "none"},
        {"#kod A\t#kwota10 7\t#kwota1 3", "#kwota1", "3"},
        {"#id daty\t#datadoopis opis\t#datado 2020-12-31", "#datado", "2020-12-31"},
        {"#opis Aktywa razem\t#fontbold", "#fontbold", "#fontbold"},
        {"#opis z wieloma  blankami ", "#opis", "z wieloma  blankami "},
        {"#kod A\t#kwota1 1", "#kwota2", ""},
        {"x#kod A", "#kod", ""},
        {"", "#kod", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldValue(c.Line, c.Tag), c.Value) << c.Line << " / " << c.Tag;
}

// Each result must also read back through FieldValue. A tag standing alone gains a blank before
// the value, and an empty value still leaves "#kod ".
TEST(TaggedLine, SetFieldValueReplacesInPlaceOrAppends) {
    struct {
        const char* Line;
        const char* Tag;
        const char* Value;
        const char* Result;
    } cases[] = {
        {"#kod A\t#kwota1 1\t#kwota2 2", "#kwota1", "9.99", "#kod A\t#kwota1 9.99\t#kwota2 2"},
        {"#kod A\t#kwota1 1", "#kwota2", "5", "#kod A\t#kwota1 1\t#kwota2 5"},
        {"#kod A\t#opis", "#opis", "Zapasy", "#kod A\t#opis Zapasy"},
        {"#kod A\t#opis ma #typ\t#typ none", "#typ", "TPozycjaSprawozdania",
         "#kod A\t#opis ma #typ\t#typ TPozycjaSprawozdania"},
        {"#kwota10 7", "#kwota1", "3", "#kwota10 7\t#kwota1 3"},
        {"#kod A", "#kod", "", "#kod "},
    };
    for (const auto& c : cases) {
        const std::string result = SetFieldValue(c.Line, c.Tag, c.Value);
        EXPECT_EQ(result, c.Result) << c.Line;
        EXPECT_EQ(FieldValue(result, c.Tag), c.Value) << c.Line;
    }
}

// The first field takes the tab after it and any later one the tab before it; an absent tag
// changes nothing.
TEST(TaggedLine, RemoveFieldTakesOneAdjacentTab) {
    struct {
        const char* Line;
        const char* Tag;
        const char* Result;
    } cases[] = {
        {"#kod A\t#lvl 2\t#opis B", "#lvl", "#kod A\t#opis B"},
        {"#kod A\t#lvl 2\t#opis B", "#kod", "#lvl 2\t#opis B"},
        {"#kod A\t#lvl 2\t#opis B", "#opis", "#kod A\t#lvl 2"},
        {"#fontbold true", "#fontbold", ""},
        {"#kod A\t#lvl 2", "#typ", "#kod A\t#lvl 2"},
        {"#kwota10 7\t#kwota1 3", "#kwota1", "#kwota10 7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveField(c.Line, c.Tag), c.Result) << c.Line << " / " << c.Tag;
}
} // namespace
} // namespace bilvor
