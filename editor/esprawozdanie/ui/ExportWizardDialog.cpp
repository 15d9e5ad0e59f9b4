/*
 * A tabbed dialog that gathers the data of an e-statement export, shows the statement and
 * income-tax trees, then builds the XML and saves or prints it. Start prepares a TExportInput from
 * the workbook and Fill copies it into the widgets. Data reads the widgets back into a
 * TExportDataSet for BuildXml, Store and VersionChosen. Tab changes go through the Steps object
 * and ShowSteps, and the Filling flag silences handlers while widgets are set from data. The
 * workbook changes only in Store (OK or a confirmed close), in VersionChosen's migration, and
 * through the preview sheet and printable summary.
 */
#include "editor/esprawozdanie/ui/ExportWizardDialog.h"

#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/document/Workbook.h"
#include "editor/esprawozdanie/PrintableSummary.h"
#include "editor/esprawozdanie/StructureMigration.h"
#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/esprawozdanie/TaggedLine.h"
#include "editor/esprawozdanie/ui/StructureFieldsPanel.h"
#include "editor/output/ui/PrintPreviewDialog.h"
#include "editor/shell/ui/QtPorts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace bilvor {
namespace {

// Title of every message box and question the dialog raises.
constexpr const char* kCaption = "Sprawozdanie finansowe";

// The text fields of the first page and the data set's fields they show.
struct TFieldBinding {
    // The key is a group prefix (siedziba, adres or zagr) plus the caption. AddField registers
    // each edit in Fields under this exact key.
    const char* Key; // group and caption
    // Member pointer through which Fill writes the edit from the data set and Data writes the data
    // set from the edit.
    std::string TExportDataSet::*Member;
    // Passed to QLineEdit::setMaxLength by AddField.
    int MaxLength;
};
// Each key here must be created by HeaderPage, because Fill and Data look them up with Fields.at,
// which throws on a missing key. The address country code is a fixed "PL" box with no entry here.
const TFieldBinding kBindings[] = {
    {"siedziba.Województwo", &TExportDataSet::SeatVoivodeship, 36},
    {"siedziba.Powiat", &TExportDataSet::SeatCounty, 36},
    {"siedziba.Gmina", &TExportDataSet::SeatCommune, 36},
    {"siedziba.Miejscowość", &TExportDataSet::SeatLocality, 56},
    {"adres.Województwo", &TExportDataSet::Voivodeship, 36},
    {"adres.Powiat", &TExportDataSet::County, 36},
    {"adres.Gmina", &TExportDataSet::Commune, 36},
    {"adres.Ulica", &TExportDataSet::Street, 65},
    {"adres.Nr domu", &TExportDataSet::HouseNumber, 9},
    {"adres.Nr lokalu", &TExportDataSet::FlatNumber, 10},
    {"adres.Miejscowość", &TExportDataSet::Locality, 56},
    {"adres.Kod pocztowy", &TExportDataSet::PostCode, 8},
    {"adres.Poczta", &TExportDataSet::PostOffice, 56},
    {"zagr.Kod kraju", &TExportDataSet::ForeignCountry, 2},
    {"zagr.Kod pocztowy", &TExportDataSet::ForeignPostCode, 8},
    {"zagr.Miejscowość", &TExportDataSet::ForeignLocality, 56},
    {"zagr.Ulica", &TExportDataSet::ForeignStreet, 65},
    {"zagr.Nr domu", &TExportDataSet::ForeignHouseNumber, 8},
    {"zagr.Nr lokalu", &TExportDataSet::ForeignFlatNumber, 8},
};

// Field-by-field conversion between the document's TDate and Qt's QDate, in both directions below.
QDate ToQDate(const TDate& date) {
    return QDate(date.Year, date.Month, date.Day);
}

TDate FromQDate(const QDate& date) {
    return {date.year(), date.month(), date.day()};
}

// Every date field shows day.month.year with a calendar popup.
QDateEdit* DateEdit() {
    auto* edit = new QDateEdit;
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

// Multi-line box with a minimum height, 80 pixels unless given.
QPlainTextEdit* TextBox(int height = 80) {
    auto* box = new QPlainTextEdit;
    box->setMinimumHeight(height);
    return box;
}

// Cuts the text of a box to limit characters as it is typed or pasted.
void LimitLength(QPlainTextEdit* box, int limit) {
    // setPlainText emits textChanged again, but the text is then within the limit and the handler
    // returns at once. The cursor keeps its place capped at the limit: pasting into a 3500 limit
    // until the text is 3520 long with the cursor at 3510 leaves 3500 characters and the cursor at
    // 3500.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, limit] {
        const QString text = box->toPlainText();
        if (text.size() <= limit)
            return;
        const int position = std::min(box->textCursor().position(), limit);
        box->setPlainText(text.left(limit));
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(position);
        box->setTextCursor(cursor);
    });
}

// The widget is resizable inside the scroll area, so long forms scroll instead of squeezing their
// rows.
QWidget* Scrolled(QWidget* page) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    return scroll;
}

// A pair of exclusive choices under a question that may go on in a line of its own.
QGroupBox* YesNo(const QString& question, const QString& line, const QString& yesCaption,
                 const QString& noCaption, QRadioButton*& yes, QRadioButton*& no) {
    auto* group = new QGroupBox(question);
    auto* layout = new QVBoxLayout(group);
    if (!line.isEmpty())
        layout->addWidget(new QLabel(line));
    yes = new QRadioButton(yesCaption);
    no = new QRadioButton(noCaption);
    // The button group is exclusive, so at most one answer can be chosen by clicking. SetChoice
    // reaches this group through yes->group().
    auto* exclusive = new QButtonGroup(group);
    exclusive->addButton(yes);
    exclusive->addButton(no);
    layout->addWidget(yes);
    layout->addWidget(no);
    return group;
}

// An exclusive group cannot be returned to "none" by unchecking, so exclusivity is lifted while
// the values are set. When both flags are true the yes answer wins; when both are false neither
// button stays checked.
void SetChoice(QRadioButton* yes, QRadioButton* no, bool yesValue, bool noValue) {
    // Neither may be chosen yet: the group is cleared first.
    QButtonGroup* group = yes->group();
    group->setExclusive(false);
    yes->setChecked(yesValue);
    no->setChecked(noValue && !yesValue);
    group->setExclusive(true);
}

// Builds one item per node recursively, one column per tag read with FieldValue from the node's
// line. The whole row is bold when the line's #fontbold field is "true". A null parent makes a
// top-level item.
void AddTreeItems(QTreeWidgetItem* parent, const TStatementNode& node, const std::vector<const char*>& tags,
                  QTreeWidget* tree) {
    QStringList columns;
    for (const char* tag : tags)
        columns << ToQString(FieldValue(node.Line, tag));
    auto* item = parent ? new QTreeWidgetItem(parent, columns) : new QTreeWidgetItem(tree, columns);
    if (FieldValue(node.Line, "#fontbold") == "true") {
        QFont bold = item->font(0);
        bold.setBold(true);
        for (int i = 0; i < static_cast<int>(tags.size()); ++i)
            item->setFont(i, bold);
    }
    for (const TStatementNode& child : node.Children)
        AddTreeItems(item, child, tags, tree);
}

