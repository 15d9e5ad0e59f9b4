/*
 * Tests day numbers, where the first case is day 0 and earlier days are negative, and the
 * day.month.year text form of dates, which rejects impossible days and months, other orders and
 * missing parts.
 */
#include "editor/base/PolishFormat.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

TEST(PolishFormat, DayNumbersFromTheEpochOfTheFiles) {
    // E.g. the first of March 1900 is day 61: 1 January is day 2, 1 February day 33, and February
    // 1900 has 28 days.
    struct {
        TDate Date;
        long long Day;
    } cases[] = {
        {{1899, 12, 30}, 0}, {{1900, 1, 1}, 2}, {{1900, 3, 1}, 61}, {{2000, 2, 29}, 36585},
        {{2024, 12, 31}, 45657}, {{2025, 1, 1}, 45658}, {{1899, 12, 29}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayNumberFromDate(c.Date), c.Day) << FormatDate(c.Date);
        EXPECT_EQ(DateFromDayNumber(c.Day), c.Date) << c.Day;
    }
}

TEST(PolishFormat, DatesAreDayDotMonthDotYear) {
    EXPECT_EQ(FormatDate({2025, 3, 7}), "07.03.2025");
    EXPECT_EQ(ParseDate("7.3.2025"), (TDate{2025, 3, 7}));
    EXPECT_EQ(ParseDate("31.12.2024"), (TDate{2024, 12, 31}));
    // Rejected: 29 February in a non-leap year, 31 April, year-first order, empty text, a missing
    // year, day 0 and month 13.
    for (const char* bad : {"29.02.2025", "31.04.2025", "2025-03-07", "", "1.1.", "00.01.2025", "1.13.2025"})
        EXPECT_FALSE(ParseDate(bad)) << bad;
    EXPECT_EQ(ParseDate("29.02.2024"), (TDate{2024, 2, 29}));
    EXPECT_EQ(FormatTime(9, 5, 0), "09:05:00");
}

} // namespace
} // namespace bilvor
