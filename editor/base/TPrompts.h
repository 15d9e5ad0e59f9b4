#pragma once

#include <optional>
#include <string>

namespace bilvor {

// Questions and messages to the user. Core logic asks through this port so that the same logic
// runs under the windows, the command line and the tests.
class TPrompts {
public:
    enum class EIcon { None, Information, Warning, Error, Question };
    enum class EButtons { YesNo, YesNoCancel };
    enum class EAnswer { Yes, No, Cancel };

    struct TFileDialog {
        std::string Title;
        std::string Filter;           // e.g. "Dokument programu Vardex|*.spfg4"
        std::string DefaultExtension; // without the dot
        std::string InitialPath;
        std::string AcceptLabel; // caption of the confirming button; the toolkit's own when empty
        bool OverwritePrompt = true;
    };

    virtual ~TPrompts() = default;

    virtual void Message(const std::string& caption, const std::string& text, EIcon icon) = 0;
    virtual EAnswer Ask(const std::string& caption, const std::string& text, EButtons buttons,
                        EAnswer defaultAnswer, EIcon icon) = 0;
    // Nothing when the user cancels.
    virtual std::optional<std::string> ChooseOpenFile(const TFileDialog& dialog) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const TFileDialog& dialog) = 0;
};

} // namespace bilvor
