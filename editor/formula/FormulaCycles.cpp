/*
 * Finds circles among formula cells by treating each cell's Dependents list as edges from the cell
 * to the formulas that read it. FindFormulaCycles numbers the evaluated formula cells, maps every
 * grid position to its number through one flat array, and builds the edges in TReaders. It then
 * runs an iterative Tarjan search (CircularParts) and, for each circular part, a breadth-first
 * search that picks one concrete circle (CircleThrough). CycleClosedBy instead searches outward
 * from a single cell to test whether a proposed formula would close a circle. CycleText and
 * CycleMessage turn the results into the Polish text shown to the user.
 */
#include "editor/formula/FormulaCycles.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace bilvor {

namespace {

// Cells named in a message before the rest is left out.
constexpr std::size_t kCellsNamed = 20;

// A cell reached during a search; Props is null only for a cell without properties, and Reference
// dereferences Sheet, so Sheet must be set.
struct TCellRef {
    const TSheet* Sheet = nullptr;
    int Col = 0;
    int Row = 0;
    const TCellProps* Props = nullptr;
    TReference Reference() const { return {Sheet->Name, Col, Row}; }
};

// The sheets that dependent lists name, each name looked up once.
class TSheetsByName {
public:
    explicit TSheetsByName(TWorkbook& workbook) : Book(workbook) {}
    const TSheet* Find(const std::string& name) {
        // try_emplace stores null only for a new name, so a missing sheet is remembered as null
        // and is not looked up again.
        const auto [known, added] = Known.try_emplace(name, nullptr);
        if (added)
            known->second = FindSheetGrid(Book, name);
        return known->second;
    }

private:
    TWorkbook& Book;
    std::unordered_map<std::string, const TSheet*> Known;
};

// The evaluated formula cells that read a cell: those of its dependent list.
template <class TVisit> void ForEachReader(const TCellProps& props, TSheetsByName& sheets, TVisit&& visit) {
    for (const TReference& dependent : props.Dependents) {
        const TSheet* sheet = sheets.Find(dependent.Sheet);
        // Dependents on a missing sheet or on a cell without properties are skipped, and so are
        // readers that keep a typed value.
        const TCellProps* reader = sheet ? sheet->FindProps(dependent.Col, dependent.Row) : nullptr;
        if (reader && EvaluatesFormula(*reader))
            visit(TCellRef{sheet, dependent.Col, dependent.Row, reader});
    }
}

std::string CellName(const TReference& cell) {
    return cell.Sheet + "!" + CellAddressText(cell.Col, cell.Row);
}

// With 23 cells, the first 20 are named and " i 3 innych" is appended.
std::string CellList(const std::vector<TReference>& cells) {
    std::string list;
    for (std::size_t i = 0; i < cells.size() && i < kCellsNamed; ++i)
        list += (i > 0 ? ", " : "") + CellName(cells[i]);
    if (cells.size() > kCellsNamed)
        list += " i " + std::to_string(cells.size() - kCellsNamed) + " innych";
    return list;
}

// The edges of the graph of formula cells, from each cell to the cells that read it, in one array.
class TReaders {
public:
    // Call StartCell once per cell in numbering order, Add for each of that cell's readers, then
    // Finish once; First ends with cells + 1 entries, and Count and Of are valid only after
    // Finish.
    explicit TReaders(std::size_t cells) { First.reserve(cells + 1); }
    // The readers of the next cell follow.
    void StartCell() { First.push_back(Edges.size()); }
    void Add(int reader) { Edges.push_back(reader); }
    void Finish() { First.push_back(Edges.size()); }
    int Count() const { return static_cast<int>(First.size()) - 1; }
    std::span<const int> Of(int cell) const {
        // The readers of a cell lie between its own start and the start of the next cell.
        return std::span<const int>(Edges).subspan(First[cell], First[cell + 1] - First[cell]);
    }

private:
    std::vector<std::size_t> First;
    std::vector<int> Edges;
};

// Strongly connected parts of the graph (edges from a cell to the cells that read it) that hold a
// circle: more than one cell, or a cell that reads itself. Iterative, so that a long chain of
// formulas cannot exhaust the stack.
std::vector<std::vector<int>> CircularParts(const TReaders& readers) {
    // Tarjan's search: order is the discovery index (-1 while unvisited), low is the smallest
    // discovery index reachable through cells still on the stack, and work stands in for recursion
    // as pairs of a cell and its next edge.
    const int count = readers.Count();
    std::vector<int> order(static_cast<std::size_t>(count), -1);
    std::vector<int> low(static_cast<std::size_t>(count), 0);
    std::vector<char> onStack(static_cast<std::size_t>(count), 0);
    std::vector<int> stack;
    std::vector<std::pair<int, std::size_t>> work; // cell and its next edge
    std::vector<std::vector<int>> parts;
    int counter = 0;
    auto enter = [&](int cell) {
        order[cell] = low[cell] = counter++;
        stack.push_back(cell);
        onStack[cell] = 1;
        work.emplace_back(cell, 0);
    };
    for (int root = 0; root < count; ++root) {
        if (order[root] >= 0)
            continue;
        enter(root);
        while (!work.empty()) {
            const int cell = work.back().first;
            // Next edge: an unvisited reader is entered; a reader still on the stack is a back
            // edge and lowers low; a reader in a finished part is ignored.
            if (work.back().second < readers.Of(cell).size()) {
                const int next = readers.Of(cell)[work.back().second++];
                if (order[next] < 0)
                    enter(next);
                else if (onStack[next])
                    low[cell] = std::min(low[cell], order[next]);
                continue;
            }
            // All edges are done, so the cell's low passes to the cell it was entered from, which
            // is now on top of the work list.
            work.pop_back();
            if (!work.empty())
                low[work.back().first] = std::min(low[work.back().first], low[cell]);
            // Only when low equals order is the cell the root of a part; the stack is then popped
            // down to it.
            if (low[cell] != order[cell])
                continue;
            std::vector<int> part;
            int member = -1;
            while (member != cell) {
                member = stack.back();
                stack.pop_back();
                onStack[member] = 0;
                part.push_back(member);
            }
            const std::span<const int> own = readers.Of(cell);
            // A part of a single cell is circular only if its own reader list holds it.
            const bool readsItself = std::find(own.begin(), own.end(), cell) != own.end();
            if (part.size() > 1 || readsItself) {
                // Sorted so that CircleThrough can use binary_search on the part.
                std::sort(part.begin(), part.end());
                parts.push_back(std::move(part));
            }
        }
    }
    // The parts are disjoint, so this sorts them by their smallest cell number, which is the order
    // of the cells as listed.
    std::sort(parts.begin(), parts.end());
    return parts;
}

// One circle through the first cell of a part, in reading order.
std::vector<int> CircleThrough(const std::vector<int>& part, const TReaders& readers) {
    // Breadth-first along reader edges, staying inside the part. With edges A→B, B→C and C→A (B
    // reads A, and so on): A reaches B, B reaches C, and C's reader is A, so the path is {A, C,
    // B}: A reads C, C reads B, B reads A.
    const int first = part.front();
    std::unordered_map<int, int> parent; // cell -> the cell it reads on the way back to first
    std::vector<int> queue{first};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int cell = queue[head];
        for (const int reader : readers.Of(cell)) {
            if (reader == first) {
                // first reads cell, which reads its parent, and so on back to first.
                std::vector<int> path{first};
                for (int step = cell; step != first; step = parent[step])
                    path.push_back(step);
                return path;
            }
            // Each cell gets only its first parent, so the circle found is one of the shortest
            // through first.
            if (std::binary_search(part.begin(), part.end(), reader) && !parent.count(reader)) {
                parent[reader] = cell;
                queue.push_back(reader);
            }
        }
    }
    return {first};
}

} // namespace

