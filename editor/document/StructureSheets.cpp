/*
 * Lists the structure sheets by name and tests a sheet name against that list.
 */
#include "editor/document/StructureSheets.h"

#include <algorithm>
#include <iterator>

namespace bilvor {

// The count must match the extern declaration of 17 names.
const char* const EStructureSheets[17] = {
    "Aktywa",       "Pasywa",   "RZiS_p",   "RZiS_k",   "Zestawienie_zm", "Przeplywy_mp",
    "Przeplywy_mb", "nota_039", "nota_158", "nota_99",  "nota_98",        "Bilans",
    "RZiS_1",       "RZiS_2",   "nota_099", "nota_098", "ark_podatk",
};

bool IsEStructureSheet(std::string_view sheetName) {
    // Compares exactly, so "aktywa" does not match "Aktywa".
    return std::find(std::begin(EStructureSheets), std::end(EStructureSheets), sheetName) !=
           std::end(EStructureSheets);
}

} // namespace bilvor