// When StatementTree yields no root the tree is left empty. Otherwise the whole hierarchy is
// expanded and the first column fitted to its text.
void ShowTree(QTreeWidget* tree, const std::vector<std::string>& lines,
              const std::vector<const char*>& tags) {
    tree->clear();
    if (const auto root = StatementTree(lines))
        AddTreeItems(nullptr, *root, tags, tree);
    tree->expandAll();
    tree->resizeColumnToContents(0);
}

// Statement trees keep 520 pixels for the description column; IncomeTaxPage narrows its own tree
// to 400.
QTreeWidget* Tree(const QStringList& headers) {
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels(headers);
    tree->setColumnWidth(0, 520);
    return tree;
}

// A grid of two columns with its buttons to add and remove rows below it.
QTableWidget* Grid(QVBoxLayout* layout, const QStringList& headers, int firstWidth,
                   const QStringList& buttonCaptions, QPushButton*& add, QPushButton*& remove) {
    // The grid starts with no rows. buttonCaptions must hold two entries: [0] for the add button
    // and [1] for the remove button.
    auto* grid = new QTableWidget(0, 2);
    grid->setHorizontalHeaderLabels(headers);
    grid->setColumnWidth(0, firstWidth);
    grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid);
    add = new QPushButton(buttonCaptions[0]);
    remove = new QPushButton(buttonCaptions[1]);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    return grid;
}

// Tag order gives the column order and matches the headers: description, current year, previous
// year, previous year restated. The eight income-tax tags match the eight headers in
// IncomeTaxPage.
const std::vector<const char*> kStatementTags = {"#opis", "#kwota1", "#kwota2", "#kwota3"};
const std::vector<const char*> kIncomeTaxTags = {"#opis",     "#podstawa", "#RBkwotaA", "#RBkwotaB",
                                                 "#RBkwotaC", "#RPkwotaA", "#RPkwotaB", "#RPkwotaC"};

} // namespace

// The tab order must agree with the page numbers of TExportWizardSteps, because ShowSteps passes
// Steps.Page() straight to Tabs->setCurrentIndex.
TJPKexport::TJPKexport(TPrompts& prompts, QWidget* parent)
    : QDialog(parent), Prompts(prompts), Tabs(new QTabWidget) {
    setWindowTitle(QStringLiteral("Sprawozdanie finansowe - przygotowanie danych do formatu XML"));
    Tabs->addTab(Scrolled(HeaderPage()), QStringLiteral("Nagłówek i dane firmy"));
    Tabs->addTab(Scrolled(Activity1Page()), QStringLiteral("Działalność (1)"));
    Tabs->addTab(Scrolled(Activity2Page()), QStringLiteral("Działalność (2)"));
    Tabs->addTab(Scrolled(PoliciesPage()), QStringLiteral("Zasady (polityka) rachunkowości"));
    // The pages from here on hold a grid, tree or editor of their own and are added without a
    // scroll area.
    Tabs->addTab(DetailsPage(), QStringLiteral("Informacja uszczegóławiająca"));
    Tabs->addTab(StatementsPage(), QStringLiteral("Sprawozdanie"));
    Tabs->addTab(AttachmentsPage(), QStringLiteral("Dodatkowe informacje"));
    Tabs->addTab(IncomeTaxPage(), QStringLiteral("Informacja dot. podatku dochodowego"));
    Tabs->addTab(XmlPage(), QStringLiteral("XML"));

    Back = new QPushButton(QStringLiteral("<< Wstecz"));
    Next = new QPushButton(QStringLiteral("Dalej >>"));
    Ok = new QPushButton(QStringLiteral("OK"));
    Ok->setToolTip(QStringLiteral("Zapisuje zmiany i zamyka okienko"));
    Cancel = new QPushButton(QStringLiteral("Anuluj"));
    Cancel->setToolTip(QStringLiteral("Zamyka okienko bez zapisywania zmian"));
    Status = new QLabel;
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Status, 1);
    for (QPushButton* button : {Back, Next, Ok, Cancel})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Tabs);
    layout->addLayout(buttons);
    resize(1100, 760);

    // Both buttons move through Steps, which also counts the statement sub-tabs, and ShowSteps
    // then shows its position.
    connect(Next, &QPushButton::clicked, this, [this] {
        Steps.Next();
        ShowSteps();
    });
    connect(Back, &QPushButton::clicked, this, [this] {
        Steps.Back();
        ShowSteps();
    });
    // OK writes the data into the workbook before closing.
    connect(Ok, &QPushButton::clicked, this, [this] {
        Store();
        Closing = true;
        accept();
    });
    // The question defaults to No. Setting Closing makes reject skip its own "save changes?"
    // question, so cancelling never stores.
    connect(Cancel, &QPushButton::clicked, this, [this] {
        if (Prompts.Ask(kCaption, "Czy na pewno chcesz zamknąć okienko bez zapisywania zmian?",
                        TPrompts::EButtons::YesNo, TPrompts::EAnswer::No,
                        TPrompts::EIcon::Warning) != TPrompts::EAnswer::Yes)
            return;
        Closing = true;
        reject();
    });
    // ShowSteps changes Tabs under a signal blocker, so this handler sees only other changes, such
    // as the user clicking a tab. It moves Steps to that page.
    connect(Tabs, &QTabWidget::currentChanged, this, [this](int page) {
        if (page != Steps.Page()) {
            Steps.GoTo(page);
            ShowSteps();
        }
    });
}

// The maximum length comes from the kBindings entry with the same key; other keys keep QLineEdit's
// default. A repeated key would replace the earlier edit in Fields.
QLineEdit* TJPKexport::AddField(QFormLayout* form, const QString& key, const QString& caption) {
    auto* edit = new QLineEdit;
    for (const TFieldBinding& binding : kBindings)
        if (QString::fromUtf8(binding.Key) == key)
            edit->setMaxLength(binding.MaxLength);
    form->addRow(caption, edit);
    Fields[key] = edit;
    return edit;
}

// Returns nullptr for a name AddField never registered.
QLineEdit* TJPKexport::Field(const QString& name) const {
    const auto found = Fields.find(name);
    return found == Fields.end() ? nullptr : found->second;
}

