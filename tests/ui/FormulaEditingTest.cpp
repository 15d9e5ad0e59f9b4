/*
 * These tests cover typing into cells and the formula bar of the main window, on a small document
 * written to a temporary folder. WriteStatement builds two sheets: typed amounts, a two-line
 * comment, and formulas whose values are recalculated on load. The fixture opens that file in a
 * TMainWindow whose prompts, shell and progress are recording fakes. Each test edits through the
 * model, the cell editor or the formula bar and checks shown texts, undo size, messages and
 * whether the document is clean. Dependents are recalculated on a timer, so tests wait on
 * conditions with qWaitFor; a separate test opens circular formulas.
 */
#include "FakePorts.h"
#include "TempFolder.h"
#include "TestDocument.h"
#include "editor/base/FileIo.h"
#include "editor/document/DocumentWriter.h"
#include "editor/document/StatementKind.h"
#include "editor/shell/ui/FormulaBarWidget.h"
#include "editor/shell/ui/GridEditing.h"
#include "editor/shell/ui/MainWindow.h"
#include "editor/shell/ui/SheetModel.h"
#include "editor/shell/ui/SheetView.h"
#include "editor/shell/ui/WorkbookView.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Bilans: amounts D5 and D6 typed by the user, D7 their sum. RZiS_1: D5 doubles Bilans!D7. The
// formula cells are stored with stale values, as a file edited elsewhere might be.
std::string WriteStatement(const TTempFolder& folder) {
    TWorkbook book;
    AddMicroSheets(book, 7, 10);
    TSheet& bilans = book.Sheet(0);
    // Each tuple gives the row, the stored value and the text shown. The stored "100" is displayed
    // as "1,00" and "200" as "2,00". Loading must therefore give the sum cell 3,00 and the doubled
    // cell on RZiS_1 6,00, as the first test checks.
    for (const auto& [row, val, shown] : {std::tuple{5, "100", "1,00"}, std::tuple{6, "200", "2,00"}}) {
        TCellProps& amount = bilans.Props(4, row);
        amount.CellFormat = 1;
        amount.Editable = true;
        amount.Val = val;
        bilans.Cell(4, row).Text = shown;
    }
    // The comment's CR LF line breaks are used by the line-break test and by the third
    // refused-text case, where they are shown as plain line feeds.
    TCellProps& comment = bilans.Props(2, 8);
    comment.Editable = true;
    comment.Text1 = "Pierwszy wiersz\r\ndrugi wiersz";
    bilans.Props(4, 7).CellFormat = 1;
    bilans.Props(4, 7).Formula = "=RANGE('Bilans!D5')+RANGE('Bilans!D6')";
    book.Sheet(1).Props(4, 5).CellFormat = 1;
    book.Sheet(1).Props(4, 5).Formula = "=RANGE('Bilans!D7')*2";
    // The returned path is passed to the window as the file to open.
    return WriteMicroDocument(book, folder.Path("bilans.spfg4"));
}

class FormulaEditingTest : public ::testing::Test {
protected:
    // The window gets command-line style arguments naming the kind "4" and the file. After
    // FirstActivation the document is already loaded and recalculated, since the first test reads
    // values without waiting.
    void SetUp() override {
        Window = std::make_unique<TMainWindow>(
            Settings, std::vector<std::string>{"open", "4", WriteStatement(Folder)}, Folder.Path("mm"),
            TMainWindowPorts{&Prompts, &Shell, &Progress});
        Window->show();
        Window->FirstActivation();
    }
    TSheetView* Page(int index) const { return Window->View()->Page(index); }
    // Reads the display text. The model index takes the row before the column, so callers pass
    // (sheet, column, row).
    QString Shown(int sheet, int col, int row) const {
        const TSheetModel* model = Page(sheet)->SheetModel();
        return model->data(model->index(row, col)).toString();
    }
    void SelectCell(int sheet, int col, int row) {
        Window->View()->GoToSheet(sheet);
        Page(sheet)->setCurrentIndex(Page(sheet)->model()->index(row, col));
    }
    // Replaces the text of the formula bar by typing.
    void TypeIntoBar(const QString& text) {
        QLineEdit* editor = Window->FormulaBar()->Editor();
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
    }

