/*
 * Keeps the logic of the "Dane ogólne" dialog apart from its widgets. ReadGeneralDataAnswers fills
 * a TGeneralDataAnswers from the workbook, and SetAnswerKey sets single fields from document-file
 * keys. RegisterNumberRefusal and DatesRefusal check the register number and the dates.
 * TGeneralDataWizard's Next, RefusedAnswers and RestoreRememberedFields all reuse those two
 * checks, so each of them refuses the same values.
 */
#include "editor/shell/GeneralDataForm.h"

#include "editor/document/RegisterNumber.h"

#include "editor/base/Cp1250.h"
#include "editor/base/Text.h"
#include "editor/document/DocumentReader.h"
#include "editor/editing/CellEdit.h"
#include "editor/esprawozdanie/StructureVersion.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace bilvor {
namespace {

// A sheet the workbook lacks gives fallback, so a kind without that sheet still gets a definite
// box value.
bool SheetEnabled(const TWorkbook& workbook, const std::string& name, bool fallback) {
    const TSheet* sheet = workbook.FindSheet(name);
    return sheet ? sheet->Enabled : fallback;
}

// The only general-data keys SetAnswerKey hands to the document reader; apart from the three keys
// handled before the lookup, any other key is refused by name.
constexpr std::array<std::string_view, 30> kGeneralDataKeys = {"Firma",
                                                               "Miasto",
                                                               "numerNIPKRS",
                                                               "wyborNIPKRS",
                                                               "Osoba",
                                                               "PodpisSprzadzajacej",
                                                               "CzlonkowieZarzadu",
                                                               "PodpisCzlonkowieZarzadu",
                                                               "RokBiezacy",
                                                               "DataSporzadzenia",
                                                               "ZawszeDzienBiezacy",
                                                               "OkresInnyNizRok",
                                                               "OkresBiezacy",
                                                               "OkresUbiegly",
                                                               "DzienBilansowyBiezacy",
                                                               "DzienBilansowyUbiegly",
                                                               "SporzadzaNotePodatkowa",
                                                               "Podatek1",
                                                               "Podatek2",
                                                               "AFAkcje1",
                                                               "AFAkcje2",
                                                               "AFAkcje3",
                                                               "AFBO",
                                                               "AFBZ",
                                                               "SpolkiNieobjeteKonsolidacja",
                                                               "Spolka1",
                                                               "Spolka2",
                                                               "Spolka3",
                                                               "Spolka4",
                                                               "Spolka5"};

// Exact match only: "1" and "0" pass, while " 1" or "tak" get the message naming both accepted
// values; nothing means accepted.
std::optional<std::string> CheckFlag(const std::string& value, const char* on, const char* off) {
    if (value == on || value == off)
        return std::nullopt;
    return "wartość musi być " + std::string(on) + " albo " + off;
}

} // namespace

// Keys with their own field in the answers are handled first. The rest must appear in
// kGeneralDataKeys, get range checks for the year and tax rates, and are then read as a file would
// be read.
std::optional<std::string> SetAnswerKey(TGeneralDataAnswers& answers, const std::string& key,
                                        const std::string& value) {
    if (key == "ZGroszami") {
        if (auto wrong = CheckFlag(value, "1", "0"))
            return wrong;
        answers.ZGroszami = value == "1";
        return std::nullopt;
    }
    if (key == "KolumnaPrzeksztalceniowa") {
        if (auto wrong = CheckFlag(value, "TAK", "NIE"))
            return wrong;
        answers.Restated = value == "TAK";
        return std::nullopt;
    }
    if (key == kStructureVersionVariable) {
        if (!IsStructureVersion(value))
            return "wersja struktury musi być jedną z: 1-0, 1-2, 1-3, w2";
        answers.StructureVersion = value;
        return std::nullopt;
    }
    bool known = false;
    for (std::string_view name : kGeneralDataKeys)
        known = known || name == key;
    if (!known)
        return "nieznany klucz " + key;
    // The value is trimmed only for these checks, and the reader below gets it as given. For
    // example, " 2024 " passes the year check while "1899", "10000" or "abc" are refused; for
    // Podatek1, "23" passes and "101" is refused.
    const std::optional<long long> number = ParseInteger(Trim(value));
    if (key == "RokBiezacy" && (!number || *number < 1900 || *number > 9999))
        return "rok musi być liczbą od 1900 do 9999";
    if ((key == "Podatek1" || key == "Podatek2") && (!number || *number < 0 || *number > 100))
        return "stawka podatku musi być liczbą od 0 do 100";
    // The document reader gives the value the meaning it has in a file.
    TWorkbook scratch;
    // The scratch workbook starts from the current general data, so the reader changes only the
    // keyed field and the copy back keeps every other field.
    scratch.General = answers.General;
    ReadDocumentText("[" + key + "=" + EscapeValue(value) + "]", scratch);
    answers.General = scratch.General;
    return std::nullopt;
}

