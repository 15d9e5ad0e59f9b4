/*
 * Drives the start window's actions against fake settings, shell and prompts: opening a statement,
 * creating one from last year's file or anew, and opening data files. It checks which program is
 * started with which arguments, what the recent-files list holds afterwards and which messages are
 * shown. Statements are written into a temporary folder before each call, so the launcher probes
 * real files, and last year's filings are made by exporting the shipped examples to XML. Message
 * texts are compared exactly, so any change of wording has to be made here too.
 */
#include "launcher/Launcher.h"

#include "editor/base/FileIo.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/StatementKind.h"
#include "editor/esprawozdanie/ExportInput.h"
#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/esprawozdanie/XmlDocumentWriter.h"
#include "editor/esprawozdanie/XmlStatementReader.h"
#include "editor/shell/RecentFiles.h"

#include "FakePorts.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace bilvor {
namespace {

// Shown for all three refused calls when a file's version is above the program's; 105 and 104
// appear as FormatFileVersion writes them.
const std::string kNewerVersionText =
    "Nie można otworzyć tego pliku, ponieważ został utworzony w nowszej wersji programu (1.05) niż aktualnie "
    "używana (1.04).Wykonanie operacji mogłoby doprowadzić do utraty danych. Aby otworzyć ten plik należy "
    "zaktualizować program co najmniej do wersji 1.05.";

// Expected word for word when last year's file follows the old rules and creating is asked for
// without Shift and Ctrl.
const std::string kOldRulesText =
    "Uwaga, wskazano plik ze sprawozdaniem utworzonym według „starych” zasad, nieobowiązujących dla "
    "sprawozdań sporządzanych za rok 2016 i kolejne. Nie jest możliwe utworzenie sprawozdania wg aktualnie "
    "obowiązujących zasad na podstawie ubiegłorocznego sprawozdania utworzonego wg „starych” zasad. Aby "
    "utworzyć sprawozdanie wg obowiązujących zasad należy wybrać opcję tworzenia nowego sprawozdania.";

class Launcher : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so Folder exists before its root is handed
    // to Start; Start must stay declared after it. The root is given with a trailing slash here
    // and without one in LauncherEdition, yet both expect a single separator before mm.
    Launcher() : Start(MicroEdition(), Folder.Root() + "/", Settings, Shell, Prompts) {}

    // Every statement goes into the dane subfolder, with Firma and RokBiezacy after the given
    // header, so only the header decides the version and kind.
    std::string Statement(const std::string& name, const std::string& header) {
        const std::string path = Folder.Path("dane/" + name);
        EXPECT_TRUE(WriteFileAtomically(path, header + "[Firma=X]\r\n[RokBiezacy=2024]\r\n").Ok());
        return path;
    }
    std::string Editor() const { return Folder.Root() + "/mm/Bilvor"; }
    std::string OldEditor() const { return Folder.Root() + "/std/Tabstd"; }

    TTempFolder Folder;
    TMemorySettingsStore Settings;
    TRecordingShell Shell;
    TScriptedPrompts Prompts;
    TLauncher Start;
};

TEST_F(Launcher, OpeningStartsTheProgramOfTheFilesKind) {
    struct TCase {
        const char* Name;
        const char* Header;
        bool Editor; // else the older-format editor
        const char* Kind;
    };
    // Kinds 0 and 2, the old-rules files, go to the older-format editor and all other kinds to the
    // editor; the kind passed is the probed number, not the extension. The last name holds quotes,
    // an apostrophe and $(x) to show that the path is passed untouched as one argument.
    const TCase cases[] = {
        {"mikro.spfg4", "[FileVersion=104]\r\n[documentversion=Mikro]\r\n", true, "4"},
        {"male lf.spfg3", "[FileVersion=104]\n[documentversion=Male]\n", true, "3"},
        {"duze.spfg1", "[FileVersion=103]\r\n[documentversion=Duze2016]\r\n", true, "1"},
        {"ngo.spfg5", "[FileVersion=104]\r\n[documentversion=FiS]\r\n", true, "5"},
        {"bez wersji.spf", "[FileVersion=100]\r\n[Firma=Stara]\r\n", false, "0"},
        {"stare.spf", "[FileVersion=100]\r\n[documentversion=StandardoweStare]\r\n", false, "2"},
        {"cudzysłów \"a\" 'b' $(x).spfg4", "[FileVersion=104]\r\n[documentversion=Mikro]\r\n", true, "4"},
    };
    for (const TCase& c : cases) {
        Shell.Started.clear();
        const std::string path = Statement(c.Name, c.Header);
        EXPECT_TRUE(Start.OpenFile(path)) << c.Name;
        const TRecordingShell::TStart expected{c.Editor ? Editor() : OldEditor(), {"open", c.Kind, path}};
        EXPECT_EQ(Shell.Started, std::vector<TRecordingShell::TStart>{expected}) << c.Name;
        EXPECT_EQ(ReadRecentFiles(Settings).front(), path) << c.Name;
    }
    EXPECT_TRUE(Prompts.Log.empty());
}

