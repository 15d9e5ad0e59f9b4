#pragma once

#include "editor/checks/StatementChecks.h"

#include <QDockWidget>
#include <vector>

class QLabel;
class QTreeWidget;

namespace bilvor {

// The dockable list of what "Sprawdź sprawozdanie" found: one line per finding with its sheet, cell,
// both figures, their difference and the message; a double click asks to go to the finding's cell.
class TFindingsDock : public QDockWidget {
    Q_OBJECT
public:
    explicit TFindingsDock(QWidget* parent = nullptr);

    void SetFindings(std::vector<TCheckFinding> findings);
    const std::vector<TCheckFinding>& Findings() const { return Shown; }
    QTreeWidget* List() const { return Lines; }

signals:
    // A finding that names a cell was double-clicked.
    void GoToRequested(const QString& sheet, int col, int row);

private:
    QLabel* SummaryLabel;
    QTreeWidget* Lines;
    std::vector<TCheckFinding> Shown;
};

} // namespace bilvor
