#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bilvor {

class TWorkbook;

// The document variable that holds the structure version a statement is written in ("1-0", "1-2",
// "1-3", "w2"). Files without it were all made for the structures of 2018, so they are 1-0.
inline constexpr const char* kStructureVersionVariable = "WersjaStruktury";
inline constexpr const char* kFirstStructureVersion = "1-0";

// The statement's structure version: the variable, or "1-0" when the file has none.
std::string StatementStructureVersion(const TWorkbook& workbook);
// Sets the variable; a file that has none gains it only here.
void SetStatementStructureVersion(TWorkbook& workbook, const std::string& version);

// The versions a statement may be written in, oldest first, and their names in the user's words.
const std::vector<std::string>& StructureVersionNames();
bool IsStructureVersion(std::string_view version);
std::string StructureVersionCaption(std::string_view version);

// The data file of the table that gives each fiscal year its structure version.
inline constexpr const char* kStructureYearTableFile = "struktury_wg_roku.txt";

// Rows "first year TAB version", the years rising: a year takes the version of the last row whose
// first year it has reached; a year before every row takes "1-0".
struct TStructureYearTable {
    std::vector<std::pair<int, std::string>> Rows;
};

// Reads the table's text ("#" starts a comment line); nothing, with the line named in error, when a
// line is not a year and a known version or the years do not rise.
std::optional<TStructureYearTable> ParseStructureYearTable(std::string_view text, std::string& error);
// The table of the data folder.
std::optional<TStructureYearTable> LoadStructureYearTable(const std::string& folder, std::string& error);

std::string StructureVersionForYear(const TStructureYearTable& table, int fiscalYear);

} // namespace bilvor
