#pragma once

#include "editor/document/Workbook.h"
#include "editor/formula/ReferenceMaintenance.h"

namespace bilvor {

// Merged areas of a sheet after a row or column was inserted after line `after` (the new line is
// after + 1 and already in the grid): areas beyond it move on by one, an area spanning it grows and
// takes in the new cells, so that a heading stays one merged area.
void WidenMerges(TSheet& sheet, EShiftAxis axis, int after);

// Merged areas of a sheet before line `removed` leaves the grid: areas beyond it move back by one,
// an area spanning it loses a line, one reduced to a single cell is no longer merged. An area whose
// first line goes keeps its text in the cell that becomes its base. Call MarkMergeBases once the line
// is gone.
void NarrowMerges(TSheet& sheet, EShiftAxis axis, int removed);

// Makes the top-left cell of every merged area its base.
void MarkMergeBases(TSheet& sheet);

} // namespace bilvor
