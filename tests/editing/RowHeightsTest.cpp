#include "editor/editing/RowHeights.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Every character is 10 pixels wide and a line 16 high; bold text is twice as wide.
class TFixedWidthMeasure : public TTextMeasure {
public:
    int TextHeight(const std::string& text, int width, bool bold, bool) const override {
        const int textWidth = static_cast<int>(text.size()) * (bold ? 20 : 10);
        const int lines = (textWidth + width - 1) / width;
        return lines * 16;
    }
};

// Columns: 0 header, 1 markers (15), 2 text (100), 3 amounts (80), 4 hidden (0), 5 margin (15).
struct TFixture {
    TWorkbook Book;
    TSheet* Sheet;
    TFixedWidthMeasure Measure;

    TFixture() {
        Sheet = &Book.AddSheet("Bilans");
        Sheet->SetColumns(6);
        Sheet->SetRows(8);
        Book.PrepareSheets();
        Sheet->ColWidths = {1, 15, 100, 80, 0, 15};
    }
    void Text(int col, int row, const std::string& text) { Sheet->Props(col, row).Text1 = text; }
    void Fit(bool hidingMode = false) { FitRowHeights(Book, *Sheet, Measure, hidingMode); }
};

TEST(RowHeights, RowsGrowToTheirTextsAndNoLowerThanTheMinimum) {
    TFixture f;
    f.Sheet->RowHeights.assign(8, 50);
    f.Text(2, 2, "krótki");             // 1 line of 96 usable pixels
    f.Text(2, 3, std::string(20, 'x')); // 200 px → 3 lines → 48 + 4
    f.Text(3, 3, "1");                  // smaller than its neighbour
    f.Sheet->Props(2, 4).Bold = true;
    f.Text(2, 4, std::string(10, 'b')); // bold: 200 px → 3 lines
    f.Sheet->Props(2, 5).Indent = 2;    // 40 px less: 56 usable, 10 chars → 2 lines
    f.Text(2, 5, "abcdefghij");
    f.Text(4, 6, std::string(500, 'u')); // a column of width 0 is not measured
    f.Fit();
    EXPECT_EQ(f.Sheet->RowHeights[0], 1);
    EXPECT_EQ(f.Sheet->RowHeights[1], 20);
    EXPECT_EQ(f.Sheet->RowHeights[2], 20);
    EXPECT_EQ(f.Sheet->RowHeights[3], 52);
    EXPECT_EQ(f.Sheet->RowHeights[4], 52);
    EXPECT_EQ(f.Sheet->RowHeights[5], 36);
    EXPECT_EQ(f.Sheet->RowHeights[6], 20);
    EXPECT_TRUE(f.Sheet->LaidOut);
}

TEST(RowHeights, HiddenRowsKeepNoHeightOutsideHidingMode) {
    TFixture f;
    for (int col = 1; col < 6; ++col)
        f.Sheet->Props(col, 3).HiddenRow = true;
    f.Text(2, 3, std::string(20, 'x'));
    f.Fit();
    EXPECT_EQ(f.Sheet->RowHeights[3], 0);
    f.Fit(true);
    EXPECT_EQ(f.Sheet->RowHeights[3], 52);
}

TEST(RowHeights, MergedAreaGrowsItsLastRowByWhatIsMissing) {
    TFixture f;
    // Columns 2..3 (180 px, 176 usable) and rows 2..3; 60 characters need 4 lines = 68 px.
    for (int row = 2; row <= 3; ++row)
        for (int col = 2; col <= 3; ++col) {
            TCellProps& props = f.Sheet->Props(col, row);
            props.Merged = true;
            props.MergLeft = 2;
            props.MergTop = 2;
            props.MergRight = 3;
            props.MergBottom = 3;
        }
    f.Text(2, 2, std::string(60, 'm'));
    f.Fit();
    EXPECT_EQ(f.Sheet->RowHeights[2], 20); // from the marker and margin columns
    EXPECT_EQ(f.Sheet->RowHeights[3], 48);
    EXPECT_EQ(f.Sheet->RowHeights[2] + f.Sheet->RowHeights[3], 68);

    // A short text fits in what the rows already have: nothing grows.
    f.Sheet->SetText(2, 2, 0, "mało");
    f.Fit();
    EXPECT_EQ(f.Sheet->RowHeights[3], 20);
}

} // namespace
} // namespace bilvor
