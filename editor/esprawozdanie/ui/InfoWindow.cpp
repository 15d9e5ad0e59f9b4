#include "editor/esprawozdanie/ui/InfoWindow.h"

#include "editor/base/Text.h"
#include "editor/shell/ui/QtPorts.h"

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

std::string FillInformationText(std::string html,
                                const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [placeholder, value] : values)
        html = ReplaceAll(html, placeholder, FromQString(ToQString(value).toHtmlEscaped()));
    return html;
}

} // namespace bilvor
