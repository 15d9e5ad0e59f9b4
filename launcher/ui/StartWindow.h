#pragma once

#include "launcher/Launcher.h"

#include <QMainWindow>

#include <functional>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace bilvor {

// The start window: five full-size pages. It only shows what TLauncher decides and hands it the
// user's choices; every action that starts a program closes the window when the start succeeded.
class TStartWindow : public QMainWindow {
    Q_OBJECT
public:
    enum EPage { kStartPage, kOpenPage, kLastYearPage, kNewPage, kInfoPage };

    TStartWindow(TLauncher& launcher, TPrompts& prompts, QWidget* parent = nullptr);

    // Opens a statement named on the command line, as "Otwórz plik z folderu..." would.
    void OpenFromCommandLine(const QString& path);

    QStackedWidget* Pages() const { return PageStack; }
    QTreeWidget* OpenList() const { return Lists[0]; }
    QTreeWidget* LastYearList() const { return Lists[1]; }
    void ShowPage(EPage page);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* MakeStartPage();
    QWidget* MakeListPage(int list, const QString& title, const QString& openSelected,
                          const QString& openFromFolder);
    QWidget* MakeNewPage();
    QWidget* MakeInfoPage();
    QWidget* MakePage(const QString& title, QWidget* content, const QList<QPushButton*>& buttons);
    QPushButton* MakeButton(const QString& caption, const std::function<void()>& action);
    QPushButton* MakeBackButton();

    void FillLists();
    void SelectionChanged();
    void ShowKind();
    void Finish(bool started);
    bool ShiftAndCtrlHeld() const;

    void CreateNewAtOnce();
    // Opens the row's file (list 0) or creates from it (list 1).
    void UseRow(int list, QTreeWidgetItem* item);
    void OpenFromFolder();
    void UseFromFolder();

    TLauncher& Launcher;
    TPrompts& Prompts;
    QStackedWidget* PageStack = nullptr;
    QTreeWidget* Lists[2] = {};
    QPushButton* SelectedButtons[2] = {};
    QButtonGroup* KindGroup = nullptr;
    QLabel* KindDescription = nullptr;
    QPushButton* MoreInformation = nullptr;
};

} // namespace bilvor
