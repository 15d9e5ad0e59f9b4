#pragma once

#include "editor/base/TProgress.h"
#include "editor/base/TPrompts.h"
#include "editor/base/TSettingsStore.h"
#include "editor/base/TShell.h"

#include <QString>
#include <memory>

class QProgressDialog;
class QSettings;
class QWidget;

namespace bilvor {

QString ToQString(const std::string& text);
std::string FromQString(const QString& text);
// A stored text of several lines (CR LF) for a multi-line field, and the field's text back.
QString Multiline(const std::string& text);
std::string FromMultiline(const QString& text);

// Message boxes and file dialogs owned by the given parent window.
class TQtPrompts : public TPrompts {
public:
    explicit TQtPrompts(QWidget* parent = nullptr) : Parent(parent) {}
    void Message(const std::string& caption, const std::string& text, EIcon icon) override;
    EAnswer Ask(const std::string& caption, const std::string& text, EButtons buttons, EAnswer defaultAnswer,
                EIcon icon) override;
    std::optional<std::string> ChooseOpenFile(const TFileDialog& dialog) override;
    std::optional<std::string> ChooseSaveFile(const TFileDialog& dialog) override;

private:
    QWidget* Parent;
};

// The one settings file of both programs: organisation "Olvena", INI format, one group per kind key.
class TQtSettingsStore : public TSettingsStore {
public:
    TQtSettingsStore();
    // A store on an explicit file, for tests and for a portable installation.
    explicit TQtSettingsStore(const QString& fileName);
    ~TQtSettingsStore() override;
    std::optional<std::string> Read(const std::string& group, const std::string& name) const override;
    void Write(const std::string& group, const std::string& name, const std::string& value) override;
    void Remove(const std::string& group, const std::string& name) override;

private:
    std::unique_ptr<QSettings> Settings;
};

class TQtShell : public TShell {
public:
    bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                       std::string& error) override;
    bool OpenWithDefaultApplication(const std::string& path, std::string& error) override;
};

// A modal progress window: while it is shown the rest of the program accepts no commands.
class TQtProgress : public TProgress {
public:
    explicit TQtProgress(QWidget* parent = nullptr);
    ~TQtProgress() override;
    void Start(const std::string& title, const std::string& text, int maximum) override;
    void SetText(int line, const std::string& text) override;
    void Step(int position) override;
    bool Cancelled() const override;
    void Finish() override;

private:
    QWidget* Parent;
    std::unique_ptr<QProgressDialog> Dialog;
    QString Lines[2];
};

} // namespace bilvor
