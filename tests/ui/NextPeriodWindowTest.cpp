#include "editor/base/FileIo.h"
#include "editor/document/DocumentReader.h"
#include "editor/shell/ui/GeneralDataDialog.h"
#include "editor/shell/ui/MainWindow.h"
#include "editor/shell/ui/WorkbookView.h"

#include "FakePorts.h"
#include "TempFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace bilvor {
namespace {

std::string Read(const std::string& path) {
    std::string error;
    return ReadFileBytes(path, error).value_or("<" + error + ">");
}

// "create": last year's statement is carried forward, saved under the proposed name, and the general
// data wizard opens on its first page; its answers reach the new statement.
TEST(NextPeriodWindow, CreateCarriesForwardSavesAndRunsTheWizard) {
    TScriptedPrompts prompts;
    TRecordingShell shell;
    TRecordingProgress progress;
    TMemorySettingsStore settings;
    TTempFolder folder;
    const std::string lastYear = folder.Path("przyklad4.spfg4");
    ASSERT_TRUE(WriteFileAtomically(lastYear, Read(BILVOR_SOURCE_DIR "/data/examples/przyklad4.spfg4")).Ok());
    const std::string bytes = Read(lastYear);
    const std::string proposed = folder.Path("przyklad4__2026.spfg4");
    prompts.Files = {proposed};
    // Carried forward before the new balance day (the clock is the system's), the date of preparation is
    // questioned by the wizard's "OK": keep it.
    prompts.Answers = {TPrompts::EAnswer::Yes};

    bool wizardShown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TGeneralDataDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog) << "the general data wizard is not shown";
        wizardShown = true;
        EXPECT_TRUE(dialog->Wizard().Wizard());
        EXPECT_EQ(dialog->Wizard().Page(), TGeneralDataWizard::Company);
        EXPECT_EQ(dialog->CompanyEdit()->text().toStdString(), "Przykładowa Spółka z o.o.");
        dialog->CompanyEdit()->setText(QStringLiteral("Następca sp. z o.o."));
        dialog->NextButton()->click();
        dialog->NextButton()->click();
        ASSERT_TRUE(dialog->OkButton()->isVisible());
        dialog->OkButton()->click();
    });
    TMainWindow window(settings, {"create", "4", lastYear}, folder.Path("mm"),
                       TMainWindowPorts{&prompts, &shell, &progress});
    window.FirstActivation();

    EXPECT_TRUE(wizardShown);
    for (const std::string& question : prompts.Texts("ask"))
        EXPECT_EQ(question.rfind("Data sporządzenia sprawozdania (", 0), 0u) << question;
    TDocumentSession& session = window.Session();
    ASSERT_EQ(prompts.Texts("save file").size(), 1u);
    EXPECT_EQ(prompts.Log.front().Dialog.InitialPath, proposed);
    EXPECT_EQ(session.CurrentFile(), proposed);
    EXPECT_EQ(session.Workbook().General.RokBiezacy, 2026);
    EXPECT_EQ(session.Workbook().General.Firma, "Następca sp. z o.o.");
    // The wizard's answers came after the save: closing now must ask.
    EXPECT_FALSE(session.DocumentClean());
    EXPECT_GT(window.View()->SheetNodeCount(), 0);
    const TSheet& balance = *session.Workbook().FindSheet("Bilans");
    TWorkbook last;
    ASSERT_TRUE(LoadDocumentFile(lastYear, last).Ok());
    EXPECT_EQ(balance.FindProps(4, 5)->Val, last.FindSheet("Bilans")->FindProps(3, 5)->Val);
    EXPECT_NE(balance.FindProps(4, 5)->Val, "0");
    EXPECT_EQ(Read(lastYear), bytes);
}

} // namespace
} // namespace bilvor
