#pragma once

#include "editor/document/Workbook.h"
#include "editor/output/ScreenCell.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bilvor {

// Positions and sizes on paper are whole hundredths of a millimetre.
constexpr int kA4Width = 21000;
constexpr int kA4Height = 29700;
constexpr double kUnitsPerPoint = 2540.0 / 72.0;

enum class EFontStyle { Normal, Bold, Italic };
enum class EPageOrientation { Portrait, Landscape };

struct TPrintFont {
    std::string Name = "Arial";
    int Size = 8; // points
    EFontStyle Style = EFontStyle::Normal;
    friend bool operator==(const TPrintFont&, const TPrintFont&) = default;
};

// The one source of font measures for the layout, the preview, the printer and the PDF. Measures are
// those of a one-point font, in hundredths of a millimetre, without hinting or kerning, so that they
// grow in proportion to the size and the drawn text takes exactly the measured width.
class TFontMetrics {
public:
    virtual ~TFontMetrics() = default;
    virtual double Advance(const std::string& family, EFontStyle style, char32_t character) = 0;
    virtual double Ascent(const std::string& family, EFontStyle style) = 0;
    virtual double Descent(const std::string& family, EFontStyle style) = 0;
};

// One line of text with its left end on the baseline.
struct TTextOp {
    int X = 0;
    int Baseline = 0;
    int Font = 0; // index into TDrawingSurface::Fonts()
    std::string Text;
};

struct TLineOp {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
};

// A laid-out page: what is drawn on it, relative to the top-left corner of the area inside the
// margins.
struct TPrintPage {
    EPageOrientation Orientation = EPageOrientation::Portrait;
    std::vector<TTextOp> Texts;
    std::vector<TLineOp> Lines;
};

// Header and footer captions. "{PAGE+n}" in a caption becomes the page's number (from 1) plus n.
struct TPageCaptions {
    std::string Left;
    std::string Centre;
    std::string Right;
    bool Visible = true;
};

struct TMargins {
    int Left = 1499;
    int Top = 1270;
    int Right = 1000;
    int Bottom = 1270;
    friend bool operator==(const TMargins&, const TMargins&) = default;
};

// A paper size of the list "Rozmiar kartki:", upright. The size of "Custom" is the user's.
struct TPaperSize {
    const char* Name;
    int Width; // hundredths of a millimetre
    int Height;
};

inline constexpr const char* kCustomPaper = "Custom";
inline constexpr int kDefaultLpi = 96;
inline constexpr int kMinLpi = 48;
inline constexpr int kMaxLpi = 384;
inline constexpr int kMinPrintArea = 2000; // on paper, in either direction
inline constexpr const char* kNoRoomOnPaper =
    "Przy tych marginesach na kartce zostaje mniej niż 2 cm na wydruk. Zmniejsz marginesy albo wybierz "
    "większą kartkę.";

// The paper sizes in the order the list offers them.
const std::vector<TPaperSize>& PaperSizes();
// The size of that name (any case); nullptr for an unknown name.
const TPaperSize* FindPaperSize(std::string_view name);

// The area inside the margins of a paper is at least kMinPrintArea across and down, upright and
// turned.
bool PaperHasRoom(int paperWidth, int paperHeight, const TMargins& margins);

// The page settings of the print dialog that no document keeps; they last while the editor runs.
struct TPageSetup {
    std::string Paper = "A4";   // a name of PaperSizes()
    int CustomWidth = kA4Width; // the paper "Custom", upright
    int CustomHeight = kA4Height;
    EPageOrientation Orientation = EPageOrientation::Portrait; // of the pages whose sheet sets none
    int Lpi = kDefaultLpi;
    bool UsePrinterMargins = false; // "użyj marginesów drukarki"
};

// The pages of a print layout, recorded as drawing operations to be replayed unchanged into the
// preview, the printer and a PDF file.
class TDrawingSurface {
public:
    explicit TDrawingSurface(TFontMetrics& metrics) : Metrics(metrics) {}

