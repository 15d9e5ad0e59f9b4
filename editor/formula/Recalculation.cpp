#include "editor/formula/Recalculation.h"

#include "editor/base/Text.h"
#include "editor/formula/FormulaText.h"
#include "editor/formula/NumberDisplay.h"
#include "editor/formula/NumberText.h"

#include <algorithm>
#include <tuple>

namespace bilvor {

namespace {

// The en dash a number cell shows when its formula failed.
constexpr const char* kFailedAmount = "\xE2\x80\x93";
// The value of a formula that does not evaluate.
constexpr const char* kFailedFormula = "###";
constexpr int kFirstSnapshotRow = 4;

struct TDepthGuard {
    explicit TDepthGuard(int& depth) : Depth(++depth) {}
    ~TDepthGuard() { --Depth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
    int& Depth;
};

// One corner of a reference as the dependents scan reads it: "Sheet!A10" gives the sheet name,
// the column of the single letter and the row of the remaining digits. The texts are views into the
// formula.
struct TScannedReference {
    std::string_view Text;  // from "RANGE" up to the closing ")"
    std::string_view Sheet; // before "!"
    std::string_view Address;
    std::optional<TCellAddress> Cell;
    std::size_t End = 0; // position after the closing ")"
};

// Where "RANGE" begins from the position on, in any case.
std::size_t FindRangeWord(std::string_view formula, std::size_t from) {
    constexpr std::string_view kWord = "RANGE";
    for (std::size_t at = from; at + kWord.size() <= formula.size(); ++at)
        if (StartsWithAsciiNoCase(formula.substr(at), kWord))
            return at;
    return std::string_view::npos;
}

std::optional<TScannedReference> ScanReference(std::string_view formula, std::size_t from) {
    const std::size_t start = FindRangeWord(formula, from);
    if (start == std::string_view::npos)
        return std::nullopt;
    TScannedReference ref;
    const std::size_t close = formula.find(')', start);
    ref.End = close == std::string_view::npos ? formula.size() : close + 1;
    ref.Text = formula.substr(start, (close == std::string_view::npos ? formula.size() : close) - start);
    const std::size_t open = ref.Text.find('(');
    std::string_view inner = open == std::string_view::npos
                                 ? std::string_view()
                                 : ref.Text.substr(std::min(open + 2, ref.Text.size()));
    if (!inner.empty() && inner.back() == '\'')
        inner.remove_suffix(1);
    const std::size_t bang = inner.find('!');
    ref.Sheet = bang == std::string_view::npos ? std::string_view() : inner.substr(0, bang);
    ref.Address = bang == std::string_view::npos ? inner : inner.substr(bang + 1);
    if (ref.Address.size() >= 2) {
        const char first = ref.Address.front();
        const char letter = first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
        const std::optional<long long> row = ParseInteger(ref.Address.substr(1));
        if (letter >= 'A' && letter <= 'Z' && row && *row >= 0 && *row <= INT32_MAX)
            ref.Cell = TCellAddress{letter - 'A' + 1, static_cast<int>(*row)};
    }
    return ref;
}

// Calls onArea(sheet, first corner, second corner) for every reference or range of the formula whose
// sheet exists, and onUnreadable for a reference whose address cannot be read.
template <class TOnArea, class TOnUnreadable>
void ScanReadAreas(TWorkbook& book, std::string_view formula, TOnArea&& onArea,
                   TOnUnreadable&& onUnreadable) {
    std::size_t from = 0;
    // A formula mostly names one sheet again and again.
    std::string_view lastName;
    TSheet* lastSheet = nullptr;
    while (std::optional<TScannedReference> first = ScanReference(formula, from)) {
        from = first->End;
        std::optional<TScannedReference> second;
        if (formula.compare(first->End, 1, ":") == 0) {
            second = ScanReference(formula, first->End);
            if (second)
                from = second->End;
        }
        if (!first->Cell || (second && !second->Cell)) {
            onUnreadable(first->Cell ? *second : *first);
            continue;
        }
        if (!lastSheet || first->Sheet != lastName) {
            lastName = first->Sheet;
            lastSheet = FindSheetGrid(book, lastName);
        }
        if (lastSheet)
            onArea(*lastSheet, *first->Cell, second ? *second->Cell : *first->Cell);
    }
}

} // namespace

void TRecalculator::RecalculateCell(TSheet& sheet, int col, int row) {
    if (Depth >= kMaxDepth)
        return;
    const TDepthGuard guard(Depth);
    if (!AutoRecalculateOption || !sheet.Contains(col, row))
        return;
    TCellProps* props = sheet.OwnProps(col, row);
    if (props && EvaluatesFormula(*props))
        EvaluateInto(sheet, col, row, *props);
    if (!WorkbookPass && props)
        FollowDependents(*props);
    if (props && ShowsAmount(*props))
        FormatujLiczbe(sheet, col, row);
}

void TRecalculator::RecalculateCells(const TCellSet& cells) {
    for (const auto& [name, col, row] : cells)
        if (TSheet* sheet = Book.FindSheet(name); sheet && sheet->Contains(col, row)) {
            StartChain();
            RecalculateCell(*sheet, col, row);
        }
}

void TRecalculator::EvaluateInto(TSheet& sheet, int col, int row, TCellProps& props) {
    if (InCycle(sheet, col, row)) {
        // Evaluating would read the cell's own previous result: it fails as a formula error does.
        props.Val = kFailedFormula;
    } else {
        Evaluator.Announce(TReference{sheet.Name, col, row});
        props.Val = props.Times100 ? Evaluator.EvaluateCellFormula(props.Formula + "*100", sheet)
                                   : Evaluator.EvaluateCellFormula(props.Formula, sheet);
        Evaluator.Announce(std::nullopt);
    }
    if (props.DoRound)
        if (const std::optional<double> value = ParseLocalNumber(props.Val))
            props.Val = FloatText(RoundToWholeUnits(*value / 100) * 100);
    std::string& shown = sheet.Cell(col, row).Text;
    if (props.CellFormat <= 0) {
        shown = props.Val;
        return;
    }
    if (const std::optional<std::string> amount =
            AmountShownText(props.Val, ShowsHundredths(Book.ZGroszami, sheet.Name))) {
        shown = *amount;
    } else {
        props.Val = kFailedAmount;
        shown = kFailedAmount;
    }
}

void TRecalculator::FollowDependents(const TCellProps& props) {
    // Recalculating a dependent may add entries to this very list; those wait for the next edit.
    const std::vector<TReference> dependents = props.Dependents;
    for (const TReference& dependent : dependents)
        if (TSheet* target = FindSheetGrid(Book, dependent.Sheet))
            RecalculateCell(*target, dependent.Col, dependent.Row);
}

void TRecalculator::RecalculateSheet(const std::string& sheetName) {
    TSheet* sheet = FindSheetGrid(Book, sheetName);
    if (!sheet)
        return;
    for (int col = 1; col < sheet->Columns(); ++col)
        for (int row = 1; row < sheet->Rows(); ++row) {
            StartChain();
            RecalculateCell(*sheet, col, row);
            if (const TCellProps* props = sheet->FindProps(col, row); props && ShowsAmount(*props))
                FormatujLiczbe(*sheet, col, row);
        }
}

void TRecalculator::RecalculateWorkbook() {
    WorkbookPass = true;
    for (const auto& sheet : Book.Sheets)
        for (int col = 1; col < sheet->Columns(); ++col)
            for (int row = 1; row < sheet->Rows(); ++row) {
                StartChain();
                RecalculateCell(*sheet, col, row);
            }
    WorkbookPass = false;
}

TRecalculator::TStableResult TRecalculator::RecalculateUntilStable() {
    std::vector<TPassCell> passCells;
    RebuildDependents(&passCells);
    ShowUnstoredValues(passCells);
    // The compared cells without properties get the shared defaults before the first pass. A loaded
    // statement has none, and a large one does not fit the processor's caches: the walk over every
    // cell is made only when the rebuild found such a cell.
    if (ComparedWithoutProps)
        for (const auto& sheet : Book.Sheets)
            for (int col = 2; col <= sheet->Columns() - 2; ++col)
                for (int row = kFirstSnapshotRow; row <= sheet->Rows() - 2; ++row)
                    sheet->Cell(col, row).Props.Ensure();
    TStableResult result;
    bool settled = false;
    while (!settled && result.Passes < kMaxPasses) {
        settled = !RecalculateListed(passCells);
        ++result.Passes;
    }
    result.DocumentChanged = result.Passes > 1;
    result.Settled = settled;
    result.Cycles = FoundCycles;
    return result;
}

namespace {

// How far ahead of a walk over many cells their properties are asked for: each cell's properties are
// an allocation of their own, and a large statement would otherwise wait for memory at every cell.
constexpr std::size_t kPrefetchAhead = 8;

void PrefetchProps(const TCellProps* props) {
    if (const auto* bytes = reinterpret_cast<const char*>(props)) {
        __builtin_prefetch(bytes);
        __builtin_prefetch(bytes + 64);
    }
}

} // namespace

bool TRecalculator::RecalculateListed(const std::vector<TPassCell>& cells) {
    if (!AutoRecalculateOption)
        return false;
    // A cell's shown text changes only while the pass is at that cell, since a workbook pass follows
    // no dependents: comparing it before and after tells whether the pass changed it.
    WorkbookPass = true;
    bool changed = false;
    std::string before;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const TPassCell& listed = cells[i];
        if (i + kPrefetchAhead < cells.size()) {
            const TPassCell& ahead = cells[i + kPrefetchAhead];
            PrefetchProps(ahead.Sheet->Cell(ahead.Col, ahead.Row).Props.get());
        }
        StartChain();
        TCell& cell = listed.Sheet->Cell(listed.Col, listed.Row);
        if (listed.Compared && !changed)
            before = cell.Text;
        RecalculateCell(*listed.Sheet, listed.Col, listed.Row);
        if (listed.Compared && !changed)
            changed = cell.Text != before;
    }
    WorkbookPass = false;
    return changed;
}

bool TRecalculator::InCycle(const TSheet& sheet, int col, int row) const {
    return !CycleCells.empty() && CycleCells.count({sheet.Name, col, row}) > 0;
}

void TRecalculator::ShowUnstoredValues(const std::vector<TPassCell>& cells) {
    if (!AutoRecalculateOption)
        return;
    for (const TPassCell& listed : cells)
        if (TCellProps* props = listed.Unstored ? listed.Sheet->OwnProps(listed.Col, listed.Row) : nullptr)
            EvaluateInto(*listed.Sheet, listed.Col, listed.Row, *props);
}

void TRecalculator::RebuildDependents() {
    RebuildDependents(nullptr);
}

void TRecalculator::RebuildDependents(std::vector<TPassCell>* passCells) {
    // One walk over the cells clears their lists and notes the formulas, before any list is filled;
    // for a workbook pass it also notes whether a compared cell has no properties yet.
    std::vector<TFormulaCell> formulas;
    ComparedWithoutProps = false;
    for (std::size_t s = 0; s < Book.Sheets.size(); ++s) {
        TSheet& sheet = *Book.Sheets[s];
        for (int col = 1; col < sheet.Columns(); ++col)
            for (int row = 1; row < sheet.Rows(); ++row) {
                const bool compared = col >= 2 && col <= sheet.Columns() - 2 && row >= kFirstSnapshotRow &&
                                      row <= sheet.Rows() - 2;
                const TCellPropsSlot& slot = sheet.Cell(col, row).Props;
                if (row + static_cast<int>(kPrefetchAhead) < sheet.Rows())
                    PrefetchProps(sheet.Cell(col, row + static_cast<int>(kPrefetchAhead)).Props.get());
                if (passCells && compared && !slot)
                    ComparedWithoutProps = true;
                if (!slot.Owned())
                    continue;
                TCellProps* props = sheet.OwnProps(col, row);
                // Only a list that holds something is written to, so that the walk leaves the other
                // cells' memory clean.
                if (col >= 2 && !props->Dependents.empty())
                    props->Dependents.clear();
                if (!props->Formula.empty())
                    formulas.push_back({static_cast<int>(s), col, row, props});
                if (passCells && (EvaluatesFormula(*props) || ShowsAmount(*props)))
                    passCells->push_back(
                        {&sheet, col, row, compared, !props->IsNumber() && EvaluatesFormula(*props)});
            }
    }
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        if (i + kPrefetchAhead < formulas.size())
            PrefetchProps(formulas[i + kPrefetchAhead].Props);
        const TFormulaCell& formula = formulas[i];
        if (formula.Col >= 2)
            AddDependentsOf(*Book.Sheets[static_cast<std::size_t>(formula.Sheet)], formula.Col, formula.Row,
                            formula.Props->Formula);
    }
    FoundCycles = FindFormulaCycles(Book, formulas);
    CycleCells.clear();
    for (const TFormulaCycle& cycle : FoundCycles)
        for (const TReference& cell : cycle.Cells)
            CycleCells.emplace(cell.Sheet, cell.Col, cell.Row);
}

