#pragma once

#include <string>
#include <string_view>

namespace bilvor {

// An amount text with its integer digits grouped in threes by blanks: "-123456,78" becomes
// "-123 456,78". Texts that are not plain amounts ("###", "–", already grouped) are left alone.
std::string GroupThousands(std::string_view text);

// The leading numbering of an indented row text ("A.", "II.", "1)", a dash) and the rest.
struct TNumberedText {
    std::string Numbering;
    std::string Text;
    friend bool operator==(const TNumberedText&, const TNumberedText&) = default;
};

// Splits off the numbering drawn before the text area of an indented cell: the first word when it
// is at most five characters long and ends in "." or ")", or a lone dash (shown as an en dash).
TNumberedText SplitNumbering(std::string_view text);

} // namespace bilvor
