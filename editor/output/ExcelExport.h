#pragma once

#include "editor/base/TProgress.h"
#include "editor/base/TPrompts.h"
#include "editor/document/Workbook.h"
#include "editor/output/TExcelWorkbook.h"

#include <string>
#include <vector>

namespace bilvor {

struct TExcelExportOptions {
    // Amount cells with a formula are written as formulas of the spreadsheet; otherwise as numbers.
    bool Formulas = false;
    // The sheets chosen (indices in sheet order); every sheet in the statement when false.
    bool OnlyChosen = false;
    std::vector<int> Chosen;
    // Caption of the question about sheets the formulas read (the statement kind's title).
    std::string Caption;
};

// The sheets a run writes, in sheet order, and those of them added because formulas read them.
struct TExcelSheetSelection {
    std::vector<int> Sheets;
    std::vector<int> Added;
};

// Marks the chosen sheets (or those in the statement) and, with formulas, every sheet their formulas
// read, and the sheets those read in turn.
TExcelSheetSelection SelectExcelSheets(const TWorkbook& workbook, const TExcelExportOptions& options);

// The worksheet names of the sheets: a note under its shown number, "X" after a note left out of the
// statement, " (1)" after the names a new spreadsheet gives its own sheets; then made acceptable to
// the spreadsheet: at most 31 characters, none of []:*?/\, not beginning or ending with an
// apostrophe, and unique without regard to case.
std::vector<std::string> ExcelWorksheetNames(const TWorkbook& workbook, const std::vector<int>& sheets);

// True for the notes list sheet, which is written with four columns and only the notes in use.
bool IsNotesListSheet(const TSheet& sheet);

// A formula cell written as its amount, and why.
struct TExcelValueCell {
    std::string Sheet;
    std::string Address;
    std::string Problem;
};

struct TExcelExportResult {
    enum class EOutcome { Written, Cancelled, Failed };
    EOutcome Outcome = EOutcome::Written;
    std::string Error; // the message for the user when failed
    std::vector<std::string> AddedSheets;
    std::vector<TExcelValueCell> ValueCells;
    int ClampedIndents = 0; // cells whose indent was brought down to the spreadsheet's largest
};

// The message of a failed or interrupted export.
extern const char* const kExcelExportFailed;

// Writes the statement's sheets into the spreadsheet: texts, amounts or formulas, merged ranges,
// borders, fills, indents, alignment, bold type, column widths and number formats. Asks (through
// prompts) before adding sheets that formulas read; progress shows the time still needed. The
// workbook changes only where a cell's indent exceeds what the spreadsheet can show.
TExcelExportResult ExportToExcel(TWorkbook& workbook, const TExcelExportOptions& options,
                                 TExcelWorkbook& target, TPrompts& prompts, TProgress& progress);

} // namespace bilvor
