// The formatting palette, the sheet keys, "Edytor komórki" and "Cofnij" in the main window on the
// kind-1 example.
#include "editor/editing/ui/FormatPalette.h"
#include "ExampleWindow.h"
#include "editor/shell/CommandTable.h"
#include "editor/shell/ui/SheetModel.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Makes (left, top) the current cell first and then replaces the whole selection with the
// rectangle to (right, bottom). Any selection that the move to the current cell produces is
// therefore discarded. Model indexes take the row before the column, so the arguments are swapped
// here. For example, (2, 4, 4, 4) selects columns 2 to 4 of row 4.
void SelectRange(TSheetView& page, int left, int top, int right, int bottom) {
    page.setCurrentIndex(page.model()->index(top, left));
    page.selectionModel()->select(
        QItemSelection(page.model()->index(top, left), page.model()->index(bottom, right)),
        QItemSelectionModel::ClearAndSelect);
}

// Looks the button up by its object name. If it is missing, the lookup records a non-fatal failure
// that names the button and then returns null.
QPushButton* PaletteButton(TFormatPalette& palette, const char* name) {
    auto* button = palette.findChild<QPushButton*>(QString::fromUtf8(name));
    EXPECT_TRUE(button) << name;
    return button;
}

// Opening "Formatowanie..." must switch the sheet to selection mode and turn editing off. Each of
// three palette buttons must then act on the selection and be one undo step. Closing must restore
// editing, and three "Cofnij" steps must restore the cell exactly.
TEST(FormatPalette, FormatsAHeadingTypingStopsWhileItIsOpenAndCofnijTakesItBack) {
    TExampleWindow w;
    TSheet& assets = w.Book().Sheet(0);
    QAction* undo = Command(*w.Window, "Cofnij");
    ASSERT_TRUE(undo);
    EXPECT_FALSE(undo->isEnabled()) << "nothing to take back after opening";

    w.Run("Formatowanie...");
    TFormatPalette* palette = w.Window->FormatPalette();
    ASSERT_TRUE(palette && palette->isVisible());
    EXPECT_TRUE(w.Window->SelectionMode());
    EXPECT_EQ(w.Page().editTriggers(), QAbstractItemView::NoEditTriggers) << "typing is off while it is open";
    EXPECT_TRUE(palette->findChild<QRadioButton*>("czarna")->isChecked());

    // The heading "AKTYWA" row and the two amount columns beside it.
    const TCellProps before = *assets.FindProps(2, 4);
    SelectRange(w.Page(), 2, 4, 4, 4);
    PaletteButton(*palette, "Włącza/wyłącza czcionkę pogrubioną")->click();
    PaletteButton(*palette, "obramowanie zewnętrzne")->click();
    PaletteButton(*palette, "Jasny szary")->click();
    // Each check looks at a different column of the one-row range, so all three columns are shown
    // to be reached. Bold is checked on column 2, the outer border's top edge on the middle column
    // 3, and the fill on column 4.
    EXPECT_EQ(assets.FindProps(2, 4)->Bold, !before.Bold);
    EXPECT_EQ(assets.FindProps(3, 4)->Top, (TBorder{1, kColourBlack}));
    EXPECT_EQ(assets.FindProps(4, 4)->CellColor, kColourLightCream);
    // index(4, 4) is row 4, column 4, the same cell as FindProps(4, 4). The check passes only if
    // the model's background role follows the stored colour.
    EXPECT_EQ(w.Page().model()->data(w.Page().model()->index(4, 4), Qt::BackgroundRole).value<QColor>(),
              QColor(252, 241, 220))
        << "the sheet shows the new fill";
    EXPECT_TRUE(undo->isEnabled());

    palette->close();
    EXPECT_FALSE(w.Window->SelectionMode());
    EXPECT_NE(w.Page().editTriggers(), QAbstractItemView::NoEditTriggers);

    // One trigger per button click. Restoring the original props after exactly three triggers,
    // with undo disabled afterwards, shows that each click recorded exactly one step.
    for (int step = 0; step < 3; ++step)
        undo->trigger();
    EXPECT_EQ(*assets.FindProps(2, 4), before);
    EXPECT_EQ(assets.FindProps(4, 4)->CellColor, before.CellColor);
    EXPECT_FALSE(undo->isEnabled());
}

