/*
 * A QTableView that draws a TSheetModel the way the sheet lays itself out: fixed column widths and
 * row heights taken from the sheet, hidden headers, spans for merged areas and the cell delegate.
 * ApplyLayout recomputes sizes and spans; it runs in the constructor and when headings are
 * switched. Clicks and typing are reported through the CellReleased and TypedOnReadOnlyCell
 * signals, and the OpensOwnWindow callback may take over a double-click before an inline editor
 * opens.
 */
#include "editor/shell/ui/SheetView.h"

#include "editor/output/ScreenCell.h"
#include "editor/shell/ui/CellDelegate.h"
#include "editor/shell/ui/SheetModel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <limits>

namespace bilvor {
namespace {

// Wide enough for a row number of four digits.
constexpr int kHeadingColumnWidth = 40;

} // namespace

int TGridTextMeasure::TextHeight(const std::string& text, int width, bool bold, bool italic) const {
    QFont font = Font;
    font.setBold(bold);
    font.setItalic(italic);
    // The height is bounded only by half of int's maximum, so the given width alone decides where
    // the text wraps and how tall the result is.
    const QRect bounds(0, 0, width, std::numeric_limits<int>::max() / 2);
    return QFontMetrics(font).boundingRect(bounds, Qt::TextWordWrap, ToScreenText(text)).height();
}

TSheetView::TSheetView(const TWorkbook& workbook, const TSheet& sheet, QWidget* parent)
    : QTableView(parent), Model(new TSheetModel(workbook, sheet, this)) {
    setModel(Model);
    setItemDelegate(new TCellDelegate(this));
    setFont(QFont(QStringLiteral("Arial"), 10));
    setShowGrid(false);
    // The base class itself starts no editing from clicks or keys.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(true);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->hide();
        header->setMinimumSectionSize(0);
        // Hidden, fixed headers with no minimum size leave every size to ApplyLayout, including
        // zero.
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    verticalHeader()->setDefaultSectionSize(TSheet::kDefaultRowHeight);
    QPalette colours = palette();
    // The base colour shows through wherever no cell paints, in the grid colour.
    colours.setColor(QPalette::Base, ToQColor(kColourGrid));
    setPalette(colours);
    setEnabled(sheet.Enabled);
    ApplyLayout();
}

// Width 0 or less hides a column; columns beyond ColWidths get 0 and are hidden. With headings on,
// column 0 and row 0 take the heading sizes. Hiding mode uses the stored heights so rows hidden on
// screen reappear for editing.
void TSheetView::ApplyLayout() {
    const TSheet& sheet = Model->Sheet();
    for (int col = 0; col < sheet.Columns(); ++col) {
        const int width = col == 0 && Headings                             ? kHeadingColumnWidth
                          : col < static_cast<int>(sheet.ColWidths.size()) ? sheet.ColWidths[col]
                                                                           : 0;
        setColumnHidden(col, width <= 0);
        if (width > 0)
            setColumnWidth(col, width);
    }
    for (int row = 0; row < sheet.Rows(); ++row) {
        const int height = row == 0 && Headings ? TSheet::kDefaultRowHeight
                           : Hiding             ? sheet.RowHeights[row]
                                                : ScreenRowHeight(sheet, row);
        setRowHidden(row, height <= 0);
        if (height > 0)
            setRowHeight(row, height);
    }
    // Old spans are cleared first so that a removed merge does not stay spanned.
    clearSpans();
    for (const TMergeRange& area : MergedAreas(sheet))
        setSpan(area.Top, area.Left, area.Bottom - area.Top + 1, area.Right - area.Left + 1);
}

// The layout is rebuilt only on a change; the previous value is returned so the caller can restore
// it.
bool TSheetView::ShowHeadings(bool shown) {
    const bool was = Headings;
    Headings = shown;
    if (shown != was)
        ApplyLayout();
    return was;
}

// The row heights follow the new mode only when ApplyLayout next runs; the model's fill changes
// immediately.
void TSheetView::SetHidingMode(bool on) {
    Hiding = on;
    Model->SetHidingMode(on);
}

bool TSheetView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // When the callback handles the double-click, no inline editor opens.
    if (trigger == QAbstractItemView::DoubleClicked && OpensOwnWindow && OpensOwnWindow(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

void TSheetView::mouseReleaseEvent(QMouseEvent* event) {
    // The base handler runs first, so the selection is already updated when the signal is emitted.
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (cell.isValid())
        emit CellReleased(cell, event->modifiers());
}

// Replaces the view's jump-to-matching-item search: typed text only reports the current cell.
void TSheetView::keyboardSearch(const QString& search) {
    if (!search.isEmpty() && currentIndex().isValid())
        emit TypedOnReadOnlyCell(currentIndex());
}

} // namespace bilvor
