/*
 * Turns an amount cell's shown text into its printed text. PrintedAmount completes the decimals,
 * then applies the thousands, whole-złoty and accounting options in that order, and groups the
 * digits. The two converters compute on texts SplitTwoDecimals accepts and return any other text
 * unchanged.
 */
#include "editor/output/PrintAmounts.h"

#include "editor/base/PolishFormat.h"
#include "editor/base/Text.h"
#include "editor/output/CellText.h"

#include <algorithm>
#include <optional>

namespace bilvor {
namespace {

constexpr std::string_view kEnDash = "\u2013";
// An en dash followed by two blanks.
constexpr std::string_view kAccountingZero = "\u2013  ";

struct TSplitAmount {
    bool Negative = false;
    std::string Digits;   // integer part, blanks removed
    std::string Decimals; // after the separator
};

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// An amount text with exactly two decimals; nothing for any other text.
std::optional<TSplitAmount> SplitTwoDecimals(std::string_view text) {
    // Blanks are removed anywhere and one leading minus is taken off. The separator must be
    // followed by exactly two characters, and the integer part must have 1 to 17 digits.
    std::string compact = ReplaceAll(Trim(text), " ", "");
    TSplitAmount amount;
    if (!compact.empty() && compact.front() == '-') {
        amount.Negative = true;
        compact.erase(0, 1);
    }
    const std::size_t separator = compact.find(kDecimalSeparator);
    if (separator == std::string::npos || compact.size() - separator != 3)
        return std::nullopt;
    amount.Digits = compact.substr(0, separator);
    amount.Decimals = compact.substr(separator + 1);
    if (amount.Digits.empty() || amount.Digits.size() > 17 || !AllDigits(amount.Digits) ||
        !AllDigits(amount.Decimals))
        return std::nullopt;
    return amount;
}

std::string Signed(bool negative, const std::string& magnitude) {
    // The minus is dropped when the magnitude is all zeros and commas, so an amount that rounds to
    // nothing prints unsigned.
    const bool zero =
        std::all_of(magnitude.begin(), magnitude.end(), [](char ch) { return ch == '0' || ch == ','; });
    return negative && !zero ? "-" + magnitude : magnitude;
}

} // namespace

std::string ThousandsText(std::string_view text) {
    const std::optional<TSplitAmount> amount = SplitTwoDecimals(text);
    if (!amount)
        return std::string(text);
    // The amount in hundredths over 1 000 gives the thousands in hundredths.
    const long long hundredths = std::stoll(amount->Digits + amount->Decimals);
    long long quotient = hundredths / 1000;
    const long long remainder = hundredths % 1000;
    // Rounds half to even. "1234,56" gives 123456, quotient 123 and remainder 456, so "1,23".
    // "15,00" gives 1500, quotient 1 and remainder 500, and the odd quotient becomes 2, so "0,02".
    if (remainder > 500 || (remainder == 500 && quotient % 2 == 1))
        ++quotient;
    std::string digits = std::to_string(quotient);
    // Padding to three digits leaves a digit before the separator: 5 becomes "005" and then
    // "0,05".
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, 1, kDecimalSeparator);
    return Signed(amount->Negative, digits);
}

std::string WholeZlotyText(std::string_view text) {
    const std::optional<TSplitAmount> amount = SplitTwoDecimals(text);
    if (!amount)
        return std::string(text);
    long long whole = std::stoll(amount->Digits);
    // Works on the magnitude, so "-12,50" becomes "-13": halves are rounded away from zero.
    if (std::stoi(amount->Decimals) >= 50)
        ++whole;
    return Signed(amount->Negative, std::to_string(whole));
}

std::string PrintedAmount(std::string_view shown, int cellFormat, const TAmountPrinting& printing) {
    const std::string zeroText = printing.WithGrosze ? std::string(kZeroText) : "0";
    const std::string suffix = printing.WithGrosze ? std::string(1, kDecimalSeparator) + "00" : "";
    std::string text = Trim(shown);
    const bool dash = text == "-" || text == kEnDash;
    if (text.empty())
        text = zeroText;
    else if (text.find(kDecimalSeparator) == std::string::npos && (cellFormat == 2 || !dash))
        text += suffix;
    if (cellFormat == 1 && printing.Thousands)
        text = ThousandsText(text);
    if (printing.WholeZloty)
        text = WholeZlotyText(text);
    // Compared after the conversions, so an amount that rounds to zero also prints as the dash.
    if (printing.Accounting && (text == zeroText || (printing.WholeZloty && text == "0")))
        return std::string(kAccountingZero);
    return GroupThousands(text);
}

} // namespace bilvor
