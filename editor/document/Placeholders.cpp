/*
 * Fills a cell text's period placeholders from the general data and, for printing, drops bullet
 * characters. With a period other than the calendar year, the entered period and balance-day
 * strings are used as they stand and the third-year placeholders become empty; otherwise every
 * value is built from the current year.
 */
#include "editor/document/Placeholders.h"

#include "editor/base/Text.h"

#include <string>
#include <utility>

namespace bilvor {
namespace {

constexpr std::string_view kBullet = "\u2022"; // Windows-1250 byte 0x95

std::string Year(int year) {
    return std::to_string(year);
}

std::string YearEnd(int year) {
    return "31.12." + Year(year);
}

std::string Period(int year, ETextUse use) {
    // For 2025 the screen gives "01.01.2025-31.12.2025" and print gives "01.01.2025- -31.12.2025".
    const std::string separator = use == ETextUse::Print ? "- -" : "-";
    return "01.01." + Year(year) + separator + YearEnd(year);
}

} // namespace

std::string ReplacePlaceholders(std::string_view text, const GeneralData& general, int langId, ETextUse use) {
    std::string result(text);
    // A text without "{" holds no placeholder, so the table is not built and no search is made.
    if (result.find('{') != std::string::npos) {
        const int y = general.RokBiezacy;
        const bool other = general.OkresInnyNizRok;
        // Only in the calendar-year case does language 0 matter: there "{KONIECOKRESU}" gets
        // "dzień " before the entered balance day.
        const std::pair<std::string_view, std::string> replacements[] = {
            {"{ROKA}", other ? general.OkresBiezacy : Year(y)},
            {"{ROKB}", other ? general.OkresUbiegly : Year(y - 1)},
            {"{ROKC}", other ? std::string() : Year(y - 2)},
            {"{DZIENA}", other ? general.DzienBilansowyBiezacy : YearEnd(y)},
            {"{DZIENB}", other ? general.DzienBilansowyUbiegly : YearEnd(y - 1)},
            {"{DZIENC}", other ? std::string() : YearEnd(y - 2)},
            {"{KONIECOKRESU}",
             other ? (langId == 0 ? "dzień " : "") + general.DzienBilansowyBiezacy : YearEnd(y)},
            {"{KONIECOKRESUSHORT}", other ? general.DzienBilansowyBiezacy : YearEnd(y)},
            {"{POCZATEKOKRESUSHORT}", other ? std::string() : "1.01." + Year(y)},
            {"{OKRESUBIEGLY}", other ? general.OkresUbiegly : Period(y - 1, use)},
            {"{OKRESBIEZACY}", other ? general.OkresBiezacy : Period(y, use)},
        };
        // Each placeholder keeps its closing brace, so "{KONIECOKRESU}" does not match inside
        // "{KONIECOKRESUSHORT}".
        for (const auto& [placeholder, value] : replacements)
            if (result.find(placeholder) != std::string::npos)
                result = ReplaceAll(result, placeholder, value);
    }
    // The bullet is removed even from texts that held no placeholder.
    if (use == ETextUse::Print)
        result = ReplaceAll(result, kBullet, "");
    return result;
}

} // namespace bilvor
