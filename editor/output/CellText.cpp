/*
 * Formats cell texts for output. GroupThousands inserts blanks between the digit triples of a
 * plain amount. SplitNumbering separates a short leading numbering word, or a dash, from the rest
 * of a row text.
 */
#include "editor/output/CellText.h"

#include "editor/base/PolishFormat.h"
#include "editor/base/Text.h"
#include "editor/base/Utf8.h"

#include <algorithm>

namespace bilvor {
namespace {

constexpr std::string_view kEnDash = "\u2013";

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

bool IsDash(std::string_view text) {
    return text == "-" || text == kEnDash;
}

} // namespace

std::string GroupThousands(std::string_view text) {
    // Example: "-123456,78" gives magnitude "123456,78", digits "123456" and fraction "78".
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view magnitude = negative ? text.substr(1) : text;
    const std::size_t separator = magnitude.find(kDecimalSeparator);
    const std::string_view digits = magnitude.substr(0, separator);
    const std::string_view fraction =
        separator == std::string_view::npos ? std::string_view() : magnitude.substr(separator + 1);
    // The text comes back unchanged when anything but digits appears or there are at most three
    // integer digits, so "1 234", "###" and "999" stay as they are.
    if (!AllDigits(digits) || (separator != std::string_view::npos && !AllDigits(fraction)) ||
        digits.size() <= 3)
        return std::string(text);
    std::string grouped = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A blank goes before each digit that has a multiple of three digits from it to the end.
        // With six digits that is index 3, giving "123 456".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ' ';
        grouped += digits[i];
    }
    if (separator != std::string_view::npos)
        grouped.append(1, kDecimalSeparator).append(fraction);
    return grouped;
}

TNumberedText SplitNumbering(std::string_view text) {
    const std::string trimmed = Trim(text);
    if (IsDash(trimmed))
        return {std::string(kEnDash), {}};
    const std::size_t blank = trimmed.find(' ');
    // The blank must stand at character position 2 to 6, that is after one to five characters.
    const std::size_t blankPosition = blank == std::string::npos ? 0 : Utf8Length(trimmed.substr(0, blank));
    if (blank == std::string::npos || blankPosition < 1 || blankPosition > 5)
        return {{}, trimmed};
    const std::string numbering = trimmed.substr(0, blank);
    const std::string rest = trimmed.substr(blank + 1);
    if (IsDash(numbering))
        return {std::string(kEnDash), rest};
    // Example: "A. Assets" gives {"A.", "Assets"}, while "Total assets" has no numbering and comes
    // back whole in Text.
    if (EndsWith(numbering, ".") || EndsWith(numbering, ")"))
        return {numbering, rest};
    return {{}, trimmed};
}

} // namespace bilvor
