/*
 * Checks ScreenCell, which turns one cell of a prepared sheet into what the grid draws: text in
 * the workbook's language with placeholders filled, font style, alignment, fill, borders, indent
 * and markers. It also checks MergedAreas and ScreenRowHeight, which the grid widget uses for
 * spans and row sizes. Each test builds a small sheet through TFixture, sets cell properties
 * directly and reads the drawn result through At, which computes it afresh on every call. Borders
 * are resolved against neighbouring cells, hidden rows and merged areas, so a line shared by two
 * cells is drawn by only one of them.
 */
#include "editor/output/ScreenCell.h"

#include <gtest/gtest.h>

#include <array>

namespace bilvor {
namespace {

constexpr TColour kRed = ColourFromRgb(255, 0, 0);
constexpr TColour kBlue = ColourFromRgb(0, 0, 255);

// A sheet of 7 columns (0 header, 1 markers, 2..5 content, 6 margin) and 8 rows, prepared as after a load.
struct TFixture {
    TWorkbook Book;
    // Points at the sheet owned by Book; the helpers below reach it through this pointer rather
    // than looking it up by name.
    TSheet* Sheet;

    explicit TFixture(const std::string& name = "Aktywa") {
        Book.General.RokBiezacy = 2019;
        Sheet = &Book.AddSheet(name);
        Sheet->SetColumns(7);
        Sheet->SetRows(8);
        // Run after the size is set so that each test starts from a sheet in the state a load
        // leaves it, with the current year set above available to the placeholders.
        Book.PrepareSheets();
    }
    TCellProps& Props(int col, int row) { return Sheet->Props(col, row); }
    TScreenCell At(int col, int row) const { return ScreenCell(Book, *Sheet, col, row); }
    void Merge(int left, int top, int right, int bottom) { Sheet->MergeCells(left, top, right, bottom); }
};

TEST(ScreenCell, TextsFollowTheLanguageAndReplacePlaceholders) {
    TFixture f;
    TCellProps& title = f.Props(2, 2);
    title.Text1 = "Stan na {DZIENA}";
    title.Text2 = "As at {DZIENA}";
    title.Bold = true;
    title.Alignment = EAlignment::Centre;
    TCellProps& computed = f.Props(3, 2);
    computed.Text1 = "nieużywany";
    // A cell with a formula shows its computed Val, here "2019", instead of its own text, which
    // the check at the end of this test confirms.
    computed.Formula = "=ROKA";
    computed.Val = "2019";

    // A title cell wraps and sits at the top, while the amount cells in the next test do not wrap.
    TScreenCell cell = f.At(2, 2);
    EXPECT_EQ(cell.Text, "Stan na 31.12.2019");
    EXPECT_TRUE(cell.Bold);
    EXPECT_EQ(cell.Horizontal, EAlignment::Centre);
    EXPECT_EQ(cell.Vertical, EVerticalAlignment::Top);
    EXPECT_TRUE(cell.Wrap);
    EXPECT_EQ(f.At(3, 2).Text, "2019");

    // Language 1 switches the shown text to Text2, and the placeholder inside it is filled in the
    // same way.
    f.Book.LangID = 1;
    EXPECT_EQ(f.At(2, 2).Text, "As at 31.12.2019");
}

// The symbol typed into marker column 1 is drawn purple and bold because the content cell of its
// row carries the same symbol in JPKsymb. Row 6 has neither, so it stays empty and plain.
TEST(ScreenCell, AShownStructureSymbolIsPurpleAndBold) {
    TFixture f;
    f.Props(2, 5).JPKsymb = "Aktywa_A";
    f.Sheet->Cell(1, 5).Text = "Aktywa_A";
    const TScreenCell symbol = f.At(1, 5);
    EXPECT_EQ(symbol.Text, "Aktywa_A");
    EXPECT_TRUE(symbol.Bold);
    EXPECT_EQ(symbol.TextColour, kColourPurple);
    EXPECT_EQ(f.At(1, 6).Text, "");
    EXPECT_FALSE(f.At(1, 6).Bold);
}

// Amount cells ignore their declared alignment. Format 1 groups thousands with spaces and sits
// bottom right, format 2 groups and centres both ways, and format 3 keeps the digits ungrouped. A
// lone dash passes through unchanged. None of them wraps.
TEST(ScreenCell, AmountsAreGroupedAndPlacedByFormat) {
    struct {
        int Format;
        EAlignment Declared;
        const char* Shown;
        const char* Expected;
        EAlignment Horizontal;
        EVerticalAlignment Vertical;
    } cases[] = {
        {1, EAlignment::Left, "1234567,89", "1 234 567,89", EAlignment::Right, EVerticalAlignment::Bottom},
        {1, EAlignment::Centre, "-5000,00", "-5 000,00", EAlignment::Right, EVerticalAlignment::Bottom},
        {2, EAlignment::Left, "12345", "12 345", EAlignment::Centre, EVerticalAlignment::Centre},
        {3, EAlignment::Left, "12345,5", "12345,5", EAlignment::Right, EVerticalAlignment::Bottom},
        {1, EAlignment::Left, "\u2013", "\u2013", EAlignment::Right, EVerticalAlignment::Bottom},
    };
    for (const auto& c : cases) {
        TFixture f;
        // Each case gets a fresh fixture, so no property set by an earlier case leaks into the
        // next one.
        TCellProps& props = f.Props(3, 4);
        props.CellFormat = c.Format;
        props.Alignment = c.Declared;
        // The description text is set so that the checks prove the shown amount comes from the
        // cell text and not from Text1.
        props.Text1 = "tekst opisu";
        f.Sheet->Cell(3, 4).Text = c.Shown;
        const TScreenCell cell = f.At(3, 4);
        EXPECT_EQ(cell.Text, c.Expected) << c.Shown;
        EXPECT_EQ(cell.Horizontal, c.Horizontal) << c.Shown;
        EXPECT_EQ(cell.Vertical, c.Vertical) << c.Shown;
        EXPECT_FALSE(cell.Wrap) << c.Shown;
    }
}

// A merged area is drawn only by its top-left cell; every other cell in it reports Covered. Each
// edge uses the first cell along that edge that has a border: the left edge comes from (2,3)
// rather than (2,4), and the top edge from (3,3) because (2,3) has none. Lines inside the area,
// such as the bottom of (3,3), are ignored.
TEST(ScreenCell, MergedAreaIsDrawnByItsFirstCellWithTheAreaEdges) {
    TFixture f;
    f.Merge(2, 3, 4, 4);
    // The text is set on a covered cell of the area, yet it is drawn by the first cell with the
    // year filled in.
    f.Sheet->SetText(3, 4, 0, "Razem {ROKA}");
    f.Props(2, 3).Left = {1, kRed};
    f.Props(2, 4).Left = {3, kBlue}; // second cell along the edge: not used
    f.Props(3, 3).Top = {2, kBlue};  // the top edge has its border in a middle cell
    f.Props(4, 4).Right = {1, kRed};
    f.Props(3, 3).Bottom = {5, kRed}; // inside the area: not an edge
    f.Props(3, 4).Bottom = {1, kColourBlack};

    const TScreenCell first = f.At(2, 3);
    EXPECT_FALSE(first.Covered);
    EXPECT_EQ(first.Text, "Razem 2019");
    EXPECT_EQ(first.Left, (TBorder{1, kRed}));
    EXPECT_EQ(first.Top, (TBorder{2, kBlue}));
    EXPECT_EQ(first.Right, (TBorder{1, kRed}));
    EXPECT_EQ(first.Bottom, (TBorder{1, kColourBlack}));
    for (const auto& [col, row] : {std::pair{3, 3}, {4, 3}, {2, 4}, {4, 4}})
        EXPECT_TRUE(f.At(col, row).Covered) << col << "," << row;
    // Column 5 lies just outside the area, so it is drawn on its own.
    EXPECT_FALSE(f.At(5, 3).Covered);
}

// Indent 2 gives 40 pixels, so 20 pixels per level. A leading "B." is split off into Numbering and
// the rest stays in Text. A side without a border reports width 0.
TEST(ScreenCell, BordersFillsAndIndentOfSingleCells) {
    TFixture f;
    TCellProps& cell = f.Props(2, 5);
    cell.Left = {1, kRed};
    cell.Right = {2, kBlue};
    cell.Bottom = {1, kColourBlack};
    cell.CellColor = kColourLightCream;
    cell.Indent = 2;
    cell.Text1 = "B. Aktywa obrotowe";
    TScreenCell shown = f.At(2, 5);
    EXPECT_EQ(shown.Left, (TBorder{1, kRed}));
    EXPECT_EQ(shown.Right, (TBorder{2, kBlue}));
    EXPECT_EQ(shown.Top.Width, 0);
    EXPECT_EQ(shown.Fill, kColourLightCream);
    EXPECT_EQ(shown.IndentPixels, 40);
    EXPECT_EQ(shown.Numbering, "B.");
    EXPECT_EQ(shown.Text, "Aktywa obrotowe");

    // The left border is not drawn against a column of width 0.
    f.Sheet->ColWidths[1] = 0;
    EXPECT_EQ(f.At(2, 5).Left.Width, 0);

    // A cell with a Sumator formula gets its own fill colour, while a cell with no properties
    // keeps the grid colour.
    f.Props(3, 5).Sumator = "1+2";
    EXPECT_EQ(f.At(3, 5).Fill, kColourSumator);
    EXPECT_EQ(f.At(4, 5).Fill, kColourGrid);
}

// When two neighbours both have a line on their shared side, only the cell to the right or below
// draws it, with its own width and colour. A hidden row does not count as the next row: the line
// is dropped only if the next shown row has its own line above.
TEST(ScreenCell, ALineBetweenNeighboursIsDrawnOnce) {
    TFixture f;
    f.Props(2, 2).Right = {1, kColourBlack};
    f.Props(3, 2).Left = {2, kRed};
    f.Props(2, 2).Bottom = {1, kColourBlack};
    f.Props(2, 3).Top = {1, kBlue};
    f.Props(3, 3).Bottom = {1, kColourBlack}; // the row below is hidden and has a line of its own
    f.Props(3, 4).Top = {1, kRed};
    f.Props(1, 4).HiddenRow = true;
    // The merged area's left edge takes its line from (5,3), the first cell along that edge with a
    // border, so (4,3) drops its right line.
    f.Props(4, 3).Right = {1, kRed}; // the next column is a merged area whose left edge has a line
    f.Merge(5, 2, 5, 3);
    f.Props(5, 3).Left = {1, kBlue};

    EXPECT_EQ(f.At(2, 2).Right.Width, 0);
    EXPECT_EQ(f.At(3, 2).Left, (TBorder{2, kRed}));
    EXPECT_EQ(f.At(2, 2).Bottom.Width, 0);
    EXPECT_EQ(f.At(2, 3).Top, (TBorder{1, kBlue}));
    EXPECT_EQ(f.At(3, 3).Bottom, (TBorder{1, kColourBlack}));
    EXPECT_EQ(f.At(4, 3).Right.Width, 0);
    EXPECT_EQ(f.At(5, 2).Left, (TBorder{1, kBlue}));

    // Row 4 is still hidden, so row 5 is the next shown row and its top line takes over from the
    // bottom line of (3,3).
    f.Props(3, 5).Top = {1, kBlue}; // the next shown row has one
    EXPECT_EQ(f.At(3, 3).Bottom.Width, 0);
    f.Props(3, 5).Top = {};
    // Once row 4 is shown again, its own top line at (3,4) is the neighbour, and the bottom line
    // of (3,3) stays dropped.
    f.Props(1, 4).HiddenRow = false;
    EXPECT_EQ(f.At(3, 3).Bottom.Width, 0);
}

// Row 0 is the header row and shows column letters, so column 3 is "C". Column 0 shows row
// numbers. Row 1 holds column descriptions and is drawn italic and purple, while row 2 below it is
// not.
TEST(ScreenCell, HeaderAndColumnDescriptionRows) {
    TFixture f;
    f.Props(3, 1).Text1 = "kolumna";
    const TScreenCell header = f.At(3, 0);
    EXPECT_TRUE(header.Header);
    EXPECT_EQ(header.Text, "C");
    EXPECT_EQ(f.At(0, 6).Text, "6");
    EXPECT_TRUE(f.At(0, 6).Header);
    const TScreenCell description = f.At(3, 1);
    EXPECT_TRUE(description.Italic);
    EXPECT_EQ(description.TextColour, kColourPurple);
    EXPECT_FALSE(f.At(3, 2).Italic);
}

// Only a sheet with this name rules every fifth row. Rows 5 and 10 get a light yellow fill and a
// rule of width 2 below the content columns but not the marker column. The sheets are prepared
// again after the row count grows to 12 so that row 10 exists.
TEST(ScreenCell, RatioSheetsRuleEveryFifthRow) {
    TFixture ratio("AF_Wskazniki");
    ratio.Sheet->SetRows(12);
    ratio.Book.PrepareSheets();
    for (int row : {5, 10}) {
        EXPECT_EQ(ratio.At(2, row).Fill, kColourLightYellow) << row;
        EXPECT_EQ(ratio.At(2, row).RuleBelow, 2) << row;
        EXPECT_EQ(ratio.At(1, row).RuleBelow, 0) << row;
    }
    EXPECT_EQ(ratio.At(2, 6).RuleBelow, 0);
    // A sheet with any other name has no such rules.
    TFixture plain;
    EXPECT_EQ(plain.At(2, 5).RuleBelow, 0);
}

// MergedAreas lists each area once, in the order checked below. A one-cell merge is left out, and
// an area whose bottom runs past row 7, the last of the 8 rows, is cut back to row 7.
TEST(ScreenCell, MergedAreasForTheGridWidget) {
    TFixture f;
    f.Merge(2, 2, 3, 3);
    f.Merge(4, 2, 4, 2); // a single cell is no area
    f.Merge(3, 5, 5, 6);
    // An area reaching past the grid is clipped to it.
    for (int r = 6; r <= 7; ++r) {
        // The cells are marked by hand so that the area can claim a bottom row of 20, which
        // MergeCells would not produce.
        TCellProps& props = f.Props(2, r);
        props.Merged = true;
        props.MergLeft = 2;
        props.MergTop = 6;
        props.MergRight = 2;
        props.MergBottom = 20;
    }
    const auto areas = MergedAreas(*f.Sheet);
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ((std::array{areas[0].Left, areas[0].Top, areas[0].Right, areas[0].Bottom}),
              (std::array{2, 2, 3, 3}));
    EXPECT_EQ((std::array{areas[1].Left, areas[1].Top, areas[1].Right, areas[1].Bottom}),
              (std::array{3, 5, 5, 6}));
    EXPECT_EQ((std::array{areas[2].Left, areas[2].Top, areas[2].Right, areas[2].Bottom}),
              (std::array{2, 6, 2, 7}));
}

// The damaged cell claims an area that overlaps the first one, so it is dropped and only the first
// area, which ends at column 4, is listed.
TEST(ScreenCell, OverlappingAreaIsLeftOut) {
    TFixture f;
    f.Merge(2, 2, 4, 3);
    f.Props(4, 3).MergLeft = 4; // a damaged cell claims an area of its own that overlaps
    f.Props(4, 3).MergTop = 3;
    f.Props(4, 3).MergRight = 5;
    f.Props(4, 3).MergBottom = 4;
    const auto areas = MergedAreas(*f.Sheet);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].Right, 4);
}

