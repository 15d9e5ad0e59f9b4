// The symbol assignment tool as the main window runs it.
#include "editor/shell/ui/MainWindow.h"

#include "editor/base/Text.h"
#include "editor/document/DocumentWriter.h"
#include "editor/editing/RowOperations.h"
#include "editor/esprawozdanie/StructureCatalog.h"
#include "editor/esprawozdanie/StructureCommands.h"
#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/esprawozdanie/SymbolAssignment.h"
#include "editor/esprawozdanie/ui/AssignmentWindow.h"
#include "editor/esprawozdanie/ui/InfoWindow.h"
#include "editor/shell/Settings.h"
#include "editor/shell/ui/GridEditing.h"
#include "editor/shell/ui/QtPorts.h"
#include "editor/shell/ui/WorkbookView.h"

#include <QFile>
#include <QGuiApplication>
#include <QStatusBar>

#include <filesystem>

namespace bilvor {
namespace {

// Settings key, kept per statement kind, that records that the instructions PDF was opened.
// RunAssignmentTool opens the PDF before the tool until AssignmentInstructionsCommand has marked
// this key as shown.
constexpr const char* kInstructionsShown = "PokazanoInstrukcjePrzypisywaniaSymboli";
// Settings value for the introduction window. Once it holds "nie_pokazuj", StartAssignment no
// longer reads or shows the introduction for this kind.
constexpr const char* kIntroductionValue = "Info_o_dodawaniu_symboli.rtf";

// Rows inserted for the catalog positions a sheet lacks are plain rows in bulk: nothing is asked.
class TBulkRowDialogs : public TRowDialogs {
public:
    // Every question about where to put a new row gets no answer, and no formula updates are
    // chosen, so the host's InsertRowAfter runs without any dialog.
    std::optional<TNewRowPlace> AskNewRowPlace(const TNewRowOffer&) override { return std::nullopt; }
    std::vector<TOpisZmiany> ChooseFormulaUpdates(const std::vector<TOpisZmiany>&) override { return {}; }
};

// An information text of the editor's folder; the texts are kept as HTML beside the editor.
std::optional<std::string> InformationText(const std::string& folder, const std::string& stem) {
    // The path is folder + "/" + stem + ".html". For example, the stem "Info_o_dodawaniu_symboli"
    // reads Info_o_dodawaniu_symboli.html in the editor folder.
    QFile file(ToQString(folder + "/" + stem + ".html"));
    // A file that is missing or cannot be opened gives nothing, and each caller then skips the
    // window it would have shown.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The whole file is returned as raw bytes, with no conversion of encoding.
    return file.readAll().toStdString();
}

// Holds only the HTML and the window size for ShowInformation; other fields keep their defaults,
// and callers such as StartAssignment set them afterwards.
TInformation InformationOf(std::string html, int width, int height) {
    TInformation information;
    information.Html = std::move(html);
    information.Width = width;
    information.Height = height;
    return information;
}

// Only the first occurrence of the placeholder is replaced; text without the placeholder comes
// back unchanged.
std::string ReplaceFirst(std::string text, const std::string& placeholder, const std::string& value) {
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), FromQString(ToQString(value).toHtmlEscaped()));
    return text;
}

} // namespace

void TMainWindow::AssignSymbolsCommand() {
    if (DocumentSession.HasDocument())
        StartAssignment();
}

void TMainWindow::StartAssignment() {
    TWorkbook& book = DocumentSession.Workbook();
    const TKindInfo& kind = DocumentSession.Kind();
    // A kind "4" statement that has no structure symbols yet gets only the information window, and
    // the tool is never started. If that text file is missing, nothing at all is shown.
    if (kind.StatementKind == "4" && !HasStructureSymbols(book, kind.StatementKind)) {
        if (const auto text = InformationText(EditorFolder, "Info - mikro od nowa"))
            ShowInformation(this, InformationOf(*text, 700, 400));
        return;
    }
    // The company name must be non-blank after trimming. The user is told, then "Dane ogólne"
    // runs, and the tool goes on only if that dialog changed the document and the name is no
    // longer blank.
    if (Trim(book.General.Firma).empty()) {
        Prompts.Message(kind.KindTitle, "W okienku Dane ogólne należy wpisać nazwę firmy",
                        TPrompts::EIcon::Information);
        if (!RunGeneralData(false) || Trim(book.General.Firma).empty())
            return;
        // RunGeneralData returned true, meaning the document changed, so the session is marked
        // modified.
        DocumentSession.MarkModified();
    }
    // The settings are scoped to the kind key, so the introduction and instructions flags are kept
    // separately for each statement kind.
    TSettings settings(Settings, kind.KindKey);
    // The introduction file is read only while the setting is not "nie_pokazuj"; otherwise the
    // read is skipped and nothing is shown.
    const auto introductionText = settings.Read(kIntroductionValue) != "nie_pokazuj"
                                      ? InformationText(EditorFolder, "Info_o_dodawaniu_symboli")
                                      : std::nullopt;
    if (introductionText) {
        TInformation introduction = InformationOf(*introductionText, 700, 300);
        introduction.CheckBox = true;
        introduction.OptionalButton = "Pokaż instrukcję";
        // The optional button opens the instructions PDF. This also records them as shown, so
        // RunAssignmentTool will not open them a second time.
        introduction.OnOptional = [this] { AssignmentInstructionsCommand(); };
        // When ShowInformation returns true, "nie_pokazuj" is written and the introduction is
        // skipped from then on for this kind.
        if (ShowInformation(this, introduction))
            settings.Write(kIntroductionValue, "nie_pokazuj");
    }
    // The tool runs whether or not the introduction appeared.
    RunAssignmentTool();
}

