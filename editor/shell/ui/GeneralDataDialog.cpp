/*
 * Builds the six-page general-data dialog and moves data between TGeneralDataAnswers and its
 * widgets: Start fills the fields from the answers and opens the chosen page, and Answers reads
 * them back over a copy of the loaded answers. TGeneralDataWizard decides which pages, tabs and
 * buttons are shown, and ShowState applies its state to the tab widget and buttons after every
 * move. Tab indices are used as the wizard's page numbers, so pages must be added in the order of
 * TGeneralDataWizard::EPage. Next and OK run TextsFit, StructureFieldsAccepted and
 * AnswersAccepted, each showing its refusal and keeping the dialog open.
 */
#include "editor/shell/ui/GeneralDataDialog.h"

#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/esprawozdanie/XmlStatementReader.h"
#include "editor/esprawozdanie/ui/StructureFieldsPanel.h"

#include "editor/base/FileIo.h"
#include "editor/shell/ui/QtPorts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace bilvor {
namespace {

// Day numbers in GeneralData count days from this date: 0 is 30 December 1899 and 2 is 1 January
// 1900; Start adds the stored number to it and Answers takes the difference back.
const QDate kDayZero(1899, 12, 30);

QLabel* Wrapped(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

TGeneralDataDialog::TGeneralDataDialog(const TKindInfo& kind, TPrompts& prompts, const TClock& clock,
                                       std::function<void(TGeneralDataAnswers&)> askThousands,
                                       QWidget* parent)
    : QDialog(parent), Kind(kind), Prompts(prompts), Clock(clock), AskThousands(std::move(askThousands)),
      Tabs(new QTabWidget) {
    setWindowTitle(QStringLiteral("Dane ogólne"));
    // Every page builder stores its widgets in the member pointers, so all pages exist before
    // Start or any slot uses them; the order of addTab here is the page order the wizard indexes.
    Tabs->addTab(CompanyPage(), QStringLiteral("Dane firmy"));
    Tabs->addTab(NewPage(), QStringLiteral("Nowe"));
    Tabs->addTab(ElementsPage(), QStringLiteral("Elementy sprawozdania"));
    // The fields of the later structure versions make the page longer than the window.
    auto* dates = new QScrollArea;
    dates->setWidgetResizable(true);
    dates->setFrameShape(QFrame::NoFrame);
    dates->setWidget(DatesPage());
    Tabs->addTab(dates, QStringLiteral("Daty i zapis kwot"));
    Tabs->addTab(TaxesPage(), QStringLiteral("Podatki"));
    Tabs->addTab(CompaniesPage(), QStringLiteral("Informacje o spółkach nieobjętych konsolidacją"));

    WizardHint = Wrapped(QStringLiteral("Klikaj \"Dalej >>\" aby aktywować przyciski \"Anuluj\" i \"OK\"."));
    Back = new QPushButton(QStringLiteral("<< Wstecz"));
    Next = new QPushButton(QStringLiteral("Dalej >>"));
    Ok = new QPushButton(QStringLiteral("OK"));
    Cancel = new QPushButton(QStringLiteral("Anuluj"));
    connect(Back, &QPushButton::clicked, this, &TGeneralDataDialog::BackClicked);
    connect(Next, &QPushButton::clicked, this, &TGeneralDataDialog::NextClicked);
    // OK first refuses texts the document cannot hold, then runs the other checks; accept runs
    // only when both pass, and a refusal leaves the dialog open on its message.
    connect(Ok, &QPushButton::clicked, this, [this] {
        if (TextsFit() && AnswersAccepted())
            accept();
    });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(WizardHint, 1);
    for (QPushButton* button : {Back, Next, Ok, Cancel})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Tabs);
    layout->addLayout(buttons);
    resize(760, 600);
}

QWidget* TGeneralDataDialog::CompanyPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    Miasto = new QLineEdit;
    Firma = new QLineEdit;
    form->addRow(QStringLiteral("Miejscowość"), Miasto);
    form->addRow(QStringLiteral("Nazwa firmy"), Firma);
    // Both radio buttons end up children of this group box, so Qt keeps only one of them checked.
    auto* register_ = new QGroupBox(QStringLiteral("Numer we właściwym rejestrze sądowym albo ewidencji"));
    auto* registerLayout = new QVBoxLayout(register_);
    Nip =
        new QRadioButton(QStringLiteral("NIP (w przypadku sprawozdań finansowych składanych do Szefa KAS)"));
    Krs = new QRadioButton(QStringLiteral("KRS (w przypadku sprawozdań finansowych składanych do KRS)"));
    Number = new QLineEdit;
    // Room for a number written with dashes or blanks, which are removed; the check refuses the rest.
    Number->setMaxLength(20);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(Number);
    numberRow->addWidget(new QLabel(QStringLiteral("max 10 cyfr")));
    registerLayout->addWidget(Nip);
    registerLayout->addWidget(Krs);
    registerLayout->addLayout(numberRow);
    form->addRow(register_);
    Osoba = new QLineEdit;
    PodpisSprzadzajacej = new QLineEdit;
    CzlonkowieZarzadu = new QPlainTextEdit;
    PodpisCzlonkowieZarzadu = new QLineEdit;
    form->addRow(Wrapped(QStringLiteral("Osoba odpowiedzialna za prowadzenie ksiąg rachunkowych")), Osoba);
    // The short captions stay on one line: a wrapped caption beside a one-line field gets the height of
    // one line from the form and is cut off.
    form->addRow(QStringLiteral("Treść podpisu pod ww. nazwiskiem"), PodpisSprzadzajacej);
    form->addRow(
        Wrapped(QStringLiteral("Dane osób składających podpis elektroniczny na sprawozdaniu finansowym")),
        CzlonkowieZarzadu);
    form->addRow(QStringLiteral("Treść podpisu pod ww. listą osób"), PodpisCzlonkowieZarzadu);
    return page;
}

