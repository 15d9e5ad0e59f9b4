#pragma once

#include "editor/document/Workbook.h"

#include <optional>
#include <string>
#include <vector>

namespace bilvor {

// A cell as it was before a command changed it: its shown text and its properties (none when it had
// none). The dependent lists are not part of it: they follow the formulas.
struct TCellBefore {
    int Col = 0;
    int Row = 0;
    std::string Shown;
    std::optional<TCellProps> Props;
    friend bool operator==(const TCellBefore&, const TCellBefore&) = default;
};

// One step the user can take back: a typed cell value, the formula a cell had before unlocking, or
// the cells a command changed (formatting, the cell text window, the summing calculator, restored
// formulas).
struct TUndoEntry {
    enum class EKind { Value, Formula, Cells };
    EKind Kind = EKind::Value;
    std::string Sheet;
    int Col = 0;
    int Row = 0;
    std::string Value;   // Val before the edit; empty when the cell had no properties
    std::string Text;    // the text the cell editor started with
    std::string Formula; // formula entries
    // Cells entries, and a value entry's cell as a whole: restored as they were.
    std::vector<TCellBefore> Cells;
    // Column width limits of the sheet before a width key, when WidthLimits.
    bool WidthLimits = false;
    std::vector<int> MinColWidths;
    std::vector<int> MaxColWidths;
    friend bool operator==(const TUndoEntry&, const TUndoEntry&) = default;
};

// The undo entries of the open document, newest last. Emptied by load, save and close and by the
// row and column operations.
class TUndoList {
public:
    void Add(TUndoEntry entry) { Entries.push_back(std::move(entry)); }
    bool Empty() const { return Entries.empty(); }
    std::size_t Size() const { return Entries.size(); }
    const TUndoEntry& Newest() const { return Entries.back(); }
    void RemoveNewest() { Entries.pop_back(); }
    TUndoEntry TakeNewest() {
        TUndoEntry entry = std::move(Entries.back());
        Entries.pop_back();
        return entry;
    }
    void Clear() { Entries.clear(); }

private:
    std::vector<TUndoEntry> Entries;
};

} // namespace bilvor
