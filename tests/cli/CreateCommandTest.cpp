#include "editor/base/FileIo.h"
#include "editor/document/AmountColumns.h"
#include "editor/document/DocumentReader.h"

#include "RunProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bilvor {
namespace {

TProgramResult Cli(const std::vector<std::string>& arguments) {
    return RunProgram(BILVOR_CLI, arguments);
}

// A failed read returns the error in angle brackets, so it never equals real contents and appears
// in the failure message.
std::string Read(const std::string& path) {
    std::string error;
    return ReadFileBytes(path, error).value_or("<" + error + ">");
}

// A load failure is reported without stopping the test; PrepareSheets runs on the loaded workbook
// before it is returned for inspection.
TWorkbook Load(const std::string& path) {
    TWorkbook workbook;
    const TLoadResult loaded = LoadDocumentFile(path, workbook);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error;
    workbook.PrepareSheets();
    return workbook;
}

// For example, kind "3" gives ".../data/examples/przyklad3.spfg3".
std::string Example(const std::string& kind) {
    return BILVOR_SOURCE_DIR "/data/examples/przyklad" + kind + ".spfg" + kind;
}

// Pairs of an opening row and the closing row below it in a movement note, found by their texts.
std::vector<std::pair<int, int>> OpeningAndClosingRows(const TSheet& sheet) {
    std::vector<std::pair<int, int>> pairs;
    int opening = -1;
    for (int row = 4; row < sheet.Rows() - 1; ++row) {
        const std::string text = sheet.DisplayText(2, row, 0);
        if (text.find("na początek okresu") != std::string::npos)
            opening = row;
        else if (text.find("na koniec okresu") != std::string::npos && opening > 0) {
            pairs.emplace_back(opening, row);
            opening = -1;
        }
    }
    return pairs;
}

// The next period made from each kind's example statement carries last year's figures where the
// comparative ones belong and leaves the current year empty.
TEST(CreateCommand, NextPeriodOfEveryKindCarriesLastYearsFigures) {
    // Kind 2 is left out here; create refuses it with a usage error in a later test.
    for (const std::string kind : {"1", "3", "4", "5"}) {
        SCOPED_TRACE("kind " + kind);
        TTempFolder folder;
        const std::string out = folder.Path("nowy.spfg" + kind);
        // The bytes are taken before running create and compared after it, to show the input is
        // left unchanged.
        const std::string lastYearBytes = Read(Example(kind));
        const TProgramResult result = Cli({"create", kind, Example(kind), out});
        ASSERT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(Read(Example(kind)), lastYearBytes);

        const TWorkbook last = Load(Example(kind));
        const TWorkbook next = Load(out);
        EXPECT_EQ(next.General.RokBiezacy, last.General.RokBiezacy + 1);
        ASSERT_EQ(next.SheetCount(), last.SheetCount());

        int carried = 0;
        int balances = 0;
        for (int s = 0; s < last.SheetCount(); ++s) {
            const TSheet& before = last.Sheet(s);
            const TSheet& after = next.Sheet(s);
            ASSERT_EQ(after.Name, before.Name);
            // Sheets for which AmountColumns returns nothing have no amounts to carry and are
            // skipped.
            if (const auto amounts = AmountColumns(before.Name, false)) {
                for (int row = 4; row < before.Rows() - 1; ++row)
                    for (int i = 0; i < amounts->Count; ++i) {
                        const TCellProps& current = *before.FindProps(amounts->Current + i, row);
                        if (!current.IsNumber())
                            continue;
                        // The current column at offset i maps to the previous-period column at the
                        // same offset.
                        const int col = amounts->Previous + i;
                        EXPECT_EQ(after.FindProps(col, row)->Val, current.Val)
                            << before.Name << " " << col << "," << row;
                        EXPECT_EQ(after.Cell(col, row).Text, before.Cell(amounts->Current + i, row).Text)
                            << before.Name << " " << col << "," << row;
                        // Only non-zero values are counted, so an example with all zeros cannot
                        // pass the later check.
                        carried += current.Val != "0";
                    }
            }
            if (IsNoteName(before.Name)) {
                // The closing balance of each pair in last year's note must appear as the opening
                // balance of the same note in the new file.
                for (const auto& [opening, closing] : OpeningAndClosingRows(before)) {
                    // Each pair is reported as a row that moved.
                    const std::string moved =
                        before.Name + "\t" + std::to_string(closing) + "\t" + std::to_string(opening) + "\n";
                    EXPECT_NE(result.Out.find(moved), std::string::npos) << moved;
                    for (int col = 3; col < before.Columns() - 1; ++col) {
                        const TCellProps& closed = *before.FindProps(col, closing);
                        if (!closed.IsNumber())
                            continue;
                        EXPECT_EQ(after.FindProps(col, opening)->Val, closed.Val)
                            << before.Name << " " << col << "," << opening;
                        balances += closed.Val != "0";
                    }
                }
            }
            // Nothing the user enters keeps last year's value.
            for (int row = 4; row < after.Rows() - 1; ++row)
                for (int col = 3; col < after.Columns() - 1; ++col) {
                    const TCellProps& props = *after.FindProps(col, row);
                    if (props.Editable && props.IsNumber()) {
                        EXPECT_EQ(props.Val, "0") << after.Name << " " << col << "," << row;
                    }
                }
        }
        EXPECT_GT(carried, 0);
        // The micro entity has no movement note.
        if (kind != "4") {
            EXPECT_GT(balances, 0);
        }
    }
}

// Each --set pair is applied to the new file; KolumnaPrzeksztalceniowa=TAK gives Aktywa one more
// column than in the example.
TEST(CreateCommand, GeneralDataSetOnTheNewStatement) {
    TTempFolder folder;
    const std::string out = folder.Path("nowy.spfg3");
    const TProgramResult result = Cli({"create", "3", Example("3"), out, "--set", "Firma=Nowa Firma S.A.",
                                       "--set", "KolumnaPrzeksztalceniowa=TAK"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const TWorkbook next = Load(out);
    EXPECT_EQ(next.General.Firma, "Nowa Firma S.A.");
    EXPECT_EQ(next.Variables.Get("KolumnaPrzeksztalceniowa"), "TAK");
    EXPECT_EQ(next.FindSheet("Aktywa")->Columns(), Load(Example("3")).FindSheet("Aktywa")->Columns() + 1);
}

// The first six cases are refused with exit 2. They cover a missing output, output equal to input
// (also when written with a "../" detour to the same file), kind 2, --set without a value and an
// unknown key. The last two fail with exit 1: a kind-4 file used as kind 3, and an input that does
// not exist.
TEST(CreateCommand, RefusesWrongUsageAndNeverWritesOverLastYear) {
    TTempFolder folder;
    const std::string lastYear = folder.Path("ubiegly.spfg4");
    const std::string bytes = Read(Example("4"));
    WriteFileAtomically(lastYear, bytes, "");
    struct TCase {
        std::vector<std::string> Arguments;
        int ExitCode;
    };
    const TCase cases[] = {
        {{"create", "4", lastYear}, 2},
        {{"create", "4", lastYear, lastYear}, 2},
        {{"create", "4", lastYear, folder.Root() + "/../" + FileNameOf(folder.Root()) + "/ubiegly.spfg4"}, 2},
        {{"create", "2", lastYear, folder.Path("x.spfg4")}, 2},
        {{"create", "4", lastYear, folder.Path("x.spfg4"), "--set"}, 2},
        {{"create", "4", lastYear, folder.Path("x.spfg4"), "--set", "Nieznany=1"}, 2},
        {{"create", "3", lastYear, folder.Path("x.spfg4")}, 1},
        {{"create", "4", folder.Path("brak.spfg4"), folder.Path("x.spfg4")}, 1},
    };
    for (const TCase& c : cases) {
        const TProgramResult result = Cli(c.Arguments);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Arguments.back() << result.Err;
        EXPECT_FALSE(result.Err.empty());
    }
    // After all eight runs, last year's file keeps its bytes and x.spfg4 was never created.
    EXPECT_EQ(Read(lastYear), bytes);
    std::string error;
    EXPECT_FALSE(ReadFileBytes(folder.Path("x.spfg4"), error).has_value());
}

// Last year's statement as filed: imported, it is a statement of its own; carried forward, its filed
// current figures are the new comparative ones. A file that is no statement, or a filing of another
// kind, is refused.
TEST(CreateCommand, LastYearsFiledXmlImportsAndStartsTheNextPeriod) {
    TTempFolder folder;
    const std::string filing = folder.Path("Sprawozdanie 2024.xml");
    // The filing is produced by the xml command from the kind-1 example, so the import reads the
    // program's own export.
    ASSERT_EQ(Cli({"xml", Example("1"), filing}).ExitCode, 0);

    const TProgramResult imported = Cli({"import", filing, folder.Path("z-xml.spfg1")});
    ASSERT_EQ(imported.ExitCode, 0) << imported.Err;
    EXPECT_NE(imported.Out.find("Wersja struktury 1-0, wariant 100"), std::string::npos) << imported.Out;
    // The import also writes informacja_dodatkowa.txt into the folder, and it must match the
    // example's text.
    EXPECT_EQ(Read(folder.Path("informacja_dodatkowa.txt")),
              Read(BILVOR_SOURCE_DIR "/data/examples/informacja_dodatkowa.txt"));
    const TWorkbook original = Load(Example("1"));
    const TWorkbook read = Load(folder.Path("z-xml.spfg1"));
    // The lambda is called at once so that next can stay const while the run's exit code is still
    // checked.
    const TWorkbook next = [&] {
        const TProgramResult created = Cli({"create", "1", filing, folder.Path("nowy.spfg1")});
        EXPECT_EQ(created.ExitCode, 0) << created.Err;
        return Load(folder.Path("nowy.spfg1"));
    }();
    for (const char* name : {"Aktywa", "Pasywa", "RZiS_p"}) {
        SCOPED_TRACE(name);
        const TAmountColumns columns = *AmountColumns(name, false);
        const TSheet& before = *original.FindSheet(name);
        const TSheet& after = *read.FindSheet(name);
        const TSheet& following = *next.FindSheet(name);
        int compared = 0;
        // Only numeric rows with a JPKsymb in column 2 are compared, and the loop stays within the
        // row count of all three sheets.
        for (int row = 5; row < before.Rows() && row < after.Rows() && row < following.Rows(); ++row) {
            const TCellProps* a = before.FindProps(columns.Current, row);
            if (!a || !a->IsNumber() || before.FindProps(2, row)->JPKsymb.empty())
                continue;
            EXPECT_EQ(after.FindProps(columns.Current, row)->Val, a->Val) << row;
            EXPECT_EQ(following.FindProps(columns.Previous, row)->Val, a->Val) << row;
            ++compared;
        }
        // More than ten matches are required, so an import that loses most rows still fails.
        EXPECT_GT(compared, 10);
    }

    const std::string other = folder.Path("inny.xml");
    // The XML is well formed but is not a statement, so import must refuse it with exit 1.
    ASSERT_TRUE(WriteFileAtomically(other, "<?xml version=\"1.0\"?><Faktura/>").Ok());
    const TProgramResult refused = Cli({"import", other, folder.Path("x.spfg1")});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_NE(refused.Err.find("nie jest sprawozdaniem finansowym"), std::string::npos) << refused.Err;
    // A kind-1 filing given as kind 3 is refused, and neither refused command may leave a file
    // behind.
    const TProgramResult wrongKind = Cli({"create", "3", filing, folder.Path("x.spfg3")});
    EXPECT_EQ(wrongKind.ExitCode, 1) << wrongKind.Err;
    EXPECT_FALSE(std::filesystem::exists(folder.Path("x.spfg1")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("x.spfg3")));
}

} // namespace
} // namespace bilvor
