/*
 * Builds the main window around a document session: a status strip, formula bar, hiding panel and
 * workbook view stacked vertically, plus a findings dock, and turns the command table into menu
 * and tool-bar actions. Every action runs through RunCommand, which refuses during a load and then
 * calls UpdateState. UpdateState recomputes a TCommandState, enables, shows or checks each action,
 * and restarts a debounce timer that reruns the statement check. The session is given the window
 * itself and calls back into it (AfterLoad, DocumentClosing, RecalculateWorkbook and others).
 * ShowWorkbook rebuilds the pages between GridEditing's Detach and Attach, and commands that
 * change the document call MarkModified and then refresh the pages they touched.
 */
#include "editor/shell/ui/MainWindow.h"

#include "editor/base/Text.h"
#include "editor/checks/CheckSummary.h"
#include "editor/checks/ExportSheetsCheck.h"
#include "editor/checks/ui/FindingsDock.h"
#include "editor/document/StatementLock.h"
#include "editor/editing/CellFormatting.h"
#include "editor/editing/CellLinks.h"
#include "editor/editing/ColumnOperations.h"
#include "editor/editing/NotesManagement.h"
#include "editor/editing/RowHiding.h"
#include "editor/editing/RowOperations.h"
#include "editor/editing/SummingCalculator.h"
#include "editor/editing/ui/CellLinksWindow.h"
#include "editor/editing/ui/FindWindow.h"
#include "editor/editing/ui/FormatPalette.h"
#include "editor/editing/ui/HidingPanel.h"
#include "editor/editing/ui/Kalkulator.h"
#include "editor/editing/ui/NoteDialogs.h"
#include "editor/editing/ui/RowDialogs.h"
#include "editor/esprawozdanie/StructureCommands.h"
#include "editor/esprawozdanie/XmlStatementReader.h"
#include "editor/esprawozdanie/ui/ExportWizardDialog.h"
#include "editor/esprawozdanie/ui/InfoWindow.h"
#include "editor/output/ui/ColumnWidthDialog.h"
#include "editor/output/ui/ExcelExportCommand.h"
#include "editor/output/ui/PrintPreviewDialog.h"
#include "editor/output/ui/SheetChoiceDialog.h"
#include "editor/shell/NextPeriod.h"
#include "editor/shell/StatementSetup.h"
#include "editor/shell/StatementStatus.h"
#include "editor/shell/ui/FormulaBarWidget.h"
#include "editor/shell/ui/GeneralDataDialog.h"
#include "editor/shell/ui/GridEditing.h"
#include "editor/shell/ui/OptionsDialog.h"
#include "editor/shell/ui/QtPorts.h"
#include "editor/shell/ui/SheetModel.h"
#include "editor/shell/ui/SheetView.h"
#include "editor/shell/ui/StatusStrip.h"
#include "editor/shell/ui/WorkbookView.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <set>