QWidget* TGeneralDataDialog::NewPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Nowe sprawozdanie"));
    auto* groupLayout = new QVBoxLayout(group);
    EmptySheet = new QRadioButton(QStringLiteral("pusty arkusz"));
    FromLastYear = new QRadioButton(QStringLiteral("na podstawie ubiegłorocznego"));
    LastYearPath = new QLineEdit;
    auto* choose = new QPushButton(QStringLiteral("..."));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(LastYearPath);
    pathRow->addWidget(choose);
    groupLayout->addWidget(EmptySheet);
    groupLayout->addWidget(FromLastYear);
    groupLayout->addLayout(pathRow);
    layout->addWidget(group);
    layout->addStretch();
    // Choosing a file also switches to the last-year option; a cancelled choice changes nothing.
    connect(choose, &QPushButton::clicked, this, [this] {
        TPrompts::TFileDialog dialog;
        dialog.Title = "Otwórz";
        // The filter lists the kind's own extension first and the filed XML files second, as
        // "|"-separated description and pattern pairs.
        dialog.Filter = "Dokument programu Vardex|*." + Kind.Extension + "|" + kFiledXmlFilter;
        dialog.DefaultExtension = Kind.Extension;
        if (const auto path = Prompts.ChooseOpenFile(dialog)) {
            FromLastYear->setChecked(true);
            LastYearPath->setText(ToQString(*path));
        }
    });
    // Every edit of the path re-checks whether OK may be enabled.
    connect(LastYearPath, &QLineEdit::textChanged, this, &TGeneralDataDialog::LastYearPathChanged);
    return page;
}

