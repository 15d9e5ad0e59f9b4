/*
 * Drives the main window through a statement whose total assets were overwritten one grosz too
 * high, and checks how the statement checks reach the user: the count on the status strip, the
 * findings list with its double-click navigation, and the question asked before printing or
 * exporting. TCheckWindow holds the scripted prompts, recording ports, in-memory settings and
 * temporary folder the window is built on. OpenFaultyStatement must run first, because it writes
 * the faulty document and creates Window. Each test builds its own fixture, so the answers it
 * queues are used by that window alone.
 */
#include "editor/checks/ui/FindingsDock.h"
#include "editor/document/DocumentReader.h"
#include "editor/output/ui/ExcelExportDialog.h"
#include "editor/shell/ui/MainWindow.h"
#include "editor/shell/ui/SheetView.h"
#include "editor/shell/ui/StatusStrip.h"
#include "editor/shell/ui/WorkbookView.h"

#include "FakePorts.h"
#include "TempFolder.h"
#include "TestDocument.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Used together with column 3: the findings list names this cell Bilans!C12, and the double-click
// test expects row 12, column 3 to become current.
constexpr int kAssetsTotalRow = 12; // "Aktywa razem" of the micro example's "Bilans"

struct TCheckWindow {
    // Answers and Files are queued before a command is triggered; Log and Texts("ask") record what
    // the window asked or told.
    TScriptedPrompts Prompts;
    TRecordingShell Shell;
    TRecordingProgress Progress;
    TMemorySettingsStore Settings;
    TTempFolder Folder;
    // Stays null until OpenFaultyStatement creates the window.
    std::unique_ptr<TMainWindow> Window;

    // The micro example with its total assets typed over one grosz too high.
    void OpenFaultyStatement() {
        // The formula is cleared so the cell holds a typed value. Val and the cell Text are set to
        // the same amount in two forms, 8000001 and 80000,01, one grosz above the 8000000 that the
        // test later restores.
        TWorkbook book;
        ASSERT_TRUE(LoadDocumentFile(BILVOR_SOURCE_DIR "/data/examples/przyklad4.spfg4", book).Ok());
        book.PrepareSheets();
        TCellProps& total = book.FindSheet("Bilans")->Props(3, kAssetsTotalRow);
        total.Formula.clear();
        total.Editable = true;
        total.Val = "8000001";
        book.FindSheet("Bilans")->Cell(3, kAssetsTotalRow).Text = "80000,01";
        // The faulty copy goes into the temporary folder, so the example file itself is never
        // changed.
        const std::string path = WriteMicroDocument(book, Folder.Path("bledny.spfg4"));
        // The attachment the example names, beside it as beside the example.
        std::filesystem::copy_file(BILVOR_SOURCE_DIR "/data/examples/informacja_dodatkowa.txt",
                                   Folder.Path("informacja_dodatkowa.txt"));
        // The argument list asks the window to open the written file. The window is never shown,
        // so FirstActivation is called directly; the first test relies on the checks having run by
        // then.
        Window =
            std::make_unique<TMainWindow>(Settings, std::vector<std::string>{"open", "4", path},
                                          Folder.Path("mm"), TMainWindowPorts{&Prompts, &Shell, &Progress});
        Window->FirstActivation();
    }

    // Linear scan of the top-level items, matching column 1 against the sheet and column 2 against
    // the cell. It returns nullptr when nothing matches, which is how the correction test proves a
    // finding has gone.
    QTreeWidgetItem* FindingAt(const QString& sheet, const QString& cell) const {
        QTreeWidget* list = Window->Findings()->List();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(1) == sheet && list->topLevelItem(i)->text(2) == cell)
                return list->topLevelItem(i);
        return nullptr;
    }
};

TEST(StatementCheckWindow, ListsTheFindingsAndADoubleClickGoesToTheCell) {
    TCheckWindow w;
    w.OpenFaultyStatement();
    // The checks run on opening: the strip counts the errors before the list is asked for.
    QToolButton* count = w.Window->StatusStrip()->CheckIcon();
    EXPECT_FALSE(count->isHidden());
    // The single altered cell produces two findings, because both the section sum and the balance
    // disagree with it.
    EXPECT_EQ(count->text().toStdString(), "2 błędy") << "the sum of the sections and the balance";
    // The dock stays hidden until the check command is triggered, even though the checks have
    // already run.
    EXPECT_TRUE(w.Window->Findings()->isHidden());

    w.Window->Action(ECommand::StatementCheck)->trigger();
    EXPECT_FALSE(w.Window->Findings()->isHidden());
    QTreeWidgetItem* finding = w.FindingAt("Bilans", "C12");
    ASSERT_NE(finding, nullptr);
    EXPECT_EQ(finding->text(0).toStdString(), "Błąd");
    // Column 5 holds the difference: 8000001 − 8000000 grosze, shown as 0,01.
    EXPECT_EQ(finding->text(5).toStdString(), "0,01");

    // Moving to another sheet first means the double-click has to switch sheets, and that switch
    // is what the test observes.
    w.Window->View()->GoToSheet(w.Window->Session().Workbook().SheetIndex("RZiS_1"));
    QTreeWidget* list = w.Window->Findings()->List();
    // The signal is emitted directly instead of simulating a mouse double-click on the item's
    // rectangle.
    emit list->itemDoubleClicked(finding, 0);
    const int bilans = w.Window->Session().Workbook().SheetIndex("Bilans");
    EXPECT_EQ(w.Window->View()->CurrentSheet(), bilans);
    const QModelIndex current = w.Window->View()->Page(bilans)->currentIndex();
    EXPECT_EQ(current.row(), kAssetsTotalRow);
    EXPECT_EQ(current.column(), 3);
}

