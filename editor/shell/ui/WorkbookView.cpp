/*
 * Shows an open workbook as a tree of sheet titles beside a stack of one TSheetView page per
 * sheet. Show creates the pages and RebuildList fills the tree from BuildSheetList, each node
 * holding its sheet index; every change of the current node runs ShowSelectedNode, which switches
 * the page and comment and lays the sheet out. LayOut fits content columns once per sheet and row
 * heights whenever the grid width moves enough, keeping per-page flags and widths in vectors
 * parallel to SheetPages. Book is not owned; Clear deletes the pages and drops it.
 */
#include "editor/shell/ui/WorkbookView.h"

#include "editor/base/Text.h"
#include "editor/editing/ColumnFit.h"
#include "editor/editing/RowHeights.h"
#include "editor/editing/RowHiding.h"
#include "editor/shell/ui/QtPorts.h"
#include "editor/shell/ui/SheetModel.h"
#include "editor/shell/ui/SheetView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace bilvor {
namespace {

// Handle width while the list is shown; SetListShown sets it to 0 when the list is hidden.
constexpr int kSplitterWidth = 4;
// A grid this much wider than when its rows were fitted gets them fitted again.
constexpr int kWiderTolerance = 20;
// Clicks hide and show rows below the heading rows of the sheets that are not analyses.
constexpr int kLastHeadingRow = 4;

// Sheet titles are long: the tree wraps them within its width instead of cutting them off.
class TWrappingItemDelegate : public QStyledItemDelegate {
public:
    explicit TWrappingItemDelegate(QTreeWidget* tree) : QStyledItemDelegate(tree), Tree(tree) {}

    // The width is the viewport's less one indentation per level and a 6-pixel margin, never below
    // 40; the height is the text wrapped at that width plus 2. A sheet under the root has depth 2,
    // so a 160-pixel viewport with 12-pixel indentation gives 160 - 24 - 6 = 130.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        int depth = 1;
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            ++depth;
        const int width = std::max(Tree->viewport()->width() - depth * Tree->indentation() - 6, 40);
        // The 10000-pixel height only bounds the rectangle, letting the text wrap to as many lines
        // as it needs.
        const QRect text =
            QFontMetrics(item.font).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, item.text);
        return {width, text.height() + 2};
    }

private:
    QTreeWidget* Tree;
};

// The strip's buttons share the collapsed width, so the strip is equally narrow whether the list
// is shown or hidden.
QToolButton* StripButton(const QString& text, const QString& hint) {
    auto* button = new QToolButton;
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedWidth(TWorkbookView::kCollapsedWidth);
    return button;
}

} // namespace

TWorkbookView::TWorkbookView(QWidget* parent)
    : QWidget(parent), Tree(new QTreeWidget), Comment(new QLabel), Pages(new QStackedWidget),
      Splitter(new QSplitter(Qt::Horizontal)),
      ToggleButton(StripButton(QStringLiteral("<<"), QStringLiteral("Pokaż/ukryj wykaz arkuszy"))),
      PreviousButton(StripButton(QStringLiteral("<"), QStringLiteral("Poprzedni arkusz"))),
      NextButton(StripButton(QStringLiteral(">"), QStringLiteral("Następny arkusz"))) {
    auto* strip = new QVBoxLayout;
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    strip->addWidget(ToggleButton);
    strip->addWidget(PreviousButton);
    strip->addWidget(NextButton);
    strip->addStretch(1);

    // Word wrap with no eliding and no horizontal scroll bar makes long titles wrap through the
    // delegate instead of scrolling sideways.
    Tree->setHeaderHidden(true);
    Tree->setWordWrap(true);
    Tree->setTextElideMode(Qt::ElideNone);
    Tree->setIndentation(12);
    Tree->setItemDelegate(new TWrappingItemDelegate(Tree));
    // Resizes of the viewport reach eventFilter, which lays the items out again.
    Tree->viewport()->installEventFilter(this);
    Tree->setColumnCount(1);
    Tree->header()->setStretchLastSection(true);
    Tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* sheetSide = new QWidget;
    auto* sheetLayout = new QVBoxLayout(sheetSide);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);
    Comment->setWordWrap(true);
    Comment->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Comment->setContentsMargins(4, 2, 4, 2);
    Comment->hide();
    sheetLayout->addWidget(Comment);
    sheetLayout->addWidget(Pages, 1);

    Splitter->addWidget(Tree);
    Splitter->addWidget(sheetSide);
    // Only the sheet side grows with the window and it cannot be collapsed; the list starts at
    // kListWidth.
    Splitter->setStretchFactor(1, 1);
    Splitter->setCollapsible(1, false);
    Splitter->setHandleWidth(kSplitterWidth);
    Splitter->setSizes({kListWidth, 1000});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(strip);
    layout->addWidget(Splitter, 1);

    // Every change of the current node, by click or by GoToSheetNumber, goes through
    // ShowSelectedNode.
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this] { ShowSelectedNode(); });
    connect(ToggleButton, &QToolButton::clicked, this, [this] { SetListShown(!ListVisible); });
    connect(PreviousButton, &QToolButton::clicked, this, &TWorkbookView::PreviousSheet);
    connect(NextButton, &QToolButton::clicked, this, &TWorkbookView::NextSheet);
}