namespace bilvor {
namespace {

constexpr const char* kSettingsGroup = "Bilvor";
// The settings name under which the window geometry is stored, base64-encoded, within
// kSettingsGroup.
constexpr const char* kGeometryName = "GeometriaOkna";
constexpr const char* kProgramName = "Bilvor";
// How long a message from the grid stays in the status bar: 10 s.
constexpr int kStatusMessageMs = 10000;
// The status icons are recomputed once a minute, in addition to the explicit refreshes after
// loads, options and locking.
constexpr int kStatusIconsMs = 60000;
// After an edit, before the checks run again.
constexpr int kCheckDelayMs = 300;

// Columns and rows of every sheet.
std::vector<std::pair<int, int>> GridSizes(const TWorkbook& book) {
    // RunGeneralData compares these pairs before and after the dialog; a change in any sheet's
    // columns or rows means the pages must be rebuilt.
    std::vector<std::pair<int, int>> sizes;
    for (const auto& sheet : book.Sheets)
        sizes.emplace_back(sheet->Columns(), sheet->Rows());
    return sizes;
}

} // namespace

// For each port not supplied, the window creates and owns a Qt implementation, and the Prompts,
// Shell and Progress references bind to whichever one is used.
TMainWindow::TMainWindow(TSettingsStore& settings, std::vector<std::string> arguments,
                         std::string editorFolder, TMainWindowPorts ports, QWidget* parent)
    : QMainWindow(parent), OwnPrompts(ports.Prompts ? nullptr : std::make_unique<TQtPrompts>(this)),
      OwnShell(ports.Shell ? nullptr : std::make_unique<TQtShell>()),
      OwnProgress(ports.Progress ? nullptr : std::make_unique<TQtProgress>(this)),
      Prompts(ports.Prompts ? *ports.Prompts : *OwnPrompts), Shell(ports.Shell ? *ports.Shell : *OwnShell),
      Progress(ports.Progress ? *ports.Progress : *OwnProgress), Settings(settings),
      DocumentSession(Prompts, Settings, Progress, Clock, *this), AutoSaveTimer(DocumentSession, Settings),
      DocumentFormulas(DocumentSession.Workbook(), Clock, Prompts, RunOptions),
      Arguments(std::move(arguments)), EditorFolder(std::move(editorFolder)), WorkbookView(new TWorkbookView),
      FormulaBarWidget(new TFormulaBarWidget(DocumentSession, DocumentFormulas, Prompts, Settings)),
      GridEditing(new TGridEditing(DocumentSession, DocumentFormulas, Prompts, *WorkbookView,
                                   *FormulaBarWidget, this)),
      StatusStripWidget(new TStatusStrip), HidingPanelWidget(new THidingPanel),
      FindingsDock(new TFindingsDock(this)),
      ExcelExport(std::make_unique<TExcelExportCommand>(Prompts, Shell, Progress, this)) {
    // "Eksportuj tylko wybrane arkusze": the ticks are the sheets' Excel marks, kept with the statement.
    ExcelExport->SetSheetChooser([this](TWorkbook& book) -> std::optional<std::vector<int>> {
        bool changed = false;
        // Returns nullopt when the sheet choice is cancelled, which tells the export to stop.
        if (!ChooseSheets(this, book, ESheetChoice::Excel, changed))
            return std::nullopt;
        if (changed)
            DocumentSession.MarkModified();
        std::vector<int> chosen;
        // Every enabled sheet with its Excel mark set is returned, including ticks left from an
        // earlier export.
        for (int s = 0; s < book.SheetCount(); ++s)
            if (book.Sheet(s).Enabled && book.Sheet(s).Export2Excel)
                chosen.push_back(s);
        return chosen;
    });
    // From the top down: status strip, formula bar, hiding panel and the workbook view, which
    // alone takes the spare height (stretch 1).
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(StatusStripWidget);
    layout->addWidget(FormulaBarWidget);
    layout->addWidget(HidingPanelWidget);
    layout->addWidget(WorkbookView, 1);
    // The hiding panel is shown only in hiding mode; HidingModeCommand toggles it.
    HidingPanelWidget->hide();
    setCentralWidget(central);
    DocumentSession.SetDocumentsFolder(
        FromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    // Commands must exist before CreateFormatting and before the first UpdateState, which reads
    // every action from Actions.
    CreateCommands();
    CreateFormatting();
    statusBar(); // present from the start, so that the first message does not shift the sheets
    addDockWidget(Qt::BottomDockWidgetArea, FindingsDock);
    FindingsDock->hide();
    // The dock names the sheet by its name; the index is looked up in the current workbook when
    // the request arrives.
    connect(FindingsDock, &TFindingsDock::GoToRequested, this,
            [this](const QString& sheet, int col, int row) {
                if (DocumentSession.HasDocument())
                    GoToCell(DocumentSession.Workbook().SheetIndex(FromQString(sheet)), col, row);
            });
    // Single-shot and restarted by each UpdateState, so the check runs once 300 ms after the last
    // change of a burst.
    CheckTimer.setSingleShot(true);
    CheckTimer.setInterval(kCheckDelayMs);
    connect(&CheckTimer, &QTimer::timeout, this, [this] {
        // The timer can fire during a load; the check is skipped then, and AfterLoad runs it
        // itself.
        if (!DocumentSession.Loading())
            RunStatementCheck();
    });
    // An edit may have made an undo entry.
    connect(GridEditing, &TGridEditing::Edited, this, [this] { UpdateState(); });
    // The strip's check button runs the same command as the menu, so that it also shows the
    // findings dock.
    connect(StatusStripWidget, &TStatusStrip::CheckClicked, this,
            [this] { RunCommand(&TMainWindow::StatementCheckCommand); });
    connect(GridEditing, &TGridEditing::StatusMessage, this,
            [this](const QString& text) { statusBar()->showMessage(text, kStatusMessageMs); });
    connect(StatusStripWidget, &TStatusStrip::IconClicked, this, [this](const QString& text) {
        Prompts.Message(DocumentSession.Kind().KindTitle, FromQString(text), TPrompts::EIcon::Information);
    });
    connect(HidingPanelWidget, &THidingPanel::RunRequested, this,
            [this](EHidingAction action, bool allSheets) { RunHidingAction(action, allSheets); });
    connect(HidingPanelWidget, &THidingPanel::CloseRequested, this,
            [this] { RunCommand(&TMainWindow::HidingModeCommand); });
    // Hiding or showing rows through the view changes the document, so it is marked modified.
    connect(WorkbookView, &TWorkbookView::RowsHidingChanged, this, [this] {
        DocumentSession.MarkModified();
        UpdateState();
    });
    connect(WorkbookView, &TWorkbookView::SheetShown, this, [this] { UpdateState(); });
    connect(WorkbookView, &TWorkbookView::ListShownChanged, this, [this] { UpdateState(); });
    StatusTimer.setInterval(kStatusIconsMs);
    connect(&StatusTimer, &QTimer::timeout, this, [this] {
        // A load lets the timer run while the workbook is still being filled.
        if (!DocumentSession.Loading())
            UpdateStatusIcons();
    });
    // Repeating, not single-shot: the icons refresh every kStatusIconsMs for the window's whole
    // life.
    StatusTimer.start();
    RestoreWindowGeometry();
    // Sets title, actions and strip for the state before any document is loaded.
    UpdateState();
}

TMainWindow::~TMainWindow() {
    // The pages read the session's workbook, which goes before the window's child widgets do.
    WorkbookView->Clear();
}

// Each command from the table gets an action, placed either in its menu or, for invisible ones, on
// the window itself; the tool bar gets those with a tool hint.
void TMainWindow::CreateCommands() {
    // Every command of the table has its handler here; the menus show exactly these.
    const std::map<ECommand, void (TMainWindow::*)()> handlers = {
        {ECommand::Open, &TMainWindow::OpenCommand},
        {ECommand::Save, &TMainWindow::SaveCommand},
        {ECommand::SaveAs, &TMainWindow::SaveAsCommand},
        {ECommand::Close, &TMainWindow::CloseDocumentCommand},
        {ECommand::Print, &TMainWindow::PrintCommand},
        {ECommand::ReturnToStart, &TMainWindow::ReturnToStartCommand},
        {ECommand::Exit, &TMainWindow::ExitCommand},
        {ECommand::Find, &TMainWindow::FindCommand},
        {ECommand::HidingMode, &TMainWindow::HidingModeCommand},
        {ECommand::HideSelectedRows, &TMainWindow::HideSelectedRowsCommand},
        {ECommand::ShowSelectedRows, &TMainWindow::ShowSelectedRowsCommand},
        {ECommand::PreviousSheet, &TMainWindow::PreviousSheetCommand},
        {ECommand::NextSheet, &TMainWindow::NextSheetCommand},
        {ECommand::ToggleSheetList, &TMainWindow::ToggleSheetListCommand},
        {ECommand::NoteManager, &TMainWindow::NoteManagerCommand},
        {ECommand::MakeNote, &TMainWindow::MakeNoteCommand},
        {ECommand::BalanceCheck, &TMainWindow::BalanceCheckCommand},
        {ECommand::StatementCheck, &TMainWindow::StatementCheckCommand},
        {ECommand::Lock, &TMainWindow::LockCommand},
        {ECommand::ExcelExport, &TMainWindow::ExcelExportCommand},
        {ECommand::GeneralData, &TMainWindow::GeneralDataCommand},
        {ECommand::Options, &TMainWindow::OptionsCommand},
        {ECommand::AddRow, &TMainWindow::AddRowCommand},
        {ECommand::DeleteRow, &TMainWindow::DeleteRowCommand},
        {ECommand::ColumnPrintWidth, &TMainWindow::ColumnPrintWidthCommand},
        {ECommand::Symbols, &TMainWindow::SymbolsCommand},
        {ECommand::IndentCheck, &TMainWindow::IndentCheckCommand},
        {ECommand::DirectAssignment, &TMainWindow::DirectAssignmentCommand},
        {ECommand::ZestZmRepair, &TMainWindow::ZestZmRepairCommand},
        {ECommand::AssignSymbols, &TMainWindow::AssignSymbolsCommand},
        {ECommand::AssignmentInstructions, &TMainWindow::AssignmentInstructionsCommand},
        {ECommand::ConvertSums, &TMainWindow::ConvertSumsCommand},
        {ECommand::UnlinkTaxNote, &TMainWindow::UnlinkTaxNoteCommand},
        {ECommand::TaxNoteInfo, &TMainWindow::TaxNoteInfoCommand},
        {ECommand::SummingCalculator, &TMainWindow::SummingCalculatorCommand},
        {ECommand::Undo, &TMainWindow::UndoCommand},
        {ECommand::FormatPalette, &TMainWindow::FormatPaletteCommand},
        {ECommand::EditOrSelect, &TMainWindow::EditOrSelectCommand},
        {ECommand::CellLinks, &TMainWindow::CellLinksCommand},
        {ECommand::UnlockCells, &TMainWindow::UnlockCellsCommand},
        {ECommand::RestoreFormulas, &TMainWindow::RestoreFormulasCommand},
        {ECommand::NoteReferences, &TMainWindow::NoteReferencesCommand},
        {ECommand::ExportXml, &TMainWindow::ExportXmlCommand},
        {ECommand::ExportInstructions, &TMainWindow::ExportInstructionsCommand},
    };
    // Menus are created on first use, so the menu bar's order follows the order of first
    // appearance in the command table.
    std::map<std::string_view, QMenu*> menus;
    QToolBar* tools = addToolBar(QStringLiteral("Narzędzia"));
    tools->setObjectName(QStringLiteral("Narzedzia"));
    tools->setMovable(false);
    for (const TCommandInfo& info : CommandTable()) {
        QAction* action = nullptr;
        if (info.Invisible) {
            // Not in a menu, yet reachable by its shortcut: a hidden menu item could not be run.
            action = new QAction(ToQString(std::string(info.Caption)), this);
            // An action added to the window stays reachable through its shortcut while appearing
            // in no menu.
            addAction(action);
        } else {
            QMenu*& menu = menus[info.Menu];
            if (!menu)
                menu = menuBar()->addMenu(ToQString(std::string(info.Menu)));
            if (info.SeparatorBefore)
                menu->addSeparator();
            action = menu->addAction(ToQString(std::string(info.Caption)));
        }
        // PortableText reads the shortcut text in the platform-independent form, for example
        // "Ctrl+S".
        if (!info.Shortcut.empty())
            action->setShortcut(
                QKeySequence(ToQString(std::string(info.Shortcut)), QKeySequence::PortableText));
        action->setCheckable(info.Checkable);
        // std::map::at throws if a command in the table has no entry in handlers, so a new command
        // needs both a table entry and a handler.
        const auto handler = handlers.at(info.Command);
        // Going through RunCommand means every menu, tool-bar or shortcut trigger is refused
        // during a load and followed by UpdateState.
        connect(action, &QAction::triggered, this, [this, handler] { RunCommand(handler); });
        if (!info.ToolHint.empty()) {
            tools->addAction(action);
            action->setToolTip(ToQString(std::string(info.ToolHint)));
        }
        Actions[info.Command] = action;
    }
    // The tool bar names the command otherwise than the menu does.
    Action(ECommand::UnlockCells)->setIconText(QStringLiteral("Odblokuj formuły do edycji"));
    // With Shift as well the deletion reaches the rows the structure keeps.
    Action(ECommand::DeleteRow)
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)});
}

// Returns null for a command never created; UpdateState expects every command of the table to be
// found.
QAction* TMainWindow::Action(ECommand command) const {
    const auto found = Actions.find(command);
    return found == Actions.end() ? nullptr : found->second;
}

TfrmInfo& TMainWindow::InfoWindow() {
    // Created on first use and parented to the window, which owns it from then on; later calls
    // reuse it.
    if (!Info)
        Info = new TfrmInfo(this);
    return *Info;
}

