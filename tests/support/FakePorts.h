#pragma once

#include "editor/base/TProgress.h"
#include "editor/base/TPrompts.h"
#include "editor/base/TShell.h"

#include <deque>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bilvor {

// Prompts that replay scripted answers and record every message and question. A question or file
// dialog without a scripted answer throws, so that a test fails at the unexpected prompt.
class TScriptedPrompts : public TPrompts {
public:
    struct TRecord {
        std::string What; // "message", "ask", "open file", "save file"
        std::string Caption;
        std::string Text;
        EIcon Icon = EIcon::None;
        EButtons Buttons = EButtons::YesNo;
        EAnswer Default = EAnswer::Yes;
        TFileDialog Dialog;
    };

    std::deque<EAnswer> Answers;
    // Paths the file dialogs return; nothing stands for the user cancelling.
    std::deque<std::optional<std::string>> Files;
    std::vector<TRecord> Log;

    void Message(const std::string& caption, const std::string& text, EIcon icon) override {
        Log.push_back({"message", caption, text, icon, {}, {}, {}});
    }
    EAnswer Ask(const std::string& caption, const std::string& text, EButtons buttons, EAnswer defaultAnswer,
                EIcon icon) override {
        Log.push_back({"ask", caption, text, icon, buttons, defaultAnswer, {}});
        if (Answers.empty())
            throw std::logic_error("unexpected question: " + text);
        const EAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    std::optional<std::string> ChooseOpenFile(const TFileDialog& dialog) override {
        return NextFile("open file", dialog);
    }
    std::optional<std::string> ChooseSaveFile(const TFileDialog& dialog) override {
        return NextFile("save file", dialog);
    }

    // The texts of the recorded prompts of one kind, in order.
    std::vector<std::string> Texts(const std::string& what) const {
        std::vector<std::string> texts;
        for (const TRecord& record : Log)
            if (record.What == what)
                texts.push_back(record.Text);
        return texts;
    }

private:
    std::optional<std::string> NextFile(const char* what, const TFileDialog& dialog) {
        Log.push_back({what, dialog.Title, dialog.Filter, EIcon::None, {}, {}, dialog});
        if (Files.empty())
            throw std::logic_error(std::string("unexpected file dialog: ") + dialog.Title);
        auto path = Files.front();
        Files.pop_front();
        return path;
    }
};

// A shell that records what it was asked to start or open; FailWith makes every call fail.
class TRecordingShell : public TShell {
public:
    struct TStart {
        std::string Program;
        std::vector<std::string> Arguments;
        friend bool operator==(const TStart&, const TStart&) = default;
        friend std::ostream& operator<<(std::ostream& out, const TStart& start) {
            out << start.Program;
            for (const std::string& argument : start.Arguments)
                out << " [" << argument << "]";
            return out;
        }
    };

    std::vector<TStart> Started;
    std::vector<std::string> Opened;
    std::string FailWith;

    bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                       std::string& error) override {
        Started.push_back({program, arguments});
        error = FailWith;
        return FailWith.empty();
    }
    bool OpenWithDefaultApplication(const std::string& path, std::string& error) override {
        Opened.push_back(path);
        error = FailWith;
        return FailWith.empty();
    }
};

// Progress that records every call as a line of text.
class TRecordingProgress : public TProgress {
public:
    std::vector<std::string> Events;
    bool CancelRequested = false;

    void Start(const std::string& title, const std::string& text, int maximum) override {
        Events.push_back("start " + title + " | " + text + " | " + std::to_string(maximum));
    }
    void SetText(int line, const std::string& text) override {
        Events.push_back("text " + std::to_string(line) + " " + text);
    }
    void Step(int position) override { Events.push_back("step " + std::to_string(position)); }
    bool Cancelled() const override { return CancelRequested; }
    void Finish() override { Events.push_back("finish"); }
};

} // namespace bilvor
