#pragma once

#include "editor/output/DrawingSurface.h"

#include <QFont>
#include <QFontMetricsF>

#include <map>
#include <memory>
#include <string>

namespace bilvor {

// The print font for drawing and measuring: no hinting and no kerning, so that a line takes exactly
// the sum of its characters' advances at every size and on every device.
QFont PrintQFont(const std::string& family, EFontStyle style, int pixelSize);

// Font measures of the installed fonts ("Arial" is resolved by the system, on Debian to the
// metric-compatible Liberation Sans), taken from a large font so that rounding does not show.
class TQtFontMetrics : public TFontMetrics {
public:
    double Advance(const std::string& family, EFontStyle style, char32_t character) override;
    double Ascent(const std::string& family, EFontStyle style) override;
    double Descent(const std::string& family, EFontStyle style) override;

private:
    QFontMetricsF& Metrics(const std::string& family, EFontStyle style);
    std::map<std::pair<std::string, int>, std::unique_ptr<QFontMetricsF>> Faces;
};

} // namespace bilvor