bool TWorkbookView::eventFilter(QObject* watched, QEvent* event) {
    // Wrapped titles take another number of lines at another width.
    if (watched == Tree->viewport() && event->type() == QEvent::Resize)
        Tree->doItemsLayout();
    return QWidget::eventFilter(watched, event);
}

void TWorkbookView::Show(TWorkbook& workbook, const std::string& statementKind, const std::string& kindWord,
                         bool fitColumns) {
    // Clear deletes the previous workbook's pages before Book points at the new one.
    Clear();
    Book = &workbook;
    Kind = statementKind;
    KindWord = kindWord;
    FitColumns = fitColumns;
    for (int index = 0; index < workbook.SheetCount(); ++index) {
        TSheet& sheet = workbook.Sheet(index);
        auto* page = new TSheetView(workbook, sheet);
        page->SetHidingMode(Hiding);
        Pages->addWidget(page);
        SheetPages.push_back(page);
        // The sheet index is captured per page, so a click toggles rows of that page's own sheet.
        connect(page, &TSheetView::clicked, this,
                [this, index](const QModelIndex& cell) { RowClicked(index, cell.row()); });
    }
    // One entry per page, false and 0, so the first showing of each sheet fits it afresh.
    ColumnsFitted.assign(SheetPages.size(), false);
    FittedWidth.assign(SheetPages.size(), 0);
    RebuildList();
}

void TWorkbookView::Clear() {
    // Blocking signals keeps currentItemChanged from reaching ShowSelectedNode while items and
    // pages are being removed.
    const QSignalBlocker blocker(Tree);
    Tree->clear();
    Root = nullptr;
    List = {};
    for (TSheetView* page : SheetPages) {
        Pages->removeWidget(page);
        delete page;
    }
    SheetPages.clear();
    ColumnsFitted.clear();
    FittedWidth.clear();
    Comment->hide();
    Book = nullptr;
}

void TWorkbookView::RebuildList() {
    if (!Book)
        return;
    {
        // While blocked, the tree reports no selection changes for the items being built.
        const QSignalBlocker blocker(Tree);
        Tree->clear();
        List = BuildSheetList(*Book, Kind, KindWord);
        Root = new QTreeWidgetItem(Tree, {ToQString(List.RootCaption)});
        for (const TSheetNode& node : List.Nodes) {
            auto* item = new QTreeWidgetItem(Root, {ToQString(node.Caption)});
            // The node's sheet index, which ShowSelectedNode reads back to choose the page.
            item->setData(0, Qt::UserRole, node.Sheet);
            item->setToolTip(0, ToQString(node.Caption));
        }
        Tree->expandAll();
        Tree->scrollToTop();
        // No node is current, so that selecting the first one shows its sheet.
        Tree->setCurrentItem(nullptr);
    }
    // Run after the blocker is gone, so GoToSheetNumber(1) emits currentItemChanged and shows the
    // first listed sheet; a pending title then overrides it.
    RecomputeReferencedSheets(*Book);
    GoToSheetNumber(1);
    SelectPendingTitle();
}