bool EvaluatesFormula(const TCellProps& props) {
    // A cell marked Editable keeps its typed value even when it has a formula text.
    return !props.Editable && !props.Formula.empty();
}

std::vector<TFormulaCycle> FindFormulaCycles(TWorkbook& workbook) {
    std::vector<TFormulaCell> formulas;
    for (std::size_t s = 0; s < workbook.Sheets.size(); ++s) {
        const TSheet& sheet = *workbook.Sheets[s];
        // Columns and rows are scanned from 1, so index 0 of either is never taken as a cell.
        for (int col = 1; col < sheet.Columns(); ++col)
            for (int row = 1; row < sheet.Rows(); ++row)
                if (const TCellProps* props = sheet.FindProps(col, row); props && EvaluatesFormula(*props))
                    formulas.push_back({static_cast<int>(s), col, row, props});
    }
    return FindFormulaCycles(workbook, formulas);
}

std::vector<TFormulaCycle> FindFormulaCycles(TWorkbook& workbook, const std::vector<TFormulaCell>& formulas) {
    // Every cell of every sheet has a place in one array, which holds the number of its formula;
    // a statement has hundreds of thousands of cells and tens of thousands of formulas.
    constexpr int kNoFormula = -1;
    // Prefix sums of Columns × Rows. With sheets of 10×100 and 5×20 this gives {0, 1000, 1100},
    // and column 3, row 7 of the second sheet is placed at 1000 + 7 × 5 + 3 = 1038.
    std::vector<std::size_t> firstOfSheet(workbook.Sheets.size() + 1, 0);
    for (std::size_t s = 0; s < workbook.Sheets.size(); ++s)
        firstOfSheet[s + 1] = firstOfSheet[s] + static_cast<std::size_t>(workbook.Sheets[s]->Columns()) *
                                                    static_cast<std::size_t>(workbook.Sheets[s]->Rows());
    const auto place = [&firstOfSheet, &workbook](std::size_t s, int col, int row) {
        return firstOfSheet[s] + static_cast<std::size_t>(row) * workbook.Sheets[s]->Columns() + col;
    };
    std::vector<int> formulaAt(firstOfSheet.back(), kNoFormula);
    std::vector<TCellRef> cells;
    cells.reserve(formulas.size());
    for (const TFormulaCell& formula : formulas)
        if (EvaluatesFormula(*formula.Props)) {
            formulaAt[place(static_cast<std::size_t>(formula.Sheet), formula.Col, formula.Row)] =
                static_cast<int>(cells.size());
            cells.push_back({workbook.Sheets[static_cast<std::size_t>(formula.Sheet)].get(), formula.Col,
                             formula.Row, formula.Props});
        }
    TReaders readers(cells.size());
    // Dependents of one cell mostly name one sheet.
    std::string_view lastName;
    int lastSheet = -1;
    for (const TCellRef& cell : cells) {
        readers.StartCell();
        for (const TReference& dependent : cell.Props->Dependents) {
            // lastName views the previous dependent's sheet name, so repeated names skip the
            // lookup; a missing sheet (-1) forces a new lookup each time.
            if (lastSheet < 0 || dependent.Sheet != lastName) {
                lastName = dependent.Sheet;
                lastSheet = workbook.LastSheetIndex(lastName);
            }
            // place does no range check, so positions below 1 or outside the grid, and missing
            // sheets, must be dropped first.
            if (lastSheet < 0 || dependent.Col < 1 || dependent.Row < 1 ||
                !workbook.Sheet(lastSheet).Contains(dependent.Col, dependent.Row))
                continue;
            const int reader =
                formulaAt[place(static_cast<std::size_t>(lastSheet), dependent.Col, dependent.Row)];
            // Readers that are not evaluated formulas hold kNoFormula and add no edge.
            if (reader != kNoFormula)
                readers.Add(reader);
        }
    }
    readers.Finish();
    std::vector<TFormulaCycle> cycles;
    for (const std::vector<int>& part : CircularParts(readers)) {
        // Path holds one circle; Cells holds the whole part, sorted by number and therefore in the
        // order of the caller's list.
        TFormulaCycle cycle;
        for (const int cell : CircleThrough(part, readers))
            cycle.Path.push_back(cells[cell].Reference());
        for (const int cell : part)
            cycle.Cells.push_back(cells[cell].Reference());
        cycles.push_back(std::move(cycle));
    }
    return cycles;
}

