/*
 * Derives two things from a catalog position's underscore-separated symbol and its description:
 * the statutory label printed before the description, and the signed terms of a formula written in
 * the description's parentheses. ParseTerms is shared. LabelFormula runs it on the bracket text
 * once dots become underscores, and callers also run it on formulas written with symbols.
 * SumsItsChildren decides from the description text alone. No function keeps state, and malformed
 * formulas and unknown positions throw std::invalid_argument.
 */
#include "tools/templates/PositionRules.h"

#include "editor/base/Text.h"

#include <cctype>
#include <stdexcept>

namespace bilvor::tools {
namespace {

constexpr std::string_view kEnDash = "\xE2\x80\x93";
constexpr std::string_view kPlusMinus = "\xC2\xB1";

bool IsDigits(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Accepts any non-empty run of I, V, X and L without checking numeral order. A lone "I" or "X"
// could also be a letter, and NumberedDescription settles that by the segment's place.
bool IsRoman(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (c != 'I' && c != 'V' && c != 'X' && c != 'L')
            return false;
    return true;
}

bool IsBalanceRoot(std::string_view segment) {
    return segment == "Aktywa" || segment == "Pasywa";
}

bool StartsWithDash(std::string_view text) {
    return StartsWith(text, kEnDash) || StartsWith(text, "-");
}

// "a) ", "A. ", "IV. ", "12. " at the start of a description.
bool HasLabel(std::string_view text) {
    if (text.size() >= 3 && std::islower(static_cast<unsigned char>(text[0])) && text[1] == ')' &&
        text[2] == ' ')
        return true;
    // Otherwise a label is a run of capitals or digits followed by ". ": "IV. x" stops at index 2
    // on '.' with a space after it. A lowercase character ends the run, so "iv. " is not a label.
    std::size_t i = 0;
    while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i])) &&
           !std::islower(static_cast<unsigned char>(text[i])))
        ++i;
    return i > 0 && i + 1 < text.size() && text[i] == '.' && text[i + 1] == ' ';
}

enum class ESegment { Letter, Roman, Number };

} // namespace

std::string NumberedDescription(std::string_view symbol, std::string_view description) {
    // "Aktywa_A_II_1" splits into Aktywa, A, II, 1, and the balance root is then dropped, leaving
    // A, II, 1.
    std::vector<std::string> segments = Split(symbol, '_');
    if (!segments.empty() && IsBalanceRoot(segments.front()))
        segments.erase(segments.begin());
    // A bare root such as "Aktywa" leaves no segments and keeps its description.
    if (segments.empty() || StartsWithDash(description) || HasLabel(description))
        return std::string(description);
    std::vector<ESegment> kinds;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::string& s = segments[i];
        // The first segment is always a letter level. A Roman-looking segment counts as Roman only
        // directly below a letter, so in "A_1_I" the "I" is a letter and prints as "i)".
        if (i == 0)
            kinds.push_back(ESegment::Letter);
        else if (IsDigits(s))
            kinds.push_back(ESegment::Number);
        else if (IsRoman(s) && kinds.back() == ESegment::Letter)
            kinds.push_back(ESegment::Roman);
        else
            kinds.push_back(ESegment::Letter);
    }
    const std::size_t last = segments.size() - 1;
    const std::string& s = segments[last];
    std::string label;
    // Only the last segment is printed, together with its parent when both are digits: "A_II_1_2"
    // gives "1.2." and "A_II_1" gives "1.".
    if (kinds[last] == ESegment::Number) {
        label = s + ".";
        if (last > 0 && kinds[last - 1] == ESegment::Number)
            label = segments[last - 1] + "." + label;
    } else if (kinds[last] == ESegment::Roman || last == 0) {
        // The equity statement's "IA" is printed "Ia.".
        if (s.size() > 1 && s.back() == 'A' && IsRoman(s.substr(0, s.size() - 1)))
            label = s.substr(0, s.size() - 1) + "a.";
        else
            label = s + ".";
    } else {
        // Letters below the first level print in lower case with a parenthesis, so "B_2_C" gives
        // "c)". A deeper "IA" also lands here as "ia)", because IsRoman rejects the A; the "Ia."
        // form above is reached only for a first segment.
        label = ToLower(s) + ")";
    }
    return label + " " + std::string(description);
}

