#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bilvor {

// One row of a print-range table: a fixed print range of a named sheet.
struct TPrintRange {
    std::string Sheet;      // upper case, blanks as "_"
    std::string TitleCell;  // "B2"; empty for none
    std::string Title2Cell; // a second title line; empty for none
    int FirstCol = 0;
    int FirstRow = 0;
    int LastCol = 0;
    int LastRow = 0;        // negative: counted back from the sheet's last row
    int RepeatedRows = 0;   // header rows drawn again after a page break
    char Orientation = 'n'; // 'h' landscape, 'v' portrait, 'n' the page's own
    bool NewPage = false;
    int StampSpace = 0; // hundredths of a millimetre
    int SignatureSpace = 0;
};

// The print-range table beside the editor: "zakresdrukowania.txt" with the note-number column,
// "zakresdrukowania1.txt" without it.
std::string PrintRangeFileName(bool noteNumberColumn);

// Reads a table (Windows-1250, tab-separated, the first line a heading). Nothing, with the reason
// in error, when the file cannot be read or a number in it is not one.
std::optional<std::vector<TPrintRange>> LoadPrintRanges(const std::string& path, std::string& error);
std::optional<std::vector<TPrintRange>> ParsePrintRanges(const std::string& bytes, std::string& error);

// The table's name of a sheet: upper case, blanks as "_".
std::string PrintRangeSheetName(const std::string& sheetName);

} // namespace bilvor
