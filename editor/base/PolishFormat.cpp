/*
 * Converts between calendar dates and the day numbers stored in files, and formats and parses
 * Polish date and time texts. DaysFromCivil and CivilFromDays are inverse serial-day conversions;
 * the public functions shift them by kEpoch so that 30.12.1899 is day 0. ParseDate checks the
 * shape of the text first, then the numbers, then IsValidDate, so it returns only real calendar
 * dates.
 */
#include "editor/base/PolishFormat.h"

#include "editor/base/Text.h"

#include <cstdio>

namespace bilvor {
namespace {

// Days from 1 March of year 0 in the proleptic Gregorian calendar (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Counts January and February as the last months of the previous year, so the leap day falls
    // at the end of the counted year and needs no special case.
    y -= m <= 2;
    // Floor division also for negative years, so that each era is a whole 400-year cycle of 146097
    // days.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

TDate CivilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // m <= 2 moves January and February back into the next civil year, undoing the shift made in
    // DaysFromCivil.
    return TDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Computed once at static initialisation. The fixed offset inside DaysFromCivil cancels out, since
// dates subtract kEpoch and day numbers add it back: 31.12.1899 gives 1, and 1.1.1900 gives 2.
const long long kEpoch = DaysFromCivil(1899, 12, 30);

} // namespace

// Years outside 1..9999 are refused, which keeps FormatDate's year at four digits. 29.02.2000 is
// valid, but 29.02.1900 is not, since 1900 is divisible by 100 and not by 400.
bool IsValidDate(const TDate& date) {
    if (date.Year < 1 || date.Year > 9999 || date.Month < 1 || date.Month > 12 || date.Day < 1)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (date.Year % 4 == 0 && date.Year % 100 != 0) || date.Year % 400 == 0;
    const int days = kDays[date.Month - 1] + (date.Month == 2 && leap ? 1 : 0);
    return date.Day <= days;
}

long long DayNumberFromDate(const TDate& date) {
    return DaysFromCivil(date.Year, static_cast<unsigned>(date.Month), static_cast<unsigned>(date.Day)) - kEpoch;
}

TDate DateFromDayNumber(long long dayNumber) { return CivilFromDays(dayNumber + kEpoch); }

std::string FormatDate(const TDate& date) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", date.Day, date.Month, date.Year);
    return buffer;
}

std::optional<TDate> ParseDate(std::string_view text) {
    const auto parts = Split(Trim(text), '.');
    // Day and month take one or two characters and the year exactly four: "5.3.2024" passes, while
    // "05.03.24" is refused.
    if (parts.size() != 3 || parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() != 4)
        return std::nullopt;
    const auto d = ParseInteger(parts[0]);
    const auto m = ParseInteger(parts[1]);
    const auto y = ParseInteger(parts[2]);
    if (!d || !m || !y)
        return std::nullopt;
    const TDate date{static_cast<int>(*y), static_cast<int>(*m), static_cast<int>(*d)};
    // Numbers that parse but name no date, such as 31.04.2024, are refused here.
    if (!IsValidDate(date))
        return std::nullopt;
    return date;
}

std::string FormatTime(int hour, int minute, int second) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hour, minute, second);
    return buffer;
}

} // namespace bilvor
