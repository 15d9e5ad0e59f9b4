/*
 * Tests the general-data dialog and the statement setup that acts on its answers. The free tests
 * cover which field groups each statement kind shows, how the wizard moves between pages and
 * refuses to leave a page whose answers fail a check, how register numbers and period dates are
 * checked, and how answer keys are read as the document file gives them. The fixture tests load a
 * kind's template into a test workbook, then drive TStatementSetup. They check that ApplyAnswers
 * enables sheets, adds or removes the restated column and switches between grosze and thousands,
 * and that CloseGeneralData commits or drops the edited year. Each fixture test that uses a
 * template calls Load first, because Setup is built over the fixture's book and KindInfo, which
 * Load fills.
 */
#include "TestWorkbook.h"
#include "editor/base/Text.h"
#include "editor/document/AmountColumns.h"
#include "editor/document/DocumentReader.h"
#include "editor/shell/GeneralDataForm.h"
#include "editor/shell/StatementSetup.h"

#include <gtest/gtest.h>

#include <map>

namespace bilvor {
namespace {

using EPage = TGeneralDataWizard::EPage;

// Each kind maps to five flags that are compared as one struct, so a wrong flag in any position
// fails; kinds 3 and 5 expect the same groups.
TEST(GeneralDataVisibility, EachKindShowsItsGroups) {
    const std::map<std::string, TGeneralDataVisibility> expected = {
        {"1", {true, true, true, false, false}},
        {"3", {false, false, false, true, true}},
        {"4", {true, false, false, false, true}},
        {"5", {false, false, false, true, true}},
    };
    // The streamed kind names the failing kind in the output.
    for (const auto& [kind, visibility] : expected)
        EXPECT_EQ(GeneralDataVisibility(kind), visibility) << kind;
}

// Start with true is the first-run wizard: tabs and OK/Cancel stay hidden, and only Next moves
// forward.
TEST(GeneralDataWizard, NextChecksThePageAndBackReturns) {
    TGeneralDataAnswers answers;
    TGeneralDataWizard wizard;
    wizard.Start(EPage::Company, true);
    EXPECT_FALSE(wizard.TabsVisible());
    EXPECT_FALSE(wizard.OkCancelVisible());
    EXPECT_FALSE(wizard.BackVisible());
    EXPECT_TRUE(wizard.NextVisible());

    // Each step sets the company name and number, then expects Next's message and the page it ends
    // on.
    struct TStep {
        const char* Firma;
        const char* Number;
        std::optional<TFormMessage> Message;
        EPage Page;
    };
    // A name of one blank counts as missing, as an empty one does. The number carries no NIP/KRS
    // choice, and an empty choice is checked as KRS, which ten digits pass. Only the last step,
    // with both fields filled, reaches Elements.
    const TStep steps[] = {
        {"Firma", "", TFormMessage{"Tytuł", "Proszę uzupełnić numer NIP lub KRS"}, EPage::Company},
        {"", "0000123456", TFormMessage{"Tytuł", "Proszę uzupełnić nazwę firmy"}, EPage::Company},
        {" ", "0000123456", TFormMessage{"Tytuł", "Proszę uzupełnić nazwę firmy"}, EPage::Company},
        {"Firma", "0000123456", std::nullopt, EPage::Elements},
    };
    for (const TStep& step : steps) {
        answers.General.Firma = step.Firma;
        answers.General.numerNIPKRS = step.Number;
        // The caption of a refusal is the title passed to Next.
        EXPECT_EQ(wizard.Next(answers, "Tytuł"), step.Message) << step.Firma << "/" << step.Number;
        EXPECT_EQ(wizard.Page(), step.Page);
    }
    // Back appears once the wizard has left its first page; OK/Cancel stays hidden on Elements.
    EXPECT_TRUE(wizard.BackVisible());
    EXPECT_FALSE(wizard.OkCancelVisible());
    // Elements raises no refusal for these answers; OK/Cancel first appears on Dates.
    EXPECT_EQ(wizard.Next(answers, "Tytuł"), std::nullopt);
    EXPECT_EQ(wizard.Page(), EPage::Dates);
    EXPECT_TRUE(wizard.OkCancelVisible());
    EXPECT_TRUE(wizard.NextVisible());
    // Taxes is the last page, so Next is hidden there.
    wizard.Next(answers, "Tytuł");
    EXPECT_EQ(wizard.Page(), EPage::Taxes);
    EXPECT_FALSE(wizard.NextVisible());

    // Three steps back reach Company; the fourth Back, issued on Company, leaves the page where it
    // is.
    const EPage backwards[] = {EPage::Dates, EPage::Elements, EPage::Company, EPage::Company};
    for (EPage page : backwards) {
        wizard.Back();
        EXPECT_EQ(wizard.Page(), page);
        // Next shows again on every page before Taxes.
        EXPECT_TRUE(wizard.NextVisible());
    }
    EXPECT_FALSE(wizard.BackVisible());
    // Closing the wizard brings OK/Cancel back.
    wizard.Closed();
    EXPECT_TRUE(wizard.OkCancelVisible());
}

// On the New page, choosing last year's statement without a path is refused with its own caption
// instead of the title passed to Next.
TEST(GeneralDataWizard, LastYearsPageNeedsAPathAndTheCommandShowsTabsAndButtons) {
    TGeneralDataAnswers answers;
    TGeneralDataWizard wizard;
    wizard.Start(EPage::New, true);
    answers.FromLastYear = true;
    EXPECT_EQ(wizard.Next(answers, "Tytuł"),
              (TFormMessage{"Sprawozdanie finansowe", "Nie wskazano pliku z ubiegłorocznym sprawozdaniem."}));
    EXPECT_EQ(wizard.Page(), EPage::New);
    // Once a path is set, Next moves on to Company.
    answers.LastYearPath = "/dane/2024.spfg4";
    EXPECT_EQ(wizard.Next(answers, "Tytuł"), std::nullopt);
    EXPECT_EQ(wizard.Page(), EPage::Company);

    // A second Start on the same object switches it to the command form: tabs and OK/Cancel show,
    // Next does not, and only some pages have a tab.
    wizard.Start(EPage::Company, false);
    EXPECT_TRUE(wizard.TabsVisible());
    EXPECT_TRUE(wizard.OkCancelVisible());
    EXPECT_FALSE(wizard.NextVisible());
    EXPECT_TRUE(wizard.PageHasTab(EPage::Taxes));
    EXPECT_FALSE(wizard.PageHasTab(EPage::New));
    EXPECT_FALSE(wizard.PageHasTab(EPage::Companies));
}

// RestoreRememberedFields copies back city, year, first tax rate and AFBO from the opened answers,
// while the register number and the restated choice keep their edits.
TEST(GeneralDataForm, CancelPutsBackOnlyTheRememberedFields) {
    TGeneralDataAnswers opened;
    opened.General.Miasto = "Poznań";
    opened.General.RokBiezacy = 2024;
    opened.General.Podatek1 = 19;
    opened.General.AFBO = 45000;
    TGeneralDataAnswers edited = opened;
    edited.General.Miasto = "Kraków";
    edited.General.RokBiezacy = 2030;
    edited.General.Podatek1 = 9;
    edited.General.AFBO = 1;
    edited.General.numerNIPKRS = "0000654321";
    edited.Restated = true;
    RestoreRememberedFields(edited, opened);
    EXPECT_EQ(edited.General.Miasto, "Poznań");
    EXPECT_EQ(edited.General.RokBiezacy, 2024);
    EXPECT_EQ(edited.General.Podatek1, 19);
    EXPECT_EQ(edited.General.AFBO, 45000);
    EXPECT_EQ(edited.General.numerNIPKRS, "0000654321");
    EXPECT_TRUE(edited.Restated);

    // A refused number (letters in a KRS) and a refused period (31 February) are replaced by the
    // source's values. Here the source period is empty, so the period text becomes empty and the
    // flag false.
    TGeneralDataAnswers refused = edited;
    refused.General.numerNIPKRS = "abc1234567";
    refused.General.OkresInnyNizRok = true;
    refused.General.OkresBiezacy = "01.01.2024-31.02.2024";
    RestoreRememberedFields(refused, edited);
    EXPECT_EQ(refused.General.numerNIPKRS, "0000654321") << "a refused number never reaches the statement";
    EXPECT_FALSE(refused.General.OkresInnyNizRok) << "nor a refused period";
    EXPECT_EQ(refused.General.OkresBiezacy, "");

    // With true, SetAlwaysToday writes the clock's day as the preparation date.
    const TFixedClock clock(TDate{2026, 3, 31});
    SetAlwaysToday(edited, true, clock);
    EXPECT_EQ(edited.General.DataSporzadzenia, DayNumberFromDate(TDate{2026, 3, 31}));
    // Plain text gives nullopt. A character that cannot be encoded makes the function return a
    // text that contains it, so the user can see what to change.
    EXPECT_EQ(UnencodableAnswers(edited), std::nullopt);
    edited.General.Osoba = "Jan ☺ Nowak";
    ASSERT_TRUE(UnencodableAnswers(edited).has_value());
    EXPECT_NE(UnencodableAnswers(edited)->find("☺"), std::string::npos);
    // Thousands are offered only when both conditions are true.
    EXPECT_TRUE(ThousandsOffered(true, true));
    EXPECT_FALSE(ThousandsOffered(false, true));
    EXPECT_FALSE(ThousandsOffered(true, false));
}

// Normalising drops blanks, hyphens and no-break spaces but keeps letters. With NIP weights
// 6,5,7,2,3,4,5,6,7, the number 5260001246 sums to 127, and 127 mod 11 = 6 matches its last digit.
// 1234567890 sums to 230, and 230 mod 11 = 10, which no digit can match. KRS needs exactly ten
// digits.
TEST(GeneralDataForm, RegisterNumbersAreCheckedByTheirKind) {
    struct {
        const char* Choice;
        const char* Typed;
        std::string Normalised;
        const char* Refusal; // nullptr when accepted
    } cases[] = {
        {"NIP", "5260001246", "5260001246", nullptr},
        {"NIP", "526-000-12-46", "5260001246", nullptr},
        {"NIP", " 526 000 12 46 ", "5260001246", nullptr},
        {"NIP", "526\u00A0000\u00A012\u00A046", "5260001246", nullptr},
        {"NIP", "123-456-78-90", "1234567890", GeneralDataTexts::kWrongNip}, // the check sum gives 10
        {"NIP", "5260001247", "5260001247", GeneralDataTexts::kWrongNip},
        {"NIP", "526000124", "526000124", GeneralDataTexts::kWrongNip},
        {"NIP", "52600012460", "52600012460", GeneralDataTexts::kWrongNip},
        {"NIP", "PL5260001246", "PL5260001246", GeneralDataTexts::kWrongNip},
        {"KRS", "0000123456", "0000123456", nullptr},
        {"KRS", "0000-123-456", "0000123456", nullptr},
        {"KRS", "abc1234567", "abc1234567", GeneralDataTexts::kWrongKrs},
        {"KRS", "123456", "123456", GeneralDataTexts::kWrongKrs},
        {"KRS", "00001234567", "00001234567", GeneralDataTexts::kWrongKrs},
        {"", "12345", "12345",
         GeneralDataTexts::kWrongKrs}, // no choice is read as KRS, as the dialog shows it
        {"NIP", "", "", nullptr},      // the wizard asks for a missing number with its own message
    };
    // SCOPED_TRACE labels every failure in the loop with the choice and the typed text.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Choice) + " " + c.Typed);
        TGeneralDataAnswers answers;
        answers.General.wyborNIPKRS = c.Choice;
        answers.General.numerNIPKRS = c.Typed;
        // The refusal is judged on the normalised form, so "526-000-12-46" passes as 5260001246.
        EXPECT_EQ(NormaliseRegisterNumber(c.Typed), c.Normalised);
        const auto refusal = RegisterNumberRefusal(answers);
        // value_or lets one comparison cover both accepted and refused cases.
        EXPECT_EQ(refusal.value_or("accepted"), c.Refusal ? c.Refusal : "accepted");
        if (c.Refusal) {
            // An empty choice is named as KRS, matching how it is checked.
            EXPECT_NE(refusal->find(std::string("Numer ") + (std::string(c.Choice) == "NIP" ? "NIP" : "KRS")),
                      std::string::npos)
                << "the message names the field";
        }
    }
    // The wizard turns the NIP refusal into a message captioned with the title and stays on
    // Company.
    TGeneralDataAnswers answers;
    answers.General.Firma = "Firma";
    answers.General.wyborNIPKRS = "NIP";
    answers.General.numerNIPKRS = "1234567890";
    TGeneralDataWizard wizard;
    wizard.Start(EPage::Company, true);
    EXPECT_EQ(wizard.Next(answers, "Tytuł"), (TFormMessage{"Tytuł", GeneralDataTexts::kWrongNip}));
    EXPECT_EQ(wizard.Page(), EPage::Company) << "the wizard stays on the page of the wrong number";
}

// Dates may have one-digit days and months and blanks around the dash, but need a four-digit year
// and an end strictly after the start; a one-day period is refused. Each message quotes the field
// and the value.
TEST(GeneralDataForm, DatesOfAnotherPeriodMustBeRealAndInOrder) {
    struct {
        const char* Name;
        const char* Current;
        const char* CurrentDay;
        const char* Previous;
        const char* PreviousDay;
        const char* Refusal; // a part of the message, nullptr when accepted
    } cases[] = {
        {"a financial year from April", "01.04.2024-31.03.2025", "31.03.2025", "01.04.2023-31.03.2024",
         "31.03.2024", nullptr},
        {"blanks around the dash", "1.04.2024 - 31.3.2025", "31.03.2025", "01.04.2023-31.03.2024",
         "31.03.2024", nullptr},
        {"no such day", "01.01.2024-31.12.2024", "31.02.2024", "01.01.2023-31.12.2023", "31.12.2023",
         "Pole „dzień bilansowy okresu bieżącego”: „31.02.2024” nie jest prawidłową datą"},
        {"no such day in a period", "01.01.2024-30.02.2024", "31.12.2024", "01.01.2023-31.12.2023",
         "31.12.2023", "Pole „okres bieżący”: „30.02.2024” nie jest prawidłową datą"},
        {"end before start", "31.12.2024-01.01.2024", "31.12.2024", "01.01.2023-31.12.2023", "31.12.2023",
         "koniec okresu (01.01.2024) musi być późniejszy niż jego początek (31.12.2024)"},
        {"a one-day period", "01.01.2024-01.01.2024", "01.01.2024", "01.01.2023-31.12.2023", "31.12.2023",
         "musi być późniejszy"},
        {"empty period", "", "31.12.2024", "01.01.2023-31.12.2023", "31.12.2023",
         "Pole „okres bieżący”: podaj okres"},
        {"empty previous balance day", "01.01.2024-31.12.2024", "31.12.2024", "01.01.2023-31.12.2023", "",
         "Pole „dzień bilansowy okresu ubiegłego”: podaj datę"},
        {"one date only", "01.01.2024", "31.12.2024", "01.01.2023-31.12.2023", "31.12.2023",
         "nie jest okresem"},
        {"a two-digit year", "01.01.24-31.12.24", "31.12.2024", "01.01.2023-31.12.2023", "31.12.2023",
         "„01.01.24” nie jest prawidłową datą"},
    };
    // Each case is checked twice: first with a calendar year, where these fields are not read,
    // then with another period.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TGeneralDataAnswers answers;
        GeneralData& g = answers.General;
        g.OkresBiezacy = c.Current;
        g.DzienBilansowyBiezacy = c.CurrentDay;
        g.OkresUbiegly = c.Previous;
        g.DzienBilansowyUbiegly = c.PreviousDay;
        // With OkresInnyNizRok false, even an empty or impossible value passes.
        EXPECT_EQ(DatesRefusal(answers), std::nullopt) << "a calendar year needs none of these fields";
        g.OkresInnyNizRok = true;
        const auto refusal = DatesRefusal(answers);
        if (!c.Refusal) {
            EXPECT_EQ(refusal, std::nullopt);
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_NE(refusal->find(c.Refusal), std::string::npos) << *refusal;
        // RefusedAnswers points at the Dates page, and a wizard started there repeats
        // DatesRefusal's text under the title.
        const auto page = RefusedAnswers(answers);
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->Page, EPage::Dates);
        TGeneralDataWizard wizard;
        wizard.Start(EPage::Dates, true);
        EXPECT_EQ(wizard.Next(answers, "Tytuł"), (TFormMessage{"Tytuł", *refusal}));
        EXPECT_EQ(wizard.Page(), EPage::Dates);
    }
}

