// The main window's formatting: "Formatowanie...", the sheet keys, "Edytor komórki" and "Cofnij".
#include "editor/document/StatementLock.h"
#include "editor/editing/CellEdit.h"
#include "editor/editing/CellFormatting.h"
#include "editor/editing/Undo.h"
#include "editor/editing/ui/FormatPalette.h"
#include "editor/shell/ui/GridEditing.h"
#include "editor/shell/ui/MainWindow.h"
#include "editor/shell/ui/QtPorts.h"
#include "editor/shell/ui/SheetModel.h"
#include "editor/shell/ui/SheetView.h"
#include "editor/shell/ui/WorkbookView.h"

#include <QItemSelectionModel>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace bilvor {

void TMainWindow::CreateFormatting() {
    // Formatting keeps the workbook the session holds at this call, together with its recalculator
    // and undo.
    Formatting = std::make_unique<TCellFormatting>(DocumentSession.Workbook(), Prompts,
                                                   DocumentFormulas.Recalculator, DocumentFormulas.Undo);
    // The commands act on the sheet shown at the moment of the command and on its selection.
    auto target = [this]() -> std::optional<TFormatTarget> {
        // There is no target without a document, while the command is unavailable, without a page,
        // for an index beyond the workbook's sheets, or when the page has no selection.
        if (!DocumentSession.HasDocument() || !CommandAvailable(ECommand::FormatPalette, CommandState()))
            return std::nullopt;
        const int index = WorkbookView->CurrentSheet();
        const TSheetView* page = WorkbookView->Page(index);
        if (!page || index >= DocumentSession.Workbook().SheetCount())
            return std::nullopt;
        const auto selection = SelectedRectangle(*page);
        if (!selection)
            return std::nullopt;
        return TFormatTarget{&DocumentSession.Workbook().Sheet(index), *selection};
    };
    Palette = new TFormatPalette(*Formatting, std::move(target), this);
    connect(Palette, &TFormatPalette::Formatted, this, &TMainWindow::Formatted);
    // Showing the palette switches to selection mode, and closing it switches back to editing
    // mode.
    connect(Palette, &TFormatPalette::Shown, this, [this] { SetSelectionMode(true); });
    connect(Palette, &TFormatPalette::Closed, this, [this] {
        SetSelectionMode(false);
        if (!DocumentSession.HasDocument())
            return;
        // What the commands changed (kinds, merges, white cells without formulas) is shown anew.
        DocumentFormulas.Recalculator.RebuildDependents();
        RecalculateWorkbook(DocumentSession);
    });
    // TSheetKeys is given a test: a widget counts as a sheet when it is a page or lies inside one.
    auto* keys = new TSheetKeys(
        [this](const QWidget* widget) {
            // The loop stops at the first index for which Page gives nothing.
            for (int index = 0; TSheetView* page = WorkbookView->Page(index); ++index)
                if (widget == page || page->isAncestorOf(widget))
                    return true;
            return false;
        },
        this);
    connect(keys, &TSheetKeys::Pressed, this, &TMainWindow::SheetKey);
}

void TMainWindow::FormatPaletteCommand() {
    // The kind title is set before each show, so the palette's messages carry the title of the
    // document now open.
    Formatting->SetKindTitle(DocumentSession.Kind().KindTitle);
    // The palette is placed only on its first show; after that it stays wherever the user moved
    // it.
    if (!PalettePlaced) {
        // Beside the main window when the screen has room, else over its lower right corner, so
        // that the top of the sheet stays in view.
        PalettePlaced = true;
        Palette->adjustSize();
        const QRect frame = frameGeometry();
        // Without a screen, the window frame itself is used as the bounds.
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : frame;
        // Example: frame right 1200, palette 300 wide, screen right 1919. Since 1508 ≤ 1919, the
        // palette goes to x 1208, level with the frame top. Otherwise it sits 24 pixels inside the
        // lower right corner, kept within the screen's left and top.
        if (frame.right() + Palette->width() + 8 <= screen.right())
            Palette->move(frame.right() + 8, frame.top());
        else
            Palette->move(std::max(screen.left(), frame.right() - Palette->width() - 24),
                          std::max(screen.top(), frame.bottom() - Palette->height() - 24));
    }
    Palette->show();
    Palette->raise();
}

void TMainWindow::SetSelectionMode(bool on) {
    SelectingOnly = on;
    // The flag is set first, so that ApplyLock and UpdateState see the new mode.
    ApplyLock();
    UpdateState();
    // Selection mode selects rectangles. Editing mode, entered again, selects single cells and opens
    // the cell editor on the current cell at once.
    for (int index = 0; TSheetView* page = WorkbookView->Page(index); ++index)
        page->setSelectionMode(on ? QAbstractItemView::ContiguousSelection
                                  : QAbstractItemView::SingleSelection);
    if (on)
        return;
    if (TSheetView* page = WorkbookView->Page(WorkbookView->CurrentSheet())) {
        const QModelIndex current = page->currentIndex();
        // The editor opens only for a valid current cell on a page that has edit triggers and
        // whose model marks the cell editable. The selection is cleared first.
        if (current.isValid() && page->editTriggers() != QAbstractItemView::NoEditTriggers &&
            page->model()->flags(current).testFlag(Qt::ItemIsEditable)) {
            page->clearSelection();
            page->edit(current);
        }
    }
}

