#pragma once

#include "editor/base/TClock.h"
#include "editor/document/StatementKind.h"
#include "editor/document/Workbook.h"
#include "editor/esprawozdanie/StructureFields.h"

#include <optional>
#include <string>

namespace bilvor {

// Every field of the dialog "Dane ogólne": the general data of the document and the choices that
// decide which sheets and columns the statement has.
struct TGeneralDataAnswers {
    GeneralData General;
    // Page "Nowe".
    bool FromLastYear = false; // "na podstawie ubiegłorocznego"; else "pusty arkusz"
    std::string LastYearPath;
    // Page "Elementy sprawozdania".
    bool ComparativeVariant = true; // first profit and loss box of the kind
    bool CostVariant = false;
    bool DirectCashFlow = false;  // "metoda bezpośrednia"
    bool IndirectCashFlow = true; // "metoda pośrednia"
    bool EquityChanges = true;    // "Podmiot sporządza Zestawienie zmian w kapitale własnym"
    bool Restated = false;        // "Przekształcone dane porównawcze": "Tak"
    // Page "Daty i zapis kwot".
    bool ZGroszami = true;
    bool ClosingBalance = false; // kept only while the editor runs
    // The e-Sprawozdanie structure version the statement is written in ("1-0", "1-2", "1-3", "w2").
    std::string StructureVersion = "1-0";
    // The data of the electronic statement the chosen version asks for, kept in the export data block.
    TStructureFields Structure;
    friend bool operator==(const TGeneralDataAnswers&, const TGeneralDataAnswers&) = default;
};

// Which groups of the pages "Elementy sprawozdania" and "Podatki" the kind shows.
struct TGeneralDataVisibility {
    bool ProfitVariant = true;
    bool CashFlow = true;
    bool EquityChanges = true;
    bool RestatedAtTop = false; // the restated-data group moves to the top of its page
    bool TaxNote = false;       // "Podmiot sporządza informację dot. podatku dochodowego"
    friend bool operator==(const TGeneralDataVisibility&, const TGeneralDataVisibility&) = default;
};
TGeneralDataVisibility GeneralDataVisibility(const std::string& statementKind);

// The dialog's fields as the document stands: general data, the boxes from the sheets in the
// statement, restated data from "KolumnaPrzeksztalceniowa".
TGeneralDataAnswers ReadGeneralDataAnswers(const TWorkbook& workbook, const TKindInfo& kind);

// The fields "Anuluj" puts back in the wizard: town, company, person, year, tax rates, "zawsze dzień
// bieżący", share counts, the closing-balance option and the analysis dates; also the register number
// and the periods when the checks refuse them, so that a refused value never reaches the statement.
void RestoreRememberedFields(TGeneralDataAnswers& answers, const TGeneralDataAnswers& remembered);

// "zawsze dzień bieżący" switched on: the date of preparation becomes today.
void SetAlwaysToday(TGeneralDataAnswers& answers, bool on, const TClock& clock);

// "Sporządź sprawozdanie w tysiącach złotych" is offered while amounts have grosze and the document
// is a template.
bool ThousandsOffered(bool zGroszami, bool isTemplate);

// Sets one answer from a document file key: a general-data key ("Firma", "RokBiezacy",
// "wyborNIPKRS" …) read as the document reader reads it, "ZGroszami" ("1"/"0"),
// "KolumnaPrzeksztalceniowa" ("TAK"/"NIE") or "WersjaStruktury" ("1-0", "1-2", "1-3", "w2"). The reason when
// the key or the value is not accepted.
std::optional<std::string> SetAnswerKey(TGeneralDataAnswers& answers, const std::string& key,
                                        const std::string& value);

// A message of the dialog: caption and text.
struct TFormMessage {
    std::string Caption;
    std::string Text;
    friend bool operator==(const TFormMessage&, const TFormMessage&) = default;
};

// The refusal of texts the document file cannot hold, nothing when every text field fits.
std::optional<std::string> UnencodableAnswers(const TGeneralDataAnswers& answers);

// The register number as typed with its blanks and dashes removed ("123-456-78-90" gives "1234567890").
std::string NormaliseRegisterNumber(const std::string& typed);
// The refusal of the register number, naming the field: a NIP must be valid, a KRS number ten digits.
// Nothing for an empty number, which the wizard asks for with its own message.
std::optional<std::string> RegisterNumberRefusal(const TGeneralDataAnswers& answers);
// The refusal of the dates of "okres inny niż rok" (real dates "dd.mm.rrrr", each period's end after
// its start, nothing left empty), naming the field; nothing when the period is the calendar year.
std::optional<std::string> DatesRefusal(const TGeneralDataAnswers& answers);
// The warning when the date of preparation lies before the balance day, as a question whether to keep it.
std::optional<std::string> PreparationDateWarning(const TGeneralDataAnswers& answers);
// Fills the empty fields of "okres inny niż rok" with the calendar year RokBiezacy and the one before,
// so that the user edits the current period instead of typing it whole.
void PrefillOtherPeriod(GeneralData& general);
// The page and text of the first refusal of the answers, nothing when every field is accepted.
struct TAnswersRefusal {
    int Page = 0; // TGeneralDataWizard::EPage
    std::string Text;
};
std::optional<TAnswersRefusal> RefusedAnswers(const TGeneralDataAnswers& answers);

// The pages of "Dane ogólne" and how the wizard moves through them.
class TGeneralDataWizard {
public:
    enum EPage { Company = 0, New = 1, Elements = 2, Dates = 3, Taxes = 4, Companies = 5 };

