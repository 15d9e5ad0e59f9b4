/*
 * Builds the export options dialog: two radio pairs, one for formulas or values and one for all or
 * chosen sheets, followed by notes, a bold warning and the buttons. The radio buttons of each pair
 * share a group box as parent, which makes them exclusive to each other and independent of the
 * other pair. The caller reads the choices after exec through Formulas and OnlyChosen, and learns
 * of each click on the chosen-sheets button through the ChooseSheets signal.
 */
#include "editor/output/ui/ExcelExportDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bilvor {

TExcelExportDialog::TExcelExportDialog(bool formulas, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Eksport do Excela"));
    auto* layout = new QVBoxLayout(this);

    auto* formulaGroup = new QGroupBox(QStringLiteral("Eksport formuł"), this);
    auto* formulaLayout = new QVBoxLayout(formulaGroup);
    WithFormulas = new QRadioButton(QStringLiteral("Eksportuj formuły"), formulaGroup);
    ValuesOnly =
        new QRadioButton(QStringLiteral("Eksportuj tylko wartości liczbowe (bez formuł)"), formulaGroup);
    formulaLayout->addWidget(WithFormulas);
    formulaLayout->addWidget(ValuesOnly);
    (formulas ? WithFormulas : ValuesOnly)->setChecked(true);
    layout->addWidget(formulaGroup);

    auto* sheetGroup = new QGroupBox(QStringLiteral("Wybór arkuszy"), this);
    auto* sheetLayout = new QVBoxLayout(sheetGroup);
    AllSheets = new QRadioButton(QStringLiteral("Eksportuj wszystkie arkusze"), sheetGroup);
    ChosenSheets = new QRadioButton(QStringLiteral("Eksportuj tylko wybrane arkusze"), sheetGroup);
    sheetLayout->addWidget(AllSheets);
    sheetLayout->addWidget(ChosenSheets);
    // Every export starts with all sheets; the sheet choice is not carried over from an earlier
    // export.
    AllSheets->setChecked(true);
    layout->addWidget(sheetGroup);
    // Emitted on every click, even when the button was already checked, so the caller can let the
    // user choose the sheets again.
    connect(ChosenSheets, &QRadioButton::clicked, this, &TExcelExportDialog::ChooseSheets);

    const QString notes[] = {
        QStringLiteral("Eksport danych do Excela może zająć od kilku do kilkunastu minut."),
        QStringLiteral(
            "Przy wybranej opcji eksportu z formułami zostaną wyeksportowane arkusze wynikające z opcji "
            "zaznaczonej w polu \"Wybór arkuszy\" oraz dodatkowo arkusze, do których odwołują się "
            "formuły w eksportowanych arkuszach. Nazwy eksportowanych not, które są wyłączone w Wykazie "
            "not kończą się literą X."),
    };
    // Word wrap keeps the long notes within the dialog's width instead of widening it.
    for (const QString& note : notes) {
        auto* label = new QLabel(note, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* warning =
        new QLabel(QStringLiteral("UWAGA: Podczas eksportu do Excela nie należy wykonywać w tym programie "
                                  "żadnych czynności, gdyż może to doprowadzić do jego zawieszenia."),
                   this);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon;"));
    layout->addWidget(warning);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Eksportuj"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(520);
}

void TExcelExportDialog::OfferChosenSheets(bool offered) {
    // A disabled button cannot be clicked, so OnlyChosen stays false and ChooseSheets is never
    // emitted.
    ChosenSheets->setEnabled(offered);
}

bool TExcelExportDialog::Formulas() const {
    return WithFormulas->isChecked();
}

bool TExcelExportDialog::OnlyChosen() const {
    return ChosenSheets->isChecked();
}

} // namespace bilvor
