/*
 * These tests cover TGeneralDataDialog, which collects a statement's general data either as a
 * step-by-step wizard or as a tabbed dialog, depending on the flags given to Start. Each test
 * builds a TDialogFixture for a statement kind and drives widgets reached through the dialog's
 * accessors or by caption. It then checks the page shown, the texts recorded by the scripted
 * prompts, and what Answers returns. The fixture fixes the clock and counts calls of the callback
 * that the thousands button runs.
 */
#include "editor/shell/ui/GeneralDataDialog.h"
#include "FakePorts.h"
#include "editor/esprawozdanie/ui/StructureFieldsPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace bilvor {
namespace {

using EPage = TGeneralDataWizard::EPage;

// Members are initialised in declaration order, so Kind, Prompts and Clock are ready before Dialog
// is built from them. Kind holds its own copy of the kind that FindKind found.
struct TDialogFixture {
    explicit TDialogFixture(const std::string& kind) : Kind(*FindKind(kind)) {}
    TKindInfo Kind;
    TScriptedPrompts Prompts;
    TFixedClock Clock{TDate{2026, 3, 31}};
    int ThousandsAsked = 0;
    // Counts each call and clears ZGroszami. The first test reads both effects after pressing the
    // thousands button.
    TGeneralDataDialog Dialog{Kind, Prompts, Clock, [this](TGeneralDataAnswers& answers) {
                                  ++ThousandsAsked;
                                  answers.ZGroszami = false;
                              }};