std::optional<std::vector<TReference>> CycleClosedBy(TWorkbook& workbook, const TReference& cell,
                                                     const std::vector<TReadArea>& reads) {
    // Each area is compared by sheet pointer and as an inclusive rectangle.
    auto isRead = [&reads](const TCellRef& candidate) {
        return std::any_of(reads.begin(), reads.end(), [&candidate](const TReadArea& area) {
            return area.Sheet == candidate.Sheet && candidate.Col >= area.From.Col &&
                   candidate.Col <= area.To.Col && candidate.Row >= area.From.Row &&
                   candidate.Row <= area.To.Row;
        });
    };
    const TSheet* sheet = FindSheetGrid(workbook, cell.Sheet);
    if (!sheet || !sheet->Contains(cell.Col, cell.Row))
        return std::nullopt;
    const TCellRef start{sheet, cell.Col, cell.Row, sheet->FindProps(cell.Col, cell.Row)};
    // A formula that reads its own cell closes a circle of that one cell.
    if (isRead(start))
        return std::vector<TReference>{start.Reference()};
    // Without properties the cell has no dependents, so no formula reads it.
    if (!start.Props)
        return std::nullopt;
    // Outward from the cell through the formulas that read it, then those that read them, until one
    // of them is among the cells the new formula reads.
    TSheetsByName sheets(workbook);
    // Breadth-first: reached lists cells in discovery order and parent gives the index each cell
    // was reached from (the start's 0 ends the walk back); seen keys on the properties pointer, so
    // each cell is visited once.
    std::vector<TCellRef> reached{start};
    std::vector<std::size_t> parent{0};
    std::unordered_set<const TCellProps*> seen{start.Props};
    std::optional<std::size_t> closing;
    for (std::size_t head = 0; head < reached.size() && !closing; ++head) {
        const TCellProps& props = *reached[head].Props;
        ForEachReader(props, sheets, [&](const TCellRef& reader) {
            // Once a closing cell is found, the remaining readers are ignored, and the outer loop
            // stops as well.
            if (closing || !seen.insert(reader.Props).second)
                return;
            reached.push_back(reader);
            parent.push_back(head);
            if (isRead(reader))
                closing = reached.size() - 1;
        });
    }
    if (!closing)
        return std::nullopt;
    // Each reached cell reads the cell it was reached from, and the start's new formula reads the
    // closing cell, so start, closing, its parent and so on is the circle in reading order.
    std::vector<TReference> path{start.Reference()};
    for (std::size_t step = *closing; step != 0; step = parent[step])
        path.push_back(reached[step].Reference());
    return path;
}

