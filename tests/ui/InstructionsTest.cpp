// The instructions and information texts delivered with the editor, and the commands that open them.
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/shell/ui/MainWindow.h"
#include "launcher/Edition.h"

#include "ExampleWindow.h"
#include "PdfTools.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <cctype>
#include <filesystem>
#include <map>

namespace bilvor {
namespace {

// The editor folder is fixed at build time; the launcher and program folder is its parent.
const std::string kEditorFolder = BILVOR_EDITOR_DIR;
// The export instructions sit in the parent of the editor folder, while the symbol instructions
// sit inside it, as AMissingFileIsNamedWithItsPathAndNothingIsOpened checks with both full paths.
const std::string kExportInstructions =
    (std::filesystem::path(kEditorFolder).parent_path() / "Opis tworzenia e-sprawozdania.pdf").string();
const std::string kSymbolInstructions = kEditorFolder + "/Opis dodawania symboli.pdf";

// A file that cannot be read gives an empty string, so a later prefix check fails instead of
// throwing.
std::string FileText(const std::string& path) {
    std::string error;
    return ReadFileBytes(path, error).value_or("");
}

// The layout breaks lines and hyphenated words anywhere, and the extraction spells "fi" as its
// ligature: texts are compared without blanks, hyphens and ligatures.
std::string Plain(std::string text) {
    // The ligatures are replaced before blanks and hyphens are dropped. Plain is applied to both
    // the extracted text and each phrase, so both sides are compared in the same form.
    text = ReplaceAll(ReplaceAll(text, "\xEF\xAC\x81", "fi"), "\xEF\xAC\x82", "fl");
    std::erase_if(text, [](char ch) { return ch == '-' || std::isspace(static_cast<unsigned char>(ch)); });
    return text;
}

// Each delivered PDF must be a regular file, start with the PDF signature, have at least two
// pages, and contain every phrase.
TEST(Instructions, ThePdfsStandWhereTheCommandsLookAndReadInPolish) {
    struct TCase {
        std::string Path;
        std::vector<std::string> Phrases; // with Polish letters, so that a font without them shows
    };
    const TCase cases[] = {
        {kExportInstructions,
         {"Przygotowanie e-sprawozdania w formacie XML", "Przygotuj e-Sprawozdanie w formacie XML",
          "Zapisz jako e-sprawozdanie w formacie XML", "bilvor-cli import", "wariant 2", "Dalej >>",
          "Lista błędów", "Informacja uszczegóławiająca"}},
        {kSymbolInstructions,
         {"Przypisywanie symboli struktury e-sprawozdania", "Akceptuj i wprowadź zmiany", "Zwiększ wcięcie",
          "_kopia zapasowa.spf", "#BŁĄD!", "bilvor-cli assign-symbols"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path);
        // An assert here ends the whole test, so a missing first file also leaves the second
        // unchecked.
        ASSERT_TRUE(std::filesystem::is_regular_file(c.Path));
        EXPECT_EQ(FileText(c.Path).substr(0, 5), "%PDF-");
        EXPECT_GE(PdfPageCount(c.Path), 2);
        // pdftotext writes the extracted text to standard output when the output name is "-".
        const std::string text = Plain(PdfTool("pdftotext", {c.Path, "-"}).Out);
        for (const std::string& phrase : c.Phrases)
            EXPECT_NE(text.find(Plain(phrase)), std::string::npos) << phrase;
    }
}

// Every start-window kind that offers an information file must have one in the launcher folder
// with its own title and the text shared by all kinds.
TEST(Instructions, TheStartWindowFindsTheInformationOfEachKindItOffers) {
    const std::string launcherFolder = std::filesystem::path(kEditorFolder).parent_path().string();
    const std::map<std::string, std::string> titles = {{"4", "Sprawozdanie finansowe dla jednostek mikro"},
                                                       {"3", "Sprawozdanie finansowe dla jednostek małych"}};
    int described = 0;
    // Kinds without an information file are skipped; InfoFile is relative to the launcher folder.
    for (const TNewStatementKind& kind : NewStatementKinds()) {
        if (kind.InfoFile.empty())
            continue;
        SCOPED_TRACE(kind.InfoFile);
        const std::string path = launcherFolder + "/" + kind.InfoFile;
        EXPECT_EQ(FileText(path).substr(0, 5), "%PDF-");
        // Any kind with an information file must be one of the two listed here, or the test stops.
        ASSERT_TRUE(titles.count(kind.Kind)) << kind.Kind;
        const std::string text = Plain(PdfTool("pdftotext", {path, "-"}).Out);
        EXPECT_NE(text.find(Plain(titles.at(kind.Kind))), std::string::npos);
        EXPECT_NE(text.find(Plain("Wpisz kwoty w białe komórki arkuszy")), std::string::npos)
            << "the shared part is included";
        ++described;
    }
    // Exactly two kinds must have been checked, no more and no fewer.
    EXPECT_EQ(described, 2) << "the micro and the small statement have their information";
}

TEST(Instructions, TheInformationTextsStandBesideTheEditor) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Info_o_dodawaniu_symboli.html",
         {"Przypisywanie symboli struktury e-sprawozdania", "Pokaż instrukcję"}},
        {"Info_po_dodaniu_noty_podatkowej.html", {"#nrnoty#", "#plik#"}},
        {"Info - mikro od nowa.html", {"jednostki mikro"}},
    };
    // The HTML files are searched as raw bytes, without Plain, so phrases must appear exactly as
    // written, markers in # included.
    for (const auto& [name, phrases] : cases) {
        const std::string text = FileText(kEditorFolder + "/" + name);
        EXPECT_NE(text.find("<meta charset=\"utf-8\">"), std::string::npos) << name;
        for (const std::string& phrase : phrases)
            EXPECT_NE(text.find(phrase), std::string::npos) << name << ": " << phrase;
    }
}

