/*
 * Connects the view's sheet pages and the formula bar to the document's formulas. Each page's
 * model asks this object whether a cell may be edited, what text the editor starts with, and hands
 * it the typed text to commit. Cells that need recalculating are queued in Pending and
 * recalculated together when a single-shot timer fires. A refused commit is kept as a Draft and
 * the cell editor is reopened with it on a later pass of the event loop. Attach must follow each
 * rebuild of the pages and Detach must precede it, because the queue and the draft name sheets by
 * index.
 */
#include "editor/shell/ui/GridEditing.h"

#include "editor/base/Text.h"
#include "editor/document/StatementLock.h"
#include "editor/editing/CellEdit.h"
#include "editor/editing/ReadOnlyCell.h"
#include "editor/shell/ui/FormulaBarWidget.h"
#include "editor/shell/ui/QtPorts.h"
#include "editor/shell/ui/SheetModel.h"
#include "editor/shell/ui/SheetView.h"
#include "editor/shell/ui/WorkbookView.h"

namespace bilvor {

// Holds references only, so the session, formulas, prompts, view and formula bar must outlive this
// object.
TGridEditing::TGridEditing(TDocumentSession& session, TEditorFormulas& formulas, TPrompts& prompts,
                           TWorkbookView& view, TFormulaBarWidget& formulaBar, QObject* parent)
    : QObject(parent), Session(session), Formulas(formulas), Prompts(prompts), View(view),
      FormulaBar(formulaBar) {
    // With a single-shot timer, each start() during a wait pushes the run back, so edits that
    // follow one another quickly share one recalculation.
    RecalculationTimer.setSingleShot(true);
    RecalculationTimer.setInterval(kRecalculationDelayMs);
    // RecalculatePending drains the whole queue, so each timeout handles every cell queued since
    // the previous run.
    connect(&RecalculationTimer, &QTimer::timeout, this, &TGridEditing::RecalculatePending);
    // Each time the view shows a sheet, SheetChosen reformats its numbers and points the formula
    // bar at that sheet's current cell.
    connect(&View, &TWorkbookView::SheetShown, this, &TGridEditing::SheetChosen);
    // The formula bar reports when its edit ends. A stored formula may feed cells on any sheet, so
    // every page redraws and the sheet's row heights are fitted again. The cell is selected again
    // whether or not anything was stored, which gives the grid the focus back.
    connect(&FormulaBar, &TFormulaBarWidget::Finished, this,
            [this](TSheet* sheet, int col, int row, bool stored) {
                if (stored)
                    RefreshAll();
                if (stored && sheet)
                    View.FitRows(SheetIndex(*sheet));
                SelectCell(sheet, col, row);
            });
}

void TGridEditing::Attach() {
    FormulaBar.Clear();
    TWorkbook& workbook = Session.Workbook();
    // Walks the workbook's sheets rather than the pages, and skips any sheet the view built no
    // page for.
    for (int index = 0; index < workbook.SheetCount(); ++index) {
        TSheetView* page = View.Page(index);
        if (!page)
            continue;
        // After this the page's model calls CanEdit, StartText and Commit on this object.
        page->SheetModel()->SetEditSink(this);
        SetEditTriggers(*page);
        // The pointer is captured by the lambdas below, so it stays valid only while the workbook
        // keeps this sheet object; a rebuilt view needs Attach again.
        TSheet* sheet = &workbook.Sheet(index);
        connect(page->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, sheet](const QModelIndex& current) {
                    // An invalid current index clears the bar by passing a null sheet.
                    FormulaBar.Select(current.isValid() ? sheet : nullptr, current.column(), current.row());
                });
        connect(page, &TSheetView::TypedOnReadOnlyCell, this, [this, sheet](const QModelIndex& cell) {
            // A locked statement takes precedence over the cell's own read-only reason, so the
            // lock message is shown whatever the cell is.
            const bool locked = StatementLocked(Session.Workbook());
            emit StatusMessage(ToQString(locked ? std::string(kStatementLockedMessage)
                                                : ReadOnlyCellReason(*sheet, cell.column(), cell.row())));
        });
    }
}

