// Whole statements, from and to files as the editor and `bilvor-cli recalc` handle them:
// - the kind-1 example copied ×10, ×30 and ×100 (180, 540 and 1 800 sheets): load, recalculation
//   until stable of the freshly loaded document, and save to a file, each with the growth from one size to
//   the next printed at the end (a cost that grows with the document gives about 3.0 and 3.3);
// - the chain document of the recalculation benchmark as a file: load + recalculate until stable +
//   save in one go, with the three parts as counters; once as generated (no results stored, two
//   passes) and once as saved after a recalculation (settled, one pass).
// Budgets on the reference machine: growth of the recalculation at most 3.3 (×30/×10) and 3.6
// (×100/×30); a settled document settles in one pass; the chain document within 40 ms.
#include "bench/ScaledStatement.h"

#include "editor/base/FileIo.h"
#include "editor/document/DocumentReader.h"
#include "editor/formula/FormulaEvaluator.h"
#include "editor/formula/Recalculation.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>

namespace bilvor::bench {
namespace {

const std::string& ScaledBytes(int copies) {
    static std::map<int, std::string> bytes;
    auto& cached = bytes[copies];
    if (cached.empty())
        cached = StatementFileBytes(ScaledStatement(copies));
    return cached;
}

// A loaded statement with the evaluator and recalculator the CLI gives it.
struct TLoaded {
    TWorkbook Book;
    TFixedClock Clock{TDate{2026, 3, 31}};
    TSilentPrompts Prompts;
    bool AutoRecalculate = true;
    TFormulaEvaluator Evaluator{Book, Clock};
    TRecalculator Recalculator{Book, Evaluator, Prompts, AutoRecalculate};
};

void Describe(benchmark::State& state, const TWorkbook& book, std::size_t bytes) {
    state.counters["sheets"] = book.SheetCount();
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_ScaledLoad(benchmark::State& state) {
    const std::string& bytes = ScaledBytes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TWorkbook book;
        LoadStatementBytes(bytes, book);
        benchmark::DoNotOptimize(book.Sheets.data());
        state.PauseTiming();
        Describe(state, book, bytes.size());
        { const TWorkbook gone = std::move(book); }
        state.ResumeTiming();
    }
}

void BM_ScaledRecalculateUntilStable(benchmark::State& state) {
    const std::string& bytes = ScaledBytes(static_cast<int>(state.range(0)));
    TRecalculator::TStableResult result;
    for (auto _ : state) {
        state.PauseTiming();
        auto loaded = std::make_unique<TLoaded>();
        LoadStatementBytes(bytes, loaded->Book);
        state.ResumeTiming();
        result = loaded->Recalculator.RecalculateUntilStable();
        state.PauseTiming();
        Describe(state, loaded->Book, bytes.size());
        loaded.reset();
        state.ResumeTiming();
    }
    state.counters["passes"] = result.Passes;
}

// The save as the editor and `bilvor-cli recalc` do it: the file written piece by piece, with its
// backup. Building the whole text first, as StatementFileBytes does, is not measured: blocks beyond
// the allocator's mapping threshold (32 MB) come fresh from the system on every call, so the ×100
// document would pay its page faults again each time.
void BM_ScaledSave(benchmark::State& state) {
    const std::string& bytes = ScaledBytes(static_cast<int>(state.range(0)));
    TWorkbook book;
    LoadStatementBytes(bytes, book);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bilvor-scaled-save";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "skalowane.spfg1").string();
    for (auto _ : state)
        if (!SaveStatementFile(path, book))
            state.SkipWithError("the statement could not be saved");
    Describe(state, book, bytes.size());
    std::filesystem::remove_all(folder);
}

// A single iteration of the ×10 document lasts about 10 ms, which one stray interruption on a shared
// machine doubles: every repetition runs for at least kMinSeconds of measured time, and the growth
// is taken from the median of kRepetitions such repetitions.
constexpr double kMinSeconds = 0.5;
constexpr int kRepetitions = 9;
#define BILVOR_SCALED(name)                                                                                  \
    BENCHMARK(name)                                                                                          \
        ->Arg(10)                                                                                            \
        ->Arg(30)                                                                                            \
        ->Arg(100)                                                                                           \
        ->MinTime(kMinSeconds)                                                                               \
        ->Repetitions(kRepetitions)                                                                          \
        ->ReportAggregatesOnly(true)                                                                         \
        ->Unit(benchmark::kMillisecond)
BILVOR_SCALED(BM_ScaledLoad);
BILVOR_SCALED(BM_ScaledRecalculateUntilStable);
BILVOR_SCALED(BM_ScaledSave);

// The chain document from a file: load, recalculate until stable, save with a backup, as
// `bilvor-cli recalc` does. The generated file stores 0 for every formula, so its first pass changes
// every formula cell and a second one finds them settled; a file the editor saved is settled, and
// the second benchmark reads the chain document as saved after one recalculation.
void ChainFileLoadRecalculateSave(benchmark::State& state, bool settled) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bilvor-statement-bench";
    std::filesystem::create_directories(folder);
    const std::string in = (folder / "lancuch.spfg1").string();
    const std::string out = (folder / "lancuch-wynik.spfg1").string();
    int formulas = 0;
    TWorkbook chain = ChainStatement(&formulas);
    if (settled) {
        TLoaded recalculated;
        LoadStatementBytes(StatementFileBytes(chain), recalculated.Book);
        recalculated.Recalculator.RecalculateUntilStable();
        chain = std::move(recalculated.Book);
    }
    if (!WriteFileAtomically(in, StatementFileBytes(chain)).Ok()) {
        state.SkipWithError("cannot write the chain document");
        return;
    }
    using TClockType = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> load{}, recalculate{}, save{};
    int passes = 0;
    for (auto _ : state) {
        TLoaded loaded;
        const auto start = TClockType::now();
        const TLoadResult read = LoadDocumentFile(in, loaded.Book);
        PrepareLoadedWorkbook(loaded.Book, "1");
        const auto loadedAt = TClockType::now();
        passes = loaded.Recalculator.RecalculateUntilStable().Passes;
        const auto recalculatedAt = TClockType::now();
        const bool saved = SaveStatementFile(out, loaded.Book);
        const auto savedAt = TClockType::now();
        if (!read.Ok() || !saved) {
            state.SkipWithError("load or save failed");
            break;
        }
        load += loadedAt - start;
        recalculate += recalculatedAt - loadedAt;
        save += savedAt - recalculatedAt;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["load_ms"] = load.count() / runs;
    state.counters["recalc_ms"] = recalculate.count() / runs;
    state.counters["save_ms"] = save.count() / runs;
    state.counters["passes"] = passes;
    state.counters["formula_cells"] = formulas;
    std::filesystem::remove_all(folder);
}

void BM_ChainFileLoadRecalculateSave(benchmark::State& state) {
    ChainFileLoadRecalculateSave(state, false);
}
void BM_ChainSettledFileLoadRecalculateSave(benchmark::State& state) {
    ChainFileLoadRecalculateSave(state, true);
}
BENCHMARK(BM_ChainFileLoadRecalculateSave)
    ->MinTime(kMinSeconds)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainSettledFileLoadRecalculateSave)
    ->MinTime(kMinSeconds)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The console report, then the growth of every scaled benchmark from one size to the next (medians).
class TGrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                Medians[run.run_name.function_name][run.run_name.args] = {run.GetAdjustedRealTime(),
                                                                          run.GetAdjustedCPUTime()};
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, sizes] : Medians) {
            const auto x10 = sizes.find("10"), x30 = sizes.find("30"), x100 = sizes.find("100");
            if (x10 == sizes.end() || x30 == sizes.end())
                continue;
            for (const bool cpu : {false, true}) {
                const auto time = [cpu](const TTimes& times) { return cpu ? times.Cpu : times.Real; };
                std::printf("%-34s %s time, medians x10 %.2f ms, x30 %.2f ms", name.c_str(),
                            cpu ? "CPU " : "real", time(x10->second), time(x30->second));
                if (x100 != sizes.end())
                    std::printf(", x100 %.2f ms", time(x100->second));
                std::printf("; growth x30/x10 %.2f", time(x30->second) / time(x10->second));
                if (x100 != sizes.end())
                    std::printf(", x100/x30 %.2f", time(x100->second) / time(x30->second));
                std::printf("\n");
            }
        }
    }

private:
    struct TTimes {
        double Real = 0;
        double Cpu = 0;
    };
    std::map<std::string, std::map<std::string, TTimes>> Medians;
};

} // namespace
} // namespace bilvor::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bilvor::bench::TGrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
