#pragma once

#include "editor/base/TPrompts.h"
#include "editor/base/TSettingsStore.h"
#include "editor/base/TShell.h"
#include "launcher/Edition.h"
#include "launcher/FileProbe.h"

#include <optional>
#include <string>
#include <vector>

namespace bilvor {

// "1.05" for 105: the version with a "." before its last two digits.
std::string FormatFileVersion(int version);

// The refusal of a file written by a newer version of the program.
std::string NewerVersionMessage(int fileVersion, int supportedVersion);

// The decisions of the start window: which program to start with which arguments, what to tell
// the user, and the recent-files list. Every action that starts a program returns true when it was
// started, which is when the window closes; on any failure the user is told and the window stays.
class TLauncher {
public:
    // launcherFolder is the folder of the start window's own executable; the editor lives in its
    // "mm" subfolder, the older-format editor in "std".
    TLauncher(const TEdition& edition, std::string launcherFolder, TSettingsStore& settings, TShell& shell,
              TPrompts& prompts);

    const TEdition& Edition() const { return EditionValues; }
    std::string EditorProgram() const { return Folder + "/mm/Bilvor"; }
    std::string OldFormatProgram() const { return Folder + "/std/Tabstd"; }
    // The user guide, an HTML page delivered beside the start window.
    static constexpr const char* kManualFile = "Instrukcja.html";
    // A file delivered beside the start window ("Instrukcja.html", "Wykaz zmian.txt" …).
    std::string DataFile(const std::string& name) const { return Folder + "/" + name; }

    // The rows of the file lists, rebuilt from the recent-files list.
    std::vector<TFileListRow> FileList() const;

    TPrompts::TFileDialog OpenDialog() const;
    TPrompts::TFileDialog LastYearDialog() const;

    // "Otwórz zaznaczony plik z listy", "Otwórz plik z folderu…" and the start window's argument.
    bool OpenFile(const std::string& path);
    // "Wykorzystaj …": a statement for the next period from last year's file. shiftAndCtrl lets a
    // statement under the old rules go to the older-format editor.
    bool CreateFromLastYear(const std::string& path, bool shiftAndCtrl);
    // "Utwórz nowe sprawozdanie" / "Utwórz sprawozdanie": a new statement of the selected kind.
    bool CreateNew();

    // Item of NewStatementKinds() chosen on the kind page; nothing when none is chosen.
    std::optional<int> SelectedKind;
    // The chosen item, or nullptr when none (or no valid one) is chosen.
    const TNewStatementKind* SelectedNewKind() const;

    // Opens a delivered document (PDF, HTML) with the desktop's handler; tells the user when it fails.
    void OpenDataFile(const std::string& name);
    // The contents of "Wykaz zmian.txt" with LF line ends; a missing file is reported and gives "".
    std::string ChangeList();

private:
    std::optional<TProbe> Probe(const std::string& path);
    // The editor with the command for a filed XML, which has no version line to probe; a file that
    // is no statement is refused with the reader's message.
    bool StartWithFiledXml(const std::string& command, const std::string& path);
    bool RefuseNewer(const TProbe& probe);
    bool Start(int kind, const std::vector<std::string>& arguments);
    void Warn(const std::string& text);

    const TEdition& EditionValues;
    std::string Folder;
    TSettingsStore& Settings;
    TShell& Shell;
    TPrompts& Prompts;
};

} // namespace bilvor
