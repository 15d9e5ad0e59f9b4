#pragma once

#include <optional>
#include <string_view>

namespace bilvor {

// Where a statement sheet keeps its amounts. Every reader of amounts (roll-forward, column
// operations, export, print and balance checks) takes them from AmountColumns, so that files of
// every layout read the same cells. Restated is -1 when the sheet has no restated amount: no restated
// column ("KolumnaPrzeksztalceniowa" not "TAK"), or a cash-flow sheet.
struct TAmountColumns {
    int Current = 0;
    int Previous = 0;
    int Restated = -1;
    int Count = 1; // amount columns per year: 3 on the income-tax note ("razem" and its two parts)

    bool operator==(const TAmountColumns&) const = default;
};

// The amount columns of a statement sheet (name in exact case); nothing for sheets that are not
// statement sheets (notes, lists). restated: the document shows restated comparative data.
std::optional<TAmountColumns> AmountColumns(std::string_view sheetName, bool restated);

} // namespace bilvor
