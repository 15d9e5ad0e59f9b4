/*
 * A modal three-page wizard for assigning e-statement structure symbols. The pages are a sheet
 * list, the grid of one sheet and a final confirmation, and ShowPage always takes the current page
 * from TSymbolAssignment::Page(). Each button calls a TSymbolAssignment method and then redraws
 * the grid from its state, so the table never holds edits of its own. The Filling flag stops the
 * item and cell-change handlers from reacting to changes made while the window fills itself. Moves
 * restart a single-shot timer that tidies levels and stores later; restore, back and next stop it
 * first.
 */
#include "editor/esprawozdanie/ui/AssignmentWindow.h"

#include "editor/shell/ui/QtPorts.h"
#include "editor/shell/ui/SheetModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bilvor {
namespace {

// Width in pixels of column 0, the symbol column.
constexpr int kSymbolColumnWidth = 230;

// The layout reparents the button. Captions also serve as lookup keys in Button() and
// UpdateButtons, so a caption changed here must change there too.
QPushButton* AddButton(QBoxLayout* layout, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption));
    layout->addWidget(button);
    return button;
}

} // namespace

// The pages are added in the order list, grid, final, giving stack indexes 0, 1 and 2, which
// ShowPage and UpdateButtons rely on.
TfrmAssignment::TfrmAssignment(TSymbolAssignment& tool, TPrompts& prompts, const std::string& companyName,
                               std::function<void()> openHelp, QWidget* parent)
    : QDialog(parent), Tool(tool), Prompts(prompts), OpenHelp(std::move(openHelp)), Pages(new QStackedWidget),
      SheetList(new QListWidget), SheetLabel(new QLabel), Grid(new QTableWidget), Status(new QStatusBar) {
    setWindowTitle(QStringLiteral("Przypisywanie symboli wg struktury e-sprawozdania"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addWidget(Status);

    // The sheet list.
    auto* listPage = new QWidget;
    auto* listLayout = new QVBoxLayout(listPage);
    auto* intro = new QLabel(
        QStringLiteral("Poniżej znajduje się lista arkuszy, w których należy wprowadzić symbole wg struktury "
                       "e-sprawozdania. W "
                       "arkuszach bez zaznaczenia zmiany zostaną wprowadzone automatycznie. Zaznacz je aby "
                       "mieć możliwość korekty "
                       "przypisania symboli. Nie można odznaczyć arkuszy, które są używane w sprawozdaniu."));
    intro->setWordWrap(true);
    listLayout->addWidget(intro);
    listLayout->addWidget(SheetList, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addStretch();
    QPushButton* start = AddButton(listButtons, "Dalej");
    listLayout->addLayout(listButtons);
    Pages->addWidget(listPage);
    // Items are created in the order of Tool.Sheets(), so a list row equals a sheet index; the
    // itemChanged handler uses that.
    for (const TAssignmentSheet& sheet : Tool.Sheets()) {
        auto* item = new QListWidgetItem(ToQString(sheet.FriendlyName), SheetList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(sheet.Checked ? Qt::Checked : Qt::Unchecked);
    }
    // The tool decides whether the check may change (the intro text says sheets used in the
    // statement cannot be unchecked), so the box is set back to the tool's value afterwards.
    // Filling keeps that setCheckState from re-entering this handler.
    connect(SheetList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (Filling)
            return;
        const int index = SheetList->row(item);
        Tool.SetChecked(index, item->checkState() == Qt::Checked);
        Filling = true;
        item->setCheckState(Tool.Sheets()[static_cast<std::size_t>(index)].Checked ? Qt::Checked
                                                                                   : Qt::Unchecked);
        Filling = false;
    });
    // The tool moves to its next page on Begin; ShowPage then mirrors whatever page it reports.
    connect(start, &QPushButton::clicked, this, [this] {
        Tool.Begin();
        ShowPage();
    });

    // The grid of one sheet.
    auto* gridPage = new QWidget;
    auto* gridLayout = new QVBoxLayout(gridPage);
    QFont bold = SheetLabel->font();
    bold.setBold(true);
    SheetLabel->setFont(bold);
    gridLayout->addWidget(SheetLabel);
    // Columns 3 and 4 get the row's Type and NextSibling texts in FillGrid but are hidden, and
    // SelectCell never makes them current.
    Grid->setColumnCount(5);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Symbol wg strukt. e-sprawozdania"),
                                     QStringLiteral("Nazwa wg struktury e-sprawozdania"),
                                     QStringLiteral("Nazwa pozycji w sprawozdaniu ") + ToQString(companyName),
                                     QString(), QString()});
    // Cells are never edited in place; every change goes through the tool and a redraw.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->setColumnWidth(0, kSymbolColumnWidth);
    Grid->setColumnHidden(3, true);
    Grid->setColumnHidden(4, true);
    Grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    gridLayout->addWidget(Grid, 1);
    auto* moves = new QHBoxLayout;
    QPushButton* up = AddButton(moves, "Przesuń w górę");
    QPushButton* down = AddButton(moves, "Przesuń w dół");
    QPushButton* outdent = AddButton(moves, "Zmniejsz wcięcie");
    QPushButton* indent = AddButton(moves, "Zwiększ wcięcie");
    QPushButton* restore = AddButton(moves, "Przywróć stan początkowy");
    moves->addStretch();
    QPushButton* help = AddButton(moves, "Pomoc");
    QPushButton* back = AddButton(moves, "Wstecz");
    QPushButton* next = AddButton(moves, "Dalej");
    gridLayout->addLayout(moves);
    Pages->addWidget(gridPage);
    // FillGrid clears and repopulates the table, which fires this signal repeatedly. While Filling
    // is set the update is skipped, because FillGrid calls UpdateButtons once it has finished.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] {
        if (!Filling)
            UpdateButtons();
    });
    // The selection follows the moved entry one row up. From row 0 the target -1 is clamped back
    // to 0 by SelectCell.
    connect(up, &QPushButton::clicked, this, [this] {
        const int col = Grid->currentColumn();
        const int row = Grid->currentRow();
        Tool.MoveUp(col, row);
        AfterMove(col, row - 1);
    });
    connect(down, &QPushButton::clicked, this, [this] {
        const int col = Grid->currentColumn();
        const int row = Grid->currentRow();
        Tool.MoveDown(col, row);
        AfterMove(col, row + 1);
    });
    // Indent and outdent act on the whole row, so column 2 (the user's item name) is reselected
    // after the redraw.
    connect(outdent, &QPushButton::clicked, this, [this] {
        const int row = Grid->currentRow();
        Tool.Outdent(row);
        FillGrid();
        SelectCell(2, row);
    });
    connect(indent, &QPushButton::clicked, this, [this] {
        const int row = Grid->currentRow();
        Tool.Indent(row);
        FillGrid();
        SelectCell(2, row);
    });
    // Stopping the timer first keeps a pending tidy-and-store from acting on the restored state.
    connect(restore, &QPushButton::clicked, this, [this] {
        LevelTimer.stop();
        Tool.RestoreInitial();
        FillGrid();
    });
    connect(help, &QPushButton::clicked, this, [this] {
        if (OpenHelp)
            OpenHelp();
    });
    connect(back, &QPushButton::clicked, this, [this] {
        LevelTimer.stop();
        Tool.Back();
        ShowPage();
    });
    // An empty string from AcceptCurrent means the sheet was accepted. Otherwise the grid is
    // redrawn from the tool's state, the refusal is shown, and the window stays on the same sheet.
    connect(next, &QPushButton::clicked, this, [this] {
        LevelTimer.stop();
        const std::string refusal = Tool.AcceptCurrent();
        if (!refusal.empty()) {
            FillGrid();
            Prompts.Message(FromQString(windowTitle()), refusal, TPrompts::EIcon::Warning);
            return;
        }
        ShowPage();
    });

    // The last page.
    auto* finalPage = new QWidget;
    auto* finalLayout = new QVBoxLayout(finalPage);
    auto* finalText =
        new QLabel(QStringLiteral("Wybierz \"Akceptuj i wprowadź zmiany\" aby przypisać symbole albo "
                                  "\"Wstecz\" aby wrócić do przypisywania."));
    finalText->setWordWrap(true);
    finalLayout->addWidget(finalText);
    finalLayout->addStretch();
    auto* finalButtons = new QHBoxLayout;
    finalButtons->addStretch();
    QPushButton* finalBack = AddButton(finalButtons, "Wstecz");
    QPushButton* apply = AddButton(finalButtons, "Akceptuj i wprowadź zmiany");
    finalLayout->addLayout(finalButtons);
    Pages->addWidget(finalPage);
    connect(finalBack, &QPushButton::clicked, this, [this] {
        Tool.Back();
        ShowPage();
    });
    // The window only closes with acceptance here; nothing in this file writes the assignment.
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);

    // Each start() in AfterMove restarts the countdown, so the tidy runs 3 s after the last move
    // of a burst: moves at 0 s and 2 s lead to one tidy at 5 s.
    LevelTimer.setSingleShot(true);
    LevelTimer.setInterval(3000);
    // The current cell is read before the tidy and redraw so it can be reselected, clamped to the
    // possibly shorter grid.
    connect(&LevelTimer, &QTimer::timeout, this, [this] {
        const int col = Grid->currentColumn();
        const int row = Grid->currentRow();
        Tool.TidyLevelsNow();
        Tool.Store();
        FillGrid();
        SelectCell(col, row);
    });
    // The first page shown also follows the tool rather than being fixed at the sheet list.
    resize(1150, 720);
    ShowPage();
}

