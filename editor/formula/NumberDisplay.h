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

// What a number cell shows for its stored hundredths: two decimals with grosze, otherwise whole
// units (halves away from zero). Nothing when the value is not a number.
std::optional<std::string> AmountShownText(std::string_view val, bool zGroszami);

// A typed or computed amount brought into canonical form.
struct TCanonicalAmount {
    std::string Shown;
    std::string Val; // whole hundredths
};

// Reads the shown text of a number cell: "." and "," both act as the decimal separator, blanks
// (also no-break ones) are ignored, empty is zero; halves go to the even neighbour. Nothing when
// the text is not an amount.
std::optional<TCanonicalAmount> CanonicalAmount(std::string_view shown, bool zGroszami);

// The text of an empty amount: "0,00" with grosze, "0" in whole units; and its short form ",00" or
// empty.
std::string ZeroText(bool zGroszami);
std::string ZeroTextShort(bool zGroszami);

// Decimal text of a whole number held in a double (no exponent, no "-0").
std::string WholeNumberText(double value);

} // namespace bilvor
