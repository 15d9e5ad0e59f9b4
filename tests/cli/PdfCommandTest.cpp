/*
 * Runs the command-line program's pdf command on the example statements and checks the output with
 * outside PDF tools: qpdf for structure, pdffonts for font embedding, pdftotext for text and
 * pdfinfo for page sizes. Page text goes through Normalised, so searches do not depend on where
 * the PDF breaks lines. The parameterised test also loads each example with the document reader
 * and walks its statement sheets row by row. Every label and both of its amounts must appear in
 * the PDF text in sheet order. The other tests cover chosen sheets, print options, paper,
 * orientation and resolution arguments, and the exit codes and messages of refused runs, none of
 * which may leave a file.
 */
#include "editor/document/AmountColumns.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/Placeholders.h"
#include "editor/output/CellText.h"
#include "editor/output/PrintAmounts.h"

#include "PdfTools.h"
#include "RunProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

namespace bilvor {
namespace {

// Ends in a slash so that a file name can be appended directly.
const std::string kExamples = BILVOR_SOURCE_DIR "/data/examples/";

TProgramResult Cli(const std::vector<std::string>& arguments) {
    return RunProgram(BILVOR_CLI, arguments);
}

TProgramResult Tool(const std::string& name, const std::vector<std::string>& arguments) {
    return PdfTool(name, arguments);
}

// Every run of blanks and line breaks as one blank.
std::string Normalised(const std::string& text) {
    // Leading blanks are dropped because result is still empty; a trailing run leaves one blank,
    // so "  a\n\n b " becomes "a b ".
    std::string result;
    for (const char ch : text) {
        const bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t' || ch == '\f';
        if (!blank)
            result += ch;
        else if (!result.empty() && result.back() != ' ')
            result += ' ';
    }
    return result;
}

std::string PageText(const std::string& pdf, int page) {
    const std::string number = std::to_string(page);
    // -raw keeps the text in content-stream order, and -f/-l with the same number limit the output
    // to that single page; "-" sends the text to stdout, which is read from Out.
    return Normalised(Tool("pdftotext", {"-raw", "-f", number, "-l", number, pdf, "-"}).Out);
}

int PageCount(const std::string& pdf) {
    return PdfPageCount(pdf);
}

bool Landscape(const std::string& pdf, int page) {
    const std::string number = std::to_string(page);
    const std::string info = Tool("pdfinfo", {"-f", number, "-l", number, pdf}).Out;
    // A plain substring test on pdfinfo's output for the wide page size in points; any other size,
    // including the upright "595 x 842", counts as not landscape.
    return info.find("842 x 595") != std::string::npos;
}

// The "Page size:" line of a page, as pdfinfo gives it.
std::string PageSize(const std::string& pdf, int page) {
    const std::string number = std::to_string(page);
    std::istringstream info(Tool("pdfinfo", {"-f", number, "-l", number, pdf}).Out);
    // Returns the first line that contains "size:", whatever label precedes it; the empty string
    // means pdfinfo printed no size line.
    for (std::string line; std::getline(info, line);)
        if (line.find("size:") != std::string::npos)
            return line;
    return "";
}

// One example document: File is its name under data/examples, Kind is passed to
// PrepareLoadedWorkbook, and LandscapeSheet names the sheet whose pages must be printed wide.
struct TStatementCase {
    const char* File;
    const char* Kind;
    std::vector<const char*> Sheets; // the balance sheet and the profit and loss account
    const char* LandscapeSheet;
};

class PdfOfExample : public testing::TestWithParam<TStatementCase> {};

TEST_P(PdfOfExample, PrintsEveryPositionWithItsAmountsInOrderOnAValidFileWithEmbeddedFonts) {
    const TStatementCase& c = GetParam();
    TTempFolder folder;
    const std::string pdf = folder.Path("sprawozdanie.pdf");
    // The whole example, with no --sheets, is written to one PDF, and every later check reads that
    // file.
    const TProgramResult written = Cli({"pdf", kExamples + c.File, pdf});
    ASSERT_EQ(written.ExitCode, 0) << written.Err;

    EXPECT_EQ(Tool("qpdf", {"--check", pdf}).ExitCode, 0);
    std::istringstream fonts(Tool("pdffonts", {pdf}).Out);
    int fontCount = 0;
    for (std::string line; std::getline(fonts, line);) {
        // Skips pdffonts' heading line, its dashed rule and blank lines, so only font rows are
        // counted.
        if (line.rfind("name", 0) == 0 || line.rfind("---", 0) == 0 || line.empty())
            continue;
        ++fontCount;
        std::istringstream fields(line);
        std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
        ASSERT_GE(words.size(), 5u) << line;
        // The embedded column is counted from the end: after it come sub, uni, object and
        // generation, so it is fifth from last. Counting from the end keeps the index right even
        // when a font's name or type field holds spaces.
        EXPECT_EQ(words[words.size() - 5], "yes") << "not embedded: " << line;
    }
    EXPECT_GT(fontCount, 0);

    TWorkbook book;
    // The example is read again on its own, so the expected labels and amounts come from the
    // document and not from the PDF.
    ASSERT_TRUE(LoadDocumentFile(kExamples + c.File, book).Ok());
    PrepareLoadedWorkbook(book, c.Kind);
    const int pages = PageCount(pdf);
    std::string all;
    std::vector<std::string> pageTexts;
    for (int page = 1; page <= pages; ++page) {
        pageTexts.push_back(PageText(pdf, page));
        // All pages are joined with a blank, so a position whose label and amounts run onto the
        // next page can still be found in order.
        all += pageTexts.back() + " ";
    }
    // Each position's label, then its current and previous amounts, in the order of the statement.
    for (const char* name : c.Sheets) {
        const TSheet* sheet = book.FindSheet(name);
        ASSERT_NE(sheet, nullptr) << name;
        // value() throws if the sheet has no amount columns; every sheet named in Sheets is
        // expected to have them.
        const TAmountColumns columns = AmountColumns(sheet->Name, false).value();
        std::size_t at = 0;
        int positions = 0;
        // Scanning starts at row 5 and stops before the last row. Rows without properties in
        // column 2, with an empty label, or whose current-year cell is not a number are skipped as
        // headings or blanks.
        for (int row = 5; row < sheet->Rows() - 1; ++row) {
            const TCellProps* props = sheet->FindProps(2, row);
            const std::string label =
                ReplacePlaceholders(sheet->DisplayText(2, row, 0), book.General, 0, ETextUse::Print);
            if (!props || label.empty() || !sheet->FindProps(columns.Current, row) ||
                !sheet->FindProps(columns.Current, row)->IsNumber())
                continue;
            const TNumberedText split = SplitNumbering(label);
            const std::string printed =
                Normalised(split.Numbering.empty() ? split.Text : split.Numbering + " " + split.Text);
            for (const std::string& expected :
                 {printed, PrintedAmount(sheet->Cell(columns.Current, row).Text, 1, {}),
                  PrintedAmount(sheet->Cell(columns.Previous, row).Text, 1, {})}) {
                // Each search starts where the previous match ended, so the label, the current
                // amount and the previous amount must come in that order, and each position must
                // follow the one before it.
                const std::size_t found = all.find(expected, at);
                ASSERT_NE(found, std::string::npos) << name << " row " << row << ": " << expected;
                at = found + expected.size();
            }
            ++positions;
        }
        // More than ten positions per sheet guards against the loop silently matching almost
        // nothing.
        EXPECT_GT(positions, 10) << name;
    }

    // The landscape sheet's pages, which begin with its title, are landscape; the first page is not.
    const TSheet* wide = book.FindSheet(c.LandscapeSheet);
    ASSERT_NE(wide, nullptr);
    // The title in cell (2,2), with placeholders filled in; a page belongs to the wide sheet when
    // its text starts with this title.
    const std::string wideTitle =
        Normalised(ReplacePlaceholders(wide->DisplayText(2, 2, 0), book.General, 0));
    int widePages = 0;
    for (int page = 1; page <= pages; ++page)
        if (pageTexts[static_cast<std::size_t>(page - 1)].rfind(wideTitle, 0) == 0) {
            ++widePages;
            EXPECT_TRUE(Landscape(pdf, page)) << "page " << page;
        }
    EXPECT_GT(widePages, 0) << wideTitle;
    EXPECT_FALSE(Landscape(pdf, 1));

    // The last signature block closes the notes: the names of those who sign, the town and the date.
    int signedPage = 0;
    // The loop keeps the last page that mentions "Sporządzono", so an earlier signature block does
    // not count.
    for (int page = 1; page <= pages; ++page)
        if (pageTexts[static_cast<std::size_t>(page - 1)].find("Sporządzono") != std::string::npos)
            signedPage = page;
    ASSERT_GT(signedPage, 0);
    const std::string& last = pageTexts[static_cast<std::size_t>(signedPage - 1)];
    for (const std::string& text : {book.General.Osoba, book.General.Miasto, std::string("31.03.2026"),
                                    std::string("(miejscowość)"), std::string("(data)")})
        EXPECT_NE(last.find(Normalised(text)), std::string::npos) << text;
    // The board members are stored one per line, and each must appear on the signature page.
    std::istringstream signatories(book.General.CzlonkowieZarzadu);
    for (std::string person; std::getline(signatories, person);)
        EXPECT_NE(last.find(Normalised(person)), std::string::npos) << person;
    // No note follows them: the pages after them, if any, hold other tables (the tax note, analyses).
    for (int page = signedPage + 1; page <= pages; ++page)
        EXPECT_NE(pageTexts[static_cast<std::size_t>(page - 1)].rfind("Nota ", 0), 0u) << "page " << page;
}

// Two examples with different kinds and different names for their balance sheet and profit and
// loss sheets; both use ark_podatk as the wide sheet.
INSTANTIATE_TEST_SUITE_P(
    Examples, PdfOfExample,
    testing::Values(TStatementCase{"przyklad1.spfg1", "1", {"Aktywa", "Pasywa", "RZiS_p"}, "ark_podatk"},
                    TStatementCase{"przyklad4.spfg4", "4", {"Bilans", "RZiS_1"}, "ark_podatk"}));

// Sets an environment variable, or removes it, for the life of the object.
class TEnvironment {
public:
    // The previous value is saved before the change. The destructor restores it, or removes the
    // variable again if it was not set before.
    TEnvironment(const char* name, const char* value) : Name(name) {
        if (const char* old = std::getenv(name))
            Old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~TEnvironment() { Old ? ::setenv(Name, Old->c_str(), 1) : ::unsetenv(Name); }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals are used for
    // it here.
    const char* Name;
    std::optional<std::string> Old;
};

TEST(PdfCommand, ChosenSheetsOptionsAndFaults) {
    TTempFolder folder;
    const std::string example = kExamples + "przyklad4.spfg4";
    const std::string pdf = folder.Path("bilans.pdf");
    // Without a runtime folder (a service, a CI job) the command still writes nothing but its own
    // messages, and the stand-in folder it makes goes with it.
    const std::string temporary = folder.Path("tmp");
    std::filesystem::create_directories(temporary);
    // Both variables are changed for the rest of the test, so later Cli calls also run without
    // XDG_RUNTIME_DIR and with this TMPDIR.
    const TEnvironment noRuntimeFolder("XDG_RUNTIME_DIR", nullptr);
    const TEnvironment ownTemporary("TMPDIR", temporary.c_str());
    // The sheet is named in lower case, while the second run uses "Bilans"; both are expected to
    // succeed.
    const TProgramResult chosen =
        Cli({"pdf", example, pdf, "--sheets", "bilans", "--options", "PrDrukujNumer=0"});
    ASSERT_EQ(chosen.ExitCode, 0) << chosen.Err;
    EXPECT_EQ(chosen.Err, "");
    // An empty TMPDIR after the run shows that any temporary folder the command made was removed
    // again.
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
    EXPECT_EQ(PageCount(pdf), 1);
    const std::string text = PageText(pdf, 1);
    EXPECT_NE(text.find("Aktywa razem"), std::string::npos);
    // With PrDrukujNumer=0 no page number, and so no "Strona", is printed.
    EXPECT_EQ(text.find("Strona"), std::string::npos);

    const TProgramResult numbered =
        Cli({"pdf", example, pdf, "--sheets", "Bilans", "--options", "PrPoczStr=5"});
    ASSERT_EQ(numbered.ExitCode, 0) << numbered.Err;
    // PrPoczStr sets the number of the first page, so page 1 is labelled "Strona 5".
    EXPECT_NE(PageText(pdf, 1).find("Strona 5"), std::string::npos);

    struct TFault {
        std::vector<std::string> Arguments;
        int ExitCode;
        const char* Message;
    };
    const std::string out = folder.Path("nie.pdf");
    // Exit code 1 marks a document or sheet that cannot be used, and 2 a bad or missing argument
    // or option. The last case's empty message is always found, since find("") returns 0, so only
    // its exit code is checked.
    const TFault faults[] = {
        {{"pdf", example, out, "--sheets", "Brak"}, 1, "Brak"},
        {{"pdf", example, out, "--options", "PrRozmiarCzionki=1"}, 2, "PrRozmiarCzionki"},
        {{"pdf", example, out, "--options", "PrNieznana=1"}, 2, "PrNieznana"},
        {{"pdf", example, out, "--options", "PrDziel"}, 2, "użycie"},
        {{"pdf", example}, 2, "użycie"},
        {{"pdf", example, out, "--paper", "B7"}, 2, "B7"},
        {{"pdf", example, out, "--paper", "20x300"}, 2, "20x300"},
        {{"pdf", example, out, "--orientation", "pionowa"}, 2, "landscape"},
        {{"pdf", example, out, "--lpi", "20"}, 2, "lpi"},
        {{"pdf", example, out, "--paper", "A6", "--options", "PrMargLewy=100"}, 2, "marginesach"},
        {{"pdf", folder.Path("brak.spfg4"), out}, 1, ""},
    };
    for (const TFault& fault : faults) {
        const TProgramResult result = Cli(fault.Arguments);
        EXPECT_EQ(result.ExitCode, fault.ExitCode) << result.Err;
        EXPECT_NE(result.Err.find(fault.Message), std::string::npos) << result.Err;
        // out is checked after every case, so a refused run that left a partial file would be
        // caught.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(PdfCommand, PaperOrientationAndLpiShapeThePages) {
    TTempFolder folder;
    const std::string example = kExamples + "przyklad4.spfg4";
    const std::string pdf = folder.Path("sprawozdanie.pdf");
    struct TCase {
        std::vector<std::string> Page;
        const char* Size; // of the first page, in points
    };
    // Sizes are in points; "150x200" is a size in millimetres, and 150 × 72 / 25.4 ≈ 425 and 200 ×
    // 72 / 25.4 ≈ 567 give the expected "425 x 567".
    const TCase cases[] = {
        {{}, "595 x 842"},
        {{"--paper", "A3"}, "842 x 1191"},
        // The balance sheet keeps the upright page its print range sets.
        {{"--paper", "letter", "--orientation", "landscape"}, "612 x 792"},
        {{"--paper", "150x200"}, "425 x 567"},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> arguments = {"pdf", example, pdf, "--sheets", "Bilans"};
        // Each case appends only its paper arguments to the same base command, and each run
        // overwrites pdf.
        arguments.insert(arguments.end(), c.Page.begin(), c.Page.end());
        const TProgramResult result = Cli(arguments);
        ASSERT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_NE(PageSize(pdf, 1).find(c.Size), std::string::npos) << c.Size << ": " << PageSize(pdf, 1);
        EXPECT_NE(PageText(pdf, 1).find("Aktywa razem"), std::string::npos) << c.Size;
        EXPECT_EQ(Tool("qpdf", {"--check", pdf}).ExitCode, 0) << c.Size;
    }

    // At twice the resolution a page holds twice the rows: the statement takes fewer pages, every
    // position still on them.
    const std::string full = kExamples + "przyklad1.spfg1";
    // The default run sets the page count that the denser run must beat.
    ASSERT_EQ(Cli({"pdf", full, pdf}).ExitCode, 0);
    const int pages = PageCount(pdf);
    const TProgramResult dense = Cli({"pdf", full, pdf, "--lpi", "192"});
    ASSERT_EQ(dense.ExitCode, 0) << dense.Err;
    EXPECT_LT(PageCount(pdf), pages);
    // --lpi changes only how many rows fit on a page; the page size stays the default.
    EXPECT_NE(PageSize(pdf, 1).find("595 x 842"), std::string::npos);
    std::string text;
    for (int page = 1; page <= PageCount(pdf); ++page)
        text += PageText(pdf, page);
    // Each label is checked in full with both amounts, so rows that were split or reordered by the
    // denser layout would fail the test.
    for (const char* label : {"AKTYWA RAZEM 565 000,00 520 000,00", "PASYWA RAZEM 565 000,00 520 000,00",
                              "L. Zysk (strata) netto (I–J–K) 35 000,00 26 000,00"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
}

} // namespace
} // namespace bilvor