QWidget* TGeneralDataDialog::ElementsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    ProfitGroup = new QGroupBox(QStringLiteral("Wariant Rachunku zysków i strat"));
    auto* profit = new QVBoxLayout(ProfitGroup);
    Comparative = new QRadioButton(ToQString(Kind.ComparativeCaption));
    CostVariant = new QRadioButton(ToQString(Kind.CostVariantCaption));
    auto* exclusive = new QButtonGroup(this);
    exclusive->addButton(Comparative);
    exclusive->addButton(CostVariant);
    profit->addWidget(Comparative);
    profit->addWidget(CostVariant);
    CashFlowGroup = new QGroupBox(QStringLiteral("Wybór metody Rachunku przepływów pieniężnych"));
    auto* cash = new QVBoxLayout(CashFlowGroup);
    Direct = new QCheckBox(QStringLiteral("metoda bezpośrednia"));
    Indirect = new QCheckBox(QStringLiteral("metoda pośrednia"));
    cash->addWidget(Direct);
    cash->addWidget(Indirect);
    Equity = new QCheckBox(QStringLiteral("Podmiot sporządza Zestawienie zmian w kapitale własnym"));
    RestatedGroup = new QGroupBox(QStringLiteral("Przekształcone dane porównawcze"));
    auto* restated = new QVBoxLayout(RestatedGroup);
    restated->addWidget(Wrapped(QStringLiteral(
        "Zmiany zasad rachunkowości zobowiązują Jednostkę do wykazania w dodatkowych kolumnach sprawozdania "
        "przekształconych danych porównawczych. Czy chcesz wykazać przekształcone dane porównawcze?")));
    RestatedTak = new QRadioButton(QStringLiteral("Tak"));
    RestatedNie = new QRadioButton(QStringLiteral("Nie"));
    auto* choice = new QHBoxLayout;
    choice->addWidget(RestatedTak);
    choice->addWidget(RestatedNie);
    choice->addStretch();
    restated->addLayout(choice);
    // The restated-data group goes above or below the other groups as the statement kind's
    // visibility says; exactly one of the two conditions adds it.
    if (GeneralDataVisibility(Kind.StatementKind).RestatedAtTop)
        layout->addWidget(RestatedGroup);
    layout->addWidget(ProfitGroup);
    layout->addWidget(CashFlowGroup);
    layout->addWidget(Equity);
    if (!GeneralDataVisibility(Kind.StatementKind).RestatedAtTop)
        layout->addWidget(RestatedGroup);
    layout->addStretch();
    return page;
}

QWidget* TGeneralDataDialog::DatesPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* yearForm = new QFormLayout;
    Year = new QSpinBox;
    Year->setRange(1900, 9999);
    yearForm->addRow(Wrapped(QStringLiteral("Rok, za który jest sporządzane sprawozdanie finansowe")), Year);
    StructureVersion = new QComboBox;
    // Each item shows the version's caption and keeps the version name as its data, which Start
    // looks up and Answers stores.
    for (const std::string& version : StructureVersionNames())
        StructureVersion->addItem(ToQString(StructureVersionCaption(version)), ToQString(version));
    yearForm->addRow(Wrapped(QStringLiteral("Struktura logiczna e-sprawozdania")), StructureVersion);
    layout->addLayout(yearForm);
    StructureFields = new TStructureFieldsPanel;
    layout->addWidget(StructureFields);
    // Changing the version makes the structure panel show the fields of the new version for this
    // statement's family.
    connect(StructureVersion, &QComboBox::currentIndexChanged, this,
            &TGeneralDataDialog::StructureVersionChosen);
    OtherPeriod = new QCheckBox(QStringLiteral("okres inny niż rok"));
    layout->addWidget(OtherPeriod);
    auto* periods = new QFormLayout;
    PeriodCurrent = new QLineEdit;
    DayCurrent = new QLineEdit;
    PeriodPrevious = new QLineEdit;
    DayPrevious = new QLineEdit;
    periods->addRow(QStringLiteral("okres bieżący"), PeriodCurrent);
    periods->addRow(QStringLiteral("dzień bilansowy"), DayCurrent);
    periods->addRow(QStringLiteral("okres ubiegły"), PeriodPrevious);
    periods->addRow(QStringLiteral("dzień bilansowy "), DayPrevious);
    layout->addLayout(periods);
    auto* prepared = new QHBoxLayout;
    prepared->addWidget(new QLabel(QStringLiteral("Data sporządzenia sprawozdania")));
    Prepared = new QDateEdit;
    Prepared->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    Prepared->setCalendarPopup(true);
    prepared->addWidget(Prepared);
    AlwaysToday = new QCheckBox(QStringLiteral("zawsze dzień bieżący"));
    prepared->addWidget(AlwaysToday);
    prepared->addStretch();
    layout->addLayout(prepared);
    auto* amounts = new QGroupBox(QStringLiteral("Zapis kwot"));
    auto* amountsLayout = new QVBoxLayout(amounts);
    Thousands = new QPushButton(QStringLiteral("Sporządź sprawozdanie w tysiącach złotych"));
    amountsLayout->addWidget(Thousands);
    layout->addWidget(amounts);
    layout->addStretch();
    connect(OtherPeriod, &QCheckBox::toggled, this, &TGeneralDataDialog::PeriodToggled);
    // Checking "always today" overwrites the preparation date with today's day number from the
    // clock; unchecking leaves the date as it is.
    connect(AlwaysToday, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            Prepared->setDate(kDayZero.addDays(DayNumberFromDate(Clock.Today())));
    });
    connect(Thousands, &QPushButton::clicked, this, &TGeneralDataDialog::ThousandsClicked);
    return page;
}

