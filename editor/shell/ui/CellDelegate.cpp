/*
 * Paints sheet cells from the look TSheetModel gives for each index: fill, borders, numbering,
 * text, note marker and focus frame, in that order, so later parts sit on top. Indices from other
 * models fall back to the default painting. Line editors it creates get a context menu with a
 * single paste action.
 */
#include "editor/shell/ui/CellDelegate.h"

#include "editor/shell/ui/SheetModel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionButton>
#include <algorithm>

namespace bilvor {
namespace {

constexpr int kTextMargin = 2;
constexpr int kNumberingGap = 5;
constexpr int kSmallestLabel = 8;
const QColor kSelectionFill(0, 0, 128); // navy
constexpr int kFocusFrameWidth = 2;
constexpr int kMarkerSize = 13;

void DrawBorders(QPainter& painter, const QRect& rect, const TScreenCell& look) {
    auto edge = [&](const TBorder& border, int x, int y, int width, int height) {
        if (border.Width > 0)
            painter.fillRect(x, y, width, height, ToQColor(border.Colour));
    };
    edge(look.Left, rect.left(), rect.top(), look.Left.Width, rect.height());
    edge(look.Top, rect.left(), rect.top(), rect.width(), look.Top.Width);
    // QRect::right() is left + width - 1, hence the +1: a rect at x 0, 100 wide, with a 2-pixel
    // right border fills x 98 and 99.
    edge(look.Right, rect.right() + 1 - look.Right.Width, rect.top(), look.Right.Width, rect.height());
    edge(look.Bottom, rect.left(), rect.bottom() + 1 - look.Bottom.Width, rect.width(), look.Bottom.Width);
    if (look.RuleBelow > 0)
        painter.fillRect(rect.left(), rect.bottom() + 1 - look.RuleBelow, rect.width(), look.RuleBelow,
                         Qt::black);
}

// A notes-list cell: a ticked box for a note the statement uses, an empty one for a note it leaves out.
void DrawNoteMarker(QPainter& painter, const QStyleOptionViewItem& option, const QRect& rect, int marker) {
    // The box keeps 13 pixels where it can but shrinks to leave room in small cells: a cell 10
    // pixels high gets an 8-pixel box.
    const int size = std::min({kMarkerSize, rect.height() - 2, rect.width() - 2});
    if (size <= 0)
        return;
    QStyleOptionButton box;
    box.rect = QRect(rect.left() + 1, rect.top() + (rect.height() - size) / 2, size, size);
    // Only marker value 1 is ticked; any other positive value draws an empty box.
    box.state = QStyle::State_Enabled | (marker == 1 ? QStyle::State_On : QStyle::State_Off);
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, option.widget);
}

} // namespace

void TCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const auto* model = qobject_cast<const TSheetModel*>(index.model());
    if (!model) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const TScreenCell look = model->Look(index);
    // Covered cells paint nothing, not even fill or borders.
    if (look.Covered)
        return;
    const QRect rect = option.rect;
    // The cell with the keyboard focus keeps its own colours inside a red frame; a notes-list marker,
    // which the frame would cover, is shown selected instead.
    const bool framed = option.state.testFlag(QStyle::State_HasFocus) && look.FocusFrame && !look.Header;
    // A framed cell is never drawn selected, and a header cell is neither framed nor selected.
    const bool selected = option.state.testFlag(QStyle::State_Selected) && !look.Header && !framed;
    painter->save();
    if (look.Header)
        painter->fillRect(rect, option.palette.button());
    else
        painter->fillRect(rect, selected ? kSelectionFill : ToQColor(look.Fill));
    DrawBorders(*painter, rect, look);

    // The header row and column are a pixel wide: a clipped label would show as stray dots.
    if (look.Header && (rect.height() < kSmallestLabel || rect.width() < kSmallestLabel)) {
        // Restored before the early return so the painter's state does not leak into later cells.
        painter->restore();
        return;
    }
    QFont font = option.font;
    font.setBold(look.Bold);
    font.setItalic(look.Italic);
    painter->setFont(font);
    painter->setPen(selected ? QColor(Qt::white) : ToQColor(look.TextColour));
    const Qt::Alignment alignment = ToQtAlignment(look);
    const int wrap = look.Wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    if (!look.Numbering.empty()) {
        // The numbering is right-aligned in the indent, ending kNumberingGap short of it: an
        // indent of 30 pixels leaves 25 for the number.
        const QRect numberingRect(rect.left(), rect.top() + 1, look.IndentPixels - kNumberingGap,
                                  rect.height() - 2);
        painter->drawText(numberingRect,
                          Qt::AlignRight | (alignment & Qt::AlignVertical_Mask) | Qt::TextSingleLine,
                          ToScreenText(look.Numbering));
    }
    // The main text starts after the whole indent, so it never overlaps the numbering.
    const QRect textRect = rect.adjusted(kTextMargin + look.IndentPixels, 1, -kTextMargin, -1);
    painter->drawText(textRect, int(alignment) | wrap, ToScreenText(look.Text));
    if (look.NoteMarker > 0)
        DrawNoteMarker(*painter, option, rect, look.NoteMarker);
    if (framed) {
        painter->setPen(QPen(Qt::red, kFocusFrameWidth));
        painter->setBrush(Qt::NoBrush);
        // Inset by a pixel so the 2-pixel pen stays inside the cell rect; drawn last, over text
        // and marker.
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

QWidget* TCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Parented to the line edit, the action goes away with the editor; ActionsContextMenu
        // makes it the only item of the right-click menu.
        auto* paste = new QAction(QStringLiteral("Wklej"), line);
        connect(paste, &QAction::triggered, line, &QLineEdit::paste);
        line->addAction(paste);
        line->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    return editor;
}

} // namespace bilvor