// Only the visible page is searched. "Dalej" and "Wstecz" exist on several pages, so each resolves
// to the button of the page shown, or nullptr.
QPushButton* TfrmAssignment::Button(const QString& caption) const {
    QWidget* page = Pages->currentWidget();
    for (QPushButton* button : page->findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

int TfrmAssignment::PageIndex() const {
    return Pages->currentIndex();
}

// The grid case labels the sheet with its position, e.g. the third of five sheets as "Name (3/5)",
// redraws, and selects column 1 of the first row.
void TfrmAssignment::ShowPage() {
    switch (Tool.Page()) {
    case TSymbolAssignment::EPage::SheetList:
        Pages->setCurrentIndex(0);
        Status->clearMessage();
        break;
    case TSymbolAssignment::EPage::Grid: {
        Pages->setCurrentIndex(1);
        const std::vector<TAssignmentSheet>& sheets = Tool.Sheets();
        const TAssignmentSheet& sheet = sheets[static_cast<std::size_t>(Tool.CurrentSheet())];
        SheetLabel->setText(ToQString(sheet.FriendlyName) +
                            QStringLiteral(" (%1/%2)").arg(Tool.CurrentSheet() + 1).arg(sheets.size()));
        FillGrid();
        SelectCell(1, 0);
        break;
    }
    case TSymbolAssignment::EPage::Final:
        Pages->setCurrentIndex(2);
        Status->clearMessage();
        break;
    }
}

// Every row is rebuilt from Tool.Grid(). Catalog and user names are green when the row is matched
// and red otherwise, a symbol equal to kAssignmentError is red, and a level jump colours the user
// cell's background.
void TfrmAssignment::FillGrid() {
    Filling = true;
    const std::vector<TAssignmentRow>& rows = Tool.Grid();
    Grid->clearContents();
    Grid->setRowCount(static_cast<int>(rows.size()));
    const QColor green(0, 128, 0);
    const QColor red(200, 0, 0);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TAssignmentRow& row = rows[static_cast<std::size_t>(r)];
        const std::string* texts[] = {&row.Symbol, &row.Catalog, &row.User, &row.Type, &row.NextSibling};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(ToQString(*texts[c]));
            if (c == 1 || c == 2)
                item->setForeground(row.Matched ? green : red);
            if (c == 0 && row.Symbol == kAssignmentError)
                item->setForeground(red);
            if (c == 2 && row.LevelJump)
                item->setBackground(ToQColor(kLevelJumpColour));
            Grid->setItem(r, c, item);
        }
    }
    Filling = false;
    // A tool warning stays in the status bar; UpdateButtons writes the cell position only while
    // there is no warning.
    if (!Tool.Warning().empty())
        Status->showMessage(ToQString(Tool.Warning()));
    UpdateButtons();
}