QWidget* TGeneralDataDialog::TaxesPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    TaxNote = new QCheckBox(QStringLiteral("Podmiot sporządza informację dot. podatku dochodowego"));
    layout->addWidget(TaxNote);
    auto* rates = new QGroupBox(QStringLiteral("Stawka podatku"));
    auto* form = new QFormLayout(rates);
    Tax1 = new QSpinBox;
    Tax2 = new QSpinBox;
    for (QSpinBox* rate : {Tax1, Tax2}) {
        rate->setRange(0, 100);
        rate->setSuffix(QStringLiteral(" %"));
    }
    form->addRow(QStringLiteral("rok bieżący"), Tax1);
    form->addRow(QStringLiteral("rok poprzedni"), Tax2);
    layout->addWidget(rates);
    layout->addStretch();
    return page;
}

QWidget* TGeneralDataDialog::CompaniesPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    CompaniesCount = new QSpinBox;
    // Five fixed rows match the Companies array and the spin box's maximum of 5; the count decides
    // how many of them are enabled.
    CompaniesCount->setRange(0, 5);
    form->addRow(QStringLiteral("Liczba spółek"), CompaniesCount);
    for (int i = 0; i < 5; ++i) {
        Companies[i] = new QLineEdit;
        form->addRow(QStringLiteral("Spółka %1").arg(i + 1), Companies[i]);
    }
    connect(CompaniesCount, &QSpinBox::valueChanged, this, &TGeneralDataDialog::CompaniesCountChanged);
    return page;
}

void TGeneralDataDialog::Start(const TGeneralDataAnswers& answers, TGeneralDataWizard::EPage page,
                               bool wizard, bool thousandsOffered) {
    // Loaded keeps every answer, including those no widget shows, for Answers to start from.
    Loaded = answers;
    // ZGroszami and ClosingBalance have no widget; they are kept in members and written back by
    // Answers.
    ZGroszami = answers.ZGroszami;
    ClosingBalance = answers.ClosingBalance;
    const GeneralData& g = answers.General;
    Miasto->setText(ToQString(g.Miasto));
    Firma->setText(ToQString(g.Firma));
    // Any value other than "NIP" selects KRS.
    Nip->setChecked(g.wyborNIPKRS == "NIP");
    Krs->setChecked(g.wyborNIPKRS != "NIP");
    Number->setText(ToQString(g.numerNIPKRS));
    Osoba->setText(ToQString(g.Osoba));
    PodpisSprzadzajacej->setText(ToQString(g.PodpisSprzadzajacej));
    CzlonkowieZarzadu->setPlainText(Multiline(g.CzlonkowieZarzadu));
    PodpisCzlonkowieZarzadu->setText(ToQString(g.PodpisCzlonkowieZarzadu));
    EmptySheet->setChecked(!answers.FromLastYear);
    FromLastYear->setChecked(answers.FromLastYear);
    // Setting the path emits textChanged; ShowState calls LastYearPathChanged again once the
    // wizard state is set, so OK reflects the loaded path.
    LastYearPath->setText(ToQString(answers.LastYearPath));
    // Exactly one variant ends up checked: both flags set or neither gives Comparative, and only
    // CostVariant alone gives CostVariant.
    Comparative->setChecked(answers.ComparativeVariant || !answers.CostVariant);
    CostVariant->setChecked(answers.CostVariant && !answers.ComparativeVariant);
    Direct->setChecked(answers.DirectCashFlow);
    Indirect->setChecked(answers.IndirectCashFlow);
    Equity->setChecked(answers.EquityChanges);
    RestatedTak->setChecked(answers.Restated);
    RestatedNie->setChecked(!answers.Restated);
    Year->setValue(g.RokBiezacy);
    // findData returns -1 for a version not in the list, and max turns that into the first
    // version.
    StructureVersion->setCurrentIndex(
        std::max(0, StructureVersion->findData(ToQString(answers.StructureVersion))));
    StructureFields->SetFields(answers.Structure);
    // Called directly because setCurrentIndex emits currentIndexChanged only when the index
    // changes; the panel must show the loaded version either way.
    StructureVersionChosen();
    OtherPeriod->setChecked(g.OkresInnyNizRok);
    PeriodCurrent->setText(ToQString(g.OkresBiezacy));
    PeriodPrevious->setText(ToQString(g.OkresUbiegly));
    DayCurrent->setText(ToQString(g.DzienBilansowyBiezacy));
    DayPrevious->setText(ToQString(g.DzienBilansowyUbiegly));
    // If the box below turns from unchecked to checked, its toggled handler replaces this loaded
    // date with today.
    Prepared->setDate(kDayZero.addDays(g.DataSporzadzenia));
    AlwaysToday->setChecked(g.ZawszeDzienBiezacy);
    Thousands->setEnabled(thousandsOffered);
    TaxNote->setChecked(g.SporzadzaNotePodatkowa);
    Tax1->setValue(g.Podatek1);
    Tax2->setValue(g.Podatek2);
    CompaniesCount->setValue(g.SpolkiNieobjeteKonsolidacja);
    for (int i = 0; i < 5; ++i)
        Companies[i]->setText(ToQString(g.Spolka[static_cast<std::size_t>(i)]));
    // Called after the period texts are set so that enabling and the prefill work on the loaded
    // texts and year; setChecked above fires the handler only on a change, and before those texts
    // were loaded.
    PeriodToggled();
    // Run after the names are loaded so that names beyond the count are cleared and disabled: a
    // count of 2 keeps Spółka 1 and 2 and empties 3 to 5.
    CompaniesCountChanged();
    // A long prefilled text shows its beginning, not its end.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->setCursorPosition(0);
    ApplyVisibility();
    // The wizard state is set last, after every field holds its loaded value, and ShowState then
    // shows its page and buttons.
    WizardState.Start(page, wizard);
    ShowState();
}