// Closing the palette returns to editing mode: single cells are selected and the cell editor opens on
// the current cell at once; its pop-up menu offers "Wklej".
TEST(FormatPalette, ClosingItOpensTheCellEditorWhosePopUpMenuPastes) {
    // Closing the palette must bring back single selection and the checked mode action. The cell
    // editor must already be open on the current cell, and its context-menu action "Wklej" must
    // paste the clipboard.
    TExampleWindow w;
    QAbstractItemModel* model = w.Page().model();
    int row = 5;
    // Starts at row 5 and stops at the first row whose column-4 cell the model flags as editable.
    // If no row qualifies, the loop ends at rowCount and the assertion below fails.
    while (row < model->rowCount() && !model->flags(model->index(row, 4)).testFlag(Qt::ItemIsEditable))
        ++row;
    ASSERT_LT(row, model->rowCount()) << "an amount cell that takes input";

    QAction* mode = Command(*w.Window, "Edycja/Zaznaczanie");
    ASSERT_TRUE(mode && mode->isCheckable());
    EXPECT_TRUE(mode->isChecked()) << "editing mode at start";
    w.Run("Formatowanie...");
    EXPECT_FALSE(mode->isChecked());
    EXPECT_EQ(w.Page().selectionMode(), QAbstractItemView::ContiguousSelection);
    // Select takes the column first, so this is column 4 of the row found above. While the palette
    // is open, choosing a cell must not open a line editor.
    w.Select(4, row);
    EXPECT_FALSE(w.Page().findChild<QLineEdit*>());
    w.Window->FormatPalette()->close();
    EXPECT_EQ(w.Page().selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(mode->isChecked());
    auto* editor = w.Page().findChild<QLineEdit*>();
    ASSERT_TRUE(editor) << "the cell editor is open on the current cell";
    QAction* paste = nullptr;
    // Keeps the last action whose text is "Wklej", so an earlier action with the same text would
    // be ignored.
    for (QAction* action : editor->actions())
        if (action->text() == QStringLiteral("Wklej"))
            paste = action;
    ASSERT_TRUE(paste);
    EXPECT_EQ(editor->contextMenuPolicy(), Qt::ActionsContextMenu);
    // Clearing first makes the pasted text the whole content, so "1234" is compared alone rather
    // than appended to the cell's old text.
    editor->clear();
    QApplication::clipboard()->setText(QStringLiteral("1234"));
    paste->trigger();
    EXPECT_EQ(editor->text(), QStringLiteral("1234"));
}

TEST(FormatPalette, ATypedAmountIsTakenBackAndCofnijIsThenDisabled) {
    TExampleWindow w;
    TSheet& assets = w.Book().Sheet(0);
    int col = 0, row = 0;
    // Takes the first editable numeric cell in column 4, from row 5 down, that has dependents.
    // Setting col ends the loop. If no cell qualifies, row stays 0 and the assertion below stops
    // the test.
    for (int r = 5; r < assets.Rows() && !col; ++r)
        if (const TCellProps* p = assets.FindProps(4, r);
            p && p->Editable && p->IsNumber() && !p->Dependents.empty())
            col = 4, row = r;
    ASSERT_GT(row, 0);
    const std::string val = assets.FindProps(col, row)->Val;
    const std::string shown = assets.Cell(col, row).Text;
    // The amount is written with a space as thousands separator and a comma as decimal mark, the
    // form the sheet displays.
    ASSERT_TRUE(w.Page().model()->setData(w.Page().model()->index(row, col), QStringLiteral("4 321,00")));
    // Lets queued events run before undo is checked and triggered.
    QTest::qWait(50);
    QAction* undo = Command(*w.Window, "Cofnij");
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    // The stored value, the stored display text and the model's display role must all return to
    // what they were, not only one of them.
    EXPECT_EQ(assets.FindProps(col, row)->Val, val);
    EXPECT_EQ(assets.Cell(col, row).Text, shown);
    EXPECT_EQ(w.Page().model()->data(w.Page().model()->index(row, col)).toString().toStdString(), shown);

    // Undo turning off after one trigger shows that the single setData recorded exactly one step.
    EXPECT_FALSE(undo->isEnabled());
}

TEST(FormatPalette, SheetKeysWinOverTheMenusShortcutsOnlyInASheet) {
    TExampleWindow w;
    // The window is shown and made active because the menus' shortcuts take effect in an active
    // window. Without this, the test could not show that the sheet keys win over them.
    w.Window->show();
    w.Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.Window.get()));
    TSheet& assets = w.Book().Sheet(0);
    QAction* excel = Command(*w.Window, "Eksportuj do Excela");
    ASSERT_TRUE(excel);
    // Counts triggers of the export command, which must stay at zero because Ctrl+E inside a sheet
    // centres the cell instead.
    QSignalSpy exported(excel, &QAction::triggered);
    w.Select(2, 6);
    w.Page().setFocus();
    QTest::keyClick(&w.Page(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(assets.FindProps(2, 6)->Alignment, EAlignment::Centre);
    QTest::keyClick(&w.Page(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(assets.FindProps(2, 6)->Alignment, EAlignment::Right);
    const bool bold = assets.FindProps(2, 6)->Bold;
    QTest::keyClick(&w.Page(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(assets.FindProps(2, 6)->Bold, !bold);
    QTest::keyClick(&w.Page(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(assets.MaxColWidths.at(2), 50);
    EXPECT_EQ(exported.count(), 0) << "Ctrl+E in a sheet centres and does not export";

    // Ctrl+W toggles selection mode, so two presses must return to editing.
    QTest::keyClick(&w.Page(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(w.Window->SelectionMode());
    QTest::keyClick(&w.Page(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(w.Window->SelectionMode());
    EXPECT_TRUE(TSheetKeys::KeyOf(QKeyEvent(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier)) ==
                ESheetKey::Centre);
    // Adding Shift to Ctrl+E must map to no sheet key, so the modifiers must match exactly.
    EXPECT_FALSE(
        TSheetKeys::KeyOf(QKeyEvent(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier)));
}

TEST(FormatPalette, TheCellTextWindowOpensOnADoubleClickAndOkStoresTheText) {
    TExampleWindow w;
    TWorkbook& book = w.Book();
    // A row description made an editable text cell, as "Bialy" and "Tekst" of the palette make it.
    const int sheetIndex = 0, col = 2, row = 6;
    // Turns column 2 of row 6 into an editable, unfixed text cell with format 0.
    // OpensCellTextWindow must then report that a double click opens the text window rather than
    // the grid editor.
    TCellProps& props = book.Sheet(sheetIndex).Props(col, row);
    props.Fixed = false;
    props.Editable = true;
    props.CellFormat = 0;
    ASSERT_TRUE(OpensCellTextWindow(book.Sheet(sheetIndex), col, row));
    ASSERT_FALSE(props.Merged);
    w.Window->show();
    w.Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.Window.get()));
    ASSERT_TRUE(w.Window->View()->GoToSheet(sheetIndex)) << book.Sheet(sheetIndex).Name;
    TSheetView& page = *w.Window->View()->Page(sheetIndex);
    bool opened = false;
    bool focused = false;
    // The text window is modal, so the double click below does not return until the window closes.
    // The checks and input therefore run from this timer inside the window's own event loop. If no
    // modal TCellTextWindow is active at 100 ms, opened stays false and the assertion after the
    // wait fails.
    QTimer::singleShot(100, [&] {
        auto* window = qobject_cast<TCellTextWindow*>(QApplication::activeModalWidget());
        if (!window)
            return;
        opened = window->windowTitle() == "Edytor komórki";
        focused = QApplication::focusWidget() == window->TextArea();
        // Ctrl+Return confirms the window. The stored text below shows the line breaks saved as CR
        // LF and the trailing break dropped.
        window->TextArea()->setPlainText(QStringLiteral("Pierwszy wiersz\ndrugi wiersz\n"));
        QTest::keyClick(window->TextArea(), Qt::Key_Return, Qt::ControlModifier);
    });
    page.scrollTo(page.model()->index(row, col));
    // A double click as the window system delivers it: press, release, press again, double click.
    const QPointF at = page.visualRect(page.model()->index(row, col)).center();
    // Sends the same sequence a real double click produces. Each release carries no held buttons,
    // and the global position comes from mapping the viewport point.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, page.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page.viewport(), &event);
    }
    // Gives the 100 ms timer time to fire and the window time to close before the results are
    // checked.
    QTest::qWait(300);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(focused) << "the text area has the focus";
    EXPECT_EQ(book.Sheet(sheetIndex).FindProps(col, row)->Text1, "Pierwszy wiersz\r\ndrugi wiersz");
    // Neither an index widget nor a persistent editor may be left on the cell, so only the text
    // window took the input.
    EXPECT_EQ(page.indexWidget(page.model()->index(row, col)), nullptr);
    EXPECT_FALSE(page.isPersistentEditorOpen(page.model()->index(row, col)))
        << "the grid's own editor stays shut";
    Command(*w.Window, "Cofnij")->trigger();
    EXPECT_NE(book.Sheet(sheetIndex).FindProps(col, row)->Text1, "Pierwszy wiersz\r\ndrugi wiersz");
}

} // namespace
} // namespace bilvor
