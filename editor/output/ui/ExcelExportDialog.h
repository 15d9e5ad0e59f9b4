#pragma once

#include <QDialog>

class QRadioButton;

namespace bilvor {

// "Eksport do Excela": formulas or figures only, all sheets or the chosen ones.
class TExcelExportDialog : public QDialog {
    Q_OBJECT
public:
    TExcelExportDialog(bool formulas, QWidget* parent = nullptr);

    // Offers "Eksportuj tylko wybrane arkusze" only where the sheets can be chosen.
    void OfferChosenSheets(bool offered);
    bool Formulas() const;
    bool OnlyChosen() const;

signals:
    // "Eksportuj tylko wybrane arkusze" was chosen: the sheets are to be chosen now.
    void ChooseSheets();

private:
    QRadioButton* WithFormulas;
    QRadioButton* ValuesOnly;
    QRadioButton* AllSheets;
    QRadioButton* ChosenSheets;
};

} // namespace bilvor
