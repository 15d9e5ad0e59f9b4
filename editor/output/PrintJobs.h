#pragma once

#include "editor/document/Workbook.h"
#include "editor/output/PrintJob.h"
#include "editor/output/PrintRangeTable.h"

#include <string>
#include <vector>

namespace bilvor {

// Column B is the one that takes the rest of the page width on every sheet.
void MakeColumnBStretch(TWorkbook& workbook);

// The print jobs of the enabled sheets, in sheet order, from the print-range table and the sheets'
// own geometry. A job is printed when its sheet's Print flag is set. The jobs point into the
// workbook, which must outlive them unchanged.
std::vector<TGridProperties> BuildPrintJobs(const TWorkbook& workbook, const std::vector<TPrintRange>& ranges,
                                            bool noteNumberColumn);

// One job printing a sheet that no print-range table knows, such as the readable version of the
// XML: columns 2 to the second-to-last and rows 2 to the second-to-last, column B taking the rest of
// the page width and every other column an amount's width, split between pages where needed.
TGridProperties WholeSheetJob(const TWorkbook& workbook, const TSheet& sheet);

// The first row from 2 on whose column-B text in the first language begins with "Komentarz", or -1.
int CommentRow(const TSheet& sheet);

} // namespace bilvor
