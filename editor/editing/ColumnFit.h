#pragma once

#include "editor/document/Workbook.h"

namespace bilvor {

// Fits the content columns (2 to Columns - 2) of a sheet to a grid of gridWidth pixels: every content
// column is scaled by one factor to fill what the other columns leave (less a margin of 30 pixels),
// brought within its limits, and what still differs is given to or taken from the content columns
// from column 2 on, each up to its maximum or down to its minimum.
void FitContentColumns(TSheet& sheet, int gridWidth);

} // namespace bilvor
