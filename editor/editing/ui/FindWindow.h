#pragma once

#include "editor/editing/Find.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bilvor {

// Where the window "Znajdź" reads the statement and moves the selection.
struct TFindTarget {
    // The open statement, nullptr when none is.
    std::function<const TWorkbook*()> Workbook;
    // The active sheet and the top-left cell of its selection.
    std::function<TFindEntry()> Selection;
    // Shows the sheet of the entry and selects exactly its cell.
    std::function<void(const TFindEntry&)> GoTo;
};

// "Znajdź": stays open above the main window while the user works and keeps its phrase, option and
// results until the editor ends.
class TFindWindow : public QDialog {
    Q_OBJECT
public:
    TFindWindow(TFindTarget target, QWidget* parent);

    const TFinder& Finder() const { return Search; }
    QLineEdit* PhraseEdit() const { return Phrase; }
    QCheckBox* CaseBox() const { return MatchCase; }
    QLabel* StatusLabel() const { return Status; }
    QPushButton* NextButton() const { return Next; }
    QPushButton* PreviousButton() const { return Previous; }

    void FindNext();
    void FindPrevious();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Go(const std::optional<TFindEntry>& entry);
    void ShowState();

    TFindTarget Target;
    TFinder Search;
    QLineEdit* Phrase;
    QCheckBox* MatchCase;
    QLabel* Status;
    QPushButton* Next;
    QPushButton* Previous;
    QPushButton* Close;
};

} // namespace bilvor
