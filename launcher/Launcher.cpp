/*
 * Carries out the start window's actions without any widgets. Files are probed through ProbeFile,
 * checked against the edition's file-format version, and handed to the editor or the older-format
 * editor through TShell. Each start passes a command ("open", "create" or "new"), a kind digit
 * and, except for "new", a path. Filed XML statements skip the probe and take their kind from the
 * XML reader. Messages go to TPrompts with the edition's title as caption, and each opened or
 * reused file that passes its checks is added to the recent-files list kept in TSettingsStore.
 */
#include "launcher/Launcher.h"

#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/base/Utf8.h"
#include "editor/esprawozdanie/XmlStatementReader.h"
#include "editor/shell/RecentFiles.h"

#include <filesystem>

namespace bilvor {
namespace {

constexpr const char* kOldRulesWarning =
    "Uwaga, wskazano plik ze sprawozdaniem utworzonym według „starych” zasad, nieobowiązujących dla "
    "sprawozdań sporządzanych za rok 2016 i kolejne. Nie jest możliwe utworzenie sprawozdania wg aktualnie "
    "obowiązujących zasad na podstawie ubiegłorocznego sprawozdania utworzonego wg „starych” zasad. Aby "
    "utworzyć sprawozdanie wg obowiązujących zasad należy wybrać opcję tworzenia nowego sprawozdania.";

// NextCodePoint marks bad sequences with kReplacementChar. That counts as invalid only when the
// bytes consumed are not the UTF-8 form of U+FFFD itself (EF BF BD), which valid text may contain.
bool IsValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (NextCodePoint(text, pos) == kReplacementChar && text.substr(start, pos - start) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

} // namespace

std::string FormatFileVersion(int version) {
    const bool negative = version < 0;
    // The value is widened before negation so that INT_MIN does not overflow.
    const long long magnitude = negative ? -static_cast<long long>(version) : version;
    // Example: 105 gives "1" and "05", so "1.05"; -7 gives "-0.07".
    std::string hundredths = std::to_string(magnitude % 100);
    if (hundredths.size() < 2)
        hundredths.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + hundredths;
}

std::string NewerVersionMessage(int fileVersion, int supportedVersion) {
    const std::string file = FormatFileVersion(fileVersion);
    return "Nie można otworzyć tego pliku, ponieważ został utworzony w nowszej wersji programu (" + file +
           ") niż aktualnie używana (" + FormatFileVersion(supportedVersion) + ")." +
           "Wykonanie operacji mogłoby doprowadzić do utraty danych. Aby otworzyć ten plik należy "
           "zaktualizować program co najmniej do wersji " +
           file + ".";
}

TLauncher::TLauncher(const TEdition& edition, std::string launcherFolder, TSettingsStore& settings,
                     TShell& shell, TPrompts& prompts)
    : SelectedKind(edition.PreselectedKind), EditionValues(edition), Folder(std::move(launcherFolder)),
      Settings(settings), Shell(shell), Prompts(prompts) {
    // A lone "/" is kept so that the root folder is not emptied.
    while (Folder.size() > 1 && Folder.back() == '/')
        Folder.pop_back();
}

std::vector<TFileListRow> TLauncher::FileList() const {
    return ReadFileList(ReadRecentFiles(Settings));
}

TPrompts::TFileDialog TLauncher::OpenDialog() const {
    TPrompts::TFileDialog dialog;
    dialog.Title = "Otwieranie";
    dialog.AcceptLabel = "Otwórz";
    dialog.Filter = EditionValues.FileFilter;
    dialog.DefaultExtension = EditionValues.DefaultExtension;
    return dialog;
}

TPrompts::TFileDialog TLauncher::LastYearDialog() const {
    TPrompts::TFileDialog dialog = OpenDialog();
    dialog.Title = "Wybór pliku ze sprawozdaniem ubiegłorocznym";
    dialog.AcceptLabel = "Wybierz";
    // Last year's statement may exist only as the XML filed with the registry.
    dialog.Filter += std::string("|") + kFiledXmlFilter;
    return dialog;
}

bool TLauncher::OpenFile(const std::string& path) {
    // Paths given on the command line may be relative to the folder the user was in; the editor and
    // the recent-files list need the full path.
    const std::string fullPath = AbsolutePath(path);
    if (IsXmlStatementFile(fullPath))
        return StartWithFiledXml("open", fullPath);
    const auto probe = Probe(fullPath);
    if (!probe || RefuseNewer(*probe))
        return false;
    // The file goes on the recent-files list after the start attempt, even when the program could
    // not be started. Files that are refused or unreadable do not go on the list.
    const bool started = Start(probe->Kind, {"open", std::to_string(probe->Kind), fullPath});
    AddRecentFile(Settings, fullPath);
    return started;
}

bool TLauncher::CreateFromLastYear(const std::string& path, bool shiftAndCtrl) {
    const std::string fullPath = AbsolutePath(path);
    // A filed XML has no version line: the editor reads it as a new statement of the filing's kind.
    if (IsXmlStatementFile(fullPath))
        return StartWithFiledXml("create", fullPath);
    // The version check of opening applies here too: an older editor must not roll a newer file forward.
    const auto probe = Probe(fullPath);
    if (!probe || RefuseNewer(*probe))
        return false;
    // The file is recorded before the old-rules branch, so it stays on the list even when the user
    // is sent on to a new statement instead.
    AddRecentFile(Settings, fullPath);
    // When Shift and Ctrl are held, an old-rules statement goes through Start to the older-format
    // editor. Otherwise the user is warned and a new statement of kind 1 is created, and the
    // chosen file is not used.
    if (!IsOldFormatKind(probe->Kind) || shiftAndCtrl)
        return Start(probe->Kind, {"create", std::to_string(probe->Kind), fullPath});
    Warn(kOldRulesWarning);
    // This picks the item whose kind digit is "1". If several match, the last one wins; if none
    // matches, SelectedKind stays as it was. The window's Finish then shows the choice on the kind
    // page.
    for (std::size_t item = 0; item < NewStatementKinds().size(); ++item)
        if (NewStatementKinds()[item].Kind == std::to_string(kStandardKind))
            SelectedKind = static_cast<int>(item);
    return CreateNew();
}

const TNewStatementKind* TLauncher::SelectedNewKind() const {
    const auto& kinds = NewStatementKinds();
    // The value is public and can be set to any number (for example the edition's
    // PreselectedKind), so it is range-checked here instead of trusted.
    if (!SelectedKind || *SelectedKind < 0 || *SelectedKind >= static_cast<int>(kinds.size()))
        return nullptr;
    return &kinds[static_cast<std::size_t>(*SelectedKind)];
}

bool TLauncher::CreateNew() {
    const TNewStatementKind* kind = SelectedNewKind();
    if (!kind)
        return false;
    // The kind digit both chooses the program (kinds 0 and 2 go to Tabstd) and is passed to it.
    return Start(std::stoi(kind->Kind), {"new", kind->Kind});
}

void TLauncher::OpenDataFile(const std::string& name) {
    const std::string path = DataFile(name);
    std::error_code missing;
    // A missing file is reported with its full path instead of being handed to the shell.
    if (!std::filesystem::is_regular_file(path, missing)) {
        Warn("Nie znaleziono pliku " + path + ".");
        return;
    }
    std::string error;
    if (!Shell.OpenWithDefaultApplication(path, error))
        Warn(error);
}

std::string TLauncher::ChangeList() {
    std::string error;
    const auto bytes = ReadFileBytes(DataFile("Wykaz zmian.txt"), error);
    if (!bytes) {
        Prompts.Message(EditionValues.ProductTitle,
                        "Nie można odczytać pliku " + DataFile("Wykaz zmian.txt") + ": " + error,
                        TPrompts::EIcon::Error);
        return {};
    }
    // The file may come in either encoding; text that is not UTF-8 is Windows-1250.
    const std::string text = IsValidUtf8(*bytes) ? *bytes : Cp1250ToUtf8(*bytes);
    std::string joined;
    // SplitLines removes whatever line ends the file used, and each line gets one LF back.
    for (const std::string& line : SplitLines(text))
        joined += line + "\n";
    return joined;
}

std::optional<TProbe> TLauncher::Probe(const std::string& path) {
    TProbeResult result = ProbeFile(path);
    // The user is told here, so callers only need to return false when nothing comes back.
    if (!result.Probe)
        Prompts.Message(EditionValues.ProductTitle, result.Error, TPrompts::EIcon::Error);
    return result.Probe;
}

bool TLauncher::StartWithFiledXml(const std::string& command, const std::string& path) {
    std::string error;
    const std::optional<std::string> kind = FiledXmlStatementKind(path, error);
    if (!kind) {
        Prompts.Message(EditionValues.ProductTitle, "Nie można wczytać pliku " + path + ":\n" + error,
                        TPrompts::EIcon::Error);
        return false;
    }
    AddRecentFile(Settings, path);
    // The reader's kind text is parsed as a number only to choose the program; the text itself is
    // passed on.
    return Start(std::stoi(*kind), {command, *kind, path});
}

bool TLauncher::RefuseNewer(const TProbe& probe) {
    // Example: an edition with "1.04" gives 104. A file with FileVersion 105 is refused, while 104
    // or less passes. A file without a FileVersion record has 0 and passes.
    if (probe.FileVersion <= EditionValues.FileVersionNumber())
        return false;
    Warn(NewerVersionMessage(probe.FileVersion, EditionValues.FileVersionNumber()));
    return true;
}

bool TLauncher::Start(int kind, const std::vector<std::string>& arguments) {
    const bool oldFormat = IsOldFormatKind(kind);
    const std::string program = oldFormat ? OldFormatProgram() : EditorProgram();
    std::string error;
    if (Shell.StartDetached(program, arguments, error))
        return true;
    // When an old-format start fails, the user gets a warning that explains the statement's rules;
    // any other failure gets an error message.
    if (oldFormat)
        Warn("Ten plik zawiera sprawozdanie sporządzone wg „starych” zasad (sprzed 2016 roku). Otwiera je "
             "program Tabstd, którego nie można uruchomić (" +
             program + (error.empty() ? "" : ": " + error) + ").");
    else
        Prompts.Message(EditionValues.ProductTitle,
                        "Nie można uruchomić programu " + program + (error.empty() ? "." : ": " + error),
                        TPrompts::EIcon::Error);
    return false;
}

void TLauncher::Warn(const std::string& text) {
    Prompts.Message(EditionValues.ProductTitle, text, TPrompts::EIcon::Warning);
}

} // namespace bilvor
