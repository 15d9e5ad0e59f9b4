#pragma once

#include <string>
#include <string_view>

namespace bilvor {

// How amounts are printed: the amount options of the print dialog and the document's unit.
struct TAmountPrinting {
    bool WithGrosze = true;  // the statement keeps grosze ("0,00"), else whole units ("0")
    bool Thousands = false;  // "Wydruk w tysiącach złotych"
    bool WholeZloty = false; // "Wydruk w pełnych złotych"
    bool Accounting = false; // "Format księgowy": a zero amount is a dash
};

// An amount text with two decimals in thousands: the value over 1 000, rounded half to even to
// hundredths: "1234,56" becomes "1,23". Other texts are returned unchanged.
std::string ThousandsText(std::string_view text);
// An amount text with two decimals in whole złoty, halves away from zero: "12,50" becomes "13".
// Other texts are returned unchanged.
std::string WholeZlotyText(std::string_view text);

// The printed text of an amount cell of number format 1 (right-aligned amount) or 2 (centred), from
// its shown text: the decimals completed, the options applied, the digits grouped.
std::string PrintedAmount(std::string_view shown, int cellFormat, const TAmountPrinting& printing);

} // namespace bilvor
