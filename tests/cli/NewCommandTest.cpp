/*
 * Tests the new command: each run creates a statement of kind 4 from command-line settings, and
 * the result is loaded back. The results are compared with the data/empty4 template, for example
 * columns added by the restated-comparatives option and the tax sheet turned off. A NIP with
 * dashes is stored as digits, and amounts without grosze show with no decimals. Every refused case
 * gives exit 2, writes a message and creates no file.
 */
#include "editor/document/DocumentReader.h"

#include "RunProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

TProgramResult Cli(const std::vector<std::string>& arguments) {
    return RunProgram(BILVOR_CLI, arguments);
}

TWorkbook Load(const std::string& path) {
    TWorkbook workbook;
    const TLoadResult loaded = LoadDocumentFile(path, workbook);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error;
    return workbook;
}

// Settings are applied in the order given; DataSporzadzenia is not set here yet ends up non-zero.
TEST(NewCommand, MicroStatementWithGeneralDataRestatedColumnAndNoTaxNote) {
    TTempFolder folder;
    const std::string out = folder.Path("nowe.spfg4");
    const TProgramResult result =
        Cli({"new", "4", out, "--set", "Firma=Mała Firma sp. z o.o.", "--set", "RokBiezacy=2025", "--set",
             "numerNIPKRS=0000999999", "--set", "Podatek1=19", "--set", "SporzadzaNotePodatkowa=0", "--set",
             "KolumnaPrzeksztalceniowa=TAK"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const TWorkbook made = Load(out);
    const TWorkbook empty = Load(BILVOR_SOURCE_DIR "/data/empty4.spfg4");
    EXPECT_EQ(made.General.Firma, "Mała Firma sp. z o.o.");
    EXPECT_EQ(made.General.RokBiezacy, 2025);
    EXPECT_EQ(made.General.numerNIPKRS, "0000999999");
    EXPECT_EQ(made.General.Podatek1, 19);
    EXPECT_NE(made.General.DataSporzadzenia, 0);
    EXPECT_EQ(made.Variables.Get("KolumnaPrzeksztalceniowa"), "TAK");
    for (const char* sheet : {"Bilans", "RZiS_1", "RZiS_2"})
        EXPECT_EQ(made.FindSheet(sheet)->Columns(), empty.FindSheet(sheet)->Columns() + 1) << sheet;
    // SporzadzaNotePodatkowa=0 leaves the tax sheet disabled.
    EXPECT_FALSE(made.FindSheet("ark_podatk")->Enabled);
    EXPECT_EQ(made.FindSheet("Bilans")->FindProps(4, 4)->Text1,
              "Stan na {DZIENB} – przekształcone dane porównawcze");
}

TEST(NewCommand, ANipWrittenWithDashesIsStoredAsDigits) {
    TTempFolder folder;
    const std::string out = folder.Path("nip.spfg4");
    const TProgramResult result =
        Cli({"new", "4", out, "--set", "wyborNIPKRS=NIP", "--set", "numerNIPKRS=526-000-12-46"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // 526-000-12-46 passes the NIP check digit: the weighted sum 127 mod 11 is 6, which is the
    // last digit.
    EXPECT_EQ(Load(out).General.numerNIPKRS, "5260001246");
}

TEST(NewCommand, ThousandsOnTheCleanTemplate) {
    TTempFolder folder;
    const std::string out = folder.Path("tys.spfg4");
    const TProgramResult result = Cli({"new", "4", out, "--set", "ZGroszami=0"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const TWorkbook made = Load(out);
    EXPECT_FALSE(made.ZGroszami);
    const TSheet& balance = *made.FindSheet("Bilans");
    int amounts = 0;
    // Only numeric cells in column 3 that have display text are checked, and at least one must
    // exist.
    for (int row = 5; row < balance.Rows() - 1; ++row) {
        const TCellProps* props = balance.FindProps(3, row);
        if (props && props->IsNumber() && !balance.Cell(3, row).Text.empty()) {
            EXPECT_EQ(balance.Cell(3, row).Text, "0") << row;
            ++amounts;
        }
    }
    EXPECT_GT(amounts, 0);
}

TEST(NewCommand, WrongUsageAndValuesAreRefusedWithoutWriting) {
    TTempFolder folder;
    const std::string out = folder.Path("x.spfg4");
    struct TCase {
        std::vector<std::string> Arguments;
        int ExitCode;
    };
    // The cases cover a missing path, kind 2, --set with no value, an unknown --put, a pair with
    // no '=', a record name that is not a setting, a year and a flag that are not numbers, a NIP
    // whose check sum mod 11 gives 10, letters in the number, and 31.02 as a balance-sheet day.
    const TCase cases[] = {
        {{"new", "4"}, 2},
        {{"new", "2", out}, 2},
        {{"new", "4", out, "--set"}, 2},
        {{"new", "4", out, "--put", "Firma=X"}, 2},
        {{"new", "4", out, "--set", "Firma"}, 2},
        {{"new", "4", out, "--set", "GridName=X"}, 2},
        {{"new", "4", out, "--set", "RokBiezacy=dwa"}, 2},
        {{"new", "4", out, "--set", "ZGroszami=tak"}, 2},
        {{"new", "4", out, "--set", "wyborNIPKRS=NIP", "--set", "numerNIPKRS=123-456-78-90"}, 2},
        {{"new", "4", out, "--set", "numerNIPKRS=abc1234567"}, 2},
        {{"new", "4", out, "--set", "OkresInnyNizRok=1", "--set", "OkresBiezacy=01.01.2024-31.12.2024",
          "--set", "DzienBilansowyBiezacy=31.02.2024", "--set", "OkresUbiegly=01.01.2023-31.12.2023", "--set",
          "DzienBilansowyUbiegly=31.12.2023"},
         2},
    };
    for (const TCase& c : cases) {
        const TProgramResult result = Cli(c.Arguments);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Arguments.back() << ": " << result.Err;
        EXPECT_FALSE(result.Err.empty());
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

} // namespace
} // namespace bilvor
