/*
 * Turns the statement's named identifiers into literal values taken from the workbook's general
 * data and the given date. Two tables, built once on first use, map each name to a lambda, one
 * table for text and one for integers. NamedValue wraps the workbook and date in a
 * TNamedValueSource, looks the name up in the text table and then in the integer table, and
 * returns a new literal holding the value computed at that moment, or null. Names must match
 * exactly, case included. UsesCostOfSalesVariant decides from which sheets are enabled, and the
 * RZISKALKULACYJNY name uses it.
 */
#include "editor/formula/NamedValues.h"

#include "editor/base/Text.h"
#include "editor/formula/Literals.h"

#include <functional>
#include <map>

namespace bilvor {

namespace {

// The number of dots OSOBA gives in place of a blank name.
constexpr int kDotsForBlankPerson = 80;

// Holds references only and lives for one NamedValue call, so no lambda may keep it.
struct TNamedValueSource {
    const GeneralData& General;
    const TWorkbook& Workbook;
    const TDate& Today;

    // RokBiezacy plus the offset; an offset of -1 gives the number of the year before the current
    // one.
    std::string Year(int offset) const { return std::to_string(General.RokBiezacy + offset); }
    std::string YearEnd(int offset) const { return "31 grudnia " + Year(offset); }
    std::string ShortYearEnd(int offset) const { return "31.12." + Year(offset); }
    // The period texts replace the calendar year when the period is not a year.
    std::string Either(const std::string& yearly, const std::string& otherPeriod) const {
        // When OkresInnyNizRok is set, the general data's period text replaces the year-based one.
        return General.OkresInnyNizRok ? otherPeriod : yearly;
    }
};

using TTextValue = std::function<std::string(const TNamedValueSource&)>;
using TIntegerValue = std::function<std::int64_t(const TNamedValueSource&)>;

// The transparent std::less<> lets find accept any string-like key; the static map is built on the
// first call and shared by every later one.
const std::map<std::string, TTextValue, std::less<>>& TextValues() {
    static const std::map<std::string, TTextValue, std::less<>> values = {
        {"ROKA", [](const auto& s) { return s.Either(s.Year(0), s.General.OkresBiezacy); }},
        {"ROKAPLN", [](const auto& s) { return s.Either(s.Year(0), s.General.OkresBiezacy); }},
        {"ROKB", [](const auto& s) { return s.Either(s.Year(-1), s.General.OkresUbiegly); }},
        {"ROKADZIEN", [](const auto& s) { return s.Either(s.YearEnd(0), s.General.DzienBilansowyBiezacy); }},
        {"ROKBDZIEN", [](const auto& s) { return s.Either(s.YearEnd(-1), s.General.DzienBilansowyUbiegly); }},
        {"POCZOKRESU", [](const auto& s) { return s.Either(s.YearEnd(-1), s.General.OkresUbiegly); }},
        {"POCZOKRESUSHORT",
         [](const auto& s) { return s.Either(s.ShortYearEnd(-1), s.General.DzienBilansowyUbiegly); }},
        {"KONIECOKRESU", [](const auto& s) { return s.Either(s.YearEnd(0), s.General.OkresBiezacy); }},
        {"KONIECOKRESUSHORT",
         [](const auto& s) { return s.Either(s.ShortYearEnd(0), s.General.DzienBilansowyBiezacy); }},
        {"MIASTO", [](const auto& s) { return s.General.Miasto; }},
        {"FIRMA", [](const auto& s) { return s.General.Firma; }},
        {"OSOBA",
         [](const auto& s) {
             // Trim is used only for the emptiness test, so a name that is not blank is returned
             // with its blanks.
             return Trim(s.General.Osoba).empty() ? std::string(kDotsForBlankPerson, '.') : s.General.Osoba;
         }},
        {"DZISIAJ", [](const auto& s) { return FormatDate(s.Today); }},
        {"DZISIAJROK", [](const auto& s) { return std::to_string(s.Today.Year); }},
        {"SPOLKA1", [](const auto& s) { return s.General.Spolka[0]; }},
        {"SPOLKA2", [](const auto& s) { return s.General.Spolka[1]; }},
        {"SPOLKA3", [](const auto& s) { return s.General.Spolka[2]; }},
        {"SPOLKA4", [](const auto& s) { return s.General.Spolka[3]; }},
        {"SPOLKA5", [](const auto& s) { return s.General.Spolka[4]; }},
        {"PLN", [](const auto&) { return std::string(); }},
    };
    return values;
}

// The two tables share no name, so the order of lookup in NamedValue does not change any result.
const std::map<std::string, TIntegerValue, std::less<>>& IntegerValues() {
    static const std::map<std::string, TIntegerValue, std::less<>> values = {
        {"PODATEK", [](const auto& s) { return s.General.Podatek1; }},
        {"PODATEK2", [](const auto& s) { return s.General.Podatek2; }},
        {"AKCJE1", [](const auto& s) { return s.General.AFAkcje1; }},
        {"AKCJE2", [](const auto& s) { return s.General.AFAkcje2; }},
        {"AKCJE3", [](const auto& s) { return s.General.AFAkcje3; }},
        {"RZISKALKULACYJNY", [](const auto& s) { return UsesCostOfSalesVariant(s.Workbook) ? 1 : 0; }},
    };
    return values;
}

// A sheet counts only when its name matches exactly and it is enabled; a disabled sheet is treated
// as absent.
bool SheetInStatement(const TWorkbook& workbook, const char* name) {
    for (const auto& sheet : workbook.Sheets)
        if (sheet->Name == name && sheet->Enabled)
            return true;
    return false;
}

} // namespace

// The source is cheap to build because it holds only references; each call reads the general data
// afresh, and the returned literal keeps that snapshot.
IValuePtr NamedValue(const std::string& identifier, const TWorkbook& workbook, const TDate& today) {
    const TNamedValueSource source{workbook.General, workbook, today};
    if (const auto text = TextValues().find(identifier); text != TextValues().end())
        return std::make_shared<TStringLiteral>(text->second(source));
    if (const auto integer = IntegerValues().find(identifier); integer != IntegerValues().end())
        return std::make_shared<TIntegerLiteral>(integer->second(source));
    return nullptr;
}

bool UsesCostOfSalesVariant(const TWorkbook& workbook) {
    // With both RZiS_k and RZiS_p enabled this is false; only RZiS_k enabled without RZiS_p gives
    // true.
    return SheetInStatement(workbook, "RZiS_k") && !SheetInStatement(workbook, "RZiS_p");
}

} // namespace bilvor