// From RokBiezacy 2024, the empty current fields become the calendar year 2024 and its last day,
// and the previous balance day becomes 31.12.2023. That day comes from the year, not from the
// previous period the user kept.
TEST(GeneralDataForm, OtherPeriodIsPrefilledAndAnEarlyPreparationDateIsQuestioned) {
    GeneralData g;
    g.RokBiezacy = 2024;
    g.OkresUbiegly = "01.07.2022-30.06.2023";
    PrefillOtherPeriod(g);
    EXPECT_EQ(g.OkresBiezacy, "01.01.2024-31.12.2024");
    EXPECT_EQ(g.DzienBilansowyBiezacy, "31.12.2024");
    EXPECT_EQ(g.OkresUbiegly, "01.07.2022-30.06.2023") << "what the user wrote stays";
    EXPECT_EQ(g.DzienBilansowyUbiegly, "31.12.2023");

    // The warning compares the preparation date with the balance day: 31.12 of RokBiezacy for a
    // calendar year, DzienBilansowyBiezacy for another period. A date equal to the balance day is
    // not questioned.
    TGeneralDataAnswers answers;
    answers.General.RokBiezacy = 2024;
    struct {
        TDate Prepared;
        bool OtherPeriod;
        bool Warned;
    } cases[] = {
        {{2025, 3, 31}, false, false}, {{2024, 12, 31}, false, false}, {{2024, 12, 30}, false, true},
        {{2024, 7, 1}, true, false},   {{2024, 6, 29}, true, true},
    };
    for (const auto& c : cases) {
        answers.General.DataSporzadzenia = DayNumberFromDate(c.Prepared);
        answers.General.OkresInnyNizRok = c.OtherPeriod;
        // The day of another period is set in every case, but it is read only when OkresInnyNizRok
        // is true, as the expected message shows.
        answers.General.DzienBilansowyBiezacy = "30.06.2024";
        const auto warning = PreparationDateWarning(answers);
        EXPECT_EQ(warning.has_value(), c.Warned) << FormatDate(c.Prepared);
        if (warning) {
            EXPECT_NE(warning->find("Data sporządzenia sprawozdania (" + FormatDate(c.Prepared) +
                                    ") jest wcześniejsza niż dzień bilansowy (" +
                                    (c.OtherPeriod ? "30.06.2024" : "31.12.2024") + ")"),
                      std::string::npos)
                << *warning;
        }
    }
}