TEST(StatementCheckWindow, PrintingAStatementWithErrorsAsksFirstAndStopsOnNo) {
    TCheckWindow w;
    w.OpenFaultyStatement();
    // Exactly one answer is queued, and it is used by the one question that printing asks.
    w.Prompts.Answers.push_back(TPrompts::EAnswer::No);
    w.Window->Action(ECommand::Print)->trigger();
    const std::vector<std::string> questions = w.Prompts.Texts("ask");
    ASSERT_EQ(questions.size(), 1u);
    // rfind(…, 0) == 0 tests for a prefix: the question must begin with the count line.
    EXPECT_EQ(questions[0].rfind("Sprawdzenie sprawozdania wykazało 2 błędy:\n", 0), 0u) << questions[0];
    EXPECT_NE(questions[0].find("Bilans!C12: "), std::string::npos) << questions[0];
    EXPECT_NE(questions[0].find("Czy mimo to kontynuować wydruk?"), std::string::npos);
    EXPECT_FALSE(w.Window->Findings()->isHidden()) << "the list is shown instead of the printout";

    // Corrected in the document, the refreshed checks find nothing and the count goes away.
    TWorkbook& book = w.Window->Session().Workbook();
    // Both the stored value and the displayed text are set back to the balanced amount. Triggering
    // the command again refreshes the checks.
    book.FindSheet("Bilans")->Props(3, kAssetsTotalRow).Val = "8000000";
    book.FindSheet("Bilans")->Cell(3, kAssetsTotalRow).Text = "80000,00";
    w.Window->Action(ECommand::StatementCheck)->trigger();
    EXPECT_EQ(w.FindingAt("Bilans", "C12"), nullptr);
    EXPECT_TRUE(w.Window->StatusStrip()->CheckIcon()->isHidden());
}

// The question before the output lists the imbalance; the command does not say it again.
TEST(StatementCheckWindow, PrintingOrExportingAnUnbalancedStatementNamesTheImbalanceOnce) {
    // Pairs each output command with the word that its question must end on.
    const struct {
        ECommand Command;
        const char* Output;
    } cases[] = {{ECommand::Print, "wydruk"}, {ECommand::ExcelExport, "eksport do Excela"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Output);
        // A new fixture for each case keeps each command's prompt log separate.
        TCheckWindow w;
        w.OpenFaultyStatement();
        // Yes lets the output go ahead. The nullopt file answer makes the Excel save prompt return
        // no file.
        w.Prompts.Answers.push_back(TPrompts::EAnswer::Yes);
        w.Prompts.Files.push_back(std::nullopt); // the Excel file is not chosen
        // The Excel options are accepted, the print dialog closed, as soon as they stand.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [] {
            if (auto* excel = qobject_cast<TExcelExportDialog*>(QApplication::activeModalWidget()))
                excel->accept();
            else if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        watch.start(20);
        w.Window->Action(c.Command)->trigger();
        watch.stop();
        std::vector<std::string> told;
        std::string all;
        // Every record is collected for the failure message. Only the records that mention both
        // "sum" and "pasywów", the imbalance, are counted, and exactly one of them must be the
        // question.
        for (const auto& record : w.Prompts.Log) {
            all += record.What + ": " + record.Text + "\n";
            if (record.Text.find("sum") != std::string::npos &&
                record.Text.find("pasywów") != std::string::npos)
                told.push_back(record.What + ": " + record.Text);
        }
        ASSERT_EQ(told.size(), 1u) << all;
        EXPECT_EQ(told[0].rfind("ask: Sprawdzenie sprawozdania wykazało 2 błędy:", 0), 0u) << told[0];
        EXPECT_NE(told[0].find(std::string("Czy mimo to kontynuować ") + c.Output), std::string::npos);
    }
}

} // namespace
} // namespace bilvor