TEST_F(Launcher, AFileOfANewerVersionIsRefused) {
    // The 104 file is opened first so the recent list is not empty, which gives the later check
    // that it is unchanged something to compare.
    const std::string accepted = Statement("104.spfg4", "[FileVersion=104]\r\n[documentversion=Mikro]\r\n");
    const std::string newer = Statement("105.spfg4", "[FileVersion=105]\r\n[documentversion=Mikro]\r\n");
    ASSERT_TRUE(Start.OpenFile(accepted));
    Shell.Started.clear();
    const auto listBefore = ReadRecentFiles(Settings);

    EXPECT_FALSE(Start.OpenFile(newer));
    EXPECT_FALSE(Start.CreateFromLastYear(newer, false)) << "rolling forward checks the version as well";
    EXPECT_FALSE(Start.CreateFromLastYear(newer, true));
    EXPECT_TRUE(Shell.Started.empty());
    EXPECT_EQ(ReadRecentFiles(Settings), listBefore);
    ASSERT_EQ(Prompts.Log.size(), 3u);
    for (const auto& shown : Prompts.Log) {
        EXPECT_EQ(shown.Caption, "Vardex J-Mikro");
        EXPECT_EQ(shown.Text, kNewerVersionText);
        EXPECT_EQ(shown.Icon, TPrompts::EIcon::Warning);
    }
}

TEST_F(Launcher, FilesThatCannotBeProbedStartNothing) {
    // "1.05" is not a whole number, so probing fails. For that file and for a missing one, each
    // action must give exactly one error prompt.
    const std::string letters =
        Statement("litery.spfg4", "[FileVersion=1.05]\r\n[documentversion=Mikro]\r\n");
    const std::string missing = Folder.Path("nie ma.spfg4");
    for (const std::string& path : {letters, missing}) {
        for (bool create : {false, true}) {
            Prompts.Log.clear();
            EXPECT_FALSE(create ? Start.CreateFromLastYear(path, true) : Start.OpenFile(path)) << path;
            ASSERT_EQ(Prompts.Log.size(), 1u) << path;
            EXPECT_EQ(Prompts.Log[0].Icon, TPrompts::EIcon::Error);
        }
    }
    EXPECT_TRUE(Shell.Started.empty());
    EXPECT_TRUE(ReadRecentFiles(Settings).empty());
}

TEST_F(Launcher, AFailedStartIsReportedAndKeepsTheWindowOpen) {
    const std::string mikro = Statement("mikro.spfg4", "[FileVersion=104]\r\n[documentversion=Mikro]\r\n");
    const std::string old = Statement("stary.spf", "[FileVersion=100]\r\n");
    Shell.FailWith = "No such file or directory";

    EXPECT_FALSE(Start.OpenFile(mikro));
    ASSERT_EQ(Prompts.Log.size(), 1u);
    // The message joins the program path and the shell's error after a colon. The file is still
    // put on the recent list because only the start failed.
    EXPECT_EQ(Prompts.Log[0].Text,
              "Nie można uruchomić programu " + Editor() + ": No such file or directory");
    EXPECT_EQ(ReadRecentFiles(Settings).front(), mikro) << "the file itself was fine";

    EXPECT_FALSE(Start.OpenFile(old));
    ASSERT_EQ(Prompts.Log.size(), 2u);
    // A failed start for an old-rules file gives one prompt that names both the rules and the
    // older-format editor's path.
    EXPECT_NE(Prompts.Log[1].Text.find("„starych” zasad"), std::string::npos) << Prompts.Log[1].Text;
    EXPECT_NE(Prompts.Log[1].Text.find(OldEditor()), std::string::npos) << Prompts.Log[1].Text;

    EXPECT_FALSE(Start.CreateNew());
    EXPECT_EQ(Prompts.Log.size(), 3u);
}

