/*
 * Shows the lines of a TLinksLine list as read-only fixed-width text and turns the cursor's line
 * into a choice. Moving onto a line that carries a cell highlights the whole line and emits
 * CellChosen with its sheet, column and row. SetLines replaces the lines and the text together,
 * and ChooseLine picks a line as a click does.
 */
#include "editor/editing/ui/CellLinksWindow.h"

#include "editor/shell/ui/QtPorts.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

namespace bilvor {

// modal gives an ordinary dialog frame; otherwise the window is a tool window.
TCellLinksWindow::TCellLinksWindow(QWidget* parent, bool modal)
    : QDialog(parent, modal ? Qt::Dialog : Qt::Tool), Area(new QPlainTextEdit),
      Copy(new QPushButton(QStringLiteral("Kopiuj"))), Close(new QPushButton(QStringLiteral("Zamknij"))) {
    setWindowTitle(QStringLiteral("Powiązania"));
    Area->setReadOnly(true);
    // Read-only, yet the cursor shows which line was chosen and the keys move it.
    Area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Area->setLineWrapMode(QPlainTextEdit::NoWrap);
    Area->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Copy);
    buttons->addWidget(Close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Area, 1);
    layout->addLayout(buttons);
    // With Copy never the default button, Enter presses Close.
    Copy->setAutoDefault(false);
    Close->setDefault(true);
    resize(640, 420);
    connect(Copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(Area->toPlainText()); });
    connect(Close, &QPushButton::clicked, this, &QDialog::close);
    // Every cursor move, by mouse or key, reaches LineChosen.
    connect(Area, &QPlainTextEdit::cursorPositionChanged, this, &TCellLinksWindow::LineChosen);
}

void TCellLinksWindow::SetLines(std::vector<TLinksLine> lines) {
    Lines = std::move(lines);
    // Blocked so that setting the text, which moves the cursor, chooses no line; the old highlight
    // is cleared as well.
    const QSignalBlocker quiet(Area);
    Area->setPlainText(ToQString(LinksText(Lines)));
    Area->setExtraSelections({});
}

void TCellLinksWindow::ChooseLine(int line) {
    // The block number is the line's index; a number beyond the text gives an invalid block and
    // nothing happens.
    const QTextBlock block = Area->document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    const int before = Area->textCursor().position();
    Area->setTextCursor(QTextCursor(block));
    // The cursor did not move, so no signal came: the line is chosen again all the same.
    if (Area->textCursor().position() == before)
        LineChosen();
}

void TCellLinksWindow::LineChosen() {
    const int line = Area->textCursor().blockNumber();
    // A line beyond the list, or one naming no cell, keeps the old highlight and emits nothing.
    if (line < 0 || line >= static_cast<int>(Lines.size()) || !Lines[line].Cell)
        return;
    QTextEdit::ExtraSelection mark;
    mark.cursor = Area->textCursor();
    mark.cursor.clearSelection();
    mark.format.setBackground(palette().highlight());
    mark.format.setForeground(palette().highlightedText());
    // Paints the whole line although the cursor selects nothing.
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    Area->setExtraSelections({mark});
    const TReference& cell = *Lines[line].Cell;
    emit CellChosen(ToQString(cell.Sheet), cell.Col, cell.Row);
}

} // namespace bilvor