// SetAnswerKey returns nullopt when it accepts a key. Non-numeric years, a tax rate of 101, a
// ZGroszami value other than the forms shown, and keys it does not know are refused.
TEST(GeneralDataForm, AnswerKeysReadAsTheDocumentFile) {
    struct TCase {
        const char* Key;
        const char* Value;
        bool Accepted;
    };
    const TCase cases[] = {
        {"Firma", "Nowa sp. z o.o.", true},
        {"RokBiezacy", "2025", true},
        {"RokBiezacy", "rok", false},
        {"Podatek2", "101", false},
        {"Podatek1", "9", true},
        {"wyborNIPKRS", "NIP", true},
        {"ZGroszami", "0", true},
        {"ZGroszami", "tak", false},
        {"KolumnaPrzeksztalceniowa", "TAK", true},
        {"GridName", "Aktywa", false},
        {"CzlonkowieZarzadu", "A\r\nB", true},
    };
    // A refused value leaves its field as it was: Podatek2 keeps its default 19 after "101" is
    // refused.
    TGeneralDataAnswers answers;
    for (const TCase& c : cases)
        EXPECT_EQ(!SetAnswerKey(answers, c.Key, c.Value).has_value(), c.Accepted) << c.Key << "=" << c.Value;
    EXPECT_EQ(answers.General.Firma, "Nowa sp. z o.o.");
    EXPECT_EQ(answers.General.RokBiezacy, 2025);
    EXPECT_EQ(answers.General.Podatek1, 9);
    EXPECT_EQ(answers.General.Podatek2, 19);
    EXPECT_EQ(answers.General.wyborNIPKRS, "NIP");
    EXPECT_EQ(answers.General.CzlonkowieZarzadu, "A\r\nB");
    EXPECT_FALSE(answers.ZGroszami);
    // "TAK" under KolumnaPrzeksztalceniowa sets Restated, and "0" under ZGroszami clears
    // ZGroszami; CRLF in the board members' list is kept as written.
    EXPECT_TRUE(answers.Restated);
}

