#pragma once

#include "editor/esprawozdanie/ExportInput.h"
#include "editor/esprawozdanie/SchemaVariant.h"

#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// The written XML, or the errors that stopped it (then Lines is empty).
struct TXmlResult {
    std::vector<std::string> Lines;
    std::vector<std::string> Errors;

    bool Ok() const { return Errors.empty(); }
    // The file: UTF-8 without a byte-order mark, every line ended by CR LF.
    std::string FileBytes() const;
};

// "&" as "&amp;", "<" as "&lt;"; characters XML 1.0 does not allow are dropped.
std::string XmlEscape(std::string_view text);

// The longest beginning of an escaped text within limit bytes that splits neither a UTF-8
// character nor an entity.
std::string CutXmlText(std::string_view escaped, std::size_t limit);

// The electronic statement of an export in the schema revision given: the data set is validated
// first, then every position list that is written is checked (symbols must be XML names, amounts
// decimal numbers of the variant's unit), and only then is the document written.
TXmlResult WriteXmlDocument(const TExportInput& input, const TSchemaVersion& version);

} // namespace bilvor
