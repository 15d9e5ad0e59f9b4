/*
 * Implements the string functions of formulas. A TStringExpression holds which function it is and
 * its parameter nodes: ParametersValid checks their count and types, and ValueType says whether
 * the result is String or Integer. ReadString and ReadInteger evaluate the parameters on each read
 * and pass them to the helpers here. Reading a type the function does not produce falls back to
 * TExpression, which converts or fails.
 */
#include "editor/formula/StringExpression.h"

#include "editor/base/Utf8.h"

#include <array>

namespace bilvor {

namespace {

// Indexed by TStringFunction, so the entries must keep the order of that enum.
constexpr std::array<std::string_view, 5> kNames = {"UPPER", "LOWER", "COPY", "POS", "LENGTH"};

// Only the ASCII letters change case; letters with diacritics stay as they are.
std::string MapAsciiCase(std::string text, char from, char to) {
    // Only the 26 codes from..from+25 shift, for example 'a' to 'z' for UPPER. The bytes of
    // multi-byte UTF-8 characters lie outside both ranges and pass through unchanged.
    for (char& c : text)
        if (c >= from && c <= static_cast<char>(from + 25))
            c = static_cast<char>(c - from + to);
    return text;
}

std::string Copy(std::string_view text, std::int64_t start, std::int64_t count) {
    const auto length = static_cast<std::int64_t>(Utf8Length(text));
    // Start is 1-based, and a start below 1 counts as 1. Example: in "héllo" (5 characters), start
    // 2 and count 10 give first 1 and taken 4, so the result is "éllo".
    const std::int64_t first = start < 1 ? 0 : start - 1;
    // A non-positive count, or a start past the last character, yields an empty string.
    if (count <= 0 || first >= length)
        return {};
    const std::int64_t taken = std::min(count, length - first);
    return Utf8Substr(text, static_cast<std::size_t>(first), static_cast<std::size_t>(taken));
}

std::int64_t Pos(std::string_view needle, std::string_view haystack) {
    if (needle.empty())
        return 0;
    // The search works on bytes; the byte offset is then turned into a 1-based character position.
    // Example: "l" in "héllo" is found at byte 3, the prefix "hé" has 2 characters, so POS gives
    // 3. 0 means not found or empty needle.
    const std::size_t found = haystack.find(needle);
    if (found == std::string_view::npos)
        return 0;
    return static_cast<std::int64_t>(Utf8Length(haystack.substr(0, found))) + 1;
}

} // namespace

std::span<const std::string_view> StringFunctionNames() {
    return kNames;
}

TStringExpression::TStringExpression(TStringFunction function, std::unique_ptr<TParameterList> parameters)
    : TFunction(std::move(parameters)), function_(function) {}

bool TStringExpression::ParametersValid() const {
    switch (function_) {
    case TStringFunction::Copy:
        // COPY's start and count must have type Integer itself, not merely be readable as Integer,
        // so a Boolean parameter is refused there.
        return ParameterCount() == 3 && Param(0).CanRead(TValueType::String) &&
               Param(1).ValueType() == TValueType::Integer && Param(2).ValueType() == TValueType::Integer;
    case TStringFunction::Pos:
        return ParameterCount() == 2 && Param(0).CanRead(TValueType::String) &&
               Param(1).CanRead(TValueType::String);
    default:
        return ParameterCount() == 1 && Param(0).CanRead(TValueType::String);
    }
}

TValueType TStringExpression::ValueType() const {
    return function_ == TStringFunction::Pos || function_ == TStringFunction::Length ? TValueType::Integer
                                                                                     : TValueType::String;
}

std::string TStringExpression::ReadString() const {
    switch (function_) {
    case TStringFunction::Upper:
        return MapAsciiCase(Param(0).ReadString(), 'a', 'A');
    case TStringFunction::Lower:
        return MapAsciiCase(Param(0).ReadString(), 'A', 'a');
    case TStringFunction::Copy: {
        // Locals fix the order in which the parameters are read, since the arguments of a single
        // call have no set evaluation order.
        const std::string text = Param(0).ReadString();
        const std::int64_t start = Param(1).ReadInteger();
        return Copy(text, start, Param(2).ReadInteger());
    }
    default:
        // POS and LENGTH produce integers, which the base turns into text.
        return TExpression::ReadString();
    }
}

std::int64_t TStringExpression::ReadInteger() const {
    switch (function_) {
    case TStringFunction::Pos: {
        const std::string needle = Param(0).ReadString();
        return Pos(needle, Param(1).ReadString());
    }
    case TStringFunction::Length:
        return static_cast<std::int64_t>(Utf8Length(Param(0).ReadString()));
    default:
        // UPPER, LOWER and COPY are String-valued, and the base cannot read a String as Integer,
        // so this throws.
        return TExpression::ReadInteger();
    }
}

} // namespace bilvor
