/*
 * Builds the panel of row-hiding choices: four tick boxes, a choice between the current sheet and
 * all sheets, and the "Wykonaj" and "Zamknij" buttons. Each tick is handed to the THidingChoices
 * held in Chosen, and Show then rewrites every box from Chosen, so the boxes show what Chosen made
 * of the tick rather than the click itself. "Wykonaj" asks Chosen for an action and, if there is
 * one, emits RunRequested with the sheet scope. "Zamknij" only emits CloseRequested.
 */
#include "editor/editing/ui/HidingPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace bilvor {

THidingPanel::THidingPanel(QWidget* parent)
    : QWidget(parent),
      HideZero(new QCheckBox(QStringLiteral("Ukryj wszystkie wiersze zawierające kwoty zerowe"))),
      KeepFormulas(new QCheckBox(QStringLiteral(
          "Nie ukrywaj wierszy zawierających formuły, nawet jeśli wynikiem formuły jest zero"))),
      ShowAll(new QCheckBox(QStringLiteral("Odkryj wszystkie wiersze"))),
      ShowFormulas(new QCheckBox(QStringLiteral("Odkryj wiersze zawierające formuły"))),
      CurrentSheet(new QRadioButton(QStringLiteral("w bieżącym arkuszu"))),
      AllSheets(new QRadioButton(QStringLiteral("we wszystkich arkuszach"))),
      Run(new QPushButton(QStringLiteral("Wykonaj"))), Close(new QPushButton(QStringLiteral("Zamknij"))) {
    auto* title = new QLabel(QStringLiteral("Ukrywanie/odkrywanie wierszy."));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* text =
        new QLabel(QStringLiteral("Kliknięcie na wierszu powoduje jego ukrycie lub odkrycie. W trybie edycji "
                                  "wiersze ukryte są wyróżnione kolorem.\nPo wyjściu z trybu edycji wiersze "
                                  "ukryte nie są widoczne i nie są drukowane."));
    text->setWordWrap(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(title, 0, 0, 1, 3);
    layout->addWidget(text, 1, 0, 1, 3);
    layout->addWidget(HideZero, 2, 0);
    layout->addWidget(KeepFormulas, 3, 0);
    layout->addWidget(ShowAll, 4, 0);
    layout->addWidget(ShowFormulas, 5, 0);
    layout->addWidget(CurrentSheet, 2, 1);
    layout->addWidget(AllSheets, 3, 1);
    layout->addWidget(Run, 2, 2);
    layout->addWidget(Close, 3, 2);
    layout->setColumnStretch(0, 1);
    CurrentSheet->setChecked(true);
    // clicked comes only from the user, never from setChecked. The tick reaches Chosen first, and
    // Show then redraws all four boxes from it.
    connect(HideZero, &QCheckBox::clicked, this, [this](bool on) {
        Chosen.TickHideZero(on);
        Show();
    });
    connect(KeepFormulas, &QCheckBox::clicked, this, [this](bool on) {
        Chosen.TickKeepFormulas(on);
        Show();
    });
    connect(ShowAll, &QCheckBox::clicked, this, [this](bool on) {
        Chosen.TickShowAll(on);
        Show();
    });
    connect(ShowFormulas, &QCheckBox::clicked, this, [this](bool on) {
        Chosen.TickShowFormulas(on);
        Show();
    });
    // When Chosen yields no action, the click sends nothing. The radio buttons are read only here,
    // at the moment of the run.
    connect(Run, &QPushButton::clicked, this, [this] {
        if (const auto action = Chosen.Action())
            emit RunRequested(*action, AllSheets->isChecked());
    });
    connect(Close, &QPushButton::clicked, this, &THidingPanel::CloseRequested);
    // Sets the first checked and enabled states from a Chosen that no tick has touched yet.
    Show();
}

void THidingPanel::Show() {
    // The four boxes stay silent while they are rewritten from Chosen. The blockers restore their
    // signals when they go out of scope at the end of Show.
    const QSignalBlocker a(HideZero), b(KeepFormulas), c(ShowAll), d(ShowFormulas);
    HideZero->setChecked(Chosen.HideZero);
    KeepFormulas->setChecked(Chosen.KeepFormulas);
    // Chosen may grey this box out; its checked state is still written from Chosen.
    KeepFormulas->setEnabled(Chosen.KeepFormulasEnabled());
    ShowAll->setChecked(Chosen.ShowAll);
    ShowFormulas->setChecked(Chosen.ShowFormulas);
    Run->setEnabled(Chosen.RunEnabled());
    // The scope buttons follow the enabled state of "Wykonaj", so the sheet choice can be changed
    // only while there is something to run.
    CurrentSheet->setEnabled(Chosen.RunEnabled());
    AllSheets->setEnabled(Chosen.RunEnabled());
}

} // namespace bilvor
