#pragma once

#include "editor/document/Workbook.h"

#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// The tree of the main window: a root naming the statement and one node per enabled sheet, in workbook
// order. Node 0 is the root, node n the n-th enabled sheet.
struct TSheetNode {
    std::string Caption;
    int Sheet = -1; // index in the workbook
};

struct TSheetList {
    std::string RootCaption;
    std::vector<TSheetNode> Nodes; // nodes 1 … n

    // The node number (1 …) of the sheet, 0 when the sheet has no node.
    int NodeOfSheet(int sheet) const;
    // The first node whose caption equals the title without regard to case; 0 when none does.
    int NodeOfTitle(std::string_view title) const;
};

// "Sprawozdanie finansowe (jednostki " + kindWord + ")" over the enabled sheets, each titled as the kind
// titles it.
TSheetList BuildSheetList(const TWorkbook& workbook, const std::string& statementKind,
                          const std::string& kindWord);

// The nearest enabled sheet before (step -1) or after (step 1) the current one; the current one when
// there is none.
int NeighbourSheet(const TWorkbook& workbook, int current, int step);

// The upper-case names of the other sheets a sheet's formulas name in their RANGE references, sorted,
// without repeats, each followed by ";".
std::string ReferencedSheetsOf(const TSheet& sheet);
void RecomputeReferencedSheets(TWorkbook& workbook);

} // namespace bilvor
