/*
 * Connects a phrase box, a case option and three buttons to one TFinder. Each edit of the phrase
 * or toggle of the option goes into the finder at once and refreshes the status label and the
 * enabled state of "Znajdź poprzedni". Searching forward starts from the target's selection, while
 * searching backward uses the finder's own results. A found entry is handed to the target's GoTo.
 */
#include "editor/editing/ui/FindWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bilvor {

TFindWindow::TFindWindow(TFindTarget target, QWidget* parent)
    : QDialog(parent, Qt::Tool), Target(std::move(target)), Phrase(new QLineEdit),
      MatchCase(new QCheckBox(QStringLiteral("uwzględniaj wielkość liter"))), Status(new QLabel),
      Next(new QPushButton(QStringLiteral("Znajdź następny"))),
      Previous(new QPushButton(QStringLiteral("Znajdź poprzedni"))),
      Close(new QPushButton(QStringLiteral("Zamknij"))) {
    setWindowTitle(QStringLiteral("Znajdź"));
    setModal(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Znajdź:")), 0, 0);
    layout->addWidget(Phrase, 0, 1);
    layout->addWidget(Status, 0, 2);
    layout->addWidget(MatchCase, 1, 1);
    layout->addWidget(Next, 0, 3);
    layout->addWidget(Previous, 1, 3);
    layout->addWidget(Close, 2, 3);
    layout->setColumnStretch(1, 1);
    Status->setMinimumWidth(60);
    Next->setDefault(true);
    Next->setAutoDefault(true);
    Previous->setAutoDefault(false);
    Close->setAutoDefault(false);
    connect(Phrase, &QLineEdit::textChanged, this, [this](const QString& text) {
        Search.SetPhrase(text.toStdString());
        ShowState();
    });
    connect(MatchCase, &QCheckBox::toggled, this, [this](bool on) {
        Search.SetMatchCase(on);
        ShowState();
    });
    connect(Next, &QPushButton::clicked, this, &TFindWindow::FindNext);
    connect(Previous, &QPushButton::clicked, this, &TFindWindow::FindPrevious);
    connect(Close, &QPushButton::clicked, this, &QDialog::close);
    ShowState();
}

void TFindWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Selecting the kept phrase lets typing replace it when the window is shown again.
    Phrase->setFocus();
    Phrase->selectAll();
}

void TFindWindow::FindNext() {
    const TWorkbook* workbook = Target.Workbook();
    // With no open statement nothing is searched.
    if (!workbook)
        return;
    const TFindEntry selected = Target.Selection();
    // Forward search starts at the top-left selected cell of the active sheet, so moving the
    // selection moves where the next search begins.
    Go(Search.Next(*workbook, selected.Sheet, selected.Col, selected.Row));
}

void TFindWindow::FindPrevious() {
    if (Target.Workbook())
        Go(Search.Previous());
}

void TFindWindow::Go(const std::optional<TFindEntry>& entry) {
    // Refreshed before moving, and also when nothing was found.
    ShowState();
    if (entry)
        Target.GoTo(*entry);
}

void TFindWindow::ShowState() {
    Status->setText(QString::fromStdString(Search.Status()));
    Previous->setEnabled(Search.PreviousEnabled());
}

} // namespace bilvor
