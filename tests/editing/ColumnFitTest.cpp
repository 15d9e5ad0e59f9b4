// Content columns fitted to the width of the window within their limits.
#include "editor/editing/ColumnFit.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Per column: the current widths, the minimum and maximum widths, and the grid width in pixels to
// fill.
struct TCase {
    const char* Name;
    std::vector<int> Widths, Min, Max;
    int Grid;
    std::vector<int> Expected;
};

// With 61 pixels of margin, a grid of 661 leaves 600 pixels for the content columns. In the first
// case, 200 and 100 are scaled by 2 to 400 and 200. Where min = max = 140, that column stays and
// column 2 takes 600 - 140 = 460. With 400 pixels left, the columns shrink only to their minimums,
// 250 and 200, though these overflow. A maximum of 150 caps column 3 and leaves 450 to column 2. A
// column of width 0 stays 0.
TEST(ColumnFitTest, ContentColumnsFillTheGridWithinTheirLimits) {
    // Columns 0, 1 and the last keep their widths; 1 + 15 + 15 + 30 pixels of margin = 61.
    const TCase cases[] = {
        {"scaled by one factor",
         {1, 15, 200, 100, 15},
         {0, 0, 0, 0, 0},
         {1, 15, 1000, 1000, 15},
         661,
         {1, 15, 400, 200, 15}},
        {"a fixed column keeps its width, the rest goes to the next",
         {1, 15, 200, 140, 15},
         {0, 0, 200, 140, 0},
         {1, 15, 1000, 140, 15},
         661,
         {1, 15, 460, 140, 15}},
        {"narrowed down to the minimum only",
         {1, 15, 300, 300, 15},
         {0, 0, 250, 200, 0},
         {1, 15, 1000, 1000, 15},
         461,
         {1, 15, 250, 200, 15}},
        {"a hidden column stays hidden",
         {1, 15, 200, 0, 100, 15},
         {0, 0, 0, 0, 0, 0},
         {1, 15, 1000, 0, 1000, 15},
         661,
         {1, 15, 400, 0, 200, 15}},
        {"a maximum caps the width, the remainder widens the others",
         {1, 15, 100, 100, 15},
         {0, 0, 0, 0, 0},
         {1, 15, 1000, 150, 15},
         661,
         {1, 15, 450, 150, 15}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSheet sheet;
        // The column count is set first, and the width vectors are then replaced with the case's
        // values.
        sheet.SetColumns(static_cast<int>(c.Widths.size()));
        sheet.ColWidths = c.Widths;
        sheet.MinColWidths = c.Min;
        sheet.MaxColWidths = c.Max;
        FitContentColumns(sheet, c.Grid);
        EXPECT_EQ(sheet.ColWidths, c.Expected);
    }
}

} // namespace
} // namespace bilvor
