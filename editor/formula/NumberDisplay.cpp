/*
 * Reads and writes the texts of amount cells. ReadAmount tries ShownAmount first for text already
 * in shown form. Otherwise it strips blanks, rejects formulas, splits whole and fraction by the
 * comma and dot rules, removes thousand grouping and rounds in integers. The result is both Val in
 * hundredths and Shown. AmountShownText goes the other way, from stored hundredths through
 * WholeOrLocalNumber to shown text, while ParseLocalNumber and ShownNumber read decimal-comma text
 * into doubles.
 */
#include "editor/formula/NumberDisplay.h"

#include "editor/base/PolishFormat.h"
#include "editor/document/Workbook.h"
#include "editor/formula/NumberText.h"

#include <cmath>
#include <cstdio>

namespace bilvor {

namespace {

// Beyond this a double no longer holds every whole number of hundredths.
constexpr double kLargestAmount = 9.0e15;

std::string TwoDecimals(double value) {
    char buffer[64];
    // The dot printed by "%.2f" is swapped for kDecimalSeparator below; a small negative such as
    // -0.004 prints as "-0.00", which is shown as zero.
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
    // The negation is done in unsigned arithmetic, so even the most negative long long gets its
    // magnitude without overflow.
    const unsigned long long magnitude = hundredths < 0 ? 0ULL - static_cast<unsigned long long>(hundredths)
                                                        : static_cast<unsigned long long>(hundredths);
    const unsigned long long cents = magnitude % 100;
    // For -123405 the magnitude is 123405, giving "-1234", the separator, "0" and "5"; for -5 it
    // gives "-0" with "05".
    std::string text = (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100) + kDecimalSeparator;
    text += static_cast<char>('0' + cents / 10);
    text += static_cast<char>('0' + cents % 10);
    return text;
}

// An empty text counts as all digits, so callers test emptiness separately.
bool AllDigits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The whole part of an amount with dots grouping thousands: "1.234.567" gives "1234567"; nothing
// when a group is not three digits after a first one of one to three.
std::optional<std::string> UngroupedDigits(std::string_view whole) {
    std::string digits;
    std::size_t groupStart = 0;
    // "1.234.567" splits into "1", "234" and "567". "1234.567" fails on its first group, "1.23"
    // fails on a short group, and "1." or "1..234" fail on an empty group.
    for (std::size_t dot = whole.find('.');; dot = whole.find('.', groupStart)) {
        const std::string_view group =
            whole.substr(groupStart, dot == std::string_view::npos ? dot : dot - groupStart);
        const bool first = groupStart == 0;
        if (!AllDigits(group) || group.empty() || (first ? group.size() > 3 : group.size() != 3))
            return std::nullopt;
        digits += group;
        if (dot == std::string_view::npos)
            return digits;
        groupStart = dot + 1;
    }
}

// The text number display shows for an amount ("-1234,05", or "-1234" without grosze), read without
// the copies of the general reading: most amount cells hold it already. Nothing for any other text.
std::optional<TCanonicalAmount> ShownAmount(std::string_view text, bool zGroszami) {
    // Thirteen whole digits times 100 plus 99 stays within kLargestAmountHundredths.
    constexpr std::size_t kWholeDigits = 13;
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view whole = text.substr(negative ? 1 : 0);
    std::string_view cents;
    if (zGroszami) {
        // With grosze the text needs a whole digit, the separator and exactly two digits, so
        // "5,00" is the shortest accepted.
        if (whole.size() < 4 || whole[whole.size() - 3] != kDecimalSeparator)
            return std::nullopt;
        cents = whole.substr(whole.size() - 2);
        whole.remove_suffix(3);
    }
    // A leading zero such as "01,00" is refused, so only the exact shown form passes here; other
    // forms go to the general reading.
    if (whole.empty() || whole.size() > kWholeDigits || (whole.front() == '0' && whole.size() > 1) ||
        !AllDigits(whole) || !AllDigits(cents))
        return std::nullopt;
    long long hundredths = 0;
    for (const char c : whole)
        hundredths = hundredths * 10 + (c - '0');
    // "-1234,05" gives 1234 and "05", so 123405 hundredths, Val "-123405", and the text itself as
    // Shown.
    hundredths = zGroszami ? hundredths * 100 + (cents[0] - '0') * 10 + (cents[1] - '0') : hundredths * 100;
    // Minus zero is shown without its sign.
    if (negative && hundredths == 0)
        return std::nullopt;
    TCanonicalAmount amount;
    amount.Val = std::to_string(negative ? -hundredths : hundredths);
    amount.Shown = text;
    return amount;
}

// A whole number of up to 15 digits, which a double holds exactly, read without the copies of
// ParseLocalNumber; any other text as ParseLocalNumber reads it.
std::optional<double> WholeOrLocalNumber(std::string_view text) {
    constexpr std::size_t kExactDigits = 15;
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    // Fifteen digits stay below 2^53, so the conversion below is exact; "12,5" or sixteen digits
    // go to ParseLocalNumber.
    if (digits.empty() || digits.size() > kExactDigits || !AllDigits(digits))
        return ParseLocalNumber(text);
    long long whole = 0;
    for (const char c : digits)
        whole = whole * 10 + (c - '0');
    const double value = static_cast<double>(whole);
    return negative ? -value : value;
}

} // namespace

std::string WithoutBlanks(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' || text[i] == '\t')
            continue;
        // Multi-byte sequences are skipped whole: i moves past their remaining bytes before the
        // loop's own increment.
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

TAmountReading ReadAmount(std::string_view text, bool zGroszami) {
    // Most cells already hold the shown form, so this avoids the copy made by WithoutBlanks.
    if (std::optional<TCanonicalAmount> shown = ShownAmount(text, zGroszami))
        return {std::move(shown), EAmountProblem::None};
    const std::string compact = WithoutBlanks(text);
    std::string_view rest = compact;
    // The test comes after blank removal, so " =A1" is still a formula.
    if (!rest.empty() && rest.front() == '=')
        return {std::nullopt, EAmountProblem::Formula};
    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+'))
        rest.remove_prefix(1);
    const TAmountReading notAnAmount{std::nullopt, EAmountProblem::NotAnAmount};
    // A lone sign is refused, but an empty text goes on and reads as zero.
    if (rest.empty() && !compact.empty())
        return notAnAmount;

    // One comma, or a single dot, is the decimal separator; any other dot groups thousands.
    const std::size_t comma = rest.find(',');
    const std::size_t firstDot = rest.find('.');
    std::size_t decimal = comma;
    // "1.234,56" uses the comma and "1.5" the single dot as separator. "1.234.567" has no
    // fraction. A single dot is always decimal, so "1.234" is one and a fraction.
    if (comma == std::string_view::npos && firstDot != std::string_view::npos &&
        rest.find('.', firstDot + 1) == std::string_view::npos)
        decimal = firstDot;
    const std::string_view whole = rest.substr(0, decimal);
    const std::string_view fraction =
        decimal == std::string_view::npos ? std::string_view() : rest.substr(decimal + 1);
    // A lone "," is refused, while ",5" reads as 0,5; "1,2,3" fails because the fraction holds a
    // comma.
    if (!AllDigits(fraction) || (whole.empty() && fraction.empty() && !rest.empty()))
        return notAnAmount;
    std::optional<std::string> digits = whole.find('.') == std::string_view::npos
                                            ? std::optional<std::string>(whole)
                                            : UngroupedDigits(whole);
    // Text without dots is checked here for the first time, so "12a" is refused at this point.
    if (!digits || !AllDigits(*digits))
        return notAnAmount;
    // Leading zeros are dropped so that the digit limit counts significant digits; "000" becomes
    // empty, which reads as zero below.
    digits->erase(0, std::min(digits->find_first_not_of('0'), digits->size()));
    constexpr std::size_t kWholeDigits = 13;
    if (digits->size() > kWholeDigits)
        return {std::nullopt, EAmountProblem::OutOfRange};

    // Exact decimal rounding: the digit after the last one kept decides, halves away from zero.
    const std::size_t kept = zGroszami ? 2 : 0;
    std::string keptFraction(fraction.substr(0, std::min(kept, fraction.size())));
    keptFraction.resize(kept, '0');
    const std::string keptDigits = *digits + keptFraction;
    // At most 15 digits, so stoll cannot overflow.
    long long units = keptDigits.empty() ? 0 : std::stoll(keptDigits);
    // "1,005" with grosze keeps "100" and rounds up to 101 hundredths. Without grosze "2,5" gives
    // 3. The sign is applied afterwards, so -2,5 gives -3.
    if (fraction.size() > kept && fraction[kept] >= '5')
        ++units;
    const long long hundredths = zGroszami ? units : units * 100;
    // "9999999999999,995" rounds to 10^15 hundredths and is refused here.
    if (hundredths > kLargestAmountHundredths)
        return {std::nullopt, EAmountProblem::OutOfRange};
    const long long signedHundredths = negative ? -hundredths : hundredths;
    TCanonicalAmount amount;
    amount.Val = std::to_string(signedHundredths);
    // Without grosze, Shown is the whole units while Val stays in hundredths.
    amount.Shown = zGroszami ? HundredthsText(signedHundredths) : std::to_string(negative ? -units : units);
    return {std::move(amount), EAmountProblem::None};
}

double RoundToWholeUnits(double x) {
    return std::round(x);
}

std::optional<double> ParseLocalNumber(std::string_view text) {
    // Only spaces are trimmed here, not tabs.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string dotted(text);
    for (char& c : dotted) {
        // Any dot makes the text fail, so grouped "1.234" gives nothing; kDecimalSeparator becomes
        // "." for ParseFloatText.
        if (c == kDecimalSeparator)
            c = '.';
        else if (c == '.')
            return std::nullopt;
    }
    return ParseFloatText(dotted);
}

std::optional<double> ShownNumber(std::string_view shown) {
    const std::string plain = WithoutBlanks(shown);
    // Text that holds only blanks reads as zero.
    return plain.empty() ? std::optional<double>(0) : ParseLocalNumber(plain);
}

std::optional<std::string> AmountShownText(std::string_view val, bool zGroszami) {
    const std::optional<double> hundredths = WholeOrLocalNumber(val);
    // The value read is in hundredths; beyond kLargestAmount nothing is shown.
    if (!hundredths || std::fabs(*hundredths) > kLargestAmount)
        return std::nullopt;
    if (zGroszami)
        return *hundredths == std::trunc(*hundredths) ? HundredthsText(static_cast<long long>(*hundredths))
                                                      : TwoDecimals(*hundredths / 100);
    // Without grosze, 123450 hundredths is 1234.5 and shows as "1235".
    return WholeNumberText(RoundToWholeUnits(*hundredths / 100));
}

bool ShowsHundredths(bool zGroszami, std::string_view sheetName) {
    return zGroszami || IsRatioSheet(sheetName);
}

std::optional<TCanonicalAmount> CanonicalAmount(std::string_view shown, bool zGroszami) {
    return ReadAmount(shown, zGroszami).Amount;
}

std::string ZeroText(bool zGroszami) {
    return zGroszami ? std::string("0") + kDecimalSeparator + "00" : "0";
}

std::string ZeroTextShort(bool zGroszami) {
    return zGroszami ? std::string(1, kDecimalSeparator) + "00" : "";
}

std::string WholeNumberText(double value) {
    // Whole values below the limit convert exactly through long long; other values use "%.0f",
    // where a value like -0.3 prints "-0", which is replaced by "0".
    if (std::fabs(value) < kLargestAmount && value == std::trunc(value))
        return std::to_string(static_cast<long long>(value));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    const std::string text = buffer;
    return text == "-0" ? "0" : text;
}

} // namespace bilvor