namespace {

// The last selected row and the bottom-right cell of the selection of a page.
struct TSelectionEnd {
    // -1 in either field means nothing is selected and there is no current cell.
    int Col = -1;
    int Row = -1;
};

TSelectionEnd SelectionEnd(const TSheetView& page) {
    TSelectionEnd end;
    const QModelIndexList selected = page.selectionModel()->selectedIndexes();
    // Row and column are maximised independently, giving the bottom-right corner of the
    // selection's bounding box; for cells (3,5) and (7,2), as (col,row), the result is Col 7, Row
    // 5.
    for (const QModelIndex& index : selected) {
        end.Row = std::max(end.Row, index.row());
        end.Col = std::max(end.Col, index.column());
    }
    // Without a selection the current cell stands in; with neither, both fields stay -1.
    if (selected.isEmpty() && page.currentIndex().isValid())
        end = {page.currentIndex().column(), page.currentIndex().row()};
    return end;
}

} // namespace

std::optional<TCellSelection> TMainWindow::SelectedRectangle(const TSheetView& page) {
    const QModelIndexList selected = page.selectionModel()->selectedIndexes();
    const QModelIndex current = page.currentIndex();
    // With nothing selected, the current cell alone forms a one-cell rectangle; with no current
    // cell there is no rectangle.
    if (selected.isEmpty()) {
        if (!current.isValid())
            return std::nullopt;
        return TCellSelection{current.column(), current.row(), current.column(), current.row()};
    }
    // Starting from the first selected cell rather than from extreme values keeps the bounds
    // inside the selection; cells (2,4) and (5,1) give Left 2, Top 1, Right 5, Bottom 4.
    TCellSelection rectangle{selected[0].column(), selected[0].row(), selected[0].column(),
                             selected[0].row()};
    for (const QModelIndex& index : selected) {
        rectangle.Left = std::min(rectangle.Left, index.column());
        rectangle.Top = std::min(rectangle.Top, index.row());
        rectangle.Right = std::max(rectangle.Right, index.column());
        rectangle.Bottom = std::max(rectangle.Bottom, index.row());
    }
    return rectangle;
}

void TMainWindow::RefreshAfterStructureChange(int sheetIndex, int selectRow) {
    if (TSheetView* page = WorkbookView->Page(sheetIndex)) {
        // The current column is kept, but never below column 2, so the new selection lands on a
        // cell that can take typing.
        const int col = std::max(page->currentIndex().column(), 2);
        // Reshape lets the model take on the sheet's new row count before rows are fitted and a
        // row is selected.
        page->SheetModel()->Reshape();
        WorkbookView->FitRows(sheetIndex);
        // A non-positive selectRow leaves the current cell as it is.
        if (selectRow > 0)
            page->setCurrentIndex(page->model()->index(selectRow, col));
    }
    GridEditing->RefreshAll();
    // Rows added or removed change what the checks read, so a check is scheduled.
    CheckTimer.start();
}

void TMainWindow::RunRowOperation(
    const std::function<int(TRowOperations&, const std::string&, int, int)>& operation) {
    // The operation runs on the shown sheet, at the bottom-right of its selection.
    const int sheetIndex = WorkbookView->CurrentSheet();
    TSheetView* page = WorkbookView->Page(sheetIndex);
    if (!DocumentSession.HasDocument() || !page)
        return;
    const TSelectionEnd end = SelectionEnd(*page);
    // Without a selection or current cell there is no row to work on.
    if (end.Row < 0)
        return;
    TWorkbook& book = DocumentSession.Workbook();
    // The grid shows the new row with its headings while the formula updates name its cells.
    TQtRowDialogs dialogs(book, this, [this, page, sheetIndex](bool shown) {
        if (shown) {
            page->SheetModel()->Reshape();
            WorkbookView->FitRows(sheetIndex);
        }
        return page->ShowHeadings(shown);
    });
    // The operations share the recalculator and the undo list with the formula bar and the grid
    // editing, so their changes can be undone from the same place.
    TRowOperations rows(book, Prompts, dialogs, DocumentFormulas.Recalculator, DocumentFormulas.Undo);
    rows.SetCaption(DocumentSession.Kind().KindTitle);
    rows.SetSymbolsShown(SymbolsShown);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The operation returns the row to select afterwards, or 0 or less when nothing changed.
    const int selectRow = operation(rows, book.Sheet(sheetIndex).Name, end.Col, end.Row);
    QGuiApplication::restoreOverrideCursor();
    if (selectRow <= 0)
        return;
    DocumentSession.MarkModified();
    // The row to select is clamped to the sheet's row count minus 2; with 40 rows a returned 45
    // becomes 38.
    RefreshAfterStructureChange(sheetIndex, std::min(selectRow, book.Sheet(sheetIndex).Rows() - 2));
}

void TMainWindow::AddRowCommand() {
    RunRowOperation(
        [](TRowOperations& rows, const std::string& sheet, int, int row) { return rows.AddRow(sheet, row); });
}

void TMainWindow::DeleteRowCommand() {
    // queryKeyboardModifiers reads the keys held now, keyboardModifiers those of the last event; a
    // modifier counts if either reports it.
    const Qt::KeyboardModifiers held =
        QGuiApplication::queryKeyboardModifiers() | QGuiApplication::keyboardModifiers();
    TRowDeletion options;
    // Force needs both Ctrl and Shift, which matches the Ctrl+Shift+Delete shortcut set in
    // CreateCommands.
    options.Force = held.testFlag(Qt::ShiftModifier) && held.testFlag(Qt::ControlModifier);
    options.AskBeforeDelete = TSettings(Settings, DocumentSession.Kind().KindKey).ShowWarningRowDelete();
    // While the formatting palette is open every selected row goes, from the bottom up; otherwise the
    // last selected row alone. The first row kept (refused or answered "Nie") ends the run, so that
    // one refusal does not repeat for every row above it.
    int top = -1;
    // top stays -1 unless the formatting palette is visible and the shown page has a selection.
    if (Palette && Palette->isVisible())
        if (const TSheetView* page = WorkbookView->Page(WorkbookView->CurrentSheet()))
            if (const auto selection = SelectedRectangle(*page))
                top = selection->Top;
    RunRowOperation([&options, top](TRowOperations& rows, const std::string& sheet, int col, int row) {
        int deleted = 0;
        // Runs from the last row up to top, or only the last row when top is -1 or below it. With
        // top 4 and row 7, rows 7, 6, 5 and 4 are tried; a refusal at 5 stops the run and returns
        // 6, the row then selected. A refusal at the first row returns 0, so nothing is marked
        // modified.
        for (int r = row; r >= std::min(top < 0 ? row : top, row); --r) {
            if (!rows.RemoveRow(sheet, col, r, options))
                break;
            deleted = r;
        }
        return deleted;
    });
}

void TMainWindow::ColumnPrintWidthCommand() {
    const int sheetIndex = WorkbookView->CurrentSheet();
    TSheetView* page = WorkbookView->Page(sheetIndex);
    if (!DocumentSession.HasDocument() || !page)
        return;
    const TSelectionEnd end = SelectionEnd(*page);
    // Column 0 has no print width to change, so a selection that ends there does nothing.
    if (end.Col < 1)
        return;
    TSheet& sheet = DocumentSession.Workbook().Sheet(sheetIndex);
    if (!RunColumnWidthCommand(this, sheet, end.Col, Prompts))
        return;
    DocumentSession.MarkModified();
    // Column widths change the layout, not the cells' texts, so the page applies its layout
    // instead of redrawing from the model.
    page->ApplyLayout();
}

void TMainWindow::SymbolsCommand() {
    if (!DocumentSession.HasDocument())
        return;
    TWorkbook& book = DocumentSession.Workbook();
    const TKindInfo& kind = DocumentSession.Kind();
    // When the structure already has symbols the command toggles their display; otherwise it
    // starts assigning them.
    if (HasStructureSymbols(book, kind.StatementKind)) {
        SymbolsShown = !SymbolsShown;
        ShowSymbols(book, kind.StatementKind, SymbolsShown);
        // Every page re-applies its layout, since showing or hiding symbols affects each sheet.
        for (int index = 0; index < book.SheetCount(); ++index)
            if (TSheetView* page = WorkbookView->Page(index))
                page->ApplyLayout();
        GridEditing->RefreshAll();
        return;
    }
    StartAssignment();
}

void TMainWindow::IndentCheckCommand() {
    if (!DocumentSession.HasDocument())
        return;
    // The list names what was corrected; an empty list means the indents were already right and
    // nothing changed.
    const std::vector<std::string> corrected = IndentCheck(DocumentSession.Workbook());
    if (corrected.empty()) {
        Prompts.Message(DocumentSession.Kind().KindTitle, kIndentsCorrect, TPrompts::EIcon::Information);
        return;
    }
    DocumentSession.MarkModified();
    GridEditing->RefreshAll();
    InfoWindow().AppendLines(IndentCheckReport(corrected));
}

