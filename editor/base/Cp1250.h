#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bilvor {

// Windows-1250, the code page of documents, catalogs and print-range files.
// Bytes the code page leaves undefined decode to U+FFFD.
std::string Cp1250ToUtf8(std::string_view bytes);

struct TEncodeResult {
    std::string Bytes;
    // Characters that Windows-1250 cannot hold, in order of appearance (UTF-8), empty when all fit.
    std::string Unencodable;
    bool Ok() const { return Unencodable.empty(); }
};

// Encodes UTF-8 text; characters outside the code page become '?' in Bytes and are listed in
// Unencodable, so that a caller can refuse the text instead of losing characters silently.
TEncodeResult Utf8ToCp1250(std::string_view utf8);
// The same, converting in the text's own buffer, so that a large document is not held twice.
TEncodeResult Utf8ToCp1250InPlace(std::string text);

// True when every character of the UTF-8 text can be written in Windows-1250.
bool FitsCp1250(std::string_view utf8);

} // namespace bilvor
