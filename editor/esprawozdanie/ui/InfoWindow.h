#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QTextBrowser;

namespace bilvor {

// The editor's information window: reports that the user reads beside the statement (the indent
// check's corrections) and the information texts of the structure commands. It does not block.
class TfrmInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* parent = nullptr);

    // Appends plain lines to what the window already shows, and shows it.
    void AppendLines(const std::vector<std::string>& lines);
    // Shows plain lines and waits until the window is closed.
    void ShowLinesModally(const std::vector<std::string>& lines);
    // Shows an information text written in HTML in place of what the window showed.
    void ShowHtml(const std::string& html);
    std::string PlainText() const;

private:
    QTextBrowser* Browser;
};

// A text shown modally in the information window: the introduction to the symbol assignment, the
// micro-entity information, the income-tax note information. The check box "Nie pokazuj więcej tej
// informacji" and the optional button are shown only when asked for.
struct TInformation {
    std::string Html;
    int Width = 0; // 0 keeps the window's size
    int Height = 0;
    bool CheckBox = false;
    std::string OptionalButton; // caption; empty: no button
    std::function<void()> OnOptional;
};
// True when the user closed it with "OK" and the box checked.
bool ShowInformation(QWidget* parent, const TInformation& information);

// An information text of the editor's folder with its placeholders ("#nrnoty#", "#plik#" …) filled
// in: the values are escaped, so that they show as written and never as markup.
std::string FillInformationText(std::string html,
                                const std::vector<std::pair<std::string, std::string>>& values);

} // namespace bilvor
