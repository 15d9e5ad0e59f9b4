/*
 * Drives the symbol-assignment window and the command that opens it from the main window. The
 * first test builds a small balance sheet and catalog, then walks the window's pages. These are
 * the sheet list, then the grid of rows and symbols with its colours and buttons, where a step
 * forward is refused while a level jump remains until an indent closes it. The second test turns
 * an example file into a symbol-free statement and runs the command while a timer clicks through
 * the modal window. It then checks the saved file, the backup, the reopen notice and the program
 * started afterwards.
 */
#include "editor/esprawozdanie/ui/AssignmentWindow.h"

#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"
#include "editor/document/StatementKind.h"
#include "editor/shell/ui/MainWindow.h"

#include "FakePorts.h"
#include "TempFolder.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>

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
        // Each pair is a row text and its indent. The five rows go into column 2 from row 5 on, so
        // "Pozycja własna" at indent 2 sits directly above a catalog position of level 4.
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
        // A disabled sheet, which the window lists unchecked.
        other.Enabled = false;
        // Nine lines of ";" come first; the catalog lines are tab-separated and stand between the
        // [Aktywa] and [\Aktywa] markers.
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
        // Start reports failure through its return value and fills error, which the expectation
        // prints.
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
    // Unchecking a sheet of the statement is tried and must not stick.
    sheets->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(sheets->item(0)->checkState(), Qt::Checked) << "a sheet of the statement stays checked";

    window.Button(QStringLiteral("Dalej"))->click();
    ASSERT_EQ(window.PageIndex(), 1);
    QTableWidget* grid = window.GridWidget();
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Nazwa pozycji w sprawozdaniu Spółka X"));
    // One grid row per sheet row. Row 3 is the own row: it carries a filler symbol in column 0 and
    // no catalog name in column 1.
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->item(3, 0)->text(), QStringLiteral("PozycjaUszczegolawiajaca_2"));
    EXPECT_EQ(grid->item(3, 1)->text(), QString());
    EXPECT_EQ(grid->item(4, 0)->text(), QStringLiteral("Aktywa_A_I_1"));
    EXPECT_EQ(grid->item(4, 1)->foreground().color(), grid->item(0, 2)->foreground().color());
    // Rows 3 and 4, the two sides of the level jump, share one background that differs from row
    // 2's.
    const QColor lightRed = grid->item(3, 2)->background().color();
    EXPECT_EQ(lightRed, grid->item(4, 2)->background().color());
    EXPECT_NE(lightRed, grid->item(2, 2)->background().color());
    EXPECT_TRUE(grid->isColumnHidden(3) && grid->isColumnHidden(4));

    // While the jump remains, a step forward only shows kCannotAccept and stays on the grid page.
    window.Button(QStringLiteral("Dalej"))->click();
    ASSERT_EQ(f.Prompts.Log.size(), 1u);
    EXPECT_EQ(f.Prompts.Log[0].Text, kCannotAccept);
    EXPECT_EQ(window.PageIndex(), 1);

    // At level 2 the own row can be indented further but not less, and one more indent closes the
    // jump, taking away the red background.
    grid->setCurrentCell(3, 2);
    QPushButton* indent = window.Button(QStringLiteral("Zwiększ wcięcie"));
    ASSERT_TRUE(indent->isEnabled());
    EXPECT_FALSE(window.Button(QStringLiteral("Zmniejsz wcięcie"))->isEnabled()) << "not above level 2";
    indent->click();
    EXPECT_EQ(grid->item(3, 2)->text(), QStringLiteral("            Pozycja własna"));
    EXPECT_NE(grid->item(3, 2)->background().color(), lightRed);
    // With the jump closed, row 4 can move up from column 1 but not from column 2.
    grid->setCurrentCell(4, 1);
    EXPECT_TRUE(window.Button(QStringLiteral("Przesuń w górę"))->isEnabled())
        << "the gap above can be closed";
    grid->setCurrentCell(4, 2);
    EXPECT_FALSE(window.Button(QStringLiteral("Przesuń w górę"))->isEnabled());
    grid->setCurrentCell(4, 1);
    EXPECT_EQ(window.StatusBarWidget()->currentMessage(), QStringLiteral("1,5"));

    // The third page is reachable now, and going back shows the grid with the indent kept.
    window.Button(QStringLiteral("Dalej"))->click();
    ASSERT_EQ(window.PageIndex(), 2);
    window.Button(QStringLiteral("Wstecz"))->click();
    ASSERT_EQ(window.PageIndex(), 1);
    EXPECT_EQ(window.GridWidget()->item(3, 2)->text(), QStringLiteral("            Pozycja własna"));
}

// Clicks through the tool once it is shown: every sheet accepted as it was paired, then the result.
void AcceptEverySheetWhenShown() {
    // The timer fires only once an event loop runs. That happens inside the modal window's own
    // loop after trigger opens it, so the clicks land on the shown window.
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TfrmAssignment*>(QApplication::activeModalWidget());
        // A failed ASSERT returns from the lambda alone; the failure is still recorded.
        ASSERT_NE(window, nullptr) << "the tool's window is not shown";
        // At most 20 clicks, so a page that never advances fails the next assertion instead of
        // looping forever.
        for (int i = 0; i < 20 && window->PageIndex() != 2; ++i)
            window->Button(QStringLiteral("Dalej"))->click();
        ASSERT_EQ(window->PageIndex(), 2);
        window->Button(QStringLiteral("Akceptuj i wprowadź zmiany"))->click();
    });
}

