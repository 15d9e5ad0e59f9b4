// The cell commands of the main window on the kind-1 example: the readers of a cell shown and
// visited, formula cells unlocked from the menu and by a double click, formulas restored.
#include "ExampleWindow.h"
#include "editor/editing/ui/CellLinksWindow.h"
#include "editor/shell/Settings.h"
#include "editor/shell/ui/FormulaBarWidget.h"
#include "editor/shell/ui/SheetModel.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace bilvor {
namespace {

// "A. Aktywa trwałe" of the current year: a total read by the sheet's own total and by the analysis.
constexpr int kCol = 4;
// Column 4, row 5 is shown as Aktywa!D5, and the sheet model takes them as index(row, column).
constexpr int kRow = 5;
// The formula the total holds as loaded; SavedFormula, Formula and the formula bar are compared
// with it.
const std::string kTotalFormula =
    "=Range('Aktywa!D6')+Range('Aktywa!D11')+Range('Aktywa!D20')+Range('Aktywa!D24')+Range('Aktywa!D44')";

// The index of a whole matching line of the text, or -1 when no line matches.
int LineOf(const QString& text, const QString& line) {
    return static_cast<int>(text.split(u'\n').indexOf(line));
}

// What the model of that sheet's page gives for a cell under the default display role.
QString Shown(TExampleWindow& w, int sheet, int col, int row) {
    const QAbstractItemModel* model = w.Window->View()->Page(sheet)->model();
    return model->data(model->index(row, col)).toString();
}

TEST(CellLinksCommands, TheReadersOfACellAreShownAndTheOneChosenIsVisitedOnItsSheet) {
    TExampleWindow w;
    w.Select(kCol, kRow);
    // The window it opens is not modal and stays open beside the main window.
    w.Run(QStringLiteral("Pokaż powiązania komórki"));
    TCellLinksWindow* links = w.Window->CellLinksWindow();
    ASSERT_NE(links, nullptr);
    EXPECT_TRUE(links->isVisible());
    EXPECT_FALSE(links->isModal());
    EXPECT_EQ(links->windowTitle(), QStringLiteral("Powiązania"));
    const QString text = links->TextArea()->toPlainText();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Adres komórki: Aktywa!D5\n\nDo zaznaczonej komórki odwołują się "
                                       "formuły w następujących komórkach:\n\nAktywa!D92\n")))
        << text.toStdString();
    // The total's own formula appears after "Formuła:" on a line of its own.
    EXPECT_NE(text.indexOf(QStringLiteral("\nFormuła:") + QString::fromStdString(kTotalFormula) + u'\n'), -1);

    const int analysis = w.Book().SheetIndex("AF_Bilans");
    // LineOf gives the line number ChooseLine takes. Choosing AF_Bilans!C6 switches to that sheet
    // and selects row 6, column 3.
    const int line = LineOf(text, QStringLiteral("AF_Bilans!C6"));
    ASSERT_GT(line, 0) << text.toStdString();
    links->ChooseLine(line);
    EXPECT_EQ(w.Window->View()->CurrentSheet(), analysis);
    EXPECT_EQ(w.Window->View()->Page(analysis)->currentIndex(),
              w.Window->View()->Page(analysis)->model()->index(6, 3));
    // Back on the sheet of the cell itself, by the address line.
    links->ChooseLine(0);
    EXPECT_EQ(w.Window->View()->CurrentSheet(), 0);
    EXPECT_EQ(w.Page().currentIndex(), w.Page().model()->index(kRow, kCol));
    // Lines that name no cell go nowhere.
    links->ChooseLine(
        LineOf(text, QStringLiteral("Do bieżącego arkusza odwołują się formuły w następujących arkuszach:")));
    EXPECT_EQ(w.Page().currentIndex(), w.Page().model()->index(kRow, kCol));

    // Cleared first, so an earlier copy of the same text cannot satisfy the check.
    QApplication::clipboard()->clear();
    links->CopyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    links->CloseButton()->click();
    EXPECT_FALSE(links->isVisible());
}

