#pragma once

#include "editor/document/StructureSheets.h"

#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// A structure section is a run of lines between an opening marker "[" + name + "]" and a closing
// marker "[\" + name + "]". Catalog files, the export input and the assignment tool's lists are
// made of such sections.
std::string SectionOpening(std::string_view name);
std::string SectionClosing(std::string_view name);

// How CopySection finds a section's markers.
enum class TSectionLookup {
    // Export: markers compared without case on the trimmed line, the first opening and first closing
    // marker count; a source of fewer than three lines holds no section.
    Export,
    // Catalog readers: markers with exact case at the start of the untrimmed line, the last opening
    // and last closing marker count.
    Catalog,
};

// Appends to target the lines strictly between the section's markers. A section with fewer than two
// such lines counts as absent: nothing is copied and the result is false.
bool CopySection(std::string_view name, const std::vector<std::string>& source,
                 std::vector<std::string>& target, TSectionLookup lookup);

// The lines of a section: opening marker, the given lines, closing marker; empty lines left out.
std::vector<std::string> BuildStructureSection(std::string_view name, const std::vector<std::string>& lines);

} // namespace bilvor
