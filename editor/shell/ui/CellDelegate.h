#pragma once

#include <QStyledItemDelegate>

namespace bilvor {

// Draws a sheet cell as the document describes it: fill, borders of their own width and colour,
// indent with the row numbering before the text, wrapped texts and one-line amounts. Merged areas
// are drawn once, over the whole span, by their first cell.
class TCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The grid's own line editor, whose pop-up menu offers "Wklej": the clipboard's text into the cell.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

} // namespace bilvor