TEST_F(Launcher, OpeningKeepsTheListOrderOfAListedFile) {
    const std::string a = Statement("a.spfg4", "[FileVersion=104]\r\n[documentversion=Mikro]\r\n");
    const std::string b = Statement("b.spfg4", "[FileVersion=104]\r\n[documentversion=Mikro]\r\n");
    const std::string c = Statement("c.spfg4", "[FileVersion=104]\r\n[documentversion=Mikro]\r\n");
    // Opening a, b and then a again gives {b, a}: a file already listed keeps its place, while a
    // new one goes to the front.
    Start.OpenFile(a);
    Start.OpenFile(b);
    Start.OpenFile(a);
    EXPECT_EQ(ReadRecentFiles(Settings), (std::vector<std::string>{b, a}));
    // With b deleted, adding c leaves {c, a}, so a file gone from disk drops out of the list and
    // out of FileList.
    std::filesystem::remove(b);
    Start.OpenFile(c);
    EXPECT_EQ(ReadRecentFiles(Settings), (std::vector<std::string>{c, a}));
    std::vector<std::string> listed;
    for (const TFileListRow& row : Start.FileList())
        listed.push_back(row.FileName);
    EXPECT_EQ(listed, (std::vector<std::string>{"c.spfg4", "a.spfg4"}));
}

TEST_F(Launcher, ARelativePathIsOpenedAsAFullPath) {
    const std::string path = Statement("względna.spfg4", "[FileVersion=104]\r\n[documentversion=Mikro]\r\n");
    const std::string previous = std::filesystem::current_path();
    // The current folder is restored before any assertion, because a failing ASSERT returns early
    // and would leave later tests running inside the temporary folder.
    std::filesystem::current_path(Folder.Path("dane"));
    const bool started = Start.OpenFile("względna.spfg4");
    std::filesystem::current_path(previous);
    EXPECT_TRUE(started);
    ASSERT_EQ(Shell.Started.size(), 1u);
    EXPECT_EQ(Shell.Started[0].Arguments, (std::vector<std::string>{"open", "4", path}));
    EXPECT_EQ(ReadRecentFiles(Settings), std::vector<std::string>{path});
}

TEST_F(Launcher, CreatingFromLastYearsFile) {
    struct TCase {
        const char* Header;
        bool ShiftAndCtrl;
        TRecordingShell::TStart
            Expected; // program "" stands for the editor, "std" for the older-format editor
        bool Warned;
    };
    // Current-rules files are rolled forward in the editor with their kind. An old-rules file
    // without Shift and Ctrl brings a warning and a new kind-1 statement instead; with Shift and
    // Ctrl, the older-format editor creates from it with kind 0 or 2. Every file is named .spf,
    // showing that the header decides.
    const TCase cases[] = {
        {"[FileVersion=104]\r\n[documentversion=Male]\r\n", false, {"", {"create", "3", "*"}}, false},
        {"[FileVersion=104]\r\n[documentversion=Mikro]\r\n", true, {"", {"create", "4", "*"}}, false},
        {"[FileVersion=101]\r\n[documentversion=Duze2016]\r\n", false, {"", {"create", "1", "*"}}, false},
        {"[FileVersion=100]\r\n", false, {"", {"new", "1"}}, true},
        {"[FileVersion=100]\r\n[documentversion=StandardoweStare]\r\n", false, {"", {"new", "1"}}, true},
        {"[FileVersion=100]\r\n", true, {"std", {"create", "0", "*"}}, false},
        {"[FileVersion=100]\r\n[documentversion=StandardoweStare]\r\n",
         true,
         {"std", {"create", "2", "*"}},
         false},
    };
    int n = 0;
    for (const TCase& c : cases) {
        Shell.Started.clear();
        Prompts.Log.clear();
        // Reset on each pass because a warned case moves the selection to 2.
        Start.SelectedKind = 0;
        // Numbered names make each file new, so the front of the recent list shows that this call
        // added it, even when only a warning and a new statement followed.
        const std::string path = Statement("rok" + std::to_string(++n) + ".spf", c.Header);
        TRecordingShell::TStart expected = c.Expected;
        expected.Program = expected.Program.empty() ? Editor() : OldEditor();
        for (std::string& argument : expected.Arguments)
            if (argument == "*")
                argument = path;
        EXPECT_TRUE(Start.CreateFromLastYear(path, c.ShiftAndCtrl)) << n;
        EXPECT_EQ(Shell.Started, std::vector<TRecordingShell::TStart>{expected}) << n;
        EXPECT_EQ(ReadRecentFiles(Settings).front(), path) << n;
        ASSERT_EQ(Prompts.Log.size(), c.Warned ? 1u : 0u) << n;
        // Selection item 2 is kind "1" in the item order checked by NewStatementOfTheSelectedKind,
        // which matches the new statement started above.
        if (c.Warned) {
            EXPECT_EQ(Prompts.Log[0].Text, kOldRulesText);
            EXPECT_EQ(Prompts.Log[0].Caption, "Vardex J-Mikro");
            EXPECT_EQ(Start.SelectedKind, 2) << "the kind \"standardowe\" is selected";
        }
    }
}

