/*
 * Converts numbers to and from text. FloatText rounds a double to 15 significant digits through
 * scientific to_chars, splits that into digits and a decimal exponent, and lays them out as plain
 * digits with kDecimalSeparator or in E form. ParseFloatText takes only what IsFloatText admits,
 * converts the unsigned magnitude with from_chars and, on an out-of-range result, asks
 * LeadingExponent whether the number was too large or too small. IntegerText is a plain to_chars
 * of a 64-bit integer.
 */
#include "editor/formula/NumberText.h"

#include "editor/base/PolishFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace bilvor {

namespace {

constexpr int kSignificantDigits = 15;
// Beyond this an exponent only decides between overflow and underflow.
constexpr long long kExponentCap = 1000000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal exponent of the first significant digit of a number text already known to be well
// formed; nothing when every digit is zero.
std::optional<long long> LeadingExponent(std::string_view text) {
    if (text.front() == '+' || text.front() == '-')
        text.remove_prefix(1);
    const std::size_t exponentPos = std::min(text.find_first_of("eE"), text.size());
    const std::string_view mantissa = text.substr(0, exponentPos);
    const std::size_t pointPos = std::min(mantissa.find('.'), mantissa.size());
    const std::string_view whole = mantissa.substr(0, pointPos);
    // pointPos + 1 is capped because substr throws for a start beyond the size, which happens when
    // the mantissa has no point.
    const std::string_view fraction = mantissa.substr(std::min(pointPos + 1, mantissa.size()));
    // For "0.004" the whole part is all zeros and the fraction's first nonzero digit is at index
    // 2, giving -3; for "12.5E3" the whole part gives 1 and the exponent adds 3, giving 4.
    long long leading = 0;
    if (const std::size_t k = whole.find_first_not_of('0'); k != std::string_view::npos)
        leading = static_cast<long long>(whole.size() - 1 - k);
    else if (const std::size_t f = fraction.find_first_not_of('0'); f != std::string_view::npos)
        leading = -static_cast<long long>(f + 1);
    else
        return std::nullopt;
    long long exponent = 0;
    std::string_view digits = text.substr(std::min(exponentPos + 1, text.size()));
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    for (const char c : digits)
        exponent = std::min(exponent * 10 + (c - '0'), kExponentCap);
    return leading + (negative ? -exponent : exponent);
}

// Accepts "5.", ".5" and "1e+7" but not "." (no mantissa digit), "1e" (no exponent digit) or
// "1.2.3", where the second point stops the loop before the end.
bool IsFloatText(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t mantissaDigits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i]))
            ++mantissaDigits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i == exponentStart)
            return false;
    }
    return i == text.size();
}

} // namespace

std::string FloatText(double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Also catches -0, which compares equal to 0, so zero is never shown with a sign.
    if (value == 0)
        return "0";

    // Scientific form with 15 significant digits gives the rounded digits and the decimal exponent;
    // to_chars does not depend on the C locale.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value),
                                      std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t ePos = scientific.find('e');
    std::string digits;
    // For 1234.5 the scientific text is 1.23450000000000e+03: the mantissa without its point is
    // 123450000000000, trailing zeros leave 12345, and the exponent is 3.
    for (const char c : scientific.substr(0, ePos))
        if (c != '.')
            digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::atoi(std::string(scientific.substr(ePos + 1)).c_str());

    std::string text = value < 0 ? "-" : "";
    // E form: 1e20 gives 1E20, and 1.5e-7 gives 1, the separator, 5, then E-7.
    if (exponent < -5 || exponent >= kSignificantDigits) {
        text += digits[0];
        if (digits.size() > 1)
            text += kDecimalSeparator + digits.substr(1);
        text += 'E';
        if (exponent < 0)
            text += '-';
        text += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        text += "0";
        text += kDecimalSeparator;
        // For 0.00012 the exponent is -4: three zeros follow the separator, then the digits 12.
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    } else {
        const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
        // Exponent 3 means four whole digits, so 12345 splits into 1234 and 5; fewer digits are
        // padded, so 1.2e14 becomes 12 followed by 13 zeros.
        if (digits.size() <= wholeDigits) {
            text += digits;
            text.append(wholeDigits - digits.size(), '0');
        } else {
            text += digits.substr(0, wholeDigits);
            text += kDecimalSeparator;
            text += digits.substr(wholeDigits);
        }
    }
    return text;
}

std::optional<double> ParseFloatText(std::string_view text) {
    if (!IsFloatText(text))
        return std::nullopt;
    const bool negative = text.front() == '-';
    std::string_view magnitude = text;
    // The sign comes off before from_chars, which does not accept a leading plus, and is put back
    // at the end.
    if (text.front() == '+' || text.front() == '-')
        magnitude.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars does not say which way the value left the range.
        const auto exponent = LeadingExponent(text);
        // A positive leading exponent means the value was too large; otherwise it was too small
        // and becomes 0, which still takes the text's sign.
        if (exponent && *exponent > 0)
            return std::nullopt;
        value = 0;
    }
    return negative ? -value : value;
}

std::string IntegerText(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace bilvor
