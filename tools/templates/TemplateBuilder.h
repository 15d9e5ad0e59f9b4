#pragma once

#include "editor/document/Workbook.h"
#include "tools/templates/TemplatePlan.h"

#include <string>

namespace bilvor::tools {

// Builds the template document of a kind from its description and the catalogs in dataFolder.
// Throws std::runtime_error when the description and the catalogs do not fit together.
TWorkbook BuildTemplate(const TKindPlan& plan, const std::string& dataFolder);

// The template with the example company's general data and amounts, recalculated. Throws std::runtime_error
// when an amount names a position that is missing or computed.
TWorkbook BuildExample(const TKindPlan& plan, const std::string& dataFolder);

// The attachment of the examples' additional information, a file beside each example (UTF-8, CR LF).
inline constexpr const char* kExampleAttachment = "informacja_dodatkowa.txt";
std::string ExampleAttachmentBytes();

// The document file bytes (Windows-1250, CR LF) of a workbook of the kind.
std::string DocumentBytes(const TWorkbook& book, const std::string& kind);

} // namespace bilvor::tools