// Reads from the fixed settings section that the example window's commands write to.
std::optional<std::string> Setting(const TExampleWindow& w, const std::string& name) {
    return w.Settings.Read("VardexJin", name);
}

std::vector<std::string> MissingFileMessages(const TExampleWindow& w) {
    std::vector<std::string> found;
    // Keeps only the messages that report a file not found, matched as a prefix, so other messages
    // do not count.
    for (const std::string& text : w.Prompts.Texts("message"))
        if (text.rfind("Nie znaleziono pliku ", 0) == 0)
            found.push_back(text);
    return found;
}

TEST(Instructions, TheMenuCommandsOpenTheDeliveredFiles) {
    TExampleWindow w(kEditorFolder);
    // Prompts from building the window are dropped, so only the commands' own prompts are checked.
    w.Prompts.Log.clear();
    w.Window->Action(ECommand::ExportInstructions)->trigger();
    w.Window->Action(ECommand::AssignmentInstructions)->trigger();
    // Each command passes its file to the shell opener, in the order triggered.
    EXPECT_EQ(w.Shell.Opened, (std::vector<std::string>{kExportInstructions, kSymbolInstructions}));
    EXPECT_TRUE(w.Prompts.Log.empty()) << w.Prompts.Log[0].Text;
    // Opening the symbol instructions records that they were shown.
    EXPECT_EQ(Setting(w, "PokazanoInstrukcjePrzypisywaniaSymboli"), "tak");
}

TEST(Instructions, AMissingFileIsNamedWithItsPathAndNothingIsOpened) {
    TTempFolder program;
    // An empty editor folder inside a fresh program folder, so neither PDF exists.
    std::filesystem::create_directories(program.Path("mm"));
    TExampleWindow w(program.Path("mm"));
    w.Prompts.Log.clear();
    w.Window->Action(ECommand::ExportInstructions)->trigger();
    w.Window->Action(ECommand::AssignmentInstructions)->trigger();
    EXPECT_TRUE(w.Shell.Opened.empty());
    // Each message carries the full path where the file was looked for.
    EXPECT_EQ(
        MissingFileMessages(w),
        (std::vector<std::string>{"Nie znaleziono pliku " + program.Path("Opis tworzenia e-sprawozdania.pdf"),
                                  "Nie znaleziono pliku " + program.Path("mm/Opis dodawania symboli.pdf")}));
    EXPECT_EQ(Setting(w, "PokazanoInstrukcjePrzypisywaniaSymboli"), std::nullopt) << "nothing was shown";
}

TEST(Instructions, AnOpenerThatFailsIsReportedAndTheInstructionsCountAsNotShown) {
    TExampleWindow w(kEditorFolder);
    // The fake shell fails each open with this text, and the window must show exactly that text as
    // its only message.
    w.Shell.FailWith = "Nie można otworzyć pliku " + kSymbolInstructions;
    w.Prompts.Log.clear();
    w.Window->Action(ECommand::AssignmentInstructions)->trigger();
    EXPECT_EQ(w.Prompts.Texts("message"), std::vector<std::string>{w.Shell.FailWith});
    // A failed open must not record the instructions as shown.
    EXPECT_EQ(Setting(w, "PokazanoInstrukcjePrzypisywaniaSymboli"), std::nullopt);
}

