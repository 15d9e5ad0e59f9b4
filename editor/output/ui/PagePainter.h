#pragma once

#include "editor/output/DrawingSurface.h"

class QPainter;

namespace bilvor {

// Draws page pageIndex of the surface, header and footer included, with the painter whose device
// pixels are pixelsPerUnit to a hundredth of a millimetre; (0, 0) is the paper's top-left corner.
void PaintPage(QPainter& painter, TDrawingSurface& surface, int pageIndex, double pixelsPerUnit);

} // namespace bilvor