TGeneralDataAnswers TGeneralDataDialog::Answers() const {
    // Starting from Loaded keeps every answer the dialog has no widget for.
    TGeneralDataAnswers answers = Loaded;
    GeneralData& g = answers.General;
    g.Miasto = FromQString(Miasto->text());
    g.Firma = FromQString(Firma->text());
    g.wyborNIPKRS = Nip->isChecked() ? "NIP" : "KRS";
    // The stored number is the normalised one, not the text as typed.
    g.numerNIPKRS = NormaliseRegisterNumber(FromQString(Number->text()));
    g.Osoba = FromQString(Osoba->text());
    g.PodpisSprzadzajacej = FromQString(PodpisSprzadzajacej->text());
    g.CzlonkowieZarzadu = FromMultiline(CzlonkowieZarzadu->toPlainText());
    g.PodpisCzlonkowieZarzadu = FromQString(PodpisCzlonkowieZarzadu->text());
    answers.FromLastYear = FromLastYear->isChecked();
    answers.LastYearPath = FromQString(LastYearPath->text());
    answers.ComparativeVariant = Comparative->isChecked();
    answers.CostVariant = CostVariant->isChecked();
    answers.DirectCashFlow = Direct->isChecked();
    answers.IndirectCashFlow = Indirect->isChecked();
    answers.EquityChanges = Equity->isChecked();
    answers.Restated = RestatedTak->isChecked();
    g.RokBiezacy = Year->value();
    answers.StructureVersion = FromQString(StructureVersion->currentData().toString());
    answers.Structure = StructureFields->Fields();
    g.OkresInnyNizRok = OtherPeriod->isChecked();
    g.OkresBiezacy = FromQString(PeriodCurrent->text());
    g.OkresUbiegly = FromQString(PeriodPrevious->text());
    g.DzienBilansowyBiezacy = FromQString(DayCurrent->text());
    g.DzienBilansowyUbiegly = FromQString(DayPrevious->text());
    // The inverse of Start: a date of 1 January 1900 becomes day number 2.
    g.DataSporzadzenia = kDayZero.daysTo(Prepared->date());
    g.ZawszeDzienBiezacy = AlwaysToday->isChecked();
    g.SporzadzaNotePodatkowa = TaxNote->isChecked();
    g.Podatek1 = Tax1->value();
    g.Podatek2 = Tax2->value();
    g.SpolkiNieobjeteKonsolidacja = CompaniesCount->value();
    for (int i = 0; i < 5; ++i)
        g.Spolka[static_cast<std::size_t>(i)] = FromQString(Companies[i]->text());
    // Taken from the members, which ThousandsClicked updates, not from Loaded.
    answers.ZGroszami = ZGroszami;
    answers.ClosingBalance = ClosingBalance;
    return answers;
}

