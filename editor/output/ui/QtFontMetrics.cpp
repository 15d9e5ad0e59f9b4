/*
 * Measures installed fonts through Qt for the print layout: each family and style gets one
 * QFontMetricsF, built at a fixed large pixel size and cached, and every measure is scaled from
 * that size to the units of a one-point font.
 */
#include "editor/output/ui/QtFontMetrics.h"

namespace bilvor {
namespace {

constexpr int kMeasuringPixels = 1000;

// A measure of the measuring font in hundredths of a millimetre of a one-point font.
double PerPoint(double pixels) {
    // The measure is divided by the measuring size and multiplied by kUnitsPerPoint; e.g. an
    // advance of 500 pixels at the 1000-pixel size gives half of kUnitsPerPoint.
    return pixels / kMeasuringPixels * kUnitsPerPoint;
}

} // namespace

QFont PrintQFont(const std::string& family, EFontStyle style, int pixelSize) {
    QFont font(QString::fromStdString(family));
    // A pixel size below 1 is raised to 1, since QFont does not take a zero or negative pixel
    // size.
    font.setPixelSize(std::max(pixelSize, 1));
    font.setBold(style == EFontStyle::Bold);
    font.setItalic(style == EFontStyle::Italic);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QFontMetricsF& TQtFontMetrics::Metrics(const std::string& family, EFontStyle style) {
    // operator[] makes an empty slot the first time a family and style are asked for; it is filled
    // once, so later calls reuse the same metrics object.
    auto& slot = Faces[{family, static_cast<int>(style)}];
    if (!slot)
        slot = std::make_unique<QFontMetricsF>(PrintQFont(family, style, kMeasuringPixels));
    return *slot;
}

double TQtFontMetrics::Advance(const std::string& family, EFontStyle style, char32_t character) {
    // Each character is measured alone, so no advance includes kerning with a neighbour.
    return PerPoint(Metrics(family, style).horizontalAdvance(QString::fromUcs4(&character, 1)));
}

double TQtFontMetrics::Ascent(const std::string& family, EFontStyle style) {
    return PerPoint(Metrics(family, style).ascent());
}

double TQtFontMetrics::Descent(const std::string& family, EFontStyle style) {
    return PerPoint(Metrics(family, style).descent());
}

} // namespace bilvor
