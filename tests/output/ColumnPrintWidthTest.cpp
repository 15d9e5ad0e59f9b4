/*
 * Tests a column's print kind letter, written with SetColumnPrintKind and read back with
 * ColumnPrintKind. Setting a letter fixes the column's minimum, maximum and current width
 * together. ColumnPrintKindRefusal requires 't' on column 2 and forbids it on any other column. A
 * layout run then picks up the new width without further calls.
 */
#include "editor/output/ColumnPrintWidth.h"

#include "PrintTestSupport.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

TEST(ColumnPrintWidth, EachWidthSetsTheLetterAndTheScreenLimits) {
    struct TCase {
        char Kind;
        int Minimum;
        int Maximum;
    };
    // '$' and 'n' pin the width to 140 and 100, '#' to 280, and '0' to 0. The current width is
    // then set to the new minimum.
    const TCase cases[] = {{'$', 140, 140}, {'n', 100, 100}, {'#', 280, 280}, {'0', 0, 0}};
    for (const TCase& c : cases) {
        TWorkbook book;
        TSheet& sheet = AddPrintSheet(book, "nota_01", 6, "t$$");
        sheet.ColWidths.assign(static_cast<std::size_t>(sheet.Columns()), 120);
        sheet.MinColWidths.assign(static_cast<std::size_t>(sheet.Columns()), 0);
        sheet.MaxColWidths.assign(static_cast<std::size_t>(sheet.Columns()), 1000);
        SetColumnPrintKind(sheet, 4, c.Kind);
        EXPECT_EQ(ColumnPrintKind(sheet, 4), c.Kind);
        EXPECT_EQ(sheet.MinColWidths[4], c.Minimum) << c.Kind;
        EXPECT_EQ(sheet.MaxColWidths[4], c.Maximum) << c.Kind;
        EXPECT_EQ(sheet.ColWidths[4], c.Minimum) << c.Kind;
        // Column 3 keeps its 120, so only the named column changes.
        EXPECT_EQ(sheet.ColWidths[3], 120) << c.Kind;
    }
    TWorkbook book;
    TSheet& sheet = AddPrintSheet(book, "nota_01", 6, "t$");
    sheet.ColWidths.assign(static_cast<std::size_t>(sheet.Columns()), 120);
    sheet.MinColWidths.assign(static_cast<std::size_t>(sheet.Columns()), 0);
    sheet.MaxColWidths.assign(static_cast<std::size_t>(sheet.Columns()), 1000);
    // 't' sets only a minimum of 200 and keeps the maximum of 1000, so the column can still
    // stretch.
    SetColumnPrintKind(sheet, 2, 't');
    EXPECT_EQ(sheet.MinColWidths[2], 200);
    EXPECT_EQ(sheet.MaxColWidths[2], 1000);
    EXPECT_EQ(sheet.ColWidths[2], 200);
}

TEST(ColumnPrintWidth, OnlyColumnBStretchesAndAnUnknownLetterCountsAsNotPrinted) {
    EXPECT_EQ(ColumnPrintKindRefusal(2, 't'), "");
    EXPECT_EQ(ColumnPrintKindRefusal(2, '$'), "Kolumna B musi mieć szerokość zmienną");
    EXPECT_EQ(ColumnPrintKindRefusal(3, 't'), "Kolumna inna niż B nie może mieć szerokości zmiennej");
    EXPECT_EQ(ColumnPrintKindRefusal(3, '#'), "");
    TWorkbook book;
    // The letters "t$x" fall on columns 2, 3 and 4, so the unknown 'x' on column 4 reads as '0'.
    TSheet& sheet = AddPrintSheet(book, "Aktywa", 6, "t$x");
    EXPECT_EQ(ColumnPrintKind(sheet, 4), '0');
    EXPECT_EQ(ColumnPrintKind(sheet, 3), '$');
    EXPECT_EQ(ColumnPrintKind(sheet, 9), '0'); // no row-1 cell at all
}

TEST(ColumnPrintWidth, TheLayoutGivesTheColumnItsNewWidth) {
    TWorkbook book;
    TSheet& sheet = AddPrintSheet(book, "Aktywa", 8, "t$$");
    PutText(sheet, 2, 2, "Tytuł");
    TTestLayout layout;
    layout.Run(book, {});
    // Job widths start at column 2, so index 1 is the '$' column 3 and index 2 is column 4. After
    // '#' that column is 280 against 140, twice the amount width.
    const int amount = layout.Queue.Jobs[0].ColumnWidths[1];
    SetColumnPrintKind(sheet, 4, '#');
    layout.Run(book, {});
    EXPECT_EQ(layout.Queue.Jobs[0].ColumnWidths[2], 2 * amount);
    SetColumnPrintKind(sheet, 4, '0');
    layout.Run(book, {});
    EXPECT_EQ(layout.Queue.Jobs[0].ColumnWidths[2], 0);
}

} // namespace
} // namespace bilvor