void TGridEditing::SetEditingAllowed(bool allowed) {
    EditingAllowed = allowed;
    // Walks pages from index 0 and stops at the first index for which the view returns no page.
    for (int index = 0; TSheetView* page = View.Page(index); ++index)
        SetEditTriggers(*page);
    FormulaBar.SetReadOnly(!allowed);
}

void TGridEditing::SetEditTriggers(TSheetView& page) const {
    // AnyKeyPressed lets typing on a selected cell open its editor directly; NoEditTriggers keeps
    // every editor closed.
    page.setEditTriggers(EditingAllowed
                             ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

void TGridEditing::Detach() {
    // The draft, the queue and the timer refer to sheets by index, which a rebuilt view would no
    // longer match, so all three are dropped.
    Draft.reset();
    RecalculationTimer.stop();
    Pending.clear();
    FormulaBar.Clear();
}

void TGridEditing::RefreshAll() {
    for (int index = 0; TSheetView* page = View.Page(index); ++index)
        page->SheetModel()->Refresh();
}

bool TGridEditing::CanEdit(const TSheet& sheet, int col, int row) const {
    // Nothing is editable while editing is off, and the first two columns and rows never take
    // typing.
    if (!EditingAllowed || col < 2 || row < 2)
        return false;
    const TMergeRange area = sheet.MergedRange(col, row);
    // In a merged area the properties of its top-left cell decide for the whole area; a cell
    // without properties is not editable.
    const TCellProps* props = area.Empty ? sheet.FindProps(col, row) : sheet.FindProps(area.Left, area.Top);
    return props && props->Editable;
}

std::string TGridEditing::StartText(const TSheet& sheet, int col, int row) const {
    // A refused text waiting for this very cell wins over the stored text, so the reopened editor
    // shows what was typed.
    if (Draft && Draft->Col == col && Draft->Row == row && Draft->Sheet == SheetIndex(sheet))
        return Draft->Text;
    // The model keeps CR LF line breaks; the editor widget works with LF.
    return ReplaceAll(EditorStartText(Session.Workbook(), sheet, col, row), "\r\n", "\n");
}

void TGridEditing::Commit(const TSheet& shown, int col, int row, const std::string& typedText) {
    // -1 means the sheet is not in the session's workbook, for example a page left over from
    // another document.
    const int index = SheetIndex(shown);
    if (index < 0 || !CanEdit(shown, col, row))
        return;
    // The workbook is looked up again by index to get a mutable sheet instead of casting away
    // const from shown.
    TSheet& sheet = Session.Workbook().Sheet(index);
    const std::string startText = EditorStartText(Session.Workbook(), sheet, col, row);
    // Line breaks are first made LF and then CR LF, so that existing CR LF pairs do not double;
    // for example "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    const std::string typed = ReplaceAll(ReplaceAll(typedText, "\r\n", "\n"), "\n", "\r\n");
    const TCellEditResult result = Formulas.CommitTypedText(sheet, col, row, startText, typed);
    // When both are set, the message about characters that cannot be encoded wins over the general
    // refusal.
    const std::string refusal =
        result.Unencodable.empty() ? result.Refusal : UnencodableTextMessage(result.Unencodable);
    if (!refusal.empty()) {
        Prompts.Message(Session.Kind().KindTitle, refusal, TPrompts::EIcon::Warning);
        // The editor closes after the commit; it opens again with what was typed, to be corrected.
        Draft = TDraft{index, col, row, typedText};
        // The zero delay lets the current editor finish closing before ReopenDraft opens it again.
        QTimer::singleShot(0, this, &TGridEditing::ReopenDraft);
    }
    // Runs whether or not the text was refused, so any change, queued recalculation or row fit
    // that the result carries still takes effect and the page redraws.
    CellChanged(index, result);
}

void TGridEditing::CellChanged(int index, const TCellEditResult& result) {
    if (result.Changed) {
        Session.MarkModified();
        emit Edited();
    }
    if (result.Recalculate) {
        // The same cell may be queued more than once; each entry is recalculated on its own.
        Pending.push_back({index, result.Recalculate->Col, result.Recalculate->Row});
        RecalculationTimer.start();
    }
    // A longer or shorter text changes the height its row needs.
    if (result.FitRowHeights)
        View.FitRows(index);
    // Only the edited sheet's page redraws now; RecalculatePending redraws every page once the
    // dependents have been updated.
    if (TSheetView* page = View.Page(index))
        page->SheetModel()->Refresh();
}

void TGridEditing::ReopenDraft() {
    if (!Draft)
        return;
    // If the sheet cannot be shown, the draft is dropped without reopening anything.
    if (TSheetView* page = View.Page(Draft->Sheet); page && View.GoToSheet(Draft->Sheet)) {
        const QModelIndex cell = page->model()->index(Draft->Row, Draft->Col);
        // The message box took the focus; the grid takes it back, so that the keys reach the editor
        // and, once it closes, the grid again.
        page->activateWindow();
        page->setFocus();
        page->setCurrentIndex(cell);
        // edit() asks StartText for the starting text, which must still find the Draft; that is
        // why the reset comes only afterwards.
        page->edit(cell);
    }
    Draft.reset();
}

void TGridEditing::RecalculatePending() {
    // The queue is moved out and cleared before the loop, so anything queued while recalculating
    // goes into a fresh queue for the next timer run.
    const std::vector<TPendingCell> cells = std::move(Pending);
    Pending.clear();
    TWorkbook& workbook = Session.Workbook();
    // Entries for sheets that no longer exist are skipped.
    for (const TPendingCell& cell : cells)
        if (cell.Sheet < workbook.SheetCount())
            Formulas.RecalculateEditedCell(workbook.Sheet(cell.Sheet), cell.Col, cell.Row);
    RefreshAll();
    // Edited is emitted only when at least one cell was recalculated.
    if (!cells.empty())
        emit Edited();
}

void TGridEditing::SheetChosen() {
    const int index = View.CurrentSheet();
    // The view may report no sheet (-1), or an index past the workbook when the workbook has
    // changed.
    if (index < 0 || index >= Session.Workbook().SheetCount())
        return;
    TSheet& sheet = Session.Workbook().Sheet(index);
    // Runs on each showing of a sheet, before its page redraws.
    Formulas.Recalculator.ReformatSheetNumbers(sheet);
    TSheetView* page = View.Page(index);
    if (!page)
        return;
    page->SheetModel()->Refresh();
    // The bar shows the cell selected on the sheet now shown, never one of the sheet left.
    const QModelIndex current = page->currentIndex();
    if (current.isValid())
        FormulaBar.Select(&sheet, current.column(), current.row());
    else
        FormulaBar.Clear();
}

void TGridEditing::SelectCell(TSheet* sheet, int col, int row) {
    if (!sheet)
        return;
    const int index = SheetIndex(*sheet);
    TSheetView* page = View.Page(index);
    if (!page || !View.GoToSheet(index))
        return;
    page->setCurrentIndex(page->model()->index(row, col));
    // Focus goes to the grid so that the keys reach the cells again after the formula bar's edit.
    page->setFocus();
}

int TGridEditing::SheetIndex(const TSheet& sheet) const {
    const TWorkbook& workbook = Session.Workbook();
    // Finds the sheet by address, not by name, and returns -1 for a sheet that is not in the
    // workbook.
    for (int index = 0; index < workbook.SheetCount(); ++index)
        if (&workbook.Sheet(index) == &sheet)
            return index;
    return -1;
}

} // namespace bilvor
