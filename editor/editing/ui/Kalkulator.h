#pragma once

#include "editor/base/TPrompts.h"
#include "editor/editing/SummingCalculator.h"

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace bilvor {

// "Sumator": partial amounts with their descriptions, totalled into one amount cell. Every opening
// starts from the list of the chosen cell.
class TKalkulator : public QDialog {
    Q_OBJECT
public:
    // caption titles the question of "Wyczyść wszystko".
    TKalkulator(TPrompts& prompts, std::string caption, QWidget* parent = nullptr);

    // Shows the list modally; the rows on "OK", nothing on "Anuluj".
    std::optional<std::vector<TSumatorRow>> Run(const std::string& list);

    // Puts the list into the table, as an opening does.
    void Load(const std::string& list);
    std::vector<TSumatorRow> Rows() const;
    QTableWidget* Table() const { return Grid; }
    QLabel* TotalLabel() const { return Total; }
    QPushButton* OkButton() const { return Ok; }
    QPushButton* ClearButton() const { return ClearAll; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Rewrites the amounts, colours the unreadable ones and shows the total; "OK" only while every
    // amount can be read.
    void CheckAmounts();
    void AskToClear();
    void Clear();
    void ClearSelection();

    TPrompts& Prompts;
    std::string Caption;
    QTableWidget* Grid;
    QLabel* Total;
    QPushButton* Ok;
    QPushButton* Cancel;
    QPushButton* ClearAll;
    bool Checking = false;
};

} // namespace bilvor
