#pragma once

#include "editor/base/TPrompts.h"
#include "editor/document/Workbook.h"

#include <QDialog>

class QButtonGroup;

namespace bilvor {

// "Szerokość kolumny na wydruku": how wide one column of a sheet is on paper. A choice column B
// cannot take, or another column cannot, is refused with a message and the previous one comes back.
class TColumnWidthDialog : public QDialog {
public:
    TColumnWidthDialog(const TSheet& sheet, int col, TPrompts& prompts, QWidget* parent = nullptr);

    // The letter chosen (t, $, n, # or 0).
    char Kind() const;
    QButtonGroup* Choices() const { return Group; }

private:
    void Chosen(int index);

    int Column;
    TPrompts& Prompts;
    QButtonGroup* Group = nullptr;
    int Previous = 0;
};

// The command "Szerokość kolumny" for column col of the sheet: true when the column's print width
// changed (its screen width with it).
bool RunColumnWidthCommand(QWidget* parent, TSheet& sheet, int col, TPrompts& prompts);

} // namespace bilvor
