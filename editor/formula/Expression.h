#pragma once

#include "editor/formula/EExpression.h"
#include "editor/formula/Function.h"
#include "editor/formula/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace bilvor {

// Hands the names the engine does not know to the host. Gets the name in upper case and the
// parenthesised parameters (null when the name stood without parentheses); a node returned that
// takes parameters (a TFunction) takes the list over. Returning null means the name is unknown.
using IdentifierResolver =
    std::function<IValuePtr(const std::string& identifier, std::unique_ptr<TParameterList> parameters)>;

// Deeper formulas are refused, because parsing, reading and releasing a tree recurse once per level;
// a formula of a statement stays far below both limits. Parentheses, unary operators and parameters
// inside one another cost the parser most:
constexpr int kMaxExpressionNesting = 256;
// Levels of the tree, which long chains of operators also add:
constexpr int kMaxExpressionDepth = 2048;

// Parses the whole text into a tree and returns its root; fails with EExpression, leaving nothing
// behind. A byte 0 ends the text.
IValuePtr ParseExpression(std::string_view text, const IdentifierResolver& resolver = {});

} // namespace bilvor
