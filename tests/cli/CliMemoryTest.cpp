/*
 * Runs the info command under a memory limit on documents that declare grids but hold no cells.
 * One declaration exceeds the program's fixed cell budget and must be refused before loading;
 * another fits the budget but not the limited memory. Both must end with exit 1, a specific Polish
 * message and empty stdout.
 */
#include "RunProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bilvor {
namespace {

// Far below what a grid of a hundred million cells would take, well above what the program needs.
constexpr rlim_t kMemoryLimit = 256u << 20;

// Only the header and one size declaration per sheet are written, so the file is tiny whatever
// size it declares.
std::string Sheets(int count, int columns, int rows) {
    std::string text = "[CountSheets=" + std::to_string(count) + "]\r\n";
    for (int i = 0; i < count; ++i)
        text += "[GridName=A" + std::to_string(i) + "]\r\n[Columns=" + std::to_string(columns) +
                "]\r\n[Rows=" + std::to_string(rows) + "]\r\n";
    return text;
}

TEST(CliMemory, DocumentsBeyondMemoryEndWithAPolishMessage) {
    TTempFolder folder;
    const struct {
        const char* Name;
        std::string Text;
        std::string Err;
    } cases[] = {
        {"declared grids beyond the budget are refused at once", Sheets(1, 1000, 100000),
         "Pliku " + folder.Path("a.spfg4") +
             " nie wczytano: jego arkusze mają łącznie 100 000 000 komórek, a program mieści najwyżej "
             "10 000 000 komórek we wszystkich arkuszach. Plik jest prawdopodobnie uszkodzony.\n"},
        {"grids within the budget that do not fit the memory", Sheets(9, 1000, 1000),
         "Za mało pamięci, aby otworzyć plik " + folder.Path("a.spfg4") +
             ". Zamknij inne programy i spróbuj ponownie.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // trunc rewrites the same file for each case, so no text is left over from the previous
        // case.
        std::ofstream(folder.Path("a.spfg4"), std::ios::binary | std::ios::trunc) << c.Text;
        const TProgramResult run = RunProgram(BILVOR_CLI, {"info", folder.Path("a.spfg4")}, kMemoryLimit);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, c.Err);
        EXPECT_EQ(run.Out, "");
    }
}

} // namespace
} // namespace bilvor