TEST_F(Launcher, NewStatementOfTheSelectedKind) {
    EXPECT_EQ(Start.SelectedKind, 0) << "the edition preselects the micro kind";
    // Items 0 to 3 map to kinds 4, 3, 1 and 5. With no selection, CreateNew starts nothing and
    // returns false.
    const std::vector<std::string> kinds = {"4", "3", "1", "5"};
    for (int item = 0; item < 4; ++item) {
        Shell.Started.clear();
        Start.SelectedKind = item;
        EXPECT_TRUE(Start.CreateNew());
        EXPECT_EQ(Shell.Started, (std::vector<TRecordingShell::TStart>{{Editor(), {"new", kinds[item]}}}))
            << item;
    }
    Shell.Started.clear();
    Start.SelectedKind.reset();
    EXPECT_FALSE(Start.CreateNew());
    EXPECT_TRUE(Shell.Started.empty());
}

TEST_F(Launcher, DataFilesBesideTheLauncher) {
    ASSERT_TRUE(WriteFileAtomically(Folder.Path("info_mikro.pdf"), "%PDF-1.4").Ok());
    // A data file name is looked up beside the launcher and handed to the desktop as a full path.
    Start.OpenDataFile("info_mikro.pdf");
    EXPECT_EQ(Shell.Opened, std::vector<std::string>{Folder.Path("info_mikro.pdf")});
    Start.OpenDataFile(TLauncher::kManualFile);
    EXPECT_EQ(Shell.Opened.size(), 1u) << "a missing file is not handed to the desktop";
    ASSERT_EQ(Prompts.Log.size(), 1u);
    EXPECT_NE(Prompts.Log[0].Text.find("Instrukcja.html"), std::string::npos);

    // An absent change list gives an empty text and a prompt. Once present, the two encodings of
    // the same lines must come out identical, with LF line ends.
    EXPECT_EQ(Start.ChangeList(), "");
    EXPECT_EQ(Prompts.Log.size(), 2u) << "a missing change list is reported";
    ASSERT_TRUE(
        WriteFileAtomically(Folder.Path("Wykaz zmian.txt"), "Wersja 8.02.1\r\n- poprawki \xB3\xB9k\r\n")
            .Ok());
    EXPECT_EQ(Start.ChangeList(), "Wersja 8.02.1\n- poprawki łąk\n") << "Windows-1250, CR LF";
    ASSERT_TRUE(WriteFileAtomically(Folder.Path("Wykaz zmian.txt"), "Wersja 8.02.1\n- poprawki łąk\n").Ok());
    EXPECT_EQ(Start.ChangeList(), "Wersja 8.02.1\n- poprawki łąk\n") << "UTF-8, LF";
}

TEST(LauncherVersions, VersionsAreShownWithTwoDecimals) {
    // The number is split into hundreds and a two-digit remainder: 1000 gives 10 and 00, and 5
    // gives 0 and 05.
    const std::pair<int, const char*> cases[] = {{105, "1.05"}, {104, "1.04"},   {120, "1.20"},
                                                 {5, "0.05"},   {1000, "10.00"}, {0, "0.00"}};
    for (const auto& [version, text] : cases)
        EXPECT_EQ(FormatFileVersion(version), text);
    EXPECT_EQ(MicroEdition().FileVersionNumber(), kFileVersion)
        << "the launcher accepts what the editor writes";
}

// An example written as the XML filed with the registry.
std::string FiledXml(const std::string& kind, int variant) {
    // The shipped example of the kind is loaded and prepared as the editor does, then exported in
    // the given variant and written with schema 1-0. On failure the expectations fail and an empty
    // text is returned.
    const std::string examples = BILVOR_SOURCE_DIR "/data/examples";
    const std::string file = examples + "/przyklad" + kind + ".spfg" + kind;
    TWorkbook wb;
    EXPECT_TRUE(LoadDocumentFile(file, wb).Ok()) << file;
    PrepareLoadedWorkbook(wb, kind);
    std::string error;
    const std::optional<TExportInput> input = PrepareExport(wb, kind, variant, examples, error);
    EXPECT_TRUE(input) << error;
    return input ? WriteXmlDocument(*input, *FindSchemaVersion("1-0")).FileBytes() : std::string();
}

