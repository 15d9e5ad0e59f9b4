/*
 * Builds the main window's sheet tree and finds sheets in it, steps between enabled sheets, and
 * lists the sheets each sheet's formulas refer to. Tree nodes hold workbook indices, so callers
 * map between node numbers and sheets through the two lookup methods. The referenced-sheet lists
 * are stored on the sheets themselves and stay current only while RecomputeReferencedSheets runs
 * after formulas change.
 */
#include "editor/document/SheetList.h"

#include "editor/base/Text.h"

#include <set>

namespace bilvor {

// The first node holding the index wins; its position plus one is returned because position 0
// belongs to the root.
int TSheetList::NodeOfSheet(int sheet) const {
    for (std::size_t n = 0; n < Nodes.size(); ++n)
        if (Nodes[n].Sheet == sheet)
            return static_cast<int>(n) + 1;
    return 0;
}

int TSheetList::NodeOfTitle(std::string_view title) const {
    for (std::size_t n = 0; n < Nodes.size(); ++n)
        if (EqualsNoCase(Nodes[n].Caption, title))
            return static_cast<int>(n) + 1;
    return 0;
}

TSheetList BuildSheetList(const TWorkbook& workbook, const std::string& statementKind,
                          const std::string& kindWord) {
    TSheetList list;
    list.RootCaption = "Sprawozdanie finansowe (jednostki " + kindWord + ")";
    // Disabled sheets get no node, so once one is skipped node numbers and sheet indices differ:
    // with sheet 1 disabled, node 2 is sheet 2.
    for (int index = 0; index < workbook.SheetCount(); ++index) {
        const TSheet& sheet = workbook.Sheet(index);
        if (sheet.Enabled)
            list.Nodes.push_back({SheetTitle(sheet, index == 0, statementKind), index});
    }
    return list;
}

int NeighbourSheet(const TWorkbook& workbook, int current, int step) {
    // With current 3 and step -1, sheet 2 disabled and sheet 1 enabled, the result is 1.
    for (int index = current + step; index >= 0 && index < workbook.SheetCount(); index += step)
        if (workbook.Sheet(index).Enabled)
            return index;
    return current;
}

std::string ReferencedSheetsOf(const TSheet& sheet) {
    const std::string own = ToUpper(sheet.Name);
    std::set<std::string> names;
    for (int row = 0; row < sheet.Rows(); ++row)
        for (int col = 0; col < sheet.Columns(); ++col) {
            const TCellProps* props = sheet.FindProps(col, row);
            if (!props || props->Formula.empty())
                continue;
            // Upper-casing makes both the "RANGE(" search and the comparison with the sheet's own
            // name ignore case.
            const std::string upper = ToUpper(props->Formula);
            // "RANGE('Sheet!C5')": the name runs from after the quote to the "!".
            for (std::size_t at = upper.find("RANGE("); at != std::string::npos;
                 at = upper.find("RANGE(", at + 6)) {
                std::size_t start = at + 6;
                // One opening quote is skipped: "RANGE('Nota_01!C5')" gives "NOTA_01".
                if (start < upper.size() && (upper[start] == '\'' || upper[start] == '"'))
                    ++start;
                const std::size_t bang = upper.find('!', start);
                const std::size_t close = upper.find(')', start);
                // A ")" before the "!" means the reference names no sheet, so the match is
                // skipped.
                if (bang == std::string::npos || (close != std::string::npos && close < bang))
                    continue;
                std::string name = Trim(upper.substr(start, bang - start));
                // The set drops repeats and the sheet's own name and keeps the result sorted.
                if (!name.empty() && name != own)
                    names.insert(std::move(name));
            }
        }
    std::string list;
    for (const std::string& name : names)
        list += name + ";";
    return list;
}

// Overwrites each sheet's list, including lists of disabled sheets.
void RecomputeReferencedSheets(TWorkbook& workbook) {
    for (int index = 0; index < workbook.SheetCount(); ++index)
        workbook.Sheet(index).ReferencedSheets = ReferencedSheetsOf(workbook.Sheet(index));
}

} // namespace bilvor
