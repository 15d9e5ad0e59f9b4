#include "editor/formula/NumberDisplay.h"

#include "editor/base/PolishFormat.h"
#include "editor/formula/NumberText.h"

#include <cmath>
#include <cstdio>

namespace bilvor {

namespace {

// Beyond this a double no longer holds every whole number of hundredths.
constexpr double kLargestAmount = 9.0e15;

// Blanks, no-break and narrow no-break spaces (UTF-8) removed.
std::string WithoutBlanks(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' || text[i] == '\t')
            continue;
        if (text.substr(i, 2) == "\xC2\xA0") {
            ++i;
            continue;
        }
        if (text.substr(i, 3) == "\xE2\x80\xAF") {
            i += 2;
            continue;
        }
        result += text[i];
    }
    return result;
}

std::string TwoDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    if (text == "-0.00")
        text = "0.00";
    for (char& c : text)
        if (c == '.')
            c = kDecimalSeparator;
    return text;
}

// Whole hundredths with two decimals, built from the integer: "-1234,05".
std::string HundredthsText(long long hundredths) {
    const unsigned long long magnitude = hundredths < 0 ? 0ULL - static_cast<unsigned long long>(hundredths)
                                                        : static_cast<unsigned long long>(hundredths);
    const unsigned long long cents = magnitude % 100;
    std::string text = (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100) + kDecimalSeparator;
    text += static_cast<char>('0' + cents / 10);
    text += static_cast<char>('0' + cents % 10);
    return text;
}

std::optional<TCanonicalAmount> Canonical(const std::string& text, bool zGroszami, bool truncateVal) {
    const std::string compact = WithoutBlanks(text);
    const std::optional<double> x = compact.empty() ? std::optional<double>(0.0) : ParseLocalNumber(compact);
    if (!x || std::fabs(*x) > kLargestAmount / 100)
        return std::nullopt;
    const double hundredths = zGroszami ? std::nearbyint(*x * 100) : std::nearbyint(*x) * 100;
    const double q = hundredths / 100;
    TCanonicalAmount amount;
    amount.Shown = zGroszami ? HundredthsText(static_cast<long long>(hundredths)) : WholeNumberText(q);
    amount.Val = WholeNumberText(truncateVal ? std::trunc(q * 100) : hundredths);
    return amount;
}

} // namespace

double RoundToWholeUnits(double x) {
    return std::round(x);
}

std::optional<double> ParseLocalNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string dotted(text);
    for (char& c : dotted) {
        if (c == kDecimalSeparator)
            c = '.';
        else if (c == '.')
            return std::nullopt;
    }
    return ParseFloatText(dotted);
}

std::optional<std::string> AmountShownText(std::string_view val, bool zGroszami) {
    const std::optional<double> hundredths = ParseLocalNumber(val);
    if (!hundredths || std::fabs(*hundredths) > kLargestAmount)
        return std::nullopt;
    if (zGroszami)
        return *hundredths == std::trunc(*hundredths) ? HundredthsText(static_cast<long long>(*hundredths))
                                                      : TwoDecimals(*hundredths / 100);
    return WholeNumberText(RoundToWholeUnits(*hundredths / 100));
}

std::optional<TCanonicalAmount> CanonicalAmount(std::string_view shown, bool zGroszami) {
    const char wrong = kDecimalSeparator == ',' ? '.' : ',';
    std::string swapped(shown);
    for (char& c : swapped)
        if (c == wrong)
            c = kDecimalSeparator;
    if (std::optional<TCanonicalAmount> amount = Canonical(swapped, zGroszami, false))
        return amount;
    std::string lastSwapped(shown);
    if (const std::size_t last = lastSwapped.rfind(wrong); last != std::string::npos)
        lastSwapped[last] = kDecimalSeparator;
    return Canonical(lastSwapped, zGroszami, true);
}

std::string ZeroText(bool zGroszami) {
    return zGroszami ? std::string("0") + kDecimalSeparator + "00" : "0";
}

std::string ZeroTextShort(bool zGroszami) {
    return zGroszami ? std::string(1, kDecimalSeparator) + "00" : "";
}

std::string WholeNumberText(double value) {
    if (std::fabs(value) < kLargestAmount && value == std::trunc(value))
        return std::to_string(static_cast<long long>(value));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    const std::string text = buffer;
    return text == "-0" ? "0" : text;
}

} // namespace bilvor
