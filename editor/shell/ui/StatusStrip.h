#pragma once

#include "editor/shell/StatementStatus.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace bilvor {

// The strip above the sheets: the company's name in the middle and the status icons at the right;
// a click on an icon says how to change what it shows.
class TStatusStrip : public QWidget {
    Q_OBJECT
public:
    explicit TStatusStrip(QWidget* parent = nullptr);

    void SetCompany(const std::string& name);
    void SetIcons(const TStatusIcons& icons);
    // No document: no name and no icons.
    void Clear();

    const TStatusIcons& Icons() const { return Shown; }
    QLabel* CompanyLabel() const { return Company; }
    QToolButton* LockIcon() const { return Lock; }
    QToolButton* BalanceIcon() const { return Balance; }
    QToolButton* FormulaIcon() const { return Formula; }
    // The errors the statement checks found, with the summary as its hint; hidden without errors.
    void SetCheckErrors(int errors, const std::string& summary);
    QToolButton* CheckIcon() const { return Check; }

signals:
    // A click on an icon: the text to tell the user.
    void IconClicked(const QString& text);
    // A click on the count of errors.
    void CheckClicked();

private:
    QLabel* Company;
    QToolButton* Lock;
    QToolButton* Balance;
    QToolButton* Formula;
    QToolButton* Check;
    TStatusIcons Shown;
};

} // namespace bilvor