void TMainWindow::DirectAssignmentCommand() {
    if (!DocumentSession.HasDocument())
        return;
    TWorkbook& book = DocumentSession.Workbook();
    // The document is marked modified and redrawn whether or not an error comes back, since the
    // assignment may have changed part of the workbook before failing.
    const std::string error = DirectAssignment(book, DocumentSession.Kind().StatementKind, EditorFolder);
    DocumentSession.MarkModified();
    RefreshSymbolDisplay(book, SymbolsShown);
    GridEditing->RefreshAll();
    if (!error.empty())
        Prompts.Message(DocumentSession.Kind().KindTitle, error, TPrompts::EIcon::Error);
}

void TMainWindow::ZestZmRepairCommand() {
    if (!DocumentSession.HasDocument())
        return;
    ZestZmRepair(DocumentSession.Workbook());
    DocumentSession.MarkModified();
    RefreshSymbolDisplay(DocumentSession.Workbook(), SymbolsShown);
    GridEditing->RefreshAll();
}

namespace {

// The instructions of the electronic statement lie in the folder above the editor's.
std::string ExportInstructionsPath(const std::string& editorFolder) {
    // The path is the editor folder's parent joined with the file name; a trailing separator on
    // editorFolder would give a different parent.
    return (std::filesystem::path(editorFolder).parent_path() / "Opis tworzenia e-sprawozdania.pdf").string();
}

} // namespace

void TMainWindow::ExportInstructionsCommand() {
    const std::string path = ExportInstructionsPath(EditorFolder);
    // Checked first so that a missing file gets a warning naming the path rather than a shell
    // error.
    if (!QFileInfo(ToQString(path)).isFile()) {
        Prompts.Message("Sprawozdanie finansowe", "Nie znaleziono pliku " + path, TPrompts::EIcon::Warning);
        return;
    }
    std::string error;
    if (!Shell.OpenWithDefaultApplication(path, error))
        Prompts.Message("Sprawozdanie finansowe", error, TPrompts::EIcon::Error);
}

void TMainWindow::ExportXmlCommand() {
    if (!DocumentSession.HasDocument())
        return;
    TWorkbook& book = DocumentSession.Workbook();
    const TKindInfo& kind = DocumentSession.Kind();
    // Export needs symbols on the rows; SymbolsCommand starts the assignment in that case, because
    // it toggles only when symbols exist.
    if (!HasStructureSymbols(book, kind.StatementKind)) {
        // Without symbols the rows must get them first: the structure commands lead there.
        SymbolsCommand();
        return;
    }
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    // Holding Ctrl and Shift together skips ZestZmRepair and the symbol redraw before the export.
    if (!(keys & Qt::ShiftModifier && keys & Qt::ControlModifier)) {
        ZestZmRepair(book);
        RefreshSymbolDisplay(book, SymbolsShown);
    }
    // After the general data dialog only an empty company name or an empty NIP/KRS number stops
    // the export; other missing fields are left to the wizard.
    if (const auto missing = MissingExportGeneralData(book.General)) {
        Prompts.Message(kind.KindTitle, *missing, TPrompts::EIcon::Information);
        if (RunGeneralData(false))
            DocumentSession.MarkModified();
        if (Trim(book.General.Firma).empty() || Trim(book.General.numerNIPKRS).empty())
            return;
    }
    // Sheet faults are shown as a modal list under a heading and a blank line, and the export
    // stops.
    if (const std::vector<std::string> faults = CheckExportSheets(book, kind.StatementKind);
        !faults.empty()) {
        std::vector<std::string> lines = {kExportSheetErrorsHeading, ""};
        lines.insert(lines.end(), faults.begin(), faults.end());
        TfrmInfo report(this);
        report.ShowLinesModally(lines);
        return;
    }
    // Indents are corrected silently before export; any correction marks the document modified.
    if (!IndentCheck(book).empty())
        DocumentSession.MarkModified();
    TSettings settings(Settings, kind.KindKey);
    // The instructions open only on the first export for this kind; the flag is set even when the
    // file is missing or fails to open.
    if (!settings.EsprawozdanieInstructionShown()) {
        // Opened once, on the first export; a missing file is no reason to stop it.
        const std::string instructions = ExportInstructionsPath(EditorFolder);
        std::string error;
        if (QFileInfo(ToQString(instructions)).isFile() &&
            !Shell.OpenWithDefaultApplication(instructions, error))
            Prompts.Message(kind.KindTitle, error, TPrompts::EIcon::Warning);
        settings.MarkEsprawozdanieInstructionShown();
    }
    TExportWizardContext context;
    context.Workbook = &book;
    context.StatementKind = kind.StatementKind;
    context.DocumentFile = DocumentSession.CurrentFile();
    // An unsaved document has no folder, so the wizard gets an empty string; otherwise it gets the
    // folder of the file's absolute path.
    context.DocumentFolder =
        DocumentSession.CurrentFile().empty()
            ? std::string()
            : std::filesystem::absolute(DocumentSession.CurrentFile()).parent_path().string();
    context.DataFolder = EditorFolder;
    context.Shell = &Shell;
    context.PageSetup = &PageSetup;
    // The wizard is created once, parented to the window, and reused by later exports.
    if (!ExportWizard)
        ExportWizard = new TJPKexport(Prompts, this);
    TJPKexport& wizard = *ExportWizard;
    std::string error;
    if (!wizard.Start(context, error)) {
        Prompts.Message(kind.KindTitle, error, TPrompts::EIcon::Warning);
        return;
    }
    // The stored export data and the structure version are snapshotted so that the document is
    // marked modified only if the wizard changed one of them.
    const std::vector<std::string> storedBefore = book.ExportData;
    const std::string versionBefore = StatementStructureVersion(book);
    wizard.exec();
    // The data given is kept with the statement however the wizard was closed.
    if (book.ExportData != storedBefore || StatementStructureVersion(book) != versionBefore)
        DocumentSession.MarkModified();
    GridEditing->RefreshAll();
    // The statement is saved after every wizard run, whether the wizard was finished or cancelled.
    SaveCommand();
}

// Yields the shown sheet's index with the current cell's column and row, or nothing when there is
// no document, no page, no valid current cell, or the index lies past the workbook.
std::optional<std::tuple<int, int, int>> TMainWindow::SelectedCell() const {
    if (!DocumentSession.HasDocument())
        return std::nullopt;
    const int index = WorkbookView->CurrentSheet();
    const TSheetView* page = WorkbookView->Page(index);
    const QModelIndex cell = page ? page->currentIndex() : QModelIndex();
    if (!cell.isValid() || index >= DocumentSession.Workbook().SheetCount())
        return std::nullopt;
    return std::make_tuple(index, cell.column(), cell.row());
}

void TMainWindow::SummingCalculatorCommand() {
    const auto cell = SelectedCell();
    if (!cell)
        return;
    const auto [index, col, row] = *cell;
    TSheet& sheet = DocumentSession.Workbook().Sheet(index);
    // A cell the summing calculator does not open on gets only a beep.
    if (!SumatorOpensOn(sheet, col, row)) {
        QApplication::beep();
        return;
    }
    const std::string& caption = DocumentSession.Kind().KindTitle;
    TKalkulator calculator(Prompts, caption, this);
    // Run returns nothing when the calculator is cancelled; otherwise it returns the rows to
    // store.
    const auto rows = calculator.Run(sheet.FindProps(col, row)->Sumator);
    if (!rows)
        return;
    const TCellEditResult result = AcceptSumator(DocumentSession.Workbook(), sheet, col, row, *rows,
                                                 DocumentFormulas.Recalculator, &DocumentFormulas.Undo);
    const std::string refusal =
        result.Unencodable.empty() ? result.Refusal : UnencodableTextMessage(result.Unencodable);
    if (!refusal.empty())
        Prompts.Message(caption, refusal, TPrompts::EIcon::Warning);
    // CellChanged runs even after a refusal, so whatever the result changed is marked,
    // recalculated and redrawn.
    GridEditing->CellChanged(index, result);
}

void TMainWindow::CellLinksCommand() {
    const int index = WorkbookView->CurrentSheet();
    const TSheetView* page = WorkbookView->Page(index);
    // Without a page or a selection the command does nothing; the lines are built for the
    // selection's top-left cell only.
    const auto selection = page ? SelectedRectangle(*page) : std::nullopt;
    if (!DocumentSession.HasDocument() || !selection)
        return;
    // One non-modal window is created on first use and refilled on each call; its clicks jump to
    // the chosen cell.
    if (!LinksWindow) {
        LinksWindow = new TCellLinksWindow(this, false);
        connect(LinksWindow, &TCellLinksWindow::CellChosen, this, [this](const QString& sheet, int c, int r) {
            if (DocumentSession.HasDocument())
                GoToCell(DocumentSession.Workbook().SheetIndex(FromQString(sheet)), c, r);
        });
    }
    LinksWindow->SetLines(CellLinksLines(DocumentSession.Workbook(), index, selection->Left, selection->Top));
    LinksWindow->show();
    LinksWindow->raise();
    LinksWindow->activateWindow();
}

