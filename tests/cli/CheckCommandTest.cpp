/*
 * Runs the command-line check command as a separate program on the examples and on a file derived
 * from one, reading its exit code and its text, JSON or tab-separated output. Exit 0 means no
 * errors even when warnings remain, 1 means errors or a last-year file of the wrong kind, and 2
 * means wrong usage with the usage line on standard error. The last-year test rolls an example
 * forward with the create command, changes one previous-year amount, and checks it against the
 * example.
 */
#include "editor/base/FileIo.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"
#include "editor/document/StatementKind.h"
#include "editor/formula/NumberDisplay.h"

#include "RunProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace bilvor {
namespace {

TProgramResult Cli(const std::vector<std::string>& arguments) {
    return RunProgram(BILVOR_CLI, arguments);
}

std::string Example(const std::string& kind) {
    return BILVOR_SOURCE_DIR "/data/examples/przyklad" + kind + ".spfg" + kind;
}

// The lines of the tab-separated output whose rule is the given one.
std::vector<std::string> RuleLines(const std::string& tsv, const std::string& rule) {
    std::vector<std::string> lines;
    std::istringstream in(tsv);
    for (std::string line; std::getline(in, line);)
        if (line.find("\t" + rule + "\t") != std::string::npos)
            lines.push_back(line);
    return lines;
}

TEST(CheckCommand, ExamplesPassWithExitZeroInEveryFormat) {
    for (const std::string kind : {"1", "3", "4", "5"}) {
        SCOPED_TRACE("kind " + kind);
        const TProgramResult text = Cli({"check", Example(kind)});
        EXPECT_EQ(text.ExitCode, 0) << text.Out << text.Err;
        EXPECT_NE(text.Out.find(": błędy: 0,"), std::string::npos) << text.Out;
        const TProgramResult json = Cli({"check", Example(kind), "--format", "json"});
        EXPECT_EQ(json.ExitCode, 0) << json.Err;
        EXPECT_NE(json.Out.find("\"errors\": 0,"), std::string::npos) << json.Out;
    }
    // The income-tax note of the kind-1 example shows the current tax only: a warning, still exit 0.
    const TProgramResult tsv = Cli({"check", Example("1"), "--format", "tsv"});
    EXPECT_EQ(tsv.ExitCode, 0);
    const std::vector<std::string> tax = RuleLines(tsv.Out, "podatek");
    ASSERT_EQ(tax.size(), 1u) << tsv.Out;
    // Tab-separated amounts are in units with two decimals: 950000 hundredths shows as 9500.00,
    // and 9500.00 - 10500.00 gives -1000.00.
    EXPECT_NE(tax[0].find("\tostrzeżenie\tpodatek\tark_podatk\tD25\t9500.00\t10500.00\t-1000.00\t"),
              std::string::npos)
        << tax[0];
}

TEST(CheckCommand, WrongUsageExitsTwo) {
    // An unknown format, --last-year with no file and a second file without --last-year are all
    // usage errors.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"check"},
             {"check", Example("1"), "--format", "xml"},
             {"check", Example("1"), "--last-year"},
             {"check", Example("1"), Example("3")},
         }) {
        const TProgramResult result = Cli(arguments);
        EXPECT_EQ(result.ExitCode, 2) << result.Out;
        EXPECT_NE(result.Err.find("check FILE [--last-year FILE]"), std::string::npos) << result.Err;
    }
}

// A statement rolled forward from the example, whose previous-year amount is then changed by hand,
// is reported against last year's file at that cell and nowhere else.
TEST(CheckCommand, ChangedPreviousYearAmountIsFoundAgainstLastYearsFile) {
    TTempFolder folder;
    const std::string next = folder.Path("nastepny.spfg1");
    const TProgramResult created = Cli({"create", "1", Example("1"), next});
    ASSERT_EQ(created.ExitCode, 0) << created.Err;

    const TProgramResult unchanged = Cli({"check", next, "--last-year", Example("1"), "--format", "tsv"});
    // The rolled-forward previous year matches the example, so no rok-ubiegly line appears.
    EXPECT_TRUE(RuleLines(unchanged.Out, "rok-ubiegly").empty()) << unchanged.Out;

    TWorkbook workbook;
    ASSERT_TRUE(LoadDocumentFile(next, workbook).Ok());
    workbook.PrepareSheets();
    // Column 5 is letter E; 2000000 hundredths is 20000.00.
    TCellProps& amount = workbook.FindSheet("Aktywa")->Props(5, 9); // A.I.3, previous year
    ASSERT_EQ(amount.Val, "2000000");
    amount.Val = "2000100";
    workbook.FindSheet("Aktywa")->Cell(5, 9).Text = *AmountShownText(amount.Val, true);
    // The changed workbook is written and encoded as a document of kind 1 and replaces the file
    // atomically, so the command reads the changed amount.
    const TEncodedDocument encoded =
        EncodeDocumentText(WriteDocumentText(workbook, {kFileVersion, FindKind("1")->DocumentVersion}));
    ASSERT_TRUE(WriteFileAtomically(next, encoded.Bytes).Ok());

    const TProgramResult changed = Cli({"check", next, "--last-year", Example("1"), "--format", "tsv"});
    EXPECT_EQ(changed.ExitCode, 1) << changed.Out;
    const std::vector<std::string> lastYear = RuleLines(changed.Out, "rok-ubiegly");
    ASSERT_EQ(lastYear.size(), 1u) << changed.Out;
    // 2000100 against 2000000 reads as 20001.00 against 20000.00, a difference of 1.00; as an
    // error it also makes the exit code 1.
    EXPECT_NE(lastYear[0].find("\tbłąd\trok-ubiegly\tAktywa\tE9\t20001.00\t20000.00\t1.00\t"),
              std::string::npos)
        << lastYear[0];

    // A last-year file of another kind is refused with exit 1 and a message, not with the usage
    // exit code 2.
    const TProgramResult otherKind = Cli({"check", next, "--last-year", Example("3")});
    EXPECT_EQ(otherKind.ExitCode, 1);
    EXPECT_NE(otherKind.Err.find("nie jest sprawozdaniem rodzaju 1"), std::string::npos) << otherKind.Err;
}

} // namespace
} // namespace bilvor
