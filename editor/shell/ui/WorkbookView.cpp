#include "editor/shell/ui/WorkbookView.h"

#include "editor/editing/RowHeights.h"
#include "editor/shell/ui/QtPorts.h"
#include "editor/shell/ui/SheetView.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <algorithm>

namespace bilvor {
namespace {

constexpr int kSheetListWidth = 160;

} // namespace

TWorkbookView::TWorkbookView(QWidget* parent)
    : QWidget(parent), List(new QListWidget), Pages(new QStackedWidget) {
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(List);
    splitter->addWidget(Pages);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kSheetListWidth, 1000});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    List->setWordWrap(true);
    connect(List, &QListWidget::currentRowChanged, this, [this] { ShowSelectedSheet(); });
}

void TWorkbookView::Show(TWorkbook& workbook, const std::string& statementKind) {
    Clear();
    Book = &workbook;
    for (int index = 0; index < workbook.SheetCount(); ++index) {
        const TSheet& sheet = workbook.Sheet(index);
        auto* page = new TSheetView(workbook, sheet);
        Pages->addWidget(page);
        SheetPages.push_back(page);
        if (!sheet.Enabled)
            continue;
        auto* item = new QListWidgetItem(ToQString(SheetTitle(sheet, index == 0, statementKind)));
        item->setData(Qt::UserRole, index);
        List->addItem(item);
    }
    if (List->count() > 0)
        List->setCurrentRow(0);
}

void TWorkbookView::Clear() {
    const QSignalBlocker blocker(List);
    List->clear();
    for (TSheetView* page : SheetPages) {
        Pages->removeWidget(page);
        delete page;
    }
    SheetPages.clear();
    Book = nullptr;
}

int TWorkbookView::CurrentSheet() const {
    const auto found = std::find(SheetPages.begin(), SheetPages.end(), Pages->currentWidget());
    return found == SheetPages.end() ? -1 : static_cast<int>(found - SheetPages.begin());
}

bool TWorkbookView::GoToSheet(int index) {
    for (int row = 0; row < List->count(); ++row) {
        if (List->item(row)->data(Qt::UserRole).toInt() == index) {
            List->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

TSheetView* TWorkbookView::Page(int index) const {
    return index >= 0 && index < static_cast<int>(SheetPages.size()) ? SheetPages[index] : nullptr;
}

void TWorkbookView::ShowSelectedSheet() {
    const QListWidgetItem* item = List->currentItem();
    const int index = item ? item->data(Qt::UserRole).toInt() : -1;
    TSheetView* page = Page(index);
    if (!page)
        return;
    if (!Book->Sheet(index).LaidOut)
        FitRows(index);
    Pages->setCurrentWidget(page);
}

void TWorkbookView::FitRows(int index) {
    TSheetView* page = Page(index);
    if (!page || !Book)
        return;
    FitRowHeights(*Book, Book->Sheet(index), TGridTextMeasure(page->font()));
    page->ApplyLayout();
}

} // namespace bilvor