// Runs a formula-lock operation on one sheet. When the operation returns false nothing else
// happens; when it returns true the document is marked modified, the pages and formula bar redraw,
// and a check is scheduled.
void TMainWindow::RunFormulaLocks(int sheetIndex, const TCellSelection& selection,
                                  const std::function<bool(TFormulaLocks&, TSheet&, bool)>& operation) {
    if (!DocumentSession.HasDocument() || sheetIndex < 0 ||
        sheetIndex >= DocumentSession.Workbook().SheetCount())
        return;
    TFormulaLocks locks(DocumentSession.Workbook(), Prompts, DocumentFormulas.Recalculator,
                        DocumentFormulas.Undo);
    locks.SetCaption(DocumentSession.Kind().KindTitle);
    // Whether to warn before unlocking is a per-kind setting passed on to the operation.
    const bool warn = TSettings(Settings, DocumentSession.Kind().KindKey).ShowWarning();
    if (!operation(locks, DocumentSession.Workbook().Sheet(sheetIndex), warn))
        return;
    DocumentSession.MarkModified();
    GridEditing->RefreshAll();
    RefreshFormulaBar();
    CheckTimer.start();
}

void TMainWindow::RefreshFormulaBar() {
    // The current cell may have lost or regained its formula without the selection moving.
    if (const auto cell = SelectedCell())
        FormulaBarWidget->Select(&DocumentSession.Workbook().Sheet(std::get<0>(*cell)), std::get<1>(*cell),
                                 std::get<2>(*cell));
}

void TMainWindow::UnlockCellsCommand() {
    const int index = WorkbookView->CurrentSheet();
    const TSheetView* page = WorkbookView->Page(index);
    if (const auto selection = page ? SelectedRectangle(*page) : std::nullopt)
        RunFormulaLocks(index, *selection, [&](TFormulaLocks& locks, TSheet& sheet, bool warn) {
            // UnlockAsks decides from the sheet, the selection and the warning setting what the
            // unlock should ask.
            return locks.UnlockCells(sheet, *selection, UnlockAsks(sheet, *selection, warn));
        });
}

void TMainWindow::RestoreFormulasCommand() {
    const int index = WorkbookView->CurrentSheet();
    const TSheetView* page = WorkbookView->Page(index);
    if (const auto selection = page ? SelectedRectangle(*page) : std::nullopt)
        RunFormulaLocks(index, *selection, [&](TFormulaLocks& locks, TSheet& sheet, bool warn) {
            return locks.RestoreFormulas(sheet, *selection, warn);
        });
}

void TMainWindow::CellDoubleClicked(int sheetIndex, int col, int row) {
    // Double-click unlocking is blocked during a load, in hiding mode and on a locked statement.
    if (DocumentSession.Loading() || HidingModeOn || StatementLocked(DocumentSession.Workbook()))
        return;
    RunFormulaLocks(sheetIndex, {col, row, col, row}, [&](TFormulaLocks& locks, TSheet& sheet, bool warn) {
        return locks.UnlockOnDoubleClick(sheet, col, row, warn);
    });
    // Called from a page's signal rather than through RunCommand, so the window state is updated
    // here.
    UpdateState();
}

void TMainWindow::NoteReferencesCommand() {
    if (DocumentSession.HasDocument())
        ShowNoteReferences(WorkbookView->CurrentSheet());
}

void TMainWindow::ShowNoteReferences(int sheetIndex) {
    // The window lives on the stack and runs modally, so its connection ends with it.
    TCellLinksWindow window(this, true);
    window.SetLines(NoteReferencesLines(DocumentSession.Workbook(), sheetIndex));
    connect(&window, &TCellLinksWindow::CellChosen, this, [this](const QString& sheet, int c, int r) {
        GoToCell(DocumentSession.Workbook().SheetIndex(FromQString(sheet)), c, r);
    });
    // Choosing a line jumps to that cell; exec returns when the window closes.
    window.exec();
}

void TMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!FirstShowPending)
        return;
    // Only the first show starts the activation; later shows, such as after minimising, do not.
    FirstShowPending = false;
    // After the window has appeared, so that messages of the load have a window to stand on.
    QTimer::singleShot(0, this, &TMainWindow::FirstActivation);
}

void TMainWindow::FirstActivation() {
    // The session decides from the arguments what to open; EndProgram closes the window straight
    // away.
    const auto start = DocumentSession.FirstActivation(Arguments, EditorFolder);
    UpdateState();
    if (start == TDocumentSession::EStart::EndProgram)
        close();
}

void TMainWindow::RunCommand(void (TMainWindow::*command)()) {
    // A load lets the window handle events; a command now would act on a document half read.
    if (DocumentSession.Loading())
        return;
    (this->*command)();
    // UpdateState follows every command, so the enabled actions, title and check timer reflect
    // what the command changed.
    UpdateState();
}

void TMainWindow::OpenCommand() {
    TPrompts::TFileDialog dialog;
    dialog.Title = "Otwórz";
    // The filter is pipe-separated pairs of label and pattern; a kind with no extension offers
    // every "spfg" extension, and a kind with extension "spfg3" offers "*.spfg3" first.
    const std::string& extension = DocumentSession.Kind().Extension;
    // A statement of any kind opens with its own kind.
    dialog.Filter = "Dokument programu Vardex|*." + (extension.empty() ? std::string("spfg*") : extension) +
                    "|Sprawozdania wszystkich rodzajów|*.spfg1;*.spfg3;*.spfg4;*.spfg5|" + kFiledXmlFilter;
    dialog.DefaultExtension = extension;
    dialog.InitialPath = DocumentSession.CurrentFile();
    // Nothing happens when the file dialog is cancelled.
    if (const auto path = Prompts.ChooseOpenFile(dialog))
        DocumentSession.OpenFile(*path);
}

void TMainWindow::SaveCommand() {
    if (DocumentSession.HasDocument())
        DocumentSession.Save();
}

void TMainWindow::SaveAsCommand() {
    if (DocumentSession.HasDocument())
        DocumentSession.SaveAs();
}

void TMainWindow::CloseDocumentCommand() {
    DocumentSession.CloseDocument();
}

void TMainWindow::ReturnToStartCommand() {
    // The window closes only if the session agreed to go back to the start window.
    if (DocumentSession.ReturnToStartWindow(Shell, EditorFolder))
        close();
}

void TMainWindow::ExitCommand() {
    // The window closes only when the session reports the document closed.
    if (DocumentSession.CloseDocument())
        close();
}

void TMainWindow::OptionsCommand() {
    // The settings belong to a kind; a window started without one has none to show.
    if (DocumentSession.Kind().KindKey.empty())
        return;
    // Settings are per kind; the dialog gets the workbook, or null when no document is open.
    TSettings settings(Settings, DocumentSession.Kind().KindKey);
    TWorkbook* workbook = DocumentSession.HasDocument() ? &DocumentSession.Workbook() : nullptr;
    const TOptionsEffects effects = RunOptionsDialog(this, settings, workbook, RunOptions);
    if (effects.DocumentChanged)
        DocumentSession.MarkModified();
    // Changed column types need pages rebuilt; a lesser change only updates which sheets show and
    // redraws the pages.
    if (workbook && effects.ColumnTypesChanged) {
        ShowWorkbook();
    } else if (workbook && effects.RefreshSheets) {
        WorkbookView->UpdateVisibleSheets();
        GridEditing->RefreshAll();
    }
    if (workbook)
        AutoSaveTimer.Start();
    UpdateStatusIcons();
}

void TMainWindow::GeneralDataCommand() {
    if (DocumentSession.HasDocument() && RunGeneralData(false))
        DocumentSession.MarkModified();
}

