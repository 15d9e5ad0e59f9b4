#pragma once

#include "editor/document/Workbook.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bilvor {

// Where the cells of a sheet stand in the spreadsheet being written.
struct TExcelPlacement {
    // The worksheet of a sheet, nothing when the sheet is not written.
    std::function<std::optional<std::string>(const TSheet& sheet)> Worksheet;
    // The spreadsheet row (from 1) of a grid row, nothing when the row is not written.
    std::function<std::optional<int>(const TSheet& sheet, int row)> Row;
};

// A formula in the spreadsheet's syntax, or why the cell's formula has none.
struct TExcelFormula {
    std::string Formula;
    std::string Problem;
    bool Ok() const { return Problem.empty(); }
};

// How an amount cell's formula is evaluated by the editor.
struct TExcelFormulaCell {
    const TSheet* Sheet = nullptr; // the sheet of the cell, where references without a sheet point
    bool Times100 = false;
    bool DoRound = false;
    bool ZGroszami = true;
};

// Translates an amount cell's formula so that the spreadsheet computes from the written cells the
// amount the editor shows. The editor computes in hundredths and the spreadsheet in units: every part
// of the formula keeps its scale and the parts are brought to one another's scale where they meet,
// so that a product, a quotient or a constant gives what it gives in the editor. Results that are
// not a plain sum are rounded as the editor rounds them. A formula is refused (with the reason, in
// Polish) when the spreadsheet could not compute the same amount: a function it lacks, a text value,
// a reference to a sheet or cell that is not written or that holds a text or more decimals than it
// shows.
TExcelFormula TranslateExcelFormula(std::string_view formula, const TExcelFormulaCell& cell,
                                    const TWorkbook& workbook, const TExcelPlacement& placement);

// A worksheet name as a reference writes it: quoted when it could be read as anything else.
std::string QuotedWorksheetName(const std::string& name);

} // namespace bilvor