void TRecalculator::FollowRowShift(const TShift& shift, bool listsFollowed) {
    TSheet* sheet = Book.FindSheet(shift.Sheet);
    // Circles are kept by the names of their cells, which the shift has moved.
    if (!listsFollowed || shift.Axis != EShiftAxis::Rows || !FoundCycles.empty() || !sheet ||
        sheet->Name != shift.Sheet) {
        RebuildDependents();
        return;
    }
    // A deletion only takes readers and read cells away: the moved lists are complete and no circle
    // can appear.
    if (shift.Direction == EShiftDirection::Delete)
        return;
    const int added = shift.At + 1;
    if (added >= sheet->Rows())
        return;
    // A range never begins at the new row, so every range that takes it in takes in the row above
    // as well: its readers are among those of that row. They are added in the order of a rebuild.
    std::vector<std::tuple<int, int, int, std::string>> readers;
    for (int col = 0; col < sheet->Columns(); ++col)
        if (const TCellProps* props = sheet->FindProps(col, shift.At))
            for (const TReference& reader : props->Dependents)
                readers.emplace_back(Book.SheetIndex(reader.Sheet), reader.Col, reader.Row, reader.Sheet);
    std::sort(readers.begin(), readers.end());
    readers.erase(std::unique(readers.begin(), readers.end()), readers.end());
    for (const auto& [index, col, row, name] : readers) {
        const TSheet* readerSheet = index >= 0 ? Book.Sheets[static_cast<std::size_t>(index)].get() : nullptr;
        const TCellProps* props = readerSheet ? readerSheet->FindProps(col, row) : nullptr;
        if (!props || props->Formula.empty())
            continue;
        const TReference reader{name, col, row};
        ScanReadAreas(
            Book, props->Formula,
            [&](TSheet& target, const TCellAddress& from, const TCellAddress& to) {
                if (&target != sheet || from.Row > added || to.Row < added)
                    return;
                for (int c = std::max(from.Col, 0); c <= std::min(to.Col, sheet->Columns() - 1); ++c)
                    TWorkbook::AddDependent(sheet->Props(c, added), reader);
            },
            [](const TScannedReference&) {});
    }
}