QWidget* TJPKexport::HeaderPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    Header = new QLabel;
    Header->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(Header);
    auto* form = new QFormLayout;
    Version = new QComboBox;
    // Each item shows the version's caption and carries its name as data; Fill and VersionChosen
    // match and read by that data.
    for (const std::string& version : StructureVersionNames())
        Version->addItem(ToQString(StructureVersionCaption(version)), ToQString(version));
    form->addRow(QStringLiteral("Struktura logiczna e-sprawozdania"), Version);
    PeriodStart = DateEdit();
    PeriodEnd = DateEdit();
    form->addRow(QStringLiteral("Data początkowa okresu, za który sporządzono sprawozdanie"), PeriodStart);
    form->addRow(QStringLiteral("Data końcowa okresu, za który sporządzono sprawozdanie"), PeriodEnd);
    Prepared = DateEdit();
    // The preparation date and company name are shown only. Data never reads them back, so their
    // values come from Input.Data.
    Prepared->setReadOnly(true);
    form->addRow(QStringLiteral("Data sporządzenia sprawozdania finansowego"), Prepared);
    Company = new QLineEdit;
    Company->setReadOnly(true);
    form->addRow(QStringLiteral("Nazwa firmy"), Company);
    layout->addLayout(form);

    SeatGroup = new QGroupBox(QStringLiteral("Firma, siedziba albo miejsce zamieszkania"));
    auto* seatLayout = new QVBoxLayout(SeatGroup);
    auto* seatBox = new QGroupBox(QStringLiteral("Siedziba albo miejsce zamieszkania"));
    auto* seat = new QFormLayout(seatBox);
    for (const char* caption : {"Województwo", "Powiat", "Gmina", "Miejscowość"})
        AddField(seat, QStringLiteral("siedziba.") + QString::fromUtf8(caption), QString::fromUtf8(caption));
    seatLayout->addWidget(seatBox);
    auto* addressGroup = new QGroupBox(QStringLiteral("Adres"));
    auto* address = new QFormLayout(addressGroup);
    // Fixed display of the domestic country code; it is neither in Fields nor stored.
    auto* country = new QLineEdit(QStringLiteral("PL"));
    country->setReadOnly(true);
    address->addRow(QStringLiteral("Kod kraju"), country);
    for (const char* caption : {"Województwo", "Powiat", "Gmina", "Ulica", "Nr domu", "Nr lokalu",
                                "Miejscowość", "Kod pocztowy", "Poczta"})
        AddField(address, QStringLiteral("adres.") + QString::fromUtf8(caption), QString::fromUtf8(caption));
    seatLayout->addWidget(addressGroup);
    layout->addWidget(SeatGroup);
    auto* foreignBox =
        new QGroupBox(QStringLiteral("Siedziba i adres przedsiębiorcy zagranicznego - wypełnia "
                                     "oddział (zakład) przedsiębiorcy zagranicznego"));
    auto* foreignLayout = new QVBoxLayout(foreignBox);
    Foreign = new QCheckBox(QStringLiteral("Zaznacz aby wpisać adres zagraniczny"));
    foreignLayout->addWidget(Foreign);
    ForeignGroup = new QWidget;
    auto* foreign = new QFormLayout(ForeignGroup);
    for (const char* caption : {"Kod kraju", "Kod pocztowy", "Miejscowość", "Ulica", "Nr domu", "Nr lokalu"})
        AddField(foreign, QStringLiteral("zagr.") + QString::fromUtf8(caption), QString::fromUtf8(caption));
    foreignLayout->addWidget(ForeignGroup);
    layout->addWidget(foreignBox);
    auto* covered = new QFormLayout;
    CoveredStart = DateEdit();
    CoveredEnd = DateEdit();
    covered->addRow(QStringLiteral("Data początkowa okresu objętego sprawozdaniem"), CoveredStart);
    covered->addRow(QStringLiteral("Data końcowa okresu objętego sprawozdaniem"), CoveredEnd);
    layout->addLayout(covered);
    layout->addStretch();
    connect(Foreign, &QCheckBox::toggled, ForeignGroup, &QWidget::setVisible);
    // Fill sets the combo under Filling, so only the user's own choice leads to the migration
    // question.
    connect(Version, &QComboBox::currentIndexChanged, this, [this] {
        if (!Filling)
            VersionChosen();
    });
    return page;
}

QWidget* TJPKexport::Activity1Page() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    StructureFields = new TStructureFieldsPanel;
    StructureFields->Pkd2007()->UseCheckList(Prompts);
    layout->addWidget(StructureFields);
    auto* registerBox = new QGroupBox(QStringLiteral("Numer we właściwym rejestrze sądowym albo ewidencji"));
    auto* registerLayout = new QVBoxLayout(registerBox);
    NipChoice =
        new QRadioButton(QStringLiteral("NIP (w przypadku sprawozdań finansowych składanych do Szefa KAS)"));
    KrsChoice =
        new QRadioButton(QStringLiteral("KRS (w przypadku sprawozdań finansowych składanych do KRS)"));
    RegisterNumber = new QLineEdit;
    // The number and both register choices are display-only; Fill sets them from RegisterChoice (0
    // for NIP, 1 for KRS) and Data never reads them back.
    RegisterNumber->setReadOnly(true);
    RegisterNumber->setMaxLength(10);
    // The number comes from "Dane ogólne" and is changed there.
    NipChoice->setEnabled(false);
    KrsChoice->setEnabled(false);
    registerLayout->addWidget(NipChoice);
    registerLayout->addWidget(KrsChoice);
    registerLayout->addWidget(RegisterNumber);
    layout->addWidget(registerBox);
    auto* duration = new QGroupBox(QStringLiteral("Czas trwania działalności jednostki jest ograniczony"));
    auto* durationLayout = new QVBoxLayout(duration);
    Limited = new QCheckBox(QStringLiteral("Wskaż okres, jeżeli jest ograniczony"));
    durationLayout->addWidget(Limited);
    DurationPanel = new QWidget;
    auto* panel = new QFormLayout(DurationPanel);
    DurationFrom = DateEdit();
    DurationMode = new QComboBox;
    DurationMode->addItems({QStringLiteral("data"), QStringLiteral("opis daty")});
    DurationTo = DateEdit();
    DurationText = TextBox(60);
    LimitLength(DurationText, 3499);
    auto* dateTo = new QWidget;
    auto* dateToLayout = new QVBoxLayout(dateTo);
    dateToLayout->setContentsMargins(0, 0, 0, 0);
    dateToLayout->addWidget(DurationTo);
    DurationTextLabel = new QLabel(QStringLiteral("max 3500 znaków"));
    dateToLayout->addWidget(DurationTextLabel);
    dateToLayout->addWidget(DurationText);
    panel->addRow(QStringLiteral("Data od"), DurationFrom);
    panel->addRow(QStringLiteral("Sposób wskazania"), DurationMode);
    panel->addRow(QStringLiteral("Data do"), dateTo);
    durationLayout->addWidget(DurationPanel);
    layout->addWidget(duration);
    layout->addStretch();
    // Both the check box and the mode combo redraw the duration panel.
    connect(Limited, &QCheckBox::toggled, this, &TJPKexport::ShowDuration);
    connect(DurationMode, &QComboBox::currentIndexChanged, this, &TJPKexport::ShowDuration);
    return page;
}

// The panel is shown only for a limited duration. Mode 0 ("data") shows the end date, and mode 1
// shows the free text with its length note.
void TJPKexport::ShowDuration() {
    DurationPanel->setVisible(Limited->isChecked());
    const bool date = DurationMode->currentIndex() == 0;
    DurationTo->setVisible(date);
    DurationText->setVisible(!date);
    DurationTextLabel->setVisible(!date);
}

