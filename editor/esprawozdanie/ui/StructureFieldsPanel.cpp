/*
 * Builds the structure-data panel from three groups: NIP and KRS, the "wariant 2" data (legal
 * form, employment, audit and an eight-field address grid), and two PKD code editors. Data enters
 * through SetCodeLists, which supplies the legal forms and the PKD catalogs, and through
 * SetFields. It leaves through Fields, which trims the text and turns the combo's "other" entry
 * into OtherLegalForm. ShowFor and ShowForExport only toggle which groups are visible, based on
 * StructureFieldsShown and the schema family. Each TPkdCodesEdit either takes typed codes from an
 * editable combo or, after UseCheckList, opens the TPKD dialog when clicked or on a key.
 */
#include "editor/esprawozdanie/ui/StructureFieldsPanel.h"

#include "editor/base/Text.h"
#include "editor/esprawozdanie/ui/PkdDialog.h"
#include "editor/shell/ui/QtPorts.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bilvor {
namespace {

// The item of the legal-form list that stands for a form not on it.
const QString kOtherForm = QStringLiteral("*inna");

// The caption and member-pointer tables are parallel: entry i of one labels entry i of the other,
// and the loops that run to 8 rely on both having that length and order.
constexpr const char* kAddressCaptions[8] = {"Województwo", "Powiat",    "Gmina",       "Ulica",
                                             "Nr domu",     "Nr lokalu", "Miejscowość", "Kod pocztowy"};

// Pointers to members let SetFields and Fields copy all eight address strings in one loop each,
// through f.*kAddressFields[i].
std::string TStructureFields::*const kAddressFields[8] = {
    &TStructureFields::Voivodeship, &TStructureFields::County,      &TStructureFields::Commune,
    &TStructureFields::Street,      &TStructureFields::HouseNumber, &TStructureFields::FlatNumber,
    &TStructureFields::Locality,    &TStructureFields::PostCode};

} // namespace

TPkdCodesEdit::TPkdCodesEdit(const QString& caption, QWidget* parent)
    : QWidget(parent), Code(new QComboBox), Rows(new QListWidget) {
    Code->setEditable(true);
    // NoInsert keeps typed text out of the combo's items; AddTyped moves it into Rows instead.
    Code->setInsertPolicy(QComboBox::NoInsert);
    Code->setMinimumContentsLength(20);
    Code->lineEdit()->setPlaceholderText(QStringLiteral("wpisz kod lub część nazwy"));
    Rows->setMaximumHeight(90);
    auto* add = new QPushButton(QStringLiteral("Dodaj"));
    auto* remove = new QPushButton(QStringLiteral("Usuń"));
    CodeRow = new QWidget;
    auto* row = new QHBoxLayout(CodeRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Code, 1);
    row->addWidget(add);
    row->addWidget(remove);
    Note = new QLabel(QStringLiteral("Kliknij w pole, aby wybrać kody z listy; można wybrać kilka."));
    Note->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption));
    layout->addWidget(Rows);
    layout->addWidget(Note);
    layout->addWidget(CodeRow);
    connect(add, &QPushButton::clicked, this, &TPkdCodesEdit::AddTyped);
    connect(remove, &QPushButton::clicked, this, &TPkdCodesEdit::RemoveSelected);
}

void TPkdCodesEdit::SetList(const TCodeList& list) {
    List = list;
    Code->clear();
    for (const std::string& line : List.Lines)
        Code->addItem(ToQString(line));
    // The completer matches anywhere in a line and ignores case, so typing part of a name finds
    // the full catalog line.
    auto* completer = new QCompleter(Code->model(), Code);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    Code->setCompleter(completer);
    // Index -1 and a cleared edit text make the combo start empty instead of showing the first
    // code.
    Code->setCurrentIndex(-1);
    Code->clearEditText();
}

void TPkdCodesEdit::SetLines(const std::vector<std::string>& lines) {
    Rows->clear();
    for (const std::string& line : lines)
        if (!Trim(line).empty())
            Rows->addItem(ToQString(line));
}

std::vector<std::string> TPkdCodesEdit::Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < Rows->count(); ++i)
        lines.push_back(FromQString(Rows->item(i)->text()));
    return lines;
}

void TPkdCodesEdit::AddTyped() {
    const std::string typed = Trim(FromQString(Code->currentText()));
    if (typed.empty())
        return;
    // The code part of the typed text is looked up in the catalog. When found, the full catalog
    // line is stored, otherwise the text as typed. A row whose text is already present is not
    // added again.
    const std::string* line = List.Find(CodeOfLine(typed));
    const QString text = ToQString(line ? *line : typed);
    if (Rows->findItems(text, Qt::MatchExactly).isEmpty())
        Rows->addItem(text);
    Code->setCurrentIndex(-1);
    Code->clearEditText();
}

void TPkdCodesEdit::RemoveSelected() {
    // With no row selected, currentRow is -1, takeItem returns null, and deleting null does
    // nothing.
    delete Rows->takeItem(Rows->currentRow());
}

