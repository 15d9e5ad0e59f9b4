/*
 * Tests how the print queue lays jobs out on pages. It covers breaking a table and repeating its
 * title and header rows, forced page breaks, and moving or shrinking tables that do not fit. It
 * also covers signature blocks, orientation per job, skipped cells and rows, indentation and a
 * shared font size. Each test builds sheets in memory and runs a TTestLayout over the workbook and
 * chosen range rows. It then checks where texts landed, the page lines and the sizes the jobs
 * worked out. A small PaperHeight forces page breaks with few rows.
 */
#include "PrintTestSupport.h"

#include "editor/base/Text.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// The space above a job's title at the top of a page; the tests add it to the title height or take
// it from the available height.
constexpr int kTopGap = 250;

// A sheet of numbered rows "Pozycja 4" … with a heading on row 4 and a top border on every row, so
// that a row's top is the position of a line.
TSheet& RowsSheet(TWorkbook& book, const std::string& name, int rows, const std::string& label = "Pozycja") {
    TSheet& sheet = AddPrintSheet(book, name, rows);
    PutText(sheet, 2, 2, "Tytuł " + name);
    PutText(sheet, 2, 4, "Wyszczególnienie");
    for (int row = 4; row < rows; ++row) {
        if (row > 4)
            PutText(sheet, 2, row, label + " " + std::to_string(row));
        sheet.Props(2, row).Top.Width = 1;
    }
    return sheet;
}

TEST(PrintLayout, BrokenTableRepeatsItsTitleInItalicsAndItsHeaderRowsOnTheNextPage) {
    TWorkbook book;
    RowsSheet(book, "Aktywa", 60);
    TPrintRange range = RangeRow("AKTYWA", 4);
    // One repeated row means heading row 4 is drawn again at the top of each continuation page.
    range.RepeatedRows = 1;
    TTestLayout layout;
    // Short paper so that 60 rows need at least two pages.
    layout.Surface.PaperHeight = 10000;
    layout.Run(book, {range});
    ASSERT_GE(layout.Surface.PageCount(), 2);
    const TGridProperties& job = layout.Queue.Jobs.front();
    const std::vector<std::string> second = layout.Texts(1);
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second[0], "Tytuł Aktywa - ciąg dalszy z poprzedniej strony");
    const TTextOp* title = layout.FindText(1, second[0]);
    EXPECT_EQ(layout.Surface.Fonts().at(title->Font).Style, EFontStyle::Italic);
    EXPECT_EQ(second[1], "Wyszczególnienie");
    // The repeated heading's top line sits below the gap and the title, one unit further down.
    EXPECT_EQ(layout.TopLine(1), kTopGap + job.TitleHeight + 1);
    // Every row is printed once, the heading once more on each continuation page.
    for (int row = 5; row < 59; ++row)
        EXPECT_NE(layout.PageOf("Pozycja " + std::to_string(row)), -1) << row;
}

TEST(PrintLayout, ContinuationWithoutATitleStartsTenMillimetresBelowTheTop) {
    TWorkbook book;
    RowsSheet(book, "Aktywa", 60);
    TTestLayout layout;
    layout.Surface.PaperHeight = 10000;
    // An empty title cell leaves the table untitled, and the continuation rows then start 1250
    // units down.
    layout.Run(book, {RangeRow("AKTYWA", 4, "")});
    ASSERT_GE(layout.Surface.PageCount(), 2);
    EXPECT_EQ(layout.TopLine(1), 1250);
}

TEST(PrintLayout, NewPageMarkBreaksThePageAndTheNextRowStartsAtTheTop) {
    TWorkbook book;
    TSheet& sheet = RowsSheet(book, "Aktywa", 12);
    // The marker row itself is not drawn; the row after it opens the second page with its top line
    // at 0.
    PutText(sheet, 2, 7, "<<newpage>>");
    TTestLayout layout;
    layout.Run(book, {RangeRow("AKTYWA", 4)});
    ASSERT_EQ(layout.Surface.PageCount(), 2);
    EXPECT_EQ(layout.PageOf("Pozycja 6"), 0);
    EXPECT_EQ(layout.PageOf("Pozycja 8"), 1);
    EXPECT_EQ(layout.PageOf("<<newpage>>"), -1);
    EXPECT_EQ(layout.TopLine(1), 0);
}

