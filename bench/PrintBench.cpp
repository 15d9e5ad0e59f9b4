// The printed statement: the layout of the kind-1 example (budget 30 ms) and of the large statement
// of the document benchmark, 60 sheets (budget 300 ms), from the print command's jobs to the pages,
// with the installed fonts measured afresh as a new preview does; and the whole `bilvor-cli pdf` of
// the kind-1 example as a program run (load, recalculate, lay out, write with the fonts embedded;
// budget 100 ms). Medians of repeated runs.

#include "bench/ScaledStatement.h"

#include "editor/base/FileIo.h"
#include "editor/output/PrintCommand.h"
#include "editor/output/ui/QtFontMetrics.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

namespace bilvor::bench {
namespace {

const std::string kData = BILVOR_SOURCE_DIR "/data";

TWorkbook KindOneExample() {
    std::string error;
    const std::optional<std::string> bytes = ReadFileBytes(KindOneExamplePath(), error);
    if (!bytes)
        throw std::runtime_error(error);
    TWorkbook book;
    LoadStatementBytes(*bytes, book);
    return book;
}

void Layout(benchmark::State& state, TWorkbook& book, const char* budget) {
    int pages = 0;
    for (auto _ : state) {
        TQtFontMetrics metrics;
        TDrawingSurface surface(metrics);
        TPrintQueue queue(surface);
        std::string error;
        if (!PreparePrint(book, kData, true, queue, surface, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        TNullProgress progress;
        queue.Layout(progress);
        pages = surface.PageCount();
    }
    state.counters["pages"] = pages;
    state.SetLabel(budget);
}

void BM_LayoutKindOneExample(benchmark::State& state) {
    TWorkbook book = KindOneExample();
    Layout(state, book, "budget 30 ms");
}
BENCHMARK(BM_LayoutKindOneExample)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_LayoutLargeStatement(benchmark::State& state) {
    TWorkbook book = LargeStatement();
    Layout(state, book, "budget 300 ms, 60 sheets of 200 rows");
}
BENCHMARK(BM_LayoutLargeStatement)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_CliPdfKindOneExample(benchmark::State& state) {
    const std::string out = (std::filesystem::temp_directory_path() / "bilvor-bench-przyklad1.pdf").string();
    const std::string in = KindOneExamplePath();
    double cpuSeconds = 0;
    for (auto _ : state) {
        const char* argv[] = {BILVOR_CLI, "pdf", in.c_str(), out.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        int status = 0;
        rusage usage{};
        if (posix_spawn(&child, BILVOR_CLI, &actions, nullptr, const_cast<char**>(argv), environ) != 0 ||
            wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("bilvor-cli pdf failed");
        posix_spawn_file_actions_destroy(&actions);
        cpuSeconds += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                      (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    // The program's own processor time, which a machine busy with other work does not inflate.
    state.counters["program_cpu_ms"] = 1000 * cpuSeconds / static_cast<double>(state.iterations());
    state.SetLabel("budget 100 ms, whole program run");
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
}
BENCHMARK(BM_CliPdfKindOneExample)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace bilvor::bench

int main(int argc, char** argv) {
    // Fonts are measured by Qt, which needs an application object but no screen.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
