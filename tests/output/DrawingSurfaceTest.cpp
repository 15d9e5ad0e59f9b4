/*
 * Tests the drawing surface used for printing. TFixedMetrics gives every character the same width,
 * so positions can be worked out by hand. ExpandPageToken fills in {PAGE+n} markers, and WrapLines
 * and BoxHeight break text to a width. TextBox places aligned lines on the current page, and
 * SetPageCaptions sets header and footer texts that CaptionTexts yields for any page.
 */
#include "PrintTestSupport.h"

#include "editor/output/DrawingSurface.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

TEST(DrawingSurface, PageTokenBecomesThePageNumberPlusItsOffset) {
    // The offset may be negative, as in 3 - 1 = 2. A non-numeric offset or a missing closing brace
    // leaves the marker as written.
    EXPECT_EQ(ExpandPageToken("Strona {PAGE+0}", 1), "Strona 1");
    EXPECT_EQ(ExpandPageToken("Strona {PAGE+4}", 1), "Strona 5");
    EXPECT_EQ(ExpandPageToken("{PAGE+-1} z {PAGE+9}", 3), "2 z 12");
    EXPECT_EQ(ExpandPageToken("Strona {PAGE+x}", 3), "Strona {PAGE+x}");
    EXPECT_EQ(ExpandPageToken("Strona {PAGE+2", 3), "Strona {PAGE+2");
}

TEST(DrawingSurface, WrapsAtBlanksBreaksLongWordsAndKeepsLineBreaks) {
    TFixedMetrics metrics;
    TDrawingSurface surface(metrics);
    surface.Clear();
    surface.Font.Size = 1; // 18 units a character
    // Six characters fit in 108 units, so "ala ma" fills the first line. A word longer than the
    // width is cut every three characters. Both \r\n and \n end a line, and a dash followed by
    // blanks keeps its blanks.
    EXPECT_EQ(surface.WrapLines("ala ma kota", 18 * 6), (std::vector<std::string>{"ala ma", "kota"}));
    EXPECT_EQ(surface.WrapLines("abcdefgh", 18 * 3), (std::vector<std::string>{"abc", "def", "gh"}));
    EXPECT_EQ(surface.WrapLines("a\r\nb\nc", 1000), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(surface.WrapLines("\u2013  ", 1000), (std::vector<std::string>{"\u2013  "}));
    // Two lines of 36 units and the inset above and below.
    EXPECT_EQ(surface.BoxHeight("ala ma kota", 18 * 6 + 2 * surface.Inset), 2 * 36 + 2 * surface.Inset);
}

TEST(DrawingSurface, TextBoxesAlignTheirLinesAndTrailingBlanksCount) {
    TFixedMetrics metrics;
    TDrawingSurface surface(metrics);
    surface.Clear();
    surface.Font.Size = 1;
    // The dash with two blanks counts as three characters, so right alignment starts it at 1000
    // minus the inset minus 54. "ab" is 36 units wide and centres at 482. The bottom baseline sits
    // 6 above the lower inset, and the top baseline sits 30 below the upper one.
    surface.TextBox("\u2013  ", EAlignment::Right, EVerticalAlignment::Bottom, 0, 0, 1000, 500);
    surface.TextBox("ab", EAlignment::Centre, EVerticalAlignment::Top, 0, 0, 1000, 500);
    const std::vector<TTextOp>& texts = surface.Pages().front().Texts;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].X, 1000 - surface.Inset - 3 * 18);
    EXPECT_EQ(texts[0].Baseline, 500 - surface.Inset - 6);
    EXPECT_EQ(texts[1].X, (1000 - 36) / 2);
    EXPECT_EQ(texts[1].Baseline, surface.Inset + 30);
}

TEST(DrawingSurface, FooterShowsTheStartNumberOnEveryPageWithoutANewLayout) {
    TFixedMetrics metrics;
    TDrawingSurface surface(metrics);
    surface.Clear();
    surface.NewPage();
    TWorkbook book;
    book.General.Firma = "Firma sp. z o.o.";
    TPrintOptions options;
    // PrPoczStr makes the first page 5. Page 1 then shows 6 without SetPageCaptions being called
    // again, because CaptionTexts numbers each page when it is asked.
    options.PrPoczStr = 5;
    SetPageCaptions(surface, book, options);
    const auto texts = [&](int page) {
        std::vector<std::string> result;
        for (const TTextOp& text : surface.CaptionTexts(page))
            result.push_back(text.Text);
        return result;
    };
    EXPECT_EQ(texts(0), (std::vector<std::string>{"Firma sp. z o.o.", "Strona 5"}));
    EXPECT_EQ(texts(1), (std::vector<std::string>{"Firma sp. z o.o.", "Strona 6"}));
    // Hiding both header and footer leaves no caption text on the page.
    surface.Header.Visible = false;
    surface.Footer.Visible = false;
    EXPECT_TRUE(texts(0).empty());
}

} // namespace
} // namespace bilvor
