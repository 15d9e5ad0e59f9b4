#pragma once

#include "editor/document/GeneralData.h"
#include "editor/document/Workbook.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// The heading of the list of faults that stop the export before its wizard.
inline constexpr const char* kExportSheetErrorsHeading =
    "Wykryto następujące błędy uniemożliwiające utworzenie e-sprawozdania w formacie XML:";

// The faults of the structure sheets that stop the export, one line each, empty when all is well: on
// every visible row of a structure sheet in the statement, a description missing where the row has a
// structure type, a legal basis without its article, and an amount of an exported row that a failed
// formula ("–", "###") or an empty cell leaves, named by its cell.
std::vector<std::string> CheckExportSheets(const TWorkbook& workbook, std::string_view statementKind);

// The message the export command stops on when the general data lacks the register number or the
// company name; nothing when both are there.
std::optional<std::string> MissingExportGeneralData(const GeneralData& general);

} // namespace bilvor
