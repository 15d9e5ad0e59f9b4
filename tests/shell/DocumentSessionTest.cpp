/*
 * Drives TDocumentSession end to end against real files in a temporary folder, with scripted
 * prompts, in-memory settings, a recording progress sink, a fixed clock and hooks that log each
 * callback. The fixture writes one statement file twice, once as the kind-4 template and once as
 * an ordinary statement, so the template path and the open path run on the same content. Prompts
 * answer from queues: Answers for questions and Files for file dialogs, taken in the order queued,
 * and every shown prompt is recorded in Log. The tests cover the first activation, how a file's
 * own kind wins over the editor's, captions and recent files, the questions asked before closing,
 * backups, failed or refused saves, damaged and foreign-locked files, and opening a filed XML.
 */
#include "editor/shell/DocumentSession.h"
#include "editor/base/FileIo.h"
#include "editor/base/FileLock.h"
#include "editor/base/Text.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"
#include "editor/esprawozdanie/ExportInput.h"
#include "editor/esprawozdanie/XmlDocumentWriter.h"
#include "editor/esprawozdanie/XmlStatementReader.h"
#include "editor/shell/RecentFiles.h"

#include "FakePorts.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace bilvor {
namespace {

// A statement file holding every record type. It has three sheets and a documentversion record of
// Mikro, which later tests replace or cut.
const std::string kFixture = BILVOR_SOURCE_DIR "/tests/document/fixtures/every-record.spfg4";
// The fixed clock's day, which a new statement and an emptied workbook take as their preparation
// date.
const TDate kToday{2025, 3, 14};

// Logs each hook by name in call order. FillAnswers is what the fill-new and next-period hooks
// return; when true, the statement starts modified.
class TRecordingHooks : public TDocumentHooks {
public:
    std::vector<std::string> Calls;
    bool FillAnswers = false;

    void RecalculateWorkbook(TDocumentSession&) override { Calls.push_back("recalculate"); }
    void AfterLoad(TDocumentSession&) override { Calls.push_back("after load"); }
    void ClearUndo() override { Calls.push_back("clear undo"); }
    bool FillNewStatement(TDocumentSession&) override {
        Calls.push_back("fill new");
        return FillAnswers;
    }
    bool CreateNextPeriod(TDocumentSession&) override {
        Calls.push_back("next period");
        return FillAnswers;
    }
    void DocumentClosing() override { Calls.push_back("closing"); }
    // Records the session's clean state at each report, so a test can count how often the state
    // changed.
    void CleanChanged(TDocumentSession& session) override { CleanStates.push_back(session.DocumentClean()); }
    // Records each caption and, once Prompts is set, how many messages had been shown by then.
    // This tells whether the caption changed before or after a message.
    void CaptionChanged(TDocumentSession& session) override {
        Captions.push_back(session.Caption());
        if (Prompts)
            MessagesAtCaption.push_back(Prompts->Log.size());
    }
    std::vector<bool> CleanStates;
    std::vector<std::string> Captions;
    // How many messages had been shown when each caption was set.
    const TScriptedPrompts* Prompts = nullptr;
    std::vector<std::size_t> MessagesAtCaption;
};

// A missing or unreadable file reads as its error text in angle brackets, so comparisons with real
// content fail instead of stopping the test.
std::string Read(const std::string& path) {
    std::string error;
    return ReadFileBytes(path, error).value_or("<" + error + ">");
}

// Binary mode keeps the CRLF line ends and raw bytes the reader expects.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// An editor folder with the kind-4 template and a statement file beside it.
class DocumentSessionTest : public ::testing::Test {
protected:
    // The name empty4.spfg4 is what marks the template file, which new and create start from.
    // Session is declared last, so the ports it is given already exist when it is built.
    DocumentSessionTest() : Session(Prompts, Settings, Progress, Clock, Hooks) {
        Write(Editor("empty4.spfg4"), Read(kFixture));
        Write(Editor("bilans.spfg4"), Read(kFixture));
    }
    std::string Editor(const std::string& name) const { return Folder.Path(name); }
    // Clears the log and hook calls after opening, so that a test checks only what its own steps
    // cause.
    void OpenStatement() {
        ASSERT_EQ(Session.FirstActivation({"open", "4", Editor("bilans.spfg4")}, Folder.Root()),
                  TDocumentSession::EStart::Continue);
        ASSERT_TRUE(Session.HasDocument());
        Prompts.Log.clear();
        Hooks.Calls.clear();
    }

