/*
 * Picks the status message for a cell that takes no input: a formula is checked before a number,
 * and fixed text is the fallback.
 */
#include "editor/editing/ReadOnlyCell.h"

namespace bilvor {

std::string ReadOnlyCellReason(const TSheet& sheet, int col, int row) {
    const TMergeRange area = sheet.MergedRange(col, row);
    // A merged area's content lives at its top-left cell, so that cell's properties decide the
    // reason.
    const TCellProps* props = area.Empty ? sheet.FindProps(col, row) : sheet.FindProps(area.Left, area.Top);
    if (props && !props->Formula.empty())
        return "Tej komórki nie można zmienić: jej wartość wylicza formuła (widać ją na pasku nad arkuszem). "
               "Kwoty wpisuje się w białych komórkach.";
    if (props && props->IsNumber())
        return "Tej kwoty nie można zmienić: nie jest przeznaczona do wpisywania. Kwoty wpisuje się w "
               "białych "
               "komórkach.";
    return "Tej komórki nie można zmienić: to stały tekst sprawozdania. Kwoty wpisuje się w białych "
           "komórkach.";
}

} // namespace bilvor