void TWorkbookView::SelectPendingTitle() {
    if (PendingTitle.empty())
        return;
    // Node 0 is the root, which has no page, so only a sheet node is selected; the title is
    // cleared whether or not it was found, so it applies to one rebuild only.
    if (const int node = List.NodeOfTitle(PendingTitle); node > 0)
        GoToSheetNumber(node);
    PendingTitle.clear();
}

void TWorkbookView::UpdateVisibleSheets() {
    if (!Book)
        return;
    bool changed = false;
    for (int index = 0; index < Book->SheetCount(); ++index) {
        TSheetView* page = Page(index);
        // Only a difference between a page's enabled state and its sheet's flag counts as a
        // change; with none, the tree stays as it is.
        if (page && page->isEnabled() != Book->Sheet(index).Enabled) {
            page->setEnabled(Book->Sheet(index).Enabled);
            changed = true;
        }
    }
    if (!changed) {
        SelectPendingTitle();
        return;
    }
    // The rebuilt tree shows the pending title, or else the page that was shown if it can still be
    // reached, or else the first sheet.
    const int current = CurrentSheet();
    const bool pending = !PendingTitle.empty();
    RebuildList();
    // With a pending title, RebuildList has already selected it; if the former sheet has no node
    // any more, GoToSheet returns false and the first sheet stays.
    if (!pending)
        GoToSheet(current);
}

int TWorkbookView::CurrentSheet() const {
    // The shown page's position in SheetPages is its sheet index; -1 when the stack shows none of
    // them.
    const auto found = std::find(SheetPages.begin(), SheetPages.end(), Pages->currentWidget());
    return found == SheetPages.end() ? -1 : static_cast<int>(found - SheetPages.begin());
}

bool TWorkbookView::GoToSheet(int index) {
    const int node = List.NodeOfSheet(index);
    // Only sheet nodes, numbered from 1, are accepted; the root never counts as a sheet.
    return node > 0 && GoToSheetNumber(node);
}

bool TWorkbookView::GoToSheetName(const std::string& name) {
    if (!Book)
        return false;
    const TSheet* sheet = Book->FindSheet(name);
    if (!sheet)
        return false;
    const int index = Book->IndexOfSheet(sheet);
    // The first sheet is titled differently, hence the index == 0 flag; the node is found by the
    // title the tree shows.
    return GoToSheetNumber(List.NodeOfTitle(SheetTitle(*sheet, index == 0, Kind)));
}

bool TWorkbookView::GoToSheetNumber(int node) {
    // Valid nodes run from 0, the root, to the child count; with three sheet nodes, node 3 selects
    // child 2.
    if (!Root || node < 0 || node > Root->childCount())
        return false;
    // The sheet already shown stays as it is.
    Tree->setCurrentItem(node == 0 ? Root : Root->child(node - 1));
    return true;
}

void TWorkbookView::PreviousSheet() {
    if (Book && CurrentSheet() >= 0)
        GoToSheet(NeighbourSheet(*Book, CurrentSheet(), -1));
}

void TWorkbookView::NextSheet() {
    if (Book && CurrentSheet() >= 0)
        GoToSheet(NeighbourSheet(*Book, CurrentSheet(), 1));
}

void TWorkbookView::SetListShown(bool shown) {
    ListVisible = shown;
    Tree->setVisible(shown);
    // A zero handle leaves no draggable gap while the list is hidden; on showing, the list gets
    // kListWidth and the grid the rest, at least 1 pixel.
    Splitter->setHandleWidth(shown ? kSplitterWidth : 0);
    if (shown)
        Splitter->setSizes({kListWidth, std::max(Splitter->width() - kListWidth, 1)});
    ToggleButton->setText(shown ? QStringLiteral("<<") : QStringLiteral(">>"));
    emit ListShownChanged();
}