// A statement of a kind loaded from its template, with everything the answers act on.
class StatementSetupTest : public ::testing::Test {
protected:
    // Load dereferences FindKind's result, so the kind must be known. It reads the kind's template
    // from the source data folder unless a path is given, prepares it for the kind and
    // recalculates until stable.
    void Load(const std::string& kind, const std::string& path = {}) {
        KindInfo = *FindKind(kind);
        const std::string file =
            path.empty() ? std::string(BILVOR_SOURCE_DIR "/data/") + TemplateFileName(kind) : path;
        const TLoadResult loaded = LoadDocumentFile(file, T.Book);
        ASSERT_TRUE(loaded.Ok()) << loaded.Error;
        PrepareLoadedWorkbook(T.Book, kind);
        T.Recalculator.RecalculateUntilStable();
    }
    // Reads the Enabled flag of the sheet with this name.
    bool Enabled(const std::string& sheet) { return T.Sheet(sheet).Enabled; }

    TTestWorkbook T;
    TKindInfo KindInfo;
    TUndoList Undo;
    // Members are built in declaration order, so Columns and Setup are constructed after T and
    // KindInfo, and Setup after Columns, which it takes.
    TColumnOperations Columns{T.Book, T.Prompts, T.Recalculator, Undo};
    TStatementSetup Setup{T.Book, KindInfo, T.Prompts, T.Recalculator, Columns};
};