void TMainWindow::PrintCommand() {
    if (!DocumentSession.HasDocument())
        return;
    // Recalculates and redraws before the check and the print, so both work on current figures.
    RecalculateWorkbook(DocumentSession);
    if (!ConfirmOutput("wydruk"))
        return;
    const TKindInfo& kind = DocumentSession.Kind();
    // Without a kind there are no settings to read, so note numbers are printed.
    const bool noteNumbers = kind.KindKey.empty() || TSettings(Settings, kind.KindKey).PrintNoteNumbers();
    // The question about the check's errors, once answered, has shown the imbalance already.
    const bool imbalanceShown = QuestionBeforeOutputLists(FindingsDock->Findings(), "bilans");
    // When the check question already showed the imbalance, the print command is told not to show
    // it again.
    if (RunPrintCommand(this, DocumentSession.Workbook(), kind.StatementKind, kind.KindTitle, EditorFolder,
                        noteNumbers, PageSetup, Prompts, Shell, !imbalanceShown))
        DocumentSession.MarkModified();
}

bool TMainWindow::FillNewStatement(TDocumentSession&) {
    // A new statement always opens the general data dialog in new-statement mode.
    return RunGeneralData(true);
}

bool TMainWindow::CreateNextPeriod(TDocumentSession& session) {
    // The session is carried forward to the next period first; the general data dialog then fills
    // in the new period.
    CarrySessionForward(session, DocumentFormulas, Prompts, Progress, Clock);
    return RunGeneralData(true);
}

bool TMainWindow::RunGeneralData(bool newStatement) {
    TWorkbook& book = DocumentSession.Workbook();
    const TKindInfo& kind = DocumentSession.Kind();
    TRecalculator& recalculator = DocumentFormulas.Recalculator;
    TColumnOperations columns(book, Prompts, recalculator, DocumentFormulas.Undo);
    columns.SetCaption(kind.KindTitle);
    TStatementSetup setup(book, kind, Prompts, recalculator, columns);
    // A new statement's first sheet is recalculated before the dialog reads the answers from it.
    if (newStatement && book.SheetCount() > 0)
        recalculator.RecalculateSheet(book.Sheet(0).Name);
    const int currentSheet = WorkbookView->CurrentSheet();
    // Taken before the dialog, to be compared with the sizes afterwards.
    const std::vector<std::pair<int, int>> gridsBefore = GridSizes(book);
    TGeneralDataAnswers opened = ReadGeneralDataAnswers(book, kind);
    // A new statement or period opens on the structure version of its year.
    std::string yearsError;
    // The year table is loaded only for a new statement; on failure yearsError explains why, and
    // it is reported further down.
    const std::optional<TStructureYearTable> years =
        newStatement ? LoadStructureYearTable(EditorFolder, yearsError) : std::nullopt;
    if (years)
        opened.StructureVersion = StructureVersionForYear(*years, opened.General.RokBiezacy);
    TGeneralDataDialog dialog(
        kind, Prompts, Clock, [&setup](TGeneralDataAnswers& answers) { setup.AskThousands(answers); }, this);
    std::string listsError;
    // Without code lists the dialog still opens, after a warning.
    if (const auto lists = LoadStructureCodeLists(EditorFolder, listsError))
        dialog.SetCodeLists(*lists);
    else
        Prompts.Message(kind.KindTitle, listsError, TPrompts::EIcon::Warning);
    const std::string& file = DocumentSession.CurrentFile();
    // Offering thousands depends on the workbook's ZGroszami flag and on the file being unsaved or
    // a template.
    dialog.Start(opened, TGeneralDataWizard::Company, newStatement,
                 ThousandsOffered(book.ZGroszami, file.empty() || IsTemplateFileName(file)));
    const bool ok = dialog.exec() == QDialog::Accepted;
    TGeneralDataAnswers chosen = dialog.Answers();
    // A new statement always counts as changed; otherwise CloseGeneralData decides.
    bool changed = true;
    setup.SetCatalogFolder(EditorFolder);
    if (newStatement) {
        // The wizard's "Anuluj" puts back the remembered fields and still completes the statement.
        if (!ok)
            RestoreRememberedFields(chosen, opened);
        // The new statement's structure version is taken from the year table; without one it keeps
        // what it has and the load error is shown.
        if (years)
            chosen.StructureVersion = NewStatementStructureVersion(opened, chosen, *years);
        else
            Prompts.Message(kind.KindTitle, yearsError, TPrompts::EIcon::Warning);
        setup.ApplyAnswers(chosen);
    } else {
        changed = setup.CloseGeneralData(chosen, ok);
    }
    // Any migration made while applying the answers is reported.
    if (const std::string report = MigrationReportText(setup.LastMigration()); !report.empty())
        Prompts.Message(kind.KindTitle, report, TPrompts::EIcon::Information);
    if (changed) {
        // Restated columns change the grids, which then need pages of their own; otherwise the
        // pages stay and only the sheets in the statement and the texts follow the answers.
        if (GridSizes(book) != gridsBefore) {
            // When any grid's size changed, every page is rebuilt through ShowWorkbook; otherwise
            // the pages stay and only their visible sheets, layout and texts are updated.
            ShowWorkbook();
        } else {
            WorkbookView->UpdateVisibleSheets();
            // Clearing LaidOut on each sheet makes it lay out again the next time it is shown.
            for (auto& sheet : book.Sheets)
                sheet->LaidOut = false;
            WorkbookView->FitRows(WorkbookView->CurrentSheet());
            GridEditing->RefreshAll();
        }
        // The sheet shown before the dialog is shown again if it still exists and is enabled.
        if (currentSheet >= 0 && currentSheet < book.SheetCount() && book.Sheet(currentSheet).Enabled)
            WorkbookView->GoToSheet(currentSheet);
    }
    return changed;
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    // While a file loads the workbook is being filled: closing now would pull it away from the reader.
    if (DocumentSession.Loading() || !DocumentSession.CanClose()) {
        // Closing is refused during a load and when the session does not allow it; geometry is
        // saved only on an accepted close.
        event->ignore();
        return;
    }
    SaveWindowGeometry();
    event->accept();
}

void TMainWindow::AfterLoad(TDocumentSession& session) {
    // Loading switches automatic recalculation on again.
    RunOptions.AutoRecalculate = true;
    // After a load the recalculator takes the new kind's caption and the problems already told are
    // forgotten, so they can be reported again for this document.
    DocumentFormulas.Recalculator.SetCaption(session.Kind().KindTitle);
    DocumentFormulas.ForgetToldProblems();
    RefreshSymbolDisplay(session.Workbook(), SymbolsShown);
    // Pages are built before the icons, the check and autosave run, all of which read the loaded
    // workbook.
    ShowWorkbook();
    UpdateStatusIcons();
    RunStatementCheck();
    AutoSaveTimer.Start();
}

void TMainWindow::ShowWorkbook() {
    // Detach drops the grid editing's queue and draft before the pages they refer to are replaced;
    // Attach wires the new pages.
    GridEditing->Detach();
    const TKindInfo& kind = DocumentSession.Kind();
    WorkbookView->Show(DocumentSession.Workbook(), kind.StatementKind, kind.KindWord,
                       RunOptions.AutoFitColumns);
    GridEditing->Attach();
    // The grid's pop-up menu, the row-marker column's included, adds and removes rows and opens the
    // summing calculator, which a double click on a cell holding a list opens too.
    for (int index = 0; TSheetView* page = WorkbookView->Page(index); ++index) {
        // The pop-up menu shows the window's add-row, delete-row and summing-calculator actions,
        // so it enables them just as the menus do.
        page->setContextMenuPolicy(Qt::ActionsContextMenu);
        page->addActions(
            {Action(ECommand::AddRow), Action(ECommand::DeleteRow), Action(ECommand::SummingCalculator)});
        // Releasing a cell may jump to a note it references; see GoToNote.
        connect(page, &TSheetView::CellReleased, this,
                [this, index](const QModelIndex& cell, Qt::KeyboardModifiers modifiers) {
                    GoToNote(index, cell, modifiers);
                });
        connect(page->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { UpdateState(); });
        // The page asks the window whether a cell opens its own text window instead of the inline
        // editor.
        page->OpensOwnWindow = [this, index](const QModelIndex& cell) {
            return OpenCellTextWindow(index, cell);
        };
        // A double click on a cell with a sumator opens the calculator when that command is
        // available; on a non-editable cell it tries to unlock the formula; an editable cell is
        // left to the grid's own editor.
        connect(page, &TSheetView::doubleClicked, this, [this, index](const QModelIndex& cell) {
            const TCellProps* props =
                DocumentSession.Workbook().Sheet(index).FindProps(cell.column(), cell.row());
            if (props && !props->Sumator.empty() &&
                CommandAvailable(ECommand::SummingCalculator, CommandState()))
                RunCommand(&TMainWindow::SummingCalculatorCommand);
            else if (!props || !props->Editable)
                CellDoubleClicked(index, cell.column(), cell.row());
        });
    }
    // The new pages take the current lock, hiding-mode and selecting-only state for their edit
    // triggers.
    ApplyLock();
}

