#pragma once

#include "editor/document/Workbook.h"
#include "editor/output/DrawingSurface.h"
#include "editor/output/PrintQueue.h"

#include <string>
#include <vector>

namespace bilvor {

// The print command once the workbook is recalculated: column B made the stretch column of every
// sheet, the print-range table read from the program's folder (the one without the note-number
// column when noteNumberColumn is off), the jobs built, the layout settings, header, footer and
// margins taken from the document. False, with the reason in error, when the print-range table
// cannot be read: nothing can be printed then.
bool PreparePrint(TWorkbook& workbook, const std::string& programFolder, bool noteNumberColumn,
                  TPrintQueue& queue, TDrawingSurface& surface, std::string& error);

// Prints exactly the jobs of the named sheets (names without case). False, with the first name
// that is no enabled sheet's in error.
bool ChoosePrintedSheets(std::vector<TGridProperties>& jobs, const std::vector<std::string>& sheetNames,
                         std::string& error);

// The line of a sheet in the list "Wybór arkuszy": a note by its heading (cells B2 and B3), the main
// sheets by their names, others by their heading in cell B2, a user's sheet by its name; "{ROKA}"
// becomes the year.
std::string SheetChoiceCaption(const TWorkbook& workbook, const TSheet& sheet);

// Sets a stored print option by its key ("PrDziel", "PrRozmiarCzionki" …) from its stored text:
// flags "1"/"0", numbers in their range. False, with the reason in error, for an unknown key or a
// value out of range.
bool SetPrintOption(TPrintOptions& options, const std::string& key, const std::string& value,
                    std::string& error);

} // namespace bilvor
