/*
 * A "Sumator" dialog of amounts and descriptions in a two-column table, checked after every edit
 * and returned as rows on "OK". Load unpacks a list into the table with its signals blocked, and
 * then calls CheckAmounts once. CheckAmounts rewrites each amount in its checked form, colours the
 * unreadable ones, shows the total and enables "OK" only when a total exists. itemChanged runs
 * CheckAmounts again after each edit, and the Checking flag keeps it from re-entering. "OK" is
 * also refused while the packed rows cannot be encoded in CP1250. An event filter on the table
 * turns Delete over a two-column selection into emptying those cells.
 */
#include "editor/editing/ui/Kalkulator.h"

#include "editor/base/Colour.h"
#include "editor/base/Cp1250.h"
#include "editor/base/Text.h"
#include "editor/editing/CellEdit.h"
#include "editor/shell/ui/QtPorts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace bilvor {
namespace {

constexpr int kAmountColumn = 0;
constexpr int kDescriptionColumn = 1;
constexpr TColour kUnreadableAmount = 13487359; // light red

// The three channels are taken out of the packed TColour; the resulting QColor is opaque.
QColor Colour(TColour colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// A cell that has no item reads as an empty string. Line breaks are widened for the document:
// "a\nb" becomes "a\r\nb".
std::string CellText(const QTableWidget& grid, int row, int col) {
    const QTableWidgetItem* item = grid.item(row, col);
    // The document keeps CR LF line breaks; the table works with LF.
    return item ? ReplaceAll(FromQString(item->text()), "\n", "\r\n") : std::string();
}

} // namespace

// The table starts with kSumatorRows rows; Load later resizes it to the list it is given.
TKalkulator::TKalkulator(TPrompts& prompts, std::string caption, QWidget* parent)
    : QDialog(parent), Prompts(prompts), Caption(std::move(caption)), Grid(new QTableWidget(kSumatorRows, 2)),
      Total(new QLabel), Ok(new QPushButton(QStringLiteral("OK"))),
      Cancel(new QPushButton(QStringLiteral("Anuluj"))),
      ClearAll(new QPushButton(QStringLiteral("Wyczyść wszystko"))) {
    setWindowTitle(QStringLiteral("Sumator"));
    auto* hint =
        new QLabel(QStringLiteral("W kolumnie \"Kwota\" można wpisywać wartości dodatnie lub ujemne."));
    hint->setWordWrap(true);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Kwota"), QStringLiteral("Opis")});
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setColumnWidth(kAmountColumn, 140);
    Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Typing edits at once; a selection made with the mouse leaves the keys to the table, so that
    // Delete can empty it.
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    Grid->installEventFilter(this);
    QFont bold = Total->font();
    bold.setBold(true);
    Total->setFont(bold);
    Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Ok->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ClearAll);
    buttons->addStretch(1);
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(Grid, 1);
    layout->addWidget(Total);
    layout->addLayout(buttons);
    resize(560, 520);

    // A change to any cell, descriptions included, re-runs CheckAmounts.
    connect(Grid, &QTableWidget::itemChanged, this, [this] { CheckAmounts(); });
    connect(Ok, &QPushButton::clicked, this, [this] {
        // A character the document cannot hold is refused here, while it can still be corrected.
        const TEncodeResult encoded = Utf8ToCp1250(PackSumatorList(Rows()));
        if (!encoded.Ok()) {
            Prompts.Message(Caption, UnencodableTextMessage(encoded.Unencodable), TPrompts::EIcon::Warning);
            return;
        }
        accept();
    });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ClearAll, &QPushButton::clicked, this, &TKalkulator::AskToClear);
}

// The table is reloaded on every opening. The rows returned are read from the widgets after exec,
// not taken from the list passed in.
std::optional<std::vector<TSumatorRow>> TKalkulator::Run(const std::string& list) {
    Load(list);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return Rows();
}

void TKalkulator::Load(const std::string& list) {
    // Removes every item first, so no text from an earlier opening survives in the rows the list
    // does not fill.
    Clear();
    const std::vector<TSumatorRow> rows = UnpackSumatorList(list);
    {
        // Signals are blocked so that filling the table does not run CheckAmounts once per cell;
        // it runs once below, after the blocker ends.
        const QSignalBlocker blocker(Grid);
        Grid->setRowCount(static_cast<int>(rows.size()));
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            Grid->setItem(row, kAmountColumn, new QTableWidgetItem(ToQString(rows[row].Amount)));
            Grid->setItem(row, kDescriptionColumn,
                          new QTableWidgetItem(ToQString(ReplaceAll(rows[row].Description, "\r\n", "\n"))));
        }
    }
    CheckAmounts();
    Grid->setCurrentCell(0, kAmountColumn);
    Grid->scrollToTop();
    // Opens the editor in the first amount cell, so typing goes straight into it.
    Grid->editItem(Grid->item(0, kAmountColumn));
}

