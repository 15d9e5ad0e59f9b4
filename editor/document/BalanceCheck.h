#pragma once

#include "editor/document/Workbook.h"

#include <string>
#include <string_view>

namespace bilvor {

// The comparison of total assets with total liabilities and equity, as the balance sheet shows them.
// One function serves the menu command, the status icon, printing and the Excel export.
struct TBalanceCheck {
    // False when a balance sheet or a total row is missing: nothing could be compared.
    bool Compared = false;
    std::string Problem; // why nothing could be compared
    bool CurrentEqual = false;
    bool PreviousEqual = false;
    // Shown texts of the totals: [0] current year, [1] previous year.
    std::string Assets[2];
    std::string Liabilities[2];
    // Where the totals stand, so that the statement checks can read their values.
    std::string AssetsSheet;
    std::string LiabilitiesSheet;
    int AssetsRow = 0;
    int LiabilitiesRow = 0;

    bool Balanced() const { return Compared && CurrentEqual && PreviousEqual; }
    // "OK", or one line break and one sentence per year whose totals differ; the problem when nothing
    // could be compared.
    std::string Result() const;
};

inline constexpr const char* kBalancedMessage = "Suma aktywów jest zgodna z sumą pasywów";

// Compares the shown texts of the totals of the kind's balance sheet: "Aktywa"/"Pasywa" ("AKTYWA RAZEM",
// "PASYWA RAZEM"), or for kind "4" "Bilans" ("Aktywa razem", "Pasywa razem"), each found from the last
// row upwards, in the sheet's current- and previous-year amount columns.
TBalanceCheck CheckBalance(const TWorkbook& workbook, std::string_view statementKind);

} // namespace bilvor