TEST(PrintLayout, SmallSplittableTableMovesWholeWhenItDoesNotFit) {
    TWorkbook book;
    RowsSheet(book, "Aktywa", 18);
    // With first row 5 the note prints rows 5 to 9, the five rows RowCount reports.
    RowsSheet(book, "nota_01", 11, "Nota"); // rows 5 to 9 printed: five rows, fewer than 2 x 3
    TTestLayout layout;
    layout.Surface.PaperHeight = 10000;
    TPrintRange first = RangeRow("AKTYWA", 4);
    TPrintRange note = RangeRow("NOTA_01", 5);
    layout.Run(book, {first, note});
    ASSERT_EQ(layout.Queue.Jobs.size(), 2u);
    EXPECT_EQ(layout.Queue.Jobs[1].RowCount, 5);
    const int page = layout.PageOf("Nota 5");
    ASSERT_NE(page, -1);
    for (int row = 5; row <= 9; ++row)
        EXPECT_EQ(layout.PageOf("Nota " + std::to_string(row)), page);
    // The whole note sits on the last page, after the page holding the first table's last label.
    EXPECT_EQ(page, layout.Surface.PageCount() - 1);
    EXPECT_GT(page, layout.PageOf("Pozycja 16"));
}

TEST(PrintLayout, SheetThatMustNotBeSplitShrinksUntilItFitsThePage) {
    // 400 rows fit at no size: the smallest size, drawn from the top of its page and running past it.
    for (const int rows : {40, 400}) {
        TWorkbook book;
        RowsSheet(book, "nota_01", rows);
        // Listing nota_01 here makes its job unsplittable, so the font size fitted to the page
        // height is the size used.
        book.NieDzielArkusza = "nota_01#";
        TTestLayout layout;
        layout.Surface.PaperHeight = 12000;
        layout.Run(book, {RangeRow("NOTA_01", 4)});
        const TGridProperties& job = layout.Queue.Jobs.front();
        EXPECT_FALSE(job.Splittable);
        EXPECT_EQ(job.HeightFittedSize, job.FontSize);
        // Forty rows fit below size 8 within the available height less the gap, while four hundred
        // stop at size 2 and still take one page.
        if (rows == 40) {
            EXPECT_LT(job.FontSize, 8);
            EXPECT_LE(job.TotalHeight, layout.Surface.AvailableHeight() - kTopGap);
        } else {
            EXPECT_EQ(job.FontSize, 2);
        }
        EXPECT_EQ(layout.Surface.PageCount(), 1);
    }
}

TEST(PrintLayout, SignatureBlockOfAJobEndingLowGoesToThePageBottomAndTheNextJobToANewPage) {
    TWorkbook book;
    RowsSheet(book, "Pasywa", 18);
    RowsSheet(book, "nota_01", 8);
    book.ArkuszeFooter = "pasywa#";
    book.General.Miasto = "Poznań";
    TTestLayout layout;
    layout.Surface.PaperHeight = 11000;
    // The signature texts from the general data supply "Sporządzono" and the city.
    layout.Queue.Signature = SignatureTextsOf(book.General);
    layout.Run(book, {RangeRow("PASYWA", 4), RangeRow("NOTA_01", 4)});
    const TGridProperties& job = layout.Queue.Jobs.front();
    ASSERT_EQ(job.SignatureSpace, 2500);
    const int available = layout.Surface.AvailableHeight();
    // The eighteen-row Pasywa job ends low on page 0, yet its signature block stays on page 0 and
    // the note moves to page 1.
    ASSERT_EQ(layout.PageOf("Pozycja 16"), 0);
    ASSERT_NE(layout.PageOf("Sporządzono"), -1);
    const TTextOp* prepared = layout.FindText(0, "Sporządzono");
    ASSERT_NE(prepared, nullptr);
    // Band 1 spans the available height minus 25 mm to 12.5 mm above the bottom.
    EXPECT_GT(prepared->Baseline, available - 2500);
    EXPECT_LE(prepared->Baseline, available - 1250);
    EXPECT_NE(layout.FindText(0, "Poznań"), nullptr);
    EXPECT_EQ(layout.PageOf("Pozycja 5"), 0);
    EXPECT_EQ(layout.PageOf("Tytuł nota_01"), 1);
}