// Kinds "3" and "5" hide the profit-variant, cash-flow and equity groups but move restated data to
// the top and show the tax note. Kind "4" keeps only the profit variant and the tax note. Any
// other kind shows the three groups without the tax note.
TGeneralDataVisibility GeneralDataVisibility(const std::string& statementKind) {
    if (statementKind == "3" || statementKind == "5")
        return {false, false, false, true, true};
    if (statementKind == "4")
        return {true, false, false, false, true};
    return {true, true, true, false, false};
}

// An absent comparative sheet counts as chosen and any other absent sheet as not chosen, so
// IndirectCashFlow and EquityChanges read false here although the struct defaults them to true.
// FromLastYear, LastYearPath and ClosingBalance keep their defaults.
TGeneralDataAnswers ReadGeneralDataAnswers(const TWorkbook& workbook, const TKindInfo& kind) {
    TGeneralDataAnswers answers;
    answers.General = workbook.General;
    answers.ComparativeVariant = SheetEnabled(workbook, kind.ComparativeSheet, true);
    answers.CostVariant = SheetEnabled(workbook, kind.CostVariantSheet, false);
    answers.DirectCashFlow = SheetEnabled(workbook, "Przeplywy_mb", false);
    answers.IndirectCashFlow = SheetEnabled(workbook, "Przeplywy_mp", false);
    answers.EquityChanges = SheetEnabled(workbook, "Zestawienie_zm", false);
    answers.Restated = workbook.Variables.Get("KolumnaPrzeksztalceniowa") == "TAK";
    answers.ZGroszami = workbook.ZGroszami;
    answers.StructureVersion = StatementStructureVersion(workbook);
    answers.Structure = ReadStructureFields(workbook.ExportData);
    return answers;
}

// Twelve general fields and ClosingBalance come back unconditionally. The register number and the
// period fields come back only when the current values, checked before anything of theirs is
// replaced, are refused, so accepted edits to them stay.
void RestoreRememberedFields(TGeneralDataAnswers& answers, const TGeneralDataAnswers& remembered) {
    GeneralData& g = answers.General;
    const GeneralData& r = remembered.General;
    g.Miasto = r.Miasto;
    g.Firma = r.Firma;
    g.Osoba = r.Osoba;
    g.RokBiezacy = r.RokBiezacy;
    g.Podatek1 = r.Podatek1;
    g.Podatek2 = r.Podatek2;
    g.ZawszeDzienBiezacy = r.ZawszeDzienBiezacy;
    g.AFAkcje1 = r.AFAkcje1;
    g.AFAkcje2 = r.AFAkcje2;
    g.AFAkcje3 = r.AFAkcje3;
    g.AFBO = r.AFBO;
    g.AFBZ = r.AFBZ;
    answers.ClosingBalance = remembered.ClosingBalance;
    if (RegisterNumberRefusal(answers)) {
        g.wyborNIPKRS = r.wyborNIPKRS;
        g.numerNIPKRS = r.numerNIPKRS;
    }
    // The switch comes back with its four texts, so one refused period field replaces the whole
    // set.
    if (DatesRefusal(answers)) {
        g.OkresInnyNizRok = r.OkresInnyNizRok;
        g.OkresBiezacy = r.OkresBiezacy;
        g.OkresUbiegly = r.OkresUbiegly;
        g.DzienBilansowyBiezacy = r.DzienBilansowyBiezacy;
        g.DzienBilansowyUbiegly = r.DzienBilansowyUbiegly;
    }
}

// Switching off leaves DataSporzadzenia as it was; switching on stores today as a day number.
void SetAlwaysToday(TGeneralDataAnswers& answers, bool on, const TClock& clock) {
    answers.General.ZawszeDzienBiezacy = on;
    if (on)
        answers.General.DataSporzadzenia = DayNumberFromDate(clock.Today());
}

// All texts are joined and converted once, so the message lists the characters that do not fit
// without naming the field holding them.
std::optional<std::string> UnencodableAnswers(const TGeneralDataAnswers& answers) {
    const GeneralData& g = answers.General;
    std::string all;
    for (const std::string* text :
         {&g.Firma, &g.Miasto, &g.numerNIPKRS, &g.Osoba, &g.PodpisSprzadzajacej, &g.CzlonkowieZarzadu,
          &g.PodpisCzlonkowieZarzadu, &g.OkresBiezacy, &g.OkresUbiegly, &g.DzienBilansowyBiezacy,
          &g.DzienBilansowyUbiegly, &g.Spolka[0], &g.Spolka[1], &g.Spolka[2], &g.Spolka[3], &g.Spolka[4]})
        all += *text;
    const TStructureFields& f = answers.Structure;
    for (const std::string* text :
         {&f.Nip, &f.Krs, &f.Voivodeship, &f.County, &f.Commune, &f.Street, &f.HouseNumber, &f.FlatNumber,
          &f.Locality, &f.PostCode, &f.OtherLegalForm, &f.AverageEmployment})
        all += *text;
    const TEncodeResult encoded = Utf8ToCp1250(all);
    if (encoded.Ok())
        return std::nullopt;
    return UnencodableTextMessage(encoded.Unencodable);
}

