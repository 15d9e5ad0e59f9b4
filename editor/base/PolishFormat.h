#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bilvor {

// The program follows Polish conventions whatever the machine's locale: this is the one place
// that fixes them.
constexpr char kDecimalSeparator = ',';
// Zero amount texts of number display: with grosze and in whole units.
inline constexpr std::string_view kZeroText = "0,00";
inline constexpr std::string_view kZeroTextShort = ",00";

struct TDate {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    friend bool operator==(const TDate&, const TDate&) = default;
};

bool IsValidDate(const TDate& date);
// Dates in files are day numbers counted from 30 December 1899 (day 0).
long long DayNumberFromDate(const TDate& date);
TDate DateFromDayNumber(long long dayNumber);

// "dd.mm.yyyy".
std::string FormatDate(const TDate& date);
// Accepts "d.m.yyyy" with one or two digit day and month; nothing for an invalid date.
std::optional<TDate> ParseDate(std::string_view text);
// "HH:mm:ss".
std::string FormatTime(int hour, int minute, int second);

} // namespace bilvor
