// The row and structure commands of the main window on the kind-1 example, and their dialogs.
#include "ExampleWindow.h"
#include "editor/base/FileIo.h"
#include "editor/editing/ui/FormatPalette.h"
#include "editor/editing/ui/RowDialogs.h"
#include "editor/esprawozdanie/ui/InfoWindow.h"
#include "editor/shell/ui/MainWindow.h"
#include "editor/shell/ui/SheetModel.h"
#include "editor/shell/ui/SheetView.h"
#include "editor/shell/ui/WorkbookView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Answers the dialog placing a new structure row once it is shown.
void AnswerNewRowDialog(bool child, bool sum) {
    // The timer fires once the event loop runs, which happens inside the modal loop of the dialog
    // the command opens next; the dialog is found as the active modal widget, and a failed ASSERT
    // only leaves this lambda.
    QTimer::singleShot(0, [child, sum] {
        auto* dialog = qobject_cast<TNewRowDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog) << "the new row dialog is not shown";
        (child ? dialog->ChildButton() : dialog->SiblingButton())->setChecked(true);
        dialog->SumBox()->setChecked(sum);
        dialog->accept();
    });
}

TEST(RowCommands, ADetailLineIsAddedTypedIntoShownWithItsSymbolAndDeleted) {
    TExampleWindow w;
    ASSERT_EQ(w.Book().Sheet(0).Name, "Aktywa");
    const int rows = w.Book().Sheet(0).Rows();
    // Column 4 of row 12 holds the group amount that the new child row will add to.
    const std::string group = w.Book().Sheet(0).FindProps(4, 12)->Val;

    const QList<QAction*> popUp = w.Page().actions();
    EXPECT_EQ(w.Page().contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(popUp.contains(Command(*w.Window, "Dodaj wiersz")) &&
                popUp.contains(Command(*w.Window, "Usuń wiersz")))
        << "the grid's pop-up menu offers the row commands";

    // Showing the symbols fills column 1 with each row's structure symbol and widens that column
    // to 150.
    w.Run("Pokaż symbole struktury e-sprawozdania");
    EXPECT_TRUE(Command(*w.Window, "Pokaż symbole struktury e-sprawozdania")->isChecked());
    // Model rows are sheet rows, so model row 12 is the row selected below as (4, 12).
    EXPECT_EQ(w.Page().model()->data(w.Page().model()->index(12, 1)).toString(), "Aktywa_A_II_1");
    EXPECT_EQ(w.Page().columnWidth(1), 150);

    // Adding a child with a sum under row 12 inserts row 13 and moves the cursor there.
    w.Select(4, 12);
    AnswerNewRowDialog(true, true);
    w.Run("Dodaj wiersz");
    ASSERT_EQ(w.Book().Sheet(0).Rows(), rows + 1);
    EXPECT_EQ(w.Page().model()->rowCount(), rows + 1);
    EXPECT_EQ(w.Page().currentIndex().row(), 13);
    EXPECT_EQ(w.Page().model()->data(w.Page().model()->index(13, 1)).toString(), "PozycjaUszczegolawiajaca_1")
        << "the new row shows its symbol at once";
    EXPECT_FALSE(w.Window->Session().DocumentClean());

    // qWait lets the queued recalculation run; the parent grows by 10000, which is "100,00" stored
    // in hundredths.
    ASSERT_TRUE(w.Page().model()->setData(w.Page().model()->index(13, 4), QStringLiteral("100,00")));
    QTest::qWait(50);
    EXPECT_EQ(std::stoll(w.Book().Sheet(0).FindProps(4, 12)->Val), std::stoll(group) + 10000);

    w.Select(6, 13); // the row's marker at the right, which takes no input
    // Queues the Yes answer to the confirmation question that deletion asks.
    w.Prompts.Answers.push_back(TPrompts::EAnswer::Yes);
    w.Run("Usuń wiersz");
    EXPECT_EQ(w.Prompts.Texts("ask"), std::vector<std::string>{"Czy na pewno chcesz usunąć wiersz?"});
    EXPECT_EQ(w.Book().Sheet(0).Rows(), rows);
    EXPECT_EQ(w.Page().model()->rowCount(), rows);
    // The deleted row's amount leaves the parent's sum, restoring the value read at the start.
    EXPECT_EQ(w.Book().Sheet(0).FindProps(4, 12)->Val, group);

    // Column 4 takes input, so deletion is refused with a message while the cursor is there.
    w.Select(4, 13);
    w.Run("Usuń wiersz");
    EXPECT_EQ(w.Prompts.Texts("message").back(),
              "Nie można usunąć wiersza, w którym znajduje się kursor tekstowy");
}

// With the formatting palette open, "Usuń wiersz" removes every selected row from the bottom up;
// without it, only the last selected row.
TEST(RowCommands, EverySelectedRowIsDeletedWhileThePaletteIsOpen) {
    // Builds row 13 as a child with a sum and rows 14 and 15 as siblings without sums, then types
    // an amount only into row 13.
    TExampleWindow w;
    const int rows = w.Book().Sheet(0).Rows();
    const std::string group = w.Book().Sheet(0).FindProps(4, 12)->Val;
    w.Select(4, 12);
    AnswerNewRowDialog(true, true);
    w.Run("Dodaj wiersz");
    for (int added = 1; added < 3; ++added) {
        w.Select(4, 12 + added);
        AnswerNewRowDialog(false, false);
        w.Run("Dodaj wiersz");
    }
    ASSERT_EQ(w.Book().Sheet(0).Rows(), rows + 3);
    ASSERT_TRUE(w.Page().model()->setData(w.Page().model()->index(13, 4), QStringLiteral("100,00")));
    QTest::qWait(50);
    ASSERT_EQ(std::stoll(w.Book().Sheet(0).FindProps(4, 12)->Val), std::stoll(group) + 10000);
    // Selects column 6, the marker column that takes no input, so deletion is not refused because
    // of the text cursor.
    auto selectMarkers = [&](int top, int bottom) {
        w.Page().selectionModel()->select(
            QItemSelection(w.Page().model()->index(top, 6), w.Page().model()->index(bottom, 6)),
            QItemSelectionModel::ClearAndSelect);
    };

    // Without the palette two selected rows lose only the lower one.
    selectMarkers(14, 15);
    // One answer is enough because without the palette only the lower row, 15, is asked about and
    // deleted.
    w.Prompts.Answers.push_back(TPrompts::EAnswer::Yes);
    w.Run("Usuń wiersz");
    EXPECT_EQ(w.Book().Sheet(0).Rows(), rows + 2);

    w.Run("Formatowanie...");
    ASSERT_TRUE(w.Window->FormatPalette()->isVisible());
    selectMarkers(13, 14);
    // One answer per row: row 14 goes first, then row 13 with the amount, bringing the count back
    // to the start.
    w.Prompts.Answers.assign({TPrompts::EAnswer::Yes, TPrompts::EAnswer::Yes});
    w.Run("Usuń wiersz");
    EXPECT_EQ(w.Book().Sheet(0).Rows(), rows);
    EXPECT_EQ(w.Page().model()->rowCount(), rows);
    EXPECT_EQ(w.Book().Sheet(0).FindProps(4, 12)->Val, group) << "the amount went with its row";

    // A "Nie" keeps that row and every row above it.
    for (int added = 0; added < 2; ++added) {
        // Rebuilds row 13 as a child with a sum and row 14 as a sibling without one.
        w.Select(4, 12 + added);
        AnswerNewRowDialog(added == 0, added == 0);
        w.Run("Dodaj wiersz");
    }
    ASSERT_EQ(w.Book().Sheet(0).Rows(), rows + 2);
    selectMarkers(13, 14);
    // Row 14 is asked about first and deleted; the No for row 13 keeps it and stops, leaving one
    // added row.
    w.Prompts.Answers.assign({TPrompts::EAnswer::Yes, TPrompts::EAnswer::No});
    w.Run("Usuń wiersz");
    EXPECT_EQ(w.Book().Sheet(0).Rows(), rows + 1);
    w.Window->FormatPalette()->close();
}

// The formula updates name cells by address: the grid shows its row and column headings while they
// are offered, and hides them again afterwards.
TEST(RowCommands, TheFormulaUpdatesAreOfferedWithTheHeadingsShown) {
    TExampleWindow w;
    // Puts a sum over D10 to D12 in column 5 of row 40; adding a row below row 12 offers to widen
    // that range.
    w.Book().Sheet(0).Props(5, 40).Formula = "=ZAOKR(Range('Aktywa!D10'):Range('Aktywa!D12'),0)";
    ASSERT_FALSE(w.Page().HeadingsShown());
    // With the headings hidden, column 0 is kept one pixel wide.
    EXPECT_EQ(w.Page().columnWidth(0), 1);
    w.Select(4, 12);
    bool offered = false;
    // Runs inside the formula update dialog's modal loop, checking the grid while the proposals
    // are offered.
    const auto offer = [&] {
        auto* dialog = qobject_cast<TFormulaUpdateDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog) << "the formula updates are not offered";
        offered = true;
        EXPECT_TRUE(w.Page().HeadingsShown());
        EXPECT_GE(w.Page().columnWidth(0), 30);
        EXPECT_EQ(w.Page().rowHeight(0), TSheet::kDefaultRowHeight);
        EXPECT_EQ(w.Page().model()->data(w.Page().model()->index(13, 0)).toString(), "13")
            << "the new row is shown with its number";
        dialog->reject();
    };
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TNewRowDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog) << "the new row dialog is not shown";
        dialog->ChildButton()->setChecked(true);
        dialog->SumBox()->setChecked(false);
        // Queued before accept, so it fires in the next modal loop, the formula update dialog
        // opened after the new row dialog closes.
        QTimer::singleShot(0, offer);
        dialog->accept();
    });
    w.Run("Dodaj wiersz");
    EXPECT_TRUE(offered);
    EXPECT_FALSE(w.Page().HeadingsShown());
    // After the dialog the headings are hidden again and column 0 is back to one pixel.
    EXPECT_EQ(w.Page().columnWidth(0), 1);
    // The formula is now on row 41 because the new row was inserted above it, yet its text is
    // unchanged because the update was rejected.
    EXPECT_EQ(w.Book().Sheet(0).FindProps(5, 41)->Formula,
              "=ZAOKR(Range('Aktywa!D10'):Range('Aktywa!D12'),0)")
        << "cancelled: the sum stays as it was";
}