// Closes the export wizard as soon as it stands, without keeping its data.
void CloseTheWizardWhenShown(TScriptedPrompts& prompts, QTimer& watch) {
    // The timer fires inside the wizard's modal loop, which is running while the command is
    // triggered.
    QObject::connect(&watch, &QTimer::timeout, [&prompts] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // No is queued before the close, so a question raised by closing finds its answer.
            prompts.Answers = {TPrompts::EAnswer::No};
            modal->close();
        }
    });
    // Polled every 20 ms until stopped.
    watch.start(20);
}

// The export command opens its instructions on the first export only, and only when the file
// exists.
TEST(Instructions, TheFirstExportOpensItsInstructionsOnceAndOnlyWhenTheyExist) {
    struct TCase {
        const char* Name;
        bool Delivered;
    };
    for (const TCase c : {TCase{"delivered", true}, TCase{"missing", false}}) {
        SCOPED_TRACE(c.Name);
        // A program folder of its own, so that only the instructions differ between the cases.
        TTempFolder program;
        // A link to the real editor folder supplies its files, while the export PDF in the program
        // folder exists only when copied.
        std::filesystem::create_directory_symlink(kEditorFolder, program.Path("mm"));
        if (c.Delivered)
            std::filesystem::copy_file(kExportInstructions,
                                       program.Path("Opis tworzenia e-sprawozdania.pdf"));
        TExampleWindow w(program.Path("mm"));
        QTimer watch;
        CloseTheWizardWhenShown(w.Prompts, watch);
        // Two exports in a row, so a second opening would show as a second entry in Opened.
        w.Window->Action(ECommand::ExportXml)->trigger();
        w.Window->Action(ECommand::ExportXml)->trigger();
        watch.stop();
        EXPECT_EQ(w.Shell.Opened,
                  c.Delivered ? std::vector<std::string>{program.Path("Opis tworzenia e-sprawozdania.pdf")}
                              : std::vector<std::string>{});
        EXPECT_TRUE(MissingFileMessages(w).empty()) << "a missing file is passed over in silence";
        // The shown marker is set even when the file was missing, so a later export will not try
        // again.
        EXPECT_EQ(Setting(w, "WyswietlonoInstrukcjeEsprawozdania"), "TAK");
    }
}

TEST(Instructions, TheIntroductionToTheAssignmentOpensTheInstructionsAndCanBeTurnedOff) {
    TExampleWindow w(kEditorFolder);
    QSize size;
    QString text;
    QTimer watch;
    // One timer handles both dialogs: the first modal seen is the introduction, and every later
    // one is the tool, which is dismissed.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // A default QSize is invalid and counts as empty, so only the first dialog is taken for
        // the introduction.
        if (size.isEmpty()) { // the introduction
            size = dialog->size();
            text = dialog->findChild<QTextBrowser*>()->toPlainText();
            // The button with this caption opens the instructions while the introduction is still
            // shown.
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Pokaż instrukcję"))
                    button->click();
            // The introduction's first check box turns it off for later runs.
            dialog->findChild<QCheckBox*>()->setChecked(true);
            dialog->accept();
        } else { // the tool itself
            dialog->reject();
        }
    });
    watch.start(20);
    w.Window->Action(ECommand::AssignSymbols)->trigger();
    watch.stop();
    // The introduction is expected at 700 by 300 and opens with the title of the symbol
    // instructions.
    EXPECT_EQ(size, QSize(700, 300));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Przypisywanie symboli struktury e-sprawozdania")))
        << text.toStdString();
    // Only one opening is expected: accepting the introduction after the button must not open the
    // instructions again.
    EXPECT_EQ(w.Shell.Opened, std::vector<std::string>{kSymbolInstructions})
        << "opened by the button, not again";
    EXPECT_EQ(Setting(w, "PokazanoInstrukcjePrzypisywaniaSymboli"), "tak");
    // Turning off the introduction is stored as nie_pokazuj under this key.
    EXPECT_EQ(Setting(w, "Info_o_dodawaniu_symboli.rtf"), "nie_pokazuj");
}

} // namespace
} // namespace bilvor