void TGeneralDataDialog::ApplyVisibility() {
    // Groups the statement kind does not use are hidden; their widgets keep their values and are
    // still read by Answers.
    const TGeneralDataVisibility shown = GeneralDataVisibility(Kind.StatementKind);
    ProfitGroup->setVisible(shown.ProfitVariant);
    CashFlowGroup->setVisible(shown.CashFlow);
    Equity->setVisible(shown.EquityChanges);
    TaxNote->setVisible(shown.TaxNote);
}

void TGeneralDataDialog::ShowState() {
    // In wizard mode the tab bar is hidden and only the wizard's current page is visible;
    // otherwise every page the wizard gives a tab is shown. The cast relies on tab index i being
    // page i of EPage.
    const bool wizard = WizardState.Wizard();
    Tabs->tabBar()->setVisible(!wizard);
    for (int page = 0; page < Tabs->count(); ++page)
        Tabs->setTabVisible(page, wizard
                                      ? page == WizardState.Page()
                                      : WizardState.PageHasTab(static_cast<TGeneralDataWizard::EPage>(page)));
    Tabs->setCurrentIndex(WizardState.Page());
    Back->setVisible(WizardState.BackVisible());
    Next->setVisible(WizardState.NextVisible());
    const bool buttons = WizardState.OkCancelVisible();
    Ok->setVisible(buttons);
    Cancel->setVisible(buttons);
    // OK and Cancel are enabled together with their visibility; on the New page
    // LastYearPathChanged may then disable OK again, so that call has to come after.
    Ok->setEnabled(buttons);
    Cancel->setEnabled(buttons);
    // The hint about Next shows only in wizard mode while OK and Cancel are still hidden.
    WizardHint->setVisible(wizard && !buttons);
    if (buttons && WizardState.Page() == TGeneralDataWizard::New)
        LastYearPathChanged();
}

void TGeneralDataDialog::SetCodeLists(const TStructureCodeLists& lists) {
    // The lists are kept for the acceptance check and passed to the panel for its choices.
    CodeLists = lists;
    StructureFields->SetCodeLists(lists);
}

void TGeneralDataDialog::StructureVersionChosen() {
    StructureFields->ShowFor(FromQString(StructureVersion->currentData().toString()),
                             StatementFamily(Kind.StatementKind));
}

bool TGeneralDataDialog::StructureFieldsAccepted() {
    const TGeneralDataAnswers answers = Answers();
    const auto refusal = StructureFieldsRefusal(answers.Structure, answers.StructureVersion,
                                                StatementFamily(Kind.StatementKind), CodeLists);
    if (!refusal)
        return true;
    // Outside wizard mode the dates tab is brought forward; in wizard mode only the current page
    // is visible, so the tab is not switched.
    if (!WizardState.Wizard())
        Tabs->setCurrentIndex(TGeneralDataWizard::Dates);
    Prompts.Message(Kind.KindTitle, *refusal, TPrompts::EIcon::Warning);
    return false;
}

void TGeneralDataDialog::NextClicked() {
    // The company page and the dates page run their own checks before the wizard may move; a
    // failing check has already shown its message.
    if (WizardState.Page() == TGeneralDataWizard::Company && !TextsFit())
        return;
    if (WizardState.Page() == TGeneralDataWizard::Dates && !(TextsFit() && StructureFieldsAccepted()))
        return;
    // The wizard refuses a move with a message and stays on its page; only a successful move
    // changes the shown state.
    if (const auto message = WizardState.Next(Answers(), Kind.KindTitle)) {
        Prompts.Message(message->Caption, message->Text, TPrompts::EIcon::Warning);
        return;
    }
    ShowState();
}

