#pragma once

#include "editor/document/SheetList.h"
#include "editor/document/Workbook.h"

#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace bilvor {

class TSheetView;

// The sheets of the open document: on the left the tree of the statement with the buttons that
// collapse it and step between sheets, on the right the sheet's comment and one page per sheet.
class TWorkbookView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListWidth = 160;
    static constexpr int kCollapsedWidth = 20;

    explicit TWorkbookView(QWidget* parent = nullptr);

    // Builds a page for every sheet of the workbook, which must outlive the pages or be cleared first,
    // and the tree of the enabled sheets under "Sprawozdanie finansowe (jednostki " + kindWord + ")"; the
    // statement kind titles the sheets. fitColumns: a sheet's content columns are fitted to the window
    // when it is first shown. The first sheet of the tree is shown.
    void Show(TWorkbook& workbook, const std::string& statementKind, const std::string& kindWord = {},
              bool fitColumns = false);
    void Clear();

    // Builds the tree again from the sheets' flags, recomputes their referenced sheets and shows
    // the sheet of the pending title, or else the first sheet.
    void RebuildList();
    // Pages follow the sheets' flags; a changed flag rebuilds the tree. Then the pending title, if
    // any, is selected.
    void UpdateVisibleSheets();
    // A sheet title to select when the tree is next rebuilt (a sheet just added or renamed).
    void SetPendingTitle(const std::string& title) { PendingTitle = title; }

    // Index of the sheet whose page is shown, -1 when there is none.
    int CurrentSheet() const;
    // Shows the page of a sheet and selects its node; false when the sheet has no node.
    bool GoToSheet(int index);
    // Selects the first node captioned with the named sheet's title, without regard to case.
    bool GoToSheetName(const std::string& name);
    // Selects node n of the tree, 0 being the root.
    bool GoToSheetNumber(int node);
    // "<" and ">": the nearest enabled sheet before or after the current one.
    void PreviousSheet();
    void NextSheet();

    // "<<" / ">>".
    void SetListShown(bool shown);
    bool ListShown() const { return ListVisible; }

    // Hidden rows are shown, highlighted, and clicks hide and show rows.
    void SetHidingMode(bool on);
    bool HidingMode() const { return Hiding; }

    QTreeWidget* SheetTree() const { return Tree; }
    // Sheet nodes under the root, and the caption of node n (1 …).
    int SheetNodeCount() const;
    QString NodeCaption(int node) const;
    QLabel* CommentStrip() const { return Comment; }
    QToolButton* ListButton() const { return ToggleButton; }
    // The page of a sheet, nullptr outside the workbook.
    TSheetView* Page(int index) const;
    // Gives the rows of a sheet the heights their texts need, as when the sheet is first shown.
    void FitRows(int index);

signals:
    // A sheet's page was shown.
    void SheetShown(int index);
    // The tree was collapsed or shown again.
    void ListShownChanged();
    // Rows were hidden or shown by a click in hiding mode.
    void RowsHidingChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowSelectedNode();
    void SelectPendingTitle();
    void LayOut(int index);
    void RowClicked(int index, int row);
    int GridWidth(int index) const;

    TWorkbook* Book = nullptr;
    std::string Kind;
    std::string KindWord;
    bool FitColumns = false;
    bool ListVisible = true;
    bool Hiding = false;
    std::string PendingTitle;
    TSheetList List;
    QTreeWidget* Tree;
    QTreeWidgetItem* Root = nullptr;
    QLabel* Comment;
    QStackedWidget* Pages;
    QSplitter* Splitter;
    QToolButton* ToggleButton;
    QToolButton* PreviousButton;
    QToolButton* NextButton;
    std::vector<TSheetView*> SheetPages;
    std::vector<bool> ColumnsFitted;
    std::vector<int> FittedWidth; // grid width at which the rows were last fitted, 0 before
};

} // namespace bilvor