void TPkdCodesEdit::UseCheckList(TPrompts& prompts) {
    ListPrompts = &prompts;
    CodeRow->setVisible(false);
    Note->setVisible(true);
    Rows->setToolTip(QStringLiteral("Kliknij, aby wybrać kody PKD"));
    // Mouse releases arrive at the list's viewport and key presses at the list itself, so the
    // filter is installed on both.
    Rows->viewport()->installEventFilter(this);
    Rows->installEventFilter(this);
}

void TPkdCodesEdit::ChooseFromList() {
    if (!ListPrompts)
        return;
    TPKD dialog(*ListPrompts, List.Lines, this);
    dialog.SetField(Lines());
    // Cancel leaves the rows untouched. OK replaces them all with the dialog's checked lines, in
    // catalog order.
    if (dialog.exec() == QDialog::Accepted)
        SetLines(dialog.CheckedLines());
}

bool TPkdCodesEdit::eventFilter(QObject* watched, QEvent* event) {
    if (ListPrompts && watched == Rows->viewport() && event->type() == QEvent::MouseButtonRelease) {
        ChooseFromList();
        // Returning true consumes the event, so the list does not also handle it as an ordinary
        // click or key press.
        return true;
    }
    if (ListPrompts && watched == Rows && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            ChooseFromList();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TStructureFieldsPanel::TStructureFieldsPanel(QWidget* parent)
    : QWidget(parent), Registers(new QGroupBox(QStringLiteral("NIP i numer KRS jednostki"))),
      Wariant2(new QGroupBox(QStringLiteral("Dane wymagane w wariancie 2"))),
      Pkd(new QGroupBox(QStringLiteral("Podstawowy przedmiot działalności jednostki (kody PKD)"))),
      Nip(new QLineEdit), Krs(new QLineEdit), LegalForm(new QComboBox), OtherLegalForm(new QLineEdit),
      Employment(new QLineEdit), Audit(new QComboBox),
      Pkd2007Edit(new TPkdCodesEdit(QStringLiteral("PKD 2007"))),
      Pkd2025Edit(new TPkdCodesEdit(QStringLiteral("PKD 2025"))) {
    auto* registers = new QFormLayout(Registers);
    Nip->setMaxLength(20);
    Nip->setPlaceholderText(QStringLiteral("pusty: numer NIP z zakładki „Dane firmy”"));
    Krs->setMaxLength(20);
    Krs->setPlaceholderText(QStringLiteral("dla jednostek wpisanych do KRS, np. 0000123456"));
    registers->addRow(QStringLiteral("NIP"), Nip);
    registers->addRow(QStringLiteral("KRS"), Krs);

    auto* wariant2 = new QVBoxLayout(Wariant2);
    auto* form = new QFormLayout;
    LegalForm->setMinimumContentsLength(30);
    OtherLegalForm->setMaxLength(200);
    Employment->setPlaceholderText(QStringLiteral("w przeliczeniu na pełne etaty, np. 12,5"));
    // The item data 0, 1 and 2 is the stored AuditRequired value. SetFields finds the item by this
    // data, and an unknown value gives -1, which max turns into index 0, "nie wskazano".
    Audit->addItem(QStringLiteral("nie wskazano"), 0);
    Audit->addItem(QStringLiteral("tak, podlega badaniu"), 1);
    Audit->addItem(QStringLiteral("nie, nie podlega badaniu"), 2);
    form->addRow(QStringLiteral("Forma prawna"), LegalForm);
    form->addRow(QStringLiteral("Inna forma prawna"), OtherLegalForm);
    form->addRow(QStringLiteral("Średnioroczne zatrudnienie"), Employment);
    form->addRow(QStringLiteral("Badanie przez biegłego rewidenta"), Audit);
    wariant2->addLayout(form);
    AddressGroup = new QGroupBox(QStringLiteral("Siedziba i adres jednostki"));
    auto* grid = new QGridLayout(AddressGroup);
    for (int i = 0; i < 8; ++i) {
        Address[i] = new QLineEdit;
        // Two fields go on each grid row, e.g. i = 5 ("Nr lokalu") is placed at row 2, with its
        // label in column 2 and its edit in column 3.
        grid->addWidget(new QLabel(QString::fromUtf8(kAddressCaptions[i])), i / 2, (i % 2) * 2);
        grid->addWidget(Address[i], i / 2, (i % 2) * 2 + 1);
    }
    wariant2->addWidget(AddressGroup);

    auto* pkd = new QHBoxLayout(Pkd);
    pkd->addWidget(Pkd2007Edit);
    pkd->addWidget(Pkd2025Edit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Registers);
    layout->addWidget(Wariant2);
    layout->addWidget(Pkd);
    connect(LegalForm, &QComboBox::currentIndexChanged, this, &TStructureFieldsPanel::LegalFormChosen);
    // The combo is filled once with no catalog, so it already holds "nie wskazano" and the "other"
    // item before any code list arrives.
    FillLegalForms({});
    ShowFor("1-0", TSchemaFamily::Other);
}

void TStructureFieldsPanel::SetCodeLists(const TStructureCodeLists& lists) {
    LegalForms = lists.LegalForms;
    // The current code is read before the list is replaced, so FillLegalForms can select it again
    // after the refill.
    const std::string current = FromQString(LegalForm->currentData().toString());
    FillLegalForms(current);
    Pkd2007Edit->SetList(lists.Pkd2007);
    Pkd2025Edit->SetList(lists.Pkd2025);
}

void TStructureFieldsPanel::FillLegalForms(const std::string& current) {
    // Signals are blocked while the items are rebuilt, so LegalFormChosen does not run halfway
    // through; it is called once explicitly at the end.
    const QSignalBlocker quiet(LegalForm);
    LegalForm->clear();
    LegalForm->addItem(QStringLiteral("nie wybrano"), QString());
    for (const std::string& line : LegalForms.Lines)
        LegalForm->addItem(ToQString(line), ToQString(CodeOfLine(line)));
    // A code stored by other means stays as it is, for the checks to name.
    if (!current.empty() && current != FromQString(kOtherForm) && !LegalForms.Find(current))
        LegalForm->addItem(ToQString(current), ToQString(current));
    LegalForm->addItem(QStringLiteral("inna forma prawna (wpisz jej nazwę)"), kOtherForm);
    // When the current code is not found, findData gives -1 and max turns it into index 0.
    LegalForm->setCurrentIndex(std::max(0, LegalForm->findData(ToQString(current))));
    LegalFormChosen();
}

void TStructureFieldsPanel::LegalFormChosen() {
    const bool other = LegalForm->currentData().toString() == kOtherForm;
    OtherLegalForm->setEnabled(other);
    if (!other)
        OtherLegalForm->clear();
}

void TStructureFieldsPanel::SetFields(const TStructureFields& f) {
    Nip->setText(ToQString(f.Nip));
    Krs->setText(ToQString(f.Krs));
    // The "other" entry is selected only when no code is stored but a name is; if both are stored,
    // the code decides the selection.
    const bool other = Trim(f.LegalForm).empty() && !Trim(f.OtherLegalForm).empty();
    FillLegalForms(other ? FromQString(kOtherForm) : Trim(f.LegalForm));
    OtherLegalForm->setText(ToQString(f.OtherLegalForm));
    Employment->setText(ToQString(f.AverageEmployment));
    Audit->setCurrentIndex(std::max(0, Audit->findData(f.AuditRequired)));
    for (int i = 0; i < 8; ++i)
        Address[i]->setText(ToQString(f.*kAddressFields[i]));
    Pkd2007Edit->SetLines(f.PkdLines);
    Pkd2025Edit->SetLines(f.Pkd2025Lines);
}

TStructureFields TStructureFieldsPanel::Fields() const {
    TStructureFields f;
    f.Nip = Trim(FromQString(Nip->text()));
    f.Krs = Trim(FromQString(Krs->text()));
    const QString form = LegalForm->currentData().toString();
    // The "other" marker never leaves the panel: it comes out as an empty LegalForm plus the
    // trimmed name, and any other choice leaves OtherLegalForm empty.
    f.LegalForm = form == kOtherForm ? std::string() : FromQString(form);
    f.OtherLegalForm = form == kOtherForm ? Trim(FromQString(OtherLegalForm->text())) : std::string();
    f.AverageEmployment = Trim(FromQString(Employment->text()));
    f.AuditRequired = Audit->currentData().toInt();
    for (int i = 0; i < 8; ++i)
        f.*kAddressFields[i] = Trim(FromQString(Address[i]->text()));
    f.PkdLines = Pkd2007Edit->Lines();
    f.Pkd2025Lines = Pkd2025Edit->Lines();
    return f;
}

void TStructureFieldsPanel::ShowFor(std::string_view version, TSchemaFamily family) {
    const TStructureFieldsShown shown = StructureFieldsShown(version, family);
    Registers->setVisible(shown.Registers);
    Wariant2->setVisible(shown.Wariant2);
    Pkd->setVisible(shown.Pkd);
    // The title is set again because ShowForExport changes it.
    Pkd->setTitle(QStringLiteral("Podstawowy przedmiot działalności jednostki (kody PKD)"));
    // ShowFor shows the address group and the PKD 2025 editor in every case, undoing what
    // ShowForExport hid.
    AddressGroup->setVisible(true);
    Pkd2025Edit->setVisible(true);
}

void TStructureFieldsPanel::ShowForExport(std::string_view version, TSchemaFamily family) {
    const TStructureFieldsShown shown = StructureFieldsShown(version, family);
    Registers->setVisible(shown.Registers);
    Wariant2->setVisible(shown.Wariant2);
    AddressGroup->setVisible(false);
    // In the export the PKD group is shown only for family Other, and the PKD 2025 editor only
    // when "wariant 2" is shown; the address group is always hidden.
    Pkd->setVisible(family == TSchemaFamily::Other);
    Pkd->setTitle(QStringLiteral("Podstawowy przedmiot działalności jednostki (kod PKD)"));
    Pkd2025Edit->setVisible(shown.Wariant2);
}

} // namespace bilvor