void TRecalculator::AddDependentsOf(TSheet& sheet, int col, int row, const std::string& formula) {
    const TReference reader{sheet.Name, col, row};
    ScanReadAreas(
        Book, formula,
        [&](TSheet& target, const TCellAddress& from, const TCellAddress& to) {
            // Cells beyond the grid cannot list dependents; the first of them is reported, once per
            // reference, instead of one box for every cell of a rectangle that may be huge.
            if (from.Col <= to.Col && from.Row <= to.Row &&
                (!target.Contains(from.Col, from.Row) || to.Col >= target.Columns() ||
                 to.Row >= target.Rows())) {
                const TCellAddress outside = !target.Contains(from.Col, from.Row) ? from
                                             : to.Row >= target.Rows()
                                                 ? TCellAddress{from.Col, target.Rows()}
                                                 : TCellAddress{target.Columns(), from.Row};
                ReportFailedDependent(target, outside, sheet, col, row);
            }
            for (int c = std::max(from.Col, 0); c <= std::min(to.Col, target.Columns() - 1); ++c)
                for (int r = std::max(from.Row, 0); r <= std::min(to.Row, target.Rows() - 1); ++r)
                    TWorkbook::AddDependent(target.Props(c, r), reader);
        },
        [&](const TScannedReference& bad) {
            ReportUnreadableReference(std::string(bad.Text), std::string(bad.Sheet),
                                      std::string(bad.Address));
        });
}

