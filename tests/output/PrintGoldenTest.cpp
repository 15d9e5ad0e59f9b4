/*
 * Checks the print layout of chosen sheets of the example documents against stored text files.
 * Each case loads an example, prepares it for printing and marks only the listed sheets as
 * printed. It then lays out the queue and turns the drawing surface into one line per page
 * heading, text and line. Those lines are compared one by one with the golden file. When
 * BILVOR_UPDATE_GOLDEN is set, the dump is first written over the golden file, so the comparison
 * then checks the file just written.
 */
#include "PrintTestSupport.h"

#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/document/DocumentReader.h"
#include "editor/output/PrintCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace bilvor {
namespace {

// Any style other than bold or italic is written as "normal".
const char* StyleName(EFontStyle style) {
    return style == EFontStyle::Bold ? "bold" : style == EFontStyle::Italic ? "italic" : "normal";
}

// The pages as lines of text: a page heading, then every text (baseline, left end, style, size,
// text) and every line, in drawing order.
std::vector<std::string> Dump(TDrawingSurface& surface) {
    std::vector<std::string> dump;
    for (int index = 0; index < surface.PageCount(); ++index) {
        const TPrintPage& page = surface.Pages()[static_cast<std::size_t>(index)];
        dump.push_back("page " + std::to_string(index + 1) +
                       (page.Orientation == EPageOrientation::Landscape ? " landscape" : " portrait"));
        // The page's own texts come first, then that page's captions, so in the dump captions
        // always follow the body texts and come before the lines.
        std::vector<TTextOp> texts = page.Texts;
        const std::vector<TTextOp> captions = surface.CaptionTexts(index);
        texts.insert(texts.end(), captions.begin(), captions.end());
        for (const TTextOp& text : texts) {
            // Font is an index into the surface's font table; at() throws on an index past its
            // end, which fails the test instead of reading outside the table.
            const TPrintFont& font = surface.Fonts().at(static_cast<std::size_t>(text.Font));
            dump.push_back("text " + std::to_string(text.Baseline) + " " + std::to_string(text.X) + " " +
                           StyleName(font.Style) + " " + std::to_string(font.Size) + " " + text.Text);
        }
        for (const TLineOp& line : page.Lines)
            dump.push_back("line " + std::to_string(line.X1) + " " + std::to_string(line.Y1) + " " +
                           std::to_string(line.X2) + " " + std::to_string(line.Y2));
    }
    return dump;
}

// std::getline drops each newline, so a final "\n" adds no empty last line, while a "\r" before a
// newline would stay at the end of its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Example is a file under data/examples, Kind is passed to PrepareLoadedWorkbook, and Golden is a
// file under tests/output/golden.
struct TGoldenCase {
    const char* Example;
    const char* Kind;
    const char* Sheets; // printed, comma-separated
    const char* Golden;
};

class PrintGolden : public testing::TestWithParam<TGoldenCase> {};

// Layouts of whole sheets of the examples, in the made-up metrics so that they do not depend on the
// installed fonts. BILVOR_UPDATE_GOLDEN=1 writes the files anew; review their difference then.
TEST_P(PrintGolden, SheetsOfTheExamplesAreLaidOutAsBefore) {
    const TGoldenCase& c = GetParam();
    TWorkbook book;
    ASSERT_TRUE(LoadDocumentFile(std::string(BILVOR_SOURCE_DIR) + "/data/examples/" + c.Example, book).Ok());
    PrepareLoadedWorkbook(book, c.Kind);
    TTestLayout layout;
    std::string error;
    ASSERT_TRUE(PreparePrint(book, std::string(BILVOR_SOURCE_DIR) + "/data", true, layout.Queue,
                             layout.Surface, error))
        << error;
    // The comma-separated names become the list of sheets; any name the chooser rejects fails the
    // test with its message.
    ASSERT_TRUE(ChoosePrintedSheets(layout.Queue.Jobs, Split(c.Sheets, ','), error)) << error;
    ASSERT_TRUE(layout.Queue.Layout(layout.Progress));
    const std::vector<std::string> actual = Dump(layout.Surface);

    const std::string path = std::string(BILVOR_SOURCE_DIR) + "/tests/output/golden/" + c.Golden;
    // Only whether the variable is present counts: any value, even an empty one or "0", rewrites
    // the file.
    if (std::getenv("BILVOR_UPDATE_GOLDEN")) {
        std::string text;
        for (const std::string& line : actual)
            text += line + "\n";
        ASSERT_TRUE(WriteFileAtomically(path, text).Ok());
    }
    // The file is read back even right after writing, so an update run also checks what was
    // written.
    const std::optional<std::string> stored = ReadFileBytes(path, error);
    ASSERT_TRUE(stored) << error;
    const std::vector<std::string> expected = Lines(*stored);
    // The shared prefix is compared first and the test stops at the first differing line,
    // reporting it 1-based; the size check then catches lines missing or added at the end.
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << c.Golden << " line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size()) << c.Golden;
}

// Two cases lay out different sheets of the same micro example; the third uses the full example.
INSTANTIATE_TEST_SUITE_P(
    Examples, PrintGolden,
    testing::Values(TGoldenCase{"przyklad4.spfg4", "4", "Bilans", "micro-balance-sheet.txt"},
                    TGoldenCase{"przyklad4.spfg4", "4", "nota_01,nota_02", "micro-notes.txt"},
                    TGoldenCase{"przyklad1.spfg1", "1", "Pasywa", "full-liabilities.txt"}));

} // namespace
} // namespace bilvor
