/*
 * Tests that the Excel export command writes a workbook file, hands it to the shell to open and
 * reports through the prompts, and that the sheet choice for Excel touches only the Excel marks.
 * Every test shares one fixture: the kind-4 example loaded into Book, scripted prompts, a
 * recording shell and a null progress. Each test checks the outcome through the run's flags, the
 * files on disk, the shell's record of opened paths and the message texts the prompts collected.
 */
#include "editor/output/ui/ExcelExportCommand.h"
#include "editor/document/DocumentReader.h"
#include "editor/output/ExcelExport.h"
#include "editor/output/ui/SheetChoiceDialog.h"

#include "FakePorts.h"
#include "TempFolder.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace bilvor {
namespace {

// Command is declared after the prompts, shell and progress it is given, so they are already built
// when it is constructed.
class ExcelExportCommandTest : public ::testing::Test {
protected:
    ExcelExportCommandTest() {
        const TLoadResult loaded = LoadDocumentFile(BILVOR_SOURCE_DIR "/data/examples/przyklad4.spfg4", Book);
        // A failed load is reported, yet the tests still run on whatever Book then holds.
        EXPECT_TRUE(loaded.Ok()) << loaded.Error;
    }

    TWorkbook Book;
    TScriptedPrompts Prompts;
    TRecordingShell Shell;
    TNullProgress Progress;
    TExcelExportCommand Command{Prompts, Shell, Progress, nullptr};
    TTempFolder Folder;
};

TEST_F(ExcelExportCommandTest, WritesTheFileAndOpensItWithTheDefaultApplication) {
    const std::string path = Folder.Path("sprawozdanie.xlsx");
    const TExcelExportCommand::TRun run = Command.Export(Book, "Sprawozdanie", path, true, std::nullopt);
    EXPECT_TRUE(run.Written);
    EXPECT_FALSE(run.DocumentChanged);
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    EXPECT_EQ(Shell.Opened, std::vector<std::string>{path});
    // The example's ratios over a base of zero fail in the editor: they are written as figures, and
    // listed once the file is written.
    ASSERT_EQ(Prompts.Texts("message").size(), 1u);
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // the text.
    EXPECT_EQ(Prompts.Texts("message")[0].rfind("Formuły tych komórek zapisano jako wartości", 0), 0u);
    EXPECT_NE(Prompts.Texts("message")[0].find("formuła nie daje kwoty w programie"), std::string::npos);
}

TEST_F(ExcelExportCommandTest, FailureIsReportedAndNothingIsOpened) {
    std::filesystem::create_directory(Folder.Path("katalog"));
    // The target is an existing directory, so the file cannot be written there; the last check
    // shows the directory is left in place.
    const std::string path = Folder.Path("katalog");
    const TExcelExportCommand::TRun run = Command.Export(Book, "Sprawozdanie", path, false, std::nullopt);
    EXPECT_FALSE(run.Written);
    EXPECT_TRUE(Shell.Opened.empty());
    ASSERT_EQ(Prompts.Texts("message").size(), 1u);
    EXPECT_EQ(Prompts.Texts("message")[0].rfind(kExcelExportFailed, 0), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(ExcelExportCommandTest, FileThatCannotBeOpenedIsStillWrittenAndSaidSo) {
    // The shell is made to fail on opening; the file must still be written, and the failure text
    // must appear in the single message.
    Shell.FailWith = "brak programu";
    const std::string path = Folder.Path("sprawozdanie.xlsx");
    EXPECT_TRUE(Command.Export(Book, "Sprawozdanie", path, false, std::vector<int>{0}).Written);
    EXPECT_TRUE(std::filesystem::exists(path));
    ASSERT_EQ(Prompts.Texts("message").size(), 1u);
    EXPECT_NE(Prompts.Texts("message")[0].find("brak programu"), std::string::npos);
}

// "Wybór arkuszy" for Excel shows and sets the sheets' Excel marks and leaves their print marks alone;
// Anuluj changes nothing.
TEST_F(ExcelExportCommandTest, SheetChoiceForExcelSetsTheExcelMarksOnly) {
    // Returns the first enabled sheet by reference, throwing when there is none so the test fails
    // instead of using a missing sheet.
    const auto firstEnabled = [this]() -> TSheet& {
        for (const auto& sheet : Book.Sheets)
            if (sheet->Enabled)
                return *sheet;
        throw std::logic_error("no enabled sheet");
    };
    TSheet& first = firstEnabled();
    ASSERT_TRUE(first.Export2Excel);
    const bool printed = first.Print;
    // Unticks the first line, then presses OK or Anuluj in the open dialog.
    const auto answer = [](bool ok) {
        // The zero-delay timer runs only once the dialog's own event loop is running, so the
        // answer finds the dialog open; called directly, it would find no dialog.
        QTimer::singleShot(0, [ok] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(window);
                    dialog && dialog->objectName() == QStringLiteral("SheetChoiceDialog") &&
                    dialog->isVisible()) {
                    QListWidget* list = dialog->findChild<QListWidget*>();
                    list->item(0)->setCheckState(Qt::Unchecked);
                    ok ? dialog->accept() : dialog->reject();
                }
        });
    };
    // Starting at true lets the cancelled run show that ChooseSheets sets changed back to false.
    bool changed = true;
    answer(false);
    EXPECT_FALSE(ChooseSheets(nullptr, Book, ESheetChoice::Excel, changed));
    EXPECT_FALSE(changed);
    EXPECT_TRUE(first.Export2Excel);

    answer(true);
    EXPECT_TRUE(ChooseSheets(nullptr, Book, ESheetChoice::Excel, changed));
    EXPECT_TRUE(changed);
    EXPECT_FALSE(first.Export2Excel);
    EXPECT_EQ(first.Print, printed);
}

} // namespace
} // namespace bilvor
