#pragma once

#include "editor/output/DrawingSurface.h"

#include <QPageSize>

class QPainter;

namespace bilvor {

// Draws page pageIndex of the surface, header and footer included, with the painter whose device
// pixels are pixelsPerUnit to a hundredth of a millimetre; (0, 0) is the paper's top-left corner.
void PaintPage(QPainter& painter, TDrawingSurface& surface, int pageIndex, double pixelsPerUnit);

// The surface's paper for a printer or a PDF writer.
QPageSize PaperPageSize(const TDrawingSurface& surface);

} // namespace bilvor
