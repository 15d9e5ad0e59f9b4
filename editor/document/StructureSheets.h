#pragma once

#include <string_view>

namespace bilvor {

// The sheets whose rows carry structure symbols, in their fixed order. Row insertion follows the
// structure rules on these sheets only; the export reads its sections from them.
extern const char* const EStructureSheets[17];

// True when the sheet (exact case) is one of EStructureSheets.
bool IsEStructureSheet(std::string_view sheetName);

} // namespace bilvor