// ScreenRowHeight takes the stored height unless the row is hidden. Only the HiddenRow flag in
// marker column 1 hides a row. The header row gives 1 and a row past the end gives 0.
TEST(ScreenCell, HiddenRowsHaveNoHeight) {
    TFixture f;
    f.Sheet->RowHeights[3] = 40;
    f.Sheet->RowHeights[4] = 40;
    f.Props(1, 4).HiddenRow = true;
    f.Props(2, 3).HiddenRow = true; // only the marker column decides
    EXPECT_EQ(ScreenRowHeight(*f.Sheet, 3), 40);
    EXPECT_EQ(ScreenRowHeight(*f.Sheet, 4), 0);
    EXPECT_EQ(ScreenRowHeight(*f.Sheet, 0), 1);
    EXPECT_EQ(ScreenRowHeight(*f.Sheet, 99), 0);
}

// On the notes list sheet, a NoteSel of 1 or 2 shows that marker and removes the focus frame.
// NoteSel 0 and the value 3 show no marker and keep the frame. The title cell in column 3 beside
// it always keeps its frame.
TEST(ScreenCell, NotesListMarkersTakeThePlaceOfTheFocusFrame) {
    struct TCase {
        int NoteSel;
        int Marker;
        bool Frame;
    };
    const TCase cases[] = {{0, 0, true}, {1, 1, false}, {2, 2, false}, {3, 0, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.NoteSel);
        TFixture f("Wykaz_not");
        f.Props(2, 5).NoteSel = c.NoteSel;
        const TScreenCell cell = f.At(2, 5);
        EXPECT_EQ(cell.NoteMarker, c.Marker);
        EXPECT_EQ(cell.FocusFrame, c.Frame);
        EXPECT_EQ(f.At(3, 5).NoteMarker, 0) << "the title beside the marker";
        EXPECT_TRUE(f.At(3, 5).FocusFrame);
    }
}

} // namespace
} // namespace bilvor
