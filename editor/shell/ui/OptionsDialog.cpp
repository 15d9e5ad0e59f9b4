/*
 * Builds the options dialog as a column of group boxes of check boxes, two warning check boxes, an
 * auto-save row and OK/Anuluj buttons. SetState copies a TOptionsState into the widgets and
 * enables the document's options only when a document is open; State reads the widgets back into a
 * fresh TOptionsState. RunOptionsDialog ties the two together: it reads the current options, shows
 * the dialog modally and, only on acceptance, passes both the shown and the confirmed state to
 * ApplyOptions, whose effects it returns.
 */
#include "editor/shell/ui/OptionsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace bilvor {
namespace {

// Each widget is added to a vertical layout installed on the new group, which reparents it into
// the group; the caller must still put the group into a layout, or it has no parent.
QGroupBox* MakeGroup(const QString& title, const QList<QWidget*>& widgets) {
    auto* group = new QGroupBox(title);
    auto* layout = new QVBoxLayout(group);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return group;
}

} // namespace

// The check boxes and the spin box are created without a parent and become children of the dialog
// only when MakeGroup or the layouts below take them in.
TOptionsDialog::TOptionsDialog(QWidget* parent)
    : QDialog(parent), AutoRecalculate(new QCheckBox(QStringLiteral("Przeliczaj formuły automatycznie"))),
      FormulaAutoUpdate(new QCheckBox(QStringLiteral("Pozwalaj na automatyczne wprowadzanie \n"
                                                     "poprawek do formuł podczas otwierania pliku"))),
      SkipFormulaCheck(new QCheckBox(QStringLiteral("Nie sprawdzaj poprawności formuł przy edycji"))),
      AutoFitColumns(new QCheckBox(QStringLiteral("Automatycznie dopasuj szerokości kolumn"))),
      PrintPreviousYear(new QCheckBox(QStringLiteral("Drukuj kolumnę za rok ubiegły"))),
      PrintNoteNumbers(new QCheckBox(QStringLiteral("Drukuj kolumnę z numerami not"))),
      NoInfoUnderNotes(new QCheckBox(QStringLiteral("Nie drukuj informacji pod notami"))),
      InfoInThousands(new QCheckBox(QStringLiteral("Drukuj [w zł] lub [w tys. zł] przy tytułach not"))),
      ShowWarning(new QCheckBox(QStringLiteral("Pokazuj ostrzeżenie przed edycją komórki"))),
      ShowWarningRowDelete(new QCheckBox(QStringLiteral("Pokazuj ostrzeżenie przed usunięciem wiersza"))),
      AutoSave(new QCheckBox(QStringLiteral("Zapisuj plik automatycznie co"))), Minutes(new QSpinBox) {
    setWindowTitle(QStringLiteral("Opcje"));
    // SetState's setValue clamps any stored period outside these bounds to the nearest one.
    Minutes->setRange(TSettings::kMinAutoSavePeriod, TSettings::kMaxAutoSavePeriod);
    // The spin box is usable only while auto-save is checked; toggled fires only on a change, so
    // SetState also sets the enabled state itself.
    connect(AutoSave, &QCheckBox::toggled, Minutes, &QSpinBox::setEnabled);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeGroup(QStringLiteral("Przeliczanie formuł"), {AutoRecalculate}));
    // Kept in DocumentGroups so that SetState can disable it when no document is open.
    DocumentGroups[0] = MakeGroup(QStringLiteral("Automatyczna zmiana formuł"), {FormulaAutoUpdate});
    layout->addWidget(DocumentGroups[0]);
    layout->addWidget(MakeGroup(QStringLiteral("Edycja formuł"), {SkipFormulaCheck}));
    QGroupBox* view = MakeGroup(QStringLiteral("Widok"), {AutoFitColumns});
    layout->addWidget(view);
    // Offered with the commands they belong to: the editor neither corrects formulas while opening a
    // file nor fits column widths yet, so these options would change nothing. Their values are kept.
    DocumentGroups[0]->setVisible(false);
    view->setVisible(false);
    // The note-number column is the user's setting, the previous year's column the document's.
    layout->addWidget(MakeGroup(QStringLiteral("Drukowanie kolumn"), {PrintPreviousYear, PrintNoteNumbers}));
    // The second group of the document's options; SetState enables and disables it together with
    // the first.
    DocumentGroups[1] =
        MakeGroup(QStringLiteral("Drukowanie informacji"), {NoInfoUnderNotes, InfoInThousands});
    layout->addWidget(DocumentGroups[1]);
    // Nothing prints information under the notes, so the option would change nothing.
    NoInfoUnderNotes->setVisible(false);
    layout->addWidget(ShowWarning);
    layout->addWidget(ShowWarningRowDelete);
    // The row reads as one phrase, check box, minutes, label, with the stretch keeping them at the
    // left edge.
    auto* autoSaveRow = new QHBoxLayout;
    autoSaveRow->addWidget(AutoSave);
    autoSaveRow->addWidget(Minutes);
    autoSaveRow->addWidget(new QLabel(QStringLiteral("minut")));
    autoSaveRow->addStretch(1);
    layout->addLayout(autoSaveRow);
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    // A default button makes Enter accept the dialog.
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    // accept and reject end exec with Accepted or Rejected, which RunOptionsDialog tests.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Minutes gets its value before its enabled state, and that state is set directly because
// setChecked emits toggled only when the check state changes.
void TOptionsDialog::SetState(const TOptionsState& state, bool hasDocument) {
    AutoRecalculate->setChecked(state.Session.AutoRecalculate);
    AutoFitColumns->setChecked(state.Session.AutoFitColumns);
    SkipFormulaCheck->setChecked(state.Session.SkipFormulaCheck);
    FormulaAutoUpdate->setChecked(state.FormulaAutoUpdate);
    PrintPreviousYear->setChecked(state.PrintPreviousYear);
    NoInfoUnderNotes->setChecked(state.NoInfoUnderNotes);
    InfoInThousands->setChecked(state.InfoInThousands);
    PrintNoteNumbers->setChecked(state.PrintNoteNumbers);
    ShowWarning->setChecked(state.ShowWarning);
    ShowWarningRowDelete->setChecked(state.ShowWarningRowDelete);
    AutoSave->setChecked(state.AutoSave);
    Minutes->setValue(state.AutoSavePeriod);
    Minutes->setEnabled(state.AutoSave);
    // Both entries are assigned in the constructor, so neither is null here.
    for (QGroupBox* group : DocumentGroups)
        group->setEnabled(hasDocument);
    // Its group also holds the user's note-number option and stays enabled, so this one box is
    // disabled alone.
    PrintPreviousYear->setEnabled(hasDocument);
}

