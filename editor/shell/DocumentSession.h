#pragma once

#include "editor/base/FileLock.h"
#include "editor/base/TClock.h"
#include "editor/base/TProgress.h"
#include "editor/base/TPrompts.h"
#include "editor/base/TSettingsStore.h"
#include "editor/base/TShell.h"
#include "editor/document/StatementKind.h"
#include "editor/document/Workbook.h"
#include "editor/shell/DocumentHooks.h"

#include <string>
#include <vector>

namespace bilvor {

// The one open document of the editor and everything that opens, saves and closes it: current file,
// modified state, the command line of the first activation, the save question. The window drives
// it and shows what it reports; questions and messages go through the ports.
class TDocumentSession {
public:
    // How a file is loaded: a statement to edit, the kind's template, or last year's file that is
    // read but never becomes the current file.
    enum class ELoad { Open, Template, LastYear };
    enum class EStart { Continue, EndProgram };

    static constexpr const char* kLastYearFileKept =
        "Nowe sprawozdanie nie może zastąpić ubiegłorocznego pliku. Wybierz inną nazwę.";
    // After this many "Błąd w linii" messages the user is asked whether to see more.
    static constexpr int kLineErrorsPerQuestion = 20;

    TDocumentSession(TPrompts& prompts, TSettingsStore& settings, TProgress& progress, const TClock& clock,
                     TDocumentHooks& hooks);

    // The kind of statement for the whole run (second command-line argument).
    void SetKind(const std::string& statementKind);
    // The user's documents folder; every load makes sure the setting "DataPath" names a folder in it.
    void SetDocumentsFolder(const std::string& folder) { DocumentsFolder = folder; }
    // The folder of the editor and its templates; the first activation sets it as well.
    void SetEditorFolder(const std::string& folder) { EditorFolder = folder; }
    const TKindInfo& Kind() const { return KindInfo; }

    TWorkbook& Workbook() { return Book; }
    const TWorkbook& Workbook() const { return Book; }
    bool HasDocument() const { return Book.SheetCount() > 0; }
    // Full path of the document, empty when it has none to save to (a template, last year's file).
    const std::string& CurrentFile() const { return CurrentPath; }
    bool DocumentClean() const { return Clean; }
    void MarkModified() { SetClean(false); }
    // Opened while another program held its lock: saving to it waits until the lock is free.
    bool ReadOnly() const { return ReadOnlyFlag; }
    // False while saving would need the user's decision: the file is read-only or damaged, or
    // lines of it were skipped on loading and the user has not saved since.
    bool AutoSaveAllowed() const {
        return !ReadOnlyFlag && (DamagedPath.empty() || CurrentPath != DamagedPath) && !SkippedOnLoad;
    }
    // True from the start of a load until start-up has finished.
    bool Loading() const { return LoadingFlag; }
    // KindTitle, followed by " - " and the current file, or "(nowe sprawozdanie)" for a document that
    // has not been saved to a file of its own yet.
    const std::string& Caption() const { return CaptionText; }
    static constexpr const char* kNewStatementCaption = "(nowe sprawozdanie)";
    // The save question for a statement that has no file yet.
    static constexpr const char* kSaveNewStatementQuestion = "Czy zapisać zmiany w nowym sprawozdaniu?";

    // Carries out the command line on the first activation of the main window; later calls do nothing.
    EStart FirstActivation(const std::vector<std::string>& arguments, const std::string& editorFolder);

    // Loads a file into the session. A file that cannot be read is reported and leaves the session
    // as it was; so does one that holds no sheet. A statement of another kind than the session's
    // brings its own kind: title, dialogs, extension and settings group follow the file. An opened
    // statement goes to the list of recently used files. A statement opened for editing is locked;
    // when another program holds its lock, the user chooses to open it read-only, open it all the
    // same or not at all. A file with skipped lines opens as changed, so that saving it is a
    // decision; a damaged one (part of it missing) is never saved over.
    // A filed e-Sprawozdanie XML (".xml", ".xades") becomes a new statement of its kind, not yet saved;
    // its attachments are written beside it, and what could not be placed is shown.
    bool Load(const std::string& path, ELoad how);
    // Asks to save the open document, closes it, then opens path.
    bool OpenFile(const std::string& path);

    // "Zapisz": to the current file, or through "Zapisz jako..." when there is none.
    bool Save();
    // "Zapisz jako...": asks for a path and saves there.
    bool SaveAs();
    // Last year's file that "create" loaded; it is read, never saved to.
    const std::string& LastYearFile() const { return LastYearPath; }
    // "Zapisz jako..." for the statement just carried into the next period, proposing last year's
    // name with "__" and the new year. When the user cancels, the statement has no file, so that the
    // next save asks for one.
    bool SaveNextPeriodAs();
    // Writes the document to path under its lock: a backup of the previous file as .BAK beside it,
    // then an atomic replace. A failure (also a file another program holds, or the damaged file the
    // document came from) is reported and leaves the previous file and the modified state as they were.
    bool SaveTo(const std::string& path);

    // Asks whether to save changes; true when the document may be discarded.
    bool CanClose();
    // Closes the document after CanClose; false when the user kept it.
    bool CloseDocument();
    // "Usuń bieżący arkusz": after confirmation the sheet leaves the statement and is not written
    // by the next save; it stays in memory until the document is closed.
    bool RemoveSheet(int index);
    // "Powrót do okna głównego": true when the editor is to end because the start window runs. The
    // user is asked first unless the caller has already said why the statement closes.
    bool ReturnToStartWindow(TShell& shell, const std::string& editorFolder, bool askFirst = true);

private:
    bool LoadFiledXml(const std::string& path, ELoad how);
    void ReportLineErrors(const std::vector<std::string>& errors, const std::string& caption);
    void UpdateCaption();
    void SetClean(bool clean);
    // The lock of a file to be opened for editing (none needed when it is the current file); false
    // when the user chose not to open it.
    bool LockForOpening(const std::string& path, const std::string& caption, TFileLock& lock, bool& readOnly);
    // SaveTo, leaving in lock the lock it took on a file other than the current one.
    bool WriteTo(const std::string& path, TFileLock& lock);
    bool SaveAsProposing(const std::string& proposedPath);

    TPrompts& Prompts;
    TSettingsStore& Settings;
    TProgress& Progress;
    const TClock& Clock;
    TDocumentHooks& Hooks;

    TKindInfo KindInfo;
    TWorkbook Book;
    std::string CurrentPath;
    std::string LastYearPath;
    std::string DamagedPath;
    TFileLock Lock; // of the current file
    bool ReadOnlyFlag = false;
    bool SkippedOnLoad = false;
    std::string CaptionText;
    std::string DocumentsFolder;
    std::string EditorFolder; // the templates a filed XML is read into
    bool Clean = true;
    bool LoadingFlag = false;
    bool InStartup = false;
    bool FirstActivationPending = true;
};

} // namespace bilvor