void TMainWindow::SheetKey(ESheetKey key) {
    // This key only toggles the mode and never reaches the palette.
    if (key == ESheetKey::EditOrSelect) {
        EditOrSelectCommand();
        return;
    }
    Formatting->SetKindTitle(DocumentSession.Kind().KindTitle);
    // Palette->Run applies the chosen operation to the palette's target, that is, the shown sheet
    // and its selection.
    Palette->Run([key](TCellFormatting& f, TSheet& sheet, const TCellSelection& selection) {
        switch (key) {
        case ESheetKey::Centre:
            return f.Align(sheet, selection, EAlignment::Centre);
        case ESheetKey::Right:
            return f.Align(sheet, selection, EAlignment::Right);
        case ESheetKey::Left:
            return f.Align(sheet, selection, EAlignment::Left);
        case ESheetKey::Bold:
            return f.ToggleBold(sheet, selection);
        case ESheetKey::NoteWidth:
            return f.WidthLimits(sheet, selection, EWidthLimits::Note);
        case ESheetKey::TextWidth:
            return f.WidthLimits(sheet, selection, EWidthLimits::Text);
        // This case is handled before Run, so it ends with an empty result.
        case ESheetKey::EditOrSelect:
            break;
        }
        return TFormatResult{};
    });
}

void TMainWindow::Formatted(TSheet* sheet, bool modified) {
    // The session is marked modified only when the operation reports a change; the display and the
    // state are refreshed either way.
    if (modified)
        DocumentSession.MarkModified();
    const int index = DocumentSession.Workbook().IndexOfSheet(sheet);
    if (TSheetView* page = WorkbookView->Page(index)) {
        page->ApplyLayout(); // merged areas
        page->SheetModel()->Refresh();
        page->viewport()->update();
    }
    UpdateState();
}

bool TMainWindow::OpenCellTextWindow(int sheetIndex, const QModelIndex& cell) {
    // The window is refused without a document, in row hiding mode, on a locked statement, for an
    // index beyond the sheets, or for a cell that OpensCellTextWindow rejects. False leaves the
    // double click to the caller.
    if (!DocumentSession.HasDocument() || HidingModeOn || StatementLocked(DocumentSession.Workbook()) ||
        sheetIndex >= DocumentSession.Workbook().SheetCount() ||
        !OpensCellTextWindow(DocumentSession.Workbook().Sheet(sheetIndex), cell.column(), cell.row()))
        return false;
    const int col = cell.column();
    const int row = cell.row();
    // After the double click has been handled, so that the grid does not open its own editor.
    QTimer::singleShot(0, this, [this, sheetIndex, col, row] {
        // The document may have closed or lost sheets before the deferred call, so both are
        // checked again.
        if (!DocumentSession.HasDocument() || sheetIndex >= DocumentSession.Workbook().SheetCount())
            return;
        TWorkbook& book = DocumentSession.Workbook();
        TSheet& sheet = book.Sheet(sheetIndex);
        // The opening text goes both to the window and to AcceptCellText, which compares it with
        // the text typed.
        const std::string opening = EditorStartText(book, sheet, col, row);
        TCellTextWindow window(this);
        const std::optional<std::string> text = window.Run(opening);
        if (!text)
            return;
        const TCellEditResult result =
            AcceptCellText(book, sheet, col, row, opening, *text, DocumentFormulas.Undo);
        // Characters that cannot be encoded take precedence over any other refusal message.
        const std::string refusal =
            result.Unencodable.empty() ? result.Refusal : UnencodableTextMessage(result.Unencodable);
        if (!refusal.empty())
            Prompts.Message(DocumentSession.Kind().KindTitle, refusal, TPrompts::EIcon::Warning);
        // The grid is told of the result even after a refusal.
        GridEditing->CellChanged(sheetIndex, result);
        UpdateState();
    });
    return true;
}

void TMainWindow::UndoCommand() {
    if (!DocumentSession.HasDocument())
        return;
    TWorkbook& book = DocumentSession.Workbook();
    // UndoNewest takes the newest entry; when nothing was undone, the document stays unmodified
    // and nothing is refreshed.
    const TUndoResult undone = UndoNewest(book, DocumentFormulas.Undo, DocumentFormulas.Recalculator);
    if (!undone.Done)
        return;
    DocumentSession.MarkModified();
    // The sheet's numbers, layout and, when asked, row heights are refreshed only if its page
    // exists. The cell of the undo is selected only when GoToSheet succeeds.
    if (TSheetView* page = WorkbookView->Page(undone.Sheet)) {
        DocumentFormulas.Recalculator.ReformatSheetNumbers(book.Sheet(undone.Sheet));
        page->ApplyLayout();
        if (undone.FitRowHeights)
            WorkbookView->FitRows(undone.Sheet);
        if (WorkbookView->GoToSheet(undone.Sheet))
            page->setCurrentIndex(page->model()->index(undone.Row, undone.Col));
    }
    // Every page and the formula bar are refreshed, whether or not the undone sheet had a page.
    GridEditing->RefreshAll();
    RefreshFormulaBar();
}

} // namespace bilvor