// A statement of the biggest kind from an older program: no symbols and no second income-tax note.
TEST(AssignmentCommand, WithoutTheTaxNoteTheStatementIsSavedClosedAndTheStartWindowOpens) {
    TTempFolder folder;
    // The mm folder is handed to the main window below, and the started program is expected one
    // level up, in the temporary folder itself.
    std::filesystem::create_directories(folder.Path("mm"));
    std::filesystem::copy_file(BILVOR_SOURCE_DIR "/data/struktura_std_smb.txt",
                               folder.Path("mm/struktura_std_smb.txt"));
    const std::string example = BILVOR_SOURCE_DIR "/data/examples/przyklad1.spfg1";
    TWorkbook book;
    ASSERT_TRUE(LoadDocumentFile(example, book).Ok());
    // nota_039 keeps its symbols; on every other sheet column 2 loses its symbol fields and gets
    // FixedIndent -1.
    book.RemoveSheet(book.SheetIndex("nota_158"));
    for (auto& sheet : book.Sheets)
        for (int row = 0; row < sheet->Rows(); ++row)
            if (TCellProps* p = sheet->OwnProps(2, row);
                p && !p->JPKsymb.empty() && sheet->Name != "nota_039") {
                p->JPKsymb.clear();
                p->JPKtype.clear();
                p->JPKnextsib.clear();
                p->FixedIndent = -1;
            }
    // A figure of another note read from the old tax note.
    const TSheet& oldNote = *book.FindSheet("nota_039");
    std::string read;
    std::string value;
    // Both loops stop at the first non-empty, non-zero number from column 3 on, keeping its Range
    // formula and its value.
    for (int row = 0; row < oldNote.Rows() && read.empty(); ++row)
        for (int col = 3; col < oldNote.Columns() && read.empty(); ++col)
            if (const TCellProps* p = oldNote.FindProps(col, row);
                p && p->IsNumber() && !p->Val.empty() && p->Val != "0") {
                read = "=Range('nota_039!" + ColumnLetters(col) + std::to_string(row) + "')";
                value = p->Val;
            }
    ASSERT_FALSE(read.empty());
    TCellProps& reading = book.FindSheet("nota_01")->Props(3, 3);
    reading.Formula = read;
    reading.CellFormat = 1;
    const std::string path = folder.Path("stary.spfg1");
    // Saved with the example's own document version, taken from the kind of its file.
    ASSERT_TRUE(
        SaveDocumentFile(path, book, {kFileVersion, KindOfDocumentFile(example)->DocumentVersion}).Ok());

    TScriptedPrompts prompts;
    TRecordingShell shell;
    TRecordingProgress progress;
    TMemorySettingsStore settings;
    TMainWindow window(settings, {"open", "1", path}, folder.Path("mm"),
                       TMainWindowPorts{&prompts, &shell, &progress});
    window.FirstActivation();
    window.show();
    // Scheduled before trigger, since trigger does not come back until the modal window has
    // closed.
    AcceptEverySheetWhenShown();
    window.Action(ECommand::AssignSymbols)->trigger();

    // After the tool, the command shows kReopenNotice, starts Bilvorstart from the temporary
    // folder and hides the main window.
    EXPECT_EQ(prompts.Texts("message").back(), kReopenNotice);
    ASSERT_EQ(shell.Started.size(), 1u);
    EXPECT_EQ(shell.Started[0].Program, folder.Path("Bilvorstart"));
    EXPECT_FALSE(window.isVisible());
    TWorkbook backup;
    // The backup keeps the statement as it was saved, without symbols, while the saved file gets
    // them, such as Aktywa_A_I_1 at row 7 of Aktywa.
    ASSERT_TRUE(LoadDocumentFile(AssignmentBackupPath(path), backup).Ok());
    EXPECT_TRUE(backup.FindSheet("Aktywa")->FindProps(2, 7)->JPKsymb.empty()) << "the statement as it was";
    TWorkbook saved;
    ASSERT_TRUE(LoadDocumentFile(path, saved).Ok());
    EXPECT_EQ(saved.Variables.Get("PokazInfoPoDodaniuNotyPodatkowej"), "tak");
    EXPECT_EQ(saved.FindSheet("Aktywa")->FindProps(2, 7)->JPKsymb, "Aktywa_A_I_1");
    // The reading formula is dropped from nota_01 but its value stays, and no formula left
    // anywhere reads nota_039; lowering the text makes the search ignore case.
    EXPECT_EQ(saved.FindSheet("nota_01")->FindProps(3, 3)->Formula, "");
    EXPECT_EQ(saved.FindSheet("nota_01")->FindProps(3, 3)->Val, value) << "the figure it read stays";
    for (const auto& sheet : saved.Sheets)
        for (int row = 0; row < sheet->Rows(); ++row)
            for (int col = 0; col < sheet->Columns(); ++col)
                if (const TCellProps* p = sheet->FindProps(col, row))
                    EXPECT_EQ(ToLower(p->Formula).find("range('nota_039!"), std::string::npos)
                        << sheet->Name << " " << col << "," << row;
}

} // namespace
} // namespace bilvor