void TMainWindow::DocumentClosing() {
    // Timers stop first so that none fires against a workbook that is going away; the pages are
    // cleared last.
    AutoSaveTimer.Stop();
    CheckTimer.stop();
    FindingsDock->SetFindings({});
    GridEditing->Detach();
    WorkbookView->Clear();
}

void TMainWindow::RecalculateWorkbook(TDocumentSession& session) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor covers only the recalculation; the redraw and icons follow with the normal
    // cursor.
    const TRecalculator::TStableResult result = DocumentFormulas.RecalculateDocument();
    QGuiApplication::restoreOverrideCursor();
    GridEditing->RefreshAll();
    UpdateStatusIcons();
    // Only problems not yet told are shown, as one warning.
    if (const std::string untold = DocumentFormulas.UntoldProblems(result); !untold.empty())
        Prompts.Message(session.Kind().KindTitle, untold, TPrompts::EIcon::Warning);
}

void TMainWindow::ClearUndo() {
    DocumentFormulas.Undo.Clear();
}

void TMainWindow::CleanChanged(TDocumentSession&) {
    UpdateTitle();
}

void TMainWindow::CaptionChanged(TDocumentSession&) {
    UpdateTitle();
}

void TMainWindow::UpdateTitle() {
    const std::string& caption = DocumentSession.Caption();
    // The session's caption, or the program name when it has none; " *" marks a loaded document
    // with unsaved changes.
    QString title = ToQString(caption.empty() ? std::string(kProgramName) : caption);
    if (DocumentSession.HasDocument() && !DocumentSession.DocumentClean())
        title += QStringLiteral(" *");
    setWindowTitle(title);
}

TCommandState TMainWindow::CommandState() const {
    TCommandState state;
    state.Loaded = DocumentSession.HasDocument();
    state.Loading = DocumentSession.Loading();
    state.KindKnown = !DocumentSession.Kind().KindKey.empty();
    // Each sheet-dependent flag is false without a document or when the shown sheet index lies
    // outside the workbook.
    state.Locked = state.Loaded && StatementLocked(DocumentSession.Workbook());
    state.EditingMode = !SelectingOnly;
    state.SymbolsShown = SymbolsShown;
    const int current = WorkbookView->CurrentSheet();
    state.UserSheet = state.Loaded && current >= 0 && current < DocumentSession.Workbook().SheetCount() &&
                      DocumentSession.Workbook().Sheet(current).Usersheet;
    state.NoteSheet = state.Loaded && current >= 0 && current < DocumentSession.Workbook().SheetCount() &&
                      IsNoteName(DocumentSession.Workbook().Sheet(current).Name);
    state.HidingMode = HidingModeOn;
    state.SheetListShown = WorkbookView->ListShown();
    state.CanUndo = !DocumentFormulas.Undo.Empty();
    // The sumator flag is set only when there is a selected cell, and is false in hiding mode.
    if (const auto cell = SelectedCell())
        state.SumatorCell =
            !HidingModeOn && SumatorOpensOn(DocumentSession.Workbook().Sheet(std::get<0>(*cell)),
                                            std::get<1>(*cell), std::get<2>(*cell));
    return state;
}

void TMainWindow::UpdateState() {
    UpdateTitle();
    // A command may have changed figures, rows or the general data the checks read.
    if (DocumentSession.HasDocument() && !DocumentSession.Loading())
        CheckTimer.start();
    // The check timer restarts only when a document is loaded and not loading, so each UpdateState
    // pushes the check back by kCheckDelayMs.
    if (DocumentSession.HasDocument())
        StatusStripWidget->SetCompany(DocumentSession.Workbook().General.Firma);
    else
        StatusStripWidget->Clear();
    const TCommandState state = CommandState();
    for (const TCommandInfo& info : CommandTable()) {
        QAction* action = Action(info.Command);
        const bool available = CommandAvailable(info.Command, state);
        action->setEnabled(available);
        // Commands marked HiddenWhenUnavailable disappear instead of greying out.
        if (info.HiddenWhenUnavailable)
            action->setVisible(available);
        if (!info.Checkable)
            continue;
        const bool checked = CommandChecked(info.Command, state);
        action->setChecked(checked);
        // Checked commands with their own checked caption show it; all others keep the normal
        // caption.
        const std::string_view caption =
            checked && !info.CheckedCaption.empty() ? info.CheckedCaption : info.Caption;
        action->setText(ToQString(std::string(caption)));
    }
}

void TMainWindow::ExcelExportCommand() {
    // ConfirmOutput also returns false without a document, so the export needs no separate check
    // for one.
    if (!ConfirmOutput("eksport do Excela"))
        return;
    const TKindInfo& kind = DocumentSession.Kind();
    const bool imbalanceShown = QuestionBeforeOutputLists(FindingsDock->Findings(), "bilans");
    const TExcelExportCommand::TRun run =
        ExcelExport->Run(DocumentSession.Workbook(), kind.StatementKind, kind.KindTitle,
                         DocumentSession.CurrentFile(), !imbalanceShown);
    // The export can change the document, for example the sheets' Excel marks, so it is marked
    // modified and the view repainted.
    if (run.DocumentChanged) {
        DocumentSession.MarkModified();
        WorkbookView->update();
    }
}

void TMainWindow::BalanceCheckCommand() {
    if (!DocumentSession.HasDocument())
        return;
    const TBalanceCheck check =
        RunBalanceCheck(DocumentSession.Workbook(), DocumentSession.Kind().StatementKind, Prompts,
                        DocumentSession.Kind().KindTitle);
    // Only the imbalance icon is changed; the strip's other icons are kept.
    TStatusIcons icons = StatusStripWidget->Icons();
    icons.Unbalanced = !check.Balanced();
    StatusStripWidget->SetIcons(icons);
}

void TMainWindow::StatementCheckCommand() {
    if (!DocumentSession.HasDocument())
        return;
    RunStatementCheck();
    FindingsDock->show();
    FindingsDock->raise();
}

void TMainWindow::RunStatementCheck() {
    // Stops the timer so that a check already scheduled does not run again straight after this
    // one.
    CheckTimer.stop();
    if (!DocumentSession.HasDocument()) {
        FindingsDock->SetFindings({});
        return;
    }
    TCheckOptions options;
    const std::string& file = DocumentSession.CurrentFile();
    // The check gets the document's folder; an unsaved document passes none.
    if (!file.empty())
        options.DocumentFolder = std::filesystem::path(file).parent_path().string();
    std::vector<TCheckFinding> findings =
        CheckStatement(DocumentSession.Workbook(), DocumentSession.Kind().StatementKind, options);
    StatusStripWidget->SetCheckErrors(CountErrors(findings), CheckSummaryText(findings));
    FindingsDock->SetFindings(std::move(findings));
}

bool TMainWindow::ConfirmOutput(const std::string& output) {
    if (!DocumentSession.HasDocument())
        return false;
    RunStatementCheck();
    const std::optional<std::string> question = QuestionBeforeOutput(FindingsDock->Findings(), output);
    // With no question, or a Yes answer, the output goes ahead; No is the default answer, and
    // declining shows the findings instead.
    if (!question || Prompts.Ask(DocumentSession.Kind().KindTitle, *question, TPrompts::EButtons::YesNo,
                                 TPrompts::EAnswer::No, TPrompts::EIcon::Warning) == TPrompts::EAnswer::Yes)
        return true;
    FindingsDock->show();
    FindingsDock->raise();
    return false;
}

void TMainWindow::UpdateStatusIcons() {
    if (!DocumentSession.HasDocument())
        return;
    // The strip's current icons are passed in, so StatusIcons starts from them rather than from
    // nothing.
    StatusStripWidget->SetIcons(StatusIcons(DocumentSession.Workbook(), DocumentSession.Kind().StatementKind,
                                            StatusStripWidget->Icons()));
}

void TMainWindow::FindCommand() {
    // The find window is created once; its callbacks read the document and selection at call time,
    // so it follows later loads.
    if (!FindWindowPtr) {
        TFindTarget target;
        target.Workbook = [this]() -> const TWorkbook* {
            return DocumentSession.HasDocument() ? &DocumentSession.Workbook() : nullptr;
        };
        target.Selection = [this] {
            const int sheet = WorkbookView->CurrentSheet();
            const TSheetView* page = WorkbookView->Page(sheet);
            const QModelIndex cell = page ? page->currentIndex() : QModelIndex();
            // With no shown sheet or no current cell the search starts at sheet 0, column 0, row
            // 0.
            return TFindEntry{std::max(sheet, 0), cell.isValid() ? cell.column() : 0,
                              cell.isValid() ? cell.row() : 0};
        };
        target.GoTo = [this](const TFindEntry& entry) { GoToCell(entry.Sheet, entry.Col, entry.Row); };
        FindWindowPtr = new TFindWindow(std::move(target), this);
    }
    FindWindowPtr->show();
    FindWindowPtr->raise();
    FindWindowPtr->activateWindow();
}

