#pragma once

#include "editor/output/DrawingSurface.h"

#include <string>

namespace bilvor {

inline constexpr const char* kPdfAuthor = "Sprawozdanie finansowe";

// Writes the pages as a PDF file on the surface's paper, each page in its own orientation, the fonts
// embedded, the title and the author "Sprawozdanie finansowe" in the document's metadata. The file is
// replaced only when the whole document has been written. False, with the reason in error, when it fails.
bool WritePdf(TDrawingSurface& surface, const std::string& path, const std::string& title,
              std::string& error);

} // namespace bilvor
