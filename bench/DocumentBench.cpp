// Load and save of a large statement: 60 sheets of 200 rows and 12 columns with texts, amounts and
// formulas. Budgets on the reference machine: load 150 ms, save 100 ms (whole operations, from and
// to a file). Inserting and deleting a row of its first sheet, with every formula of every sheet
// naming that sheet and so rewritten: 20 ms each. Taking back a typed amount of the first sheet,
// with every cell reading it recalculated: 2 ms.

#include "bench/ScaledStatement.h"
#include "editor/base/FileIo.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"
#include "editor/editing/CellEdit.h"
#include "editor/editing/RowOperations.h"
#include "editor/editing/Undo.h"
#include "editor/formula/FormulaEvaluator.h"
#include "editor/formula/Recalculation.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace bilvor {
namespace {

constexpr int kSheets = bench::kLargeSheets;
constexpr int kRows = bench::kLargeRows;
constexpr int kColumns = bench::kLargeColumns;
const TDocumentHeader kHeader{104, "Duze2016"};

struct TFixture {
    std::string Folder;
    std::string Path;
    std::string Bytes;
    TWorkbook Workbook;

    TFixture() : Workbook(bench::LargeStatement()) {
        Folder = (std::filesystem::temp_directory_path() / "bilvor-bench").string();
        std::filesystem::create_directories(Folder);
        Path = Folder + "/duzy.spfg1";
        Bytes = EncodeDocumentText(WriteDocumentText(Workbook, kHeader)).Bytes;
        WriteFileAtomically(Path, Bytes);
    }
    ~TFixture() {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
};

TFixture& Fixture() {
    static TFixture fixture;
    return fixture;
}

void Describe(benchmark::State& state, const char* budget) {
    state.counters["file_MB"] = static_cast<double>(Fixture().Bytes.size()) / 1e6;
    state.SetLabel(std::string(budget) + ", " + std::to_string(kSheets) + " sheets x " +
                   std::to_string(kRows) + " rows x " + std::to_string(kColumns) + " columns");
}

void BM_LoadDocument(benchmark::State& state) {
    for (auto _ : state) {
        auto wb = std::make_unique<TWorkbook>();
        const TLoadResult result = LoadDocumentFile(Fixture().Path, *wb);
        PrepareLoadedWorkbook(*wb, "1");
        if (!result.Ok() || wb->SheetCount() != kSheets)
            state.SkipWithError("the generated document did not load");
        // Releasing the document belongs to closing it, not to the load.
        state.PauseTiming();
        wb.reset();
        state.ResumeTiming();
    }
    Describe(state, "budget 150 ms");
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

void BM_SaveDocument(benchmark::State& state) {
    const std::string path = Fixture().Folder + "/zapis.spfg1";
    for (auto _ : state) {
        if (!SaveDocumentFile(path, Fixture().Workbook, kHeader, ReplaceExtension(path, ".BAK")).Ok())
            state.SkipWithError("the document could not be saved");
    }
    Describe(state, "budget 100 ms");
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

// The disk's share of a save: writing the bytes to a temporary file, flushing it to the disk and
// putting it in place.
void BM_WriteFileAtomically(benchmark::State& state) {
    const std::string path = Fixture().Folder + "/dysk.spfg1";
    for (auto _ : state)
        if (!WriteFileAtomically(path, Fixture().Bytes, ReplaceExtension(path, ".BAK")).Ok())
            state.SkipWithError("the file could not be written");
    Describe(state, "part of the save budget");
}
BENCHMARK(BM_WriteFileAtomically)->Unit(benchmark::kMillisecond);

// The parts of a save without the disk: building the text and encoding it.
void BM_WriteDocumentText(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeDocumentText(WriteDocumentText(Fixture().Workbook, kHeader)));
    Describe(state, "part of the save budget");
}
BENCHMARK(BM_WriteDocumentText)->Unit(benchmark::kMillisecond);

// Row dialogs of a run without a user: no structure row is placed, no sum is widened.
class TNoRowDialogs : public TRowDialogs {
public:
    std::optional<TNewRowPlace> AskNewRowPlace(const TNewRowOffer&) override { return std::nullopt; }
    std::vector<TOpisZmiany> ChooseFormulaUpdates(const std::vector<TOpisZmiany>&) override { return {}; }
};

// The generated statement with every formula of the other sheets reading the first sheet as well.
struct TRowsFixture {
    TWorkbook Book = bench::LargeStatement();
    TFixedClock Clock{TDate{2026, 3, 31}};
    bench::TSilentPrompts Prompts;
    bool AutoRecalculate = true;
    TFormulaEvaluator Evaluator{Book, Clock};
    TRecalculator Recalculator{Book, Evaluator, Prompts, AutoRecalculate};
    TUndoList Undo;
    TNoRowDialogs Dialogs;
    TRowOperations Rows{Book, Prompts, Dialogs, Recalculator, Undo};
    int Formulas = 0;

    TRowsFixture() {
        for (int s = 0; s < Book.SheetCount(); ++s) {
            TSheet& sheet = Book.Sheet(s);
            for (int r = 2; r < sheet.Rows(); ++r)
                for (int c = 3; c < sheet.Columns() - 1; ++c)
                    if (TCellProps* props = sheet.OwnProps(c, r); props && !props->Formula.empty()) {
                        ++Formulas;
                        if (s > 0)
                            props->Formula += "+RANGE('Aktywa!" + ColumnLetters(c) + std::to_string(r) + "')";
                    }
        }
        Recalculator.RecalculateUntilStable();
    }
};

TRowsFixture& RowsFixture() {
    static TRowsFixture fixture;
    return fixture;
}

constexpr int kRowAfter = 100;

// The row put in by an insertion goes again, so that every run starts from the same document.
void RemoveInsertedRow(TRowsFixture& f) {
    // Deeper than the row below it: not a parent whose subtree would go with it.
    f.Book.Sheet(0).Props(2, kRowAfter + 1).Indent = 9;
    if (!f.Rows.DeleteRow("Aktywa", kRowAfter + 1, false, {true, false}))
        throw std::runtime_error("the row was not deleted");
}

void DescribeRows(benchmark::State& state, TRowsFixture& f) {
    state.counters["formulas"] = f.Formulas;
    state.SetLabel("budget 20 ms, " + std::to_string(kSheets) +
                   " sheets, every formula names the first sheet");
}

void BM_InsertRowFirstSheet(benchmark::State& state) {
    TRowsFixture& f = RowsFixture();
    for (auto _ : state) {
        if (f.Rows.InsertRowAfter("Aktywa", kRowAfter) != kRowAfter + 1)
            state.SkipWithError("no row was inserted");
        state.PauseTiming();
        RemoveInsertedRow(f);
        state.ResumeTiming();
    }
    DescribeRows(state, f);
}
BENCHMARK(BM_InsertRowFirstSheet)->Unit(benchmark::kMillisecond);

void BM_DeleteRowFirstSheet(benchmark::State& state) {
    TRowsFixture& f = RowsFixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.Rows.InsertRowAfter("Aktywa", kRowAfter);
        f.Book.Sheet(0).Props(2, kRowAfter + 1).Indent = 9;
        state.ResumeTiming();
        if (!f.Rows.DeleteRow("Aktywa", kRowAfter + 1, false, {true, false}))
            state.SkipWithError("no row was deleted");
    }
    DescribeRows(state, f);
}
BENCHMARK(BM_DeleteRowFirstSheet)->Unit(benchmark::kMillisecond);

// "Cofnij" after an amount was typed into the first sheet: the value, the shown text and the cell
// back, and every formula reading the cell, on every sheet, recalculated.
void BM_UndoAmountEdit(benchmark::State& state) {
    TRowsFixture& f = RowsFixture();
    TSheet& sheet = f.Book.Sheet(0);
    int col = 0;
    int row = 0;
    for (int r = 2; r < sheet.Rows() - 1 && !col; ++r)
        for (int c = 2; c < sheet.Columns() - 1 && !col; ++c)
            if (const TCellProps* p = sheet.FindProps(c, r);
                p && p->Editable && p->IsNumber() && p->Formula.empty() && !p->Dependents.empty()) {
                col = c;
                row = r;
            }
    if (!col) {
        state.SkipWithError("no amount cell read by formulas");
        return;
    }
    // Every cell the recalculation reaches from the typed one.
    std::set<std::tuple<std::string, int, int>> reached;
    std::vector<TReference> pending = sheet.FindProps(col, row)->Dependents;
    while (!pending.empty()) {
        const TReference next = pending.back();
        pending.pop_back();
        if (!reached.insert({next.Sheet, next.Col, next.Row}).second)
            continue;
        if (const TSheet* reader = f.Book.FindSheet(next.Sheet))
            if (const TCellProps* p = reader->FindProps(next.Col, next.Row))
                pending.insert(pending.end(), p->Dependents.begin(), p->Dependents.end());
    }
    const std::size_t readers = reached.size();
    const std::string shown = sheet.Cell(col, row).Text;
    for (auto _ : state) {
        state.PauseTiming();
        const TCellEditResult typed =
            CommitTypedText(f.Book, sheet, col, row, EditorStartText(f.Book, sheet, col, row), "98 765,43",
                            f.Undo, f.Recalculator);
        f.Recalculator.StartChain();
        f.Recalculator.RecalculateCell(sheet, col, row);
        state.ResumeTiming();
        if (!typed.Changed || !UndoNewest(f.Book, f.Undo, f.Recalculator).Done)
            state.SkipWithError("the edit was not taken back");
    }
    if (sheet.Cell(col, row).Text != shown)
        state.SkipWithError("the amount was not restored");
    state.counters["readers"] = static_cast<double>(readers);
    state.SetLabel("budget 2 ms, " + std::to_string(kSheets) +
                   " sheets, the cell read through a total from every sheet");
}
BENCHMARK(BM_UndoAmountEdit)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bilvor

BENCHMARK_MAIN();