// Walks the text once, alternating between expecting a term and expecting an operator, and skips
// spaces anywhere. A sign applies only to the next term and resets to plus after it, so "-A+B"
// yields (-1, A) and (+1, B).
std::vector<TTerm> ParseTerms(std::string_view terms) {
    std::vector<TTerm> result;
    std::size_t i = 0;
    int sign = 1;
    bool expectSymbol = true;
    while (i < terms.size()) {
        const char c = terms[i];
        if (c == ' ') {
            ++i;
        } else if (c == '+' || c == '-') {
            // A sign before the first term is accepted. Once a term exists, a second operator in a
            // row throws.
            if (expectSymbol && !result.empty())
                throw std::invalid_argument("two operators in a row: " + std::string(terms));
            sign = c == '-' ? -1 : 1;
            expectSymbol = true;
            ++i;
        } else {
            if (!expectSymbol)
                throw std::invalid_argument("missing operator: " + std::string(terms));
            // A term is the longest run of letters, digits and underscores. Any other character
            // leaves it empty and throws.
            std::size_t end = i;
            while (end < terms.size() &&
                   (std::isalnum(static_cast<unsigned char>(terms[end])) || terms[end] == '_'))
                ++end;
            if (end == i)
                throw std::invalid_argument("unexpected character in: " + std::string(terms));
            result.push_back({sign, std::string(terms.substr(i, end - i))});
            sign = 1;
            expectSymbol = false;
            i = end;
        }
    }
    // An empty text gives no terms. A non-empty text holding no term, even one of only spaces,
    // throws here.
    if (expectSymbol && !terms.empty())
        throw std::invalid_argument("formula ends with an operator: " + std::string(terms));
    return result;
}

std::vector<TTerm> LabelFormula(std::string_view symbol, std::string_view description,
                                const std::set<std::string>& symbols) {
    // The kEnDash sequence becomes a plain minus and kPlusMinus becomes a plus before scanning, so
    // ParseTerms sees only + and -.
    const std::string text = ReplaceAll(ReplaceAll(description, kEnDash, "-"), kPlusMinus, "+");
    // The parent is the symbol up to its last underscore, or empty for a symbol without one:
    // "X_C_I" has parent "X_C".
    const std::string parent = symbol.find('_') == std::string_view::npos
                                   ? std::string()
                                   : std::string(symbol.substr(0, symbol.rfind('_')));
    // Bracket groups are tried left to right and the first one that reads as a formula wins.
    // "(strata)" fails on its lower case, and a group with no closing ')' ends the search with no
    // formula.
    std::size_t open = text.find('(');
    while (open != std::string::npos) {
        const std::size_t close = text.find(')', open);
        if (close == std::string::npos)
            break;
        std::string inner;
        for (char c : text.substr(open + 1, close - open - 1))
            if (c != ' ')
                inner += c;
        const bool formulaChars =
            !inner.empty() && inner.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ.+-") == std::string::npos;
        // The operator must come after the first character, so a group such as "(-A)" is not a
        // formula.
        const bool hasOperator = inner.find_first_of("+-", 1) != std::string::npos;
        if (formulaChars && hasOperator && std::isupper(static_cast<unsigned char>(inner[0]))) {
            // Labels mark levels with dots and symbols with underscores, so "A.III+B.III" is
            // parsed as "A_III+B_III".
            std::vector<TTerm> terms = ParseTerms(ReplaceAll(inner, ".", "_"));
            for (TTerm& term : terms) {
                // A sibling is preferred: with parent "P", the term "C" becomes "P_C" when that
                // symbol exists. Otherwise "C" itself must be among the symbols, or the call
                // throws.
                if (!parent.empty() && symbols.count(parent + "_" + term.Symbol))
                    term.Symbol = parent + "_" + term.Symbol;
                else if (!symbols.count(term.Symbol))
                    throw std::invalid_argument("the label of " + std::string(symbol) +
                                                " names no position " + term.Symbol);
            }
            return terms;
        }
        open = text.find('(', close);
    }
    return {};
}

// Matched as a raw substring, so a description containing the phrase anywhere counts as detailing
// only part of its amount.
bool SumsItsChildren(std::string_view description) {
    return description.find("w tym") == std::string_view::npos;
}

} // namespace bilvor::tools