TEST(RowCommands, TheIndentCheckReportsItsCorrectionsInTheInformationWindow) {
    TExampleWindow w;
    // An indent of 7 at B8 with FixedIndent -1 is out of line; the check corrects it to 5 and
    // lists the cell as sheet:cell.
    w.Book().Sheet(0).Props(2, 8).Indent = 7;
    w.Book().Sheet(0).Props(2, 8).FixedIndent = -1;
    w.Run("Sprawdź poprawność wcięć w arkuszach eksportowanych do e-sprawozdania");
    ASSERT_TRUE(w.Window->Information());
    EXPECT_TRUE(w.Window->Information()->isVisible());
    EXPECT_EQ(w.Window->Information()->PlainText(),
              "Skorygowano wcięcia w następujących komórkach:\nAktywa:B8");
    EXPECT_EQ(w.Book().Sheet(0).FindProps(2, 8)->Indent, 5);
    // A second run finds nothing to correct and reports that every indent is right.
    w.Run("Sprawdź poprawność wcięć w arkuszach eksportowanych do e-sprawozdania");
    EXPECT_EQ(w.Prompts.Texts("message").back(), "Wszystkie wcięcia są poprawne");
}

TEST(RowDialogs, TheNewRowDialogOffersOnlyWhatTheStructureAllows) {
    TNewRowOffer offer;
    offer.RowText = "Aktywa razem";
    // Without a sibling allowed, the sibling choice is disabled and the child choice is
    // preselected; SumAsChild false leaves the sum box disabled and Place().Sum false.
    offer.SiblingAllowed = false;
    offer.SumAsChild = false;
    offer.SumAsSibling = true;
    TNewRowDialog dialog(offer);
    EXPECT_EQ(dialog.windowTitle(), "Sprawozdanie finansowe");
    EXPECT_FALSE(dialog.SiblingButton()->isEnabled());
    EXPECT_TRUE(dialog.ChildButton()->isChecked());
    EXPECT_FALSE(dialog.SumBox()->isEnabled()) << "the row has no sums a child could join";
    EXPECT_FALSE(dialog.Place().Sum);
    EXPECT_TRUE(dialog.Place().Child);

    offer.SiblingAllowed = true;
    // With a sibling allowed it is preselected, and SumAsSibling checks the sum box; switching to
    // child disables the sum box again.
    TNewRowDialog sibling(offer);
    EXPECT_TRUE(sibling.SiblingButton()->isChecked()) << "a sibling is preselected";
    EXPECT_TRUE(sibling.SumBox()->isEnabled());
    EXPECT_TRUE(sibling.SumBox()->isChecked());
    sibling.ChildButton()->setChecked(true);
    EXPECT_FALSE(sibling.SumBox()->isEnabled());
}