// U+00A0 and U+202F take several bytes in UTF-8, so they are removed as sequences before the
// per-byte filter drops spaces, dashes and tabs; for example, "123 456-78\t90" gives "1234567890".
std::string NormaliseRegisterNumber(const std::string& typed) {
    std::string number = ReplaceAll(ReplaceAll(typed, "\u00A0", ""), "\u202F", "");
    std::erase_if(number, [](char c) { return c == ' ' || c == '-' || c == '\t'; });
    return number;
}

namespace {

// For example, "0000123456" passes, while nine or eleven digits fail.
bool TenDigits(const std::string& number) {
    return number.size() == 10 &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "Pole „okres bieżący”: " and the like, so that every message names the field it is about.
std::string FieldPrefix(const char* field) {
    return std::string("Pole „") + field + "”: ";
}

std::optional<std::string> DateRefusal(const std::string& text, const char* field) {
    if (Trim(text).empty())
        return FieldPrefix(field) + "podaj datę w postaci dd.mm.rrrr.";
    if (!ParseDate(text))
        return FieldPrefix(field) + "„" + Trim(text) + "” nie jest prawidłową datą (dd.mm.rrrr).";
    return std::nullopt;
}

// The text is split at every dash, so exactly one dash must part the ends. For example,
// "01.04.2024-31.03.2025" passes, and "01.04.2024" alone is refused as no period. The end must be
// strictly later by day number, so a one-day period is refused.
std::optional<std::string> PeriodRefusal(const std::string& text, const char* field) {
    const std::string example = " w postaci dd.mm.rrrr-dd.mm.rrrr, np. 01.04.2024-31.03.2025.";
    const std::vector<std::string> ends = Split(Trim(text), '-');
    if (Trim(text).empty())
        return FieldPrefix(field) + "podaj okres" + example;
    if (ends.size() != 2)
        return FieldPrefix(field) + "„" + Trim(text) + "” nie jest okresem; podaj go" + example;
    std::optional<TDate> dates[2];
    for (std::size_t i = 0; i < 2; ++i)
        if (!(dates[i] = ParseDate(ends[i])))
            return FieldPrefix(field) + "„" + Trim(ends[i]) + "” nie jest prawidłową datą (dd.mm.rrrr).";
    if (DayNumberFromDate(*dates[1]) <= DayNumberFromDate(*dates[0]))
        return FieldPrefix(field) + "koniec okresu (" + FormatDate(*dates[1]) +
               ") musi być późniejszy niż jego początek (" + FormatDate(*dates[0]) + ").";
    return std::nullopt;
}

std::string YearEnd(int year) {
    return FormatDate({year, 12, 31});
}

} // namespace

// Any wyborNIPKRS other than "NIP" is checked as a KRS number. A number that is empty after
// normalisation passes here; Next refuses a blank one first with kMissingNumber.
std::optional<std::string> RegisterNumberRefusal(const TGeneralDataAnswers& answers) {
    const std::string number = NormaliseRegisterNumber(answers.General.numerNIPKRS);
    if (number.empty())
        return std::nullopt;
    if (answers.General.wyborNIPKRS == "NIP")
        return IsValidNip(number) ? std::nullopt : std::optional<std::string>(GeneralDataTexts::kWrongNip);
    return TenDigits(number) ? std::nullopt : std::optional<std::string>(GeneralDataTexts::kWrongKrs);
}

// Checks run only with OkresInnyNizRok on, in the order current period, its balance day, previous
// period, its balance day, and the first refusal wins.
std::optional<std::string> DatesRefusal(const TGeneralDataAnswers& answers) {
    const GeneralData& g = answers.General;
    if (!g.OkresInnyNizRok)
        return std::nullopt;
    if (auto refusal = PeriodRefusal(g.OkresBiezacy, "okres bieżący"))
        return refusal;
    if (auto refusal = DateRefusal(g.DzienBilansowyBiezacy, "dzień bilansowy okresu bieżącego"))
        return refusal;
    if (auto refusal = PeriodRefusal(g.OkresUbiegly, "okres ubiegły"))
        return refusal;
    return DateRefusal(g.DzienBilansowyUbiegly, "dzień bilansowy okresu ubiegłego");
}

std::optional<std::string> PreparationDateWarning(const TGeneralDataAnswers& answers) {
    const GeneralData& g = answers.General;
    // For the calendar year, the balance day is 31 December of RokBiezacy, formatted and parsed
    // back. For example, with RokBiezacy 2024, a preparation date of 15.12.2024 warns, while
    // 31.12.2024 does not. An unparseable balance day gives no warning.
    const std::optional<TDate> balanceDay =
        g.OkresInnyNizRok ? ParseDate(g.DzienBilansowyBiezacy) : ParseDate(YearEnd(g.RokBiezacy));
    if (!balanceDay || g.DataSporzadzenia >= DayNumberFromDate(*balanceDay))
        return std::nullopt;
    return "Data sporządzenia sprawozdania (" + FormatDate(DateFromDayNumber(g.DataSporzadzenia)) +
           ") jest wcześniejsza niż dzień bilansowy (" + FormatDate(*balanceDay) +
           "), a sprawozdanie sporządza się po dniu bilansowym. Czy mimo to zachować tę datę?";
}

// Only fields that are blank after trimming are filled. For example, RokBiezacy 2024 gives 1
// January to 31 December 2024 as the current period, ending on its balance day, and the same for
// 2023 as the previous period.
void PrefillOtherPeriod(GeneralData& general) {
    const int year = general.RokBiezacy;
    auto fill = [](std::string& field, const std::string& text) {
        if (Trim(field).empty())
            field = text;
    };
    fill(general.OkresBiezacy, FormatDate({year, 1, 1}) + "-" + YearEnd(year));
    fill(general.DzienBilansowyBiezacy, YearEnd(year));
    fill(general.OkresUbiegly, FormatDate({year - 1, 1, 1}) + "-" + YearEnd(year - 1));
    fill(general.DzienBilansowyUbiegly, YearEnd(year - 1));
}

// The register number is checked before the dates, so when both are refused the Company page is
// named.
std::optional<TAnswersRefusal> RefusedAnswers(const TGeneralDataAnswers& answers) {
    if (auto refusal = RegisterNumberRefusal(answers))
        return TAnswersRefusal{TGeneralDataWizard::Company, *refusal};
    if (auto refusal = DatesRefusal(answers))
        return TAnswersRefusal{TGeneralDataWizard::Dates, *refusal};
    return std::nullopt;
}

bool ThousandsOffered(bool zGroszami, bool isTemplate) {
    return zGroszami && isTemplate;
}

// Wizard mode starts with "Dalej >>" and without "OK", and dialog mode the other way round; "<<
// Wstecz" starts hidden in both.
void TGeneralDataWizard::Start(EPage page, bool wizard) {
    Current = page;
    WizardMode = wizard;
    BackShown = false;
    NextShown = wizard;
    OkShown = !wizard;
}

std::optional<TFormMessage> TGeneralDataWizard::Next(const TGeneralDataAnswers& answers,
                                                     const std::string& kindTitle) {
    // Forward order is New, Company, Elements, Dates, Taxes, and on Taxes or Companies nothing
    // changes. A returned message leaves the page and the buttons as they were.
    switch (Current) {
    case Company:
        if (Trim(answers.General.numerNIPKRS).empty())
            return TFormMessage{kindTitle, GeneralDataTexts::kMissingNumber};
        if (Trim(answers.General.Firma).empty())
            return TFormMessage{kindTitle, GeneralDataTexts::kMissingCompany};
        if (auto refusal = RegisterNumberRefusal(answers))
            return TFormMessage{kindTitle, *refusal};
        Current = Elements;
        BackShown = true;
        break;
    case New:
        if (answers.FromLastYear && Trim(answers.LastYearPath).empty())
            return TFormMessage{GeneralDataTexts::kStatementCaption, GeneralDataTexts::kMissingLastYear};
        Current = Company;
        break;
    case Elements:
        Current = Dates;
        // From here on "OK" stays shown, even after going back, until Start runs again.
        OkShown = true;
        break;
    case Dates:
        if (auto refusal = DatesRefusal(answers))
            return TFormMessage{kindTitle, *refusal};
        Current = Taxes;
        NextShown = false;
        break;
    default:
        break;
    }
    return std::nullopt;
}

void TGeneralDataWizard::Back() {
    // Backward order is Companies, Taxes, Dates, Elements, Company; on Company and New nothing
    // changes, not even the Next button.
    switch (Current) {
    case Elements:
        Current = Company;
        BackShown = false;
        break;
    case Dates:
        Current = Elements;
        break;
    case Taxes:
        Current = Dates;
        break;
    case Companies:
        Current = Taxes;
        break;
    default:
        return;
    }
    // Every page Back reaches has a following page, so "Dalej >>" shows again.
    NextShown = true;
}

void TGeneralDataWizard::Closed() {
    OkShown = true;
}

} // namespace bilvor