// On an empty grid nothing is selected. Otherwise row is clamped to the existing rows and col to
// 0..2, the visible columns.
void TfrmAssignment::SelectCell(int col, int row) {
    if (Grid->rowCount() == 0)
        return;
    row = std::clamp(row, 0, Grid->rowCount() - 1);
    col = std::clamp(col, 0, 2);
    Grid->setCurrentCell(row, col);
    UpdateButtons();
}

// Redraw, reselect, then restart the level timer, so the tidy waits for the user to stop moving.
void TfrmAssignment::AfterMove(int col, int row) {
    FillGrid();
    SelectCell(col, row);
    LevelTimer.start();
}

// Buttons exist only on the grid page (index 1). The position shown is the column and a one-based
// row, e.g. column 2 of the first row gives "2,1".
void TfrmAssignment::UpdateButtons() {
    if (Pages->currentIndex() != 1)
        return;
    const int col = Grid->currentColumn();
    const int row = Grid->currentRow();
    if (QPushButton* up = Button(QStringLiteral("Przesuń w górę")))
        up->setEnabled(Tool.CanMoveUp(col, row));
    if (QPushButton* outdent = Button(QStringLiteral("Zmniejsz wcięcie")))
        outdent->setEnabled(Tool.CanOutdent(col, row));
    if (QPushButton* indent = Button(QStringLiteral("Zwiększ wcięcie")))
        indent->setEnabled(Tool.CanIndent(col, row));
    if (Tool.Warning().empty() && col >= 0 && row >= 0)
        Status->showMessage(QStringLiteral("%1,%2").arg(col).arg(row + 1));
}

} // namespace bilvor
