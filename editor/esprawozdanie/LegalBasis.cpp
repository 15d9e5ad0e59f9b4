#include "editor/esprawozdanie/LegalBasis.h"

#include "editor/base/Text.h"

namespace bilvor {

TLegalBasisParts LegalBasisParts(std::string_view text) {
    std::string plain = ReplaceAll(ToLower(text), ".", "");
    for (const char* abbreviation : {"art", "ust", "pkt", "lit"})
        plain = ReplaceAll(plain, abbreviation, "");
    // Two passes, as stored references were written: a longer run of blanks leaves an empty part.
    for (int pass = 0; pass < 2; ++pass)
        plain = ReplaceAll(plain, "  ", " ");
    plain = Trim(plain) + " ";

    // A part is taken only when a blank ends it; the blank appended above ends the last one. The
    // trimmed text never starts with a blank, so the article is empty only for an empty reference.
    TLegalBasisParts parts;
    std::string* targets[] = {&parts.Article, &parts.Paragraph, &parts.Point, &parts.Letter};
    std::size_t start = 0;
    for (std::string* target : targets) {
        const std::size_t blank = plain.find(' ', start);
        if (blank == std::string::npos)
            break;
        *target = plain.substr(start, blank - start);
        start = blank + 1;
    }
    return parts;
}

} // namespace bilvor
