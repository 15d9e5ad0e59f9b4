#pragma once

#include "editor/document/Workbook.h"
#include "editor/editing/RowHeights.h"

#include <QFont>
#include <functional>

#include <QTableView>

namespace bilvor {

class TSheetModel;

// Measures cell texts in a grid's font, as the cell delegate draws them.
class TGridTextMeasure : public TTextMeasure {
public:
    explicit TGridTextMeasure(const QFont& font) : Font(font) {}
    int TextHeight(const std::string& text, int width, bool bold, bool italic) const override;

private:
    QFont Font;
};

// The grid of one sheet with the document's column widths, row heights and merged areas.
class TSheetView : public QTableView {
    Q_OBJECT
public:
    TSheetView(const TWorkbook& workbook, const TSheet& sheet, QWidget* parent = nullptr);
    TSheetModel* SheetModel() const { return Model; }
    // Takes the widths, heights and merged areas of the sheet again.
    void ApplyLayout();
    // In hiding mode hidden rows keep their heights and are drawn highlighted.
    void SetHidingMode(bool on);
    // The header row (column letters) and the header column (row numbers), a pixel wide in the
    // document, shown wide enough to read or narrowed again; the previous state.
    bool ShowHeadings(bool shown);
    bool HeadingsShown() const { return Headings; }
    // Asked before a double click opens the cell editor: true when a window of its own opens instead.
    std::function<bool(const QModelIndex&)> OpensOwnWindow;
    using QTableView::edit;

signals:
    // A key was typed on a cell that takes no input.
    void TypedOnReadOnlyCell(const QModelIndex& index);
    // The left mouse button was released over a cell, with these keys held.
    void CellReleased(const QModelIndex& index, Qt::KeyboardModifiers modifiers);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // The view's type-ahead search would move the selection to another cell whose text begins with
    // the key typed; the typing is reported instead.
    void keyboardSearch(const QString& search) override;

private:
    TSheetModel* Model;
    bool Hiding = false;
    bool Headings = false;
};

} // namespace bilvor