void TWorkbookView::SetHidingMode(bool on) {
    Hiding = on;
    for (int index = 0; index < static_cast<int>(SheetPages.size()); ++index) {
        SheetPages[index]->SetHidingMode(on);
        // Row heights depend on the mode, hidden rows keeping theirs only while hiding, so every
        // sheet is fitted again.
        FitRows(index);
    }
}

int TWorkbookView::SheetNodeCount() const {
    return Root ? Root->childCount() : 0;
}

QString TWorkbookView::NodeCaption(int node) const {
    // Same range as GoToSheetNumber; an out-of-range node gives an empty string.
    if (!Root || node < 0 || node > Root->childCount())
        return {};
    return (node == 0 ? Root : Root->child(node - 1))->text(0);
}

TSheetView* TWorkbookView::Page(int index) const {
    return index >= 0 && index < static_cast<int>(SheetPages.size()) ? SheetPages[index] : nullptr;
}

void TWorkbookView::ShowSelectedNode() {
    const QTreeWidgetItem* item = Tree->currentItem();
    // The root has no page; selecting it leaves the shown page and comment as they were.
    if (!item || item == Root || !Book)
        return;
    const int index = item->data(0, Qt::UserRole).toInt();
    TSheetView* page = Page(index);
    if (!page)
        return;
    Pages->setCurrentWidget(page);
    // The trimmed comment is shown above the grid only when it is not empty.
    const std::string comment = Trim(Book->Sheet(index).SheetComment);
    Comment->setText(ToScreenText(comment));
    Comment->setVisible(!comment.empty());
    // Laid out after the page becomes current, so GridWidth can use the page's own viewport, and
    // before SheetShown is emitted.
    LayOut(index);
    emit SheetShown(index);
}

int TWorkbookView::GridWidth(int index) const {
    const TSheetView* page = Page(index);
    // A page not on screen has no settled viewport yet, so the width of the stack is used.
    return page->isVisible() ? page->viewport()->width() : Pages->width();
}

void TWorkbookView::LayOut(int index) {
    TSheet& sheet = Book->Sheet(index);
    const int width = GridWidth(index);
    // Content columns are fitted once per sheet; new widths need new row heights, so LaidOut is
    // cleared to force FitRows below.
    if (FitColumns && !ColumnsFitted[index]) {
        FitContentColumns(sheet, width);
        ColumnsFitted[index] = true;
        sheet.LaidOut = false;
    }
    const int fitted = FittedWidth[index];
    // Rows are fitted again when the sheet is not laid out or the grid has narrowed, or widened by
    // more than kWiderTolerance: fitted at 800, a width of 790 or 821 refits and 815 does not.
    if (!sheet.LaidOut || (fitted > 0 && (width < fitted || width > fitted + kWiderTolerance)))
        FitRows(index);
    else if (fitted == 0)
        Page(index)->ApplyLayout();
    // Recorded on every showing, fitted or not.
    FittedWidth[index] = width;
}

void TWorkbookView::FitRows(int index) {
    TSheetView* page = Page(index);
    if (!page || !Book)
        return;
    // Heights are measured in the page's own font, with the hiding mode deciding how hidden rows
    // are sized, and then pushed to the view.
    FitRowHeights(*Book, Book->Sheet(index), TGridTextMeasure(page->font()), Hiding);
    page->ApplyLayout();
}

void TWorkbookView::RowClicked(int index, int row) {
    // Only in hiding mode and only below the heading rows; rows 0 to 4 never toggle.
    if (!Hiding || !Book || row <= kLastHeadingRow)
        return;
    TSheet& sheet = Book->Sheet(index);
    // Sheets whose name contains "AF_" are left alone.
    if (sheet.Name.find("AF_") != std::string::npos)
        return;
    // A hidden row is shown and a shown row hidden; no change means nothing to refit or report.
    const bool changed = RowHidden(sheet, row) ? ShowRow(sheet, row) : HideRow(sheet, row);
    if (!changed)
        return;
    FitRows(index);
    // The model is refreshed after the heights are fitted, so the cells are drawn again with the
    // row's new state.
    Page(index)->SheetModel()->Refresh();
    emit RowsHidingChanged(index);
}

} // namespace bilvor