QWidget* TJPKexport::Activity2Page() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    JointGroup =
        YesNo(QStringLiteral("Wskazanie, że sprawozdanie finansowe zawiera dane łączne, jeżeli w skład "
                             "jednostki wchodzą wewnętrzne jednostki organizacyjne "),
              QStringLiteral("sporządzające samodzielne sprawozdania finansowe"),
              QStringLiteral("sprawozdanie finansowe zawiera dane łączne"),
              QStringLiteral("sprawozdanie nie zawiera danych łącznych"), JointYes, JointNo);
    layout->addWidget(JointGroup);
    SimplificationsGroup = new QGroupBox;
    Simplifications = TextBox();
    Simplifications->setToolTip(QStringLiteral("Wpisz maksymalnie 3500 znaków"));
    (new QVBoxLayout(SimplificationsGroup))->addWidget(Simplifications);
    layout->addWidget(SimplificationsGroup);
    layout->addWidget(YesNo(QStringLiteral("Wskazanie, czy sprawozdanie finansowe zostało sporządzone przy "
                                           "założeniu kontynuowania działalności gospodarczej "),
                            QStringLiteral("przez jednostkę w dającej się przewidzieć przyszłości"),
                            QStringLiteral("Tak"), QStringLiteral("Nie"), ConcernYes, ConcernNo));
    layout->addWidget(YesNo(
        QStringLiteral("Wskazanie, czy nie istnieją okoliczności wskazujące na zagrożenie kontynuowania "
                       "przez nią działalności"),
        QString(),
        QStringLiteral("Tak (brak okoliczności wskazujących na zagrożenie kontynuowania działalności)"),
        QStringLiteral("Nie (wystąpiły okoliczności wskazujące na zagrożenie kontynuowania działalności)"),
        NoThreatYes, NoThreatNo));
    ThreatDescribed = new QCheckBox(
        QStringLiteral("Opis okoliczności wskazujących na zagrożenie kontynuowania działalności"));
    ThreatText = TextBox();
    LimitLength(ThreatText, 3500);
    layout->addWidget(ThreatDescribed);
    layout->addWidget(ThreatText);
    MergerGroup = new QGroupBox;
    auto* merger = new QVBoxLayout(MergerGroup);
    Merger = new QCheckBox(QStringLiteral("Nastąpiło połączenie spółek"));
    auto* when = new QGroupBox(QStringLiteral("Kiedy zostało sporządzone sprawozdanie"));
    auto* whenLayout = new QHBoxLayout(when);
    MergerAfter = new QRadioButton(QStringLiteral("sprawozdanie sporządzone po połączeniu spółek"));
    MergerBefore = new QRadioButton(QStringLiteral("sprawozdanie sporządzone przed połączeniem"));
    // Makes the two merger timings exclusive; the toggled handler below may clear both.
    auto* exclusive = new QButtonGroup(when);
    exclusive->addButton(MergerAfter);
    exclusive->addButton(MergerBefore);
    whenLayout->addWidget(MergerAfter);
    whenLayout->addWidget(MergerBefore);
    auto* methodCaption = new QLabel(
        QStringLiteral("Wskazanie zastosowanej metody rozliczenia połączenia (nabycia, łączenia udziałów)"));
    MergerMethod = TextBox(60);
    merger->addWidget(Merger);
    merger->addWidget(when);
    merger->addWidget(methodCaption);
    merger->addWidget(MergerMethod);
    layout->addWidget(MergerGroup);
    layout->addStretch();
    connect(ThreatDescribed, &QCheckBox::toggled, ThreatText, &QWidget::setEnabled);
    // Unticking the merger hides its details and clears both timing choices, so Data never reports
    // a timing without a merger.
    connect(Merger, &QCheckBox::toggled, this, [this, when, methodCaption](bool on) {
        for (QWidget* widget : {static_cast<QWidget*>(when), static_cast<QWidget*>(methodCaption),
                                static_cast<QWidget*>(MergerMethod)})
            widget->setVisible(on);
        if (!on)
            SetChoice(MergerAfter, MergerBefore, false, false);
    });
    return page;
}

QWidget* TJPKexport::PoliciesPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Four caption and text pairs; ApplyFamilyRules sets the captions and decides whether the
    // fourth is shown.
    for (int i = 0; i < 4; ++i) {
        PolicyCaptions[i] = new QLabel;
        PolicyCaptions[i]->setWordWrap(true);
        Policies[i] = TextBox();
        layout->addWidget(PolicyCaptions[i]);
        layout->addWidget(Policies[i]);
    }
    layout->addStretch();
    return page;
}

QWidget* TJPKexport::DetailsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(
        QStringLiteral("Informacja uszczegóławiająca, wynikająca z potrzeb lub specyfiki jednostki")));
    layout->addWidget(
        new QLabel(QStringLiteral("Pozycja opcjonalna. Można wypełnić dowolną liczbę wierszy. Wiersze "
                                  "dodają się automatycznie w zależności od potrzeb. ")));
    QPushButton* add = nullptr;
    QPushButton* remove = nullptr;
    Details =
        Grid(layout,
             {QStringLiteral("Nazwa pozycji"),
              QStringLiteral("Informacja uszczegóławiająca, wynikająca z potrzeb lub specyfiki jednostki")},
             200, {QStringLiteral("Dodaj wpis"), QStringLiteral("Usuń wpis")}, add, remove);
    // The grid's rows are read into a vector, changed, and written back in full. DetailRows always
    // yields at least one row, so the grid is never left empty.
    connect(add, &QPushButton::clicked, this, [this] {
        std::vector<TExportDetail> rows = DetailRows();
        AddDetailRow(rows);
        FillDetails(rows);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        std::vector<TExportDetail> rows = DetailRows();
        int selected = Details->currentRow();
        DeleteDetailRow(rows, selected);
        FillDetails(rows);
        // Keeps the selection at the row index that was current before the removal.
        Details->setCurrentCell(selected, 0);
    });
    // A double-click tidies the rows through TidyDetailRows and redraws the grid from the result.
    connect(Details, &QTableWidget::cellDoubleClicked, this, [this] {
        std::vector<TExportDetail> rows = DetailRows();
        TidyDetailRows(rows);
        FillDetails(rows);
    });
    return page;
}

QWidget* TJPKexport::StatementsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* choices = new QHBoxLayout;
    ProfitVariant = new QComboBox;
    ProfitVariant->addItems({QStringLiteral("RZiS kalkulacyjny"), QStringLiteral("RZiS porównawczy")});
    Equity = new QComboBox;
    Equity->addItems({QStringLiteral("jest sporządzane"), QStringLiteral("nie jest sporządzane")});
    Direct = new QCheckBox(QStringLiteral("metoda bezpośrednia"));
    Indirect = new QCheckBox(QStringLiteral("metoda pośrednia"));
    choices->addWidget(new QLabel(QStringLiteral("Wariant RZiS")));
    choices->addWidget(ProfitVariant);
    choices->addWidget(new QLabel(QStringLiteral("Zestawienie zmian w kapitale")));
    choices->addWidget(Equity);
    choices->addWidget(new QLabel(QStringLiteral("Wariant rachunku przepływów pieniężnych")));
    choices->addWidget(Direct);
    choices->addWidget(Indirect);
    choices->addStretch();
    layout->addLayout(choices);
    StatementTabsWidget = new QTabWidget;
    layout->addWidget(StatementTabsWidget);
    connect(ProfitVariant, &QComboBox::currentIndexChanged, this, &TJPKexport::ChoicesChanged);
    connect(Equity, &QComboBox::currentIndexChanged, this, &TJPKexport::ChoicesChanged);
    // The two methods exclude each other.
    connect(Direct, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            Indirect->setChecked(false);
        ChoicesChanged();
    });
    connect(Indirect, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            Direct->setChecked(false);
        ChoicesChanged();
    });
    // Index -1, reported when no tabs remain, is not passed to Steps.
    connect(StatementTabsWidget, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab >= 0)
            Steps.SelectTab(tab);
    });
    return page;
}

