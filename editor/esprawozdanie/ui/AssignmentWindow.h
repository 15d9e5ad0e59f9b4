#pragma once

#include "editor/base/TPrompts.h"
#include "editor/esprawozdanie/SymbolAssignment.h"

#include <QDialog>
#include <QTimer>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTableWidget;

namespace bilvor {

// "Przypisywanie symboli wg struktury e-sprawozdania": the statement sheets one by one beside the
// structure catalog of their kind. The rules live in TSymbolAssignment; the window shows its grid
// and passes the user's moves to it.
class TfrmAssignment : public QDialog {
    Q_OBJECT
public:
    TfrmAssignment(TSymbolAssignment& tool, TPrompts& prompts, const std::string& companyName,
                   std::function<void()> openHelp, QWidget* parent = nullptr);

    // For the tests and the checks of the window.
    QTableWidget* GridWidget() const { return Grid; }
    QListWidget* SheetListWidget() const { return SheetList; }
    QStatusBar* StatusBarWidget() const { return Status; }
    QPushButton* Button(const QString& caption) const;
    int PageIndex() const;

private:
    void ShowPage();
    void FillGrid();
    void UpdateButtons();
    void SelectCell(int col, int row);
    // After a move: the level check runs three seconds after the last one.
    void AfterMove(int col, int row);

    TSymbolAssignment& Tool;
    TPrompts& Prompts;
    std::function<void()> OpenHelp;
    QStackedWidget* Pages;
    QListWidget* SheetList;
    QLabel* SheetLabel;
    QTableWidget* Grid;
    QStatusBar* Status;
    QTimer LevelTimer;
    bool Filling = false;
};

} // namespace bilvor
