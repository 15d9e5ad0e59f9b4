/*
 * Tests page setup on the drawing surface: paper size, orientation and lines per inch, plus page
 * deletion with footers numbered again. It also covers printer margins and the check for room on
 * the paper. On an example document it checks the note number column and where the analysis
 * starts. ApplyPageSetup writes a TPageSetup into the surface before layout. The surface then
 * reports the available width and height that the jobs are fitted to.
 */
#include "PrintTestSupport.h"

#include "editor/base/Text.h"
#include "editor/document/DocumentReader.h"
#include "editor/output/PrintCommand.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bilvor {
namespace {

// A sheet of numbered rows "Pozycja 5" … under a heading on row 4.
TSheet& RowsSheet(TWorkbook& book, const std::string& name, int rows) {
    TSheet& sheet = AddPrintSheet(book, name, rows);
    PutText(sheet, 2, 2, "Tytuł " + name);
    PutText(sheet, 2, 4, "Wyszczególnienie");
    for (int row = 5; row < rows; ++row)
        PutText(sheet, 2, row, "Pozycja " + std::to_string(row));
    return sheet;
}

// Counts the label rows drawn on a page by their "Pozycja " prefix.
int RowsOnPage(const TTestLayout& layout, int page) {
    const std::vector<std::string> texts = layout.Texts(page);
    return static_cast<int>(std::count_if(
        texts.begin(), texts.end(), [](const std::string& text) { return StartsWith(text, "Pozycja "); }));
}

// Right edge of the last column, which equals the available width when the job fills the page
// across.
int JobWidth(const TGridProperties& job) {
    return job.ColumnPositions.back() + job.ColumnWidths.back();
}

TEST(PrintPageSetup, PaperAndOrientationGiveThePagesWithoutTheirOwnTheirSize) {
    struct TCase {
        const char* Paper;
        EPageOrientation Orientation;
        int Width; // of the area inside margins of 10 mm
        int Height;
    };
    // Sizes are inside 10 mm margins in hundredths of a millimetre. For example A4 upright is
    // 21000-2000 by 29700-2000, and A5 turned is 21000-2000 by 14800-2000. The custom paper is its
    // 12000 by 20000 less the margins, and "a5" in lower case is still recognised.
    const TCase cases[] = {
        {"A4", EPageOrientation::Portrait, 19000, 27700},
        {"A3", EPageOrientation::Portrait, 27700, 40000},
        {"a5", EPageOrientation::Landscape, 19000, 12800},
        {"Letter", EPageOrientation::Landscape, 25940, 19590},
        {"Custom", EPageOrientation::Portrait, 10000, 18000},
    };
    for (const TCase& c : cases) {
        TWorkbook book;
        RowsSheet(book, "Aktywa", 8);
        RowsSheet(book, "nota_01", 8);
        TPrintRange upright = RangeRow("NOTA_01", 4);
        upright.Orientation = 'v';
        TTestLayout layout;
        TPageSetup setup;
        setup.Paper = c.Paper;
        setup.CustomWidth = 12000;
        setup.CustomHeight = 20000;
        setup.Orientation = c.Orientation;
        ApplyPageSetup(setup, layout.Surface);
        layout.Run(book, {RangeRow("AKTYWA", 4), upright});
        ASSERT_GE(layout.Surface.PageCount(), 1) << c.Paper;
        EXPECT_EQ(layout.Surface.Pages()[0].Orientation, c.Orientation) << c.Paper;
        EXPECT_EQ(layout.Surface.AvailableWidth(c.Orientation), c.Width) << c.Paper;
        // The first job spans the whole available width of the chosen page.
        EXPECT_EQ(JobWidth(layout.Queue.Jobs[0]), c.Width) << c.Paper;
        EXPECT_EQ(layout.Surface.AvailableHeight(c.Orientation), c.Height) << c.Paper;
        // A sheet that asks for an upright page gets one whatever the default.
        const int note = layout.PageOf("Tytuł nota_01");
        ASSERT_NE(note, -1) << c.Paper;
        EXPECT_EQ(layout.Surface.Pages()[static_cast<std::size_t>(note)].Orientation,
                  EPageOrientation::Portrait)
            << c.Paper;
    }
}

TEST(PrintPageSetup, HigherLpiPutsMoreRowsOnAPage) {
    TWorkbook book;
    RowsSheet(book, "Aktywa", 200);
    // Each call applies a setup with only Lpi changed and lays out the 200-row sheet on its own
    // layout.
    const auto layOut = [&](int lpi, TTestLayout& layout) {
        TPageSetup setup;
        setup.Lpi = lpi;
        ApplyPageSetup(setup, layout.Surface);
        layout.Run(book, {RangeRow("AKTYWA", 4)});
    };
    TTestLayout normal;
    layOut(96, normal);
    TTestLayout doubled;
    layOut(192, doubled);
    ASSERT_GE(normal.Surface.PageCount(), 3);
    // Doubling Lpi doubles both available sizes, so the surface's units scale with it.
    EXPECT_EQ(doubled.Surface.AvailableHeight(), 2 * normal.Surface.AvailableHeight());
    EXPECT_EQ(doubled.Surface.AvailableWidth(), 2 * normal.Surface.AvailableWidth());
    // Twice the rows on a full page, about half the pages; every row still printed.
    EXPECT_GE(RowsOnPage(doubled, 0), 2 * RowsOnPage(normal, 0) - 1);
    EXPECT_LE(doubled.Surface.PageCount(), (normal.Surface.PageCount() + 1) / 2 + 1);
    for (int row = 5; row < 199; ++row)
        EXPECT_NE(doubled.PageOf("Pozycja " + std::to_string(row)), -1) << row;
    // Out of range values are brought into it.
    TPageSetup setup;
    // 5000 lies above the range and is clamped to kMaxLpi.
    setup.Lpi = 5000;
    ApplyPageSetup(setup, doubled.Surface);
    EXPECT_EQ(doubled.Surface.Lpi, kMaxLpi);
}

TEST(PrintPageSetup, DeletedPageIsGoneAndTheFollowingPagesAreNumberedOnFromIt) {
    TWorkbook book;
    RowsSheet(book, "Aktywa", 200);
    TTestLayout layout;
    // The footer's page placeholder is worked out from each page's current position, as the check
    // after deletion shows.
    layout.Surface.Footer = {{}, "Strona {PAGE+0}", {}, true};
    layout.Run(book, {RangeRow("AKTYWA", 4)});
    ASSERT_GE(layout.Surface.PageCount(), 3);
    const int pages = layout.Surface.PageCount();
    const std::vector<std::string> removed = layout.Texts(1);
    const std::vector<std::string> third = layout.Texts(2);
    layout.Surface.DeletePage(1);
    ASSERT_EQ(layout.Surface.PageCount(), pages - 1);
    // The old third page moves up unchanged, and none of the deleted page's rows appear anywhere.
    EXPECT_EQ(layout.Texts(1), third);
    for (const std::string& text : removed)
        if (StartsWith(text, "Pozycja "))
            EXPECT_EQ(layout.PageOf(text), -1) << text;
    const std::vector<TTextOp> captions = layout.Surface.CaptionTexts(1);
    ASSERT_EQ(captions.size(), 1u);
    // The old third page is now numbered 2.
    EXPECT_EQ(captions[0].Text, "Strona 2");
    // A page number outside the pages changes nothing.
    layout.Surface.DeletePage(pages + 5);
    layout.Surface.DeletePage(-1);
    EXPECT_EQ(layout.Surface.PageCount(), pages - 1);
}

TEST(PrintPageSetup, PrinterMarginsReplaceTheMarginsWhileTheyAreUsed) {
    TWorkbook book;
    RowsSheet(book, "Aktywa", 8);
    TTestLayout layout;
    // Printer margins are stored but not used until UsePrinterMargins is set, so this first run
    // keeps the 10 mm margins: width kA4Width-2000.
    layout.Surface.PrinterMargins = {400, 300, 500, 600};
    layout.Run(book, {RangeRow("AKTYWA", 4)});
    EXPECT_EQ(JobWidth(layout.Queue.Jobs[0]), kA4Width - 2000);
    TPageSetup setup;
    setup.UsePrinterMargins = true;
    ApplyPageSetup(setup, layout.Surface);
    layout.Run(book, {RangeRow("AKTYWA", 4)});
    // The order is left, top, right, bottom: the width loses 400+500, the height 300+600, and the
    // top margin is 300.
    EXPECT_EQ(layout.Surface.MarginsInForce(), (TMargins{400, 300, 500, 600}));
    EXPECT_EQ(JobWidth(layout.Queue.Jobs[0]), kA4Width - 900);
    EXPECT_EQ(layout.Surface.AvailableHeight(), kA4Height - 900);
    EXPECT_EQ(layout.Surface.TopMargin(), 300);
}

TEST(PrintPageSetup, MarginsThatLeaveNoRoomOnThePaperAreRecognised) {
    // Room is checked with the paper upright and turned. Top and bottom of 10000 each leave 9700
    // upright but 1000 turned, which fails. At 9000 each they leave 3000 turned, which passes.
    EXPECT_TRUE(PaperHasRoom(kA4Width, kA4Height, {10000, 10000, 0, 0}));
    EXPECT_FALSE(PaperHasRoom(10500, 14800, {5000, 0, 4000, 0}));          // A6, 1 cm across
    EXPECT_FALSE(PaperHasRoom(kA4Width, kA4Height, {0, 10000, 0, 10000})); // 1 cm down when turned
    EXPECT_TRUE(PaperHasRoom(kA4Width, kA4Height, {0, 9000, 0, 9000}));
}

TEST(PrintPageSetup, WithoutTheNoteNumberColumnTheStatementPrintsNoNoteNumbers) {
    for (const bool noteNumbers : {true, false}) {
        TWorkbook book;
        ASSERT_TRUE(
            LoadDocumentFile(std::string(BILVOR_SOURCE_DIR) + "/data/examples/przyklad1.spfg1", book).Ok());
        PrepareLoadedWorkbook(book, "1");
        TTestLayout layout;
        std::string error;
        // The flag picks the range table with or without the note number column.
        ASSERT_TRUE(PreparePrint(book, std::string(BILVOR_SOURCE_DIR) + "/data", noteNumbers, layout.Queue,
                                 layout.Surface, error))
            << error;
        ASSERT_TRUE(ChoosePrintedSheets(layout.Queue.Jobs, {"Aktywa"}, error)) << error;
        ASSERT_TRUE(layout.Queue.Layout(layout.Progress));
        // ChoosePrintedSheets succeeded for Aktywa, so the first printed job is that sheet's.
        const TGridProperties& job = *std::find_if(layout.Queue.Jobs.begin(), layout.Queue.Jobs.end(),
                                                   [](const TGridProperties& j) { return j.Printed; });
        const bool hasNoteColumn =
            std::any_of(job.ColumnKinds.begin(), job.ColumnKinds.end(),
                        [](EColumnKind kind) { return kind == EColumnKind::NoteNumber; });
        // Only with the flag does the job have a note number column and draw a "Nota" text, yet it
        // fills the width either way.
        EXPECT_EQ(hasNoteColumn, noteNumbers);
        EXPECT_EQ(layout.PageOf("Nota") != -1, noteNumbers);
        EXPECT_EQ(JobWidth(job), layout.Surface.AvailableWidth());
    }
}

// The analysis is no part of the signed statement: it follows the statement's last signature block,
// each sheet on pages of its own.
TEST(PrintPageSetup, AnalysisFollowsTheSignedStatementOnPagesOfItsOwn) {
    TWorkbook book;
    ASSERT_TRUE(
        LoadDocumentFile(std::string(BILVOR_SOURCE_DIR) + "/data/examples/przyklad1.spfg1", book).Ok());
    PrepareLoadedWorkbook(book, "1");
    TTestLayout layout;
    std::string error;
    ASSERT_TRUE(PreparePrint(book, std::string(BILVOR_SOURCE_DIR) + "/data", true, layout.Queue,
                             layout.Surface, error))
        << error;
    ASSERT_TRUE(layout.Queue.Layout(layout.Progress));
    // The last page with the signature block's place caption and the first page with the analysis
    // heading.
    int lastSignature = -1;
    int firstAnalysis = -1;
    for (int page = 0; page < layout.Surface.PageCount(); ++page)
        for (const std::string& text : layout.Texts(page)) {
            if (text == "(miejscowość)")
                lastSignature = page;
            if (StartsWith(text, "ANALIZA FINANSOWA") && firstAnalysis < 0)
                firstAnalysis = page;
        }
    ASSERT_GE(lastSignature, 0);
    ASSERT_GT(firstAnalysis, lastSignature);
    // The page before holds no analysis text, and the analysis page opens with its heading, so the
    // analysis starts on a fresh page.
    for (const std::string& text : layout.Texts(firstAnalysis - 1))
        EXPECT_FALSE(StartsWith(text, "ANALIZA FINANSOWA")) << text;
    EXPECT_TRUE(StartsWith(layout.Texts(firstAnalysis).front(), "ANALIZA FINANSOWA"))
        << layout.Texts(firstAnalysis).front();
}

} // namespace
} // namespace bilvor