QWidget* TJPKexport::AttachmentsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (const char* text :
         {"Dodatkowe informacje i objaśnienia", "Dodaj plik zawierający Dodatkowe informacje i objaśnienia",
          "Kliknij w lewej kolumnie aby wprowadzić opis pliku (max 3500 znaków)",
          "Kliknij w prawej kolumnie aby dodać plik (załącznik do sprawozdania)",
          "Uwaga: musi być wypełniona przynajmniej jedna pozycja"})
        layout->addWidget(new QLabel(QString::fromUtf8(text)));
    QPushButton* add = nullptr;
    QPushButton* remove = nullptr;
    // Column 0 holds the description and column 1 the path; a click in column 1 opens the file
    // chooser.
    Attachments = Grid(layout, {QStringLiteral("Opis"), QStringLiteral("Plik")}, 600,
                       {QStringLiteral("Dodaj załącznik"), QStringLiteral("Usuń załącznik")}, add, remove);
    connect(add, &QPushButton::clicked, this, [this] {
        std::vector<TExportAttachment> rows = AttachmentRows();
        AddAttachmentRow(rows);
        FillAttachments(rows);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        std::vector<TExportAttachment> rows = AttachmentRows();
        // The grid is redrawn whether or not the removal was refused; a refusal is shown
        // afterwards.
        const auto refusal = DeleteAttachmentRow(rows, Attachments->currentRow());
        FillAttachments(rows);
        if (refusal)
            Prompts.Message(kCaption, *refusal, TPrompts::EIcon::Warning);
    });
    connect(Attachments, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == 1)
            ChooseAttachment(row);
    });
    // Typed paths are checked only in the file column and not while the dialog fills itself. A
    // relative path is tested against the document folder when one is set: "zal.pdf" with folder
    // "/docs" checks "/docs/zal.pdf". The two prompt texts are never refused.
    connect(Attachments, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (Filling || item->column() != 1)
            return;
        const std::string text = Trim(FromQString(item->text()));
        const auto refusal = TypedAttachmentRefusal(text, [this](const std::string& path) {
            const std::filesystem::path p(path);
            return ExportFileExists(p.is_absolute() || Context.DocumentFolder.empty()
                                        ? path
                                        : (std::filesystem::path(Context.DocumentFolder) / p).string());
        });
        if (!refusal || text == kFirstAttachmentPrompt || text == kNewAttachmentPrompt)
            return;
        // Told once the edit has ended, as the grid would otherwise keep the cell being edited.
        QTimer::singleShot(50, this, [this, item, message = *refusal] {
            // The cell is cleared under Filling so this handler does not check its own empty text.
            Prompts.Message(kCaption, message, TPrompts::EIcon::Warning);
            Filling = true;
            item->setText(QString());
            Filling = false;
        });
    });
    return page;
}

QWidget* TJPKexport::IncomeTaxPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        new QLabel(QStringLiteral("Rozliczenie różnicy pomiędzy podstawą opodatkowania podatkiem "
                                  "dochodowym a wynikiem finansowym (zyskiem, stratą) brutto")));
    // The eight headers follow the order of kIncomeTaxTags.
    IncomeTax = Tree({QStringLiteral("Opis"), QStringLiteral("Podstawa prawna"), QStringLiteral("br. razem"),
                      QStringLiteral("br. zyski kapitałowe"), QStringLiteral("br. inne źródła przychodów"),
                      QStringLiteral("ub.r. razem"), QStringLiteral("ub.r. zyski kapitałowe"),
                      QStringLiteral("ub.r. inne źródła przychodów")});
    IncomeTax->setColumnWidth(0, 400);
    layout->addWidget(IncomeTax);
    return page;
}

QWidget* TJPKexport::XmlPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    XmlCaptionLabel = new QLabel;
    XmlView = new QPlainTextEdit;
    // Shows the generated XML lines, or the list of errors when generation failed.
    XmlView->setReadOnly(true);
    XmlView->setLineWrapMode(QPlainTextEdit::NoWrap);
    Save = new QPushButton(QStringLiteral("Zapisz jako e-sprawozdanie w formacie XML"));
    Print = new QPushButton(QStringLiteral("Drukuj podgląd pliku XML"));
    layout->addWidget(XmlCaptionLabel);
    layout->addWidget(XmlView);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Save);
    buttons->addWidget(Print);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(Save, &QPushButton::clicked, this, &TJPKexport::SaveXml);
    connect(Print, &QPushButton::clicked, this, &TJPKexport::PrintXml);
    return page;
}

// When the structure code lists fail to load, the user is warned and the previous Lists are kept.
// The PKD 2007 list of the earlier structures is replaced only when it loads; its failure is
// silent.
void TJPKexport::LoadLists() {
    std::string error;
    if (const auto lists = LoadStructureCodeLists(Context.DataFolder, error))
        Lists = *lists;
    else
        Prompts.Message(kCaption, error, TPrompts::EIcon::Warning);
    if (auto before = LoadCodeList(Context.DataFolder, kPkd2007File, error))
        Pkd2007Before2025 = std::move(*before);
}

// On failure the error is filled by PrepareExport and the dialog keeps its previous context and
// contents.
bool TJPKexport::Start(const TExportWizardContext& context, std::string& error) {
    // Another document starts from empty fields, so that nothing of one company reaches another's file.
    const bool sameDocument = ShownBook && ShownBook == context.Workbook &&
                              ShownFile == context.DocumentFile &&
                              ShownCompany == context.Workbook->General.Firma;
    // The current widget values are given to PrepareExport only when the workbook pointer,
    // document file and company name all match the last start.
    const std::optional<TExportDataSet> lastShown = sameDocument ? std::optional(Data()) : std::nullopt;
    const std::optional<TExportInput> input =
        PrepareExport(*context.Workbook, context.StatementKind, 0, context.DocumentFolder, error,
                      lastShown ? &*lastShown : nullptr);
    if (!input)
        return false;
    // The context is stored only after a successful preparation, together with what identifies the
    // document for the next start.
    Context = context;
    ShownBook = Context.Workbook;
    ShownFile = Context.DocumentFile;
    ShownCompany = Context.Workbook->General.Firma;
    // When the workbook has no preview sheet, ClearedPreviewSheet is called; PrintXml later looks
    // that sheet up by the same name.
    if (!Context.Workbook->FindSheet(kPreviewSheetName))
        ClearedPreviewSheet(*Context.Workbook);
    Input = *input;
    // VersionName and Lists are set before Fill, which selects the version item and picks the PKD
    // list by this version. Steps.Start comes after Fill, because Fill rebuilds StatementTabList,
    // whose size Steps needs.
    VersionName = StatementStructureVersion(*Context.Workbook);
    LoadLists();
    Fill(Input.Data);
    Steps.Start(static_cast<int>(StatementTabList.size()));
    ShowSteps();
    return true;
}