std::optional<std::vector<TReference>> TRecalculator::CycleThrough(const TSheet& sheet, int col, int row,
                                                                   const std::string& formula) {
    std::vector<TReadArea> reads;
    ScanReadAreas(
        Book, formula,
        [&reads](const TSheet& target, const TCellAddress& from, const TCellAddress& to) {
            reads.push_back({&target, from, to});
        },
        [](const TScannedReference&) {});
    return CycleClosedBy(Book, TReference{sheet.Name, col, row}, reads);
}

void TRecalculator::ReportFailedDependent(const TSheet& target, const TCellAddress& cell, const TSheet& sheet,
                                          int col, int row) {
    Prompts.Message(Caption,
                    "ERR: Nieudana próba zaktualizowania odwołania do komórki [" + std::to_string(cell.Col) +
                        "," + std::to_string(cell.Row) + "] w arkuszu " + target.Name +
                        "     - przetwarzana komórka: [" + std::to_string(col) + "," + std::to_string(row) +
                        "] w arkuszu " + sheet.Name,
                    TPrompts::EIcon::Information);
}

void TRecalculator::ReportUnreadableReference(const std::string& reference, const std::string& sheetName,
                                              const std::string& rest) {
    Prompts.Message(Caption, reference + "---" + sheetName + "---" + rest, TPrompts::EIcon::Information);
}

