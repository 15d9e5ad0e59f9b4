/*
 * Implements the editor's abstract ports on Qt: message boxes and file dialogs, an INI settings
 * store, launching programs and opening files, and a modal progress window. Every text crosses the
 * boundary through the UTF-8 conversions at the top. The progress window exists only between Start
 * and Finish; SetText and Step do nothing outside that span.
 */
#include "editor/shell/ui/QtPorts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QUrl>

namespace bilvor {

// The explicit length keeps embedded NUL characters and avoids scanning for a terminator.
QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::string FromQString(const QString& text) { return text.toUtf8().toStdString(); }

// Only CR LF pairs become LF; a lone CR is kept.
QString Multiline(const std::string& text) {
    return ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Existing pairs are first reduced to LF so that no line break is doubled: "a\r\nb\nc" becomes
// "a\r\nb\r\nc" rather than containing "\r\r\n".
std::string FromMultiline(const QString& text) {
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return FromQString(crlf);
}

namespace {

// Error maps to Qt's Critical icon; None, and any value not listed, gives no icon.
QMessageBox::Icon ToQtIcon(TPrompts::EIcon icon) {
    switch (icon) {
    case TPrompts::EIcon::Information: return QMessageBox::Information;
    case TPrompts::EIcon::Warning: return QMessageBox::Warning;
    case TPrompts::EIcon::Error: return QMessageBox::Critical;
    case TPrompts::EIcon::Question: return QMessageBox::Question;
    case TPrompts::EIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// "Opis|*.spfg4|Wszystkie|*.*" becomes "Opis (*.spfg4);;Wszystkie (*)".
QString ToQtFilter(const std::string& filter) {
    const QStringList parts = ToQString(filter).split(u'|');
    QStringList entries;
    // Pairs are read as description and patterns; a trailing description without patterns is
    // dropped, so "A|*.x|B" gives only "A (*.x)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates patterns with spaces: "*.a;*.b" becomes "*.a *.b".
        patterns.replace(u';', u' ');
        // "*" also matches names without a dot, which "*.*" would not.
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        entries << parts[i] + QStringLiteral(" (") + patterns + u')';
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace

void TQtPrompts::Message(const std::string& caption, const std::string& text, EIcon icon) {
    QMessageBox box(ToQtIcon(icon), ToQString(caption), ToQString(text), QMessageBox::Ok, Parent);
    box.exec();
}

// The buttons carry Polish labels instead of the standard ones; Anuluj appears only for
// YesNoCancel.
TPrompts::EAnswer TQtPrompts::Ask(const std::string& caption, const std::string& text, EButtons buttons,
                                  EAnswer defaultAnswer, EIcon icon) {
    QMessageBox box(ToQtIcon(icon), ToQString(caption), ToQString(text), QMessageBox::NoButton, Parent);
    QPushButton* yes = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
    QPushButton* cancel = nullptr;
    if (buttons == EButtons::YesNoCancel)
        cancel = box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
    // Yes selects Tak; No, or Cancel when there is no Anuluj button, selects Nie; otherwise
    // Anuluj. A YesNo box with default Cancel therefore defaults to Nie.
    box.setDefaultButton(defaultAnswer == EAnswer::Yes ? yes : defaultAnswer == EAnswer::No || !cancel ? no : cancel);
    // Escape and closing the box count as Anuluj when it exists, otherwise as Nie.
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes)
        return EAnswer::Yes;
    if (cancel && box.clickedButton() == cancel)
        return EAnswer::Cancel;
    // Any other outcome, including Nie, answers No.
    return EAnswer::No;
}

std::optional<std::string> TQtPrompts::ChooseOpenFile(const TFileDialog& dialog) {
    QFileDialog fileDialog(Parent, ToQString(dialog.Title), ToQString(dialog.InitialPath), ToQtFilter(dialog.Filter));
    fileDialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only one existing file can be chosen.
    fileDialog.setFileMode(QFileDialog::ExistingFile);
    if (!dialog.AcceptLabel.empty())
        fileDialog.setLabelText(QFileDialog::Accept, ToQString(dialog.AcceptLabel));
    // Cancelling, or accepting without a selection, gives no path.
    if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FromQString(fileDialog.selectedFiles().constFirst());
}

std::optional<std::string> TQtPrompts::ChooseSaveFile(const TFileDialog& dialog) {
    QFileDialog fileDialog(Parent, ToQString(dialog.Title), ToQString(dialog.InitialPath), ToQtFilter(dialog.Filter));
    fileDialog.setAcceptMode(QFileDialog::AcceptSave);
    // The suffix is added when the user types a name without an extension.
    fileDialog.setDefaultSuffix(ToQString(dialog.DefaultExtension));
    if (!dialog.AcceptLabel.empty())
        fileDialog.setLabelText(QFileDialog::Accept, ToQString(dialog.AcceptLabel));
    // Overwrite confirmation stays on unless the request turns it off.
    if (!dialog.OverwritePrompt)
        fileDialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FromQString(fileDialog.selectedFiles().constFirst());
}

// The settings file is an INI file in the user's scope, named by organisation and application.
TQtSettingsStore::TQtSettingsStore()
    : Settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Olvena"),
                                           QStringLiteral("Bilvor"))) {}

TQtSettingsStore::TQtSettingsStore(const QString& fileName)
    : Settings(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

TQtSettingsStore::~TQtSettingsStore() = default;

// Keys are "group/name". A missing key gives nullopt, so callers can tell it from a stored empty
// text.
std::optional<std::string> TQtSettingsStore::Read(const std::string& group, const std::string& name) const {
    const QString key = ToQString(group) + u'/' + ToQString(name);
    if (!Settings->contains(key))
        return std::nullopt;
    return FromQString(Settings->value(key).toString());
}

void TQtSettingsStore::Write(const std::string& group, const std::string& name, const std::string& value) {
    Settings->setValue(ToQString(group) + u'/' + ToQString(name), ToQString(value));
    // Each change is written to disk at once rather than when the store is destroyed.
    Settings->sync();
}

void TQtSettingsStore::Remove(const std::string& group, const std::string& name) {
    Settings->remove(ToQString(group) + u'/' + ToQString(name));
    Settings->sync();
}

// The program keeps running independently of the editor; on failure Qt's error text is returned
// through error.
bool TQtShell::StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                             std::string& error) {
    QStringList list;
    for (const std::string& argument : arguments)
        list << ToQString(argument);
    QProcess process;
    process.setProgram(ToQString(program));
    process.setArguments(list);
    if (process.startDetached())
        return true;
    error = FromQString(process.errorString());
    return false;
}

// openUrl reports no reason, so the message is built from the path alone.
bool TQtShell::OpenWithDefaultApplication(const std::string& path, std::string& error) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(path))))
        return true;
    error = "Nie można otworzyć pliku " + path;
    return false;
}

