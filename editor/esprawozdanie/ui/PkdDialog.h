#pragma once

#include "editor/base/TPrompts.h"

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace bilvor {

// "Wybór kodu PKD": the whole classification as a check-list, the checked lines above it, and a
// filter that narrows the long list to the lines holding the typed text.
class TPKD : public QDialog {
    Q_OBJECT
public:
    TPKD(TPrompts& prompts, const std::vector<std::string>& list, QWidget* parent = nullptr);

    // Checks exactly the lines of the list equal to a line of the field.
    void SetField(const std::vector<std::string>& lines);
    // The checked lines in the order of the list.
    std::vector<std::string> CheckedLines() const;

    // Refused, with the message, while nothing is checked.
    void accept() override;

    QListWidget* FullList() const { return All; }
    QListWidget* ChosenList() const { return Chosen; }
    QLineEdit* FilterEdit() const { return Filter; }
    QPushButton* OkButton() const { return Ok; }
    QPushButton* CancelButton() const { return Cancel; }

private:
    void RefreshChosen();
    void ApplyFilter();
    void ChosenClicked(QListWidgetItem* item);

    TPrompts& Prompts;
    QListWidget* Chosen;
    QLineEdit* Filter;
    QListWidget* All;
    QPushButton* Ok;
    QPushButton* Cancel;
};

} // namespace bilvor