void TRecalculator::ReformatSheetNumbers(TSheet& sheet) {
    for (int col = 1; col < sheet.Columns(); ++col)
        for (int row = 1; row < sheet.Rows(); ++row) {
            StartChain();
            if (const TCellProps* props = sheet.FindProps(col, row); props && ShowsAmount(*props))
                FormatujLiczbe(sheet, col, row);
        }
}

std::vector<std::string> RecalculationProblems(const TRecalculator::TStableResult& result) {
    std::vector<std::string> problems;
    for (const TFormulaCycle& cycle : result.Cycles)
        problems.push_back(CycleMessage(cycle));
    if (!result.Settled)
        problems.push_back("Przeliczenie formuł nie ustaliło się po " +
                           std::to_string(TRecalculator::kMaxPasses) +
                           " przebiegach: kwoty mogą być nieaktualne.");
    return problems;
}

bool TRecalculator::FormatujLiczbe(TSheet& sheet, int col, int row) {
    if (col <= 1 || row <= 1 || !sheet.Contains(col, row))
        return false;
    TCell& cell = sheet.Cell(col, row);
    const std::optional<TCanonicalAmount> amount =
        CanonicalAmount(cell.Text, ShowsHundredths(Book.ZGroszami, sheet.Name));
    if (!amount)
        return false;
    cell.Text = amount->Shown;
    sheet.Props(col, row).Val = amount->Val;
    return true;
}

} // namespace bilvor
