#pragma once

#include "editor/document/Workbook.h"

#include <string>

namespace bilvor {

// Measures text as the grid draws it; the Qt side measures with the grid's font.
class TTextMeasure {
public:
    virtual ~TTextMeasure() = default;
    // Height in pixels of the text word-wrapped into width pixels.
    virtual int TextHeight(const std::string& text, int width, bool bold, bool italic) const = 0;
};

// Gives every row the height its texts need (at least the default height less 4), hidden rows 0
// unless hidingMode shows them; a merged area grows its last row. Marks the sheet laid out.
void FitRowHeights(const TWorkbook& workbook, TSheet& sheet, const TTextMeasure& measure,
                   bool hidingMode = false);

} // namespace bilvor
