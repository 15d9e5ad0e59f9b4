#include "editor/esprawozdanie/ui/AssignmentWindow.h"

#include "FakePorts.h"

#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// A balance sheet whose own row stands two levels above the catalog position below it.
struct TWindowFixture {
    TWorkbook Book;
    TSymbolAssignment Tool;
    TScriptedPrompts Prompts;

    TWindowFixture() {
        TSheet& assets = Book.AddSheet("Aktywa");
        assets.SetColumns(6);
        assets.SetRows(14);
        const std::pair<const char*, int> lines[] = {{"A. Aktywa trwałe", 2},
                                                     {"I. Wartości niematerialne i prawne", 3},
                                                     {"Pozycja własna", 2},
                                                     {"1. Koszty zakończonych prac rozwojowych", 4},
                                                     {"Aktywa razem", 1}};
        for (int i = 0; i < 5; ++i) {
            assets.SetText(2, 5 + i, 0, lines[i].first);
            assets.Cell(2, 5 + i).Text = lines[i].first;
            assets.Props(2, 5 + i).Indent = lines[i].second;
        }
        TSheet& other = Book.AddSheet("RZiS_k");
        other.Enabled = false;
        std::vector<std::string> catalog(9, ";");
        for (const char* line :
             {"[Aktywa]", "Aktywa\t1\tAktywa razem\tnone\tnone",
              "Aktywa_A\t2\tAktywa trwałe\tnone\tPozycjaUszczegolawiajaca_2",
              "Aktywa_A_I\t3\tWartości niematerialne i prawne\tnone\tPozycjaUszczegolawiajaca_2",
              "Aktywa_A_I_1\t4\tKoszty zakończonych prac rozwojowych\tTPozycjaSprawozdania\t"
              "PozycjaUszczegolawiajaca_2",
              "[\\Aktywa]"})
            catalog.push_back(line);
        std::string error;
        EXPECT_TRUE(Tool.Start(catalog, BuildUserSections(Book, "1"), Book, error)) << error;
    }
};

TEST(AssignmentWindow, ShowsTheSheetsThenTheGridWithItsColoursAndRefusesALevelJump) {
    TWindowFixture f;
    TfrmAssignment window(f.Tool, f.Prompts, "Spółka X", {});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Przypisywanie symboli wg struktury e-sprawozdania"));
    ASSERT_EQ(window.PageIndex(), 0);
    QListWidget* sheets = window.SheetListWidget();
    ASSERT_EQ(sheets->count(), 2);
    EXPECT_EQ(sheets->item(1)->text(), QStringLiteral("RZiS wariant kalkulacyjny"));
    EXPECT_EQ(sheets->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(sheets->item(1)->checkState(), Qt::Unchecked) << "a sheet left out of the statement";
    sheets->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(sheets->item(0)->checkState(), Qt::Checked) << "a sheet of the statement stays checked";

    window.Button(QStringLiteral("Dalej"))->click();
    ASSERT_EQ(window.PageIndex(), 1);
    QTableWidget* grid = window.GridWidget();
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Nazwa pozycji w sprawozdaniu Spółka X"));
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->item(3, 0)->text(), QStringLiteral("PozycjaUszczegolawiajaca_2"));
    EXPECT_EQ(grid->item(3, 1)->text(), QString());
    EXPECT_EQ(grid->item(4, 0)->text(), QStringLiteral("Aktywa_A_I_1"));
    EXPECT_EQ(grid->item(4, 1)->foreground().color(), grid->item(0, 2)->foreground().color());
    const QColor lightRed = grid->item(3, 2)->background().color();
    EXPECT_EQ(lightRed, grid->item(4, 2)->background().color());
    EXPECT_NE(lightRed, grid->item(2, 2)->background().color());
    EXPECT_TRUE(grid->isColumnHidden(3) && grid->isColumnHidden(4));

    window.Button(QStringLiteral("Dalej"))->click();
    ASSERT_EQ(f.Prompts.Log.size(), 1u);
    EXPECT_EQ(f.Prompts.Log[0].Text, kCannotAccept);
    EXPECT_EQ(window.PageIndex(), 1);

    grid->setCurrentCell(3, 2);
    QPushButton* indent = window.Button(QStringLiteral("Zwiększ wcięcie"));
    ASSERT_TRUE(indent->isEnabled());
    EXPECT_FALSE(window.Button(QStringLiteral("Zmniejsz wcięcie"))->isEnabled()) << "not above level 2";
    indent->click();
    EXPECT_EQ(grid->item(3, 2)->text(), QStringLiteral("            Pozycja własna"));
    EXPECT_NE(grid->item(3, 2)->background().color(), lightRed);
    grid->setCurrentCell(4, 1);
    EXPECT_TRUE(window.Button(QStringLiteral("Przesuń w górę"))->isEnabled())
        << "the gap above can be closed";
    grid->setCurrentCell(4, 2);
    EXPECT_FALSE(window.Button(QStringLiteral("Przesuń w górę"))->isEnabled());
    grid->setCurrentCell(4, 1);
    EXPECT_EQ(window.StatusBarWidget()->currentMessage(), QStringLiteral("1,5"));

    window.Button(QStringLiteral("Dalej"))->click();
    ASSERT_EQ(window.PageIndex(), 2);
    window.Button(QStringLiteral("Wstecz"))->click();
    ASSERT_EQ(window.PageIndex(), 1);
    EXPECT_EQ(window.GridWidget()->item(3, 2)->text(), QStringLiteral("            Pozycja własna"));
}

} // namespace
} // namespace bilvor
