// The note commands of the main window on the kind-1 example: the note manager, making a note of a
// sheet, and going to a note from a cell that lists notes.
#include "ExampleWindow.h"
#include "editor/editing/ui/NoteDialogs.h"
#include "editor/shell/ui/SheetModel.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace bilvor {
namespace {

// A cell found by sheet index, column and row; a default value, with every field -1, is what
// FindFormula gives back when no cell matches.
struct TCellAt {
    int Sheet = -1;
    int Col = -1;
    int Row = -1;
};

// Scans sheets in workbook order, each row by row and column by column, and returns the first cell
// whose formula text is exactly the one given; cells where FindProps yields null are passed over.
TCellAt FindFormula(const TWorkbook& book, const std::string& formula) {
    for (int s = 0; s < book.SheetCount(); ++s) {
        const TSheet& sheet = book.Sheet(s);
        for (int r = 0; r < sheet.Rows(); ++r)
            for (int c = 0; c < sheet.Columns(); ++c)
                if (const TCellProps* props = sheet.FindProps(c, r); props && props->Formula == formula)
                    return {s, c, r};
    }
    // A non-fatal failure, so the test goes on and receives the all -1 default.
    ADD_FAILURE() << "no cell holds " << formula;
    return {};
}

// Sheet names in workbook order: comparing two of these lists catches any move, rename, insertion
// or removal of a sheet.
std::vector<std::string> SheetNames(const TWorkbook& book) {
    std::vector<std::string> names;
    for (const auto& sheet : book.Sheets)
        names.push_back(sheet->Name);
    return names;
}

// Works the dialog shown next, of the type given, once it is up.
template <typename TDialog> void WhenShown(std::function<void(TDialog&)> work) {
    // A zero-delay timer runs only once the event loop turns, which happens inside the modal loop
    // of the dialog the following command opens; so WhenShown must be called before that command,
    // and the work is captured by value because it runs after this function returns.
    QTimer::singleShot(0, [work] {
        auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
        // An ASSERT inside the lambda leaves only the lambda, not the test.
        ASSERT_TRUE(dialog) << "the dialog is not shown";
        work(*dialog);
    });
}

// Reads the model's display data, what the page shows for the cell, so a note number formula gives
// its computed number rather than its formula text.
QString ShownText(TExampleWindow& w, const TCellAt& at) {
    const QAbstractItemModel* model = w.Window->View()->Page(at.Sheet)->model();
    return model->data(model->index(at.Row, at.Col)).toString();
}

TEST(NoteCommands, ReorderedNotesAreNumberedAnewWhereverTheStatementNamesThem) {
    TExampleWindow w;
    const TCellAt intangibles = FindFormula(w.Book(), "=NRNOTY(nota_01)");
    const TCellAt stocks = FindFormula(w.Book(), "=NRNOTY(nota_04)");
    const std::vector<std::string> before = SheetNames(w.Book());
    // The example's order is a precondition: nota_01 at index 8 and nota_04 at index 11, with
    // nota_02 and nota_03 between them.
    ASSERT_EQ(before[8], "nota_01");
    ASSERT_EQ(before[11], "nota_04");
    EXPECT_EQ(ShownText(w, intangibles), "1");

    // Item 3 is the fourth note; moving it to the top shows in the list at once, but rejecting
    // must leave the workbook as it was.
    WhenShown<TNoteManagerDialog>([](TNoteManagerDialog& dialog) {
        dialog.List()->item(3)->setSelected(true);
        dialog.TopButton()->click();
        EXPECT_EQ(dialog.List()->item(0)->text(), "Nota 4 - Zapasy");
        dialog.reject();
    });
    w.Run("Zarządzanie notami...");
    EXPECT_EQ(SheetNames(w.Book()), before) << "Anuluj changes nothing";
    EXPECT_TRUE(w.Window->Session().DocumentClean());

    WhenShown<TNoteManagerDialog>([](TNoteManagerDialog& dialog) {
        dialog.List()->item(3)->setSelected(true);
        EXPECT_EQ(dialog.SheetNameLabel()->text(), "nota_04");
        EXPECT_TRUE(dialog.InfoGroup()->isEnabled());
        dialog.TopButton()->click();
        dialog.accept();
    });
    w.Run("Zarządzanie notami...");
    const std::vector<std::string> after = SheetNames(w.Book());
    // After accepting, nota_04 is at index 8 and the three others move down one place; names stay,
    // only the shown numbers change, so the cell naming nota_01 now shows 2.
    EXPECT_EQ(std::vector<std::string>(after.begin() + 8, after.begin() + 12),
              (std::vector<std::string>{"nota_04", "nota_01", "nota_02", "nota_03"}));
    EXPECT_EQ(ShownText(w, intangibles), "2") << "the note list of the balance sheet follows the move";
    EXPECT_EQ(ShownText(w, stocks), "1");
    // Sheet 8 is now nota_04, and its heading cell (2, 2) is renumbered to match its new place.
    EXPECT_EQ(w.Book().Sheet(8).Cell(2, 2).Text, "Nota 1") << "the note's own heading";
    EXPECT_FALSE(w.Window->Session().DocumentClean());
    const QTreeWidgetItem* root = w.Window->View()->SheetTree()->topLevelItem(0);
    bool listed = false;
    for (int i = 0; i < root->childCount(); ++i)
        listed = listed || root->child(i)->text(0) == "Nota 1 \"Zapasy\"";
    EXPECT_TRUE(listed) << "the sheet tree is built again";
}

TEST(NoteCommands, AUserSheetBecomesTheNoteAfterTheLastAndItsSumsStay) {
    TExampleWindow w;
    TWorkbook& book = w.Book();
    const int own = book.SheetIndex("Przeplywy_mp");
    ASSERT_GT(own, 0);
    // A sum of the sheet that names its own cells by the sheet's name.
    TSheet* sheet = &book.Sheet(own);
    TCellProps* sum = nullptr;
    // The !sum conditions stop both loops at the first match; only a sum with a value other than
    // "0" is taken, so the later comparison of values can tell a broken formula from an unchanged
    // one.
    for (int r = 0; r < sheet->Rows() && !sum; ++r)
        for (int c = 0; c < sheet->Columns() && !sum; ++c)
            if (TCellProps* props = sheet->OwnProps(c, r);
                props && props->Formula.find("'Przeplywy_mp!") != std::string::npos && props->Val != "0")
                sum = props;
    ASSERT_TRUE(sum);
    const std::string figure = sum->Val;
    // Only a sheet marked as a user sheet makes the command available; the first sheet shown below
    // is not one.
    book.Sheet(own).Usersheet = true;
    QAction* makeNote = Command(*w.Window, "Zrób notę z tego arkusza");
    ASSERT_TRUE(makeNote);
    w.Window->View()->GoToSheet(0);
    EXPECT_FALSE(makeNote->isEnabled());
    ASSERT_TRUE(w.Window->View()->GoToSheet(own));
    EXPECT_TRUE(makeNote->isEnabled()) << "offered on the user sheet shown";

    makeNote->trigger();
    // The new note takes the next number after nota_158 and is placed directly after it.
    const int note = book.SheetIndex("nota_159");
    ASSERT_EQ(note, book.SheetIndex("nota_158") + 1);
    EXPECT_EQ(book.SheetIndex("Przeplywy_mp"), -1);
    EXPECT_EQ(w.Window->View()->CurrentSheet(), note);
    EXPECT_FALSE(makeNote->isEnabled());
    EXPECT_EQ(&book.Sheet(note), sheet);
    EXPECT_NE(sum->Formula.find("'nota_159!"), std::string::npos) << sum->Formula;
    EXPECT_EQ(sum->Val, figure) << "formulas naming the sheet follow its new name";
}

TEST(NoteCommands, AClickOnANoteListGoesToTheNoteOrOffersTheNotesListed) {
    TExampleWindow w;
    w.Window->show();
    // Goes to the sheet and scrolls the cell into view before clicking, so its visual rectangle
    // lies inside the viewport and the click lands on that cell.
    auto click = [&w](const TCellAt& at, Qt::KeyboardModifiers keys) {
        ASSERT_TRUE(w.Window->View()->GoToSheet(at.Sheet));
        TSheetView* page = w.Window->View()->Page(at.Sheet);
        const QModelIndex cell = page->model()->index(at.Row, at.Col);
        page->scrollTo(cell);
        QTest::mouseClick(page->viewport(), Qt::LeftButton, keys, page->visualRect(cell).center());
    };
    const TWorkbook& book = w.Book();
    const TCellAt one = FindFormula(book, "=NRNOTY(nota_01)");
    click(one, Qt::ControlModifier);
    EXPECT_EQ(w.Window->View()->CurrentSheet(), one.Sheet) << "with Ctrl held nothing happens";
    click(one, Qt::NoModifier);
    EXPECT_EQ(w.Window->View()->CurrentSheet(), book.SheetIndex("nota_01"));

    // A cell naming two notes opens a choice listing exactly those two; a null third entry shows
    // there is no more.
    const TCellAt two = FindFormula(book, "=NRNOTY(nota_039,nota_158)");
    WhenShown<TNoteChoiceDialog>([](TNoteChoiceDialog& dialog) {
        EXPECT_EQ(dialog.Entry(0)->text(), "Nota 7");
        EXPECT_EQ(dialog.Entry(1)->text(), "Nota 8");
        EXPECT_EQ(dialog.Entry(2), nullptr);
        dialog.reject();
    });
    click(two, Qt::NoModifier);
    EXPECT_EQ(w.Window->View()->CurrentSheet(), two.Sheet) << "closing the choice goes nowhere";
    WhenShown<TNoteChoiceDialog>([](TNoteChoiceDialog& dialog) { dialog.Entry(1)->click(); });
    click(two, Qt::NoModifier);
    EXPECT_EQ(w.Window->View()->CurrentSheet(), book.SheetIndex("nota_158"));
}

} // namespace
} // namespace bilvor
