#include "editor/base/FileIo.h"
#include "editor/base/Text.h"

#include "RunProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bilvor {
namespace {

const std::string kFixture = BILVOR_SOURCE_DIR "/tests/document/fixtures/every-record.spfg4";

std::string Read(const std::string& path) {
    std::string error;
    return ReadFileBytes(path, error).value_or("");
}

TProgramResult RunCli(const std::vector<std::string>& arguments) { return RunProgram(BILVOR_CLI, arguments); }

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
    for (const std::string& line : expectedTail)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << run.Out;
    EXPECT_EQ(lines.back(), "noty_d_zm\t3\t2\t0");
}

TEST(CliDocument, ResaveWritesTheSameDocumentAgain) {
    TTempFolder folder;
    const TProgramResult first = RunCli({"resave", kFixture, folder.Path("a.spfg4")});
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    const TProgramResult second = RunCli({"resave", folder.Path("a.spfg4"), folder.Path("b.spfg4")});
    ASSERT_EQ(second.ExitCode, 0) << second.Err;
    const std::string a = Read(folder.Path("a.spfg4"));
    EXPECT_EQ(a.rfind("[FileVersion=104]\r\n[documentversion=Mikro]\r\n", 0), 0u);
    EXPECT_EQ(a, Read(folder.Path("b.spfg4")));

    const TProgramResult again = RunCli({"resave", folder.Path("b.spfg4"), folder.Path("a.spfg4")});
    ASSERT_EQ(again.ExitCode, 0) << again.Err;
    EXPECT_EQ(Read(folder.Path("a.BAK")), a) << "the previous file is kept as .BAK";
}

TEST(CliDocument, FailuresAndUsage) {
    TTempFolder folder;
    std::ofstream(folder.Path("bledy.spfg3"), std::ios::binary)
        << "[CountSheets=1]\r\n[GridName=Aktywa]\r\n[Columns=3]\r\n[Rows=x]\r\n";
    std::ofstream(folder.Path("plik"), std::ios::binary) << "zwykły plik";
    struct {
        std::vector<std::string> Arguments;
        int Exit;
        std::string Err; // start of stderr
    } cases[] = {
        {{"info", folder.Path("brak.spfg4")},
         1,
         "Nie można otworzyć pliku " + folder.Path("brak.spfg4") + ":\nNie ma takiego pliku ani katalogu\n"},
        {{"info", folder.Path("bledy.spfg3")}, 0, "Błąd w linii 3: [Rows=x]\n"},
        {{"resave", kFixture, folder.Path("plik/a.spfg4")},
         1,
         "Nie można zapisać pliku " + folder.Path("plik/a.spfg4") + ":\nElement ścieżki nie jest katalogiem\n"},
        {{"info"}, 2, "użycie: bilvor-cli info FILE\n"},
        {{"resave", kFixture}, 2, "użycie: bilvor-cli resave IN OUT\n"},
    };
    for (const auto& c : cases) {
        const TProgramResult run = RunCli(c.Arguments);
        EXPECT_EQ(run.ExitCode, c.Exit) << c.Arguments[0] << "\n" << run.Err;
        EXPECT_EQ(run.Err, c.Err);
    }
}

} // namespace
} // namespace bilvor