    // Paper upright, margins of every page in hundredths of a millimetre on paper.
    int PaperWidth = kA4Width;
    int PaperHeight = kA4Height;
    TMargins Margins;
    // What the printer cannot print on; they become the margins when UsePrinterMargins is set.
    TMargins PrinterMargins{0, 0, 0, 0};
    bool UsePrinterMargins = false;
    // Dots per inch at which a page is drawn on paper: at 96 a layout unit is a hundredth of a
    // millimetre; at more, the area inside the margins holds more units, drawn smaller.
    int Lpi = kDefaultLpi;
    EPageOrientation DefaultOrientation = EPageOrientation::Portrait;
    int Inset = 50; // inner margin of every text box, on all four sides

    TPageCaptions Header;
    TPageCaptions Footer;
    std::string CaptionFont = "Arial";
    int CaptionSize = 8;

    // Removes every page and starts one empty page.
    void Clear();
    void NewPage();
    int PageCount() const { return static_cast<int>(PageList.size()); }
    const std::vector<TPrintPage>& Pages() const { return PageList; }
    const std::vector<TPrintFont>& Fonts() const { return FontList; }
    // Drops the last page when nothing was drawn on it.
    void DropEmptyLastPage();
    // Removes one laid-out page (0-based); the pages after it move up and are numbered anew.
    void DeletePage(int pageIndex);

    // The margins the pages are laid out in, on paper.
    TMargins MarginsInForce() const { return UsePrinterMargins ? PrinterMargins : Margins; }
    // Layout units per hundredth of a millimetre on paper.
    double UnitsPerPaperUnit() const { return static_cast<double>(Lpi) / kDefaultLpi; }

    EPageOrientation Orientation() const { return PageList.back().Orientation; }
    void SetOrientation(EPageOrientation orientation) { PageList.back().Orientation = orientation; }
    int AvailableWidth() const { return AvailableWidth(Orientation()); }
    int AvailableHeight() const { return AvailableHeight(Orientation()); }
    int AvailableWidth(EPageOrientation orientation) const;
    int AvailableHeight(EPageOrientation orientation) const;
    int TopMargin() const;
    // The area inside the margins is at least kMinPrintArea across and down in both orientations.
    bool HasRoom() const;

    // Drawing state.
    TPrintFont Font;
    void Save() { Saved.push_back(Font); }
    void Restore();

    // Width and height of one line in the current font.
    int TextWidth(std::string_view text);
    int TextHeight();
    // Height of the text word-wrapped in a box of that width, the inset included.
    int BoxHeight(std::string_view text, int width);
    // The text word-wrapped in the box, aligned in it.
    void TextBox(std::string_view text, EAlignment horizontal, EVerticalAlignment vertical, int left, int top,
                 int right, int bottom);
    void Line(int x1, int y1, int x2, int y2);

    // The lines of the text as they are wrapped at that width (the inset not counted).
    std::vector<std::string> WrapLines(std::string_view text, int width);

    // Header and footer of a page (0-based), placed in the top and bottom margins.
    std::vector<TTextOp> CaptionTexts(int pageIndex);

private:
    struct TFace {
        std::unordered_map<char32_t, double> Advances;
        double Ascent = 0;
        double Descent = 0;
    };
    TFace& Face(const TPrintFont& font);
    double Width(const TPrintFont& font, std::string_view text);
    double LineHeight(const TPrintFont& font);
    int FontIndex(const TPrintFont& font);
    void CaptionLine(std::vector<TTextOp>& texts, const TPageCaptions& captions, int baseline, int pageIndex);

    TFontMetrics& Metrics;
    std::vector<TPrintPage> PageList;
    std::vector<TPrintFont> FontList;
    std::vector<TPrintFont> Saved;
    std::unordered_map<std::string, TFace> Faces;
};

// Paper, default orientation, resolution and choice of margins of the surface from the settings.
void ApplyPageSetup(const TPageSetup& setup, TDrawingSurface& surface);

// The caption with "{PAGE+n}" replaced by the page number plus n.
std::string ExpandPageToken(std::string_view caption, int pageNumber);

} // namespace bilvor