// Last year's statement kept only as its filing: the editor of the filing's kind reads it, for the
// next period or as it is, and the list offers it again; a file that is no statement starts nothing.
TEST_F(Launcher, AFiledXmlStartsTheEditorOfTheFilingsKind) {
    const struct {
        const char* Name;
        std::string Text;
        const char* Kind;
    } cases[] = {
        {"mikro 2024.xml", FiledXml("4", 4000), "4"},
        {"jednostka inna 2024.XML", FiledXml("1", 100), "1"},
        {"jednostka mała na arkuszach innej.xml.xades", FiledXml("1", 3011), "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = Folder.Path(c.Name);
        ASSERT_TRUE(WriteFileAtomically(path, c.Text).Ok());
        for (const bool create : {true, false}) {
            Shell.Started.clear();
            EXPECT_TRUE(create ? Start.CreateFromLastYear(path, false) : Start.OpenFile(path));
            const TRecordingShell::TStart expected{Editor(), {create ? "create" : "open", c.Kind, path}};
            EXPECT_EQ(Shell.Started, std::vector<TRecordingShell::TStart>{expected});
            EXPECT_EQ(ReadRecentFiles(Settings).front(), path);
        }
    }
    EXPECT_TRUE(Prompts.Log.empty());
    // The list names the filing's entity, year and kind, as it does for the program's own files.
    const std::vector<TFileListRow> rows =
        ReadFileList({Folder.Path("mikro 2024.xml"), Folder.Path("jednostka inna 2024.XML")});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Firma, "Przykładowa Spółka z o.o.");
    // The year shown comes from the filing's contents, not from the 2024 in the file name.
    EXPECT_EQ(rows[0].Rok, "2025");
    EXPECT_EQ(rows[0].KindText, "jednostka mikro (XML)");
    EXPECT_EQ(rows[1].KindText, "standardowe (XML)");

    // XML that is not a statement is refused by both calls with one message prompt each, and
    // leaves the shell and the list untouched.
    const std::string other = Folder.Path("faktura.xml");
    ASSERT_TRUE(WriteFileAtomically(other, "<?xml version=\"1.0\"?><Faktura/>").Ok());
    Shell.Started.clear();
    const auto listBefore = ReadRecentFiles(Settings);
    EXPECT_FALSE(Start.CreateFromLastYear(other, false));
    EXPECT_FALSE(Start.OpenFile(other));
    EXPECT_TRUE(Shell.Started.empty());
    EXPECT_EQ(ReadRecentFiles(Settings), listBefore);
    ASSERT_EQ(Prompts.Texts("message").size(), 2u);
    EXPECT_NE(Prompts.Texts("message").front().find(kNotAStatementMessage), std::string::npos)
        << Prompts.Texts("message").front();
}

TEST(LauncherEdition, DialogsAndProgramPaths) {
    TMemorySettingsStore settings;
    TRecordingShell shell;
    TScriptedPrompts prompts;
    const TLauncher launcher(MicroEdition(), "/opt/bilvor", settings, shell, prompts);
    EXPECT_EQ(launcher.EditorProgram(), "/opt/bilvor/mm/Bilvor");
    EXPECT_EQ(launcher.OpenDialog().Title, "Otwieranie");
    EXPECT_EQ(launcher.OpenDialog().AcceptLabel, "Otwórz");
    // Only the open dialog is limited to the native extension; the last-year dialog also accepts
    // filed XML and .xades files.
    EXPECT_EQ(launcher.OpenDialog().Filter, "Dokument Vardex J-Mikro|*.spfg4");
    EXPECT_EQ(launcher.LastYearDialog().Title, "Wybór pliku ze sprawozdaniem ubiegłorocznym");
    EXPECT_EQ(launcher.LastYearDialog().AcceptLabel, "Wybierz");
    EXPECT_EQ(launcher.LastYearDialog().Filter,
              "Dokument Vardex J-Mikro|*.spfg4|e-Sprawozdanie złożone w KRS (XML)|*.xml;*.xades");
}

} // namespace
} // namespace bilvor
