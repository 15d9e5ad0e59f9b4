#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bilvor {

// The nearest integer, exact halves away from zero (2,5 gives 3, -2,5 gives -3).
double RoundToWholeUnits(double x);

// A number written with the decimal comma: optional sign, digits with at most one comma, optional
// exponent; blanks at both ends are allowed. Nothing for any other text.
std::optional<double> ParseLocalNumber(std::string_view text);

// The text without blanks, tabs, no-break and narrow no-break spaces: what amounts are read from.
std::string WithoutBlanks(std::string_view text);

// The number a shown amount stands for: blanks (also no-break ones) that group thousands are ignored,
// an empty text is zero; nothing for a text that is not a number ("–" of a failed formula).
std::optional<double> ShownNumber(std::string_view shown);

// What a number cell shows for its stored hundredths: two decimals with grosze, otherwise whole
// units (halves away from zero). Nothing when the value is not a number.
std::optional<std::string> AmountShownText(std::string_view val, bool zGroszami);

// Whether the number cells of a sheet show two decimals: with grosze every sheet does; in whole
// złote or thousands the ratio sheets of the financial analysis still do, because their figures are
// quotients, not amounts of money (a current ratio of 1,33 must not read "1").
bool ShowsHundredths(bool zGroszami, std::string_view sheetName);

// A typed or computed amount brought into canonical form.
struct TCanonicalAmount {
    std::string Shown;
    std::string Val; // whole hundredths
};

// The largest amount a cell holds, in hundredths: 9 999 999 999 999,99. Values are whole hundredths
// in 64-bit integers, but sums and the display go through doubles, which hold every whole number of
// hundredths only up to 2^53 (about 90 071 992 547 409,92); thirteen whole digits keep a total of
// several such amounts exact and every amount shown as typed.
inline constexpr long long kLargestAmountHundredths = 999'999'999'999'999;

// Why a text is not taken as an amount.
enum class EAmountProblem { None, NotAnAmount, Formula, OutOfRange };

struct TAmountReading {
    std::optional<TCanonicalAmount> Amount;
    EAmountProblem Problem = EAmountProblem::None;
};

// Reads the shown or typed text of a number cell: an optional sign, digits and one decimal separator,
// "," or "."; dots before a decimal comma, or several dots, group thousands ("1.234,56",
// "1.234.567"), blanks (also no-break ones) are ignored, empty is zero. Rounding to grosze or to
// whole units takes halves away from zero. A text beginning with "=" is a formula.
TAmountReading ReadAmount(std::string_view text, bool zGroszami);
// The amount of ReadAmount; nothing when the text is not one.
std::optional<TCanonicalAmount> CanonicalAmount(std::string_view shown, bool zGroszami);

// The text of an empty amount: "0,00" with grosze, "0" in whole units; and its short form ",00" or
// empty.
std::string ZeroText(bool zGroszami);
std::string ZeroTextShort(bool zGroszami);

// Decimal text of a whole number held in a double (no exponent, no "-0").
std::string WholeNumberText(double value);

} // namespace bilvor
