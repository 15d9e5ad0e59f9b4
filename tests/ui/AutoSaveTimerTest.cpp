/*
 * Tests the auto-save timer over a document session opened in a temporary folder. The fixture
 * builds the session from fake ports and the timer on top of it. Start opens a document and writes
 * the auto-save settings before starting the timer, Change modifies the workbook, and Saved looks
 * for the changed company name in the file on disk. Tick is called directly rather than waiting
 * out the period.
 */
#include "editor/shell/ui/AutoSaveTimer.h"

#include "editor/base/FileIo.h"
#include "editor/shell/Settings.h"

#include "FakePorts.h"
#include "TempFolder.h"

#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace bilvor {
namespace {

const std::string kFixture = BILVOR_SOURCE_DIR "/tests/document/fixtures/every-record.spfg4";

std::string Read(const std::string& path) {
    std::string error;
    // A read failure gives "<error>" instead of throwing, so later comparisons simply fail.
    return ReadFileBytes(path, error).value_or("<" + error + ">");
}

class AutoSaveTimer : public ::testing::Test {
protected:
    // Session must be built before Timer, which takes it; the member order below keeps that.
    AutoSaveTimer() : Session(Prompts, Store, Progress, Clock, Hooks), Timer(Session, Store) {
        EXPECT_TRUE(WriteFileAtomically(Folder.Path("bilans.spfg4"), Read(kFixture)).Ok());
        EXPECT_TRUE(WriteFileAtomically(Folder.Path("empty4.spfg4"), Read(kFixture)).Ok());
    }
    void Start(const std::vector<std::string>& arguments, bool autoSave) {
        ASSERT_EQ(Session.FirstActivation(arguments, Folder.Root()), TDocumentSession::EStart::Continue);
        ASSERT_TRUE(Session.HasDocument());
        // The settings are written before Timer.Start, and the first test then finds the 7-minute
        // period on the timer.
        TSettings settings(Store, "VardexJmikro");
        settings.SetAutoSave(autoSave);
        settings.SetAutoSavePeriod(7);
        Timer.Start();
    }
    void Change() {
        Session.Workbook().General.Firma = "Zmieniona";
        Session.MarkModified();
    }
    bool Saved() const {
        return Read(Folder.Path("bilans.spfg4")).find("[Firma=Zmieniona]") != std::string::npos;
    }

    TTempFolder Folder;
    TScriptedPrompts Prompts;
    TMemorySettingsStore Store;
    TRecordingProgress Progress;
    TFixedClock Clock{TDate{2025, 3, 14}};
    TDocumentHooks Hooks;
    TDocumentSession Session;
    TAutoSaveTimer Timer;
};

TEST_F(AutoSaveTimer, SavesAModifiedDocumentEveryPeriod) {
    Start({"open", "4", Folder.Path("bilans.spfg4")}, true);
    EXPECT_TRUE(Timer.IsActive());
    EXPECT_EQ(Timer.IntervalMinutes(), 7);
    Timer.Tick();
    EXPECT_FALSE(Saved()) << "nothing changed, nothing to save";
    Change();
    Timer.Tick();
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(Session.DocumentClean());
    Timer.Stop();
    EXPECT_FALSE(Timer.IsActive());
}

TEST_F(AutoSaveTimer, StaysOffUnlessSwitchedOn) {
    Start({"open", "4", Folder.Path("bilans.spfg4")}, false);
    EXPECT_FALSE(Timer.IsActive());
}

TEST_F(AutoSaveTimer, NeverAsksForAFileName) {
    Start({"new", "4"}, true);
    Change();
    Timer.Tick(); // a file dialog here would throw from the scripted prompts
    EXPECT_TRUE(Prompts.Log.empty());
    EXPECT_FALSE(Session.DocumentClean());
}

TEST_F(AutoSaveTimer, WaitsWhileADialogIsOpen) {
    Start({"open", "4", Folder.Path("bilans.spfg4")}, true);
    Change();
    // Starts true, so the check fails if the timer callback never runs.
    bool savedDuringDialog = true;
    QMessageBox box;
    // The callback runs inside box.exec's event loop, so the tick happens while a dialog is open.
    QTimer::singleShot(0, [&] {
        Timer.Tick();
        savedDuringDialog = Saved();
        box.close();
    });
    box.exec();
    EXPECT_FALSE(savedDuringDialog);
    Timer.Tick();
    EXPECT_TRUE(Saved());
}

} // namespace
} // namespace bilvor
