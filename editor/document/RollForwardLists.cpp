#include "editor/document/RollForwardLists.h"

#include "editor/base/Text.h"

#include <algorithm>

namespace bilvor {

bool InRollForwardList(const TWorkbook& workbook, std::string_view suffix, const std::string& sheetName) {
    static constexpr std::string_view kPrefix = "notynapodstawieubieglorocznego";
    const auto& keys = RollForwardKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string_view key = keys[i];
        if (key.size() != kPrefix.size() + suffix.size() || !EndsWith(key, suffix))
            continue;
        // Only names followed by "#" count: the text after the last "#" is not a listed name.
        std::vector<std::string> names = Split(ToLower(workbook.RollForwardFlags[i]), '#');
        names.pop_back();
        return std::find(names.begin(), names.end(), ToLower(sheetName)) != names.end();
    }
    return false;
}

} // namespace bilvor
