#pragma once

#include "editor/esprawozdanie/ExportInput.h"

namespace bilvor {

class TSheet;
class TWorkbook;

// Name of the sheet that holds the readable version of the XML for printing.
inline constexpr const char* kPreviewSheetName = "_XMLPreview";

// The preview sheet, created hidden, disabled and removed (never listed, never saved) when the
// workbook has none, and emptied: no cell, merge or format left, three rows.
TSheet& ClearedPreviewSheet(TWorkbook& workbook);

// Writes the readable version of the export's content onto the emptied preview sheet, row by row
// in the order of the XML: headings, the data set as label and value rows, the statements as
// position rows (name indented five blanks a level, amounts in the last columns), the attachments
// and the income-tax table.
TSheet& WritePrintableSummary(TWorkbook& workbook, const TExportInput& input);

} // namespace bilvor
