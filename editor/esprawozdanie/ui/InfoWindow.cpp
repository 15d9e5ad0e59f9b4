/*
 * Provides two kinds of information window. The first is a reusable non-blocking window whose
 * browser keeps its text between calls: AppendLines and ShowLinesModally add escaped plain lines
 * to what it already holds, while ShowHtml replaces everything. The second is a one-shot modal
 * dialog built on the stack for a single HTML text, with an optional "don't show again" box and an
 * extra button. A helper escapes values before putting them into an HTML template's placeholders.
 */
#include "editor/esprawozdanie/ui/InfoWindow.h"

#include "editor/base/Text.h"
#include "editor/shell/ui/QtPorts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace bilvor {

TfrmInfo::TfrmInfo(QWidget* parent) : QDialog(parent), Browser(new QTextBrowser) {
    setWindowTitle(QStringLiteral("Informacja"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    Browser->setOpenExternalLinks(false);
    layout->addWidget(Browser, 1);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Zamknij"), QDialogButtonBox::RejectRole);
    // "Zamknij" only hides the window and does not delete it, so the same instance and its
    // accumulated text are still there for the next AppendLines.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    layout->addWidget(buttons);
    resize(560, 420);
}

void TfrmInfo::AppendLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        Browser->append(ToQString(line).toHtmlEscaped());
    show();
    raise();
}

void TfrmInfo::ShowLinesModally(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        Browser->append(ToQString(line).toHtmlEscaped());
    // exec() blocks the caller until the window is dismissed, although the constructor made the
    // window non-modal.
    exec();
}

void TfrmInfo::ShowHtml(const std::string& html) {
    Browser->setHtml(ToQString(html));
    show();
    raise();
}

std::string TfrmInfo::PlainText() const {
    return FromQString(Browser->toPlainText());
}

bool ShowInformation(QWidget* parent, const TInformation& information) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Informacja"));
    dialog.setModal(true);
    auto* layout = new QVBoxLayout(&dialog);
    auto* browser = new QTextBrowser;
    browser->setHtml(ToQString(information.Html));
    layout->addWidget(browser, 1);
    auto* check = new QCheckBox(QStringLiteral("Nie pokazuj więcej tej informacji"));
    check->setVisible(information.CheckBox);
    layout->addWidget(check);
    auto* buttons = new QDialogButtonBox;
    if (!information.OptionalButton.empty()) {
        QPushButton* optional =
            buttons->addButton(ToQString(information.OptionalButton), QDialogButtonBox::ActionRole);
        // information is captured by reference, not copied; the handler can only run inside
        // dialog.exec() below, while the caller's object is still alive.
        QObject::connect(optional, &QPushButton::clicked, &dialog, [&information] {
            if (information.OnOptional)
                information.OnOptional();
        });
    }
    // Only OK is wired to accept. Closing by the title bar rejects the dialog, which makes the
    // result false whatever the box shows.
    buttons->addButton(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    if (information.Width > 0 && information.Height > 0)
        dialog.resize(information.Width, information.Height);
    // All three must hold: the dialog was accepted, the box was offered, and it is checked. A box
    // kept hidden therefore never yields true.
    return dialog.exec() == QDialog::Accepted && information.CheckBox && check->isChecked();
}

std::string FillInformationText(std::string html,
                                const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [placeholder, value] : values)
        html = ReplaceAll(html, placeholder, FromQString(ToQString(value).toHtmlEscaped()));
    return html;
}

} // namespace bilvor
