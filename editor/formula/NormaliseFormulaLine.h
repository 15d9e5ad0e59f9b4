#pragma once

#include <string>
#include <string_view>

namespace bilvor {

// Brings a formula read from a document into the current form: references to the former options
// sheet "Opcje" become named values, and every reference without a sheet name gets the name of the
// sheet whose section is being read (no name is inserted while that name is empty).
std::string NormaliseFormulaLine(std::string_view line, std::string_view sheetName);

} // namespace bilvor
