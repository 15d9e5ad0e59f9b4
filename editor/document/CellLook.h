#pragma once

#include "editor/document/Workbook.h"

#include <string>
#include <string_view>

namespace bilvor {

// The nine-character look code of a cell in the document file: width and colour of the left, top,
// right and bottom borders, then the fill. "*" marks a value that follows in its own record.
std::string EncodeCellLook(const TCellProps& props);

// Applies a look code read from a file: known characters set their field, "*" and anything else
// leave it.
void DecodeCellLook(std::string_view code, TCellProps& props);

} // namespace bilvor
