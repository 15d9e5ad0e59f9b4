/*
 * Converts one parameter to another value type. The text parsers turn strings into integers,
 * floats and Booleans. TTypeCast checks at construction that the cast is allowed and records the
 * parameter's type. Each Read method converts only when asked for the target type, choosing how to
 * read the parameter from the recorded source type; reads of other types go to TExpression's
 * conversions of the target.
 */
#include "editor/formula/TypeCast.h"

#include "editor/base/Text.h"
#include "editor/formula/Arithmetic.h"
#include "editor/formula/EExpression.h"
#include "editor/formula/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace bilvor {

namespace {

// Float-to-Boolean threshold: only magnitudes above this read as true.
constexpr double kBooleanEpsilon = 1e-30;
constexpr std::size_t kMaxHexDigits = 16;

// Codes 1 to 32, the control characters and space, count as leading blanks.
bool IsBlank(char c) {
    return c >= 1 && c <= 32;
}

std::optional<std::uint64_t> ParseMagnitude(std::string_view digits, int base) {
    if (digits.empty())
        return std::nullopt;
    if (base == 16) {
        // Leading zeros do not count toward the 16-digit limit of a 64-bit hexadecimal value, so
        // "000000000000000000FF" is accepted.
        const std::size_t significant = digits.find_first_not_of('0');
        if (significant != std::string_view::npos && digits.size() - significant > kMaxHexDigits)
            return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // The digits must be consumed entirely, so trailing blanks or letters fail, and a decimal
    // value beyond 64 bits makes from_chars report an error.
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    text.remove_prefix(i);
    int base = 10;
    // "$FF" and "0xFF" both select base 16; a lone prefix leaves empty digits, which
    // ParseMagnitude refuses.
    if (StartsWith(text, "$")) {
        base = 16;
        text.remove_prefix(1);
    } else if (StartsWithNoCase(text, "0x")) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars would take a sign of its own.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        return std::nullopt;
    const auto magnitude = ParseMagnitude(text, base);
    if (!magnitude)
        return std::nullopt;
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    if (base == 16) {
        // Sixteen hexadecimal digits are the two's complement of the 64-bit value.
        const auto value = static_cast<std::int64_t>(*magnitude);
        if (negative && value == std::numeric_limits<std::int64_t>::min())
            return std::nullopt;
        return negative ? -value : value;
    }
    // A decimal magnitude of exactly 2^63 passes only with a minus sign, giving the minimum
    // "-9223372036854775808"; "9223372036854775808" is refused.
    if (*magnitude > kLimit || (*magnitude == kLimit && !negative))
        return std::nullopt;
    if (*magnitude == kLimit)
        return std::numeric_limits<std::int64_t>::min();
    const auto value = static_cast<std::int64_t>(*magnitude);
    return negative ? -value : value;
}

} // namespace

std::int64_t TextToInteger(const std::string& text) {
    const auto value = ParseWholeNumber(text);
    if (!value)
        throw EExpression("Cannot convert " + text + " to integer");
    return *value;
}

double TextToFloat(const std::string& text) {
    const auto value = ParseFloatText(text);
    if (!value)
        throw EExpression("Cannot convert " + text + " to float");
    return *value;
}

bool TextToBoolean(const std::string& text) {
    // Case is ignored by uppercasing first, and the error message quotes the uppercased text.
    const std::string upper = ToUpper(text);
    if (upper == "TRUE")
        return true;
    if (upper == "FALSE")
        return false;
    throw EExpression("Cannot convert " + upper + " to Boolean");
}

TTypeCast::TTypeCast(TValueType target, std::unique_ptr<TParameterList> parameters)
    : TFunction(std::move(parameters)), target_(target) {
    // Enumerated targets are refused outright, and a cast needs exactly one parameter.
    if (target == TValueType::Enumerated)
        throw EExpression("Cannot cast to enumerated");
    if (ParameterCount() != 1)
        throw EExpression("Invalid parameters to typecast");
    // The source type is taken once here, so later reads rely on the parameter keeping the type it
    // had when the cast was built.
    source_ = Param(0).ValueType();
    const bool objectTarget = target == TValueType::Object;
    const bool objectSource = source_ == TValueType::Object;
    // An Object converts only to Object or String, and only an Object converts to Object.
    if ((objectTarget && !objectSource) || (objectSource && !objectTarget && target != TValueType::String))
        throw EExpression("Type " + std::string(ValueTypeText(target)) + " is incompatible with type " +
                          std::string(ValueTypeText(source_)));
}

std::string TTypeCast::ReadString() const {
    if (target_ != TValueType::String)
        return TExpression::ReadString();
    // Every allowed source is read as text through the parameter's own ReadString.
    return Param(0).ReadString();
}

double TTypeCast::ReadFloat() const {
    if (target_ != TValueType::Float)
        return TExpression::ReadFloat();
    // A String source is parsed with TextToFloat; the other sources convert through the
    // parameter's own ReadFloat.
    if (source_ == TValueType::String)
        return TextToFloat(Param(0).ReadString());
    return Param(0).ReadFloat();
}

std::int64_t TTypeCast::ReadInteger() const {
    if (target_ != TValueType::Integer)
        return TExpression::ReadInteger();
    if (source_ == TValueType::String)
        return TextToInteger(Param(0).ReadString());
    // Float sources go through TruncateToInteger instead of the parameter's ReadInteger.
    if (source_ == TValueType::Float)
        return TruncateToInteger(Param(0).ReadFloat());
    return Param(0).ReadInteger();
}

bool TTypeCast::ReadBoolean() const {
    if (target_ != TValueType::Boolean)
        return TExpression::ReadBoolean();
    switch (source_) {
    case TValueType::String:
        return TextToBoolean(Param(0).ReadString());
    case TValueType::Float:
        // Example: 1e-40 reads false and -0.5 reads true.
        return std::fabs(Param(0).ReadFloat()) > kBooleanEpsilon;
    case TValueType::Integer:
        return Param(0).ReadInteger() != 0;
    default:
        // Boolean and Enumerated sources read their own Boolean.
        return Param(0).ReadBoolean();
    }
}

THostObjectPtr TTypeCast::ReadObject() const {
    if (target_ != TValueType::Object)
        return TExpression::ReadObject();
    return Param(0).ReadObject();
}

} // namespace bilvor
