#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

class TWorkbook;

// What carrying a statement to another structure version did: one line per change, in the order the
// changes were made, each naming the sheet or the introduction's field. Figures the new version has
// no place for are listed with their amounts; they stay on the sheets.
struct TMigrationReport {
    std::string From, To;
    std::vector<std::string> Lines;
};

// Carries the statement from its structure version to `to` and records the new version: the
// positions' labels that the catalogs of the two versions word differently, the micro entity's
// result "G" that versions from 1-3 no longer have (its total becomes "F", its two parts are no
// longer written), the cash-flow headings that lose their amounts from 1-2, the accounting-policy
// texts that 1-2 numbers anew, the NIP and KRS number of the introduction, and the data wariant 2 asks
// for anew. catalogFolder holds the
// catalogs of data/. Nothing changes, and the report is empty, when the versions are the same.
TMigrationReport MigrateStructure(TWorkbook& workbook, std::string_view statementKind, const std::string& to,
                                  const std::string& catalogFolder);

// The report as one message: the two versions, then each change on a line of its own; empty when
// nothing was carried.
std::string MigrationReportText(const TMigrationReport& report);

} // namespace bilvor
