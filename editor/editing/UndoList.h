#pragma once

#include <string>
#include <vector>

namespace bilvor {

// One step the user can take back: a typed cell value, or the formula a cell had before unlocking.
struct TUndoEntry {
    enum class EKind { Value, Formula };
    EKind Kind = EKind::Value;
    std::string Sheet;
    int Col = 0;
    int Row = 0;
    std::string Value;   // Val before the edit; empty when the cell had no properties
    std::string Text;    // the text the cell editor started with
    std::string Formula; // formula entries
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
    void Clear() { Entries.clear(); }

private:
    std::vector<TUndoEntry> Entries;
};

} // namespace bilvor