// Filling stays set while the widgets are written, so the version, choice and attachment handlers
// do nothing. ApplyFamilyRules and RebuildStatementTabs run once at the end.
void TJPKexport::Fill(const TExportDataSet& d) {
    Filling = true;
    // A version name missing from the combo selects the first item.
    Version->setCurrentIndex(std::max(0, Version->findData(ToQString(VersionName))));
    PeriodStart->setDate(ToQDate(d.PeriodStart));
    PeriodEnd->setDate(ToQDate(d.PeriodEnd));
    Prepared->setDate(ToQDate(d.Prepared));
    Company->setText(ToQString(d.CompanyName));
    NipChoice->setChecked(d.RegisterChoice == 0);
    KrsChoice->setChecked(d.RegisterChoice == 1);
    RegisterNumber->setText(ToQString(d.RegisterNumber));
    for (const TFieldBinding& binding : kBindings)
        Fields.at(QString::fromUtf8(binding.Key))->setText(ToQString(d.*binding.Member));
    Foreign->setChecked(d.ForeignAddress);
    // toggled is emitted only on a change, so visibility is set explicitly for the case where the
    // box already had this state.
    ForeignGroup->setVisible(d.ForeignAddress);
    CoveredStart->setDate(ToQDate(d.CoveredStart));
    CoveredEnd->setDate(ToQDate(d.CoveredEnd));
    Limited->setChecked(d.DurationLimited);
    DurationFrom->setDate(ToQDate(d.DurationFrom));
    DurationTo->setDate(ToQDate(d.DurationTo));
    DurationMode->setCurrentIndex(d.DurationToMode);
    DurationText->setPlainText(Multiline(d.DurationToText));
    ShowDuration();
    TStructureCodeLists lists = Lists;
    // An unknown version, or one whose Wariant2 flag is false, gets the separately loaded earlier
    // PKD 2007 list instead of the one in Lists.
    if (!FindSchemaVersion(VersionName) || !FindSchemaVersion(VersionName)->Wariant2)
        lists.Pkd2007 = Pkd2007Before2025;
    StructureFields->SetCodeLists(lists);
    StructureFields->SetFields(StructureFieldsOf(d));
    SetChoice(JointYes, JointNo, d.JointDataYes, d.JointDataNo);
    Simplifications->setPlainText(Multiline(d.Simplifications));
    SetChoice(ConcernYes, ConcernNo, d.GoingConcernYes, d.GoingConcernNo);
    SetChoice(NoThreatYes, NoThreatNo, d.NoThreatYes, d.NoThreatNo);
    ThreatDescribed->setChecked(d.ThreatDescribed);
    // Set directly because the toggled connection fires only when the check state changes.
    ThreatText->setEnabled(d.ThreatDescribed);
    ThreatText->setPlainText(Multiline(d.ThreatDescription));
    Merger->setChecked(d.Merger);
    SetChoice(MergerAfter, MergerBefore, d.MergerAfter, d.MergerBefore);
    MergerMethod->setPlainText(Multiline(d.MergerMethod));
    // Emitted by hand so visibility and the cleared timings follow d.Merger even when setChecked
    // changed nothing. It runs after SetChoice, so an unticked merger always ends with no timing.
    emit Merger->toggled(d.Merger);
    for (int i = 0; i < 4; ++i)
        Policies[i]->setPlainText(Multiline(d.Policies[static_cast<std::size_t>(i)]));
    FillDetails(d.Details);
    FillAttachments(d.Attachments);
    // The statement choices come from Input.Choices, not the data set. ChoicesChanged ignores
    // these changes while Filling, and the tabs are rebuilt once below.
    ProfitVariant->setCurrentIndex(Input.Choices.ProfitAndLossVariant);
    Equity->setCurrentIndex(Input.Choices.ChangesInEquity ? 0 : 1);
    Direct->setChecked(Input.Choices.CashFlowDirect);
    Indirect->setChecked(Input.Choices.CashFlowIndirect);
    ShowTree(IncomeTax, Input.Lists.IncomeTax, kIncomeTaxTags);
    // Cleared before the rebuild so later user changes reach the handlers.
    Filling = false;
    ApplyFamilyRules();
    RebuildStatementTabs();
}

// When the variant or the version is unknown, the captions and visibilities are left as they were.
void TJPKexport::ApplyFamilyRules() {
    const TSchemaVariantInfo* variant = FindSchemaVariant(Input.Variant);
    const TSchemaVersion* version = FindSchemaVersion(VersionName);
    if (!variant || !version)
        return;
    const TSchemaFamily family = variant->Family;
    Header->setText(ToQString(ExportHeaderLine(*variant, *version)));
    // Simplifications are asked only of small and micro units, while the joint-data and merger
    // questions appear only for the Other family.
    const bool small = family == TSchemaFamily::Small, micro = family == TSchemaFamily::Micro;
    SimplificationsGroup->setVisible(small || micro);
    SimplificationsGroup->setTitle(
        micro ? QStringLiteral(
                    "Wskazanie zastosowanych zasad rachunkowości przewidzianych dla jednostek mikro z "
                    "wyszczególnieniem wybranych uproszczeń")
              : QStringLiteral("Wskazanie zastosowanych uproszczeń przewidzianych dla jednostek małych"));
    SeatGroup->setTitle(small ? QStringLiteral("Nazwa i siedziba")
                              : QStringLiteral("Firma, siedziba albo miejsce zamieszkania"));
    const bool other = family == TSchemaFamily::Other;
    JointGroup->setVisible(other);
    MergerGroup->setVisible(other);
    StructureFields->ShowForExport(VersionName, family);
    // From 1-2 every form has four items: valuation, the result, the preparation and the rest.
    const bool later = version->NipAndKrs;
    // Before 1-2 the first text opens the list ("w tym:") and the result's caption follows the family.
    const QString resultCaption =
        other ? QStringLiteral("ustalenia wyniku finansowego")
        : micro
            ? QStringLiteral("pomiaru wyniku finansowego oraz sposobu sporządzenia sprawozdania finansowego")
            : QStringLiteral(
                  "ustalenia wyniku finansowego oraz sposobu sporządzenia sprawozdania finansowego");
    // With later structures the four items are separate headings. Before them the first caption
    // introduces the list, and the fourth item is shown only for Other: a micro unit then sees
    // three boxes, the third captioned with "pomiaru wyniku finansowego...".
    const QString captions[4] = {
        later
            ? QStringLiteral("Metody wyceny aktywów i pasywów (także amortyzacji)")
            : QStringLiteral("Omówienie przyjętych zasad (polityki) rachunkowości, w zakresie w jakim ustawa "
                             "pozostawia jednostce prawo wyboru, w tym:"),
        later ? QStringLiteral("Ustalenie wyniku finansowego")
              : QStringLiteral("metod wyceny aktywów i pasywów (także amortyzacji)"),
        later ? QStringLiteral("Ustalenie sposobu sporządzenia sprawozdania finansowego") : resultCaption,
        later ? QStringLiteral("Pozostałe")
              : QStringLiteral("ustalenia sposobu sporządzenia sprawozdania finansowego"),
    };
    for (int i = 0; i < 4; ++i)
        PolicyCaptions[i]->setText(captions[i]);
    PolicyCaptions[3]->setVisible(other || later);
    Policies[3]->setVisible(other || later);
    // The choices the general data leaves open: both accounts, or both cash-flow methods, ticked there.
    ProfitVariant->setEnabled(Input.Choices.BothProfitAndLoss);
    Direct->setEnabled(Input.Choices.BothCashFlows);
    Indirect->setEnabled(Input.Choices.BothCashFlows);
    // The equity statement's choice is only shown, never editable here; its value comes from
    // Input.Choices.
    Equity->setEnabled(false);
}

