/*
 * Finds, copies and builds the sections that SectionOpening and SectionClosing mark. CopySection
 * locates both markers with FindMarker, whose matching and choice of first or last hit depend on
 * the lookup mode, then copies what lies strictly between them.
 */
#include "editor/esprawozdanie/StructureSection.h"

#include "editor/base/Text.h"

#include <algorithm>
#include <optional>

namespace bilvor {
namespace {

// Export mode trims the line and ignores case; Catalog mode needs the marker at the very start of
// the line, with the same case.
bool IsMarker(const std::string& line, const std::string& marker, TSectionLookup lookup) {
    if (lookup == TSectionLookup::Export)
        return StartsWithNoCase(Trim(line), marker);
    return StartsWith(line, marker);
}

std::optional<std::size_t> FindMarker(const std::vector<std::string>& lines, const std::string& marker,
                                      TSectionLookup lookup) {
    // Export stops at the first hit; Catalog scans to the end, so the last hit wins.
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!IsMarker(lines[i], marker, lookup))
            continue;
        found = i;
        if (lookup == TSectionLookup::Export)
            break;
    }
    return found;
}

} // namespace

std::string SectionOpening(std::string_view name) {
    return "[" + std::string(name) + "]";
}
std::string SectionClosing(std::string_view name) {
    return "[\\" + std::string(name) + "]";
}

bool CopySection(std::string_view name, const std::vector<std::string>& source,
                 std::vector<std::string>& target, TSectionLookup lookup) {
    if (lookup == TSectionLookup::Export && source.size() < 3)
        return false;
    const auto opening = FindMarker(source, SectionOpening(name), lookup);
    const auto closing = FindMarker(source, SectionClosing(name), lookup);
    if (!opening || !closing || *closing < *opening + 3)
        return false;
    target.insert(target.end(), source.begin() + static_cast<std::ptrdiff_t>(*opening + 1),
                  source.begin() + static_cast<std::ptrdiff_t>(*closing));
    return true;
}

std::vector<std::string> BuildStructureSection(std::string_view name, const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    out.reserve(lines.size() + 2);
    out.push_back(SectionOpening(name));
    // Only truly empty strings are dropped; a line of spaces is kept.
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [](const std::string& line) { return !line.empty(); });
    out.push_back(SectionClosing(name));
    return out;
}

} // namespace bilvor