void TMainWindow::GoToCell(int sheet, int col, int row) {
    TSheetView* page = WorkbookView->Page(sheet);
    // The jump is ignored when the page is missing, the sheet cannot be shown, or the cell lies
    // beyond the model's rows or columns.
    if (!page || !WorkbookView->GoToSheet(sheet) || row >= page->model()->rowCount() ||
        col >= page->model()->columnCount())
        return;
    const QModelIndex cell = page->model()->index(row, col);
    page->setCurrentIndex(cell);
    // The selection is reset to the single cell, so later commands see it as a one-cell selection.
    page->selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);
    page->scrollTo(cell);
    page->setFocus();
}

void TMainWindow::HidingModeCommand() {
    // Hiding mode toggles the panel and the view, and ApplyLock turns cell editing off while the
    // mode is on.
    HidingModeOn = !HidingModeOn;
    HidingPanelWidget->setVisible(HidingModeOn);
    WorkbookView->SetHidingMode(HidingModeOn);
    ApplyLock();
}

void TMainWindow::RunHidingAction(EHidingAction action, bool allSheets) {
    if (!DocumentSession.HasDocument() || StatementLocked(DocumentSession.Workbook()))
        return;
    TWorkbook& book = DocumentSession.Workbook();
    const int current = WorkbookView->CurrentSheet();
    bool changed = false;
    for (int index = 0; index < book.SheetCount(); ++index) {
        // One action on all sheets or on the shown sheet only; only sheets whose rows changed get
        // their heights fitted.
        if ((allSheets || index == current) && ApplyHidingAction(book.Sheet(index), action)) {
            WorkbookView->FitRows(index);
            changed = true;
        }
    }
    if (changed)
        DocumentSession.MarkModified();
    // Pages redraw and the state updates even when nothing changed.
    GridEditing->RefreshAll();
    UpdateState();
}

void TMainWindow::HideSelectedRowsCommand() {
    SetSelectedRowsHidden(true);
}

void TMainWindow::ShowSelectedRowsCommand() {
    SetSelectedRowsHidden(false);
}

void TMainWindow::SetSelectedRowsHidden(bool hidden) {
    const int index = WorkbookView->CurrentSheet();
    TSheetView* page = WorkbookView->Page(index);
    if (!page || !DocumentSession.HasDocument())
        return;
    std::set<int> rows;
    // Selected cells are reduced to distinct rows; without a selection the current cell's row is
    // used.
    for (const QModelIndex& cell : page->selectionModel()->selectedIndexes())
        rows.insert(cell.row());
    if (rows.empty() && page->currentIndex().isValid())
        rows.insert(page->currentIndex().row());
    TSheet& sheet = DocumentSession.Workbook().Sheet(index);
    bool changed = false;
    // The call comes before || so that every row is hidden or shown even after a change has
    // already been seen.
    for (const int row : rows)
        changed = (hidden ? HideRow(sheet, row) : ShowRow(sheet, row)) || changed;
    // Nothing is marked or redrawn when no row changed.
    if (!changed)
        return;
    DocumentSession.MarkModified();
    WorkbookView->FitRows(index);
    page->SheetModel()->Refresh();
}

void TMainWindow::PreviousSheetCommand() {
    WorkbookView->PreviousSheet();
}

void TMainWindow::NextSheetCommand() {
    WorkbookView->NextSheet();
}

void TMainWindow::ToggleSheetListCommand() {
    WorkbookView->SetListShown(!WorkbookView->ListShown());
}

void TMainWindow::NoteManagerCommand() {
    if (!DocumentSession.HasDocument())
        return;
    TWorkbook& book = DocumentSession.Workbook();
    const std::string& caption = DocumentSession.Kind().KindTitle;
    TNoteManager manager(book);
    // With no notes the dialog is not opened; a message says so.
    if (manager.Entries.empty()) {
        Prompts.Message(caption, "Sprawozdanie nie zawiera żadnej noty.", TPrompts::EIcon::Information);
        return;
    }
    TNoteManagerDialog dialog(manager, Prompts, caption, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int current = WorkbookView->CurrentSheet();
    // The shown sheet is remembered by address before Apply, so ShowMovedSheets can find it again
    // at its new index.
    const TSheet* shown = current >= 0 ? &book.Sheet(current) : nullptr;
    if (!manager.Apply())
        return;
    DocumentSession.MarkModified();
    // With no shown sheet, the first sheet is shown after the rebuild.
    ShowMovedSheets(shown ? *shown : book.Sheet(0));
}

void TMainWindow::MakeNoteCommand() {
    const int current = WorkbookView->CurrentSheet();
    if (!DocumentSession.HasDocument() || current < 0 || !DocumentSession.Workbook().Sheet(current).Usersheet)
        return;
    TWorkbook& book = DocumentSession.Workbook();
    // Returns the index of the resulting note sheet, which is shown afterwards.
    const int note = MakeNoteFromSheet(book, current);
    // Undo entries name the sheet by the name it no longer has.
    DocumentFormulas.Undo.Clear();
    // After the undo list is emptied the change is marked and the pages rebuilt.
    DocumentSession.MarkModified();
    ShowMovedSheets(book.Sheet(note));
}

void TMainWindow::ShowMovedSheets(const TSheet& shown) {
    TWorkbook& book = DocumentSession.Workbook();
    ShowWorkbook();
    // Note numbers in lists and headings follow the notes' new places.
    RecalculateWorkbook(DocumentSession);
    // The sheet is found by address after the rebuild, since notes may have moved.
    WorkbookView->GoToSheet(book.IndexOfSheet(&shown));
}

void TMainWindow::GoToNote(int sheetIndex, const QModelIndex& cell, Qt::KeyboardModifiers modifiers) {
    // Ctrl+click, hiding mode, loading and having no document all leave the click as a plain
    // selection.
    if (HidingModeOn || (modifiers & Qt::ControlModifier) || !DocumentSession.HasDocument() ||
        DocumentSession.Loading())
        return;
    const TWorkbook& book = DocumentSession.Workbook();
    const TSheet& sheet = book.Sheet(sheetIndex);
    const TCellProps* props = sheet.FindProps(cell.column(), cell.row());
    // Only cells with properties and non-empty text can lead to a note.
    if (!props || sheet.Cell(cell.column(), cell.row()).Text.empty())
        return;
    const std::vector<std::string> names = NoteReferenceNames(props->Formula);
    if (names.empty())
        return;
    int chosen = 0;
    // With several referenced notes the user chooses one; a single note is opened directly, and a
    // negative choice opens nothing.
    if (names.size() > 1) {
        TNoteChoiceDialog dialog(NoteChoiceEntries(book, names), this);
        dialog.exec();
        chosen = dialog.Chosen();
    }
    if (chosen >= 0)
        WorkbookView->GoToSheet(book.SheetIndex(names[static_cast<std::size_t>(chosen)]));
}

void TMainWindow::LockCommand() {
    // Nothing changes unless the lock was actually toggled.
    if (!DocumentSession.HasDocument() ||
        !ToggleStatementLock(DocumentSession.Workbook(), Prompts, DocumentSession.Kind().KindTitle))
        return;
    DocumentSession.MarkModified();
    ApplyLock();
    UpdateStatusIcons();
}

void TMainWindow::ApplyLock() {
    const bool locked = DocumentSession.HasDocument() && StatementLocked(DocumentSession.Workbook());
    // Cells take typing only when the statement is unlocked, hiding mode is off and the window is
    // not in selecting-only mode.
    GridEditing->SetEditingAllowed(!locked && !HidingModeOn && !SelectingOnly);
}

void TMainWindow::RestoreWindowGeometry() {
    const auto stored = Settings.Read(kSettingsGroup, kGeometryName);
    // A missing or unreadable stored geometry falls back to a 1000 by 700 window.
    if (!stored || !restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*stored))))
        resize(1000, 700);
}

void TMainWindow::SaveWindowGeometry() {
    // Stored base64-encoded so that it fits a text setting; RestoreWindowGeometry decodes it.
    Settings.Write(kSettingsGroup, kGeometryName, saveGeometry().toBase64().toStdString());
}

} // namespace bilvor