    TScriptedPrompts Prompts;
    TRecordingShell Shell;
    TRecordingProgress Progress;
    TMemorySettingsStore Settings;
    TTempFolder Folder;
    // Declared last, so it is destroyed first, before the fakes, settings and folder it was given.
    std::unique_ptr<TMainWindow> Window;
};

TEST_F(FormulaEditingTest, LoadingRecalculatesAndTypingReachesEveryDependent) {
    EXPECT_EQ(Shown(0, 4, 7), QStringLiteral("3,00"));
    EXPECT_EQ(Shown(1, 4, 5), QStringLiteral("6,00"));
    EXPECT_TRUE(Window->Session().DocumentClean());

    TSheetModel* model = Page(0)->SheetModel();
    EXPECT_TRUE(model->flags(model->index(5, 4)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model->flags(model->index(7, 4)).testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(model->data(model->index(5, 4), Qt::EditRole).toString(), QStringLiteral("1,00"));

    // A dot is accepted as the decimal mark and the value is shown in the sheet's own format. The
    // edit is exactly one undo step and the document is no longer clean.
    ASSERT_TRUE(model->setData(model->index(5, 4), QStringLiteral("1234.5")));
    EXPECT_EQ(Shown(0, 4, 5), QStringLiteral("1 234,50"));
    EXPECT_FALSE(Window->Session().DocumentClean());
    EXPECT_EQ(Window->Formulas().Undo.Size(), 1u);
    // The dependents follow on a timer: wait for them rather than for a fixed time a loaded machine outruns.
    QTest::qWaitFor([&] { return Shown(1, 4, 5) == QStringLiteral("2 473,00"); });
    EXPECT_EQ(Shown(0, 4, 7), QStringLiteral("1 236,50"));
    EXPECT_EQ(Shown(1, 4, 5), QStringLiteral("2 473,00"));

    // Not an amount: the previous amount stays.
    ASSERT_TRUE(model->setData(model->index(6, 4), QStringLiteral("dwa")));
    // The text is not an amount, so there is no change to wait for. A fixed span of ten
    // recalculation delays gives any wrong recalculation time to show.
    QTest::qWait(TGridEditing::kRecalculationDelayMs * 10);
    EXPECT_EQ(Shown(0, 4, 6), QStringLiteral("2,00"));
    EXPECT_EQ(Shown(0, 4, 7), QStringLiteral("1 236,50"));
}

// Closed editors linger until deleted; the open one is shown.
QLineEdit* OpenCellEditor(TSheetView* page) {
    // Returns the first visible line editor under the viewport, or null when none is visible.
    for (auto* editor : page->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// Types into the cell editor of a cell and presses Enter; the editor that is open afterwards, if any.
// A refused text comes back in a reopened editor once the events have run: wait for that, or for
// the editor to stay closed, rather than for a fixed time a loaded machine outruns.
QLineEdit* TypeIntoCell(TSheetView* page, int col, int row, const QString& text,
                        const TScriptedPrompts& prompts) {
    const QModelIndex cell = page->model()->index(row, col);
    page->setCurrentIndex(cell);
    // Opens the editor on the cell just made current. If the cell does not open one, null is
    // returned without typing anything.
    page->edit(cell);
    QLineEdit* editor = OpenCellEditor(page);
    if (!editor)
        return nullptr;
    editor->setText(text);
    // The number of messages before pressing Return tells whether Return produced a new refusal.
    const std::size_t messagesBefore = prompts.Texts("message").size();
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(TGridEditing::kRecalculationDelayMs * 10);
    // Waits until the two outcomes agree: a new message together with an open editor, or no
    // message together with a closed editor.
    QTest::qWaitFor([&] {
        const bool refused = prompts.Texts("message").size() > messagesBefore;
        return refused == (OpenCellEditor(page) != nullptr);
    });
    return OpenCellEditor(page);
}

TEST_F(FormulaEditingTest, ARefusedTextStaysInTheCellEditorToBeCorrected) {
    struct TCase {
        int Col;
        int Row;
        QString Typed;
        QString Shown;
        const char* Says;
    };
    // Each case gives the cell, the text typed, the text that must still be shown, and a fragment
    // of the expected message. The cases are a malformed amount, a formula typed into a cell, and
    // a text with characters that cannot be saved.
    const TCase cases[] = {
        {4, 5, QStringLiteral("12O0"), QStringLiteral("1,00"), "nie jest kwotą"},
        {4, 6, QStringLiteral("=100+200"), QStringLiteral("2,00"), "w pasku formuły"},
        {2, 8, QStringLiteral("Rok \u20AC 2023 \U0001F600"), QStringLiteral("Pierwszy wiersz\ndrugi wiersz"),
         "nie można zapisać"},
    };
    TSheetView* page = Page(0);
    for (const TCase& c : cases) {
        // Cleared per case, so exactly one message is expected each time.
        Prompts.Log.clear();
        QLineEdit* editor = TypeIntoCell(page, c.Col, c.Row, c.Typed, Prompts);
        ASSERT_EQ(Prompts.Texts("message").size(), 1u) << c.Says;
        EXPECT_NE(Prompts.Texts("message")[0].find(c.Says), std::string::npos) << Prompts.Texts("message")[0];
        ASSERT_NE(editor, nullptr) << c.Says;
        EXPECT_EQ(editor->text(), c.Typed);
        EXPECT_EQ(page->currentIndex(), page->model()->index(c.Row, c.Col));
        EXPECT_EQ(Shown(0, c.Col, c.Row), c.Shown);
        // A refused text changes neither the document's clean state nor the undo stack.
        EXPECT_TRUE(Window->Session().DocumentClean());
        EXPECT_TRUE(Window->Formulas().Undo.Empty());
        QTest::keyClick(editor, Qt::Key_Escape);
        // Escape must close the editor and return focus to the grid. The test waits for both
        // before checking them.
        QTest::qWaitFor([&] { return !OpenCellEditor(page) && QApplication::focusWidget() == page; });
        EXPECT_EQ(OpenCellEditor(page), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), page) << "typing goes on in the grid";
    }
    // Corrected, the text is taken.
    EXPECT_EQ(TypeIntoCell(page, 4, 5, QStringLiteral("1 200"), Prompts), nullptr);
    EXPECT_EQ(Shown(0, 4, 5), QStringLiteral("1 200,00"));
    QTest::qWaitFor([&] { return Shown(0, 4, 7) == QStringLiteral("1 202,00"); });
    EXPECT_EQ(Shown(0, 4, 7), QStringLiteral("1 202,00"));
}

// Bilans D5 adds 1 to RZiS_1 D5, which doubles Bilans D5, forming a two-cell circle. Bilans D6
// refers to itself. Opening the file must report both circles in a single message, and both cells
// must show a dash.
TEST(FormulaCirclesWindowTest, ACircleIsToldOnceWithItsCellsAndItsCellsFail) {
    TTempFolder folder;
    TWorkbook book;
    AddMicroSheets(book, 7, 10);
    TSheet& bilans = book.Sheet(0);
    for (const auto& [row, formula] :
         {std::pair{5, "=RANGE('RZiS_1!D5')+1"}, std::pair{6, "=RANGE('Bilans!D6')"}}) {
        bilans.Props(4, row).CellFormat = 1;
        bilans.Props(4, row).Formula = formula;
    }
    book.Sheet(1).Props(4, 5).CellFormat = 1;
    book.Sheet(1).Props(4, 5).Formula = "=RANGE('Bilans!D5')*2";
    const std::string path = WriteMicroDocument(book, folder.Path("cykl.spfg4"));
    TScriptedPrompts prompts;
    TRecordingShell shell;
    TRecordingProgress progress;
    TMemorySettingsStore settings;
    TMainWindow window(settings, {"open", "4", path}, folder.Path("mm"),
                       TMainWindowPorts{&prompts, &shell, &progress});
    window.show();
    window.FirstActivation();
    const std::vector<std::string> messages = prompts.Texts("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(prompts.Log.back().Caption, FindKind("4")->KindTitle);
    EXPECT_NE(
        messages[0].find("Odwołanie cykliczne: Bilans!D5 \xE2\x86\x92 RZiS_1!D5 \xE2\x86\x92 Bilans!D5."),
        std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find("Odwołanie cykliczne: Bilans!D6 \xE2\x86\x92 Bilans!D6."), std::string::npos)
        << messages[0];
    const TSheetModel* model = window.View()->Page(0)->SheetModel();
    EXPECT_EQ(model->data(model->index(5, 4)).toString(), QStringLiteral("\u2013"));
    EXPECT_EQ(model->data(model->index(6, 4)).toString(), QStringLiteral("\u2013"));
    // Saving recalculates nothing that is reported again: the message count stays at one.
    ASSERT_TRUE(window.Session().Save());
    EXPECT_EQ(prompts.Texts("message").size(), 1u) << "saving does not tell the same circles again";
}

TEST_F(FormulaEditingTest, TheFormulaBarEditsAFormulaAndTheCellShowsItsNewValue) {
    SelectCell(0, 4, 7);
    TFormulaBarWidget* bar = Window->FormulaBar();
    // With the cell just selected, the bar shows the stored formula, and OK and Cancel stay off
    // until the text is edited.
    EXPECT_EQ(bar->Editor()->text(), QStringLiteral("=RANGE('Bilans!D5')+RANGE('Bilans!D6')"));
    EXPECT_FALSE(bar->OkButton()->isEnabled());
    EXPECT_FALSE(bar->CancelButton()->isEnabled());

    // The trailing plus leaves the formula incomplete. OK turns off, Cancel turns on, and the
    // editor takes the warning colour.
    TypeIntoBar(QStringLiteral("=RANGE('D5')*10+"));
    EXPECT_FALSE(bar->OkButton()->isEnabled());
    EXPECT_TRUE(bar->CancelButton()->isEnabled());
    EXPECT_EQ(bar->Editor()->palette().color(QPalette::Base), ToQColor(TFormulaBar::kWarningColour));
    QTest::keyClick(bar->Editor(), Qt::Key_Return); // OK is off: nothing happens
    EXPECT_TRUE(Prompts.Log.empty());

    // Removing the plus makes the formula valid again. The scripted Yes answers the confirmation
    // that Return asks for.
    QTest::keyClick(bar->Editor(), Qt::Key_Backspace);
    EXPECT_TRUE(bar->OkButton()->isEnabled());
    EXPECT_EQ(bar->Editor()->palette().color(QPalette::Base), QColor(Qt::white));
    Prompts.Answers = {TPrompts::EAnswer::Yes};
    QTest::keyClick(bar->Editor(), Qt::Key_Return);
    ASSERT_EQ(Prompts.Texts("ask"), std::vector<std::string>{TFormulaBar::kConfirmText});
    EXPECT_EQ(Prompts.Log.back().Caption, FindKind("4")->KindTitle);
    // The sheet-local reference D5 is stored with its sheet name. The cell becomes 1,00 × 10 =
    // 10,00 and RZiS_1 becomes 20,00.
    EXPECT_EQ(Shown(0, 4, 7), QStringLiteral("10,00"));
    EXPECT_EQ(Shown(1, 4, 5), QStringLiteral("20,00"));
    EXPECT_EQ(bar->Editor()->text(), QStringLiteral("=RANGE('Bilans!D5')*10"));
    EXPECT_FALSE(Window->Session().DocumentClean());

    // Escape drops an edit and shows the stored formula again.
    TypeIntoBar(QStringLiteral("=5"));
    QTest::keyClick(bar->Editor(), Qt::Key_Escape);
    EXPECT_EQ(bar->Editor()->text(), QStringLiteral("=RANGE('Bilans!D5')*10"));
    EXPECT_FALSE(bar->CancelButton()->isEnabled());
    EXPECT_EQ(Shown(0, 4, 7), QStringLiteral("10,00"));
}

TEST_F(FormulaEditingTest, ClosingTheDocumentEndsAnEditOfTheFormulaBar) {
    SelectCell(0, 4, 7);
    TypeIntoBar(QStringLiteral("=5"));
    QAction* close = nullptr;
    // Finds "Zamknij" among the items of every top-level menu, comparing with the mnemonic
    // ampersands removed. The last match is kept.
    for (QAction* menu : Window->menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (QString(action->text()).remove(u'&') == QStringLiteral("Zamknij"))
                close = action;
    ASSERT_NE(close, nullptr);
    close->trigger();
    TFormulaBarWidget* bar = Window->FormulaBar();
    EXPECT_FALSE(Window->Session().HasDocument());
    EXPECT_TRUE(bar->Editor()->text().isEmpty());
    EXPECT_FALSE(bar->Editor()->isEnabled());
    EXPECT_FALSE(bar->OkButton()->isEnabled());
    EXPECT_FALSE(bar->CancelButton()->isEnabled());
}

TEST_F(FormulaEditingTest, AnUnchangedTextWithLineBreaksSurvivesTheCellEditor) {
    TSheetView* page = Page(0);
    const QModelIndex cell = page->model()->index(8, 2);
    QAbstractItemDelegate* delegate = page->itemDelegateForIndex(cell);
    QStyleOptionViewItem option;
    // Runs the delegate's editor round trip without changing the text. The CR LF breaks must
    // survive it, and it must add no undo step and leave the document clean.
    QWidget* editor = delegate->createEditor(page->viewport(), option, cell);
    ASSERT_NE(editor, nullptr);
    delegate->setEditorData(editor, cell);
    delegate->setModelData(editor, page->model(), cell);
    delete editor;
    const TCellProps* props = Window->Session().Workbook().Sheet(0).FindProps(2, 8);
    EXPECT_EQ(props->Text1, "Pierwszy wiersz\r\ndrugi wiersz");
    EXPECT_TRUE(Window->Formulas().Undo.Empty());
    EXPECT_TRUE(Window->Session().DocumentClean());
}

TEST_F(FormulaEditingTest, TheBarFollowsTheSheetShown) {
    SelectCell(0, 4, 7);
    QLineEdit* bar = Window->FormulaBar()->Editor();
    ASSERT_EQ(bar->text(), QStringLiteral("=RANGE('Bilans!D5')+RANGE('Bilans!D6')"));
    Window->View()->GoToSheet(1);
    // Switching to a sheet with no selected cell empties the bar. Switching back shows the formula
    // of the cell still current there.
    EXPECT_TRUE(bar->text().isEmpty()) << "no cell of RZiS_1 is selected yet";
    SelectCell(1, 4, 5);
    const QString rzis = bar->text();
    EXPECT_NE(rzis.indexOf(QStringLiteral("*2")), -1) << rzis.toStdString();
    Window->View()->GoToSheet(0);
    EXPECT_EQ(bar->text(), QStringLiteral("=RANGE('Bilans!D5')+RANGE('Bilans!D6')"));
}

TEST_F(FormulaEditingTest, ARowGrowsToItsTextAfterTyping) {
    TSheetView* page = Page(0);
    // A fixed width for column 2 makes the wrapped height depend only on the text.
    Window->Session().Workbook().Sheet(0).ColWidths[2] = 150;
    Window->View()->FitRows(0);
    const int before = page->rowHeight(8);
    ASSERT_GT(before, 0);
    QString longText;
    // Eighty repeated words are far more than a few lines at that width.
    for (int word = 0; word < 80; ++word)
        longText += QStringLiteral("objaśnienie ");
    ASSERT_TRUE(page->model()->setData(page->model()->index(8, 2), longText.trimmed()));
    EXPECT_GT(page->rowHeight(8), 2 * before) << "the whole text is shown, not its first lines";
    ASSERT_TRUE(page->model()->setData(page->model()->index(8, 2), QStringLiteral("krótko")));
    // Going from the long text to a short one must make the row lower than it first was, not only
    // lower than the long text's height.
    EXPECT_LT(page->rowHeight(8), before) << "and the row shrinks again";
}

TEST_F(FormulaEditingTest, TypingOnAComputedCellKeepsTheSelectionAndSaysWhy) {
    SelectCell(0, 4, 7);
    TSheetView* page = Page(0);
    page->setFocus();
    // A key typed on a computed cell must not move the current cell. It must leave a status
    // message and keep the document clean.
    QTest::keyClick(page, Qt::Key_1);
    EXPECT_EQ(page->currentIndex(), page->model()->index(7, 4)) << "no jump to a cell showing \"1,00\"";
    EXPECT_NE(Window->statusBar()->currentMessage().indexOf(QStringLiteral("wylicza formuła")), -1)
        << Window->statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(Window->Session().DocumentClean());

    // Column 2 of row 5 holds fixed text, which also refuses typing with its own status message.
    SelectCell(0, 2, 5);
    QTest::keyClick(page, Qt::Key_A);
    EXPECT_EQ(page->currentIndex(), page->model()->index(5, 2));
    EXPECT_NE(Window->statusBar()->currentMessage().indexOf(QStringLiteral("stały tekst")), -1)
        << Window->statusBar()->currentMessage().toStdString();
}

} // namespace
} // namespace bilvor
