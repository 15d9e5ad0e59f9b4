/*
 * Presents one sheet of a workbook to Qt's views. Every display role in data() is derived from the
 * cell's screen look computed by ScreenCell, and editing goes through an optional TCellEditSink.
 * The model keeps only pointers to the workbook, the sheet and the sink, so these must outlive it.
 * Refresh and Reshape are how the owner tells views that cells or the grid's shape changed.
 */
#include "editor/shell/ui/SheetModel.h"

#include "editor/editing/RowHiding.h"
#include "editor/shell/ui/QtPorts.h"

#include <QColor>
#include <QFont>

namespace bilvor {

QColor ToQColor(TColour colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

QString ToScreenText(const std::string& text) {
    return ToQString(text).replace(QStringLiteral("\r\n"), "\n");
}

// Any horizontal value other than Right or Centre becomes left, and any vertical value other than
// Bottom or Centre becomes top.
Qt::Alignment ToQtAlignment(const TScreenCell& look) {
    Qt::Alignment alignment = look.Horizontal == EAlignment::Right    ? Qt::AlignRight
                              : look.Horizontal == EAlignment::Centre ? Qt::AlignHCenter
                                                                      : Qt::AlignLeft;
    alignment |= look.Vertical == EVerticalAlignment::Bottom   ? Qt::AlignBottom
                 : look.Vertical == EVerticalAlignment::Centre ? Qt::AlignVCenter
                                                               : Qt::AlignTop;
    return alignment;
}

TSheetModel::TSheetModel(const TWorkbook& workbook, const TSheet& sheet, QObject* parent)
    : QAbstractTableModel(parent), Workbook(&workbook), SheetPtr(&sheet) {}

// In hiding mode a hidden row's fill is replaced by kHiddenRowColour, so such rows stay visible
// but marked.
TScreenCell TSheetModel::Look(const QModelIndex& index) const {
    TScreenCell look = ScreenCell(*Workbook, *SheetPtr, index.column(), index.row());
    if (Hiding && RowHidden(*SheetPtr, index.row()))
        look.Fill = kHiddenRowColour;
    return look;
}

// Every cell's fill may change, so all cells are redrawn.
void TSheetModel::SetHidingMode(bool on) {
    Hiding = on;
    Refresh();
}

int TSheetModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : SheetPtr->Rows();
}

int TSheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SheetPtr->Columns();
}

QVariant TSheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const TScreenCell look = Look(index);
        // A covered cell returns no text.
        if (look.Covered)
            return {};
        // Numbering and text are joined with one space, so numbering "3" and text "Zapasy" show as
        // "3 Zapasy".
        const std::string text = look.Numbering.empty() ? look.Text : look.Numbering + " " + look.Text;
        return ToScreenText(text);
    }
    case Qt::EditRole:
        // The editor opens with the sink's starting text, which can differ from the displayed
        // text; without a sink there is none.
        return EditSink ? ToQString(EditSink->StartText(*SheetPtr, index.column(), index.row())) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ToQtAlignment(Look(index)));
    case Qt::BackgroundRole:
        return ToQColor(Look(index).Fill);
    case Qt::ForegroundRole:
        return ToQColor(Look(index).TextColour);
    case Qt::ToolTipRole: {
        // The hint of a formula cell: its formula as the user reads it, notes named by number.
        const TMergeRange area = MergedAreaOf(*SheetPtr, index.column(), index.row());
        // Inside a merged area the hint is taken from its top-left cell, so every cell of the area
        // shows the same tooltip.
        const TCellProps* props = area.Empty ? SheetPtr->FindProps(index.column(), index.row())
                                             : SheetPtr->FindProps(area.Left, area.Top);
        return props && !props->Hint.empty() ? QVariant(ToScreenText(props->Hint)) : QVariant();
    }
    case Qt::FontRole: {
        const TScreenCell look = Look(index);
        // Only bold and italic are set; family and size come from the view's font.
        QFont font;
        font.setBold(look.Bold);
        font.setItalic(look.Italic);
        return font;
    }
    default:
        return {};
    }
}

Qt::ItemFlags TSheetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell is editable only when a sink exists and accepts it.
    return EditSink && EditSink->CanEdit(*SheetPtr, index.column(), index.row()) ? flags | Qt::ItemIsEditable
                                                                                 : flags;
}

bool TSheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !EditSink)
        return false;
    // Success is reported whenever a sink exists; the sink decides what the committed text does.
    EditSink->Commit(*SheetPtr, index.column(), index.row(), FromQString(value.toString()));
    return true;
}

void TSheetModel::Refresh() {
    // An empty sheet has no valid corner indexes, so nothing is emitted.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TSheetModel::Reshape() {
    // An empty reset makes the views ask for row and column counts again after the sheet changed.
    beginResetModel();
    endResetModel();
}

} // namespace bilvor
