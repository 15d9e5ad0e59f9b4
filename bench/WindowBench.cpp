// The main window on the large statement (60 sheets of 200 rows): showing a sheet for the first
// time with its columns and rows fitted (budget 30 ms), hiding the zero rows of every sheet (50 ms)
// and finding a phrase in all sheets (20 ms).

#include "bench/ScaledStatement.h"
#include "editor/editing/Find.h"
#include "editor/editing/RowHiding.h"
#include "editor/shell/ui/WorkbookView.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace bilvor {
namespace {

// The large statement with every fifth row of amounts at zero, so that hiding has rows to hide.
TWorkbook& Statement() {
    static TWorkbook workbook = [] {
        TWorkbook wb = bench::LargeStatement();
        for (int s = 0; s < wb.SheetCount(); ++s) {
            TSheet& sheet = wb.Sheet(s);
            for (int r = 5; r < sheet.Rows(); r += 5)
                for (int c = 3; c < sheet.Columns() - 1; ++c) {
                    sheet.Props(c, r).Val = "0";
                    sheet.Cell(c, r).Text = "0,00";
                }
        }
        return wb;
    }();
    return workbook;
}

void BM_ShowSheetFirstTime(benchmark::State& state) {
    TWorkbook& wb = Statement();
    TWorkbookView view;
    view.resize(1200, 800);
    view.show();
    int next = wb.SheetCount();
    for (auto _ : state) {
        if (next == wb.SheetCount()) {
            // Every sheet has been shown: load the document into the window again.
            state.PauseTiming();
            for (int s = 0; s < wb.SheetCount(); ++s)
                wb.Sheet(s).LaidOut = false;
            view.Show(wb, "1", "duże", true);
            next = 1;
            state.ResumeTiming();
        }
        view.GoToSheet(next++);
    }
    state.SetLabel("budget 30 ms, columns and rows fitted");
}
BENCHMARK(BM_ShowSheetFirstTime)->Unit(benchmark::kMillisecond);

void BM_HideZeroRowsOnAllSheets(benchmark::State& state) {
    TWorkbook& wb = Statement();
    for (auto _ : state) {
        for (int s = 0; s < wb.SheetCount(); ++s)
            ApplyHidingAction(wb.Sheet(s), EHidingAction::HideZeroRows);
        state.PauseTiming();
        for (int s = 0; s < wb.SheetCount(); ++s)
            ApplyHidingAction(wb.Sheet(s), EHidingAction::ShowAllRows);
        state.ResumeTiming();
    }
    state.SetLabel("budget 50 ms");
}
BENCHMARK(BM_HideZeroRowsOnAllSheets)->Unit(benchmark::kMillisecond);

// A word of every row's description, and an amount that is nowhere.
void BM_FindInAllSheets(benchmark::State& state, const char* phrase) {
    std::size_t found = 0;
    for (auto _ : state)
        found = FindPhrase(Statement(), phrase, false).size();
    state.counters["found"] = static_cast<double>(found);
    state.SetLabel("budget 20 ms");
}
BENCHMARK_CAPTURE(BM_FindInAllSheets, word_everywhere, "dostaw")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindInAllSheets, amount_nowhere, "987654,32")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bilvor

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