// CostVariant is set to the opposite of the current state, so an unchanged RZiS_k shows that kind
// 3 ignores the profit-and-loss choice, while the tax sheet follows SporzadzaNotePodatkowa.
TEST_F(StatementSetupTest, KindThreeTaxSheetFollowsTheBoxAndHiddenGroupsStay) {
    Load("3");
    TGeneralDataAnswers answers = ReadGeneralDataAnswers(T.Book, KindInfo);
    const bool costVariant = Enabled("RZiS_k");
    answers.ComparativeVariant = false;
    answers.CostVariant = !costVariant;
    for (const bool tax : {false, true}) {
        answers.General.SporzadzaNotePodatkowa = tax;
        EXPECT_TRUE(Setup.ApplyAnswers(answers));
        EXPECT_EQ(Enabled("ark_podatk"), tax);
        EXPECT_EQ(Enabled("RZiS_k"), costVariant) << "the profit and loss choice is not offered for kind 3";
    }
}

// For kind 1, RZiS_p is on when the comparative variant is chosen or the cost variant is not, so
// at least one variant stays enabled. In case {false,false,...}, RZiS_p is on and RZiS_k off. The
// tax box is set against the current state to show that kind 1 ignores it.
TEST_F(StatementSetupTest, KindOneSheetsFollowTheBoxesButNotTheTaxSheet) {
    Load("1");
    const bool tax = Enabled("ark_podatk");
    TGeneralDataAnswers answers = ReadGeneralDataAnswers(T.Book, KindInfo);
    struct TCase {
        bool Comparative, Cost, Direct, Indirect, Equity;
    };
    const TCase cases[] = {
        {false, true, true, false, false}, {true, true, false, true, true}, {false, false, true, true, true}};
    for (const TCase& c : cases) {
        answers.ComparativeVariant = c.Comparative;
        answers.CostVariant = c.Cost;
        answers.DirectCashFlow = c.Direct;
        answers.IndirectCashFlow = c.Indirect;
        answers.EquityChanges = c.Equity;
        answers.General.SporzadzaNotePodatkowa = !tax;
        Setup.ApplyAnswers(answers);
        EXPECT_EQ(Enabled("RZiS_p"), c.Comparative || !c.Cost);
        EXPECT_EQ(Enabled("RZiS_k"), c.Cost);
        // Each profit-and-loss analysis sheet and its ratio sheet follow the variant they read,
        // while the balance analysis stays on.
        for (const char* variant : {"RZiS_p", "RZiS_k"})
            for (const std::string& analysis :
                 {"AF_" + std::string(variant), "AF_Wskazniki_" + std::string(variant)})
                EXPECT_EQ(Enabled(analysis), Enabled(variant)) << analysis;
        EXPECT_TRUE(Enabled("AF_Bilans") && Enabled("AF_Wskazniki_Bilans"));
        EXPECT_EQ(Enabled("Przeplywy_mb"), c.Direct);
        EXPECT_EQ(Enabled("Przeplywy_mp"), c.Indirect);
        EXPECT_EQ(Enabled("Zestawienie_zm"), c.Equity);
        EXPECT_EQ(Enabled("ark_podatk"), tax);
    }
}

