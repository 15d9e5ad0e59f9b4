#pragma once

#include "editor/document/Workbook.h"

#include <string>

namespace bilvor {

// Why typing on a cell that takes no input changes nothing, said in the status strip instead of
// leaving the user to guess: a computed cell, a fixed text of the statement, or a heading.
std::string ReadOnlyCellReason(const TSheet& sheet, int col, int row);

} // namespace bilvor