    TTempFolder Folder;
    TScriptedPrompts Prompts;
    TMemorySettingsStore Settings;
    TRecordingProgress Progress;
    TFixedClock Clock{kToday};
    TRecordingHooks Hooks;
    TDocumentSession Session;
};

// Each case uses a fresh session and hooks but the shared settings. Loading calls clear undo, then
// after load, then recalculate. New adds fill new after those calls, while create skips
// recalculation and calls next period. An unknown action keeps the program running with no
// document. A second activation is always ignored.
TEST_F(DocumentSessionTest, FirstActivationCommands) {
    struct {
        const char* Name;
        std::vector<std::string> Arguments;
        bool Filled;
        TDocumentSession::EStart Start;
        bool Loaded;
        std::string CurrentFile;
        bool Clean;
        std::vector<std::string> Calls;
    } cases[] = {
        {"too few arguments", {"open"}, false, TDocumentSession::EStart::EndProgram, false, "", true, {}},
        {"open by full path",
         {"open", "4", Editor("bilans.spfg4")},
         false,
         TDocumentSession::EStart::Continue,
         true,
         Editor("bilans.spfg4"),
         true,
         {"clear undo", "after load", "recalculate"}},
        {"open a bare name from the editor folder",
         {"open", "4", "bilans.spfg4"},
         false,
         TDocumentSession::EStart::Continue,
         true,
         Editor("bilans.spfg4"),
         true,
         {"clear undo", "after load", "recalculate"}},
        {"unknown action",
         {"Open", "4", Editor("bilans.spfg4")},
         false,
         TDocumentSession::EStart::Continue,
         false,
         "",
         true,
         {}},
        {"new from the template, answers applied",
         {"new", "4"},
         true,
         TDocumentSession::EStart::Continue,
         true,
         "",
         false,
         {"clear undo", "after load", "recalculate", "fill new"}},
        {"new from the template, dialog left",
         {"new", "4"},
         false,
         TDocumentSession::EStart::Continue,
         true,
         "",
         true,
         {"clear undo", "after load", "recalculate", "fill new"}},
        {"create from last year, not recalculated on load",
         {"create", "4", Editor("bilans.spfg4")},
         true,
         TDocumentSession::EStart::Continue,
         true,
         "",
         false,
         {"clear undo", "after load", "next period"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingHooks hooks;
        hooks.FillAnswers = c.Filled;
        TScriptedPrompts prompts;
        TDocumentSession session(prompts, Settings, Progress, Clock, hooks);
        EXPECT_EQ(session.FirstActivation(c.Arguments, Folder.Root()), c.Start);
        EXPECT_EQ(session.HasDocument(), c.Loaded);
        EXPECT_EQ(session.CurrentFile(), c.CurrentFile);
        EXPECT_EQ(session.DocumentClean(), c.Clean);
        EXPECT_FALSE(session.Loading());
        EXPECT_EQ(hooks.Calls, c.Calls);
        EXPECT_TRUE(prompts.Log.empty()) << prompts.Log.front().Text;
        EXPECT_EQ(session.FirstActivation({"open", "4", Editor("bilans.spfg4")}, Folder.Root()),
                  TDocumentSession::EStart::Continue);
        EXPECT_EQ(session.HasDocument(), c.Loaded) << "later activations do nothing";
    }
}

// The caption is the kind title and the path. The last file is stored under the kind's settings
// group. Progress starts with a title, a text and a count of 3, matching the fixture's three
// sheets, then reports each sheet and finishes.
TEST_F(DocumentSessionTest, OpenSetsCaptionProgressAndLastFile) {
    OpenStatement();
    EXPECT_EQ(Session.Caption(), "Vardex J-Mikro - " + Editor("bilans.spfg4"));
    EXPECT_EQ(Settings.ReadOr("VardexJmikro", "LastFile", ""), Editor("bilans.spfg4"));
    EXPECT_EQ(Session.Kind().ComparativeSheet, "RZiS_1");
    EXPECT_EQ(Progress.Events.front(), "start Otwieranie | Otwieram plik: bilans.spfg4 | 3");
    EXPECT_EQ(Progress.Events[1], "text 1 Arkusz: Bilans");
    EXPECT_EQ(Progress.Events.back(), "finish");
}

// A statement made from the template has no file of its own, so its caption names a new statement
// and it enters neither the recent list nor LastFile. Its preparation date is the clock's day.
TEST_F(DocumentSessionTest, TemplateHasNoCurrentFileAndTodaysDate) {
    ASSERT_EQ(Session.FirstActivation({"new", "4"}, Folder.Root()), TDocumentSession::EStart::Continue);
    EXPECT_EQ(Session.CurrentFile(), "");
    EXPECT_EQ(Session.Caption(), "Vardex J-Mikro - (nowe sprawozdanie)") << "not the template's path";
    EXPECT_TRUE(ReadRecentFiles(Settings).empty()) << "the template is no recently used file";
    EXPECT_EQ(Session.Workbook().General.DataSporzadzenia, DayNumberFromDate(kToday));
    EXPECT_EQ(Progress.Events.front(), "start Otwieranie | Przygotowuję nowe sprawozdanie | 3");
    EXPECT_FALSE(Settings.Read("VardexJmikro", "LastFile"));

    Session.MarkModified();
    // A nullopt in Files answers the dialog as cancelled, so Save fails after showing only the
    // Save as dialog, and the document stays modified.
    Prompts.Files = {std::nullopt};
    EXPECT_FALSE(Session.Save()) << "a template is saved only through Save as";
    ASSERT_EQ(Prompts.Log.size(), 1u);
    const TPrompts::TFileDialog& dialog = Prompts.Log[0].Dialog;
    EXPECT_EQ(dialog.Title, "Zapisz");
    EXPECT_EQ(dialog.Filter, "Dokument programu Vardex|*.spfg4");
    EXPECT_EQ(dialog.DefaultExtension, "spfg4");
    EXPECT_TRUE(dialog.OverwritePrompt);
    EXPECT_FALSE(Session.DocumentClean());
}

// The fixture statement with another `documentversion` record, or none.
std::string WithDocumentVersion(const std::string& version) {
    // Swaps the fixture's documentversion record for the given one; an empty version removes the
    // record, line end included.
    std::string text = Read(kFixture);
    const std::string record = "[documentversion=Mikro]\r\n";
    const auto at = text.find(record);
    EXPECT_NE(at, std::string::npos);
    return text.replace(at, record.size(), version.empty() ? "" : "[documentversion=" + version + "]\r\n");
}

// The kind of an opened file comes from its documentversion record, or failing that from its
// extension, or failing both from the editor's own kind. The kind decides the caption, the
// settings group, the Save as filter and extension, and the version written at the head of the
// saved file.
TEST_F(DocumentSessionTest, AnOpenedStatementBringsItsOwnKind) {
    Write(Editor("mala.spfg3"), WithDocumentVersion("Male"));
    Write(Editor("fundacja.spfg5"), WithDocumentVersion(""));
    Write(Editor("bez-rodzaju.txt"), WithDocumentVersion(""));
    struct {
        const char* Name;
        std::vector<std::string> Start;
        std::string Opened;
        std::string Kind;
        std::string Title;
        std::string Extension;
        std::string DocumentVersion;
        std::string SettingsGroup;
    } cases[] = {
        {"a micro statement in a small-entity editor",
         {"open", "3", Editor("mala.spfg3")},
         Editor("bilans.spfg4"),
         "4",
         "Vardex J-Mikro",
         "spfg4",
         "Mikro",
         "VardexJmikro"},
        {"a small-entity statement in a micro editor",
         {"open", "4", Editor("bilans.spfg4")},
         Editor("mala.spfg3"),
         "3",
         "Vardex J-Mała",
         "spfg3",
         "Male",
         "VardexJmala"},
        {"without the record the extension tells",
         {"open", "3", Editor("mala.spfg3")},
         Editor("fundacja.spfg5"),
         "5",
         "Vardex J-NGO",
         "spfg5",
         "FiS",
         "VardexJngo"},
        {"a file that tells nothing keeps the editor's kind",
         {"open", "3", Editor("mala.spfg3")},
         Editor("bez-rodzaju.txt"),
         "3",
         "Vardex J-Mała",
         "spfg3",
         "Male",
         "VardexJmala"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedPrompts prompts;
        TMemorySettingsStore settings;
        TDocumentSession session(prompts, settings, Progress, Clock, Hooks);
        // Its result is not checked: the start command only sets the editor's kind before OpenFile
        // runs.
        session.FirstActivation(c.Start, Folder.Root());
        ASSERT_TRUE(session.OpenFile(c.Opened));
        EXPECT_EQ(session.Kind().StatementKind, c.Kind);
        EXPECT_EQ(session.Caption(), c.Title + " - " + c.Opened);
        EXPECT_EQ(settings.ReadOr(c.SettingsGroup, "LastFile", ""), c.Opened);
        const std::string saved = Folder.Path("zapisany." + c.Extension);
        prompts.Files = {saved};
        ASSERT_TRUE(session.SaveAs());
        EXPECT_EQ(prompts.Log.back().Dialog.DefaultExtension, c.Extension);
        EXPECT_EQ(prompts.Log.back().Dialog.Filter, "Dokument programu Vardex|*." + c.Extension);
        EXPECT_EQ(
            Read(saved).rfind("[FileVersion=104]\r\n[documentversion=" + c.DocumentVersion + "]\r\n", 0), 0u);
        EXPECT_TRUE(prompts.Texts("message").empty());
    }
}

// A statement under the old rules is refused with an error that quotes its version, and the open
// statement stays. The older name of kind 1 is still read and is written back under kind 1's
// current version.
TEST_F(DocumentSessionTest, AStatementUnderTheOldRulesIsRefusedAndAnOlderNameOfKindOneIsKnown) {
    Write(Editor("stare.spfg1"), WithDocumentVersion("StandardoweStare"));
    Write(Editor("standardowe.spfg1"), WithDocumentVersion("standardowe"));
    OpenStatement();
    EXPECT_FALSE(Session.OpenFile(Editor("stare.spfg1")));
    EXPECT_EQ(Session.CurrentFile(), Editor("bilans.spfg4")) << "the open statement stays";
    EXPECT_EQ(Session.Kind().StatementKind, "4");
    ASSERT_EQ(Prompts.Texts("message").size(), 1u);
    EXPECT_NE(Prompts.Texts("message")[0].find("„StandardoweStare”"), std::string::npos)
        << Prompts.Texts("message")[0];
    EXPECT_EQ(Prompts.Log.back().Icon, TPrompts::EIcon::Error);

    ASSERT_TRUE(Session.OpenFile(Editor("standardowe.spfg1")));
    EXPECT_EQ(Session.Kind().StatementKind, "1");
    EXPECT_EQ(Session.Kind().DocumentVersion, "Duze2016");
}

// A bare name on the command line is listed with its folder. Newer files go first, and opening the
// template adds nothing, since it is a new statement.
TEST_F(DocumentSessionTest, OpenedFilesGoToTheRecentList) {
    ASSERT_EQ(Session.FirstActivation({"open", "4", "bilans.spfg4"}, Folder.Root()),
              TDocumentSession::EStart::Continue);
    EXPECT_EQ(ReadRecentFiles(Settings), std::vector<std::string>{Editor("bilans.spfg4")})
        << "a bare name is listed with its folder";
    Write(Editor("drugi.spfg4"), Read(kFixture));
    ASSERT_TRUE(Session.OpenFile(Editor("drugi.spfg4")));
    EXPECT_EQ(ReadRecentFiles(Settings),
              (std::vector<std::string>{Editor("drugi.spfg4"), Editor("bilans.spfg4")}));
    ASSERT_TRUE(Session.OpenFile(Editor("empty4.spfg4")));
    EXPECT_EQ(ReadRecentFiles(Settings).size(), 2u)
        << "a template opened is a new statement, not a recent file";
}

// A statement created from last year's file has no file yet. MarkModified reports the clean state
// only when it changes. The question before closing names the new statement, and saving it brings
// the file name into the caption. With nothing open, the caption is the kind title alone.
TEST_F(DocumentSessionTest, CaptionNamesANewStatementUntilItIsSavedAndChangesAreReported) {
    ASSERT_EQ(Session.FirstActivation({"create", "4", Editor("bilans.spfg4")}, Folder.Root()),
              TDocumentSession::EStart::Continue);
    EXPECT_EQ(Session.Caption(), "Vardex J-Mikro - (nowe sprawozdanie)") << "not last year's file";
    Hooks.CleanStates.clear();
    Session.MarkModified();
    Session.MarkModified();
    EXPECT_EQ(Hooks.CleanStates, std::vector<bool>{false}) << "reported once, when it changes";
    Prompts.Answers = {TPrompts::EAnswer::Cancel};
    EXPECT_FALSE(Session.CanClose());
    EXPECT_EQ(Prompts.Texts("ask"), std::vector<std::string>{"Czy zapisać zmiany w nowym sprawozdaniu?"});
    Prompts.Files = {Editor("nowy.spfg4")};
    ASSERT_TRUE(Session.SaveAs());
    EXPECT_EQ(Session.Caption(), "Vardex J-Mikro - " + Editor("nowy.spfg4"));
    EXPECT_EQ(Hooks.CleanStates, (std::vector<bool>{false, true}));
    ASSERT_TRUE(Session.CloseDocument());
    EXPECT_EQ(Session.Caption(), "Vardex J-Mikro");
}

// A missing file, a text file that is no statement and a folder each leave no document, no current
// file and an error message captioned with the kind title. The missing-file message adds the
// system's own error text.
TEST_F(DocumentSessionTest, UnreadableFileLeavesNoDocumentAndNoCurrentFile) {
    const std::string missing = Editor("brak.spfg4");
    Write(Editor("pusty.spfg4"), "to nie jest sprawozdanie\r\n");
    for (const std::string& path : {missing, Editor("pusty.spfg4"), Folder.Root()}) {
        TScriptedPrompts prompts;
        TDocumentSession session(prompts, Settings, Progress, Clock, Hooks);
        session.FirstActivation({"open", "4", path}, Folder.Root());
        EXPECT_FALSE(session.HasDocument()) << path;
        EXPECT_EQ(session.CurrentFile(), "") << path;
        EXPECT_EQ(session.Caption(), "Vardex J-Mikro");
        ASSERT_FALSE(prompts.Log.empty());
        EXPECT_EQ(prompts.Log.back().Caption, "Vardex J-Mikro");
        EXPECT_EQ(prompts.Log.back().Icon, TPrompts::EIcon::Error);
    }
    TScriptedPrompts prompts;
    TDocumentSession session(prompts, Settings, Progress, Clock, Hooks);
    session.FirstActivation({"open", "4", missing}, Folder.Root());
    EXPECT_EQ(prompts.Texts("message"), std::vector<std::string>{"Nie można otworzyć pliku " + missing +
                                                                 ":\nNie ma takiego pliku ani katalogu"});
}

// While the failure message is on screen, the caption names the file that failed, and it returns
// to the open statement afterwards. The counts 0 and 1 show that the first caption came before the
// message and the second after it.
TEST_F(DocumentSessionTest, AFailedLoadNamesItsFileInTheCaptionUntilTheMessageHasBeenShown) {
    OpenStatement();
    Hooks.Captions.clear();
    Hooks.Prompts = &Prompts;
    const std::string missing = Editor("brak.spfg4");
    EXPECT_FALSE(Session.OpenFile(missing));
    EXPECT_EQ(Hooks.Captions, (std::vector<std::string>{"Vardex J-Mikro - " + missing,
                                                        "Vardex J-Mikro - " + Editor("bilans.spfg4")}));
    EXPECT_EQ(Hooks.MessagesAtCaption, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(Prompts.Texts("message"), std::vector<std::string>{"Nie można otworzyć pliku " + missing +
                                                                 ":\nNie ma takiego pliku ani katalogu"});
}

// Loading the kind-1 example fills each formula's Hint, which writes the note reference
// differently from the formula, as the two checks below show. The caption follows that file's own
// kind.
TEST_F(DocumentSessionTest, FormulaHintsShowNotesByTheirNumbers) {
    const std::string path = Editor("przyklad1.spfg1");
    Write(path, Read(BILVOR_SOURCE_DIR "/data/examples/przyklad1.spfg1"));
    ASSERT_TRUE(Session.OpenFile(path));
    const TSheet* list = Session.Workbook().FindSheet("Wykaz_not");
    ASSERT_NE(list, nullptr);
    const TCellProps* first = list->FindProps(4, 5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Formula, "=NRNOTY(nota_01)");
    EXPECT_EQ(first->Hint, "=NRNOTY(nota_1)");
    EXPECT_EQ(Hooks.Captions.back(), "Vardex J-Inna - " + path);
}

// Cancel keeps the document without trying to open. No discards the changes, but the failed open
// still keeps the document and calls no hooks. Since the changes now count as discarded, the third
// open asks nothing, which is why only two questions were asked, and it closes the old document
// before loading.
TEST_F(DocumentSessionTest, OpeningAnotherFileAsksFirstAndAFailureKeepsTheOpenDocument) {
    OpenStatement();
    Session.MarkModified();
    Prompts.Answers = {TPrompts::EAnswer::Cancel};
    EXPECT_FALSE(Session.OpenFile(Editor("empty4.spfg4")));
    EXPECT_EQ(Session.CurrentFile(), Editor("bilans.spfg4"));

    Prompts.Answers = {TPrompts::EAnswer::No};
    EXPECT_FALSE(Session.OpenFile(Editor("brak.spfg4")));
    EXPECT_TRUE(Session.HasDocument());
    EXPECT_EQ(Session.CurrentFile(), Editor("bilans.spfg4"));
    EXPECT_TRUE(Hooks.Calls.empty());

    Write(Editor("drugi.spfg4"), Read(kFixture));
    EXPECT_TRUE(Session.OpenFile(Editor("drugi.spfg4")));
    EXPECT_EQ(Session.CurrentFile(), Editor("drugi.spfg4"));
    EXPECT_EQ(Hooks.Calls, (std::vector<std::string>{"closing", "clear undo", "after load", "recalculate"}));
    EXPECT_EQ(Prompts.Texts("ask").size(), 2u);
}

// Each case rewrites the statement and removes nowy.spfg4, so whether a save happened is read from
// the files. The changed company name marks saved content. Yes saves to the current file, while a
// template has none, so Yes runs Save as, and cancelling that keeps the document open and
// modified.
TEST_F(DocumentSessionTest, CanCloseFlows) {
    using A = TPrompts::EAnswer;
    struct {
        const char* Name;
        bool Modified;
        bool Template;
        std::deque<A> Answers;
        std::deque<std::optional<std::string>> Files;
        bool Allowed;
        bool CleanAfter;
        std::vector<std::string> Questions;
    } cases[] = {
        {"clean asks nothing", false, false, {}, {}, true, true, {}},
        {"cancel keeps the document",
         true,
         false,
         {A::Cancel},
         {},
         false,
         false,
         {"Czy zapisać zmiany w pliku bilans.spfg4?"}},
        {"no discards the changes",
         true,
         false,
         {A::No},
         {},
         true,
         true,
         {"Czy zapisać zmiany w pliku bilans.spfg4?"}},
        {"yes saves to the current file",
         true,
         false,
         {A::Yes},
         {},
         true,
         true,
         {"Czy zapisać zmiany w pliku bilans.spfg4?"}},
        {"yes on a template, save as cancelled",
         true,
         true,
         {A::Yes},
         {std::nullopt},
         false,
         false,
         {"Czy zapisać zmiany w nowym sprawozdaniu?"}},
        {"yes on a template, saved as",
         true,
         true,
         {A::Yes},
         {Editor("nowy.spfg4")},
         true,
         true,
         {"Czy zapisać zmiany w nowym sprawozdaniu?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write(Editor("bilans.spfg4"), Read(kFixture));
        std::filesystem::remove(Editor("nowy.spfg4"));
        TScriptedPrompts prompts;
        TDocumentSession session(prompts, Settings, Progress, Clock, Hooks);
        session.FirstActivation({c.Template ? "new" : "open", "4", Editor("bilans.spfg4")}, Folder.Root());
        ASSERT_TRUE(session.HasDocument());
        if (c.Modified) {
            session.Workbook().General.Firma = "Zmieniona";
            session.MarkModified();
        }
        prompts.Answers = c.Answers;
        prompts.Files = c.Files;
        EXPECT_EQ(session.CanClose(), c.Allowed);
        EXPECT_EQ(session.DocumentClean(), c.CleanAfter);
        EXPECT_EQ(prompts.Texts("ask"), c.Questions);
        for (const auto& record : prompts.Log)
            if (record.What == "ask") {
                EXPECT_EQ(record.Caption, "Vardex J-Mikro");
                EXPECT_EQ(record.Buttons, TPrompts::EButtons::YesNoCancel);
                EXPECT_EQ(record.Icon, TPrompts::EIcon::Question);
            }
        const bool savedToFile = Read(Editor("bilans.spfg4")).find("[Firma=Zmieniona]") != std::string::npos;
        EXPECT_EQ(savedToFile, c.Name == std::string("yes saves to the current file"));
        const bool savedAs = Read(Editor("nowy.spfg4")).find("[Firma=Zmieniona]") != std::string::npos;
        EXPECT_EQ(savedAs, c.Name == std::string("yes on a template, saved as"));
    }
}

// Save as creates the missing folders and records the path as the last file and as the newest
// recent file. A later Save first keeps the previous content as a .BAK file in the same folder,
// under the same name with the extension replaced.
TEST_F(DocumentSessionTest, SaveAsThenSaveKeepsBackupBesideTheDocument) {
    OpenStatement();
    const std::string path = Folder.Path("raporty/2024/wynik.spfg4");
    Prompts.Files = {path};
    Session.MarkModified();
    ASSERT_TRUE(Session.SaveAs());
    EXPECT_EQ(Session.CurrentFile(), path);
    EXPECT_EQ(Session.Caption(), "Vardex J-Mikro - " + path);
    EXPECT_TRUE(Session.DocumentClean());
    EXPECT_EQ(Settings.ReadOr("VardexJmikro", "LastFile", ""), path);
    EXPECT_EQ(Hooks.Calls, (std::vector<std::string>{"recalculate", "clear undo"}));
    EXPECT_EQ(ReadRecentFiles(Settings), (std::vector<std::string>{path, Editor("bilans.spfg4")}));
    const std::string first = Read(path);
    EXPECT_EQ(first.rfind("[FileVersion=104]\r\n[documentversion=Mikro]\r\n", 0), 0u);

    Session.Workbook().General.Firma = "Druga wersja";
    Session.MarkModified();
    ASSERT_TRUE(Session.Save());
    EXPECT_EQ(Read(Folder.Path("raporty/2024/wynik.BAK")), first);
    EXPECT_NE(Read(path).find("[Firma=Druga wersja]"), std::string::npos);
}

// Each Save as puts its file at the top of the shared recent list that the start window reads. A
// listed file that no longer exists is dropped the next time the list is written.
TEST_F(DocumentSessionTest, SaveAsPutsTheFileAtTheTopOfTheListTheStartWindowReads) {
    OpenStatement();
    const std::string first = Folder.Path("pierwszy.spfg4");
    const std::string second = Folder.Path("drugi.spfg4");
    Prompts.Files = {first, second};
    ASSERT_TRUE(Session.SaveAs());
    ASSERT_TRUE(Session.SaveAs());
    EXPECT_EQ(ReadRecentFiles(Settings), (std::vector<std::string>{second, first, Editor("bilans.spfg4")}))
        << "newest first, after the file opened";
    EXPECT_EQ(Settings.ReadOr(kRecentFilesGroup, "RecentlyOpened0", ""), second)
        << "kind 4 and every other kind share the start window's list";

    std::filesystem::remove(first);
    Prompts.Files = {Folder.Path("trzeci.spfg4")};
    ASSERT_TRUE(Session.SaveAs());
    EXPECT_EQ(ReadRecentFiles(Settings),
              (std::vector<std::string>{Folder.Path("trzeci.spfg4"), second, Editor("bilans.spfg4")}))
        << "a deleted file leaves the list at the next Save as";
}

// When DataPath is empty, a load sets it to the documents folder plus "Sprawozdania"; once set,
// later loads leave it alone.
TEST_F(DocumentSessionTest, LoadFillsAnEmptyDataPath) {
    Session.SetDocumentsFolder("/home/ala/Dokumenty");
    OpenStatement();
    EXPECT_EQ(Settings.ReadOr("VardexJmikro", "DataPath", ""), "/home/ala/Dokumenty/Sprawozdania");
    Settings.Write("VardexJmikro", "DataPath", "/srv/biuro");
    ASSERT_TRUE(Session.OpenFile(Editor("bilans.spfg4")));
    EXPECT_EQ(Settings.ReadOr("VardexJmikro", "DataPath", ""), "/srv/biuro");
}

// Both failures work also for root, which writes into read-only folders: a path under a regular file,
// and a file-size limit that stops the write half-way (as a full disk would).
TEST_F(DocumentSessionTest, FailedSaveReportsTheSystemMessageAndKeepsEverything) {
    OpenStatement();
    Session.MarkModified();
    Write(Folder.Path("plik"), "zwykły plik");
    // Part of the target path is a regular file, so the save fails with the system message. The
    // document keeps its file and stays modified.
    EXPECT_FALSE(Session.SaveTo(Folder.Path("plik/wynik.spfg4")));
    EXPECT_EQ(Prompts.Texts("message"),
              std::vector<std::string>{"Nie można zapisać pliku " + Folder.Path("plik/wynik.spfg4") +
                                       ":\nElement ścieżki nie jest katalogiem"});
    EXPECT_FALSE(Session.DocumentClean());
    EXPECT_EQ(Session.CurrentFile(), Editor("bilans.spfg4"));

    Prompts.Log.clear();
    const std::string previous = Read(Editor("bilans.spfg4"));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that passing the size limit makes the write fail with an error instead
    // of ending the test process. The limit and handler are restored right after Save, before any
    // check can stop the test.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // A limit of 1000 bytes stops the write part of the way through, as a full disk would.
    limited.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool ok = Session.Save();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Prompts.Texts("message"),
              std::vector<std::string>{"Nie można zapisać pliku " + Editor("bilans.spfg4") +
                                       ":\nPlik jest zbyt duży"});
    // The failed save leaves the previous file untouched.
    EXPECT_EQ(Read(Editor("bilans.spfg4")), previous);
    EXPECT_FALSE(Session.DocumentClean());
    // The folder should hold only the template, the statement, the regular file made above and the
    // statement's lock, which makes four entries.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder.Root()))
        ++files;
    EXPECT_EQ(files, 4) << "no temporary file is left behind, only the statement's lock";
}

TEST_F(DocumentSessionTest, CharacterOutsideTheCodePageIsRefusedOnSave) {
    OpenStatement();
    const std::string previous = Read(Editor("bilans.spfg4"));
    // This character is outside the code page files are written in, so the save is refused before
    // the file is touched and the message quotes the character.
    Session.Workbook().General.Firma = "Ωmega";
    Session.MarkModified();
    EXPECT_FALSE(Session.Save());
    ASSERT_EQ(Prompts.Texts("message").size(), 1u);
    EXPECT_NE(Prompts.Texts("message")[0].find("\"Ω\""), std::string::npos) << Prompts.Texts("message")[0];
    EXPECT_EQ(Read(Editor("bilans.spfg4")), previous);
    EXPECT_FALSE(Session.DocumentClean());
}

TEST_F(DocumentSessionTest, BadLinesAreShownWithAnOfferToStop) {
    std::string text = "[CountSheets=1]\r\n[GridName=Aktywa]\r\n[Columns=3]\r\n[Rows=3]\r\n";
    // 45 bad records follow the header. Each one comes before the sheet's first cell, so each is
    // reported and skipped.
    for (int i = 0; i < 45; ++i)
        text += "[Indent=z\xB3y]\r\n"; // "zły" in Windows-1250
    Write(Editor("bledy.spfg4"), text);
    // The first Yes lets the second batch of messages show; the No stops the rest.
    Prompts.Answers = {TPrompts::EAnswer::Yes, TPrompts::EAnswer::No};
    Session.FirstActivation({"open", "4", Editor("bledy.spfg4")}, Folder.Root());
    EXPECT_TRUE(Session.HasDocument()) << "what can be read is loaded";
    const auto messages = Prompts.Texts("message");
    // Messages come in batches of 20, each batch followed by a question with the count still left
    // (25, then 5). Two batches make 40 line messages, plus the closing summary, for 41 in all.
    ASSERT_EQ(messages.size(), 41u);
    EXPECT_EQ(messages.front(), "Błąd w linii 4: [Indent=zły] – zapis przed pierwszą komórką arkusza");
    EXPECT_EQ(messages[39], "Błąd w linii 43: [Indent=zły] – zapis przed pierwszą komórką arkusza");
    EXPECT_EQ(messages.back(),
              "Pliku " + Editor("bledy.spfg4") +
                  " nie udało się wczytać w całości: pominięto błędne linie (45). Dokument otwarto "
                  "jako zmieniony: zapisanie go utrwali to, co wczytano; zamknięcie bez zapisu "
                  "zostawi plik bez zmian.");
    // The document opens as modified and is not saved automatically until the user saves it by
    // hand.
    EXPECT_FALSE(Session.DocumentClean()) << "saving what is left is the user's decision";
    EXPECT_FALSE(Session.AutoSaveAllowed()) << "not one taken by the automatic save";
    ASSERT_TRUE(Session.Save());
    EXPECT_TRUE(Session.AutoSaveAllowed());
    EXPECT_EQ(Prompts.Texts("ask"),
              (std::vector<std::string>{
                  "W pliku jest jeszcze 25 błędnych linii. Czy pokazywać kolejne komunikaty o błędach?",
                  "W pliku jest jeszcze 5 błędnych linii. Czy pokazywać kolejne komunikaty o błędach?"}));
}

TEST_F(DocumentSessionTest, NotAStatementGivesOneMessage) {
    // Bytes of another file format: the file gives one message, no document and no lock file.
    Write(Editor("obraz.spfg4"), "\x89PNG\r\n\x1a\n\0\0\0\rIHDR");
    Session.FirstActivation({"open", "4", Editor("obraz.spfg4")}, Folder.Root());
    EXPECT_FALSE(Session.HasDocument());
    EXPECT_EQ(Prompts.Texts("message"), std::vector<std::string>{"Plik " + Editor("obraz.spfg4") +
                                                                 " nie zawiera arkuszy sprawozdania."});
    EXPECT_FALSE(std::filesystem::exists(TFileLock::LockPathOf(Editor("obraz.spfg4"))));
}

TEST_F(DocumentSessionTest, DamagedFileIsSavedOnlyUnderANewName) {
    const std::string whole = Read(kFixture);
    // The cut keeps five characters of the cell record, so the file ends in the middle of a
    // record. Reading it reports the broken end, the header's sheet count against the one sheet
    // found, and a summary.
    const std::string cut = whole.substr(0, whole.find("[Cell=(3,2)]") + 5);
    Write(Editor("uciety.spfg4"), cut);
    Session.FirstActivation({"open", "4", Editor("uciety.spfg4")}, Folder.Root());
    ASSERT_TRUE(Session.HasDocument());
    EXPECT_FALSE(Session.DocumentClean());
    const auto messages = Prompts.Texts("message");
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[0].find("urywa się w połowie zapisu"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("Nagłówek podaje liczbę arkuszy 3, a w pliku jest ich 1"), std::string::npos)
        << messages[1];

    Prompts.Log.clear();
    // The first dialog answer proposes the damaged file's own name, which is refused; the second
    // gives a new name, which is used by the next Save.
    Prompts.Files = {Editor("uciety.spfg4"), Editor("odzyskany.spfg4")};
    EXPECT_FALSE(Session.AutoSaveAllowed());
    EXPECT_FALSE(Session.Save()) << "Save asks for a name; the damaged file's own is refused";
    EXPECT_EQ(Prompts.Texts("message"),
              std::vector<std::string>{DamagedFileKeptMessage(Editor("uciety.spfg4"))});
    EXPECT_EQ(Read(Editor("uciety.spfg4")), cut);
    // Saving under a new name makes that file current and allows the automatic save again, while
    // the damaged file keeps its cut content.
    EXPECT_TRUE(Session.Save());
    EXPECT_EQ(Session.CurrentFile(), Editor("odzyskany.spfg4"));
    EXPECT_TRUE(Session.AutoSaveAllowed());
    EXPECT_EQ(Read(Editor("uciety.spfg4")), cut);
}

// Opening a statement creates its lock file, and closing removes it. A lock left by another
// session brings a question: Yes opens the file read-only and leaves the lock alone, Cancel opens
// nothing, and No opens the file normally and takes over the lock.
TEST_F(DocumentSessionTest, OpenStatementIsLockedAndALockElsewhereOffersReadOnly) {
    OpenStatement();
    const std::string lockPath = TFileLock::LockPathOf(Editor("bilans.spfg4"));
    EXPECT_TRUE(std::filesystem::exists(lockPath));
    ASSERT_TRUE(Session.CloseDocument());
    EXPECT_FALSE(std::filesystem::exists(lockPath));

    // The content of a lock file written by another session, which the question below quotes back.
    const std::string foreign = "Bilvor\nanna\nbiuro-2\n4242\n13.12.2026 08:15\n";
    using A = TPrompts::EAnswer;
    struct {
        A Answer;
        bool Opened;
        bool ReadOnly;
        bool LockStaysForeign;
    } cases[] = {
        {A::Yes, true, true, true},
        {A::Cancel, false, false, true},
        {A::No, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Answer));
        Write(lockPath, foreign);
        TScriptedPrompts prompts;
        prompts.Answers = {c.Answer};
        TDocumentSession session(prompts, Settings, Progress, Clock, Hooks);
        session.FirstActivation({"open", "4", Editor("bilans.spfg4")}, Folder.Root());
        ASSERT_EQ(prompts.Texts("ask").size(), 1u);
        EXPECT_EQ(prompts.Texts("ask")[0].rfind(
                      "Plik " + Editor("bilans.spfg4") +
                          " jest otwarty przez użytkownika anna na komputerze biuro-2 (od "
                          "13.12.2026 08:15).\n\nCzy otworzyć go tylko do odczytu?",
                      0),
                  0u)
            << prompts.Texts("ask")[0];
        EXPECT_EQ(session.HasDocument(), c.Opened);
        EXPECT_EQ(session.ReadOnly(), c.ReadOnly);
        EXPECT_EQ(Read(lockPath) == foreign, c.LockStaysForeign);
        // A read-only statement cannot be saved over its own file, which is still locked
        // elsewhere. Saving under a new name ends read-only mode and locks the new file, and
        // closing releases that lock.
        if (c.ReadOnly) {
            EXPECT_EQ(session.Caption(),
                      "Vardex J-Mikro - " + Editor("bilans.spfg4") + " [tylko do odczytu]");
            const std::string before = Read(Editor("bilans.spfg4"));
            session.MarkModified();
            prompts.Files = {Editor("bilans.spfg4")};
            EXPECT_FALSE(session.Save());
            EXPECT_NE(prompts.Texts("message").back().find("jest otwarty przez użytkownika anna"),
                      std::string::npos);
            EXPECT_EQ(Read(Editor("bilans.spfg4")), before);
            prompts.Files = {Editor("kopia.spfg4")};
            EXPECT_TRUE(session.Save());
            EXPECT_FALSE(session.ReadOnly());
            EXPECT_TRUE(std::filesystem::exists(TFileLock::LockPathOf(Editor("kopia.spfg4"))));
            ASSERT_TRUE(session.CloseDocument());
            EXPECT_FALSE(std::filesystem::exists(TFileLock::LockPathOf(Editor("kopia.spfg4"))));
        }
    }
    // Removes the foreign lock, which the Yes and Cancel cases left in place.
    std::filesystem::remove(lockPath);
}

// Closing resets the workbook to the defaults checked below, with the clock's day as the
// preparation date. It calls only the closing and clear-undo hooks, and asks nothing because the
// document is clean.
TEST_F(DocumentSessionTest, CloseDocumentEmptiesTheWorkbook) {
    OpenStatement();
    ASSERT_EQ(Session.Workbook().General.Firma, "Żółw [Spółka] = z o.o.");
    ASSERT_TRUE(Session.CloseDocument());
    EXPECT_FALSE(Session.HasDocument());
    EXPECT_EQ(Session.CurrentFile(), "");
    EXPECT_EQ(Session.Caption(), "Vardex J-Mikro");
    const GeneralData& g = Session.Workbook().General;
    EXPECT_EQ(g.Firma, "");
    EXPECT_EQ(g.RokBiezacy, 2010);
    EXPECT_EQ(g.Podatek1, 19);
    EXPECT_EQ(g.DataSporzadzenia, DayNumberFromDate(kToday));
    EXPECT_EQ(Session.Workbook().Variables.Get("KolumnaPrzeksztalceniowa"), "###");
    EXPECT_EQ(Hooks.Calls, (std::vector<std::string>{"closing", "clear undo"}));
    EXPECT_TRUE(Prompts.Log.empty());
}

TEST_F(DocumentSessionTest, RemovedSheetIsGoneAfterSaveAndLoad) {
    OpenStatement();
    // The first No declines the removal and leaves the document clean; the Yes then removes the
    // sheet.
    Prompts.Answers = {TPrompts::EAnswer::No, TPrompts::EAnswer::Yes};
    EXPECT_FALSE(Session.RemoveSheet(1));
    EXPECT_TRUE(Session.DocumentClean());
    EXPECT_TRUE(Session.RemoveSheet(1));
    EXPECT_EQ(Prompts.Log[0].Caption, "Usuwanie arkusza");
    // The question defaults to No, since removing a sheet cannot be undone here.
    EXPECT_EQ(Prompts.Log[0].Default, TPrompts::EAnswer::No);
    const TSheet& removed = Session.Workbook().Sheet(1);
    // A removed sheet stays in the workbook, hidden and disabled, until the file is saved. Saving
    // leaves it out, so after a reload index 1 holds the next sheet and there are two sheets
    // instead of three.
    EXPECT_TRUE(removed.Removed && removed.Hidden && !removed.Enabled);
    EXPECT_FALSE(Session.DocumentClean());
    ASSERT_TRUE(Session.Save());
    ASSERT_TRUE(Session.CloseDocument());
    ASSERT_TRUE(Session.Load(Editor("bilans.spfg4"), TDocumentSession::ELoad::Open));
    ASSERT_EQ(Session.Workbook().SheetCount(), 2);
    EXPECT_EQ(Session.Workbook().Sheet(1).Name, "noty_d_zm");
}

// A warning asks for confirmation first, then the usual save question may follow. The start window
// runs with no arguments only once the document has closed. If it cannot start, the document stays
// closed, an error message follows, and the call returns false.
TEST_F(DocumentSessionTest, ReturnToStartWindow) {
    using A = TPrompts::EAnswer;
    struct {
        const char* Name;
        bool Modified;
        std::deque<A> Answers;
        std::string ShellFailure;
        bool Ends;
        bool Started;
        bool Closed;
    } cases[] = {
        {"declined", false, {A::No}, "", false, false, false},
        {"confirmed", false, {A::Yes}, "", true, true, true},
        {"confirmed, save question cancelled", true, {A::Yes, A::Cancel}, "", false, false, false},
        {"confirmed, changes discarded", true, {A::Yes, A::No}, "", true, true, true},
        {"start window missing", false, {A::Yes}, "Nie ma takiego pliku ani katalogu", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedPrompts prompts;
        TRecordingShell shell;
        shell.FailWith = c.ShellFailure;
        TDocumentSession session(prompts, Settings, Progress, Clock, Hooks);
        session.FirstActivation({"open", "4", Editor("bilans.spfg4")}, Folder.Root());
        if (c.Modified)
            session.MarkModified();
        prompts.Answers = c.Answers;
        EXPECT_EQ(session.ReturnToStartWindow(shell, "/opt/bilvor/mm"), c.Ends);
        ASSERT_FALSE(prompts.Log.empty());
        EXPECT_EQ(prompts.Log[0].Caption, "Uwaga");
        EXPECT_EQ(prompts.Log[0].Text,
                  "Powrót do ekranu startowego spowoduje zamknięcie bieżącego pliku. Czy na "
                  "pewno chcesz wykonać tę czynność?");
        EXPECT_EQ(prompts.Log[0].Icon, TPrompts::EIcon::Warning);
        EXPECT_EQ(shell.Started.size(), c.Started ? 1u : 0u);
        if (c.Started) {
            EXPECT_EQ(shell.Started[0].Program, "/opt/bilvor/Bilvorstart");
            EXPECT_TRUE(shell.Started[0].Arguments.empty());
        }
        EXPECT_EQ(session.HasDocument(), !c.Closed);
        EXPECT_EQ(prompts.Log.back().Text.rfind("Nie można uruchomić okna startowego", 0) == 0,
                  !c.ShellFailure.empty());
    }
}

// A filed XML of the kind-1 example, as the registry keeps it.
std::string FiledXml() {
    // Builds the XML bytes of the kind-1 example through the same load, prepare and export steps a
    // filing uses, with schema version "1-0".
    TWorkbook example;
    EXPECT_TRUE(LoadDocumentFile(BILVOR_SOURCE_DIR "/data/examples/przyklad1.spfg1", example).Ok());
    PrepareLoadedWorkbook(example, "1");
    std::string error;
    const auto input = PrepareExport(example, "1", 0, BILVOR_SOURCE_DIR "/data/examples", error);
    EXPECT_TRUE(input) << error;
    const TXmlResult xml = WriteXmlDocument(*input, *FindSchemaVersion("1-0"));
    EXPECT_TRUE(xml.Ok());
    return xml.FileBytes();
}

// "Otwórz" on a filed XML makes a new statement of the filing's kind that has no file yet (closing it
// asks to save it), its attachments written beside the filing; last year's filing proposes a statement
// file; a file that is no statement is refused with its message and leaves the open statement.
TEST_F(DocumentSessionTest, AFiledXmlOpensAsANewStatementOfItsKind) {
    OpenStatement();
    Session.SetEditorFolder(BILVOR_SOURCE_DIR "/data");
    const std::string filing = Editor("Sprawozdanie 2024.xml");
    Write(filing, FiledXml());
    // A document with a root element of another namespace, which is not a statement filing.
    Write(Editor("inny.xml"), "<JPK xmlns=\"http://jpk.mf.gov.pl/wzor/2022/02/17/02171/\"/>");

    // A file that is no statement is refused with the standard message, and the statement already
    // open keeps its kind.
    EXPECT_FALSE(Session.Load(Editor("inny.xml"), TDocumentSession::ELoad::Open));
    ASSERT_EQ(Prompts.Texts("message").size(), 1u);
    EXPECT_NE(Prompts.Texts("message").front().find(kNotAStatementMessage), std::string::npos);
    EXPECT_EQ(Session.Kind().StatementKind, "4") << "the open statement stays";

    // The filing becomes a new statement of kind 1 with no file yet, so it starts modified. Its
    // attachment is written beside the filing and its figures appear in the sheets.
    ASSERT_TRUE(Session.Load(filing, TDocumentSession::ELoad::Open));
    EXPECT_EQ(Session.Kind().StatementKind, "1");
    EXPECT_TRUE(Session.CurrentFile().empty());
    EXPECT_FALSE(Session.DocumentClean());
    EXPECT_NE(Session.Caption().find(TDocumentSession::kNewStatementCaption), std::string::npos);
    EXPECT_EQ(Read(Editor("informacja_dodatkowa.txt")),
              Read(BILVOR_SOURCE_DIR "/data/examples/informacja_dodatkowa.txt"));
    const TSheet* tax = Session.Workbook().FindSheet("ark_podatk");
    ASSERT_TRUE(tax);
    EXPECT_EQ(tax->FindProps(4, 7)->Val, "4550000") << "the filed figures are in the statement";

    // Loaded as last year's filing, the session proposes a statement file for the next period, and
    // the Save as dialog offers the kind-1 extension. A nullopt answer cancels it.
    ASSERT_TRUE(Session.Load(filing, TDocumentSession::ELoad::LastYear));
    Prompts.Files.push_back(std::nullopt);
    EXPECT_FALSE(Session.SaveNextPeriodAs());
    const TScriptedPrompts::TRecord& dialog = Prompts.Log.back();
    EXPECT_EQ(dialog.What, "save file");
    EXPECT_TRUE(EndsWith(dialog.Dialog.InitialPath, ".spfg1")) << dialog.Dialog.InitialPath;
}

} // namespace
} // namespace bilvor
