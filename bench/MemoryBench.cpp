// Peak memory of whole `bilvor-cli` processes on the kind-1 example copied N times (default 100:
// 1 800 sheets): loading (`bilvor-cli info`) and `bilvor-cli recalc`, each as the peak resident set
// of the process against the size of its file; the median of five runs.
// Budget: at most 5 times the file size for each.
// Usage: memory_bench [N]
#include "bench/ScaledStatement.h"

#include "editor/base/FileIo.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace bilvor::bench {
namespace {

constexpr double kBudget = 5.0;
constexpr int kRuns = 5;

// Runs the program with its output discarded; the peak resident set in bytes, or -1 when it failed.
long long PeakOfRun(const std::vector<std::string>& arguments) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

long long MedianPeak(const std::vector<std::string>& arguments) {
    std::vector<long long> peaks;
    for (int run = 0; run < kRuns; ++run)
        peaks.push_back(PeakOfRun(arguments));
    std::sort(peaks.begin(), peaks.end());
    return peaks.front() < 0 ? -1 : peaks[peaks.size() / 2];
}

// The statement is made in a child process: the peak of a measured child counts the memory its
// parent held when it was started.
bool WriteStatement(int copies, const std::string& path) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        try {
            _exit(WriteFileAtomically(path, StatementFileBytes(ScaledStatement(copies))).Ok() ? 0 : 1);
        } catch (const std::exception& fault) {
            std::cerr << fault.what() << "\n";
            _exit(1);
        }
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int Run(int copies) {
    std::string folder = (std::filesystem::temp_directory_path() / "bilvor-memory-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::cerr << "Nie można utworzyć folderu tymczasowego\n";
        return 1;
    }
    const std::string path = folder + "/przyklad1x" + std::to_string(copies) + ".spfg1";
    int failed = 0;
    if (!WriteStatement(copies, path)) {
        std::cerr << "Nie można zapisać " << path << "\n";
        failed = 1;
    } else {
        const double size = static_cast<double>(std::filesystem::file_size(path));
        std::printf("%s: %.1f MB\n", path.c_str(), size / 1e6);
        const struct {
            const char* Name;
            std::vector<std::string> Arguments;
        } runs[] = {
            {"wczytanie (bilvor-cli info)", {BILVOR_CLI, "info", path}},
            {"przeliczenie (bilvor-cli recalc)", {BILVOR_CLI, "recalc", path, folder + "/wynik.spfg1"}},
        };
        for (const auto& run : runs) {
            const long long peak = MedianPeak(run.Arguments);
            if (peak < 0) {
                std::printf("%-34s nie powiodło się\n", run.Name);
                failed = 1;
                continue;
            }
            const double ratio = static_cast<double>(peak) / size;
            std::printf("%-34s szczyt %.1f MB = %.2f x plik (budżet %.1f) %s\n", run.Name,
                        static_cast<double>(peak) / 1e6, ratio, kBudget,
                        ratio <= kBudget ? "OK" : "PRZEKROCZONY");
            failed |= ratio > kBudget ? 1 : 0;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return failed;
}

} // namespace
} // namespace bilvor::bench

int main(int argc, char** argv) {
    int copies = 100;
    if (argc > 1) {
        const std::string_view text = argv[1];
        const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), copies);
        if (fault != std::errc() || end != text.data() + text.size() || copies < 1 || copies > 1000) {
            std::cerr << "Użycie: memory_bench [N]\n";
            return 2;
        }
    }
    return bilvor::bench::Run(copies);
}
