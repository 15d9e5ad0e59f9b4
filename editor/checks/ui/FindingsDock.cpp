/*
 * Shows the statement check results as a list under a summary line. SetFindings stores the
 * findings in Shown and rebuilds one top-level row per finding in the same order, so a row's index
 * is also the finding's index in Shown. The double-click handler relies on that to find the
 * finding and emit GoToRequested. The list keeps its scroll position when it is refilled.
 */
#include "editor/checks/ui/FindingsDock.h"

#include "editor/checks/CheckSummary.h"
#include "editor/formula/NumberDisplay.h"
#include "editor/shell/ui/QtPorts.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace bilvor {
namespace {

// The order of the header labels must follow these values. kMessage is last so that the loop over
// the columns before it sizes all of them and the stretched last section gives the message the
// remaining width.
enum EColumn { kSeverity, kSheet, kCell, kFigure, kExpected, kDifference, kMessage, kColumnCount };

// An empty text when there is no amount. Otherwise the hundredths are formatted by
// AmountShownText, and the raw digits are shown when it gives nothing: for 12345 the fallback text
// is "12345".
QString Amount(const std::optional<long long>& hundredths) {
    if (!hundredths)
        return {};
    return ToQString(
        AmountShownText(std::to_string(*hundredths), true).value_or(std::to_string(*hundredths)));
}

} // namespace

TFindingsDock::TFindingsDock(QWidget* parent)
    : QDockWidget(QStringLiteral("Wyniki sprawdzenia sprawozdania"), parent), SummaryLabel(new QLabel),
      Lines(new QTreeWidget) {
    setObjectName(QStringLiteral("WynikiSprawdzenia"));
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(SummaryLabel);
    layout->addWidget(Lines);
    setWidget(body);
    Lines->setColumnCount(kColumnCount);
    Lines->setHeaderLabels({QStringLiteral("Rodzaj"), QStringLiteral("Arkusz"), QStringLiteral("Komórka"),
                            QStringLiteral("Kwota"), QStringLiteral("Powinno być"), QStringLiteral("Różnica"),
                            QStringLiteral("Opis")});
    Lines->setRootIsDecorated(false);
    Lines->setAlternatingRowColors(true);
    Lines->setWordWrap(true);
    Lines->header()->setStretchLastSection(true);
    Lines->setToolTip(QStringLiteral("Dwukrotne kliknięcie przechodzi do komórki"));
    // Works only because rows are built in the order of Shown. The bounds check turns an item that
    // is not one of those rows into no action. Findings without a sheet or a column, such as those
    // about the filing data, ask for no move.
    connect(Lines, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        const int index = Lines->indexOfTopLevelItem(item);
        if (index < 0 || index >= static_cast<int>(Shown.size()))
            return;
        const TCheckFinding& finding = Shown[static_cast<std::size_t>(index)];
        if (!finding.Sheet.empty() && finding.Col > 0)
            emit GoToRequested(ToQString(finding.Sheet), finding.Col, finding.Row);
    });
}

// Takes the findings by value and moves them into Shown, so the dock owns the list that the
// double-click handler indexes.
void TFindingsDock::SetFindings(std::vector<TCheckFinding> findings) {
    Shown = std::move(findings);
    SummaryLabel->setText(ToQString(CheckSummaryText(Shown)));
    // Read before clear() empties the list and restored after the rebuild, so running the check
    // again keeps the user's place.
    const int scrolled = Lines->verticalScrollBar() ? Lines->verticalScrollBar()->value() : 0;
    Lines->clear();
    for (const TCheckFinding& finding : Shown) {
        const bool error = finding.Severity == ECheckSeverity::Error;
        const std::string place = FindingPlace(finding);
        auto* item = new QTreeWidgetItem(Lines);
        item->setText(kSeverity, error ? QStringLiteral("Błąd") : QStringLiteral("Ostrzeżenie"));
        item->setForeground(kSeverity, error ? QColor(180, 0, 0) : QColor(160, 100, 0));
        item->setText(kSheet, ToQString(finding.Sheet));
        // Cuts "Sheet!" off the place: "Aktywa!D92" with sheet "Aktywa" (6 characters) gives
        // substr(7) = "D92". A place that is only the sheet name gives substr(6) = "", and an
        // empty place stays empty.
        item->setText(kCell, ToQString(place.substr(std::min(place.size(), finding.Sheet.size() + 1))));
        item->setText(kFigure, Amount(finding.Figure));
        item->setText(kExpected, Amount(finding.Expected));
        // Only when both amounts exist, because Difference() returns 0 otherwise and would show a
        // false zero.
        item->setText(kDifference,
                      finding.Figure && finding.Expected ? Amount(finding.Difference()) : QString());
        for (const int col : {kFigure, kExpected, kDifference})
            item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(kMessage, ToQString(finding.Message));
        item->setToolTip(kMessage, ToQString(finding.Message));
    }
    // The message column is left out because it stretches to fill the rest of the header.
    for (int col = 0; col < kMessage; ++col)
        Lines->resizeColumnToContents(col);
    if (Lines->verticalScrollBar())
        Lines->verticalScrollBar()->setValue(scrolled);
}

} // namespace bilvor
