/*
 * Draws one laid-out page of a drawing surface onto any painter, and maps the surface's paper size
 * to a Qt page size. PaintPage sets up a transform from the surface's hundredths of a millimetre
 * to device pixels, shifts by the margins in force, then draws the lines, the page texts and the
 * caption texts in that order, restoring the painter's state at the end.
 */
#include "editor/output/ui/PagePainter.h"

#include "editor/output/ui/QtFontMetrics.h"

#include <QPainter>

#include <cmath>

namespace bilvor {
namespace {

// Fonts are given whole pixels: drawn in tenths of a layout unit, the rounding stays below 0.02 %.
constexpr double kSubUnits = 10.0;
constexpr double kLineWidth = 10.0; // 0.1 mm

} // namespace

void PaintPage(QPainter& painter, TDrawingSurface& surface, int pageIndex, double pixelsPerUnit) {
    const TPrintPage& page = surface.Pages().at(static_cast<std::size_t>(pageIndex));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Every coordinate below is multiplied by kSubUnits, so this scale still gives pixelsPerUnit
    // device pixels per unit overall.
    painter.scale(pixelsPerUnit / kSubUnits, pixelsPerUnit / kSubUnits);
    const TMargins margins = surface.MarginsInForce();
    // The shift comes before the paper-unit scale, so the margins are taken in paper units while
    // the page content is scaled.
    painter.translate(margins.Left * kSubUnits, margins.Top * kSubUnits);
    // At another resolution than 96 the layout units are smaller or larger than on paper.
    const double paperUnitsPerUnit = 1.0 / surface.UnitsPerPaperUnit();
    painter.scale(paperUnitsPerUnit, paperUnitsPerUnit);
    painter.setPen(QPen(Qt::black, kLineWidth * kSubUnits, Qt::SolidLine, Qt::FlatCap));
    for (const TLineOp& line : page.Lines)
        painter.drawLine(QPointF(line.X1 * kSubUnits, line.Y1 * kSubUnits),
                         QPointF(line.X2 * kSubUnits, line.Y2 * kSubUnits));
    const auto drawTexts = [&](const std::vector<TTextOp>& texts) {
        // Starts at -1 for each list, so its first text always sets a font; later texts with the
        // same font skip setFont.
        int current = -1;
        for (const TTextOp& text : texts) {
            if (text.Font != current) {
                const TPrintFont& font = surface.Fonts().at(static_cast<std::size_t>(text.Font));
                painter.setFont(
                    PrintQFont(font.Name, font.Style,
                               static_cast<int>(std::lround(font.Size * kUnitsPerPoint * kSubUnits))));
                current = text.Font;
            }
            painter.drawText(QPointF(text.X * kSubUnits, text.Baseline * kSubUnits),
                             QString::fromStdString(text.Text));
        }
    };
    drawTexts(page.Texts);
    drawTexts(surface.CaptionTexts(pageIndex));
    painter.restore();
}

QPageSize PaperPageSize(const TDrawingSurface& surface) {
    const TPaperSize* known = nullptr;
    // The last paper in the list with exactly these sides supplies the name; a size matching none
    // gets no name from the list.
    for (const TPaperSize& size : PaperSizes())
        if (size.Width == surface.PaperWidth && size.Height == surface.PaperHeight)
            known = &size;
    const QSizeF millimetres(surface.PaperWidth / 100.0, surface.PaperHeight / 100.0);
    return QPageSize(millimetres, QPageSize::Millimeter, known ? QString::fromUtf8(known->Name) : QString(),
                     QPageSize::ExactMatch);
}

} // namespace bilvor
