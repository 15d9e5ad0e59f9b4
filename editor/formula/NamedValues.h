#pragma once

#include "editor/base/PolishFormat.h"
#include "editor/document/Workbook.h"
#include "editor/formula/Value.h"

#include <string>

namespace bilvor {

// The statement's named values (ROKA, FIRMA, PODATEK …) as literals taken from the general data at
// the time of parsing; null for any other name.
IValuePtr NamedValue(const std::string& identifier, const TWorkbook& workbook, const TDate& today);

// 1 when the profit and loss account is drawn up in the cost-of-sales variant: its sheet is in the
// statement and the comparative one is not.
bool UsesCostOfSalesVariant(const TWorkbook& workbook);

} // namespace bilvor
