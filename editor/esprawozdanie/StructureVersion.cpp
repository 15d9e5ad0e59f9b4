/*
 * Keeps the statement's structure version in a workbook variable and lists the known versions in
 * rank order. It also maps fiscal years to versions through a tab-separated table from the data
 * folder: LoadStructureYearTable reads the file and hands it to ParseStructureYearTable, and
 * StructureVersionForYear picks from the parsed rows.
 */
#include "editor/esprawozdanie/StructureVersion.h"

#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/document/Workbook.h"

#include <algorithm>

namespace bilvor {

std::string StatementStructureVersion(const TWorkbook& workbook) {
    const std::string version = workbook.Variables.Get(kStructureVersionVariable);
    // A workbook without the variable counts as kFirstStructureVersion; a stored value is returned
    // as is, even one not among the names.
    return version == DocumentVariables::kMissing ? kFirstStructureVersion : version;
}

void SetStatementStructureVersion(TWorkbook& workbook, const std::string& version) {
    workbook.Variables.Set(kStructureVersionVariable, version);
}

const std::vector<std::string>& StructureVersionNames() {
    // The order ranks the versions: MigrateStructure's steps compare positions in this list.
    static const std::vector<std::string> names = {"1-0", "1-2", "1-3", "w2"};
    return names;
}

bool IsStructureVersion(std::string_view version) {
    const auto& names = StructureVersionNames();
    return std::find(names.begin(), names.end(), version) != names.end();
}

std::string StructureVersionCaption(std::string_view version) {
    if (version == "w2")
        return "wariant 2";
    return "wersja " + std::string(version);
}

std::optional<TStructureYearTable> ParseStructureYearTable(std::string_view text, std::string& error) {
    TStructureYearTable table;
    const std::vector<std::string> lines = SplitLines(text);
    // Blank and "#" lines are skipped, but the error's line number i+1 still counts them.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = Trim(lines[i]);
        if (line.empty() || StartsWith(line, "#"))
            continue;
        const std::vector<std::string> fields = Split(line, '\t');
        // A line needs exactly two tab-separated fields, a non-negative year and a known version,
        // with years strictly rising; "2023\t1-2" after a 2023 row fails.
        const long long year = fields.size() == 2 ? ParseInteger(Trim(fields[0])).value_or(-1) : -1;
        const std::string version = fields.size() == 2 ? Trim(fields[1]) : std::string();
        if (year < 0 || !IsStructureVersion(version) ||
            (!table.Rows.empty() && year <= table.Rows.back().first)) {
            error = std::string(kStructureYearTableFile) + ", linia " + std::to_string(i + 1) +
                    ": oczekiwano roku i wersji struktury, lata rosnąco";
            return std::nullopt;
        }
        table.Rows.emplace_back(static_cast<int>(year), version);
    }
    return table;
}

std::optional<TStructureYearTable> LoadStructureYearTable(const std::string& folder, std::string& error) {
    const std::optional<std::string> bytes = ReadFileBytes(folder + "/" + kStructureYearTableFile, error);
    if (!bytes)
        return std::nullopt;
    return ParseStructureYearTable(*bytes, error);
}

std::string StructureVersionForYear(const TStructureYearTable& table, int fiscalYear) {
    std::string version = kFirstStructureVersion;
    // Rows rise by year, so the last row already begun wins. With rows 2018 1-0 and 2023 1-2, 2022
    // gives 1-0 and 2024 gives 1-2; 2017, or an empty table, gives kFirstStructureVersion.
    for (const auto& [firstYear, rowVersion] : table.Rows)
        if (fiscalYear >= firstYear)
            version = rowVersion;
    return version;
}

} // namespace bilvor
