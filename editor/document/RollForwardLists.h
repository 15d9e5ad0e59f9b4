#pragma once

#include "editor/document/Workbook.h"

#include <string>
#include <string_view>

namespace bilvor {

// Whether a sheet is named in the roll-forward list whose key is "notynapodstawieubieglorocznego"
// + suffix (for example "45" or "4p5"). The lists hold lower-case names, each followed by "#".
bool InRollForwardList(const TWorkbook& workbook, std::string_view suffix, const std::string& sheetName);

} // namespace bilvor
