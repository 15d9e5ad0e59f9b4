/*
 * Declares the two modal dialogs of the row operations and the TRowDialogs implementation that
 * runs them over a parent widget. TNewRowDialog asks where a new row goes relative to the offered
 * row: as a sibling or as a child. It also asks whether the row joins the sums, and it enables
 * that box only where the offer allows it for the chosen placement. TFormulaUpdateDialog lists the
 * proposed formula changes, all checked at first, and shows the details of the current one. It
 * returns the checked ones in list order. TQtRowDialogs builds each dialog on the stack, runs it
 * with exec and turns cancel into an empty result.
 */
#include "editor/editing/ui/RowDialogs.h"

#include "editor/base/Text.h"
#include "editor/formula/FormulaForms.h"
#include "editor/shell/ui/QtPorts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bilvor {
namespace {

constexpr const char* kUpdateIntroduction =
    "Dodawany wiersz przylega do komórek wchodzących w skład sumy. Aby komórki z dodawanego wiersza były "
    "uwzględniane w sumowaniu należy zaktualizować formuły wymienione poniżej. Na liście po lewej stronie "
    "proszę zaznaczyć formuły, które mają zostać automatycznie zaktualizowane i następnie skorzystać z "
    "przycisku \"Wykonaj wybrane aktualizacje formuł\".";

// Builds a word-wrapped label whose text can be selected with the mouse. Callers may pass empty
// text and set it later, as the formula detail labels do.
QLabel* WrappedLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TNewRowDialog::TNewRowDialog(const TNewRowOffer& offer, QWidget* parent)
    : QDialog(parent), Offer(offer), Sibling(new QRadioButton(QStringLiteral("równorzędny"))),
      Child(new QRadioButton(QStringLiteral("podrzędny"))),
      Sum(new QCheckBox(QStringLiteral("dodawany wiersz wchodzi w zakres sumowania"))) {
    setWindowTitle(QStringLiteral("Sprawozdanie finansowe"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Wybierz lokalizację nowo dodawanego wiersza w stosunku do")));
    // Windows line breaks in the row text are turned into plain newlines before the text is shown.
    QLabel* row = WrappedLabel(ToQString(ReplaceAll(offer.RowText, "\r\n", "\n")));
    QFont bold = row->font();
    bold.setBold(true);
    row->setFont(bold);
    layout->addWidget(row);
    layout->addWidget(Sibling);
    layout->addWidget(Child);
    layout->addWidget(Sum);
    // Where the structure has no slot beside the row, only a child can be added.
    Sibling->setEnabled(offer.SiblingAllowed);
    (offer.SiblingAllowed ? Sibling : Child)->setChecked(true);
    // The box starts checked. Whether it can be changed is decided by UpdateSumBox from the
    // placement that is selected.
    Sum->setChecked(true);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only Sibling is connected. The two radio buttons share the dialog as parent and so exclude
    // each other, which means choosing Child also toggles Sibling off and fires this signal.
    connect(Sibling, &QRadioButton::toggled, this, &TNewRowDialog::UpdateSumBox);
    // This explicit call is needed because the initial setChecked ran before the connect, so no
    // toggled signal set the box's first state.
    UpdateSumBox();
}

// Enables the sum box from the offer flag for the selected placement. When Sibling is checked
// SumAsSibling decides, otherwise SumAsChild does.
void TNewRowDialog::UpdateSumBox() {
    Sum->setEnabled(Sibling->isChecked() ? Offer.SumAsSibling : Offer.SumAsChild);
}

TNewRowPlace TNewRowDialog::Place() const {
    // A disabled box counts as not summed even if it is still checked. For example, with Child
    // chosen and SumAsChild false the result is {true, false}.
    return {Child->isChecked(), Sum->isEnabled() && Sum->isChecked()};
}

TFormulaUpdateDialog::TFormulaUpdateDialog(const TWorkbook& workbook, std::vector<TOpisZmiany> proposals,
                                           QWidget* parent)
    : QDialog(parent), Book(workbook), Proposals(std::move(proposals)), Items(new QListWidget),
      Description(WrappedLabel({})), Address(WrappedLabel({})), OldFormula(WrappedLabel({})),
      NewFormula(WrappedLabel({})),
      Apply(new QPushButton(QStringLiteral("Wykonaj wybrane aktualizacje formuł"))) {
    setWindowTitle(QStringLiteral("Aktualizacja formuł"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WrappedLabel(QString::fromUtf8(kUpdateIntroduction)));

    auto* left = new QVBoxLayout;
    left->addWidget(Items, 1);
    auto* marks = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("Zaznacz wszystkie"));
    auto* none = new QPushButton(QStringLiteral("Odznacz wszystkie"));
    marks->addWidget(all);
    marks->addWidget(none);
    left->addLayout(marks);

    auto* details = new QGridLayout;
    details->addWidget(Description, 0, 0, 1, 2);
    details->addWidget(new QLabel(QStringLiteral("Adres komórki:")), 1, 0);
    details->addWidget(Address, 1, 1);
    details->addWidget(new QLabel(QStringLiteral("Stara formuła:")), 2, 0, Qt::AlignTop);
    details->addWidget(OldFormula, 2, 1);
    details->addWidget(new QLabel(QStringLiteral("Nowa formuła:")), 3, 0, Qt::AlignTop);
    details->addWidget(NewFormula, 3, 1);
    details->setColumnStretch(1, 1);
    details->setRowStretch(4, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(details, 2);
    layout->addLayout(body, 1);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(Apply, QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    for (const TOpisZmiany& proposal : Proposals) {
        // Item i stands for Proposals[i]. ShowSelected and Chosen both depend on this index match,
        // so items must not be reordered or removed.
        auto* item = new QListWidgetItem(ToQString(proposal.Description), Items);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    connect(Items, &QListWidget::currentRowChanged, this, &TFormulaUpdateDialog::ShowSelected);
    // Apply is enabled only while at least one item is checked. SetAllChecked also fires
    // itemChanged, so unchecking all disables Apply.
    connect(Items, &QListWidget::itemChanged, this, [this] {
        bool any = false;
        for (int i = 0; i < Items->count(); ++i)
            any = any || Items->item(i)->checkState() == Qt::Checked;
        Apply->setEnabled(any);
    });
    connect(all, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
    connect(none, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Making row 0 current emits currentRowChanged, which fills the details through ShowSelected.
    // An empty list leaves the labels blank.
    if (Items->count() > 0)
        Items->setCurrentRow(0);
    resize(760, 420);
}

void TFormulaUpdateDialog::SetAllChecked(bool checked) {
    for (int i = 0; i < Items->count(); ++i)
        Items->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TFormulaUpdateDialog::ShowSelected() {
    const int row = Items->currentRow();
    // currentRow is -1 when there is no current item. The bound check also keeps the index inside
    // Proposals.
    if (row < 0 || row >= static_cast<int>(Proposals.size()))
        return;
    const TOpisZmiany& proposal = Proposals[static_cast<std::size_t>(row)];
    Description->setText(ToQString(proposal.Description));
    Address->setText(ToQString(proposal.Address));
    // Both formulas go through FormulaDisplayForm with the workbook before they are shown.
    OldFormula->setText(ToQString(FormulaDisplayForm(proposal.OldFormula, Book)));
    NewFormula->setText(ToQString(FormulaDisplayForm(proposal.NewFormula, Book)));
}

// Walks the items by index and copies the proposal with the same index for each checked item,
// keeping the list order.
std::vector<TOpisZmiany> TFormulaUpdateDialog::Chosen() const {
    std::vector<TOpisZmiany> chosen;
    for (int i = 0; i < Items->count(); ++i)
        if (Items->item(i)->checkState() == Qt::Checked)
            chosen.push_back(Proposals[static_cast<std::size_t>(i)]);
    return chosen;
}

std::optional<TNewRowPlace> TQtRowDialogs::AskNewRowPlace(const TNewRowOffer& offer) {
    TNewRowDialog dialog(offer, Parent);
    // Cancel or closing the window gives nullopt, so the caller adds no row.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Place();
}

std::vector<TOpisZmiany> TQtRowDialogs::ChooseFormulaUpdates(const std::vector<TOpisZmiany>& proposals) {
    // ShowHeadings(true) shows the headings and reports whether they were already shown. Without a
    // callback the headings count as shown, so nothing is hidden afterwards.
    const bool headingsWereShown = !ShowHeadings || ShowHeadings(true);
    TFormulaUpdateDialog dialog(Book, proposals, Parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Hides the headings again only if they were hidden before this dialog. A state the user chose
    // earlier is left as it was.
    if (!headingsWereShown)
        ShowHeadings(false);
    // A cancelled dialog returns the same empty list as one with nothing checked.
    return accepted ? dialog.Chosen() : std::vector<TOpisZmiany>{};
}

} // namespace bilvor
