#pragma once

#include "editor/document/Workbook.h"

#include <QWidget>
#include <vector>

class QListWidget;
class QStackedWidget;

namespace bilvor {

class TSheetView;

// The sheets of the open document: a list of the enabled sheets on the left and one page per sheet.
class TWorkbookView : public QWidget {
    Q_OBJECT
public:
    explicit TWorkbookView(QWidget* parent = nullptr);

    // Builds a page for every sheet of the workbook, which must outlive the pages or be cleared first.
    // A sheet's row heights are fitted to its texts when its page is first shown after a load. The
    // statement kind titles the sheets in the list.
    void Show(TWorkbook& workbook, const std::string& statementKind);
    void Clear();

    // Index of the sheet whose page is shown, -1 when there is none.
    int CurrentSheet() const;
    // Shows the page of a sheet and selects its list entry; false when the sheet is not listed.
    bool GoToSheet(int index);

    QListWidget* SheetList() const { return List; }
    // The page of a sheet, nullptr outside the workbook.
    TSheetView* Page(int index) const;
    // Gives the rows of a sheet the heights their texts need, as when the sheet is first shown.
    void FitRows(int index);

private:
    void ShowSelectedSheet();

    TWorkbook* Book = nullptr;
    QListWidget* List;
    QStackedWidget* Pages;
    std::vector<TSheetView*> SheetPages;
};

} // namespace bilvor
