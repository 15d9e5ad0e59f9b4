#pragma once

#include "editor/editing/RowHiding.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace bilvor {

// The panel above the grid while rows are being hidden and shown: what "Wykonaj" does, on the
// current sheet or on every sheet.
class THidingPanel : public QWidget {
    Q_OBJECT
public:
    explicit THidingPanel(QWidget* parent = nullptr);

    const THidingChoices& Choices() const { return Chosen; }
    QCheckBox* HideZeroBox() const { return HideZero; }
    QCheckBox* KeepFormulasBox() const { return KeepFormulas; }
    QCheckBox* ShowAllBox() const { return ShowAll; }
    QCheckBox* ShowFormulasBox() const { return ShowFormulas; }
    QRadioButton* AllSheetsButton() const { return AllSheets; }
    QPushButton* RunButton() const { return Run; }
    QPushButton* CloseButton() const { return Close; }

signals:
    void RunRequested(EHidingAction action, bool allSheets);
    void CloseRequested();

private:
    // Shows the choices after a tick changed them.
    void Show();

    THidingChoices Chosen;
    QCheckBox* HideZero;
    QCheckBox* KeepFormulas;
    QCheckBox* ShowAll;
    QCheckBox* ShowFormulas;
    QRadioButton* CurrentSheet;
    QRadioButton* AllSheets;
    QPushButton* Run;
    QPushButton* Close;
};

} // namespace bilvor