void TGeneralDataDialog::BackClicked() {
    // Back runs no checks; the typed answers stay in the widgets.
    WizardState.Back();
    ShowState();
}

void TGeneralDataDialog::ThousandsClicked() {
    // The callback gets a copy of the current answers and may clear their grosze; only ZGroszami
    // is taken back from it.
    TGeneralDataAnswers answers = Answers();
    AskThousands(answers);
    ZGroszami = answers.ZGroszami;
    // The button's state then follows ThousandsOffered for the new ZGroszami.
    Thousands->setEnabled(ThousandsOffered(ZGroszami, true));
}

void TGeneralDataDialog::PeriodToggled() {
    // Outside other-period mode the year is the input and the four period texts are locked; inside
    // it, the other way round.
    const bool other = OtherPeriod->isChecked();
    for (QLineEdit* field : {PeriodCurrent, PeriodPrevious, DayCurrent, DayPrevious})
        field->setEnabled(other);
    Year->setEnabled(!other);
    if (!other)
        return;
    // Only the year and the four texts are filled in this scratch GeneralData; PrefillOtherPeriod
    // may change the texts, which are then written back to the fields.
    GeneralData periods;
    periods.RokBiezacy = Year->value();
    periods.OkresBiezacy = FromQString(PeriodCurrent->text());
    periods.OkresUbiegly = FromQString(PeriodPrevious->text());
    periods.DzienBilansowyBiezacy = FromQString(DayCurrent->text());
    periods.DzienBilansowyUbiegly = FromQString(DayPrevious->text());
    PrefillOtherPeriod(periods);
    PeriodCurrent->setText(ToQString(periods.OkresBiezacy));
    PeriodPrevious->setText(ToQString(periods.OkresUbiegly));
    DayCurrent->setText(ToQString(periods.DzienBilansowyBiezacy));
    DayPrevious->setText(ToQString(periods.DzienBilansowyUbiegly));
}

void TGeneralDataDialog::CompaniesCountChanged() {
    for (int i = 0; i < 5; ++i) {
        // A field is covered when its index is below the count; uncovered fields are disabled and
        // emptied, so Answers saves empty names for them.
        const bool covered = i < CompaniesCount->value();
        Companies[i]->setEnabled(covered);
        if (!covered)
            Companies[i]->clear();
    }
}

void TGeneralDataDialog::LastYearPathChanged() {
    // Acts only on the New page with OK shown: OK is allowed for an empty sheet, or for last
    // year's statement when the path names an existing file (a directory does not count).
    if (WizardState.Page() == TGeneralDataWizard::New && Ok->isVisible())
        Ok->setEnabled(!FromLastYear->isChecked() || QFileInfo(LastYearPath->text()).isFile());
}

bool TGeneralDataDialog::AnswersAccepted() {
    const TGeneralDataAnswers answers = Answers();
    if (const auto refusal = RefusedAnswers(answers)) {
        if (!WizardState.Wizard())
            Tabs->setCurrentIndex(refusal->Page);
        Prompts.Message(Kind.KindTitle, refusal->Text, TPrompts::EIcon::Warning);
        return false;
    }
    if (!StructureFieldsAccepted())
        return false;
    // The date warning is a Yes/No question defaulting to No; only Yes accepts the dialog.
    if (const auto warning = PreparationDateWarning(answers))
        return Prompts.Ask(Kind.KindTitle, *warning, TPrompts::EButtons::YesNo, TPrompts::EAnswer::No,
                           TPrompts::EIcon::Warning) == TPrompts::EAnswer::Yes;
    return true;
}

bool TGeneralDataDialog::TextsFit() {
    // Builds the answers afresh so that the check sees what is typed now.
    if (const auto refusal = UnencodableAnswers(Answers())) {
        Prompts.Message(Kind.KindTitle, *refusal, TPrompts::EIcon::Warning);
        return false;
    }
    return true;
}

void TGeneralDataDialog::done(int result) {
    // Runs for accept, reject and closing the window alike, since QDialog routes each of them
    // through done, so the wizard state learns that the dialog has closed.
    WizardState.Closed();
    QDialog::done(result);
}

} // namespace bilvor
