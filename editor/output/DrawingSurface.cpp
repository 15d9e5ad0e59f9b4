/*
 * Builds printed pages as lists of text and line operations. ApplyPageSetup sets paper size,
 * orientation and lines per inch, and the Available sizes derive the area inside the margins.
 * TextBox and Line append operations to the last page, which Clear or NewPage must have created.
 * Fonts are stored once in FontList and referenced by index, while metrics are cached per face and
 * per character so repeated measuring makes no new metric queries. WrapLines and BoxHeight share
 * one wrapping rule, so a measured box height matches what TextBox draws.
 */
#include "editor/output/DrawingSurface.h"

#include "editor/base/Text.h"
#include "editor/base/Utf8.h"

#include <algorithm>
#include <cmath>

namespace bilvor {
namespace {

constexpr int kCaptionGap = 300; // between the header or footer and the area inside the margins

// Breaks at "\r", "\n" or "\r\n", with the pair counting as one break. Example: "a\r\nb" gives "a"
// and "b". A trailing break adds an empty last paragraph, and empty text gives one empty
// paragraph.
std::vector<std::string_view> Paragraphs(std::string_view text) {
    std::vector<std::string_view> paragraphs;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        paragraphs.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    paragraphs.push_back(text.substr(start));
    return paragraphs;
}

std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

// Sizes are in hundredths of a millimetre: A4 is 21000 by 29700, and Letter's 8.5 in × 25.4 =
// 215.9 mm gives 21590. The custom entry's zero size makes ApplyPageSetup use the setup's own
// dimensions.
const std::vector<TPaperSize>& PaperSizes() {
    // ISO sizes in millimetres, the American ones from inches (25.4 mm).
    static const std::vector<TPaperSize> kSizes = {
        {"A3", 29700, 42000},          {"A4", 21000, 29700},          {"A5", 14800, 21000},
        {"A6", 10500, 14800},          {"B5", 17600, 25000},          {"C5", 16200, 22900},
        {"Legal", 21590, 35560},       {"Letter", 21590, 27940},      {kCustomPaper, 0, 0},
        {"B4", 25000, 35300},          {"Envelope_09", 9843, 22543},  {"Envelope_10", 10478, 24130},
        {"Envelope_11", 11430, 26353}, {"Envelope_12", 12065, 27940}, {"Envelope_14", 12700, 29210},
        {"Tabloid", 27940, 43180},     {"Ledger", 43180, 27940},      {"Executive", 18415, 26670},
    };
    return kSizes;
}

const TPaperSize* FindPaperSize(std::string_view name) {
    // Returns the first matching entry, or null when none matches.
    for (const TPaperSize& size : PaperSizes())
        if (EqualsNoCase(size.Name, name))
            return &size;
    return nullptr;
}

void TDrawingSurface::Clear() {
    PageList.clear();
    FontList.clear();
    Saved.clear();
    // Clear always leaves one empty page, so TextBox and Line have a last page to write to.
    NewPage();
}

void TDrawingSurface::NewPage() {
    PageList.push_back({});
    // A new page takes the current DefaultOrientation; later changes to the default do not alter
    // it.
    PageList.back().Orientation = DefaultOrientation;
}

void TDrawingSurface::DropEmptyLastPage() {
    // Only a last page with neither texts nor lines is removed.
    if (!PageList.empty() && PageList.back().Texts.empty() && PageList.back().Lines.empty())
        PageList.pop_back();
}

void TDrawingSurface::DeletePage(int pageIndex) {
    if (pageIndex >= 0 && pageIndex < PageCount())
        PageList.erase(PageList.begin() + pageIndex);
}

int TDrawingSurface::AvailableWidth(EPageOrientation orientation) const {
    // Landscape swaps paper width and height. The result is scaled from paper units by
    // UnitsPerPaperUnit and then rounded.
    const int width = orientation == EPageOrientation::Portrait ? PaperWidth : PaperHeight;
    const TMargins margins = MarginsInForce();
    return static_cast<int>(std::lround((width - margins.Left - margins.Right) * UnitsPerPaperUnit()));
}

int TDrawingSurface::AvailableHeight(EPageOrientation orientation) const {
    const int height = orientation == EPageOrientation::Portrait ? PaperHeight : PaperWidth;
    const TMargins margins = MarginsInForce();
    return static_cast<int>(std::lround((height - margins.Top - margins.Bottom) * UnitsPerPaperUnit()));
}

bool PaperHasRoom(int paperWidth, int paperHeight, const TMargins& margins) {
    // Checking the shorter side against both margin pairs makes the test hold in either
    // orientation.
    const int shorter = std::min(paperWidth, paperHeight);
    return shorter - margins.Left - margins.Right >= kMinPrintArea &&
           shorter - margins.Top - margins.Bottom >= kMinPrintArea;
}

bool TDrawingSurface::HasRoom() const {
    return PaperHasRoom(PaperWidth, PaperHeight, MarginsInForce());
}

void ApplyPageSetup(const TPageSetup& setup, TDrawingSurface& surface) {
    const TPaperSize* size = FindPaperSize(setup.Paper);
    // An unknown name, or the zero-sized custom entry, falls back to the setup's custom width and
    // height.
    const bool known = size && size->Width > 0;
    surface.PaperWidth = known ? size->Width : setup.CustomWidth;
    surface.PaperHeight = known ? size->Height : setup.CustomHeight;
    surface.DefaultOrientation = setup.Orientation;
    // Lines per inch are clamped into kMinLpi..kMaxLpi.
    surface.Lpi = std::clamp(setup.Lpi, kMinLpi, kMaxLpi);
    surface.UsePrinterMargins = setup.UsePrinterMargins;
}

int TDrawingSurface::TopMargin() const {
    return static_cast<int>(std::lround(MarginsInForce().Top * UnitsPerPaperUnit()));
}

void TDrawingSurface::Restore() {
    // With nothing saved, the current font stays as it is.
    if (Saved.empty())
        return;
    Font = Saved.back();
    Saved.pop_back();
}

TDrawingSurface::TFace& TDrawingSurface::Face(const TPrintFont& font) {
    // Faces are keyed by name and style code, since size only scales the metrics; ascent and
    // descent are fetched once per face.
    const std::string key = font.Name + '\t' + std::to_string(static_cast<int>(font.Style));
    auto [it, added] = Faces.try_emplace(key);
    if (added) {
        it->second.Ascent = Metrics.Ascent(font.Name, font.Style);
        it->second.Descent = Metrics.Descent(font.Name, font.Style);
    }
    return it->second;
}

double TDrawingSurface::Width(const TPrintFont& font, std::string_view text) {
    TFace& face = Face(font);
    double width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t character = NextCodePoint(text, pos);
        // Each code point's advance is queried once per face. The summed advances are scaled by
        // the font size once at the end.
        auto [it, added] = face.Advances.try_emplace(character, 0.0);
        if (added)
            it->second = Metrics.Advance(font.Name, font.Style, character);
        width += it->second;
    }
    return width * font.Size;
}

double TDrawingSurface::LineHeight(const TPrintFont& font) {
    const TFace& face = Face(font);
    return (face.Ascent + face.Descent) * font.Size;
}

int TDrawingSurface::TextWidth(std::string_view text) {
    return static_cast<int>(std::lround(Width(Font, text)));
}

int TDrawingSurface::TextHeight() {
    return static_cast<int>(std::lround(LineHeight(Font)));
}

std::vector<std::string> TDrawingSurface::WrapLines(std::string_view text, int width) {
    std::vector<std::string> lines;
    // A paragraph that fits is kept whole, blanks included. A longer one is packed greedily word
    // by word with one space between words. Example: box 100, words 40 wide, space 5: "aa bb"
    // reaches 85, adding "cc" would give 130, so "cc" starts the next line.
    const double space = Width(Font, " ");
    for (const std::string_view paragraph : Paragraphs(text)) {
        if (Width(Font, paragraph) <= width) {
            lines.emplace_back(paragraph);
            continue;
        }
        std::string line;
        double lineWidth = 0;
        for (const std::string& word : Split(paragraph, ' ')) {
            const double wordWidth = Width(Font, word);
            if (!line.empty() && lineWidth + space + wordWidth <= width) {
                line.append(1, ' ').append(word);
                lineWidth += space + wordWidth;
                continue;
            }
            if (!line.empty()) {
                // Trailing spaces are stripped from finished word lines so they do not shift right
                // or centred alignment in TextBox.
                lines.push_back(TrimRight(std::move(line)));
                line.clear();
                lineWidth = 0;
            }
            if (wordWidth <= width) {
                line = word;
                lineWidth = wordWidth;
                continue;
            }
            // A word wider than the box is broken where the box ends.
            for (std::size_t pos = 0; pos < word.size();) {
                const std::size_t start = pos;
                NextCodePoint(word, pos);
                const std::string piece = word.substr(start, pos - start);
                const double pieceWidth = Width(Font, piece);
                if (!line.empty() && lineWidth + pieceWidth > width) {
                    lines.push_back(std::move(line));
                    line.clear();
                    lineWidth = 0;
                }
                line += piece;
                lineWidth += pieceWidth;
            }
        }
        lines.push_back(TrimRight(std::move(line)));
    }
    return lines;
}

int TDrawingSurface::BoxHeight(std::string_view text, int width) {
    // Wraps to the same inner width as TextBox, so the height matches the lines TextBox will draw,
    // with Inset added above and below.
    const std::size_t lines = WrapLines(text, width - 2 * Inset).size();
    return static_cast<int>(std::lround(static_cast<double>(lines) * LineHeight(Font))) + 2 * Inset;
}

int TDrawingSurface::FontIndex(const TPrintFont& font) {
    // Searches from the back and appends a font only when no equal one is stored; indices stay
    // valid until Clear empties the list.
    for (std::size_t i = FontList.size(); i-- > 0;)
        if (FontList[i] == font)
            return static_cast<int>(i);
    FontList.push_back(font);
    return static_cast<int>(FontList.size()) - 1;
}

void TDrawingSurface::TextBox(std::string_view text, EAlignment horizontal, EVerticalAlignment vertical,
                              int left, int top, int right, int bottom) {
    const std::vector<std::string> lines = WrapLines(text, right - left - 2 * Inset);
    const double lineHeight = LineHeight(Font);
    const double block = lineHeight * static_cast<double>(lines.size());
    double lineTop = top + Inset;
    // Top alignment starts Inset below top, bottom alignment ends Inset above bottom, and centring
    // ignores Inset. Example: a 300-unit block in a box from 0 to 1000 starts at 350.
    if (vertical == EVerticalAlignment::Centre)
        lineTop = top + (bottom - top - block) / 2;
    else if (vertical == EVerticalAlignment::Bottom)
        lineTop = bottom - Inset - block;
    const double ascent = Face(Font).Ascent * Font.Size;
    const int font = FontIndex(Font);
    for (const std::string& line : lines) {
        // Blank lines take up their height but produce no text operation.
        if (TrimView(line).empty()) {
            lineTop += lineHeight;
            continue;
        }
        const double width = Width(Font, line);
        double x = left + Inset;
        if (horizontal == EAlignment::Right)
            x = right - Inset - width;
        else if (horizontal == EAlignment::Centre)
            x = left + (right - left - width) / 2;
        PageList.back().Texts.push_back(
            {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(lineTop + ascent)), font, line});
        lineTop += lineHeight;
    }
}

