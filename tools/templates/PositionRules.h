#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor::tools {

// Rules that turn a catalog position into a statement row: its printed numbering and its formula.

struct TTerm {
    int Sign = 1; // +1 or -1
    std::string Symbol;
    bool operator==(const TTerm&) const = default;
};

// The description with the statutory label the symbol gives it: "A." for the first level under the
// root, Roman "I." below a letter, "1." for digits ("1.1." for a digit under a digit), "a)" for a
// letter below a digit, "Ia." for the equity statement's "IA". Descriptions that already carry a
// label or a dash ("– od jednostek powiązanych") and roots ("Aktywa") are returned unchanged.
std::string NumberedDescription(std::string_view symbol, std::string_view description);

// Terms written with symbols: "IA_1+IA_1_1-IA_1_2". Throws std::invalid_argument when malformed.
std::vector<TTerm> ParseTerms(std::string_view terms);

// The formula a label states, such as "Zysk (strata) brutto (C + D - E + F - G)" or
// "(A.III±B.III±C.III)": each letter group names a sibling of the position (a position under the
// same parent) or, failing that, a top-level position; "±" adds. Empty when the label states no
// formula; throws std::invalid_argument when a named position does not exist.
std::vector<TTerm> LabelFormula(std::string_view symbol, std::string_view description,
                                const std::set<std::string>& symbols);

// Whether a group position is the sum of its children. A position whose children only detail part of
// it ("Należności krótkoterminowe, w tym: a) z tytułu dostaw i usług") is an amount of its own: its
// children need not add up to it.
bool SumsItsChildren(std::string_view description);

} // namespace bilvor::tools
