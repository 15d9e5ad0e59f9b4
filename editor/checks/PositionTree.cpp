/*
 * Builds the position tree of one statement sheet from its rows. Each row with description props
 * and a number in the current-year column becomes a TPosition whose parent is the nearest open,
 * shallower position above it. A row without that amount ends the current tree. A later row can
 * adopt the parentless rows above it when they are deeper and their symbols continue its own.
 * Parents and children are kept as indices into Positions, which grows during the build.
 * FindSymbol and FindDescription search the finished vector.
 */
#include "editor/checks/PositionTree.h"

#include "editor/base/Text.h"
#include "editor/document/Workbook.h"
#include "editor/esprawozdanie/SheetSection.h"

namespace bilvor {
namespace {

// On this sheet positions start at kFirstTaxNoteRow instead of kFirstPositionRow.
constexpr const char* kTaxNoteSheet = "ark_podatk";

bool HasAmount(const TSheet& sheet, int col, int row) {
    // Missing props count as no amount, as does a cell that is not a number.
    const TCellProps* props = sheet.FindProps(col, row);
    return props && props->IsNumber();
}

} // namespace

const TPosition* TPositionTree::FindSymbol(const std::string& symbol) const {
    // A linear scan from the front, so the first of repeated symbols wins.
    for (const TPosition& position : Positions)
        if (position.Symbol == symbol)
            return &position;
    return nullptr;
}

const TPosition* TPositionTree::FindDescription(const std::vector<std::string>& texts) const {
    // The scan runs from the back, so the last match wins. Only the description is lowered, so the
    // texts must already be lower case, e.g. "zysk (strata) netto" matches "Zysk (strata) netto".
    for (auto it = Positions.rbegin(); it != Positions.rend(); ++it) {
        if (BeginsWithDash(it->Description))
            continue;
        const std::string lower = ToLower(it->Description);
        for (const std::string& text : texts)
            if (lower.find(text) != std::string::npos)
                return &*it;
    }
    return nullptr;
}

bool BeginsWithDash(const std::string& description) {
    // Leading spaces are trimmed first, so an indented dash still counts. A plain hyphen and two
    // multi-byte dash forms are recognised.
    const std::string_view text = TrimView(description);
    return StartsWith(text, "-") || StartsWith(text, "\xE2\x80\x93") || StartsWith(text, "\xE2\x80\x94");
}

TPositionTree BuildPositionTree(const TSheet& sheet, const TAmountColumns& columns) {
    TPositionTree tree;
    tree.Sheet = &sheet;
    tree.Columns = columns;
    const int first = sheet.Name == kTaxNoteSheet ? kFirstTaxNoteRow : kFirstPositionRow;
    const int last = LastPositionRow(sheet, TSheetSectionUse::Assignment);
    std::vector<TPosition>& positions = tree.Positions;
    std::vector<int> open;       // the chain of positions a deeper row would belong to
    std::vector<int> unparented; // positions of the current tree that found no parent above them
    // The scan stops at the last row LastPositionRow allows for assignment, or at the sheet's end,
    // whichever comes first.
    for (int row = first; row <= last && row < sheet.Rows(); ++row) {
        const TCellProps* description = sheet.FindProps(2, row);
        // A row without description props is passed over without breaking the chains. A
        // current-year column beyond the sheet makes every row pass, giving an empty tree.
        if (!description || columns.Current >= sheet.Columns())
            continue;
        // A row with no amount in the current column (a heading) clears both chains, so the next
        // position starts a new tree.
        if (!HasAmount(sheet, columns.Current, row)) {
            open.clear();
            unparented.clear();
            continue;
        }
        const int index = static_cast<int>(positions.size());
        TPosition& position = positions.emplace_back();
        position.Row = row;
        position.Level = description->Indent;
        position.Symbol = description->JPKsymb.Str();
        position.Description = sheet.DisplayText(2, row, 0);

        // This walks back from the newest parentless position while each one is strictly deeper
        // and its symbol begins with this symbol plus "_". Example: "Aktywa" at level 0 with
        // "Aktywa_A" and "Aktywa_B" at level 1 still parentless ends with closed at 0, adopting
        // both.
        std::size_t closed = unparented.size();
        if (!position.Symbol.empty()) {
            const std::string prefix = position.Symbol + "_";
            while (closed > 0) {
                const TPosition& candidate = positions[static_cast<std::size_t>(unparented[closed - 1])];
                if (candidate.Level <= position.Level || !StartsWith(candidate.Symbol, prefix))
                    break;
                --closed;
            }
        }
        // The adopted positions move under the total, and the total takes their place among the
        // parentless. The open chain is cleared, so no later row nests under the total.
        if (closed < unparented.size()) {
            for (std::size_t i = closed; i < unparented.size(); ++i) {
                positions[static_cast<std::size_t>(unparented[i])].Parent = index;
                positions[static_cast<std::size_t>(index)].Children.push_back(unparented[i]);
            }
            unparented.resize(closed);
            unparented.push_back(index);
            open.clear();
            continue;
        }
        // Open positions at the same or a deeper level are closed. What remains on top is the
        // nearest shallower position above.
        while (!open.empty() && positions[static_cast<std::size_t>(open.back())].Level >= position.Level)
            open.pop_back();
        // With nothing open, the position is a root of the current tree. It is kept in unparented
        // so that a total below can still adopt it.
        if (open.empty()) {
            unparented.push_back(index);
        } else {
            position.Parent = open.back();
            positions[static_cast<std::size_t>(open.back())].Children.push_back(index);
        }
        open.push_back(index);
    }
    return tree;
}

} // namespace bilvor