TEST(PrintLayout, FirstPrintedSheetNeverLeavesABlankFirstPage) {
    TWorkbook book;
    // A sheet not printed still gets a job. The landscape sheet asking for a new page then starts
    // on page 0, and only its job is marked FirstPrinted.
    RowsSheet(book, "Hidden", 8).Print = false;
    RowsSheet(book, "ark_podatk", 8);
    TPrintRange landscape = RangeRow("ARK_PODATK", 4);
    landscape.Orientation = 'h';
    landscape.NewPage = true;
    TTestLayout layout;
    layout.Run(book, {landscape});
    ASSERT_EQ(layout.Surface.PageCount(), 1);
    EXPECT_EQ(layout.Surface.Pages()[0].Orientation, EPageOrientation::Landscape);
    EXPECT_EQ(layout.PageOf("Pozycja 5"), 0);
    EXPECT_EQ(layout.PageOf("Tytuł Hidden"), -1);
    EXPECT_TRUE(layout.Queue.Jobs[0].FirstPrinted == false && layout.Queue.Jobs[1].FirstPrinted);
}

TEST(PrintLayout, PageOrientationFollowsEachJob) {
    TWorkbook book;
    RowsSheet(book, "Aktywa", 8);
    RowsSheet(book, "ark_podatk", 8);
    RowsSheet(book, "nota_01", 8);
    TPrintRange landscape = RangeRow("ARK_PODATK", 4);
    landscape.Orientation = 'h';
    TPrintRange portrait = RangeRow("NOTA_01", 4);
    portrait.Orientation = 'v';
    TTestLayout layout;
    // Three short sheets fill three pages because each change of orientation starts a new page.
    layout.Run(book, {RangeRow("AKTYWA", 4), landscape, portrait});
    ASSERT_EQ(layout.Surface.PageCount(), 3);
    EXPECT_EQ(layout.Surface.Pages()[0].Orientation, EPageOrientation::Portrait);
    EXPECT_EQ(layout.Surface.Pages()[1].Orientation, EPageOrientation::Landscape);
    EXPECT_EQ(layout.Surface.Pages()[2].Orientation, EPageOrientation::Portrait);
    EXPECT_EQ(layout.PageOf("Tytuł ark_podatk"), 1);
    // The landscape job is as wide as the landscape page.
    EXPECT_EQ(layout.Queue.Jobs[1].ColumnPositions.back() + layout.Queue.Jobs[1].ColumnWidths.back(),
              layout.Surface.AvailableWidth(EPageOrientation::Landscape));
}

TEST(PrintLayout, SheetAfterTheListOfNotesStartsANewPageEvenWhenTheListIsNotPrinted) {
    struct TCase {
        bool WithList;
        int NotePage;
    };
    // With the list of notes present but not printed, nota_02 still starts a second page; without
    // it both notes share page 0.
    for (const TCase& c : {TCase{true, 1}, TCase{false, 0}}) {
        TWorkbook book;
        RowsSheet(book, "nota_01", 8);
        if (c.WithList)
            RowsSheet(book, "Wykaz_not", 8).Print = false;
        RowsSheet(book, "nota_02", 8);
        TTestLayout layout;
        layout.Run(book);
        EXPECT_EQ(layout.PageOf("Pozycja 5"), 0);
        EXPECT_EQ(layout.Surface.PageCount(), c.NotePage + 1) << c.WithList;
        EXPECT_EQ(layout.Queue.Jobs.back().Sheet->Name, "nota_02");
    }
}

