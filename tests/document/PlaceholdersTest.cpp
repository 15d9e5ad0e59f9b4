/*
 * Tests ReplacePlaceholders, which replaces upper-case tokens in braces with year, date and period
 * texts taken from GeneralData. Each case picks one of two GeneralData values: a calendar year,
 * where the texts come from RokBiezacy, or an other-than-year period, where they come from the
 * stored strings. It also picks a language index and a screen or print use.
 */
#include "editor/document/Placeholders.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Only the year is set, and every period and date text in the calendar cases follows from it.
GeneralData CalendarYear(int year) {
    GeneralData general;
    general.RokBiezacy = year;
    return general;
}

// The stored strings run from July to June. The year 2020 is kept, but the flag makes the
// replacements use the strings.
GeneralData OtherPeriod() {
    GeneralData general = CalendarYear(2020);
    general.OkresInnyNizRok = true;
    general.OkresBiezacy = "01.07.2019-30.06.2020";
    general.OkresUbiegly = "01.07.2018-30.06.2019";
    general.DzienBilansowyBiezacy = "30.06.2020";
    general.DzienBilansowyUbiegly = "30.06.2019";
    return general;
}

struct TCase {
    const char* Text;
    bool Other;
    int Lang;
    ETextUse Use;
    const char* Expected;
};

TEST(Placeholders, ReplacedFromTheYearOrTheOtherPeriod) {
    // Worked cases: in print a calendar period gains a dash and a space, "01.01.2019-
    // -31.12.2019", while a stored period prints unchanged. ROKB and ROKC step back one and two
    // years. Lower-case and unknown tokens stay. In the other period, ROKC, DZIENC and
    // POCZATEKOKRESUSHORT become empty, and KONIECOKRESU gains "dzień " only for language 0.
    // Bullets are dropped in print but kept on screen.
    const TCase cases[] = {
        {"{OKRESBIEZACY}", false, 0, ETextUse::Screen, "01.01.2019-31.12.2019"},
        {"{OKRESBIEZACY}", false, 0, ETextUse::Print, "01.01.2019- -31.12.2019"},
        {"{OKRESUBIEGLY}", false, 0, ETextUse::Screen, "01.01.2018-31.12.2018"},
        {"{OKRESUBIEGLY}", false, 0, ETextUse::Print, "01.01.2018- -31.12.2018"},
        {"{ROKA}/{ROKB}/{ROKC}", false, 0, ETextUse::Screen, "2019/2018/2017"},
        {"{DZIENA} {DZIENB} {DZIENC}", false, 0, ETextUse::Screen, "31.12.2019 31.12.2018 31.12.2017"},
        {"{KONIECOKRESU}|{KONIECOKRESUSHORT}|{POCZATEKOKRESUSHORT}", false, 0, ETextUse::Screen,
         "31.12.2019|31.12.2019|1.01.2019"},
        {"Rok {ROKA}, poprzedni {ROKB}, znów {ROKA}", false, 0, ETextUse::Screen,
         "Rok 2019, poprzedni 2018, znów 2019"},
        {"{ROKD} i {roka} zostają", false, 0, ETextUse::Screen, "{ROKD} i {roka} zostają"},
        {"{ROKA}/{ROKB}/{ROKC}", true, 0, ETextUse::Screen, "01.07.2019-30.06.2020/01.07.2018-30.06.2019/"},
        {"{DZIENA} {DZIENB} [{DZIENC}]", true, 0, ETextUse::Screen, "30.06.2020 30.06.2019 []"},
        {"Stan na {KONIECOKRESU}", true, 0, ETextUse::Screen, "Stan na dzień 30.06.2020"},
        {"As at {KONIECOKRESU}", true, 1, ETextUse::Screen, "As at 30.06.2020"},
        {"{KONIECOKRESUSHORT}[{POCZATEKOKRESUSHORT}]", true, 0, ETextUse::Screen, "30.06.2020[]"},
        {"{OKRESBIEZACY} / {OKRESUBIEGLY}", true, 0, ETextUse::Print,
         "01.07.2019-30.06.2020 / 01.07.2018-30.06.2019"},
        {"\u2022 pozycja \u2022", false, 0, ETextUse::Print, " pozycja "},
        {"\u2022 pozycja", false, 0, ETextUse::Screen, "\u2022 pozycja"},
        {"", false, 0, ETextUse::Screen, ""},
    };
    for (const TCase& c : cases) {
        const GeneralData general = c.Other ? OtherPeriod() : CalendarYear(2019);
        EXPECT_EQ(ReplacePlaceholders(c.Text, general, c.Lang, c.Use), c.Expected) << c.Text;
    }
}

TEST(Placeholders, YearsBeforeTheCurrentFollowTheYear) {
    // The years cross a century: 2001 gives 2000 and 1999.
    EXPECT_EQ(ReplacePlaceholders("{ROKC}-{ROKB}-{ROKA}", CalendarYear(2001), 0), "1999-2000-2001");
    // 2000 with language 2 gives DZIENC as 31.12.1998, the same date form as language 0.
    EXPECT_EQ(ReplacePlaceholders("{DZIENC}", CalendarYear(2000), 2), "31.12.1998");
}

} // namespace
} // namespace bilvor
