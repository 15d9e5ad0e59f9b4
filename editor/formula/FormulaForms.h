#pragma once

#include "editor/document/Workbook.h"

#include <string>
#include <string_view>

namespace bilvor {

// Formulas name note sheets by their stored names ("nota_7"); the user sees and types them by note
// number ("nota_12" for the sheet labelled "Nota 12"). These two convert between the forms, in
// references before "!" and in the sheet list of an NRNOTY formula; each undoes the other.
std::string FormulaDisplayForm(std::string_view formula, const TWorkbook& workbook);
// A number that no note carries becomes "nota_###".
std::string FormulaStoredForm(std::string_view text, const TWorkbook& workbook);

// Every formula cell's hint becomes its formula in display form, as after a load or once the notes
// are numbered anew.
void RefreshFormulaHints(TWorkbook& workbook);

} // namespace bilvor