// The caption and index of the tab being shown (or "Aktywa" when none is) are kept, so
// TabAfterRebuild can pick the matching tab among the new ones.
void TJPKexport::RebuildStatementTabs() {
    const TSchemaVariantInfo* variant = FindSchemaVariant(Input.Variant);
    if (!variant)
        return;
    const int shownIndex = StatementTabsWidget->currentIndex();
    const std::string shown =
        shownIndex >= 0 ? FromQString(StatementTabsWidget->tabText(shownIndex)) : "Aktywa";
    StatementTabList = StatementTabs(*variant, Input.Choices);
    // Blocks currentChanged while tabs are removed and added, so Steps is told the selected tab
    // once at the end instead of at each step.
    const QSignalBlocker quiet(StatementTabsWidget);
    while (StatementTabsWidget->count() > 0) {
        QWidget* page = StatementTabsWidget->widget(0);
        StatementTabsWidget->removeTab(0);
        // removeTab does not delete the page, so each old tree is deleted here.
        delete page;
    }
    for (const TStatementTab& tab : StatementTabList) {
        QTreeWidget* tree = Tree({QStringLiteral("Opis"), QStringLiteral("Rok bieżący"),
                                  QStringLiteral("Rok ubiegły"), QStringLiteral("Rok ub. przekszt.")});
        ShowTree(tree, StatementListOf(Input.Lists, tab.List), kStatementTags);
        StatementTabsWidget->addTab(tree, ToQString(tab.Caption));
    }
    const int selected = TabAfterRebuild(shown, shownIndex, StatementTabList);
    StatementTabsWidget->setCurrentIndex(selected);
    Steps.SetTabCount(static_cast<int>(StatementTabList.size()));
    // A selection of -1 is given to Steps as 0.
    Steps.SelectTab(std::max(0, selected));
}

// Copies the four statement choices into Input and rebuilds the tabs that depend on them.
void TJPKexport::ChoicesChanged() {
    if (Filling)
        return;
    Input.Choices.ProfitAndLossVariant = ProfitVariant->currentIndex();
    Input.Choices.ChangesInEquity = Equity->currentIndex() == 0;
    Input.Choices.CashFlowDirect = Direct->isChecked();
    Input.Choices.CashFlowIndirect = Indirect->isChecked();
    RebuildStatementTabs();
}

void TJPKexport::ShowSteps() {
    const QSignalBlocker quiet(Tabs);
    Tabs->setCurrentIndex(Steps.Page());
    // The statement sub-tab is set only on pages that use it, and only when Steps' tab exists
    // among the current tabs.
    if ((Steps.Page() == TExportWizardSteps::Statements || Steps.Page() == TExportWizardSteps::Details) &&
        Steps.Tab() < StatementTabsWidget->count())
        StatementTabsWidget->setCurrentIndex(Steps.Tab());
    Back->setVisible(Steps.BackVisible());
    Next->setVisible(Steps.NextVisible());
    PageShown(Steps.Page());
}

// The XML is rebuilt each time its page is shown, so it always reflects the widgets as they stand.
void TJPKexport::PageShown(int page) {
    if (page == TExportWizardSteps::Xml)
        BuildXml();
}

// Input.Data is refreshed from the widgets first. An unknown version produces an error result
// instead of calling the writer.
void TJPKexport::BuildXml() {
    Input.Data = Data();
    const TSchemaVersion* version = FindSchemaVersion(VersionName);
    Status->setText(QStringLiteral("Konwertuję do formatu XML, proszę czekać..."));
    LastXml = version ? WriteXmlDocument(Input, *version)
                      : TXmlResult{{}, {"Nieznana wersja struktury e-sprawozdania " + VersionName}};
    QStringList lines;
    if (LastXml.Ok()) {
        // The readable version the print button lays out.
        WritePrintableSummary(*Context.Workbook, Input);
        XmlCaptionLabel->setText(QStringLiteral("Podgląd sprawozdania w formacie XML"));
        for (const std::string& line : LastXml.Lines)
            lines << ToQString(line);
        Status->setText(QStringLiteral("..."));
    } else {
        XmlCaptionLabel->setText(QStringLiteral("Lista błędów"));
        for (const std::string& line : LastXml.Errors)
            lines << ToQString(line);
        Status->clear();
    }
    XmlView->setPlainText(lines.join(QLatin1Char('\n')));
    // Saving is offered only for a successful result, and printing also needs a shell and a page
    // setup in the context.
    Save->setVisible(LastXml.Ok());
    Print->setVisible(LastXml.Ok() && Context.Shell && Context.PageSetup);
}

// Same preconditions as the button's visibility, plus the preview sheet, which must be present in
// the workbook.
void TJPKexport::PrintXml() {
    if (!LastXml.Ok() || !Context.Shell || !Context.PageSetup)
        return;
    const TSheet* sheet = Context.Workbook->FindSheet(kPreviewSheetName);
    if (!sheet)
        return;
    RunSheetPrintPreview(this, *Context.Workbook, *sheet, *Context.PageSetup, Prompts, *Context.Shell);
}

// Each time the dialog is shown it starts at the header page with Closing reset, and it is
// maximized 200 ms later if it is still visible.
void TJPKexport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Closing = false;
    Steps.GoTo(TExportWizardSteps::Header);
    ShowSteps();
    QTimer::singleShot(200, this, [this] {
        if (isVisible())
            setWindowState(windowState() | Qt::WindowMaximized);
    });
}

void TJPKexport::VersionChosen() {
    const std::string chosen = FromQString(Version->currentData().toString());
    // Choosing the version already in use does nothing.
    if (chosen == VersionName)
        return;
    const std::string question = "Czy przenieść sprawozdanie do struktury „" +
                                 StructureVersionCaption(chosen) +
                                 "”? Zmiany wprowadzone w arkuszach zostaną opisane.";
    if (Prompts.Ask(kCaption, question, TPrompts::EButtons::YesNo, TPrompts::EAnswer::No,
                    TPrompts::EIcon::Question) != TPrompts::EAnswer::Yes) {
        const QSignalBlocker quiet(Version);
        // On refusal the previous version is reselected under a signal blocker, so this handler is
        // not reentered.
        Version->setCurrentIndex(std::max(0, Version->findData(ToQString(VersionName))));
        return;
    }
    // The data given so far goes into the document first: carrying it over moves some of its texts.
    TExportDataSet data = Data();
    Context.Workbook->ExportData = StoreExportData(data);
    // The migration works on the workbook, and its report is shown only when it has text.
    const TMigrationReport report =
        MigrateStructure(*Context.Workbook, Context.StatementKind, chosen, Context.DataFolder);
    if (const std::string text = MigrationReportText(report); !text.empty())
        Prompts.Message(kCaption, text, TPrompts::EIcon::Information);
    std::string error;
    const std::optional<TExportInput> input =
        PrepareExport(*Context.Workbook, Context.StatementKind, 0, Context.DocumentFolder, error);
    if (!input) {
        Prompts.Message(kCaption, error, TPrompts::EIcon::Warning);
        return;
    }
    // The user's statement choices survive the new preparation, which would otherwise replace
    // them.
    const TStatementChoices choices = Input.Choices;
    Input = *input;
    Input.Choices = choices;
    VersionName = StatementStructureVersion(*Context.Workbook);
    Fill(Input.Data);
}

