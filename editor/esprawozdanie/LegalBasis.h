#pragma once

#include <string>
#include <string_view>

namespace bilvor {

// A legal-basis reference split into article ("art."), paragraph ("ust."), point ("pkt") and
// letter ("lit.").
struct TLegalBasisParts {
    std::string Article;
    std::string Paragraph;
    std::string Point;
    std::string Letter;

    bool operator==(const TLegalBasisParts&) const = default;
};

// Splits a reference such as "art. 12 ust. 4 pkt 3 lit. a" into "12", "4", "3", "a". The
// abbreviations are removed wherever they occur, also inside words, and the remaining blank-separated
// parts are taken in order; anything after the fourth part is ignored.
TLegalBasisParts LegalBasisParts(std::string_view text);

} // namespace bilvor
