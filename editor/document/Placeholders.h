#pragma once

#include "editor/document/GeneralData.h"

#include <string>
#include <string_view>

namespace bilvor {

// Where a cell text is going: the printed form breaks the periods after the first date and drops
// bullet characters.
enum class ETextUse { Screen, Print };

// The cell text with the year, balance-day and period placeholders ("{ROKA}", "{DZIENA}",
// "{OKRESBIEZACY}" …) replaced from the general data; langId is the document's language.
std::string ReplacePlaceholders(std::string_view text, const GeneralData& general, int langId,
                                ETextUse use = ETextUse::Screen);

} // namespace bilvor
