#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bilvor {

// A Float in the general format: at most 15 significant digits, no trailing zeros, the Polish
// decimal comma, no grouping; exponent form (1E20, 1,5E-7) when the decimal exponent is below -5 or
// at least 15.
std::string FloatText(double value);

// A decimal number with "." as separator whatever the locale: optional sign, digits with at most one
// ".", optional exponent with optional sign, nothing around it. Nothing when the text is not of that
// form or its value is beyond a double; a value too small for a double is 0.
std::optional<double> ParseFloatText(std::string_view text);

// Plain decimal digits with a leading "-" when negative.
std::string IntegerText(std::int64_t value);

} // namespace bilvor