// Session options go into state.Session, the rest into the top-level fields; hidden boxes still
// return whatever SetState put in them.
TOptionsState TOptionsDialog::State() const {
    TOptionsState state;
    state.Session.AutoRecalculate = AutoRecalculate->isChecked();
    state.Session.AutoFitColumns = AutoFitColumns->isChecked();
    state.Session.SkipFormulaCheck = SkipFormulaCheck->isChecked();
    state.FormulaAutoUpdate = FormulaAutoUpdate->isChecked();
    state.PrintPreviousYear = PrintPreviousYear->isChecked();
    state.NoInfoUnderNotes = NoInfoUnderNotes->isChecked();
    state.InfoInThousands = InfoInThousands->isChecked();
    state.PrintNoteNumbers = PrintNoteNumbers->isChecked();
    state.ShowWarning = ShowWarning->isChecked();
    state.ShowWarningRowDelete = ShowWarningRowDelete->isChecked();
    state.AutoSave = AutoSave->isChecked();
    state.AutoSavePeriod = Minutes->value();
    return state;
}

TOptionsEffects RunOptionsDialog(QWidget* parent, TSettings& settings, TWorkbook* workbook,
                                 TSessionOptions& session) {
    const TOptionsState shown = ReadOptions(settings, workbook, session);
    TOptionsDialog dialog(parent);
    dialog.SetState(shown, workbook != nullptr);
    // Anything but OK, including Anuluj, Escape or closing the window, returns default-constructed
    // effects and stores nothing.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // shown is passed alongside the confirmed state, so ApplyOptions receives both what was
    // displayed and what the user left.
    return ApplyOptions(shown, dialog.State(), settings, workbook, session);
}

} // namespace bilvor
