// The .xlsx files of the example statements, read back with openpyxl (an independent reader): every
// formula names worksheets and cells that exist, recomputes from them to its cached value, and that
// value is the one the editor shows.
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"
#include "editor/document/StatementKind.h"
#include "editor/formula/NumberDisplay.h"

#include "RunProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

namespace bilvor {
namespace {

const std::string kExamples = BILVOR_SOURCE_DIR "/data/examples/";
const std::string kReader = BILVOR_SOURCE_DIR "/tests/cli/read_xlsx.py";

TProgramResult Cli(const std::vector<std::string>& arguments) {
    return RunProgram(BILVOR_CLI, arguments);
}

// The reader script needs openpyxl, and this checks only that the configured Python can import it.
bool ReaderPresent() {
    return RunProgram(BILVOR_PYTHON3, {"-c", "import openpyxl"}).ExitCode == 0;
}

// Skips the calling test instead of failing it when openpyxl is missing. The macro expands to a
// bare if statement, so it must stand alone as a statement.
#define REQUIRE_READER()                                                                                     \
    if (!ReaderPresent())                                                                                    \
    GTEST_SKIP() << BILVOR_PYTHON3 << " cannot import openpyxl (Debian package python3-openpyxl): "          \
                 << "the .xlsx files cannot be read back"

// One formula found by the reader: Cached is the value stored in the file, and Recomputed is what
// the reader computes from the cells the formula references.
struct TFormulaCell {
    std::string Worksheet;
    std::string Cell;
    std::string Formula;
    double Cached = 0;
    double Recomputed = 0;
};

struct TRowLook {
    double Height = 0; // points, 0 when the row has the spreadsheet's default
    bool Hidden = false;
    bool operator==(const TRowLook&) const = default;
};

// Parsed output of read_xlsx.py. Worksheets are kept in file order, and BadReferences holds each
// whole reported line.
struct TReadBack {
    std::vector<std::string> Worksheets;
    std::map<std::string, std::map<int, TRowLook>> Rows; // by worksheet and row number from 1
    std::vector<TFormulaCell> Formulas;
    std::vector<std::string> BadReferences;
};

TReadBack ReadBack(const std::string& path) {
    const TProgramResult read = RunProgram(BILVOR_PYTHON3, {kReader, path});
    EXPECT_EQ(read.ExitCode, 0) << read.Err;
    TReadBack result;
    // The reader prints one tab-separated record per line, with its kind in the first field. A
    // record whose field count does not match its kind, and any line of another kind, is ignored.
    // A non-numeric number field makes stoi or stod throw.
    for (const std::string& line : Split(read.Out, '\n')) {
        const std::vector<std::string> fields = Split(line, '\t');
        if (fields.size() == 2 && fields[0] == "sheet")
            result.Worksheets.push_back(fields[1]);
        else if (fields.size() == 5 && fields[0] == "row")
            result.Rows[fields[1]][std::stoi(fields[2])] = {fields[3].empty() ? 0 : std::stod(fields[3]),
                                                            fields[4] == "1"};
        else if (fields.size() == 6 && fields[0] == "formula")
            result.Formulas.push_back(
                {fields[1], fields[2], fields[3], std::stod(fields[4]), std::stod(fields[5])});
        else if (!fields.empty() && fields[0] == "bad-reference")
            result.BadReferences.push_back(line);
    }
    return result;
}

// The sheets the statement includes, in order, and its amount cells with a formula.
struct TStatementSheets {
    std::vector<std::string> Names;
    int AmountFormulas = 0;
};

// Disabled sheets are not exported, so they are neither listed nor counted.
TStatementSheets StatementSheets(const std::string& path) {
    TWorkbook workbook;
    const TLoadResult loaded = LoadDocumentFile(path, workbook);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error;
    TStatementSheets sheets;
    for (const auto& sheet : workbook.Sheets) {
        if (!sheet->Enabled)
            continue;
        sheets.Names.push_back(sheet->Name);
        // Both loops start at 1, so row 0 and column 0 are never counted. A cell counts only when
        // it is numeric and has a non-empty formula.
        for (int row = 1; row < sheet->Rows(); ++row)
            for (int col = 1; col < sheet->Columns(); ++col)
                if (const TCellProps* props = sheet->FindProps(col, row);
                    props && props->IsNumber() && !props->Formula.empty())
                    ++sheets.AmountFormulas;
    }
    return sheets;
}

// What the editor shows in the cells, through "bilvor-cli get".
std::map<std::string, double> EditorAmounts(const std::string& document,
                                            const std::vector<std::string>& cells) {
    std::vector<std::string> arguments = {"get", document};
    arguments.insert(arguments.end(), cells.begin(), cells.end());
    const TProgramResult got = Cli(arguments);
    EXPECT_EQ(got.ExitCode, 0) << got.Err;
    std::map<std::string, double> amounts;
    for (const std::string& line : Split(got.Out, '\n')) {
        const std::vector<std::string> fields = Split(line, '\t');
        // Lines with fewer than three tab-separated fields carry no shown value and are skipped.
        if (fields.size() < 3)
            continue;
        std::string shown;
        // Blanks are removed before parsing, so a shown "35 000,00" is parsed as "35000,00".
        for (const char c : fields[2])
            if (c != ' ')
                shown += c;
        const std::optional<double> amount = ParseLocalNumber(shown);
        EXPECT_TRUE(amount.has_value()) << line;
        // An amount that cannot be parsed is stored as NaN, so its EXPECT_NEAR later fails as
        // well.
        amounts[fields[0]] = amount.value_or(NAN);
    }
    return amounts;
}

class XlsxExampleTest : public ::testing::TestWithParam<const char*> {};

TEST_P(XlsxExampleTest, FormulasReadExistingCellsAndCacheTheEditorsAmounts) {
    REQUIRE_READER();
    const std::string document = kExamples + GetParam();
    TTempFolder folder;
    const std::string out = folder.Path("sprawozdanie.xlsx");
    const TProgramResult written = Cli({"xlsx", document, out});
    ASSERT_EQ(written.ExitCode, 0) << written.Err;
    // Every formula of the examples has its counterpart. Only a formula that fails in the editor
    // (a ratio over a base of zero) is written as a bare figure, and said so.
    int failedInEditor = 0;
    // Every non-empty stderr line must be the fallback notice for a formula that does not give an
    // amount in the editor; each one is counted.
    for (const std::string& line : Split(written.Err, '\n')) {
        if (line.empty())
            continue;
        EXPECT_TRUE(EndsWith(line, ": zapisano wartość, bo formuła nie daje kwoty w programie")) << line;
        ++failedInEditor;
    }

    const TReadBack xlsx = ReadBack(out);
    const TStatementSheets statement = StatementSheets(document);
    ASSERT_EQ(xlsx.Worksheets.size(), statement.Names.size());
    EXPECT_EQ(xlsx.BadReferences, std::vector<std::string>{});
    // Each amount formula of the enabled sheets ends up either as a formula in the file or as one
    // reported bare figure, so the two counts add up to the total.
    EXPECT_EQ(static_cast<int>(xlsx.Formulas.size()) + failedInEditor, statement.AmountFormulas);
    ASSERT_FALSE(xlsx.Formulas.empty());

    std::map<std::string, std::string> sheetOf;
    // The i-th worksheet of the file is matched to the i-th enabled sheet. This relies on the
    // equal counts asserted above and on both lists being in the same order.
    for (std::size_t i = 0; i < xlsx.Worksheets.size(); ++i)
        sheetOf[xlsx.Worksheets[i]] = statement.Names[i];
    std::vector<std::string> cells;
    for (const TFormulaCell& formula : xlsx.Formulas) {
        // The notes list is written with compacted rows, so its cell addresses would not match the
        // editor's, and it must not hold formulas.
        ASSERT_NE(ToUpper(sheetOf[formula.Worksheet]), "WYKAZ_NOT") << "rows of the notes list are compacted";
        cells.push_back(sheetOf[formula.Worksheet] + "!" + formula.Cell);
    }
    const std::map<std::string, double> editor = EditorAmounts(document, cells);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const TFormulaCell& formula = xlsx.Formulas[i];
        // The cached value must match what the editor shows almost exactly, while recomputation
        // may differ by up to 0.005, half of the smallest shown unit.
        EXPECT_NEAR(formula.Cached, editor.at(cells[i]), 1e-9) << cells[i] << " " << formula.Formula;
        EXPECT_NEAR(formula.Recomputed, formula.Cached, 0.005) << cells[i] << " " << formula.Formula;
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, XlsxExampleTest,
                         ::testing::Values("przyklad1.spfg1", "przyklad3.spfg3", "przyklad4.spfg4",
                                           "przyklad5.spfg5"));

TEST(XlsxCommand, ValuesOnlyAndChosenSheets) {
    REQUIRE_READER();
    const std::string document = kExamples + "przyklad1.spfg1";
    TTempFolder folder;
    const std::string values = folder.Path("wartosci.xlsx");
    // With --values every sheet is still written, but no cell keeps a formula.
    ASSERT_EQ(Cli({"xlsx", document, values, "--values"}).ExitCode, 0);
    const TReadBack onlyValues = ReadBack(values);
    EXPECT_EQ(onlyValues.Worksheets.size(), StatementSheets(document).Names.size());
    EXPECT_TRUE(onlyValues.Formulas.empty());

    // The chosen sheet, and with formulas the sheets its formulas read.
    const std::string chosen = folder.Path("wybrane.xlsx");
    ASSERT_EQ(Cli({"xlsx", document, chosen, "--values", "--sheets", "Pasywa"}).ExitCode, 0);
    EXPECT_EQ(ReadBack(chosen).Worksheets, std::vector<std::string>{"Pasywa"});
    // The income-tax note reads the tax sheet; the note is written under its shown number.
    const TProgramResult withFormulas = Cli({"xlsx", document, chosen, "--sheets", "nota_039"});
    ASSERT_EQ(withFormulas.ExitCode, 0) << withFormulas.Err;
    const TReadBack read = ReadBack(chosen);
    EXPECT_EQ(read.Worksheets, (std::vector<std::string>{"nota_7", "ark_podatk"}));
    EXPECT_NE(withFormulas.Err.find("Dodano arkusze, z których czytają formuły: ark_podatk"),
              std::string::npos);
    EXPECT_FALSE(read.Formulas.empty());
    EXPECT_EQ(read.BadReferences, std::vector<std::string>{});
}

TEST(XlsxCommand, RowHeightsAndHiddenRowsReachTheSpreadsheet) {
    REQUIRE_READER();
    TWorkbook book;
    ASSERT_TRUE(LoadDocumentFile(kExamples + "przyklad1.spfg1", book).Ok());
    TSheet& aktywa = *book.FindSheet("Aktywa");
    // RowHeights are in the sheet's own units, and the check expects them multiplied by 0.75 in
    // the file: 48 × 0.75 = 36 points.
    aktywa.RowHeights[9] = 48;
    // A row counts as hidden when HiddenRow is set in its cells, so every column of row 10 is
    // marked.
    for (int col = 0; col < aktywa.Columns(); ++col)
        aktywa.Props(col, 10).HiddenRow = true;
    TTempFolder folder;
    const std::string document = folder.Path("wiersze.spfg1");
    // The changed workbook is saved in the current file format, with the example's document
    // version or an empty one, and written as a new document that the CLI reads from disk.
    const TEncodedDocument encoded = EncodeDocumentText(WriteDocumentText(
        book, {kFileVersion, DocumentVersionOfFile(kExamples + "przyklad1.spfg1").value_or("")}));
    ASSERT_TRUE(encoded.Ok() && WriteFileAtomically(document, encoded.Bytes).Ok());

    const std::string out = folder.Path("wiersze.xlsx");
    const TProgramResult written = Cli({"xlsx", document, out, "--values", "--sheets", "Aktywa"});
    ASSERT_EQ(written.ExitCode, 0) << written.Err;
    std::map<int, TRowLook> rows = ReadBack(out).Rows["Aktywa"];
    // Row r of the sheet is the spreadsheet's row r: the grid's heading row is not written.
    EXPECT_EQ(rows[9], (TRowLook{36, false}));
    EXPECT_EQ(rows[10], (TRowLook{aktywa.RowHeights[10] * 0.75, true}));
    EXPECT_EQ(rows[11], (TRowLook{aktywa.RowHeights[11] * 0.75, false}));
    // One row in the file for every sheet row except row 0, the grid's heading row, which is not
    // written.
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(aktywa.Rows() - 1));
}

TEST(XlsxCommand, RefusalsWriteNothing) {
    TTempFolder folder;
    const std::string out = folder.Path("wynik.xlsx");
    const TProgramResult unknown = Cli({"xlsx", kExamples + "przyklad4.spfg4", out, "--sheets", "Brak"});
    EXPECT_EQ(unknown.ExitCode, 1);
    EXPECT_NE(unknown.Err.find("Nie ma arkusza Brak"), std::string::npos);
    // An unknown option is a usage error with exit code 2, while an unknown sheet gives 1.
    EXPECT_EQ(Cli({"xlsx", kExamples + "przyklad4.spfg4", out, "--wrong"}).ExitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(out));
    // plik is created as an ordinary file, so a path that uses it as a folder cannot be written;
    // the command must then report the export error with exit code 1.
    const std::string blocked = folder.Path("plik") + "/wynik.xlsx";
    ASSERT_TRUE(RunProgram("/usr/bin/touch", {folder.Path("plik")}).ExitCode == 0);
    const TProgramResult failed = Cli({"xlsx", kExamples + "przyklad4.spfg4", blocked});
    EXPECT_EQ(failed.ExitCode, 1);
    EXPECT_NE(failed.Err.find("Podczas eksportu wystąpił błąd"), std::string::npos);
}

} // namespace
} // namespace bilvor