void TMainWindow::AssignmentInstructionsCommand() {
    const std::string path = EditorFolder + "/Opis dodawania symboli.pdf";
    // The error_code overload makes a failed check return false instead of throwing.
    std::error_code missing;
    // When the file is missing, the message names the full path. The shown flag is left unset, so
    // the PDF is offered again the next time the tool starts.
    if (!std::filesystem::is_regular_file(path, missing)) {
        Prompts.Message(DocumentSession.Kind().KindTitle, "Nie znaleziono pliku " + path,
                        TPrompts::EIcon::Error);
        return;
    }
    std::string error;
    // The shell's own error text is shown when it cannot open the PDF; the instructions are again
    // not marked as shown.
    if (!Shell.OpenWithDefaultApplication(path, error)) {
        Prompts.Message(DocumentSession.Kind().KindTitle, error, TPrompts::EIcon::Error);
        return;
    }
    // The instructions are marked as shown only after the shell has opened the file.
    TSettings(Settings, DocumentSession.Kind().KindKey).MarkShown(kInstructionsShown);
}

void TMainWindow::RunAssignmentTool() {
    TWorkbook& book = DocumentSession.Workbook();
    const TKindInfo& kind = DocumentSession.Kind();
    // On the first run for this kind, the instructions open before anything else.
    if (!TSettings(Settings, kind.KindKey).WasShown(kInstructionsShown))
        AssignmentInstructionsCommand();
    // The catalog file depends on the statement kind and on the book's structure version. An empty
    // name means the tool starts with no catalog lines.
    const std::string file = AssignmentCatalogFile(kind.StatementKind, StatementStructureVersion(book));
    std::string error;
    std::optional<TStructureCatalog> catalog;
    if (!file.empty())
        catalog = TStructureCatalog::Load(EditorFolder + "/" + file, error);
    // A catalog is loaded only when a file name is given. A named file that fails to load stops
    // the command with the loader's error.
    if (!file.empty() && !catalog) {
        Prompts.Message(kind.KindTitle, error, TPrompts::EIcon::Error);
        return;
    }
    TSymbolAssignment tool;
    // Start receives the catalog lines (or none) and the user sections built from the book. A
    // refusal is shown as information, not as an error.
    if (!tool.Start(catalog ? catalog->Lines() : std::vector<std::string>{},
                    BuildUserSections(book, kind.StatementKind), book, error)) {
        Prompts.Message(kind.KindTitle, error, TPrompts::EIcon::Information);
        return;
    }
    TfrmAssignment window(
        tool, Prompts, book.General.Firma, [this] { AssignmentInstructionsCommand(); }, this);
    // The window is modal; any result other than Accepted ends the command without applying
    // anything.
    if (window.exec() != QDialog::Accepted)
        return;

    // What applying the result needs from the editor.
    class THost : public TAssignmentHost {
    public:
        explicit THost(TMainWindow& window) : Window(window) {}
        // The backup is a full save of the current workbook to the given path, with the file
        // version and the kind's document version. The error text is copied whether or not the
        // save succeeded.
        bool WriteBackup(const std::string& path, std::string& error) override {
            const TDocumentSaveResult saved =
                SaveDocumentFile(path, Window.DocumentSession.Workbook(),
                                 {kFileVersion, Window.DocumentSession.Kind().DocumentVersion});
            error = saved.Error;
            return saved.Ok();
        }
        // Each insertion builds its own TRowOperations, which shares the window's recalculator and
        // undo and asks no questions through TBulkRowDialogs. It returns what InsertRowAfter
        // gives.
        int InsertRowAfter(TSheet& sheet, int row) override {
            TRowOperations rows(Window.DocumentSession.Workbook(), Window.Prompts, Dialogs,
                                Window.DocumentFormulas.Recalculator, Window.DocumentFormulas.Undo);
            return rows.InsertRowAfter(sheet.Name, row, true);
        }
        // The event processing lets the status bar repaint during the long apply, while user input
        // is held back.
        void Status(const std::string& text) override {
            Window.statusBar()->showMessage(ToQString(text));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        // Dependents are rebuilt before the whole document is recalculated, so the formulas and
        // rows that the apply changed are taken into account.
        void Recalculate() override {
            Window.DocumentFormulas.Recalculator.RebuildDependents();
            Window.DocumentFormulas.RecalculateDocument();
        }
        void MarkChanged() override { Window.DocumentSession.MarkModified(); }
        void Message(const std::string& text) override {
            Window.Prompts.Message(Window.DocumentSession.Kind().KindTitle, text,
                                   TPrompts::EIcon::Information);
        }
        bool Save() override { return Window.DocumentSession.Save(); }
        // The request is only recorded here. The window closes after ApplyAssignment returns and
        // the display has been refreshed.
        void CloseAndReturnToStart() override { Closing = true; }
        bool Closing = false;

    private:
        TMainWindow& Window;
        TBulkRowDialogs Dialogs;
    } host(*this);

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // ApplyAssignment returns an error text, which is empty on success. The wait cursor is
    // restored before any message appears.
    const std::string failure =
        ApplyAssignment(book, kind.StatementKind, DocumentSession.CurrentFile(), tool, host);
    QGuiApplication::restoreOverrideCursor();
    // The symbol display and the pages are rebuilt whether or not the apply reported a failure.
    RefreshSymbolDisplay(book, SymbolsShown);
    ShowWorkbook();
    if (!failure.empty())
        Prompts.Message(kind.KindTitle, failure, TPrompts::EIcon::Error);
    // The main window closes only when the tool asked for it and the session actually went back to
    // the start window.
    if (host.Closing && DocumentSession.ReturnToStartWindow(Shell, EditorFolder, false))
        close();
}

void TMainWindow::ConvertSumsCommand() {
    if (!DocumentSession.HasDocument())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback puts each progress text in the status bar and repaints it without taking user
    // input. The return value is the number of formulas converted.
    const int changed = ConvertSumFormulas(DocumentSession.Workbook(), [this](const std::string& text) {
        statusBar()->showMessage(ToQString(text));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    statusBar()->showMessage(QStringLiteral("Przeliczam"));
    // The recalculation runs even when nothing was converted, but the document is marked modified
    // only when at least one formula changed.
    DocumentFormulas.Recalculator.RebuildDependents();
    DocumentFormulas.RecalculateDocument();
    statusBar()->clearMessage();
    QGuiApplication::restoreOverrideCursor();
    if (changed > 0)
        DocumentSession.MarkModified();
    GridEditing->RefreshAll();
}

void TMainWindow::UnlinkTaxNoteCommand() {
    if (!DocumentSession.HasDocument())
        return;
    // The references to "nota_039" are removed, then dependents are rebuilt and everything is
    // recalculated. The document is always marked modified, even if there was nothing to remove.
    RemoveNoteReferences(DocumentSession.Workbook(), "nota_039");
    DocumentFormulas.Recalculator.RebuildDependents();
    DocumentFormulas.RecalculateDocument();
    DocumentSession.MarkModified();
    ShowWorkbook();
}

void TMainWindow::TaxNoteInfoCommand() {
    if (!DocumentSession.HasDocument())
        return;
    // Without this text file, the command shows nothing.
    std::optional<std::string> text = InformationText(EditorFolder, "Info_po_dodaniu_noty_podatkowej");
    if (!text)
        return;
    const TSheet* note = FirstTaxNote(DocumentSession.Workbook(), DocumentSession.Kind().StatementKind);
    // The "Nota " prefix is cut from the label. For example, "Nota 12" becomes "12", and the
    // placeholder then reads "nota nr 12"; with no tax note, it is left empty.
    std::string label = note ? note->NoteLabel : std::string();
    if (StartsWith(label, "Nota "))
        label = label.substr(5);
    // Only the file name of the backup path is inserted. It is empty when the document has no
    // current file.
    const std::string backup =
        DocumentSession.CurrentFile().empty()
            ? std::string()
            : std::filesystem::path(AssignmentBackupPath(DocumentSession.CurrentFile())).filename().string();
    *text = ReplaceFirst(*text, "#nrnoty#", note ? "nota nr " + label : std::string());
    *text = ReplaceFirst(*text, "#plik#", backup);
    ShowInformation(this, InformationOf(*text, 900, 600));
}

} // namespace bilvor
