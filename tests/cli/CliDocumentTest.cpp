/*
 * Runs the command-line program as a child process and checks its exit code, stdout and stderr for
 * the info and resave commands. The tests share one fixture and read files back as raw bytes. Exit
 * codes follow a fixed scheme across the cases: 0 for success, 1 when a file cannot be opened or
 * saved, 2 for wrong usage, and 3 when lines were skipped but the rest was processed. Each test
 * creates its own TTempFolder, so its outputs never collide with another test's.
 */
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"

#include "RunProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace bilvor {
namespace {

// The macro expands to a string literal, so adjacent-literal concatenation builds the absolute
// path at compile time.
const std::string kFixture = BILVOR_SOURCE_DIR "/tests/document/fixtures/every-record.spfg4";

// A file that cannot be read yields an empty string, so a missing output shows up as a mismatched
// comparison rather than a crash.
std::string Read(const std::string& path) {
    std::string error;
    return ReadFileBytes(path, error).value_or("");
}

TProgramResult RunCli(const std::vector<std::string>& arguments) {
    return RunProgram(BILVOR_CLI, arguments);
}

// Only the first three lines have a fixed position; the rest are searched for anywhere, so extra
// general-data lines in between do not break the test.
TEST(CliDocument, InfoPrintsKindGeneralDataAndSheets) {
    const TProgramResult run = RunCli({"info", kFixture});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::vector<std::string> lines = SplitLines(run.Out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "kind: 4 Vardex J-Mikro");
    EXPECT_EQ(lines[1], "version: 104");
    EXPECT_EQ(lines[2], "Firma: Żółw [Spółka] = z o.o.");
    const std::vector<std::string> expectedTail = {
        "PodpisSprzadzajacej: (główna księgowa)<:CRLF:>(podpis)",
        "DataSporzadzenia: 31.03.2025",
        "sheets: 3",
        "Bilans\t5\t4\t1",
        "nota_1\t4\t3\t1",
        "noty_d_zm\t3\t2\t0",
    };
    // On a miss, the whole output is printed next to the missing line to show what came instead.
    for (const std::string& line : expectedTail)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << run.Out;
    // The sheet listing must close the output: after the last sheet's line nothing else may
    // follow.
    EXPECT_EQ(lines.back(), "noty_d_zm\t3\t2\t0");
}

// Saving a saved file again must give identical bytes, so a read-then-write pass is a fixed point
// after the first resave.
TEST(CliDocument, ResaveWritesTheSameDocumentAgain) {
    TTempFolder folder;
    const TProgramResult first = RunCli({"resave", kFixture, folder.Path("a.spfg4")});
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    const TProgramResult second = RunCli({"resave", folder.Path("a.spfg4"), folder.Path("b.spfg4")});
    ASSERT_EQ(second.ExitCode, 0) << second.Err;
    const std::string a = Read(folder.Path("a.spfg4"));
    // An rfind starting at position 0 can only match at the very beginning, so this checks that
    // the output starts with the header records.
    EXPECT_EQ(a.rfind("[FileVersion=104]\r\n[documentversion=Mikro]\r\n", 0), 0u);
    EXPECT_EQ(a, Read(folder.Path("b.spfg4")));

    // Writing over an existing a.spfg4 keeps its former content under the same stem with the
    // extension replaced by .BAK.
    const TProgramResult again = RunCli({"resave", folder.Path("b.spfg4"), folder.Path("a.spfg4")});
    ASSERT_EQ(again.ExitCode, 0) << again.Err;
    EXPECT_EQ(Read(folder.Path("a.BAK")), a) << "the previous file is kept as .BAK";
}

// Each case is a separate run with its own expected exit code and exact stderr, built from the
// temp folder's real paths.
TEST(CliDocument, FailuresAndUsage) {
    TTempFolder folder;
    // The Rows record holds text where a whole number is required; that alone must give exit 3 and
    // a message naming the line.
    std::ofstream(folder.Path("bledy.spfg3"), std::ios::binary)
        << "[CountSheets=1]\r\n[GridName=Aktywa]\r\n[Columns=3]\r\n[Rows=x]\r\n";
    // A file with no records at all is refused with exit 1 as holding no sheets, not reported as
    // bad lines.
    std::ofstream(folder.Path("plik"), std::ios::binary) << "zwykły plik";
    std::ofstream(folder.Path("tylko-odczyt.spfg4"), std::ios::binary) << "stary";
    // Leaving only the owner's read permission makes the later save to this path fail.
    std::filesystem::permissions(folder.Path("tylko-odczyt.spfg4"), std::filesystem::perms::owner_read);
    // A lock file named like this next to "otwarty.spfg4" blocks saving there; the expected
    // message quotes its user, computer and time lines.
    std::ofstream(folder.Path(".~lock.otwarty.spfg4#"), std::ios::binary)
        << "Bilvor\nanna\nbiuro-2\n4242\n13.12.2026 08:15\n";
    struct {
        std::vector<std::string> Arguments;
        int Exit;
        std::string Err; // start of stderr
    } cases[] = {
        {{"info", folder.Path("brak.spfg4")},
         1,
         "Nie można otworzyć pliku " + folder.Path("brak.spfg4") + ":\nNie ma takiego pliku ani katalogu\n"},
        {{"info", folder.Path("bledy.spfg3")},
         3,
         "Błąd w linii 3: [Rows=x] – to nie jest liczba całkowita\n"},
        {{"info", folder.Path("plik")},
         1,
         "Plik " + folder.Path("plik") + " nie zawiera arkuszy sprawozdania.\n"},
        {{"resave", kFixture, folder.Path("nowy/")},
         1,
         "Nie można zapisać pliku " + folder.Path("nowy/") + ":\nTo jest katalog, a nie plik\n"},
        {{"resave", kFixture, folder.Path("tylko-odczyt.spfg4")},
         1,
         "Nie można zapisać pliku " + folder.Path("tylko-odczyt.spfg4") + ":\n" + kReadOnlyFile + "\n"},
        {{"resave", kFixture, folder.Path("plik/a.spfg4")},
         1,
         "Nie można zapisać pliku " + folder.Path("plik/a.spfg4") +
             ":\nElement ścieżki nie jest katalogiem\n"},
        {{"resave", kFixture, folder.Path("otwarty.spfg4")},
         1,
         "Nie można zapisać pliku " + folder.Path("otwarty.spfg4") + ":\nPlik " +
             folder.Path("otwarty.spfg4") +
             " jest otwarty przez użytkownika anna na komputerze biuro-2 (od 13.12.2026 08:15).\n"},
        {{"info"}, 2, "użycie: bilvor-cli info FILE\n"},
        {{"resave", kFixture}, 2, "użycie: bilvor-cli resave IN OUT\n"},
    };
    // The first argument, the command name, is streamed with the failure to show which case broke.
    for (const auto& c : cases) {
        const TProgramResult run = RunCli(c.Arguments);
        EXPECT_EQ(run.ExitCode, c.Exit) << c.Arguments[0] << "\n" << run.Err;
        EXPECT_EQ(run.Err, c.Err);
    }
}

// The fixture with lines put in before its first cell record of column 3.
std::string FixtureWith(const std::string& lines) {
    // The fixture must contain this record: if find returns npos, insert throws std::out_of_range.
    std::string text = Read(kFixture);
    const std::size_t at = text.find("[Cell=(3,1)]");
    return text.insert(at, lines);
}

// A row index of INT_MAX lies outside every grid, so the cell is skipped with exit 3 and the file
// is still saved without it.
TEST(CliDocument, SkippedLinesEndWithExitCode3AndAreListedUpToALimit) {
    TTempFolder folder;
    std::ofstream(folder.Path("kwota.spfg4"), std::ios::binary)
        << FixtureWith("[Cell=(3,2147483647)]\r\n[Val=1234500]\r\n[CellFormat=1]\r\n");
    std::string many;
    // Twenty-five unreadable Indent values follow a fresh Cell record, which is more than the
    // error listing shows.
    for (int i = 0; i < 25; ++i)
        many += "[Indent=x" + std::to_string(i) + "]\r\n";
    std::ofstream(folder.Path("wiele.spfg4"), std::ios::binary) << FixtureWith("[Cell=(3,1)]\r\n" + many);

    const TProgramResult amount = RunCli({"resave", folder.Path("kwota.spfg4"), folder.Path("a.spfg4")});
    EXPECT_EQ(amount.ExitCode, 3);
    // The expected line number is derived from the fixture text before the insertion point, so it
    // follows any change to the fixture.
    const std::size_t line = SplitLines(Read(kFixture).substr(0, Read(kFixture).find("[Cell=(3,1)]"))).size();
    EXPECT_EQ(amount.Err, "Błąd w linii " + std::to_string(line) +
                              ": [Cell=(3,2147483647)] – komórka poza siatką arkusza\n");
    // Running info on the output returns exit 0, which shows the skipped record was dropped and
    // not written out.
    EXPECT_EQ(RunCli({"info", folder.Path("a.spfg4")}).ExitCode, 0) << "what was saved has no bad line";

    const TProgramResult listed = RunCli({"info", folder.Path("wiele.spfg4")});
    EXPECT_EQ(listed.ExitCode, 3);
    const std::vector<std::string> errLines = SplitLines(listed.Err);
    // Twenty lines are listed, plus one summary line.
    ASSERT_EQ(errLines.size(), 21u) << listed.Err;
    // Index 19 holds x19, so the listed lines keep file order.
    EXPECT_NE(errLines[19].find("[Indent=x19]"), std::string::npos);
    // The summary counts the five that were not listed out of the 25 in total.
    EXPECT_EQ(errLines[20], "… i jeszcze 5 błędnych linii (razem 25).");
}

// The cut falls 5 bytes into "[Cell=(3,2)]", so the file ends in the middle of a record.
TEST(CliDocument, DamagedFileIsNeverSavedOverItself) {
    TTempFolder folder;
    const std::string whole = Read(kFixture);
    std::ofstream(folder.Path("ucięty.spfg4"), std::ios::binary)
        << whole.substr(0, whole.find("[Cell=(3,2)]") + 5);
    // Input and output are the same path, so the save is refused with exit 1 to keep the damaged
    // original.
    const TProgramResult over = RunCli({"resave", folder.Path("ucięty.spfg4"), folder.Path("ucięty.spfg4")});
    EXPECT_EQ(over.ExitCode, 1);
    EXPECT_NE(over.Err.find("Plik " + folder.Path("ucięty.spfg4") +
                            " jest uszkodzony: brakuje jego części. Zapisz wczytaną treść pod nową nazwą"),
              std::string::npos)
        << over.Err;
    // The file still has exactly its truncated bytes, so nothing was written over it.
    EXPECT_EQ(Read(folder.Path("ucięty.spfg4")), whole.substr(0, whole.find("[Cell=(3,2)]") + 5));

    const TProgramResult elsewhere =
        RunCli({"resave", folder.Path("ucięty.spfg4"), folder.Path("reszta.spfg4")});
    // Saving to another name succeeds with exit 3 and reports both the cut-off record and the
    // header's sheet count of 3 against the 1 sheet actually read.
    EXPECT_EQ(elsewhere.ExitCode, 3);
    EXPECT_NE(elsewhere.Err.find("urywa się w połowie zapisu"), std::string::npos) << elsewhere.Err;
    EXPECT_NE(elsewhere.Err.find("Nagłówek podaje liczbę arkuszy 3, a w pliku jest ich 1"), std::string::npos)
        << elsewhere.Err;
}

} // namespace
} // namespace bilvor
