/*
 * Tests for TMainWindow run through fake ports: scripted prompts that answer questions and file
 * dialogs in the order queued, a shell that records opened and started programs, a recording
 * progress and an in-memory settings store. TWindowFixture builds the window from command-line
 * style arguments ("open", kind number, path) with its editor folder "mm" inside a temporary
 * program folder. FirstActivation must follow construction, since that is when the file is loaded.
 * Tests then trigger commands through the menu bar, the command table or shortcuts, and check the
 * caption, the view, the session, the stored settings and the prompt log.
 */
#include "editor/shell/ui/MainWindow.h"
#include "FakePorts.h"
#include "TempFolder.h"
#include "TestDocument.h"
#include "editor/base/FileIo.h"
#include "editor/document/DocumentWriter.h"
#include "editor/document/StatementKind.h"
#include "editor/editing/RowHiding.h"
#include "editor/editing/ui/FindWindow.h"
#include "editor/editing/ui/HidingPanel.h"
#include "editor/shell/RecentFiles.h"
#include "editor/shell/ui/FormulaBarWidget.h"
#include "editor/shell/ui/OptionsDialog.h"
#include "editor/shell/ui/SheetModel.h"
#include "editor/shell/ui/SheetView.h"
#include "editor/shell/ui/StatusStrip.h"
#include "editor/shell/ui/WorkbookView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace bilvor {
namespace {

// Writes a two-sheet statement of kind 4 and returns its path.
std::string WriteStatement(const TTempFolder& folder, const std::string& name) {
    // Props and Cell take the column first and then the row, while the sheet model takes the row
    // first: Props(3, 2) is shown at model index(2, 3).
    TWorkbook book;
    AddMicroSheets(book, 5, 4);
    // The placeholder in braces is shown replaced by a date in the opened window, as
    // OpensTheFileOfTheCommandLine checks.
    book.Sheet(0).Props(2, 2).Text1 = "Stan na {DZIENA}";
    TCellProps& amount = book.Sheet(0).Props(3, 2);
    // CellFormat 1 with this Val is shown with grouping spaces as 1 234 567,89.
    amount.CellFormat = 1;
    amount.Val = "123456789";
    book.Sheet(0).Cell(3, 2).Text = "1234567,89";
    return WriteMicroDocument(book, folder.Path(name));
}

// The command of a menu by its caption without the mnemonic's "&".
QAction* MenuAction(QMainWindow& window, const QString& caption) {
    // Only one level deep: each top-level menu's own actions are searched, every "&" is dropped
    // before comparing, and the first match wins; nullptr means no menu offers that caption.
    for (QAction* menu : window.menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (QString(action->text()).remove(u'&') == caption)
                return action;
    return nullptr;
}

struct TWindowFixture {
    TScriptedPrompts Prompts;
    TRecordingShell Shell;
    TRecordingProgress Progress;
    TMemorySettingsStore Settings;
    TTempFolder Folder;
    std::unique_ptr<TMainWindow> Window;

    // FirstActivation loads the file named by the arguments, so tests may change Settings or write
    // files before calling Start but not after.
    void Start(std::vector<std::string> arguments) {
        Window = std::make_unique<TMainWindow>(Settings, std::move(arguments), Folder.Path("mm"),
                                               TMainWindowPorts{&Prompts, &Shell, &Progress});
        Window->FirstActivation();
    }
    int ListedSheets() const { return Window->View()->SheetNodeCount(); }
};

TEST(MainWindow, OpensTheFileOfTheCommandLine) {
    TWindowFixture f;
    const std::string path = WriteStatement(f.Folder, "bilans.spfg4");
    // Kind 4 with this path, so the caption carries the micro edition's name and the full path.
    f.Start({"open", "4", path});
    EXPECT_EQ(f.Window->windowTitle().toStdString(), "Vardex J-Mikro - " + path);
    EXPECT_EQ(f.Window->Session().CurrentFile(), path);
    ASSERT_EQ(f.ListedSheets(), 2);
    EXPECT_EQ(f.Window->View()->NodeCaption(2).toStdString(), SheetTitle("RZiS_1", "", false));
    const TSheetModel* model = f.Window->View()->Page(0)->SheetModel();
    EXPECT_EQ(model->data(model->index(2, 2)).toString(), QStringLiteral("Stan na 31.12.2024"));
    EXPECT_EQ(model->data(model->index(2, 3)).toString(), QStringLiteral("1 234 567,89"));
    // The load must report progress, and its first event names the opening and the file's name
    // without its folder.
    ASSERT_FALSE(f.Progress.Events.empty());
    EXPECT_EQ(f.Progress.Events.front().rfind("start Otwieranie | Otwieram plik: bilans.spfg4", 0), 0u)
        << f.Progress.Events.front();
    EXPECT_TRUE(MenuAction(*f.Window, QStringLiteral("Zapisz"))->isEnabled());
    // An opening without problems asks and tells the user nothing.
    EXPECT_TRUE(f.Prompts.Log.empty());
}

TEST(MainWindow, OpeningAStatementOfAnotherKindTakesItsKind) {
    TWindowFixture f;
    std::string error;
    // A small-kind document is forged from a micro one by swapping the version marker, which is 23
    // characters long.
    std::string small = ReadFileBytes(WriteStatement(f.Folder, "mala.spfg3"), error).value_or("");
    ASSERT_NE(small.find("[documentversion=Mikro]"), std::string::npos);
    small.replace(small.find("[documentversion=Mikro]"), 23, "[documentversion=Male]");
    ASSERT_TRUE(WriteFileAtomically(f.Folder.Path("mala.spfg3"), small).Ok());
    f.Start({"open", "3", f.Folder.Path("mala.spfg3")});
    ASSERT_EQ(f.Window->windowTitle().toStdString(), "Vardex J-Mała - " + f.Folder.Path("mala.spfg3"));

    const std::string micro = WriteStatement(f.Folder, "mikro.spfg4");
    // The next file dialog answers with this path, so the Open command loads it without real
    // interaction.
    f.Prompts.Files = {micro};
    MenuAction(*f.Window, QStringLiteral("Otwórz..."))->trigger();
    // The kind follows the opened file, not the kind named on the command line.
    EXPECT_EQ(f.Window->windowTitle().toStdString(), "Vardex J-Mikro - " + micro);
    const std::string saved = f.Folder.Path("zapisany.spfg4");
    f.Prompts.Files = {saved};
    MenuAction(*f.Window, QStringLiteral("Zapisz jako..."))->trigger();
    // Save As offers the extension of the kind now open, and the saved file carries the micro
    // marker at byte offset 19.
    EXPECT_EQ(f.Prompts.Log.back().Dialog.DefaultExtension, "spfg4");
    EXPECT_EQ(ReadFileBytes(saved, error).value_or("").find("[documentversion=Mikro]"), 19u);
    // The last file is remembered under the micro kind's settings section.
    EXPECT_EQ(f.Settings.ReadOr("VardexJmikro", "LastFile", ""), saved);
    EXPECT_TRUE(f.Prompts.Texts("message").empty());
}

TEST(MainWindow, CaptionMarksUnsavedChangesAndOpenedFilesAreRecent) {
    TWindowFixture f;
    const std::string path = WriteStatement(f.Folder, "bilans.spfg4");
    f.Start({"open", "4", path});
    // Opening adds the file to the recent list read from the same settings store.
    EXPECT_EQ(ReadRecentFiles(f.Settings), std::vector<std::string>{path});
    f.Window->Session().MarkModified();
    // An unsaved change appends " *" to the caption, and saving takes it off again.
    EXPECT_EQ(f.Window->windowTitle().toStdString(), "Vardex J-Mikro - " + path + " *");
    MenuAction(*f.Window, QStringLiteral("Zapisz"))->trigger();
    EXPECT_EQ(f.Window->windowTitle().toStdString(), "Vardex J-Mikro - " + path);
}

TEST(MainWindow, EveryMenuAndCommandHasAMnemonic) {
    TWindowFixture f;
    f.Start({"open", "4", WriteStatement(f.Folder, "bilans.spfg4")});
    // Each top-level menu needs an "&" in its title; within a menu, the letter after "&" must
    // differ case-insensitively between commands, and separators are skipped.
    for (QAction* menu : f.Window->menuBar()->actions()) {
        EXPECT_TRUE(menu->text().contains(u'&')) << menu->text().toStdString();
        QStringList keys;
        for (QAction* action : menu->menu()->actions()) {
            if (action->isSeparator())
                continue;
            const QString text = action->text();
            const qsizetype amp = text.indexOf(u'&');
            // The "&" must be followed by a letter; this assert ends the whole test at the first
            // command without a mnemonic.
            ASSERT_TRUE(amp >= 0 && amp + 1 < text.size()) << text.toStdString();
            const QString key = text.mid(amp + 1, 1).toLower();
            EXPECT_FALSE(keys.contains(key)) << "two commands of one menu share " << key.toStdString();
            keys << key;
        }
    }
}

TEST(MainWindow, MenusOfferEveryCommandOfTheTableAsItsStateAllows) {
    TWindowFixture f;
    f.Start({"open", "4", WriteStatement(f.Folder, "bilans.spfg4")});
    // Every command in the table must have an action; visible ones must be reachable by caption,
    // and invisible ones must not be found in any menu.
    for (const TCommandInfo& info : CommandTable()) {
        QAction* action = f.Window->Action(info.Command);
        ASSERT_NE(action, nullptr) << info.Caption;
        EXPECT_EQ(MenuAction(*f.Window, QString(action->text()).remove(u'&')),
                  info.Invisible ? nullptr : action)
            << info.Caption;
        // The sheet shown is one of the template's, neither a user sheet nor a note, the summing
        // calculator waits for an amount cell to be selected, and nothing has been done yet to take back.
        EXPECT_EQ(action->isEnabled(), !(info.Requires & (kUserSheet | kNoteSheet)) &&
                                           info.Command != ECommand::SummingCalculator &&
                                           info.Command != ECommand::Undo)
            << info.Caption;
    }
    // No is queued in case closing asks a question; after closing, the document commands go grey
    // while Open stays available.
    f.Prompts.Answers = {TPrompts::EAnswer::No};
    f.Window->Action(ECommand::Close)->trigger();
    for (ECommand command : {ECommand::Save, ECommand::Lock, ECommand::BalanceCheck, ECommand::GeneralData})
        EXPECT_FALSE(f.Window->Action(command)->isEnabled()) << CommandInfo(command).Caption;
    EXPECT_TRUE(f.Window->Action(ECommand::Open)->isEnabled());
}

TEST(MainWindow, LockingStopsTypingAndUnlockingAsksFirst) {
    TWindowFixture f;
    f.Start({"open", "4", WriteStatement(f.Folder, "bilans.spfg4")});
    TWorkbook& book = f.Window->Session().Workbook();
    // Made editable directly in the session's workbook, so the lock's effect on an editable cell
    // can be seen.
    book.Sheet(0).Props(3, 2).Editable = true;
    const TSheetModel* model = f.Window->View()->Page(0)->SheetModel();
    const QModelIndex amount = model->index(2, 3);
    ASSERT_TRUE(model->flags(amount).testFlag(Qt::ItemIsEditable));
    QAction* lock = f.Window->Action(ECommand::Lock);
    // Locking records TAK in the document's variables and turns editing off everywhere: model
    // flags, view triggers and the formula bar. It also counts as an unsaved change.
    lock->trigger();
    EXPECT_EQ(book.Variables.Get("SprawozdanieZamkniete"), "TAK");
    EXPECT_TRUE(lock->isChecked());
    EXPECT_EQ(QString(lock->text()).remove(u'&'), QStringLiteral("Odblokuj sprawozdanie"));
    EXPECT_FALSE(model->flags(amount).testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(f.Window->View()->Page(0)->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(f.Window->FormulaBar()->Editor()->isReadOnly());
    EXPECT_FALSE(f.Window->Session().DocumentClean());

    // Unlocking asks first; No keeps the lock and the checked state, and only Yes stores NIE and
    // restores editing.
    f.Prompts.Answers = {TPrompts::EAnswer::No};
    lock->trigger();
    EXPECT_EQ(f.Prompts.Texts("ask").back(), "Czy na pewno chcesz odblokować sprawozdanie?");
    EXPECT_TRUE(lock->isChecked());
    f.Prompts.Answers = {TPrompts::EAnswer::Yes};
    lock->trigger();
    EXPECT_FALSE(lock->isChecked());
    EXPECT_EQ(book.Variables.Get("SprawozdanieZamkniete"), "NIE");
    EXPECT_TRUE(model->flags(amount).testFlag(Qt::ItemIsEditable));
}

TEST(MainWindow, ALockedStatementOpensWithEditingOff) {
    TWindowFixture f;
    TWorkbook book;
    AddMicroSheets(book, 5, 4);
    // The locked state comes only from the stored variable, so loading it must check Lock and turn
    // editing off on every page.
    book.Variables.Set("SprawozdanieZamkniete", "TAK");
    f.Start({"open", "4", WriteMicroDocument(book, f.Folder.Path("zamkniete.spfg4"))});
    EXPECT_TRUE(f.Window->Action(ECommand::Lock)->isChecked());
    // Page returns null past the last page, which ends the loop.
    for (int index = 0; TSheetView* page = f.Window->View()->Page(index); ++index)
        EXPECT_EQ(page->editTriggers(), QAbstractItemView::NoEditTriggers) << index;
}

TEST(MainWindow, UnreadableFileLeavesAnEmptyUsableWindow) {
    const TTempFolder files;
    const std::string missing = files.Path("brak.spfg4");
    const std::string notADocument = files.Path("tekst.spfg4");
    // A file that exists but is plain text fails the same way as a missing file.
    ASSERT_TRUE(WriteFileAtomically(notADocument, "zwykły tekst\r\n").Ok());
    for (const std::string& path : {missing, notADocument}) {
        // Each path gets a fresh fixture, so nothing from the first failure carries into the
        // second.
        TWindowFixture f;
        f.Start({"open", "4", path});
        EXPECT_EQ(f.ListedSheets(), 0) << path;
        // -1 marks that no sheet is shown.
        EXPECT_EQ(f.Window->View()->CurrentSheet(), -1) << path;
        EXPECT_TRUE(f.Window->Session().CurrentFile().empty()) << path;
        EXPECT_EQ(f.Window->windowTitle(), QStringLiteral("Vardex J-Mikro")) << path;
        ASSERT_FALSE(f.Prompts.Log.empty()) << path;
        // The failure is told with the error icon, and commands that need a document stay
        // disabled.
        EXPECT_EQ(f.Prompts.Log.back().Icon, TPrompts::EIcon::Error) << path;
        EXPECT_FALSE(MenuAction(*f.Window, QStringLiteral("Zapisz"))->isEnabled()) << path;
        EXPECT_FALSE(MenuAction(*f.Window, QStringLiteral("Dane ogólne"))->isEnabled()) << path;
        // The window goes on working: a readable file opens afterwards.
        f.Prompts.Files.push_back(WriteStatement(f.Folder, "drugi.spfg4"));
        MenuAction(*f.Window, QStringLiteral("Otwórz..."))->trigger();
        EXPECT_EQ(f.ListedSheets(), 2) << path;
    }
}

// Progress that gives the user a moment at every step of a load, as the progress window does.
class TUserActsDuringLoad : public TNullProgress {
public:
    // Must be set before a load starts, since Step calls it unconditionally.
    std::function<void()> OnStep;
    void Step(int) override { OnStep(); }
};

TEST(MainWindow, CommandsWaitWhileAFileLoads) {
    TScriptedPrompts prompts;
    TRecordingShell shell;
    TUserActsDuringLoad progress;
    TMemorySettingsStore settings;
    TTempFolder folder;
    const std::string path = WriteStatement(folder, "bilans.spfg4");
    // Built directly instead of through the fixture, because the progress here is the interfering
    // one.
    TMainWindow window(settings, {"open", "4", path}, folder.Path("mm"),
                       TMainWindowPorts{&prompts, &shell, &progress});
    window.show();
    int steps = 0;
    bool closed = false;
    // At every load step, Open, Quit and a window close are attempted; the load must refuse them
    // all. The empty prompt log shows that no file dialog was even shown.
    progress.OnStep = [&] {
        ++steps;
        MenuAction(window, QStringLiteral("Otwórz..."))->trigger();
        MenuAction(window, QStringLiteral("Zakończ"))->trigger();
        // Once a close has succeeded it is not tried again, so closed records whether any close
        // got through.
        closed = closed || window.close();
    };
    window.FirstActivation();
    EXPECT_GT(steps, 0);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(prompts.Log.empty());
    EXPECT_EQ(window.View()->SheetNodeCount(), 2);
    EXPECT_EQ(window.Session().CurrentFile(), path);
    // After the load, closing works again.
    EXPECT_TRUE(window.close());
}

TEST(MainWindow, CloseButtonAsksThroughCanClose) {
    TWindowFixture f;
    f.Start({"open", "4", WriteStatement(f.Folder, "bilans.spfg4")});
    f.Window->show();
    f.Window->Session().MarkModified();

    // Cancel on the save question keeps the window open and stores no geometry; No closes without
    // saving and stores it.
    f.Prompts.Answers = {TPrompts::EAnswer::Cancel};
    EXPECT_FALSE(f.Window->close());
    EXPECT_TRUE(f.Window->isVisible());
    EXPECT_EQ(f.Prompts.Texts("ask").back(), "Czy zapisać zmiany w pliku bilans.spfg4?");
    EXPECT_FALSE(f.Settings.Read("Bilvor", "GeometriaOkna"));

    f.Prompts.Answers = {TPrompts::EAnswer::No};
    EXPECT_TRUE(f.Window->close());
    EXPECT_FALSE(f.Window->isVisible());
    EXPECT_TRUE(f.Settings.Read("Bilvor", "GeometriaOkna"));
}

TEST(MainWindow, WindowSizeIsRemembered) {
    TMemorySettingsStore settings;
    {
        TWindowFixture f;
        f.Start({"open", "4", WriteStatement(f.Folder, "a.spfg4")});
        f.Window->resize(812, 534);
        f.Window->show();
        ASSERT_TRUE(f.Window->close());
        // Settings are copied out before the first fixture and its window are destroyed, and are
        // handed to the second before its Start reads them.
        settings = f.Settings;
    }
    TWindowFixture again;
    again.Settings = settings;
    again.Start({"open", "4", WriteStatement(again.Folder, "a.spfg4")});
    EXPECT_EQ(again.Window->size(), QSize(812, 534));
}

TEST(MainWindow, ReturnToStartWindowStartsTheLauncherAndEnds) {
    TWindowFixture f;
    f.Start({"open", "4", WriteStatement(f.Folder, "bilans.spfg4")});
    f.Window->show();
    // The first answer, No, declines the return, so nothing is started and the document stays
    // loaded.
    f.Prompts.Answers = {TPrompts::EAnswer::No};
    MenuAction(*f.Window, QStringLiteral("Powrót do okna głównego"))->trigger();
    EXPECT_TRUE(f.Shell.Started.empty());
    EXPECT_TRUE(f.Window->isVisible());
    EXPECT_EQ(f.ListedSheets(), 2);

    f.Prompts.Answers = {TPrompts::EAnswer::Yes};
    MenuAction(*f.Window, QStringLiteral("Powrót do okna głównego"))->trigger();
    ASSERT_EQ(f.Shell.Started.size(), 1u);
    // The start program is looked for in the program folder, the parent of the editor folder "mm",
    // and is started without arguments.
    EXPECT_EQ(f.Shell.Started[0].Program, f.Folder.Path("Bilvorstart"));
    EXPECT_TRUE(f.Shell.Started[0].Arguments.empty());
    // After starting it, the window hides and unloads its sheets.
    EXPECT_FALSE(f.Window->isVisible());
    EXPECT_EQ(f.ListedSheets(), 0);
}

TEST(MainWindow, FewerThanTwoArgumentsEndTheProgram) {
    TWindowFixture f;
    // Built directly with only one argument; the window must end by hiding itself, without any
    // message.
    f.Window =
        std::make_unique<TMainWindow>(f.Settings, std::vector<std::string>{"open"}, f.Folder.Path("mm"),
                                      TMainWindowPorts{&f.Prompts, &f.Shell, &f.Progress});
    f.Window->show();
    // The event loop runs until the window hides; qWaitFor gives up after its default timeout, and
    // the next check then fails.
    QTest::qWaitFor([&] { return !f.Window->isVisible(); });
    EXPECT_FALSE(f.Window->isVisible());
    EXPECT_TRUE(f.Prompts.Log.empty());
}

TEST(MainWindow, ShortcutsReachTheCommands) {
    TWindowFixture f;
    const std::string path = WriteStatement(f.Folder, "bilans.spfg4");
    f.Start({"open", "4", path});
    f.Window->show();
    // Shortcuts only reach an active window, so the test waits for activation first.
    QApplication::setActiveWindow(f.Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window.get()));
    f.Window->Session().MarkModified();
    QTest::keyClick(f.Window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(f.Window->Session().DocumentClean());
    std::string error;
    // Saving over an existing file leaves a .BAK copy beside it, named after the file without its
    // extension.
    EXPECT_TRUE(ReadFileBytes(f.Folder.Path("bilans.BAK"), error)) << error;

    // An empty answer stands for a cancelled dialog; one logged open-file request shows that
    // Ctrl+O reached Open.
    f.Prompts.Files.push_back(std::nullopt); // Ctrl+O, then cancel the dialog
    QTest::keyClick(f.Window.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(f.Prompts.Texts("open file").size(), 1u);
    // The filter alternates description and patterns, separated by "|".
    EXPECT_EQ(
        f.Prompts.Log.back().Dialog.Filter,
        "Dokument programu Vardex|*.spfg4|Sprawozdania wszystkich rodzajów|*.spfg1;*.spfg3;*.spfg4;*.spfg5"
        "|e-Sprawozdanie złożone w KRS (XML)|*.xml;*.xades");

    QTest::keyClick(f.Window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(f.Window->isVisible());
}

// Answers the options dialog once it is shown: unticks the boxes named, sets the automatic save.
void AnswerOptionsDialog(const QStringList& untick, int autoSaveMinutes) {
    // A zero-delay single shot runs once the event loop spins, which is inside the dialog's own
    // modal loop; so this must be called before the command that shows the dialog.
    QTimer::singleShot(0, [untick, autoSaveMinutes] {
        auto* dialog = qobject_cast<TOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog) << "the options dialog is not shown";
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            if (untick.contains(box->text()))
                box->setChecked(false);
        // Automatic saving is always switched on, whatever is unticked, and its period is set in
        // minutes.
        dialog->AutoSaveBox()->setChecked(true);
        dialog->AutoSaveMinutes()->setValue(autoSaveMinutes);
        dialog->accept();
    });
}

TEST(MainWindow, OptionsAreStoredAndTakeEffect) {
    TWindowFixture f;
    f.Start({"open", "4", WriteStatement(f.Folder, "bilans.spfg4")});
    ASSERT_TRUE(f.Window->Session().DocumentClean());
    EXPECT_FALSE(f.Window->AutoSave().IsActive()) << "automatic saving is off until switched on";
    QAction* options = MenuAction(*f.Window, QStringLiteral("Opcje"));
    ASSERT_TRUE(options);
    AnswerOptionsDialog({"Pokazuj ostrzeżenie przed edycją komórki", "Drukuj kolumnę za rok ubiegły",
                         "Przeliczaj formuły automatycznie"},
                        20);
    options->trigger();
    // Only the unticked warning becomes nie; the row-delete warning, not in the list, stays tak.
    EXPECT_EQ(f.Settings.ReadOr("VardexJmikro", "ShowWarning", ""), "nie");
    EXPECT_EQ(f.Settings.ReadOr("VardexJmikro", "ShowWarningRowDelete", ""), "tak");
    EXPECT_EQ(f.Settings.ReadOr("VardexJmikro", "AutoSave", ""), "tak");
    EXPECT_EQ(f.Settings.ReadOr("VardexJmikro", "AutoSavePeriod", ""), "20");
    // The previous-year printing option is stored in the document's variables, not in the
    // settings, which is why the document becomes unsaved.
    EXPECT_EQ(f.Window->Session().Workbook().Variables.Get("DrukujKolumnyZaRokUbiegly"), "NIE");
    EXPECT_FALSE(f.Window->Session().DocumentClean()) << "a changed document option is a change to save";
    EXPECT_FALSE(f.Window->SessionOptions().AutoRecalculate);
    EXPECT_TRUE(f.Window->AutoSave().IsActive());
    EXPECT_EQ(f.Window->AutoSave().IntervalMinutes(), 20);

    f.Prompts.Answers = {TPrompts::EAnswer::No};
    // No is queued for a question on closing; closing the document must also stop the
    // automatic-save timer.
    MenuAction(*f.Window, QStringLiteral("Zamknij"))->trigger();
    EXPECT_FALSE(f.Window->AutoSave().IsActive()) << "closing the document stops automatic saving";
}

TEST(MainWindow, ALoadSwitchesRecalculationOnAndFillsTheDataPath) {
    TWindowFixture f;
    // AutoSave is stored without a period, so the load falls back to 15 minutes.
    f.Settings.Write("VardexJmikro", "AutoSave", "tak");
    f.Start({"open", "4", WriteStatement(f.Folder, "bilans.spfg4")});
    EXPECT_TRUE(f.Window->AutoSave().IsActive());
    EXPECT_EQ(f.Window->AutoSave().IntervalMinutes(), 15);
    EXPECT_TRUE(f.Window->SessionOptions().AutoRecalculate);
    const std::string dataPath = f.Settings.ReadOr("VardexJmikro", "DataPath", "");
    // The data path must be a folder ending in /Sprawozdania with something in front of it, not
    // the bare suffix.
    EXPECT_TRUE(dataPath.size() > std::string("/Sprawozdania").size() && dataPath.ends_with("/Sprawozdania"))
        << dataPath;
}

// Copies a delivered example into the fixture's folder and opens it.
void OpenExample(TWindowFixture& f, const std::string& file, const std::string& kind) {
    const std::string path = f.Folder.Path(file);
    // Copied so that the test never changes the delivered example.
    std::filesystem::copy_file(BILVOR_SOURCE_DIR "/data/examples/" + file, path);
    f.Start({"open", kind, path});
    // This assert only ends the helper; the calling test goes on.
    ASSERT_TRUE(f.Window->Session().HasDocument());
}

TEST(MainWindow, TheTreeNamesTheStatementAndTheButtonsStepBetweenItsSheets) {
    TWindowFixture f;
    OpenExample(f, "przyklad1.spfg1", "1");
    TWorkbookView& view = *f.Window->View();
    const TWorkbook& book = f.Window->Session().Workbook();
    EXPECT_EQ(view.NodeCaption(0).toStdString(),
              "Sprawozdanie finansowe (jednostki " + f.Window->Session().Kind().KindWord + ")");
    int enabled = 0;
    int first = -1;
    int last = -1;
    // Only enabled sheets get a tree node, and first and last hold the first and last enabled
    // indices.
    for (int index = 0; index < book.SheetCount(); ++index)
        if (book.Sheet(index).Enabled) {
            ++enabled;
            first = first < 0 ? index : first;
            last = index;
        }
    EXPECT_EQ(view.SheetNodeCount(), enabled);
    EXPECT_LT(enabled, book.SheetCount()) << "the example has sheets that are not part of the statement";
    EXPECT_EQ(view.CurrentSheet(), first) << "the first sheet is shown after a load";

    // Previous on the first sheet and Next on the last sheet both stay where they are.
    f.Window->Action(ECommand::PreviousSheet)->trigger();
    EXPECT_EQ(view.CurrentSheet(), first);
    f.Window->Action(ECommand::NextSheet)->trigger();
    EXPECT_EQ(view.CurrentSheet(), NeighbourSheet(book, first, 1));
    // Sheet names are matched regardless of case: "pasywa" finds "Pasywa".
    EXPECT_TRUE(view.GoToSheetName("pasywa"));
    EXPECT_EQ(book.Sheet(view.CurrentSheet()).Name, "Pasywa");
    EXPECT_TRUE(view.GoToSheet(last));
    f.Window->Action(ECommand::NextSheet)->trigger();
    EXPECT_EQ(view.CurrentSheet(), last);

    QAction* toggle = f.Window->Action(ECommand::ToggleSheetList);
    // The action and the list button stay in step both ways: the action hides the tree and the
    // button shows ">>", and clicking the button shows the tree and checks the action again.
    toggle->trigger();
    EXPECT_EQ(view.ListButton()->text(), QStringLiteral(">>"));
    EXPECT_TRUE(view.SheetTree()->isHidden());
    EXPECT_FALSE(toggle->isChecked());
    view.ListButton()->click();
    EXPECT_EQ(view.ListButton()->text(), QStringLiteral("<<"));
    EXPECT_FALSE(view.SheetTree()->isHidden());
    EXPECT_TRUE(toggle->isChecked());
}

TEST(MainWindow, TheBalanceCheckNamesTheYearThatDiffersAndShowsTheIcon) {
    TWindowFixture f;
    TWorkbook book;
    AddMicroSheets(book, 6, 5);
    TSheet& sheet = book.Sheet(0);
    const struct {
        int Row;
        const char* Text;
        const char* Current;
    } totals[] = {{3, "Aktywa razem", "500"}, {4, "Pasywa razem", "400"}};
    for (const auto& total : totals) {
        sheet.Props(2, total.Row).Text1 = total.Text;
        for (int col : {3, 4}) {
            TCellProps& amount = sheet.Props(col, total.Row);
            amount.CellFormat = 1;
            amount.Val = col == 3 ? total.Current : "100";
            amount.Editable = true;
            // Text is cut to the first digit of Val: "500" is shown as 5,00 and "400" as 4,00,
            // while the previous year shows 1,00 in both rows.
            sheet.Cell(col, total.Row).Text =
                col == 3 ? std::string(total.Current).substr(0, 1) + ",00" : "1,00";
        }
    }
    f.Start({"open", "4", WriteMicroDocument(book, f.Folder.Path("bilans.spfg4"))});
    // The status strip's unbalanced icon is set by the load itself, before any check is run.
    EXPECT_TRUE(f.Window->StatusStrip()->Icons().Unbalanced) << "the icons are set after a load";
    EXPECT_FALSE(f.Window->StatusStrip()->BalanceIcon()->isHidden());
    f.Window->Action(ECommand::BalanceCheck)->trigger();
    EXPECT_EQ(f.Prompts.Texts("message").back(),
              "\nW danych za rok bieżący suma aktywów jest różna od sumy pasywów.");

    TWorkbook& open = f.Window->Session().Workbook();
    // Only the shown text of the liabilities' current total changes, and its Val stays 400; the
    // check passing afterwards shows that it compares the shown texts.
    open.Sheet(0).Cell(3, 4).Text = open.Sheet(0).Cell(3, 3).Text;
    f.Window->Action(ECommand::BalanceCheck)->trigger();
    EXPECT_EQ(f.Prompts.Texts("message").back(), "Suma aktywów jest zgodna z sumą pasywów");
    EXPECT_TRUE(f.Window->StatusStrip()->BalanceIcon()->isHidden());
}

TEST(MainWindow, HidingModeHidesZeroRowsAndShowsThemHighlightedUntilItEnds) {
    TWindowFixture f;
    TWorkbook book;
    AddMicroSheets(book, 5, 7);
    // Rows 4 to 6: only row 5 has a nonzero amount, 7,00.
    for (int row = 4; row < 7; ++row) {
        book.Sheet(0).Props(2, row).Text1 = "pozycja " + std::to_string(row);
        TCellProps& amount = book.Sheet(0).Props(3, row);
        amount.CellFormat = 1;
        amount.Val = row == 5 ? "700" : "0";
        amount.Editable = true;
        book.Sheet(0).Cell(3, row).Text = row == 5 ? "7,00" : "0,00";
    }
    f.Start({"open", "4", WriteMicroDocument(book, f.Folder.Path("zera.spfg4"))});
    TSheetView* page = f.Window->View()->Page(0);
    // Hiding mode opens its panel and turns editing off until the panel closes.
    f.Window->Action(ECommand::HidingMode)->trigger();
    THidingPanel* panel = f.Window->HidingPanel();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(page->editTriggers(), QAbstractItemView::NoEditTriggers);
    panel->HideZeroBox()->click();
    panel->RunButton()->click();
    const TSheet& sheet = f.Window->Session().Workbook().Sheet(0);
    // Running it marks rows 4 and 6 as hidden in the sheet data, which makes the document unsaved.
    EXPECT_TRUE(RowHidden(sheet, 4));
    EXPECT_FALSE(RowHidden(sheet, 5));
    EXPECT_TRUE(RowHidden(sheet, 6));
    EXPECT_FALSE(f.Window->Session().DocumentClean());
    // While the mode is on, hidden rows are seen in the highlight colour.
    EXPECT_FALSE(page->isRowHidden(4));
    EXPECT_EQ(page->SheetModel()->Look(page->model()->index(4, 2)).Fill, TSheetModel::kHiddenRowColour);

    // Closing the panel ends the mode: the view hides rows 4 and 6 for real, and editing comes
    // back.
    panel->CloseButton()->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(page->isRowHidden(4));
    EXPECT_FALSE(page->isRowHidden(5));
    EXPECT_NE(page->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(MainWindow, FindVisitsEveryFoundCellInTurnOnEverySheet) {
    TWindowFixture f;
    OpenExample(f, "przyklad1.spfg1", "1");
    const TWorkbook& book = f.Window->Session().Workbook();
    // The expected visiting order is taken from FindPhrase itself, and the test checks that the
    // window follows it.
    const std::vector<TFindEntry> expected = FindPhrase(book, "Zapasy", false);
    std::set<int> sheets;
    for (const TFindEntry& entry : expected)
        sheets.insert(entry.Sheet);
    ASSERT_GT(sheets.size(), 2u) << "the example names its inventories on several sheets";
    f.Window->Action(ECommand::Find)->trigger();
    TFindWindow* find = f.Window->FindWindow();
    ASSERT_NE(find, nullptr);
    find->PhraseEdit()->setText(QStringLiteral("Zapasy"));
    // One click more than there are hits, so the last click must wrap round to the first hit and
    // show 1 of n.
    for (std::size_t i = 0; i <= expected.size(); ++i) {
        find->NextButton()->click();
        const TFindEntry& want = expected[i % expected.size()];
        const int sheet = f.Window->View()->CurrentSheet();
        const QModelIndex cell = f.Window->View()->Page(sheet)->currentIndex();
        // TFindEntry lists the sheet, then the column, then the row.
        EXPECT_EQ((TFindEntry{sheet, cell.column(), cell.row()}), want) << i;
        EXPECT_EQ(find->StatusLabel()->text().toStdString(),
                  std::to_string(i % expected.size() + 1) + "/" + std::to_string(expected.size()));
    }
    // From the first hit, Previous wraps round to the last one.
    find->PreviousButton()->click();
    EXPECT_EQ(find->StatusLabel()->text().toStdString(),
              std::to_string(expected.size()) + "/" + std::to_string(expected.size()));
    // A phrase with no hits shows the not-found text and disables Previous.
    find->PhraseEdit()->setText(QStringLiteral("nie ma takiej frazy"));
    find->NextButton()->click();
    EXPECT_EQ(find->StatusLabel()->text(), QStringLiteral("Nie znaleziono szukanej frazy."));
    EXPECT_FALSE(find->PreviousButton()->isEnabled());
}

} // namespace
} // namespace bilvor
