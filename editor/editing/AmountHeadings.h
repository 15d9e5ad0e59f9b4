#pragma once

#include "editor/document/Workbook.h"

#include <string>
#include <string_view>

namespace bilvor {

// A statement made in thousands says so in the headings of its amount columns.

// The heading with the thousands mark when amounts are whole thousands, without it otherwise; the
// English heading (english true) gets the English mark.
std::string HeadingInNotation(std::string_view heading, bool zGroszami, bool english = false);

// Marks or unmarks, as the workbook's notation says, the column headings (row 4) of the amount
// columns of every statement sheet, of the income-tax note and of the analysis of the statements.
void MarkAmountHeadings(TWorkbook& workbook);

} // namespace bilvor