// For kind 4, RZiS_1 and its analysis sheet follow the comparative choice; the balance analysis
// stays on.
TEST_F(StatementSetupTest, MicroAnalysisFollowsTheProfitAndLossAccountItReads) {
    Load("4");
    TGeneralDataAnswers answers = ReadGeneralDataAnswers(T.Book, KindInfo);
    for (const bool comparative : {false, true}) {
        answers.ComparativeVariant = comparative;
        answers.CostVariant = !comparative;
        Setup.ApplyAnswers(answers);
        EXPECT_EQ(Enabled("RZiS_1"), comparative);
        EXPECT_EQ(Enabled("AF_RZiS"), comparative);
        EXPECT_TRUE(Enabled("AF_Bilans"));
    }
}

// Every sheet is marked as laid out, so the test can see ApplyAnswers clear the mark on Bilans.
TEST_F(StatementSetupTest, RestatedChoiceAddsAndRemovesTheColumns) {
    Load("4");
    for (const auto& sheet : T.Book.Sheets)
        sheet->LaidOut = true;
    const int columns = T.Sheet("Bilans").Columns();
    TGeneralDataAnswers answers = ReadGeneralDataAnswers(T.Book, KindInfo);
    ASSERT_FALSE(answers.Restated);
    answers.Restated = true;
    Setup.ApplyAnswers(answers);
    EXPECT_EQ(T.Book.Variables.Get("KolumnaPrzeksztalceniowa"), "TAK");
    EXPECT_EQ(T.Sheet("Bilans").Columns(), columns + 1);
    // The restated heading keeps the {DZIENB} placeholder in its template text.
    EXPECT_EQ(T.Sheet("Bilans").FindProps(4, 4)->Text1, "Stan na {DZIENB} – przekształcone dane porównawcze");
    EXPECT_FALSE(T.Sheet("Bilans").LaidOut) << "the heading's row is fitted again when shown";
    answers.Restated = false;
    Setup.ApplyAnswers(answers);
    EXPECT_EQ(T.Book.Variables.Get("KolumnaPrzeksztalceniowa"), "NIE");
    EXPECT_EQ(T.Sheet("Bilans").Columns(), columns);
    // Turning the choice on a second time adds exactly one column again, not two.
    answers.Restated = true;
    Setup.ApplyAnswers(answers);
    EXPECT_EQ(T.Sheet("Bilans").Columns(), columns + 1);
}