TEST(CellLinksCommands, AnUnlockedTotalTakesTheAmountTypedUntilItsFormulaIsRestored) {
    TExampleWindow w;
    TSheetModel* model = w.Page().SheetModel();
    const QModelIndex total = model->index(kRow, kCol);
    const QString grandTotal = Shown(w, 0, kCol, 92);
    const long long grandTotalVal = std::stoll(w.Book().Sheet(0).Props(kCol, 92).Val);
    ASSERT_FALSE(model->flags(total).testFlag(Qt::ItemIsEditable));
    w.Select(kCol, kRow);
    // One scripted Yes answers the single warning the unlock asks.
    w.Prompts.Answers = {TPrompts::EAnswer::Yes};
    w.Run(QStringLiteral("Odblokuj komórkę do edycji"));
    EXPECT_EQ(w.Prompts.Texts("ask").size(), 1u);
    EXPECT_TRUE(model->flags(total).testFlag(Qt::ItemIsEditable));
    // Unlocking keeps the formula in SavedFormula and marks the document modified.
    EXPECT_EQ(w.Book().Sheet(0).Props(kCol, kRow).SavedFormula.Str(), kTotalFormula);
    EXPECT_FALSE(w.Window->Session().DocumentClean());

    ASSERT_TRUE(model->setData(total, QStringLiteral("100")));
    EXPECT_EQ(Shown(w, 0, kCol, kRow), QStringLiteral("100,00"));
    // The grand total in row 92 is recalculated later, so the test waits for its shown text to
    // change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(w, 0, kCol, 92) != grandTotal; }));
    // Amounts are held in hundredths. The formula's 345 000,00 is 34500000 and the typed 100 is
    // 10000, so the grand total moves by their difference.
    EXPECT_EQ(std::stoll(w.Book().Sheet(0).Props(kCol, 92).Val), grandTotalVal - 34500000 + 10000)
        << "the grand total follows the amount typed";

    w.Prompts.Answers = {TPrompts::EAnswer::Yes};
    // Restoring puts the saved formula back, locks the cell and brings both totals back to their
    // loaded texts.
    w.Run(QStringLiteral("Przywróć formułę"));
    EXPECT_EQ(w.Book().Sheet(0).Props(kCol, kRow).Formula, kTotalFormula);
    EXPECT_FALSE(model->flags(total).testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(Shown(w, 0, kCol, kRow), QStringLiteral("345 000,00"));
    EXPECT_EQ(Shown(w, 0, kCol, 92), grandTotal);
}

TEST(CellLinksCommands, WithWarningsOffTheMenuAsksNothingWhileADoubleClickAsksOnce) {
    TExampleWindow w;
    // Warnings are switched off in the settings under the session's kind key.
    TSettings(w.Settings, w.Window->Session().Kind().KindKey).SetShowWarning(false);
    w.Select(kCol, kRow);
    w.Run(QStringLiteral("Odblokuj komórkę do edycji"));
    // With warnings off, the menu command unlocks without any prompt.
    EXPECT_TRUE(w.Prompts.Log.empty());
    EXPECT_TRUE(w.Book().Sheet(0).Props(kCol, kRow).Editable);

    // "I. Wartości niematerialne i prawne", a total of its own.
    const QModelIndex other = w.Page().model()->index(6, kCol);
    ASSERT_FALSE(w.Book().Sheet(0).Props(kCol, 6).Formula.empty());
    w.Prompts.Answers = {TPrompts::EAnswer::Yes};
    // A double click still asks, exactly once, with this warning, even with warnings off.
    emit w.Page().doubleClicked(other);
    EXPECT_EQ(
        w.Prompts.Texts("ask"),
        std::vector<std::string>{"UWAGA: Odblokowanie komórki do edycji spowoduje trwałe usunięcie z niej "
                                 "formuł. Czy na pewno chcesz wykonać tę operację?"});
    EXPECT_TRUE(w.Book().Sheet(0).Props(kCol, 6).Editable);
    EXPECT_TRUE(w.Page().SheetModel()->flags(other).testFlag(Qt::ItemIsEditable));

    // The heading of the row comes from the structure.
    ASSERT_TRUE(w.Book().Sheet(0).Props(2, kRow).Fixed);
    // A double click on a fixed heading cell gets a refusal message instead of a question.
    emit w.Page().doubleClicked(w.Page().model()->index(kRow, 2));
    EXPECT_EQ(
        w.Prompts.Texts("message"),
        std::vector<std::string>{
            "Tej komórki nie można odblokować do edycji. Jej zawartość wynika ze struktury e-sprawozdania."});
}

TEST(CellLinksCommands, CofnijTakesBackAnUnlockingAndARestoredFormulaStepByStep) {
    TExampleWindow w;
    TSettings(w.Settings, w.Window->Session().Kind().KindKey).SetShowWarning(false);
    TSheetModel* model = w.Page().SheetModel();
    const QModelIndex total = model->index(kRow, kCol);
    // A copy of the loaded properties, so lockedAsBefore can compare the colour after the undos.
    const TCellProps original = w.Book().Sheet(0).Props(kCol, kRow);
    const QString shownOriginal = Shown(w, 0, kCol, kRow);
    const long long grandTotalVal = std::stoll(w.Book().Sheet(0).Props(kCol, 92).Val);
    auto grandTotal = [&] { return std::stoll(w.Book().Sheet(0).Props(kCol, 92).Val); };
    // Checks that the cell is back in every respect: formula, no saved formula, locked, same
    // colour, not editable in the model and the same shown text.
    auto lockedAsBefore = [&] {
        const TCellProps& now = w.Book().Sheet(0).Props(kCol, kRow);
        EXPECT_EQ(now.Formula, kTotalFormula);
        EXPECT_TRUE(now.SavedFormula.empty());
        EXPECT_FALSE(now.Editable);
        EXPECT_EQ(now.CellColor, original.CellColor);
        EXPECT_FALSE(model->flags(total).testFlag(Qt::ItemIsEditable));
        EXPECT_EQ(Shown(w, 0, kCol, kRow), shownOriginal);
    };
    QAction* undo = Command(*w.Window, QStringLiteral("Cofnij"));
    ASSERT_TRUE(undo);
    w.Select(kCol, kRow);

    w.Run(QStringLiteral("Odblokuj komórkę do edycji"));
    // After a single unlocking, one undo takes it back and leaves nothing more to undo.
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    lockedAsBefore();
    EXPECT_FALSE(undo->isEnabled());

    // Unlock, type, restore; then back step by step.
    w.Run(QStringLiteral("Odblokuj komórkę do edycji"));
    ASSERT_TRUE(model->setData(total, QStringLiteral("100")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grandTotal() != grandTotalVal; }));
    w.Run(QStringLiteral("Przywróć formułę"));
    // Restoring brings the grand total back at once, without waiting.
    EXPECT_EQ(grandTotal(), grandTotalVal);

    const QLineEdit* bar = w.Window->FormulaBar()->Editor();
    EXPECT_EQ(bar->text().toStdString(), kTotalFormula);
    // The first undo takes back only the restoring. The formula is empty, the saved formula stays,
    // the cell stays editable with 100,00, and the grand total again shows the typed amount.
    undo->trigger();
    const TCellProps& typed = w.Book().Sheet(0).Props(kCol, kRow);
    EXPECT_TRUE(typed.Formula.empty()) << "the restoring is taken back";
    EXPECT_NE(bar->text().toStdString(), kTotalFormula)
        << "the formula bar still shows the formula taken back";
    EXPECT_EQ(typed.SavedFormula.Str(), kTotalFormula);
    EXPECT_TRUE(model->flags(total).testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(Shown(w, 0, kCol, kRow), QStringLiteral("100,00"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grandTotal() == grandTotalVal - 34500000 + 10000; }))
        << grandTotal();

    undo->trigger(); // the amount typed
    // Undoing the typed amount brings back the loaded text while the cell stays unlocked without a
    // formula.
    EXPECT_EQ(Shown(w, 0, kCol, kRow), shownOriginal);
    EXPECT_TRUE(w.Book().Sheet(0).Props(kCol, kRow).Formula.empty());
    undo->trigger(); // the unlocking
    // The last undo relocks the cell; the formula bar shows the formula again, the grand total
    // returns and no step is left.
    lockedAsBefore();
    EXPECT_EQ(bar->text().toStdString(), kTotalFormula);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grandTotal() == grandTotalVal; })) << grandTotal();
    EXPECT_FALSE(undo->isEnabled());
}