TEST(RowDialogs, TheFormulaUpdateDialogCarriesOutTheCheckedProposals) {
    TWorkbook book;
    // Each proposal holds a description, a cell, the old formula and the new one; only the second
    // proposal's new formula mentions E10.
    const std::vector<TOpisZmiany> proposals = {
        {"Zmiana formuły w komórce D9", "S!D9", "=Sum(Range('S!D9'):Range('S!D9'))",
         "=Sum(Range('S!D9'):Range('S!D10'))"},
        {"Zmiana formuły w komórce E9", "S!E9", "=Sum(Range('S!E9'):Range('S!E9'))",
         "=Sum(Range('S!E9'):Range('S!E10'))"}};
    TFormulaUpdateDialog dialog(book, proposals);
    EXPECT_EQ(dialog.windowTitle(), "Aktualizacja formuł");
    EXPECT_EQ(dialog.List()->currentRow(), 0);
    EXPECT_EQ(dialog.Chosen(), proposals) << "every proposal starts checked";
    EXPECT_TRUE(dialog.ApplyButton()->isEnabled());
    // The uncheck-all button has no accessor, so it is found by its caption.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == "Odznacz wszystkie")
            button->click();
    // With nothing checked, the apply button is disabled.
    EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
    dialog.List()->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(dialog.ApplyButton()->isEnabled());
    EXPECT_EQ(dialog.Chosen(), std::vector<TOpisZmiany>{proposals[1]});
    dialog.List()->setCurrentRow(1);
    bool shown = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        shown = shown || label->text().contains("E10");
    EXPECT_TRUE(shown) << "the new formula of the selected proposal is shown";
}

TEST(InfoWindow, FilledValuesShowAsWrittenNeverAsMarkup) {
    // Only the filled-in values are escaped, so <, > and & in them become entities while the
    // template's own markup stays.
    EXPECT_EQ(FillInformationText("<p>Nota #nrnoty# w pliku #plik#</p>",
                                  {{"#nrnoty#", "5 <b>"}, {"#plik#", "a&b.pdf"}}),
              "<p>Nota 5 &lt;b&gt; w pliku a&amp;b.pdf</p>");
}

} // namespace
} // namespace bilvor