// The first editable number cell in column 3 from row 5 gets "12,00", and FormatujLiczbe gives it
// a value, so the book counts as filled.
TEST_F(StatementSetupTest, ThousandsAreRefusedOnceAnAmountIsEnteredNamingTheCell) {
    Load("4");
    TSheet& balance = T.Sheet("Bilans");
    int inputRow = 0;
    for (int row = 5; row < balance.Rows() && !inputRow; ++row)
        if (const TCellProps* props = balance.FindProps(3, row);
            props && props->Editable && props->IsNumber())
            inputRow = row;
    ASSERT_GT(inputRow, 0);
    T.Book.Sheet(T.Book.SheetIndex("Bilans")).Cell(3, inputRow).Text = "12,00";
    T.Recalculator.FormatujLiczbe(balance, 3, inputRow);

    TGeneralDataAnswers answers = ReadGeneralDataAnswers(T.Book, KindInfo);
    // The scripted Yes to the thousands question clears ZGroszami in the answers; the question's
    // default button is No.
    T.Prompts.Answers = {TPrompts::EAnswer::Yes};
    Setup.AskThousands(answers);
    ASSERT_FALSE(answers.ZGroszami);
    EXPECT_EQ(T.Prompts.Log.back().Caption, "Sprawozdanie finansowe");
    EXPECT_EQ(T.Prompts.Log.back().Default, TPrompts::EAnswer::No);
    // ApplyAnswers then refuses. Its warning names the sheet, column, row and shown amount, and
    // the book and cell keep grosze.
    EXPECT_FALSE(Setup.ApplyAnswers(answers));
    ASSERT_EQ(T.Prompts.Log.back().What, "message");
    EXPECT_EQ(T.Prompts.Log.back().Caption, "Uwaga");
    EXPECT_EQ(T.Prompts.Log.back().Icon, TPrompts::EIcon::Warning);
    EXPECT_EQ(T.Prompts.Log.back().Text,
              "Nie można utworzyć sprawozdania w tysiącach złotych ponieważ plik jest już wypełniony, tzn. "
              "znajdują się w nim kwoty różne od 0,00 zł. Bilans (3," +
                  std::to_string(inputRow) + ") = 12,00");
    EXPECT_TRUE(T.Book.ZGroszami);
    EXPECT_EQ(balance.Cell(3, inputRow).Text, "12,00");
}

// PrDrukujTysiace is set first to show that switching to thousands clears it.
TEST_F(StatementSetupTest, CleanTemplateGoesToThousandsAndBack) {
    Load("4");
    TGeneralDataAnswers answers = ReadGeneralDataAnswers(T.Book, KindInfo);
    T.Book.PrintOptions.PrDrukujTysiace = true;
    answers.ZGroszami = false;
    EXPECT_TRUE(Setup.ApplyAnswers(answers));
    EXPECT_FALSE(T.Book.ZGroszami);
    EXPECT_FALSE(T.Book.PrintOptions.PrDrukujTysiace);
    const TSheet& balance = T.Sheet("Bilans");
    int amounts = 0;
    // The loop stops before the last row, and every amount cell in column 3 shows "0" in
    // thousands.
    for (int row = 5; row < balance.Rows() - 1; ++row)
        if (const TCellProps* props = balance.FindProps(3, row); props && props->IsNumber()) {
            EXPECT_EQ(balance.Cell(3, row).Text, "0") << row;
            ++amounts;
        }
    EXPECT_GT(amounts, 0);
    // Switching back with true shows the same cells as "0,00".
    EXPECT_TRUE(Setup.SwitchNotation(true));
    for (int row = 5; row < balance.Rows() - 1; ++row) {
        if (const TCellProps* props = balance.FindProps(3, row); props && props->IsNumber()) {
            EXPECT_EQ(balance.Cell(3, row).Text, "0,00") << row;
        }
    }
}

