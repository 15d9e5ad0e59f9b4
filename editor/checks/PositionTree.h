#pragma once

#include "editor/document/AmountColumns.h"

#include <string>
#include <vector>

namespace bilvor {

class TSheet;

// One position of a statement sheet: a row with a description and an amount in the current-year
// column, placed in the tree its indents and symbols make.
struct TPosition {
    int Row = 0;
    int Level = 0;
    std::string Symbol;
    std::string Description;
    int Parent = -1;           // index into TPositionTree::Positions, -1 for a root
    std::vector<int> Children; // indices, in row order
};

// The positions of a statement sheet. A row belongs to the rows of deeper indent that follow it; a
// total that closes its tree (a balance sheet's "AKTYWA RAZEM" below its sections) takes the rows
// above it whose symbols continue its own ("Aktywa_A" under "Aktywa"). A heading without amounts
// ("PASYWA") starts a new tree.
struct TPositionTree {
    const TSheet* Sheet = nullptr;
    TAmountColumns Columns;
    std::vector<TPosition> Positions;

    // The first position of that symbol, nullptr when the sheet has none.
    const TPosition* FindSymbol(const std::string& symbol) const;
    // The last position whose description, without case, contains one of the texts and does not begin
    // with a dash; nullptr when none does.
    const TPosition* FindDescription(const std::vector<std::string>& texts) const;
};

TPositionTree BuildPositionTree(const TSheet& sheet, const TAmountColumns& columns);

// True when the description begins with a dash: an "of which" item, or one of a list of parts.
bool BeginsWithDash(const std::string& description);

} // namespace bilvor