    // Searches group boxes by title, then check boxes by text. isVisibleTo the dialog gives the
    // answer even when the dialog is not shown. A title that matches nothing records a failure and
    // reads as hidden.
    bool Visible(const QString& title) {
        for (QGroupBox* group : Dialog.findChildren<QGroupBox*>())
            if (group->title() == title)
                return group->isVisibleTo(&Dialog);
        for (QCheckBox* box : Dialog.findChildren<QCheckBox*>())
            if (box->text() == title)
                return box->isVisibleTo(&Dialog);
        ADD_FAILURE() << "no field " << title.toStdString();
        return false;
    }
    // Returns the first push button with exactly this caption, or records a failure and returns
    // null.
    QPushButton* Button(const QString& caption) {
        for (QPushButton* button : Dialog.findChildren<QPushButton*>())
            if (button->text() == caption)
                return button;
        ADD_FAILURE() << "no button " << caption.toStdString();
        return nullptr;
    }
};

TEST(GeneralDataDialog, WizardChecksTheCompanyPageAndRevealsOkOnTheDatesPage) {
    TDialogFixture f("4");
    TGeneralDataAnswers answers;
    answers.General.numerNIPKRS.clear();
    answers.General.DataSporzadzenia = DayNumberFromDate(f.Clock.Date);
    // With true as the third argument, the dialog starts as a wizard: no tab bar, and neither OK
    // nor Back on the first page.
    f.Dialog.Start(answers, EPage::Company, true, true);
    EXPECT_FALSE(f.Dialog.Pages()->tabBar()->isVisibleTo(&f.Dialog));
    EXPECT_FALSE(f.Dialog.OkButton()->isVisibleTo(&f.Dialog));
    EXPECT_FALSE(f.Dialog.BackButton()->isVisibleTo(&f.Dialog));

    // Next checks the company page in order, one message at a time: first the missing number, then
    // the missing company name, then a wrong KRS. The page does not change until all of them pass.
    f.Dialog.NextButton()->click();
    ASSERT_EQ(f.Prompts.Log.size(), 1u);
    EXPECT_EQ(f.Prompts.Log[0].Text, "Proszę uzupełnić numer NIP lub KRS");
    EXPECT_EQ(f.Dialog.Pages()->currentIndex(), EPage::Company);
    f.Dialog.NumberEdit()->setText(QStringLiteral("00001234567890"));
    EXPECT_EQ(f.Dialog.NumberEdit()->text(), "00001234567890") << "nothing is cut off";
    f.Dialog.NextButton()->click();
    EXPECT_EQ(f.Prompts.Log.back().Text, "Proszę uzupełnić nazwę firmy");
    f.Dialog.CompanyEdit()->setText(QStringLiteral("Mikro Sp. z o.o."));
    f.Dialog.NextButton()->click();
    EXPECT_EQ(f.Prompts.Log.back().Text, GeneralDataTexts::kWrongKrs);
    EXPECT_EQ(f.Dialog.Pages()->currentIndex(), EPage::Company);
    // Accepted with its spaces, and stored as the ten digits "0000123456", as the final answers
    // show.
    f.Dialog.NumberEdit()->setText(QStringLiteral("0000 123 456"));
    f.Dialog.NextButton()->click();
    EXPECT_EQ(f.Dialog.Pages()->currentIndex(), EPage::Elements);
    EXPECT_TRUE(f.Dialog.BackButton()->isVisibleTo(&f.Dialog));
    EXPECT_TRUE(f.Visible("Wariant Rachunku zysków i strat"));
    EXPECT_FALSE(f.Visible("Wybór metody Rachunku przepływów pieniężnych"));
    EXPECT_FALSE(f.Visible("Podmiot sporządza Zestawienie zmian w kapitale własnym"));
    f.Dialog.RestatedYes()->click();
    f.Dialog.NextButton()->click();
    EXPECT_EQ(f.Dialog.Pages()->currentIndex(), EPage::Dates);
    EXPECT_TRUE(f.Dialog.OkButton()->isVisibleTo(&f.Dialog));
    EXPECT_TRUE(f.Dialog.OkButton()->isEnabled());
    // The thousands button runs the callback once and then turns itself off.
    f.Button("Sporządź sprawozdanie w tysiącach złotych")->click();
    EXPECT_EQ(f.ThousandsAsked, 1);
    EXPECT_FALSE(f.Button("Sporządź sprawozdanie w tysiącach złotych")->isEnabled());
    f.Dialog.NextButton()->click();
    EXPECT_EQ(f.Dialog.Pages()->currentIndex(), EPage::Taxes);
    // On the taxes page Next is hidden, so that page is the last one.
    EXPECT_FALSE(f.Dialog.NextButton()->isVisibleTo(&f.Dialog));
    EXPECT_TRUE(f.Visible("Podmiot sporządza informację dot. podatku dochodowego"));
    f.Dialog.BackButton()->click();
    EXPECT_EQ(f.Dialog.Pages()->currentIndex(), EPage::Dates);

    f.Dialog.OkButton()->click();
    EXPECT_EQ(f.Dialog.result(), QDialog::Accepted);
    const TGeneralDataAnswers chosen = f.Dialog.Answers();
    EXPECT_EQ(chosen.General.Firma, "Mikro Sp. z o.o.");
    EXPECT_EQ(chosen.General.numerNIPKRS, "0000123456");
    EXPECT_TRUE(chosen.Restated);
    EXPECT_FALSE(chosen.ZGroszami);
}

// Last year's statement may be the XML filed with the registry: the chooser of "na podstawie
// ubiegłorocznego" offers it beside the program's files, and the chosen path becomes the answer.
TEST(GeneralDataDialog, LastYearsChooserOffersTheFiledXml) {
    TDialogFixture f("4");
    // Starts the wizard on the new-document page. The scripted file list is what the open-file
    // prompt returns.
    f.Dialog.Start(TGeneralDataAnswers{}, EPage::New, true, false);
    const std::string filing = "/dane/Sprawozdanie 2025.xml.xades";
    f.Prompts.Files = {filing};
    f.Button("...")->click();
    ASSERT_EQ(f.Prompts.Log.size(), 1u);
    EXPECT_EQ(f.Prompts.Log[0].What, "open file");
    // The filter offers the program's own documents and the filed XML, separated by the pipe signs
    // of the prompt's format.
    EXPECT_EQ(f.Prompts.Log[0].Dialog.Filter,
              "Dokument programu Vardex|*.spfg4|e-Sprawozdanie złożone w KRS (XML)|*.xml;*.xades");
    const TGeneralDataAnswers chosen = f.Dialog.Answers();
    EXPECT_TRUE(chosen.FromLastYear);
    EXPECT_EQ(chosen.LastYearPath, filing);
}

TEST(GeneralDataDialog, OkRefusesAWrongNipAndImpossibleDatesOnTheirPages) {
    TDialogFixture f("4");
    TGeneralDataAnswers answers;
    answers.General.RokBiezacy = 2024;
    answers.General.DataSporzadzenia = DayNumberFromDate({2024, 12, 20});
    f.Dialog.Start(answers, EPage::Company, false, false);
    // Chooses NIP and enters a number with dashes. The entry is kept in full, as typed.
    f.Dialog.NipChoice()->setChecked(true);
    f.Dialog.NumberEdit()->setText(QStringLiteral("123-456-78-90"));
    EXPECT_EQ(f.Dialog.NumberEdit()->text(), "123-456-78-90") << "not cut to ten characters";
    // OK is pressed from the taxes page, so switching to the company page shows that OK goes to
    // the page of the failing field.
    f.Dialog.Pages()->setCurrentIndex(EPage::Taxes);
    f.Dialog.OkButton()->click();
    EXPECT_NE(f.Dialog.result(), QDialog::Accepted);
    EXPECT_EQ(f.Prompts.Texts("message"), std::vector<std::string>{GeneralDataTexts::kWrongNip});
    EXPECT_EQ(f.Dialog.Pages()->currentIndex(), EPage::Company) << "the page of the wrong field is shown";
    f.Dialog.NumberEdit()->setText(QStringLiteral("526-000-12-46"));

    EXPECT_FALSE(f.Dialog.CurrentPeriodEdit()->isEnabled());
    // Ticking the other-period box enables the period fields and fills them from RokBiezacy 2024.
    f.Dialog.OtherPeriodBox()->setChecked(true);
    EXPECT_EQ(f.Dialog.CurrentPeriodEdit()->text(), "01.01.2024-31.12.2024") << "prefilled with the year";
    EXPECT_EQ(f.Dialog.CurrentBalanceDayEdit()->text(), "31.12.2024");
    // 31 February does not exist, so OK stops on the dates page and quotes the date in the
    // message.
    f.Dialog.CurrentBalanceDayEdit()->setText(QStringLiteral("31.02.2024"));
    f.Dialog.OkButton()->click();
    EXPECT_NE(f.Dialog.result(), QDialog::Accepted);
    EXPECT_EQ(f.Dialog.Pages()->currentIndex(), EPage::Dates);
    EXPECT_NE(f.Prompts.Log.back().Text.find("„31.02.2024” nie jest prawidłową datą"), std::string::npos)
        << f.Prompts.Log.back().Text;

    f.Dialog.CurrentBalanceDayEdit()->setText(QStringLiteral("31.12.2024"));
    // The preparation date, 20.12.2024, is before the balance day, 31.12.2024, so OK asks with No
    // as the default. The first scripted answer, No, keeps the dialog open. The second, Yes, lets
    // the next OK accept.
    f.Prompts.Answers = {TPrompts::EAnswer::No, TPrompts::EAnswer::Yes};
    f.Dialog.OkButton()->click();
    EXPECT_NE(f.Dialog.result(), QDialog::Accepted)
        << "a preparation date before the balance day is questioned";
    EXPECT_EQ(f.Prompts.Log.back().What, "ask");
    EXPECT_EQ(f.Prompts.Log.back().Default, TPrompts::EAnswer::No);
    f.Dialog.OkButton()->click();
    EXPECT_EQ(f.Dialog.result(), QDialog::Accepted) << "and kept when the user confirms it";
    const TGeneralDataAnswers chosen = f.Dialog.Answers();
    // Dashes are removed from the stored number, and the choice is stored as "NIP".
    EXPECT_EQ(chosen.General.numerNIPKRS, "5260001246") << "dashes removed";
    EXPECT_EQ(chosen.General.wyborNIPKRS, "NIP");
    EXPECT_EQ(chosen.General.OkresBiezacy, "01.01.2024-31.12.2024");
}

TEST(GeneralDataDialog, ProfitVariantsAreExclusiveChoicesAndLongFieldsShowTheirStart) {
    TDialogFixture f("4");
    TGeneralDataAnswers answers;
    f.Dialog.Start(answers, EPage::Company, false, false);
    // Collects every radio caption, so both variant captions must appear as radio buttons.
    QStringList radios;
    for (QRadioButton* radio : f.Dialog.findChildren<QRadioButton*>())
        radios << radio->text();
    for (const std::string& caption : {f.Kind.ComparativeCaption, f.Kind.CostVariantCaption})
        EXPECT_TRUE(radios.contains(QString::fromStdString(caption))) << caption;
    // A cursor at position 0 means each field shows the start of a text longer than the field.
    for (QLineEdit* field : f.Dialog.findChildren<QLineEdit*>())
        EXPECT_EQ(field->cursorPosition(), 0) << field->text().toStdString();
}

TEST(GeneralDataDialog, CaptionsOfTheCompanyPageAreNotCutOff) {
    TDialogFixture f("4");
    f.Dialog.Start(TGeneralDataAnswers{}, EPage::Company, false, false);
    // Showing the dialog and processing events lets the layout give the labels their real sizes
    // before they are measured.
    f.Dialog.show();
    QApplication::processEvents();
    for (QLabel* label : f.Dialog.Pages()->widget(EPage::Company)->findChildren<QLabel*>()) {
        // Wrapped labels need the height for their current width, and other labels need their size
        // hint's height.
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_GE(label->height(), needed) << label->text().toStdString();
    }
}

TEST(GeneralDataDialog, CommandShowsFourTabsAndKeepsTheFieldsOfTheDocument) {
    TDialogFixture f("1");
    TGeneralDataAnswers answers;
    answers.General.Firma = "Duża S.A.";
    answers.General.CzlonkowieZarzadu = "Jan Kowalski\r\nEwa Nowak";
    answers.General.RokBiezacy = 2024;
    answers.General.DataSporzadzenia = 45500;
    answers.CostVariant = true;
    answers.ComparativeVariant = false;
    f.Dialog.Start(answers, EPage::Company, false, false);
    EXPECT_TRUE(f.Dialog.Pages()->tabBar()->isVisibleTo(&f.Dialog));
    // Pages 0, 2, 3 and 4 are visible and pages 1 and 5 are hidden, which makes four tabs for kind
    // "1".
    const bool tabs[] = {true, false, true, true, true, false};
    for (int page = 0; page < 6; ++page)
        EXPECT_EQ(f.Dialog.Pages()->isTabVisible(page), tabs[page]) << page;
    EXPECT_TRUE(f.Dialog.OkButton()->isVisibleTo(&f.Dialog));
    EXPECT_TRUE(f.Dialog.CancelButton()->isVisibleTo(&f.Dialog));
    EXPECT_FALSE(f.Dialog.NextButton()->isVisibleTo(&f.Dialog));
    f.Dialog.Pages()->setCurrentIndex(EPage::Elements);
    EXPECT_TRUE(f.Visible("Wybór metody Rachunku przepływów pieniężnych"));
    f.Dialog.Pages()->setCurrentIndex(EPage::Taxes);
    EXPECT_FALSE(f.Visible("Podmiot sporządza informację dot. podatku dochodowego"));
    EXPECT_FALSE(f.Button("Sporządź sprawozdanie w tysiącach złotych")->isEnabled());
    // With nothing edited, the answers must equal what was passed to Start, so every field returns
    // its value unchanged.
    EXPECT_EQ(f.Dialog.Answers(), answers) << "the fields give back what they were filled with";
}

// The structure version is chosen on the dates page among the versions the program writes, and the
// answers carry the choice.
TEST(GeneralDataDialog, StructureVersionIsChosenBesideTheYear) {
    TDialogFixture f("1");
    TGeneralDataAnswers answers;
    answers.StructureVersion = "1-3";
    f.Dialog.Start(answers, EPage::Dates, false, false);
    QComboBox* versions = f.Dialog.StructureVersionBox();
    // Four versions are offered. Their shown texts differ from the stored values: "wersja 1-3" is
    // stored as "1-3", and "wariant 2" as "w2".
    ASSERT_EQ(versions->count(), 4);
    EXPECT_EQ(versions->itemText(3), "wariant 2");
    EXPECT_EQ(versions->currentText(), "wersja 1-3");
    EXPECT_EQ(f.Dialog.Answers().StructureVersion, "1-3");
    versions->setCurrentIndex(versions->findText("wariant 2"));
    EXPECT_EQ(f.Dialog.Answers().StructureVersion, "w2");
    // Changing the version leaves the general answers as they were passed in.
    EXPECT_EQ(f.Dialog.Answers().General, answers.General) << "nothing else changes";
}

// The data of the later versions is asked for beside the version: NIP and KRS from 1-2, the wariant 2
// data (with PKD only for the full form) from w2, nothing for 1-0; what is filled reaches the answers,
// and a wrong value is refused on OK with a message naming the field.
TEST(GeneralDataDialog, StructureFieldsFollowTheVersionAndAreCheckedOnOk) {
    TDialogFixture f("1");
    std::string error;
    // The code lists come from the data folder in the source tree. A load failure puts its reason
    // into error for the assertion message.
    const auto lists = LoadStructureCodeLists(BILVOR_SOURCE_DIR "/data", error);
    ASSERT_TRUE(lists) << error;
    f.Dialog.SetCodeLists(*lists);
    TGeneralDataAnswers answers;
    answers.General.RokBiezacy = 2025;
    answers.General.DataSporzadzenia = DayNumberFromDate({2026, 3, 1});
    answers.Structure.Krs = "0000123456";
    // The stored PKD 2025 list starts with the line for 4100A, so the panel opens with one chosen
    // code.
    answers.Structure.Pkd2025Lines = {*lists->Pkd2025.Find("4100A")};
    f.Dialog.Start(answers, EPage::Dates, false, false);
    TStructureFieldsPanel* panel = f.Dialog.StructurePanel();
    f.Dialog.show();
    QComboBox* versions = f.Dialog.StructureVersionBox();
    const auto shown = [&] {
        return std::vector<bool>{panel->RegistersGroup()->isVisibleTo(&f.Dialog),
                                 panel->Wariant2Group()->isVisibleTo(&f.Dialog),
                                 panel->PkdGroup()->isVisibleTo(&f.Dialog)};
    };
    // The answers give no version, and this setup shows none of the three groups. Choosing 1-2
    // shows the registers, and w2 shows all three groups.
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false})) << "1-0 asks for nothing";
    versions->setCurrentIndex(versions->findData(QStringLiteral("1-2")));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    versions->setCurrentIndex(versions->findData(QStringLiteral("w2")));
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(panel->KrsEdit()->text(), "0000123456") << "the stored fields are shown";
    ASSERT_EQ(panel->Pkd2025()->Chosen()->count(), 1);

    panel->NipEdit()->setText(QStringLiteral("5260250274"));
    const int form = panel->LegalFormBox()->findData(QStringLiteral("17"));
    ASSERT_GT(form, 0) << "the legal forms come from the program's list";
    // The other-legal-form field is enabled only while "*inna" is the selected legal form.
    // Returning to form 17 turns it off again, so OtherLegalForm ends up empty.
    EXPECT_FALSE(panel->OtherLegalFormEdit()->isEnabled());
    panel->LegalFormBox()->setCurrentIndex(panel->LegalFormBox()->findData(QStringLiteral("*inna")));
    EXPECT_TRUE(panel->OtherLegalFormEdit()->isEnabled());
    panel->LegalFormBox()->setCurrentIndex(form);
    panel->AuditBox()->setCurrentIndex(panel->AuditBox()->findData(2));
    panel->VoivodeshipEdit()->setText(QStringLiteral("mazowieckie"));
    // The lowercase "4100b" is accepted and stored as the list's line for 4100B. 6920Z is added to
    // PKD 2025 here even though only the PKD 2007 list has it.
    panel->Pkd2025()->CodeBox()->setEditText(QStringLiteral("4100b"));
    panel->Pkd2025()->AddTyped();
    panel->Pkd2025()->CodeBox()->setEditText(QStringLiteral("6920Z"));
    panel->Pkd2025()->AddTyped();
    panel->Pkd2007()->CodeBox()->setEditText(QStringLiteral("6920Z"));
    panel->Pkd2007()->AddTyped();

    panel->EmploymentEdit()->setText(QStringLiteral("-2"));
    // OK is pressed from the company page, but the message about the negative employment brings
    // the dialog back to the dates page.
    f.Dialog.Pages()->setCurrentIndex(EPage::Company);
    f.Dialog.OkButton()->click();
    EXPECT_NE(f.Dialog.result(), QDialog::Accepted);
    EXPECT_EQ(f.Dialog.Pages()->currentIndex(), EPage::Dates) << "the page of the wrong field is shown";
    ASSERT_FALSE(f.Prompts.Log.empty());
    EXPECT_NE(f.Prompts.Log.back().Text.find("Pole „Średnioroczne zatrudnienie”: „-2”"), std::string::npos)
        << f.Prompts.Log.back().Text;
    // With a valid employment, the next refusal is the PKD 2025 code that is not on that list.
    panel->EmploymentEdit()->setText(QStringLiteral("12,5"));
    f.Dialog.OkButton()->click();
    EXPECT_NE(f.Dialog.result(), QDialog::Accepted);
    EXPECT_NE(f.Prompts.Log.back().Text.find("Pole „PKD 2025”: „6920Z”"), std::string::npos)
        << "a code of PKD 2007 is not one of PKD 2025: " << f.Prompts.Log.back().Text;
    // Row 2 is 6920Z, after 4100A and 4100B, so removing it leaves only valid codes and OK
    // accepts.
    panel->Pkd2025()->Chosen()->setCurrentRow(2);
    panel->Pkd2025()->RemoveSelected();
    f.Dialog.OkButton()->click();
    EXPECT_EQ(f.Dialog.result(), QDialog::Accepted) << f.Prompts.Log.back().Text;

    const TStructureFields chosen = f.Dialog.Answers().Structure;
    EXPECT_EQ(f.Dialog.Answers().StructureVersion, "w2");
    EXPECT_EQ(chosen.Nip, "5260250274");
    EXPECT_EQ(chosen.Krs, "0000123456");
    EXPECT_EQ(chosen.LegalForm, "17");
    EXPECT_EQ(chosen.OtherLegalForm, "");
    EXPECT_EQ(chosen.AverageEmployment, "12,5");
    EXPECT_EQ(chosen.AuditRequired, 2);
    EXPECT_EQ(chosen.Voivodeship, "mazowieckie");
    // Each chosen code is stored as the full line from its own list, in the order it was chosen.
    EXPECT_EQ(chosen.PkdLines, std::vector<std::string>{*lists->Pkd2007.Find("6920Z")});
    EXPECT_EQ(chosen.Pkd2025Lines,
              (std::vector<std::string>{*lists->Pkd2025.Find("4100A"), *lists->Pkd2025.Find("4100B")}))
        << "a typed code becomes the list's line";
}

} // namespace
} // namespace bilvor
