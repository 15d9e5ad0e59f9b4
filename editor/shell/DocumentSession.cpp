/*
 * Owns the open workbook and what is tied to it: its file path, the lock on that file, the
 * read-only, damaged and clean states and the window caption. It carries them through loading,
 * saving and closing. Load and LoadFiledXml replace the workbook only after the new one has been
 * read, then call the hooks in the same order: caption, undo cleared, after-load, recalculation.
 * Every write goes through WriteTo, which refuses the damaged file and files locked by others,
 * then recalculates and saves with a backup path. CanClose asks about unsaved changes; OpenFile
 * and CloseDocument both pass through it.
 */
#include "editor/shell/DocumentSession.h"

#include "editor/esprawozdanie/XmlStatementReader.h"

#include "editor/base/FileIo.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"
#include "editor/document/RollForward.h"
#include "editor/formula/FormulaForms.h"
#include "editor/shell/CommandLine.h"
#include "editor/shell/RecentFiles.h"
#include "editor/shell/Settings.h"

#include <filesystem>
#include <utility>

namespace bilvor {

TDocumentSession::TDocumentSession(TPrompts& prompts, TSettingsStore& settings, TProgress& progress,
                                   const TClock& clock, TDocumentHooks& hooks)
    : Prompts(prompts), Settings(settings), Progress(progress), Clock(clock), Hooks(hooks) {
    // The empty workbook gets today's day number as its preparation date; CloseDocument does the
    // same after clearing.
    Book.General.DataSporzadzenia = DayNumberFromDate(Clock.Today());
}

void TDocumentSession::SetKind(const std::string& statementKind) {
    // An unknown kind gets a default TKindInfo that keeps only the kind string it was asked for.
    KindInfo = FindKind(statementKind).value_or(TKindInfo{});
    KindInfo.StatementKind = statementKind;
    UpdateCaption();
}

void TDocumentSession::UpdateCaption() {
    // With a document and no file, the caption ends in kNewStatementCaption; the read-only marker
    // is appended to either form.
    if (!HasDocument())
        CaptionText = KindInfo.KindTitle;
    else
        CaptionText = KindInfo.KindTitle + " - " + (CurrentPath.empty() ? kNewStatementCaption : CurrentPath);
    if (ReadOnlyFlag)
        CaptionText += " [tylko do odczytu]";
}

void TDocumentSession::SetClean(bool clean) {
    // CleanChanged fires only on a real change, so repeated calls with the same value notify
    // nothing.
    if (Clean == clean)
        return;
    Clean = clean;
    Hooks.CleanChanged(*this);
}

TDocumentSession::EStart TDocumentSession::FirstActivation(const std::vector<std::string>& arguments,
                                                           const std::string& editorFolder) {
    // Runs once: later activations return Continue without touching the session.
    if (!FirstActivationPending)
        return EStart::Continue;
    FirstActivationPending = false;
    EditorFolder = editorFolder;
    CurrentPath.clear();
    // Load sets LoadingFlag to InStartup when it ends, so the session still reads as loading until
    // every startup step, the wizard hooks included, is done.
    InStartup = true;
    const TCommandLine line = ParseCommandLine(arguments);
    if (line.Command == ECommand::EndProgram)
        return EStart::EndProgram;
    SetKind(line.StatementKind);
    bool filled = false;
    // An Unknown command loads nothing: only the kind is set and the window stays empty.
    switch (line.Command) {
    case ECommand::Open:
        Load(ResolveDocumentPath(line.Path, editorFolder), ELoad::Open);
        break;
    case ECommand::New:
        if (Load(editorFolder + "/" + TemplateFileName(line.StatementKind), ELoad::Template))
            filled = Hooks.FillNewStatement(*this);
        break;
    case ECommand::Create:
        if (Load(ResolveDocumentPath(line.Path, editorFolder), ELoad::LastYear))
            filled = Hooks.CreateNextPeriod(*this);
        break;
    default:
        break;
    }
    InStartup = false;
    LoadingFlag = false;
    // A statement just opened counts as saved (unless lines of it were skipped); one the wizard has
    // filled in does not, or closing at once would lose the answers.
    SetClean(Clean && !filled);
    return EStart::Continue;
}

bool TDocumentSession::LockForOpening(const std::string& path, const std::string& caption, TFileLock& lock,
                                      bool& readOnly) {
    readOnly = false;
    // Reopening the file whose lock this session already holds needs no new lock.
    if (Lock.Held() && SameFile(path, Lock.Path()))
        return true;
    TLockOwner owner;
    // Any result other than Busy counts as success here; only a file locked by someone else leads
    // to the question.
    if (lock.Acquire(path, &owner) != TFileLock::EResult::Busy)
        return true;
    switch (Prompts.Ask(
        caption,
        FileInUseMessage(path, owner) +
            "\n\nCzy otworzyć go tylko do odczytu? Zmiany będzie można zapisać tylko pod inną "
            "nazwą.\n\nWybierz „Nie”, aby otworzyć go do edycji mimo to — tylko wtedy, gdy wiesz, "
            "że nikt go nie używa (na przykład tamten program zakończył się awarią).",
        TPrompts::EButtons::YesNoCancel, TPrompts::EAnswer::Yes, TPrompts::EIcon::Warning)) {
    case TPrompts::EAnswer::Yes:
        readOnly = true;
        return true;
    case TPrompts::EAnswer::No:
        // No calls Acquire again with no owner and its third argument true, then opens the file
        // for editing.
        lock.Acquire(path, nullptr, true);
        return true;
    case TPrompts::EAnswer::Cancel:
        break;
    }
    // Cancel stops the open, and the caller loads nothing.
    return false;
}

bool TDocumentSession::Load(const std::string& path, ELoad how) {
    // A filed XML statement is read by its own path, except when loading as a template.
    if (how != ELoad::Template && IsXmlStatementFile(path))
        return LoadFiledXml(path, how);
    const bool isTemplate = how == ELoad::Template || IsTemplateFileName(path);
    const bool forEditing = how == ELoad::Open && !isTemplate;
    // Saved under the session's kind, a statement of another kind would get that kind's
    // documentversion over its own sheets.
    const TKindInfo fileKind =
        how == ELoad::Template ? KindInfo : KindOfDocumentFile(path).value_or(KindInfo);
    // A refusal stops the load before any lock is taken or any state changes.
    if (const std::optional<std::string> refusal = ForeignDocumentRefusal(path)) {
        Prompts.Message(KindInfo.KindTitle, *refusal, TPrompts::EIcon::Error);
        return false;
    }
    TFileLock lock;
    bool readOnly = false;
    // Only Open of a file that is no template locks it; templates and last year's files are read
    // without a lock and never become CurrentPath.
    if (forEditing && !LockForOpening(path, fileKind.KindTitle, lock, readOnly))
        return false;
    LoadingFlag = true;
    // The file is named in the caption while it loads, and in the messages a failure brings.
    CaptionText = fileKind.KindTitle + " - " + (isTemplate ? std::string(kNewStatementCaption) : path);
    Hooks.CaptionChanged(*this);
    // The file is read into a separate workbook, so a failed load leaves the current document, its
    // path and its lock as they were.
    TWorkbook loaded;
    const TLoadResult result = LoadDocumentFile(path, loaded, &Progress,
                                                isTemplate ? "Przygotowuję nowe sprawozdanie"
                                                           : "Otwieram plik: " + FileNameOf(path));
    ReportLineErrors(result.Report.LineErrors, fileKind.KindTitle);
    for (const std::string& problem : result.Report.Problems)
        Prompts.Message(fileKind.KindTitle, problem, TPrompts::EIcon::Warning);
    for (const std::string& note : result.Report.Notes)
        Prompts.Message(fileKind.KindTitle, note, TPrompts::EIcon::Information);
    if (!result.Ok()) {
        Prompts.Message(fileKind.KindTitle, result.Error, TPrompts::EIcon::Error);
        // On failure the caption goes back to the document still open, and LoadingFlag returns to
        // the startup state.
        LoadingFlag = InStartup;
        UpdateCaption();
        Hooks.CaptionChanged(*this);
        return false;
    }
    // HasErrors means the file was read only in part: the document still opens, but as changed
    // (see SetClean at the end).
    if (result.Report.HasErrors()) {
        const std::size_t skipped = result.Report.LineErrors.size();
        Prompts.Message(
            fileKind.KindTitle,
            "Pliku " + path + " nie udało się wczytać w całości" +
                (skipped ? ": pominięto błędne linie (" + std::to_string(skipped) + ")" : std::string()) +
                ". Dokument otwarto jako zmieniony: zapisanie go utrwali to, co wczytano; "
                "zamknięcie bez zapisu zostawi plik bez zmian.",
            TPrompts::EIcon::Warning);
    }
    PrepareLoadedWorkbook(loaded, fileKind.StatementKind);
    RefreshFormulaHints(loaded);
    if (isTemplate)
        loaded.General.DataSporzadzenia = DayNumberFromDate(Clock.Today());
    // The old document's DocumentClosing hook runs only now, when the new workbook is ready to
    // replace it.
    if (HasDocument())
        Hooks.DocumentClosing();
    Book = std::move(loaded);
    KindInfo = fileKind;
    CurrentPath = forEditing ? path : std::string();
    LastYearPath = how == ELoad::LastYear ? path : std::string();
    DamagedPath = result.Report.Damaged ? path : std::string();
    // Reopening the current file keeps its lock; any other load gives up the lock it held.
    if (!forEditing || !Lock.Held() || !SameFile(path, Lock.Path()))
        Lock = std::move(lock);
    ReadOnlyFlag = readOnly;
    SkippedOnLoad = result.Report.HasErrors();
    // Templates are never stored as the kind's last file; last year's file is, but only a file
    // opened for editing enters the recent list.
    if (!isTemplate && !KindInfo.KindKey.empty())
        TSettings(Settings, KindInfo.KindKey).SetLastFile(path);
    if (!CurrentPath.empty())
        AddRecentFile(Settings, AbsolutePath(CurrentPath));
    UpdateCaption();
    Hooks.CaptionChanged(*this);
    if (!KindInfo.KindKey.empty() && !DocumentsFolder.empty())
        TSettings(Settings, KindInfo.KindKey).EnsureDataPath(DocumentsFolder);
    Hooks.ClearUndo();
    Hooks.AfterLoad(*this);
    // A file carried into the next period is not recalculated here; in FirstActivation,
    // CreateNextPeriod comes after the load.
    if (how != ELoad::LastYear)
        Hooks.RecalculateWorkbook(*this);
    LoadingFlag = InStartup;
    // E.g. a file with skipped lines opens as changed, so closing it asks whether to save.
    SetClean(!result.Report.HasErrors());
    return true;
}

bool TDocumentSession::LoadFiledXml(const std::string& path, ELoad how) {
    // Failure messages carry the session's kind, since the filing's own kind is known only after
    // reading.
    const std::string caption = KindInfo.KindTitle;
    std::string error;
    std::optional<TXmlImport> imported =
        ReadXmlStatementFile(path, TemplateFolderLoader(EditorFolder), error);
    // The attachments go beside the filing and are named by their full paths, so that the statement
    // finds them wherever it is saved.
    const std::string folder = FolderOf(AbsolutePath(path));
    // A failure to write the attachments drops the import, and its error is reported like a read
    // failure.
    if (imported && !SaveImportedAttachments(*imported, folder, error))
        imported.reset();
    if (!imported) {
        Prompts.Message(caption, "Nie można wczytać pliku " + path + ":\n" + error, TPrompts::EIcon::Error);
        return false;
    }
    for (TExportAttachment& row : imported->Data.Attachments)
        if (!row.Path.empty())
            row.Path = folder + "/" + row.Path;
    imported->Workbook.ExportData = StoreExportData(imported->Data);
    const std::string fileKind =
        imported->StatementKind == "311" || imported->StatementKind == "411" ? "1" : imported->StatementKind;
    const TKindInfo kind = FindKind(fileKind).value_or(KindInfo);
    if (const std::string report = XmlImportReportText(*imported); !report.empty())
        Prompts.Message(kind.KindTitle, report, TPrompts::EIcon::Warning);
    if (HasDocument())
        Hooks.DocumentClosing();
    Book = std::move(imported->Workbook);
    RefreshFormulaHints(Book);
    KindInfo = kind;
    // The filing never becomes CurrentPath and no lock is kept, so Save always goes on to Save as.
    CurrentPath.clear();
    LastYearPath = how == ELoad::LastYear ? path : std::string();
    DamagedPath.clear();
    Lock = TFileLock();
    ReadOnlyFlag = false;
    SkippedOnLoad = false;
    UpdateCaption();
    Hooks.CaptionChanged(*this);
    Hooks.ClearUndo();
    Hooks.AfterLoad(*this);
    if (how != ELoad::LastYear)
        Hooks.RecalculateWorkbook(*this);
    LoadingFlag = InStartup;
    // A statement made from a filing has no file yet: closing it asks whether to save it.
    SetClean(how == ELoad::LastYear);
    return true;
}

void TDocumentSession::ReportLineErrors(const std::vector<std::string>& errors, const std::string& caption) {
    const int count = static_cast<int>(errors.size());
    for (int i = 0; i < count; ++i) {
        Prompts.Message(caption, errors[static_cast<std::size_t>(i)], TPrompts::EIcon::Warning);
        const int left = count - i - 1;
        // After every kLineErrorsPerQuestion messages, when more remain, the user is asked whether
        // to go on; any answer but Yes, the default No included, stops the messages. E.g. with a
        // batch of 10 and 25 errors, the question comes after the 10th (15 left) and after the
        // 20th (5 left).
        if ((i + 1) % kLineErrorsPerQuestion == 0 && left > 0 &&
            Prompts.Ask(caption,
                        "W pliku jest jeszcze " + std::to_string(left) +
                            " błędnych linii. Czy pokazywać kolejne komunikaty o błędach?",
                        TPrompts::EButtons::YesNo, TPrompts::EAnswer::No,
                        TPrompts::EIcon::Question) != TPrompts::EAnswer::Yes)
            return;
    }
}

bool TDocumentSession::OpenFile(const std::string& path) {
    // False when the user cancels the question about unsaved changes, or when saving them did not
    // succeed.
    if (!CanClose())
        return false;
    return Load(path, ELoad::Open);
}

bool TDocumentSession::Save() {
    // Saving in place needs a file of the document's own that is no template, not read-only and
    // not the damaged file; every other case goes to Save as.
    if (!CurrentPath.empty() && !IsTemplateFileName(CurrentPath) && !ReadOnlyFlag &&
        CurrentPath != DamagedPath)
        return SaveTo(CurrentPath);
    return SaveAs();
}

bool TDocumentSession::SaveAs() {
    return SaveAsProposing(CurrentPath);
}

bool TDocumentSession::SaveNextPeriodAs() {
    // Last year's filed XML proposes a statement file of the same name.
    std::string lastYear = LastYearPath;
    // Every trailing XML extension is stripped, and the kind's extension is then added once, only
    // when something was stripped.
    while (IsXmlStatementFile(lastYear))
        lastYear = lastYear.substr(0, lastYear.rfind('.'));
    if (lastYear != LastYearPath)
        lastYear += "." + KindInfo.Extension;
    return SaveAsProposing(NextPeriodFileName(lastYear, Book.General.RokBiezacy));
}

bool TDocumentSession::SaveAsProposing(const std::string& proposedPath) {
    TPrompts::TFileDialog dialog;
    dialog.Title = "Zapisz";
    dialog.Filter = "Dokument programu Vardex|*." + KindInfo.Extension;
    dialog.DefaultExtension = KindInfo.Extension;
    dialog.InitialPath = proposedPath;
    dialog.OverwritePrompt = true;
    const auto path = Prompts.ChooseSaveFile(dialog);
    if (!path)
        return false;
    // The statement made from last year's file must never replace it.
    std::error_code error;
    // weakly_canonical resolves "." and ".." and existing links, so another spelling of last
    // year's file is still caught; the error_code keeps it from throwing.
    if (!LastYearPath.empty() && std::filesystem::weakly_canonical(*path, error) ==
                                     std::filesystem::weakly_canonical(LastYearPath, error)) {
        Prompts.Message(KindInfo.KindTitle, kLastYearFileKept, TPrompts::EIcon::Warning);
        return false;
    }
    TFileLock lock;
    if (!WriteTo(*path, lock))
        return false;
    // When WriteTo took no new lock, the lock already held for this path stays in place.
    if (lock.Held())
        Lock = std::move(lock);
    ReadOnlyFlag = false;
    CurrentPath = *path;
    UpdateCaption();
    AddRecentFile(Settings, CurrentPath);
    return true;
}

bool TDocumentSession::SaveTo(const std::string& path) {
    TFileLock lock;
    return WriteTo(path, lock);
}

bool TDocumentSession::WriteTo(const std::string& path, TFileLock& lock) {
    // The damaged file is never overwritten, whatever path it is reached by.
    if (!DamagedPath.empty() && SameFile(path, DamagedPath)) {
        Prompts.Message(KindInfo.KindTitle, DamagedFileKeptMessage(DamagedPath), TPrompts::EIcon::Warning);
        return false;
    }
    // A new lock is taken only for a path other than the one held. The caller keeps it only after
    // a successful write.
    if (!Lock.Held() || !SameFile(path, Lock.Path())) {
        TLockOwner owner;
        if (lock.Acquire(path, &owner) == TFileLock::EResult::Busy) {
            Prompts.Message(
                KindInfo.KindTitle,
                CannotSaveMessage(path, FileInUseMessage(path, owner) + " Zapisz go pod inną nazwą."),
                TPrompts::EIcon::Warning);
            return false;
        }
    }
    // Every save recalculates first and empties the undo list, even when the write then fails.
    Hooks.RecalculateWorkbook(*this);
    Hooks.ClearUndo();
    // The path with its extension replaced by ".BAK" is passed as the backup path.
    const TDocumentSaveResult saved = SaveDocumentFile(path, Book, {kFileVersion, KindInfo.DocumentVersion},
                                                       ReplaceExtension(path, ".BAK"));
    if (!saved.Ok()) {
        Prompts.Message(KindInfo.KindTitle, saved.Error, TPrompts::EIcon::Error);
        return false;
    }
    if (!KindInfo.KindKey.empty())
        TSettings(Settings, KindInfo.KindKey).SetLastFile(path);
    SetClean(true);
    // A successful save stores what was read, so the document no longer counts as read in part.
    SkippedOnLoad = false;
    return true;
}

bool TDocumentSession::CanClose() {
    // Nothing to ask when the session is clean or holds no document.
    if (Clean || !HasDocument())
        return true;
    // A statement that has no file yet is named as the caption names it.
    const std::string question = CurrentPath.empty()
                                     ? std::string(kSaveNewStatementQuestion)
                                     : "Czy zapisać zmiany w pliku " + FileNameOf(CurrentPath) + "?";
    switch (Prompts.Ask(KindInfo.KindTitle, question, TPrompts::EButtons::YesNoCancel, TPrompts::EAnswer::Yes,
                        TPrompts::EIcon::Question)) {
    case TPrompts::EAnswer::Cancel:
        return false;
    case TPrompts::EAnswer::No:
        // No marks the session clean, so the close that follows discards the changes without
        // asking again.
        SetClean(true);
        return true;
    case TPrompts::EAnswer::Yes:
        // Yes returns true only when the save, through Save as if needed, left the session clean;
        // a cancelled Save as keeps the document open.
        Save();
        return Clean;
    }
    return false;
}

bool TDocumentSession::CloseDocument() {
    if (!CanClose())
        return false;
    Hooks.DocumentClosing();
    Hooks.ClearUndo();
    SetClean(true);
    // The workbook is cleared only after the hooks, so DocumentClosing still sees the document.
    Book.Clear();
    Book.General.DataSporzadzenia = DayNumberFromDate(Clock.Today());
    // Without a document there is nothing to save: Ctrl+S must not write an empty workbook over the file.
    CurrentPath.clear();
    DamagedPath.clear();
    Lock.Release();
    ReadOnlyFlag = false;
    SkippedOnLoad = false;
    UpdateCaption();
    return true;
}

bool TDocumentSession::RemoveSheet(int index) {
    // A removed sheet stays in the workbook, marked removed, hidden and disabled; a No answer
    // changes nothing.
    TSheet& sheet = Book.Sheet(index);
    if (Prompts.Ask("Usuwanie arkusza",
                    "Uwaga! Usunięcie arkusza jest nieodwracalne. Czy na pewno chcesz usunąć bieżący arkusz?",
                    TPrompts::EButtons::YesNo, TPrompts::EAnswer::No,
                    TPrompts::EIcon::Warning) != TPrompts::EAnswer::Yes)
        return false;
    sheet.Removed = true;
    sheet.Hidden = true;
    sheet.Enabled = false;
    MarkModified();
    return true;
}

bool TDocumentSession::ReturnToStartWindow(TShell& shell, const std::string& editorFolder, bool askFirst) {
    if (askFirst &&
        Prompts.Ask("Uwaga",
                    "Powrót do ekranu startowego spowoduje zamknięcie bieżącego pliku. Czy na pewno chcesz "
                    "wykonać tę czynność?",
                    TPrompts::EButtons::YesNo, TPrompts::EAnswer::Yes,
                    TPrompts::EIcon::Warning) != TPrompts::EAnswer::Yes)
        return false;
    // The start program's path is worked out before closing; when closing is refused, nothing is
    // started.
    const std::string program = StartWindowProgram(editorFolder);
    if (!CloseDocument())
        return false;
    std::string error;
    // The start window is launched only after the document has closed. If it cannot start, false
    // is returned and the editor stays open, now with no document.
    if (!shell.StartDetached(program, {}, error)) {
        // Ending the editor now would leave the user with no window at all.
        Prompts.Message(KindInfo.KindTitle, "Nie można uruchomić okna startowego " + program + ":\n" + error,
                        TPrompts::EIcon::Error);
        return false;
    }
    return true;
}

} // namespace bilvor
