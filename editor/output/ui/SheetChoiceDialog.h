#pragma once

#include "editor/document/Workbook.h"

class QWidget;

namespace bilvor {

// Which flag of the sheets the dialog "Wybór arkuszy" shows and sets.
enum class ESheetChoice { Print, Excel };

// "Wybór arkuszy": every enabled sheet as a tickable line, ticked as its Print or Export2Excel flag
// says. OK writes the ticks back into those flags and returns true; changed tells whether any flag
// changed. Anuluj changes nothing and returns false.
bool ChooseSheets(QWidget* parent, TWorkbook& workbook, ESheetChoice choice, bool& changed);

} // namespace bilvor