std::string CycleText(const std::vector<TReference>& path) {
    std::string text;
    // Each cell is followed by the arrow; the first cell is then repeated to close the circle, and
    // an empty path gives empty text.
    for (const TReference& cell : path)
        text += CellName(cell) + " \xE2\x86\x92 ";
    return path.empty() ? text : text + CellName(path.front());
}

std::string CycleMessage(const TFormulaCycle& cycle) {
    // The singular wording is for a cell that reads itself, the plural for longer circles.
    std::string message =
        "Odwołanie cykliczne: " + CycleText(cycle.Path) +
        (cycle.Path.size() == 1
             ? ". Formuła tej komórki odczytuje własny wynik, więc nie da się jej obliczyć: komórka z kwotą "
               "pokazuje \"\xE2\x80\x93\", tekstowa \"###\", dopóki cykl nie zostanie przerwany."
             : ". Każda z tych komórek odczytuje następną, więc nie da się ich obliczyć: komórki z kwotą "
               "pokazują \"\xE2\x80\x93\", tekstowe \"###\", dopóki cykl nie zostanie przerwany.");
    // The whole part is listed only when it holds cells beyond the circle shown.
    if (cycle.Cells.size() > cycle.Path.size())
        message += " Cykl obejmuje komórki: " + CellList(cycle.Cells) + ".";
    return message;
}

} // namespace bilvor
