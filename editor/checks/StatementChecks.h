#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

class TWorkbook;

enum class ECheckSeverity { Error, Warning };

// One disagreement found in a statement. Figures are whole hundredths; a finding about the data of
// the electronic statement has no cell and no figures.
struct TCheckFinding {
    ECheckSeverity Severity = ECheckSeverity::Error;
    std::string Rule; // short identifier, stable for scripts: "suma", "bilans", "nip" …
    std::string Sheet;
    int Col = 0; // 0 when the finding names no cell
    int Row = 0;
    std::optional<long long> Figure;   // the amount the cell shows
    std::optional<long long> Expected; // the amount it should agree with
    std::string Message;               // Polish, for the user

    long long Difference() const { return Figure && Expected ? *Figure - *Expected : 0; }
    bool operator==(const TCheckFinding&) const = default;
};

struct TCheckOptions {
    const TWorkbook* LastYear = nullptr; // last year's statement, when the user gives it
    std::string DocumentFolder;          // where relative attachment paths are found
    bool FilingData = true;              // the data of the electronic statement and its attachments
};

// Every check of an open statement of the kind ("1", "3", "4", "5" …): the sums of its positions, the
// figures its statements share, last year's file, and what filing the electronic statement needs.
// Sheets left out of the statement are not checked.
std::vector<TCheckFinding> CheckStatement(const TWorkbook& workbook, std::string_view statementKind,
                                          const TCheckOptions& options);

int CountErrors(const std::vector<TCheckFinding>& findings);

// "Aktywa!D92", or the sheet alone, or empty.
std::string FindingPlace(const TCheckFinding& finding);

} // namespace bilvor
