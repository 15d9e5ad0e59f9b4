#include "editor/formula/NormaliseFormulaLine.h"

#include "editor/base/Text.h"

#include <utility>

namespace bilvor {
namespace {

// Cells of the former options sheet and the named values that replaced them.
constexpr std::pair<std::string_view, std::string_view> kOptionCells[] = {
    {"RANGE('OPCJE!A1')", "ROKA"},    {"RANGE('OPCJE!B1')", "ROKB"},    {"RANGE('OPCJE!C1')", "MIASTO"},
    {"RANGE('OPCJE!D1')", "DZISIAJ"}, {"RANGE('OPCJE!E1')", "DZISIAJ"}, {"RANGE('OPCJE!F1')", "DZISIAJROK"},
    {"RANGE('OPCJE!G1')", "FIRMA"},   {"RANGE('OPCJE!K1')", "PODATEK"},
};

// Replaces every occurrence of an upper-case pattern found in the text without regard to case.
std::string ReplaceNoCase(const std::string& text, const std::string& upperText, std::string_view pattern,
                          std::string_view replacement) {
    if (upperText.find(pattern) == std::string::npos)
        return text;
    std::string out;
    std::size_t start = 0;
    for (std::size_t found; (found = upperText.find(pattern, start)) != std::string::npos;) {
        out.append(text, start, found - start);
        out.append(replacement);
        start = found + pattern.size();
    }
    out.append(text, start);
    return out;
}

// Where an upper-case ASCII pattern begins in the text without regard to case: where ToUpper(text)
// holds it, since the case mapping gives ASCII bytes only for ASCII ones. No copy of the text.
std::size_t FindNoCase(std::string_view text, std::string_view pattern, std::size_t from) {
    for (std::size_t at = from; at + pattern.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < pattern.size() &&
               (text[at + i] >= 'a' && text[at + i] <= 'z' ? text[at + i] - ('a' - 'A') : text[at + i]) ==
                   pattern[i])
            ++i;
        if (i == pattern.size())
            return at;
    }
    return std::string_view::npos;
}

} // namespace

// Positions found in the upper-cased text are valid in the original: the case mapping keeps the
// length of every character.
std::string NormaliseFormulaLine(std::string_view line, std::string_view sheetName) {
    std::string text(line);
    if (FindNoCase(text, "OPCJE!", 0) != std::string_view::npos) {
        std::string upper = ToUpper(text);
        for (const auto& [cell, name] : kOptionCells) {
            text = ReplaceNoCase(text, upper, cell, name);
            upper = ToUpper(text);
        }
    }
    if (sheetName.empty() || FindNoCase(text, "RANGE(", 0) == std::string_view::npos)
        return text;

    std::string out;
    out.reserve(text.size() + 32);
    std::size_t start = 0;
    for (std::size_t found; (found = FindNoCase(text, "RANGE(", start)) != std::string_view::npos;) {
        const std::size_t inside = found + 6;
        const std::size_t close = text.find(')', inside);
        const std::size_t end = close == std::string::npos ? text.size() : close;
        out.append(text, start, inside - start);
        // A sheet name holding ")" would otherwise be inserted again on every load.
        const std::size_t bang = inside + 1 + sheetName.size();
        const bool named = inside < end && bang < text.size() &&
                           text.compare(inside + 1, sheetName.size(), sheetName) == 0 && text[bang] == '!';
        if (inside < end && !named && text.find('!', inside) >= end) {
            out += '\'';
            out.append(sheetName);
            out += '!';
            out.append(text, inside + 1, end - inside - 1);
        } else {
            out.append(text, inside, end - inside);
        }
        start = end;
    }
    out.append(text, start);
    return out;
}

} // namespace bilvor
