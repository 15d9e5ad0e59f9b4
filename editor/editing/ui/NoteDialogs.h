#pragma once

#include "editor/base/TPrompts.h"
#include "editor/editing/NotesManagement.h"

#include <QDialog>
#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace bilvor {

// "Zarządzanie notami": shows the manager's entries and hands the choices to it; the caller applies
// them when the dialog is accepted.
class TNoteManagerDialog : public QDialog {
    Q_OBJECT
public:
    TNoteManagerDialog(TNoteManager& manager, TPrompts& prompts, std::string caption,
                       QWidget* parent = nullptr);

    QListWidget* List() const { return Notes; }
    QGroupBox* InfoGroup() const { return Info; }
    QPushButton* TopButton() const { return Top; }
    QCheckBox* SplitBox() const { return Split; }
    QLabel* SheetNameLabel() const { return SheetName; }

    void accept() override;

private:
    // The list's texts and selection from the manager.
    void ShowEntries();
    void SelectionChanged();
    void ShowControls();
    void RunMove(void (TNoteManager::*move)());

    TNoteManager& Manager;
    TPrompts& Prompts;
    std::string Caption;
    QListWidget* Notes;
    QGroupBox* Move;
    QPushButton* Top;
    QPushButton* Up;
    QPushButton* Down;
    QPushButton* Bottom;
    QGroupBox* Info;
    QLabel* SheetName;
    std::array<QLineEdit*, 3> Titles;
    QLabel* Label;
    QCheckBox* Split;
};

// "Wybór noty": the notes a cell's list names, one button each; clicking one closes the dialog.
class TNoteChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit TNoteChoiceDialog(const std::vector<std::string>& entries, QWidget* parent = nullptr);
    // The entry clicked, -1 when the dialog was closed otherwise.
    int Chosen() const { return ChosenEntry; }
    QPushButton* Entry(int entry) const;

private:
    std::vector<QPushButton*> Entries;
    int ChosenEntry = -1;
};

} // namespace bilvor
