/*
 * Wraps a TFormulaBar in a line edit with OK and Cancel buttons: typing feeds the bar, the buttons
 * or Enter and Escape end the edit, and Show copies the bar's state back into the widgets after
 * each step. Ok and Cancel read the bar's cell before ending the edit, so Finished carries the
 * cell that was being edited.
 */
#include "editor/shell/ui/FormulaBarWidget.h"

#include "editor/shell/Settings.h"
#include "editor/shell/ui/QtPorts.h"
#include "editor/shell/ui/SheetModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace bilvor {

TFormulaBarWidget::TFormulaBarWidget(TDocumentSession& session, TEditorFormulas& formulas, TPrompts& prompts,
                                     TSettingsStore& settings, QWidget* parent)
    : QWidget(parent), Session(session), Prompts(prompts), Settings(settings),
      Bar(session.Workbook(), formulas.Evaluator, formulas.Recalculator, formulas.Options),
      Edit(new QLineEdit), OkBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Anuluj"))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(CancelBtn);
    layout->addWidget(OkBtn);
    layout->addWidget(Edit, 1);
    Edit->installEventFilter(this);
    connect(Edit, &QLineEdit::textEdited, this, &TFormulaBarWidget::Edited);
    // Enter does nothing while the bar keeps OK disabled, so it follows the same rule as the
    // button.
    connect(Edit, &QLineEdit::returnPressed, this, [this] {
        if (OkBtn->isEnabled())
            Ok();
    });
    connect(OkBtn, &QPushButton::clicked, this, &TFormulaBarWidget::Ok);
    connect(CancelBtn, &QPushButton::clicked, this, &TFormulaBarWidget::Cancel);
    Show();
}

void TFormulaBarWidget::Select(TSheet* sheet, int col, int row) {
    Bar.Select(sheet, col, row);
    Show();
}

void TFormulaBarWidget::Edited(const QString& text) {
    Bar.CharacterTyped();
    Bar.TextEdited(FromQString(text));
    Show();
}

void TFormulaBarWidget::Ok() {
    TSheet* sheet = Bar.Sheet();
    const int col = Bar.Col();
    const int row = Bar.Row();
    // Whether warnings are shown is read from the settings of the session's document kind; only
    // the Stored outcome marks the session modified and reports stored as true.
    const TSettings kindSettings(Settings, Session.Kind().KindKey);
    const bool stored = Bar.Ok(Prompts, Session.Kind().KindTitle, kindSettings.ShowWarning()) ==
                        TFormulaBar::EOutcome::Stored;
    if (stored)
        Session.MarkModified();
    Show();
    emit Finished(sheet, col, row, stored);
}

void TFormulaBarWidget::Cancel() {
    TSheet* sheet = Bar.Sheet();
    const int col = Bar.Col();
    const int row = Bar.Row();
    Bar.Cancel();
    Show();
    emit Finished(sheet, col, row, false);
}

void TFormulaBarWidget::Clear() {
    Bar.Clear();
    Edit->clear();
    Show();
}

void TFormulaBarWidget::SetReadOnly(bool readOnly) {
    ReadOnly = readOnly;
    if (readOnly && Bar.Editing())
        Bar.Cancel();
    Show();
}

bool TFormulaBarWidget::eventFilter(QObject* watched, QEvent* event) {
    // Escape is consumed even while Cancel is disabled, so the line edit never handles it itself.
    if (watched == Edit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (CancelBtn->isEnabled())
            Cancel();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormulaBarWidget::Show() {
    // The text is copied from the bar only while no edit runs, so the user's typing is not
    // overwritten; the comparison skips a needless setText.
    if (!Bar.Editing() && Edit->text() != ToQString(Bar.Text()))
        Edit->setText(ToQString(Bar.Text()));
    Edit->setEnabled(Bar.Sheet() != nullptr);
    Edit->setReadOnly(ReadOnly);
    OkBtn->setEnabled(Bar.OkEnabled());
    CancelBtn->setEnabled(Bar.CancelEnabled());
    QPalette colours = Edit->palette();
    // The background takes the bar's warning colour while Bar.Warning() holds and is white
    // otherwise.
    colours.setColor(QPalette::Base, ToQColor(Bar.Warning() ? TFormulaBar::kWarningColour : kColourWhite));
    Edit->setPalette(colours);
}

} // namespace bilvor