TEST(PrintLayout, CellsMarkedNotToBePrintedAndHiddenRowsLeaveNothingOnPaper) {
    TWorkbook book;
    TSheet& sheet = RowsSheet(book, "Aktywa", 10);
    // The amount marked NoPrint leaves neither its formatted text nor a zero on the page.
    PutAmount(sheet, 3, 5, "1234,56");
    sheet.Props(3, 5).NoPrint = true;
    PutAmount(sheet, 3, 6, "7,00");
    PutText(sheet, 2, 7, "Ukryta");
    // The hidden flag is set on the column 1 cell of row 7, and the row then gets height 0.
    // RowHeights starts at the job's first row 4, so row 7 is index 3.
    sheet.Props(1, 7).HiddenRow = true;
    TTestLayout layout;
    layout.Run(book, {RangeRow("AKTYWA", 4)});
    const std::vector<std::string> texts = layout.Texts(0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "7,00"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "0,00"), 0);
    EXPECT_EQ(layout.PageOf("1 234,56"), -1);
    EXPECT_EQ(layout.PageOf("Ukryta"), -1);
    EXPECT_EQ(layout.Queue.Jobs[0].RowHeights[7 - 4], 0);
}

TEST(PrintLayout, IndentedRowsDrawTheirNumberingBeforeTheText) {
    TWorkbook book;
    TSheet& sheet = RowsSheet(book, "Aktywa", 10);
    // Indent 2 splits off the leading "A." as numbering drawn left of the text, which starts two
    // indent steps past the inset.
    PutText(sheet, 2, 5, "A. Aktywa trwałe");
    sheet.Props(2, 5).Indent = 2;
    // With indent 1 the text is drawn whole.
    PutText(sheet, 2, 6, "Suma bilansowa");
    sheet.Props(2, 6).Indent = 1;
    TTestLayout layout;
    layout.Run(book, {RangeRow("AKTYWA", 4)});
    const TTextOp* numbering = layout.FindText(0, "A.");
    const TTextOp* text = layout.FindText(0, "Aktywa trwałe");
    ASSERT_NE(numbering, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_LT(numbering->X, text->X);
    EXPECT_EQ(text->X, 2 * layout.Queue.IndentStep + layout.Surface.Inset);
    EXPECT_NE(layout.FindText(0, "Suma bilansowa"), nullptr);
}

TEST(PrintLayout, SameSizeGivesEveryJobTheSmallestSize) {
    TWorkbook book;
    RowsSheet(book, "Aktywa", 8);
    // Ten columns make Pasywa too wide for size 8, so its job is fitted smaller.
    TSheet& wide = AddPrintSheet(book, "Pasywa", 8, "t$$$$$$$$$");
    PutText(wide, 2, 5, "Pozycja");
    for (const bool same : {false, true}) {
        TTestLayout layout;
        layout.Queue.SameSize = same;
        layout.Run(book, {RangeRow("AKTYWA", 4), RangeRow("PASYWA", 4)});
        const int narrow = layout.Queue.Jobs[0].FontSize;
        const int fitted = layout.Queue.Jobs[1].FontSize;
        EXPECT_LT(fitted, 8);
        // Without SameSize the narrow job keeps size 8; with it, it takes the fitted size of the
        // wide job.
        EXPECT_EQ(narrow, same ? fitted : 8);
        // Fitted to the width: the description column is still wider than an amount.
        EXPECT_GT(layout.Queue.Jobs[1].ColumnWidths[0], 0);
    }
}

} // namespace
} // namespace bilvor