TQtProgress::TQtProgress(QWidget* parent) : Parent(parent) {}

TQtProgress::~TQtProgress() = default;

void TQtProgress::Start(const std::string& title, const std::string& text, int maximum) {
    // Any earlier window is destroyed and replaced. A null cancel text means QProgressDialog shows
    // no cancel button.
    Dialog = std::make_unique<QProgressDialog>(ToQString(text), QString(), 0, maximum, Parent);
    Dialog->setWindowTitle(ToQString(title));
    Dialog->setWindowModality(Qt::ApplicationModal);
    // The window appears only when the work looks likely to take longer than 300 ms; setValue(0)
    // below starts that timing.
    Dialog->setMinimumDuration(300);
    Lines[0] = ToQString(text);
    Lines[1].clear();
    Dialog->setValue(0);
}

void TQtProgress::SetText(int line, const std::string& text) {
    if (!Dialog || line < 0 || line > 1)
        return;
    Lines[line] = ToQString(text);
    Dialog->setLabelText(Lines[1].isEmpty() ? Lines[0] : Lines[0] + u'\n' + Lines[1]);
}

void TQtProgress::Step(int position) {
    if (!Dialog)
        return;
    Dialog->setValue(position);
    // Processing events while a long operation runs in the GUI thread lets the window repaint and
    // register a cancel.
    QCoreApplication::processEvents();
}

bool TQtProgress::Cancelled() const { return Dialog && Dialog->wasCanceled(); }

// After this, SetText and Step do nothing and Cancelled is false until the next Start.
void TQtProgress::Finish() { Dialog.reset(); }

} // namespace bilvor