// A statement in thousands says so above its amounts, the restated column too; back with grosze the
// headings lose the mark.
TEST_F(StatementSetupTest, ThousandsAreNamedInTheHeadingsOfTheAmountColumns) {
    // The book is cleared before each Load, so one kind's sheets do not remain under the next.
    for (const char* kind : {"1", "3", "4", "5"}) {
        SCOPED_TRACE(kind);
        T.Book.Clear();
        Load(kind);
        TGeneralDataAnswers answers = ReadGeneralDataAnswers(T.Book, KindInfo);
        answers.ZGroszami = false;
        answers.Restated = true;
        ASSERT_TRUE(Setup.ApplyAnswers(answers));
        int headings = 0;
        for (const auto& sheet : T.Book.Sheets) {
            const auto columns = AmountColumns(sheet->Name, true);
            if (!columns)
                continue;
            // A column index below 0 means the sheet has no such column, as with a missing
            // restated column.
            for (const int col : {columns->Current, columns->Restated, columns->Previous}) {
                if (col < 0)
                    continue;
                const std::string text = sheet->DisplayText(col, 4, 0);
                EXPECT_TRUE(EndsWith(text, " (w tys. zł)")) << sheet->Name << " " << col << ": " << text;
                // The mark appears exactly once, so applying the answers does not append it twice.
                EXPECT_EQ(text.find("w tys. zł"), text.rfind("w tys. zł")) << text;
                EXPECT_EQ(sheet->Cell(col, 4).Text, text);
                ++headings;
            }
        }
        EXPECT_GT(headings, 5);
        // The analysis: both years and the change in złote are amounts; per cents and ratios are not.
        int analysed = 0;
        for (const auto& sheet : T.Book.Sheets) {
            if (!StartsWith(sheet->Name, "AF_"))
                continue;
            for (int col = 3; col < sheet->Columns() - 1; ++col) {
                // On analysis sheets, columns 3 to 5 hold amounts unless the sheet is a ratio
                // sheet; later columns never carry the mark.
                const bool amounts = !IsRatioSheet(sheet->Name) && col <= 5;
                const std::string text = sheet->DisplayText(col, 4, 0);
                EXPECT_EQ(EndsWith(text, " (w tys. zł)"), amounts)
                    << sheet->Name << " " << col << ": " << text;
                analysed += amounts;
            }
        }
        EXPECT_GE(analysed, 6);
        const bool micro = KindInfo.StatementKind == "4";
        // The template text keeps its {DZIENA} placeholder with the mark after it.
        EXPECT_EQ(T.Sheet(micro ? "Bilans" : "Aktywa").FindProps(micro ? 3 : 4, 4)->Text1,
                  "Stan na {DZIENA} (w tys. zł)");
        ASSERT_TRUE(Setup.SwitchNotation(true));
        for (const auto& sheet : T.Book.Sheets)
            for (int col = 1; col < sheet->Columns() && sheet->Rows() > 4; ++col) {
                EXPECT_EQ(sheet->DisplayText(col, 4, 0).find("w tys. zł"), std::string::npos) << sheet->Name;
            }
    }
}

// Halves round away from zero: 12,50 gives 13 and -3,75 gives -4. A space as thousands separator
// is read, so "1 234,99" gives 1235, and a whole number stays as it is.
TEST_F(StatementSetupTest, RoundingToThousandsTakesHalvesUp) {
    TSheet& sheet = T.AddSheet("Bilans");
    const char* cases[][2] = {
        {"12,49", "12"}, {"12,50", "13"}, {"-3,75", "-4"}, {"1 234,99", "1235"}, {"7", "7"}};
    for (int i = 0; i < 5; ++i) {
        TCellProps& props = sheet.Props(3, 2 + i);
        // Format 1 with Editable makes each cell an entered amount that FilledAmount can find.
        props.CellFormat = 1;
        props.Editable = true;
        sheet.Cell(3, 2 + i).Text = cases[i][0];
    }
    // Amounts on an analysis sheet do not stop the switch, and they are rounded with the rest.
    ASSERT_TRUE(Setup.FilledAmount().has_value());
    // Renaming the sheet to an analysis name hides its amounts from FilledAmount, yet
    // SwitchNotation still rounds them.
    T.Book.Sheets[0]->Name = "AF_Bilans";
    EXPECT_FALSE(Setup.FilledAmount().has_value()) << "analysis sheets do not count";
    ASSERT_TRUE(Setup.SwitchNotation(false));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sheet.Cell(3, 2 + i).Text, cases[i][1]) << cases[i][0];
    // Val holds the amount times 100, so the rounded 13 is stored as 1300.
    EXPECT_EQ(sheet.FindProps(3, 3)->Val, "1300");
}

// A cell with formula =ROKA shows RokBiezacy after recalculation.
TEST_F(StatementSetupTest, GeneralDataCancelKeepsTheYearAndOkRecomputesYearCells) {
    TSheet& sheet = T.AddSheet("Bilans");
    T.Book.General.RokBiezacy = 2023;
    TCellProps& year = sheet.Props(3, 4);
    year.Formula = "=ROKA";
    T.Recalculator.RecalculateUntilStable();
    ASSERT_EQ(year.Val, "2023");
    TGeneralDataAnswers answers = ReadGeneralDataAnswers(T.Book, KindInfo);
    answers.General.RokBiezacy = 2025;
    // Cancel returns false and leaves both the book's year and the computed cell alone; OK commits
    // the year and recalculates the cell.
    EXPECT_FALSE(Setup.CloseGeneralData(answers, false));
    EXPECT_EQ(T.Book.General.RokBiezacy, 2023);
    EXPECT_EQ(year.Val, "2023");
    EXPECT_TRUE(Setup.CloseGeneralData(answers, true));
    EXPECT_EQ(T.Book.General.RokBiezacy, 2025);
    EXPECT_EQ(year.Val, "2025");
}

} // namespace
} // namespace bilvor
