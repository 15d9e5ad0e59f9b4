/*
 * Rescales a sheet's content column widths in place so that all columns together, plus a margin of
 * 30 pixels, fill the grid width. Scaling is proportional, then each width is clamped to its
 * limits and the remaining difference is spread from column 2 on.
 */
#include "editor/editing/ColumnFit.h"

#include <algorithm>
#include <cmath>

namespace bilvor {
namespace {

constexpr int kMargin = 30;

} // namespace

void FitContentColumns(TSheet& sheet, int gridWidth) {
    const int last = sheet.Columns() - 1;
    // At least four columns are needed, so that column 2 lies between columns 0, 1 and the last.
    if (last < 3)
        return;
    std::vector<int>& widths = sheet.ColWidths;
    int content = 0;
    for (int c = 2; c < last; ++c)
        content += widths[c];
    const int target = gridWidth - widths[0] - widths[1] - widths[last] - kMargin;
    if (content > 0 && target > 0) {
        // For example, a grid of 1000 with columns 0, 1 and the last at 40, 60 and 20 gives a
        // target of 850. A content total of 500 then scales by 1.7, so a width of 100 becomes 170.
        const double factor = static_cast<double>(target) / content;
        for (int c = 2; c < last; ++c)
            widths[c] = static_cast<int>(std::lround(widths[c] * factor));
    }
    for (int c = 2; c < last; ++c) {
        widths[c] = std::min(widths[c], sheet.MaxColWidths[c]);
        widths[c] = std::max(widths[c], sheet.MinColWidths[c]);
    }
    int total = 0;
    for (int c = 0; c <= last; ++c)
        total += widths[c];
    int difference = gridWidth - total - kMargin;
    for (int c = 2; c < last && difference != 0; ++c) {
        const int room = difference > 0 ? std::max(sheet.MaxColWidths[c] - widths[c], 0)
                                        : -std::max(widths[c] - sheet.MinColWidths[c], 0);
        const int change = difference > 0 ? std::min(difference, room) : std::max(difference, room);
        widths[c] += change;
        difference -= change;
    }
}

} // namespace bilvor
