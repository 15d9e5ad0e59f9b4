/*
 * Runs the command-line assign-symbols command as a separate program on examples whose catalog
 * symbols, types and next siblings have been stripped. The symbols and types must come back row
 * for row, and the result must export to XML that validates when the official schemas are present.
 * A row that cannot be placed must be reported with exit 1 and no output file, and bad usage must
 * exit 2. StrippedExample writes each input into a temporary folder, and the command's output is
 * loaded back for comparison.
 */
#include "editor/base/FileIo.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"
#include "editor/document/StatementKind.h"
#include "editor/editing/RowOperations.h"
#include "editor/formula/FormulaEvaluator.h"

#include "FakePorts.h"
#include "ScriptedRowDialogs.h"
#include "editor/base/TClock.h"

#include "RunProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bilvor {
namespace {

const std::string kExamples = BILVOR_SOURCE_DIR "/data/examples/";
const std::string kXsd = BILVOR_XSD_DIR;

TProgramResult Cli(const std::vector<std::string>& arguments) {
    return RunProgram(BILVOR_CLI, arguments);
}

TWorkbook Load(const std::string& path) {
    TWorkbook wb;
    const TLoadResult loaded = LoadDocumentFile(path, wb);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error;
    return wb;
}

// The example with the symbols, types and next siblings of its balance sheet and profit and loss
// account taken away, written as a document of its kind.
std::string StrippedExample(const std::string& file, const std::string& folder,
                            const std::function<void(TWorkbook&)>& change = {}) {
    TWorkbook wb = Load(kExamples + file);
    for (const char* name : {"Aktywa", "Pasywa", "RZiS_k", "RZiS_p"})
        if (TSheet* sheet = wb.FindSheet(name))
            for (int row = 0; row < sheet->Rows(); ++row)
                if (const TCellProps* found = sheet->FindProps(2, row); found && !found->JPKsymb.empty()) {
                    TCellProps& p = sheet->Props(2, row);
                    p.JPKsymb.clear();
                    p.JPKtype.clear();
                    p.JPKnextsib.clear();
                    p.FixedIndent = -1;
                }
    // change runs after stripping, so it edits the stripped workbook.
    if (change)
        change(wb);
    const std::string path = folder + "/" + file;
    // The attachment the examples name lies beside them.
    std::filesystem::copy_file(kExamples + "informacja_dodatkowa.txt", folder + "/informacja_dodatkowa.txt",
                               std::filesystem::copy_options::skip_existing);
    // Saved with the document version of the example's own kind, so the command reads it as that
    // kind.
    const TDocumentSaveResult saved =
        SaveDocumentFile(path, wb, {kFileVersion, KindOfDocumentFile(kExamples + file)->DocumentVersion});
    EXPECT_TRUE(saved.Ok()) << saved.Error;
    return path;
}

TEST(AssignSymbolsCommand, StrippedExampleGetsItsSymbolsBackAndExportsAValidXml) {
    TTempFolder folder;
    const std::string in = StrippedExample("przyklad1.spfg1", folder.Path(""));
    const std::string out = folder.Path("z symbolami.spfg1");
    const TProgramResult assigned = Cli({"assign-symbols", in, out});
    ASSERT_EQ(assigned.ExitCode, 0) << assigned.Err;
    // Empty standard output means every row got its catalog position; unplaced rows are reported
    // on standard error, as the next test shows.
    EXPECT_EQ(assigned.Out, "") << "every row of the example has its catalog position";

    const TWorkbook example = Load(kExamples + "przyklad1.spfg1");
    const TWorkbook result = Load(out);
    for (const char* name : {"Aktywa", "Pasywa", "RZiS_k", "RZiS_p"}) {
        const TSheet& want = *example.FindSheet(name);
        const TSheet& got = *result.FindSheet(name);
        // Row counts must match before rows are compared; a missing cell on either side compares
        // as an empty symbol and type.
        ASSERT_EQ(got.Rows(), want.Rows()) << name;
        for (int row = 0; row < want.Rows(); ++row) {
            const TCellProps* w = want.FindProps(2, row);
            const TCellProps* g = got.FindProps(2, row);
            EXPECT_EQ(g ? g->JPKsymb.Str() : "", w ? w->JPKsymb.Str() : "") << name << " row " << row;
            EXPECT_EQ(g ? g->JPKtype.Str() : "", w ? w->JPKtype.Str() : "") << name << " row " << row;
        }
    }
    const std::string xml = folder.Path("sprawozdanie.xml");
    const TProgramResult exported = Cli({"xml", out, xml});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err;
    std::error_code error;
    // Without the schema catalog the validation is skipped, not failed; the XML export before it
    // must still succeed.
    if (!std::filesystem::exists(kXsd + "/catalog.xml", error))
        GTEST_SKIP() << "The official schemas are not in " << kXsd << ": the XML cannot be validated";
    const TProgramResult validated = Cli({"validate", xml, "--schemas", kXsd});
    EXPECT_EQ(validated.ExitCode, 0) << validated.Err;
}

TEST(AssignSymbolsCommand, RowsItCannotPlaceAreListedAndNothingIsWritten) {
    TTempFolder folder;
    // A row of the user's own, two levels above the catalog position that follows it.
    const std::string in = StrippedExample("przyklad3.spfg3", folder.Path(""), [](TWorkbook& wb) {
        TSheet& assets = *wb.FindSheet("Aktywa");
        int at = 5;
        // Stops at the first row whose next row is indented deeper, that is, a total followed by
        // its first part.
        while (assets.FindProps(2, at + 1)->Indent <= assets.FindProps(2, at)->Indent)
            ++at;
        TFixedClock clock{TDate{2024, 3, 15}};
        TScriptedPrompts prompts;
        TFormulaEvaluator evaluator{wb, clock};
        bool autoRecalculate = true;
        TRecalculator recalculator{wb, evaluator, prompts, autoRecalculate};
        TScriptedRowDialogs dialogs;
        TUndoList undo;
        // The full row-operations setup, with a fixed clock and scripted prompts and dialogs,
        // inserts the row as the editor does.
        TRowOperations rows{wb, prompts, dialogs, recalculator, undo};
        ASSERT_EQ(rows.InsertRowAfter("Aktywa", at, true), at + 1);
        assets.SetText(2, at + 1, 0, "Pozycja spoza struktury");
        // The new row sits one level above the total, so the part that follows it is two levels
        // deeper.
        assets.Props(2, at + 1).Indent = assets.FindProps(2, at)->Indent - 1;
    });
    const std::string out = folder.Path("wynik.spfg3");
    const TProgramResult result = Cli({"assign-symbols", in, out});
    // Exit 1 reports rows that cannot be placed; both the inserted row and the row below it are
    // named.
    EXPECT_EQ(result.ExitCode, 1);
    // Its level makes it a sibling of the total, where the schema allows nothing, and the row below
    // lies two levels deeper.
    EXPECT_NE(result.Err.find("Aktywa:B6 \"Pozycja spoza struktury\": nie można nadać symbolu"),
              std::string::npos)
        << result.Err;
    EXPECT_NE(result.Err.find("Aktywa:B7 \"I. Wartości niematerialne i prawne\": wcięcie"), std::string::npos)
        << result.Err;
    std::error_code error;
    // Nothing is written while any row cannot be placed.
    EXPECT_FALSE(std::filesystem::exists(out, error));
}

TEST(AssignSymbolsCommand, WrongUsageAndAMissingFile) {
    TTempFolder folder;
    // One file instead of two is a usage error with exit 2; a missing input file is a failure with
    // exit 1 and a message.
    EXPECT_EQ(Cli({"assign-symbols", folder.Path("a.spfg1")}).ExitCode, 2);
    const TProgramResult missing = Cli({"assign-symbols", folder.Path("brak.spfg1"), folder.Path("b.spfg1")});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_FALSE(missing.Err.empty());
}

} // namespace
} // namespace bilvor
