#pragma once

#include "editor/editing/RowOperations.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace bilvor {

// "Sprawozdanie finansowe": where a new structure row goes against the chosen row, and whether it
// joins the sums.
class TNewRowDialog : public QDialog {
    Q_OBJECT
public:
    explicit TNewRowDialog(const TNewRowOffer& offer, QWidget* parent = nullptr);
    TNewRowPlace Place() const;

    QRadioButton* SiblingButton() const { return Sibling; }
    QRadioButton* ChildButton() const { return Child; }
    QCheckBox* SumBox() const { return Sum; }

private:
    void UpdateSumBox();

    TNewRowOffer Offer;
    QRadioButton* Sibling;
    QRadioButton* Child;
    QCheckBox* Sum;
};

// "Aktualizacja formuł": the sums next to a new row that can be widened to take it in.
class TFormulaUpdateDialog : public QDialog {
    Q_OBJECT
public:
    TFormulaUpdateDialog(const TWorkbook& workbook, std::vector<TOpisZmiany> proposals,
                         QWidget* parent = nullptr);
    // The checked proposals.
    std::vector<TOpisZmiany> Chosen() const;

    QListWidget* List() const { return Items; }
    QPushButton* ApplyButton() const { return Apply; }

private:
    void ShowSelected();
    void SetAllChecked(bool checked);

    const TWorkbook& Book;
    std::vector<TOpisZmiany> Proposals;
    QListWidget* Items;
    QLabel* Description;
    QLabel* Address;
    QLabel* OldFormula;
    QLabel* NewFormula;
    QPushButton* Apply;
};

// The row dialogs as windows over a parent. showHeadings, when given, shows or hides the row and
// column headings of the grid and returns whether they were shown: the formula updates name cells by
// their addresses, so the headings are shown while that dialog is open.
class TQtRowDialogs : public TRowDialogs {
public:
    TQtRowDialogs(const TWorkbook& workbook, QWidget* parent, std::function<bool(bool)> showHeadings = {})
        : Book(workbook), Parent(parent), ShowHeadings(std::move(showHeadings)) {}
    std::optional<TNewRowPlace> AskNewRowPlace(const TNewRowOffer& offer) override;
    std::vector<TOpisZmiany> ChooseFormulaUpdates(const std::vector<TOpisZmiany>& proposals) override;

private:
    const TWorkbook& Book;
    QWidget* Parent;
    std::function<bool(bool)> ShowHeadings;
};

} // namespace bilvor