void TDrawingSurface::Line(int x1, int y1, int x2, int y2) {
    PageList.back().Lines.push_back({x1, y1, x2, y2});
}

void TDrawingSurface::CaptionLine(std::vector<TTextOp>& texts, const TPageCaptions& captions, int baseline,
                                  int pageIndex) {
    if (!captions.Visible)
        return;
    const TPrintFont font{CaptionFont, CaptionSize, EFontStyle::Normal};
    const int width = AvailableWidth(PageList.at(static_cast<std::size_t>(pageIndex)).Orientation);
    const int index = FontIndex(font);
    const std::string* parts[] = {&captions.Left, &captions.Centre, &captions.Right};
    for (int part = 0; part < 3; ++part) {
        // Captions number pages from 1, so pageIndex 0 expands as page 1.
        const std::string text = ExpandPageToken(*parts[part], pageIndex + 1);
        if (TrimView(text).empty())
            continue;
        const double textWidth = Width(font, text);
        // The left, centre and right parts align to the start, middle and end of the available
        // width.
        const double x = part == 0 ? 0.0 : part == 1 ? (width - textWidth) / 2 : width - textWidth;
        texts.push_back({static_cast<int>(std::lround(x)), baseline, index, text});
    }
}

std::vector<TTextOp> TDrawingSurface::CaptionTexts(int pageIndex) {
    std::vector<TTextOp> texts;
    const TPrintFont font{CaptionFont, CaptionSize, EFontStyle::Normal};
    const TFace& face = Face(font);
    const int descent = static_cast<int>(std::lround(face.Descent * CaptionSize));
    const int ascent = static_cast<int>(std::lround(face.Ascent * CaptionSize));
    // PageList.at throws for an index that has no page.
    const int height = AvailableHeight(PageList.at(static_cast<std::size_t>(pageIndex)).Orientation);
    // The header baseline sits kCaptionGap plus the descent above the area, so its descenders end
    // one gap away. The footer baseline sits the gap plus the ascent below the area's height.
    CaptionLine(texts, Header, -kCaptionGap - descent, pageIndex);
    CaptionLine(texts, Footer, height + kCaptionGap + ascent, pageIndex);
    return texts;
}

std::string ExpandPageToken(std::string_view caption, int pageNumber) {
    constexpr std::string_view kToken = "{PAGE+";
    std::string result;
    std::size_t pos = 0;
    while (true) {
        const std::size_t start = caption.find(kToken, pos);
        const std::size_t end = start == std::string_view::npos ? start : caption.find('}', start);
        // Example: "Page {PAGE+0}" on page 3 gives "Page 3", and "{PAGE+1}" gives 4. A token with
        // no closing brace, or with an offset ParseInteger rejects, ends expansion; the rest is
        // copied unchanged, later tokens included.
        const auto offset =
            end == std::string_view::npos
                ? std::nullopt
                : ParseInteger(caption.substr(start + kToken.size(), end - start - kToken.size()));
        if (!offset) {
            result.append(caption.substr(pos));
            return result;
        }
        result.append(caption.substr(pos, start - pos)).append(std::to_string(pageNumber + *offset));
        pos = end + 1;
    }
}

} // namespace bilvor
