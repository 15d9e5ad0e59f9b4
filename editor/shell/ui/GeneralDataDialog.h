#pragma once

#include "editor/base/TClock.h"
#include "editor/base/TPrompts.h"
#include "editor/document/StatementKind.h"
#include "editor/shell/GeneralDataForm.h"

#include <QDialog>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace bilvor {

class TStructureFieldsPanel;

// The dialog "Dane ogólne": six pages of general data, shown all at once for an open statement or
// one after another as the wizard of a new statement. It collects the answers; the checks and the
// moves of the wizard are TGeneralDataWizard's, the meaning of the answers TStatementSetup's.
class TGeneralDataDialog : public QDialog {
    Q_OBJECT
public:
    // askThousands asks the question of the thousands button and clears the answers' grosze on "Tak".
    TGeneralDataDialog(const TKindInfo& kind, TPrompts& prompts, const TClock& clock,
                       std::function<void(TGeneralDataAnswers&)> askThousands, QWidget* parent = nullptr);

    // Fills the fields and opens on page: wizard mode for a new statement, else the command.
    void Start(const TGeneralDataAnswers& answers, TGeneralDataWizard::EPage page, bool wizard,
               bool thousandsOffered);
    TGeneralDataAnswers Answers() const;
    const TGeneralDataWizard& Wizard() const { return WizardState; }

    QPushButton* NextButton() const { return Next; }
    QPushButton* BackButton() const { return Back; }
    QPushButton* OkButton() const { return Ok; }
    QPushButton* CancelButton() const { return Cancel; }
    QTabWidget* Pages() const { return Tabs; }
    QLineEdit* CompanyEdit() const { return Firma; }
    QLineEdit* NumberEdit() const { return Number; }
    QRadioButton* RestatedYes() const { return RestatedTak; }
    QRadioButton* NipChoice() const { return Nip; }
    QCheckBox* OtherPeriodBox() const { return OtherPeriod; }
    QLineEdit* CurrentPeriodEdit() const { return PeriodCurrent; }
    QLineEdit* CurrentBalanceDayEdit() const { return DayCurrent; }
    QComboBox* StructureVersionBox() const { return StructureVersion; }
    TStructureFieldsPanel* StructurePanel() const { return StructureFields; }
    // The lists the structure fields are chosen from and checked against (the program's data).
    void SetCodeLists(const TStructureCodeLists& lists);

    void done(int result) override;

private:
    QWidget* CompanyPage();
    QWidget* NewPage();
    QWidget* ElementsPage();
    QWidget* DatesPage();
    QWidget* TaxesPage();
    QWidget* CompaniesPage();
    void ApplyVisibility();
    void ShowState();
    void NextClicked();
    void BackClicked();
    void ThousandsClicked();
    void PeriodToggled();
    void CompaniesCountChanged();
    void LastYearPathChanged();
    // A text field holding characters the document cannot hold is refused at once.
    bool TextsFit();
    // "OK": the register number and the dates must pass their checks (the page at fault is shown), and
    // a date of preparation before the balance day is kept only when the user confirms it.
    bool AnswersAccepted();
    // The structure fields filled but wrong for the chosen version are refused on the dates page.
    bool StructureFieldsAccepted();
    void StructureVersionChosen();

    const TKindInfo& Kind;
    TPrompts& Prompts;
    const TClock& Clock;
    std::function<void(TGeneralDataAnswers&)> AskThousands;
    TGeneralDataWizard WizardState;
    TGeneralDataAnswers Loaded;
    bool ZGroszami = true;
    bool ClosingBalance = false;

    QTabWidget* Tabs;
    QLabel* WizardHint;
    QPushButton* Back;
    QPushButton* Next;
    QPushButton* Ok;
    QPushButton* Cancel;
    // "Dane firmy"
    QLineEdit* Miasto;
    QLineEdit* Firma;
    QRadioButton* Nip;
    QRadioButton* Krs;
    QLineEdit* Number;
    QLineEdit* Osoba;
    QLineEdit* PodpisSprzadzajacej;
    QPlainTextEdit* CzlonkowieZarzadu;
    QLineEdit* PodpisCzlonkowieZarzadu;
    // "Nowe"
    QRadioButton* EmptySheet;
    QRadioButton* FromLastYear;
    QLineEdit* LastYearPath;
    // "Elementy sprawozdania"
    QGroupBox* ProfitGroup;
    QRadioButton* Comparative;
    QRadioButton* CostVariant;
    QGroupBox* CashFlowGroup;
    QCheckBox* Direct;
    QCheckBox* Indirect;
    QCheckBox* Equity;
    QGroupBox* RestatedGroup;
    QRadioButton* RestatedTak;
    QRadioButton* RestatedNie;
    // "Daty i zapis kwot"
    QSpinBox* Year;
    QComboBox* StructureVersion;
    TStructureFieldsPanel* StructureFields;
    TStructureCodeLists CodeLists;
    QCheckBox* OtherPeriod;
    QLineEdit* PeriodCurrent;
    QLineEdit* PeriodPrevious;
    QLineEdit* DayCurrent;
    QLineEdit* DayPrevious;
    QDateEdit* Prepared;
    QCheckBox* AlwaysToday;
    QPushButton* Thousands;
    // "Podatki"
    QCheckBox* TaxNote;
    QSpinBox* Tax1;
    QSpinBox* Tax2;
    // "Informacje o spółkach nieobjętych konsolidacją"
    QSpinBox* CompaniesCount;
    QLineEdit* Companies[5];
};

} // namespace bilvor