    // Wizard mode: tabs hidden, "<< Wstecz" hidden, "Dalej >>" shown, "OK" and "Anuluj" hidden and
    // disabled until the right page. Otherwise every page but "Nowe" with its tab, "OK" and
    // "Anuluj" at once.
    void Start(EPage page, bool wizard);
    // "Dalej >>": a message when the page is not complete (the page stays), else the next page.
    std::optional<TFormMessage> Next(const TGeneralDataAnswers& answers, const std::string& kindTitle);
    // "<< Wstecz".
    void Back();
    // The dialog closed: "OK" and "Anuluj" are there for the next use.
    void Closed();

    EPage Page() const { return Current; }
    bool Wizard() const { return WizardMode; }
    bool TabsVisible() const { return !WizardMode; }
    bool PageHasTab(EPage page) const { return !WizardMode && page != New && page != Companies; }
    bool BackVisible() const { return BackShown; }
    bool NextVisible() const { return NextShown; }
    bool OkCancelVisible() const { return OkShown; }

private:
    EPage Current = Company;
    bool WizardMode = false;
    bool BackShown = false;
    bool NextShown = false;
    bool OkShown = true;
};

// Texts of the dialog that logic and tests share.
namespace GeneralDataTexts {
inline constexpr const char* kMissingNumber = "Proszę uzupełnić numer NIP lub KRS";
inline constexpr const char* kMissingCompany = "Proszę uzupełnić nazwę firmy";
inline constexpr const char* kMissingLastYear = "Nie wskazano pliku z ubiegłorocznym sprawozdaniem.";
inline constexpr const char* kStatementCaption = "Sprawozdanie finansowe";
inline constexpr const char* kWrongNip =
    "Pole „Numer NIP”: numer NIP ma 10 cyfr, z których ostatnia jest cyfrą "
    "kontrolną; wpisany numer jest nieprawidłowy. Sprawdź go (myślniki i "
    "spacje można wpisać, zostaną usunięte).";
inline constexpr const char* kWrongKrs = "Pole „Numer KRS”: numer KRS ma dokładnie 10 cyfr (np. 0000123456); "
                                         "wpisany numer jest nieprawidłowy.";
} // namespace GeneralDataTexts

} // namespace bilvor
