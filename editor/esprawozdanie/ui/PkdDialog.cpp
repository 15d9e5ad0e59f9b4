/*
 * Implements a modal PKD chooser. Every line of the given list becomes a checkable item in the
 * lower list, and the upper list mirrors the checked items in list order. A text filter hides
 * lines that do not match without touching their checks. Callers seed the checks with SetField
 * before exec and read them with CheckedLines afterwards, and accept refuses to close while
 * nothing is checked.
 */
#include "editor/esprawozdanie/ui/PkdDialog.h"

#include "editor/shell/ui/QtPorts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace bilvor {

TPKD::TPKD(TPrompts& prompts, const std::vector<std::string>& list, QWidget* parent)
    : QDialog(parent), Prompts(prompts), Chosen(new QListWidget), Filter(new QLineEdit), All(new QListWidget),
      Ok(new QPushButton(QStringLiteral("OK"))), Cancel(new QPushButton(QStringLiteral("Anuluj"))) {
    setWindowTitle(QStringLiteral("Wybór kodu PKD"));
    Chosen->setMaximumHeight(120);
    for (const std::string& line : list) {
        auto* item = new QListWidgetItem(ToQString(line), All);
        // The user-checkable flag together with an explicit Unchecked state is what makes the
        // check box appear on each line.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    Filter->setPlaceholderText(QStringLiteral("wpisz kod lub część nazwy, aby zawęzić listę"));
    Filter->setClearButtonEnabled(true);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Szukaj:")));
    filterRow->addWidget(Filter, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Wybrane rodzaje działalności:")));
    layout->addWidget(Chosen);
    layout->addLayout(filterRow);
    layout->addWidget(All, 1);
    layout->addLayout(buttons);
    resize(900, 640);
    Ok->setDefault(true);

    // A check changed by the mouse or the keyboard shows at once in the list above.
    connect(All, &QListWidget::itemChanged, this, [this] { RefreshChosen(); });
    // Both signals trigger RefreshChosen, which rebuilds Chosen from scratch, so a second call for
    // the same click only produces the same list again.
    connect(All, &QListWidget::itemClicked, this, [this] { RefreshChosen(); });
    connect(Chosen, &QListWidget::itemClicked, this, &TPKD::ChosenClicked);
    connect(Filter, &QLineEdit::textChanged, this, &TPKD::ApplyFilter);
    connect(Ok, &QPushButton::clicked, this, &TPKD::accept);
    connect(Cancel, &QPushButton::clicked, this, &TPKD::reject);
}

void TPKD::SetField(const std::vector<std::string>& lines) {
    // Signals are blocked so that setting many checks does not rebuild Chosen once per item; a
    // single RefreshChosen follows the loop.
    const QSignalBlocker quiet(All);
    for (int i = 0; i < All->count(); ++i) {
        QListWidgetItem* item = All->item(i);
        const std::string text = FromQString(item->text());
        // Matching is whole-text equality. A stored line that differs from the catalog line in any
        // character leaves nothing checked, and after OK it is gone from the result.
        const bool inField = std::find(lines.begin(), lines.end(), text) != lines.end();
        item->setCheckState(inField ? Qt::Checked : Qt::Unchecked);
    }
    RefreshChosen();
}

std::vector<std::string> TPKD::CheckedLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < All->count(); ++i)
        if (All->item(i)->checkState() == Qt::Checked)
            lines.push_back(FromQString(All->item(i)->text()));
    return lines;
}

void TPKD::accept() {
    // CheckedLines scans every item, hidden ones included, so checks made before narrowing the
    // filter still count here.
    if (CheckedLines().empty()) {
        Prompts.Message("Wybór kodu PKD", "Proszę wybrać przynajmniej jeden rodzaj działalności",
                        TPrompts::EIcon::Warning);
        return;
    }
    QDialog::accept();
}

void TPKD::RefreshChosen() {
    Chosen->clear();
    for (const std::string& line : CheckedLines())
        Chosen->addItem(ToQString(line));
}

void TPKD::ApplyFilter() {
    const QString text = Filter->text().trimmed();
    // An empty filter after trimming shows every line. Otherwise a line stays visible only if it
    // holds the text anywhere, ignoring case, e.g. "62.0" matches by code and "handel" matches by
    // name.
    for (int i = 0; i < All->count(); ++i)
        All->item(i)->setHidden(!text.isEmpty() && !All->item(i)->text().contains(text, Qt::CaseInsensitive));
}

void TPKD::ChosenClicked(QListWidgetItem* item) {
    // Chosen holds copies of the text, so the line is looked up again in All by exact text; if the
    // list holds duplicate lines, the first one is used.
    const QList<QListWidgetItem*> found = All->findItems(item->text(), Qt::MatchExactly);
    if (found.isEmpty())
        return;
    // A line the filter hides could not be shown selected.
    if (found.front()->isHidden())
        Filter->clear();
    // Selecting and scrolling only move the focus to the line; its check state is left as it is.
    All->setCurrentItem(found.front());
    All->scrollToItem(found.front(), QAbstractItemView::PositionAtCenter);
}

} // namespace bilvor
