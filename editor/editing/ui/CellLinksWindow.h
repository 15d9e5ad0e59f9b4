#pragma once

#include "editor/editing/CellLinks.h"

#include <QDialog>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace bilvor {

// "Powiązania": what reads a cell or a note, as a read-only text in a fixed-width font. Choosing a
// line that names a cell asks for that cell to be shown; "Kopiuj" puts the whole text on the
// clipboard. The text is a snapshot: it is not refreshed while the statement changes.
class TCellLinksWindow : public QDialog {
    Q_OBJECT
public:
    // modal: shown by exec(), as an ordinary dialog; otherwise a tool window beside the main window.
    TCellLinksWindow(QWidget* parent, bool modal);

    void SetLines(std::vector<TLinksLine> lines);
    // Chooses the line as a click on it does.
    void ChooseLine(int line);

    QPlainTextEdit* TextArea() const { return Area; }
    QPushButton* CopyButton() const { return Copy; }
    QPushButton* CloseButton() const { return Close; }

signals:
    void CellChosen(const QString& sheet, int col, int row);

private:
    void LineChosen();

    std::vector<TLinksLine> Lines;
    QPlainTextEdit* Area;
    QPushButton* Copy;
    QPushButton* Close;
};

} // namespace bilvor