std::vector<TSumatorRow> TKalkulator::Rows() const {
    std::vector<TSumatorRow> rows;
    for (int row = 0; row < Grid->rowCount(); ++row)
        rows.push_back({CellText(*Grid, row, kAmountColumn), CellText(*Grid, row, kDescriptionColumn)});
    return rows;
}

void TKalkulator::CheckAmounts() {
    // Writing an amount back raises itemChanged again.
    if (Checking)
        return;
    // The flag is set before any setItem or setText below, so the itemChanged calls those raise
    // return at once.
    Checking = true;
    std::vector<TSumatorRow> rows;
    for (int row = 0; row < Grid->rowCount(); ++row) {
        QTableWidgetItem* item = Grid->item(row, kAmountColumn);
        // A row whose amount cell has no item gets an empty one, so that every row can be coloured
        // and aligned.
        if (!item) {
            item = new QTableWidgetItem;
            Grid->setItem(row, kAmountColumn, item);
        }
        const TSumatorAmount amount = CheckSumatorAmount(FromQString(item->text()));
        // The text is written back only when the checked form differs from what was typed.
        if (item->text() != ToQString(amount.Text))
            item->setText(ToQString(amount.Text));
        item->setBackground(Colour(amount.Readable ? kColourWhite : kUnreadableAmount));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Only the amounts take part in the total; the descriptions are left empty here.
        rows.push_back({amount.Text, {}});
    }
    // An empty result means the amounts cannot be totalled. The label then shows "Błąd" and "OK"
    // is disabled until an edit makes the total readable.
    const std::optional<long long> total = SumatorTotal(rows);
    Total->setText(total ? ToQString(SumatorAmountText(*total)) : QStringLiteral("Błąd"));
    Ok->setEnabled(total.has_value());
    Checking = false;
}

void TKalkulator::AskToClear() {
    // The default answer is No. Only Yes empties the table, by loading an empty list, which goes
    // through Clear and CheckAmounts as an opening does.
    if (Prompts.Ask(Caption, "Czy na pewno chcesz usunąć wszystkie dane z tabeli?", TPrompts::EButtons::YesNo,
                    TPrompts::EAnswer::No, TPrompts::EIcon::Warning) == TPrompts::EAnswer::Yes)
        Load({});
}

void TKalkulator::Clear() {
    // Blocked so that emptying the table does not run CheckAmounts for each cell.
    const QSignalBlocker blocker(Grid);
    Grid->clearContents();
    Grid->setRowCount(kSumatorRows);
}

void TKalkulator::ClearSelection() {
    const QList<QTableWidgetSelectionRange> ranges = Grid->selectedRanges();
    if (ranges.isEmpty())
        return;
    // Tracks the farthest row and column over all ranges; the cursor is moved there afterwards.
    // For example, a range of rows 2–4 and columns 0–1 leaves the cursor at row 4, column 1.
    int bottom = 0;
    int right = 0;
    {
        const QSignalBlocker blocker(Grid);
        // Cells without an item are skipped, since they already read as empty.
        for (const QTableWidgetSelectionRange& range : ranges) {
            for (int row = range.topRow(); row <= range.bottomRow(); ++row)
                for (int col = range.leftColumn(); col <= range.rightColumn(); ++col)
                    if (QTableWidgetItem* item = Grid->item(row, col))
                        item->setText({});
            bottom = std::max(bottom, range.bottomRow());
            right = std::max(right, range.rightColumn());
        }
    }
    // Runs once, after the blocker has ended, so the colours and the total reflect every emptied
    // amount.
    CheckAmounts();
    // ClearAndSelect replaces the selection of many cells with this one cell.
    Grid->setCurrentCell(bottom, right, QItemSelectionModel::ClearAndSelect);
    Grid->scrollToItem(Grid->item(bottom, right));
}

bool TKalkulator::eventFilter(QObject* watched, QEvent* event) {
    // Delete over a selection of both columns empties it; in one column the key belongs to the editor.
    if (watched == Grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const QList<QTableWidgetSelectionRange> ranges = Grid->selectedRanges();
        // A range with more than one column spans both the amount and the description.
        const bool wide =
            std::any_of(ranges.begin(), ranges.end(),
                        [](const QTableWidgetSelectionRange& range) { return range.columnCount() > 1; });
        if (wide) {
            ClearSelection();
            return true;
        }
    }
    // Every other event, including Delete over a single column, goes on to the base filter.
    return QDialog::eventFilter(watched, event);
}

} // namespace bilvor