TEST(CellLinksCommands, TheCellsReadingANoteAreListedAndCanBeVisited) {
    TExampleWindow w;
    // The command is off on the balance sheet, which is not a note.
    EXPECT_FALSE(Command(*w.Window, QStringLiteral("Pokaż odwołania do noty"))->isEnabled());
    const int note = w.Book().SheetIndex("nota_01");
    // The example's notes are read by no other sheet: one formula of the balance sheet reads the first.
    w.Book().Sheet(0).Props(kCol, 6).Formula = "=Range('nota_01!C5')";
    w.Window->Formulas().Recalculator.RebuildDependents();
    ASSERT_TRUE(w.Window->View()->GoToSheet(note));
    QAction* references = Command(*w.Window, QStringLiteral("Pokaż odwołania do noty"));
    ASSERT_TRUE(references->isEnabled());
    QString text;
    int shownSheet = -1;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TCellLinksWindow*>(QApplication::activeModalWidget());
        ASSERT_TRUE(window) << "the window is not shown modally";
        text = window->TextArea()->toPlainText();
        window->ChooseLine(2);
        shownSheet = w.Window->View()->CurrentSheet();
        window->CloseButton()->click();
    });
    references->trigger();
    EXPECT_EQ(text, QStringLiteral("Do przedmiotowej noty występują odwołania w następujących arkuszach:\n\n"
                                   "Aktywa!D6\n"));
    EXPECT_EQ(shownSheet, 0);
    // Choosing that line went to sheet 0 and selected the reading cell.
    EXPECT_EQ(w.Page().currentIndex(), w.Page().model()->index(6, kCol));
}

} // namespace
} // namespace bilvor