// Starts from Input.Data, so values without an editable widget, such as the company name,
// preparation date and register number, keep their prepared values.
TExportDataSet TJPKexport::Data() const {
    TExportDataSet d = Input.Data;
    d.PeriodStart = FromQDate(PeriodStart->date());
    d.PeriodEnd = FromQDate(PeriodEnd->date());
    ApplyStructureFields(d, StructureFields->Fields());
    // The address is the page's own: the panel shows its copy only in "Dane ogólne".
    for (const TFieldBinding& binding : kBindings)
        d.*binding.Member = Trim(FromQString(Fields.at(QString::fromUtf8(binding.Key))->text()));
    d.ForeignAddress = Foreign->isChecked();
    d.CoveredStart = FromQDate(CoveredStart->date());
    d.CoveredEnd = FromQDate(CoveredEnd->date());
    d.DurationLimited = Limited->isChecked();
    d.DurationFrom = FromQDate(DurationFrom->date());
    d.DurationTo = FromQDate(DurationTo->date());
    d.DurationToMode = DurationMode->currentIndex();
    d.DurationToText = FromMultiline(DurationText->toPlainText());
    d.JointDataYes = JointYes->isChecked();
    d.JointDataNo = JointNo->isChecked();
    d.Simplifications = FromMultiline(Simplifications->toPlainText());
    d.GoingConcernYes = ConcernYes->isChecked();
    d.GoingConcernNo = ConcernNo->isChecked();
    d.NoThreatYes = NoThreatYes->isChecked();
    d.NoThreatNo = NoThreatNo->isChecked();
    d.ThreatDescribed = ThreatDescribed->isChecked();
    d.ThreatDescription = FromMultiline(ThreatText->toPlainText());
    d.Merger = Merger->isChecked();
    d.MergerAfter = MergerAfter->isChecked();
    d.MergerBefore = MergerBefore->isChecked();
    d.MergerMethod = FromMultiline(MergerMethod->toPlainText());
    for (int i = 0; i < 4; ++i)
        d.Policies[static_cast<std::size_t>(i)] = FromMultiline(Policies[i]->toPlainText());
    d.Details = DetailRows();
    d.Attachments = AttachmentRows();
    return d;
}

void TJPKexport::FillDetails(const std::vector<TExportDetail>& rows) {
    Details->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        Details->setItem(i, 0, new QTableWidgetItem(Multiline(rows[static_cast<std::size_t>(i)].Name)));
        Details->setItem(i, 1, new QTableWidgetItem(Multiline(rows[static_cast<std::size_t>(i)].Info)));
    }
}

// Missing cells read as empty strings. An empty grid still yields one empty row, so the add and
// remove handlers always work on at least one row.
std::vector<TExportDetail> TJPKexport::DetailRows() const {
    std::vector<TExportDetail> rows;
    for (int i = 0; i < Details->rowCount(); ++i) {
        const auto text = [&](int col) {
            const QTableWidgetItem* item = Details->item(i, col);
            return item ? FromMultiline(item->text()) : std::string();
        };
        rows.push_back({text(0), text(1)});
    }
    if (rows.empty())
        rows.push_back({});
    return rows;
}

// Rows are set under Filling so the attachment itemChanged handler does not check them. The
// previous value is then restored rather than cleared.
void TJPKexport::FillAttachments(const std::vector<TExportAttachment>& rows) {
    // Also called while the whole window is filled, which must stay marked as filling afterwards.
    const bool filling = Filling;
    Filling = true;
    Attachments->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        Attachments->setItem(i, 0,
                             new QTableWidgetItem(Multiline(rows[static_cast<std::size_t>(i)].Description)));
        Attachments->setItem(i, 1, new QTableWidgetItem(ToQString(rows[static_cast<std::size_t>(i)].Path)));
    }
    Filling = filling;
}

// Paths are trimmed and descriptions pass through FromMultiline. Unlike DetailRows, an empty grid
// yields no rows.
std::vector<TExportAttachment> TJPKexport::AttachmentRows() const {
    std::vector<TExportAttachment> rows;
    for (int i = 0; i < Attachments->rowCount(); ++i) {
        const QTableWidgetItem* description = Attachments->item(i, 0);
        const QTableWidgetItem* file = Attachments->item(i, 1);
        rows.push_back({description ? FromMultiline(description->text()) : std::string(),
                        file ? Trim(FromQString(file->text())) : std::string()});
    }
    return rows;
}

void TJPKexport::ChooseAttachment(int row) {
    TPrompts::TFileDialog dialog;
    dialog.Title = "Wybierz plik załącznika";
    dialog.InitialPath = Context.DocumentFolder;
    const std::optional<std::string> path = Prompts.ChooseOpenFile(dialog);
    if (!path)
        return;
    // A refused file leaves the cell unchanged.
    if (const auto refusal = ChosenAttachmentRefusal(*path)) {
        Prompts.Message(kCaption, *refusal, TPrompts::EIcon::Warning);
        return;
    }
    // The chosen path has already been checked, so the typed-path check is kept from running on
    // it.
    Filling = true;
    Attachments->setItem(row, 1, new QTableWidgetItem(ToQString(*path)));
    Filling = false;
}

// The year is recorded only when CurrentExportYear gives one other than -1; otherwise the data
// keeps its previous SavedYear.
void TJPKexport::Store() {
    TExportDataSet data = Data();
    if (const int year = CurrentExportYear(Context.Workbook->General); year != -1)
        data.SavedYear = year;
    Context.Workbook->ExportData = StoreExportData(data);
}

void TJPKexport::SaveXml() {
    if (!LastXml.Ok())
        return;
    TPrompts::TFileDialog dialog;
    dialog.Title = "Zapisz jako e-sprawozdanie w formacie XML";
    dialog.Filter = "Plik w formacie XML|*.xml";
    dialog.DefaultExtension = "xml";
    dialog.InitialPath = Context.DocumentFolder;
    const std::optional<std::string> chosen = Prompts.ChooseSaveFile(dialog);
    if (!chosen)
        return;
    // The file is written to the path XmlSavePath derives from the chosen name, and that path
    // appears in the error and status texts.
    const std::string path = XmlSavePath(*chosen);
    const TFileResult written = WriteFileAtomically(path, LastXml.FileBytes());
    if (!written.Ok()) {
        Prompts.Message(kCaption, "Nie można zapisać pliku " + path + ": " + written.Error,
                        TPrompts::EIcon::Error);
        return;
    }
    Status->setText(ToQString("Zapisano plik " + path));
}

// Cancel arrives with Closing set and closes without a question. Any other rejection, such as
// Escape or the window's close box, asks whether to save, with Yes as the default. Closing is
// reset for the next showing.
void TJPKexport::reject() {
    if (!Closing && Prompts.Ask(kCaption, "Czy zapisać wprowadzone zmiany?", TPrompts::EButtons::YesNo,
                                TPrompts::EAnswer::Yes, TPrompts::EIcon::Warning) == TPrompts::EAnswer::Yes)
        Store();
    Closing = false;
    QDialog::reject();
}

} // namespace bilvor
