#pragma once

#include <stdexcept>
#include <string>

namespace bilvor {

// Every error of the expression engine: syntax, types, conversions and arithmetic. The caller
// decides what to show; the message is the engine's own English text.
class EExpression : public std::runtime_error {
public:
    explicit EExpression(const std::string& message) : std::runtime_error(message) {}
};

} // namespace bilvor
