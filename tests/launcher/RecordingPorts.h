#pragma once

#include "editor/base/TPrompts.h"
#include "editor/base/TShell.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bilvor {

// Ports that record what the start window asks of them.
struct TStarted {
    std::string Program;
    std::vector<std::string> Arguments;
    friend bool operator==(const TStarted&, const TStarted&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const TStarted& started) {
    out << started.Program;
    // Each argument is bracketed, so empty arguments and spaces inside one stay visible in failure
    // output.
    for (const std::string& argument : started.Arguments)
        out << " [" << argument << "]";
    return out;
}

class TRecordingShell : public TShell {
public:
    bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                       std::string& error) override {
        // The attempt is recorded before the failure check, so a failed start still appears in
        // Started.
        Started.push_back({program, arguments});
        if (FailToStart)
            error = "No such file or directory";
        return !FailToStart;
    }
    bool OpenWithDefaultApplication(const std::string& path, std::string&) override {
        Opened.push_back(path);
        return true;
    }
    bool FailToStart = false;
    std::vector<TStarted> Started;
    std::vector<std::string> Opened;
};

class TRecordingPrompts : public TPrompts {
public:
    struct TShown {
        std::string Caption;
        std::string Text;
        EIcon Icon;
    };
    void Message(const std::string& caption, const std::string& text, EIcon icon) override {
        Shown.push_back({caption, text, icon});
    }
    EAnswer Ask(const std::string& caption, const std::string& text, EButtons, EAnswer, EIcon icon) override {
        // Questions go into the same list as messages, which keeps the order of both; the answer
        // is always Cancel.
        Shown.push_back({caption, text, icon});
        return EAnswer::Cancel;
    }
    // Answers the next open dialog with ChosenFile and remembers the dialog.
    std::optional<std::string> ChooseOpenFile(const TFileDialog& dialog) override {
        Dialogs.push_back(dialog.Title);
        return ChosenFile;
    }
    std::optional<std::string> ChooseSaveFile(const TFileDialog& dialog) override {
        Dialogs.push_back(dialog.Title);
        return std::nullopt;
    }
    std::vector<TShown> Shown;
    std::vector<std::string> Dialogs;
    std::optional<std::string> ChosenFile;
};

} // namespace bilvor
