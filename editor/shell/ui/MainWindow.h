#pragma once

#include "editor/base/TClock.h"
#include "editor/base/TProgress.h"
#include "editor/base/TPrompts.h"
#include "editor/base/TSettingsStore.h"
#include "editor/base/TShell.h"
#include "editor/editing/RowHiding.h"
#include "editor/output/DrawingSurface.h"
#include "editor/shell/CommandTable.h"
#include "editor/shell/DocumentHooks.h"
#include "editor/shell/DocumentSession.h"
#include "editor/shell/EditorFormulas.h"
#include "editor/shell/Options.h"
#include "editor/shell/ui/AutoSaveTimer.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class QAction;

namespace bilvor {

class TCellFormatting;
class TCellLinksWindow;
class TFormulaLocks;
struct TCellSelection;
class TFindWindow;
class TJPKexport;
class TFormatPalette;
enum class ESheetKey;
class TFormulaBarWidget;
class TRowOperations;
class TfrmInfo;
class THidingPanel;
class TStatusStrip;
class TExcelExportCommand;
class TFindingsDock;
class TGridEditing;
class TSheetView;
class TWorkbookView;

// Ports a test can replace; the main window makes Qt ones for those left empty.
struct TMainWindowPorts {
    TPrompts* Prompts = nullptr;
    TShell* Shell = nullptr;
    TProgress* Progress = nullptr;
};

// The editor's main window: the menu "Plik", the sheets of the open document, and the command line
// carried out when the window is first shown. The document itself lives in the session.
class TMainWindow : public QMainWindow, private TDocumentHooks {
    Q_OBJECT
public:
    TMainWindow(TSettingsStore& settings, std::vector<std::string> arguments, std::string editorFolder,
                TMainWindowPorts ports = {}, QWidget* parent = nullptr);
    ~TMainWindow() override;

    TDocumentSession& Session() { return DocumentSession; }
    TWorkbookView* View() const { return WorkbookView; }
    // Options that hold while the editor runs, and the automatic save of the open document.
    const TSessionOptions& SessionOptions() const { return RunOptions; }
    const TAutoSaveTimer& AutoSave() const { return AutoSaveTimer; }
    TEditorFormulas& Formulas() { return DocumentFormulas; }
    TFormulaBarWidget* FormulaBar() const { return FormulaBarWidget; }
    TStatusStrip* StatusStrip() const { return StatusStripWidget; }
    TFindingsDock* Findings() const { return FindingsDock; }
    THidingPanel* HidingPanel() const { return HidingPanelWidget; }
    TFindWindow* FindWindow() const { return FindWindowPtr; }
    TFormatPalette* FormatPalette() const { return Palette; }
    // Typing into cells is off while the palette is open or "Edycja/Zaznaczanie" is switched off.
    bool SelectionMode() const { return SelectingOnly; }
    // "Powiązania", nullptr until first shown.
    TCellLinksWindow* CellLinksWindow() const { return LinksWindow; }
    // The action of a command of the table; nullptr for one the window does not offer.
    QAction* Action(ECommand command) const;
    // The information window, nullptr until something was shown in it.
    TfrmInfo* Information() const { return Info; }

    // Carries out the command line; the window runs it once, right after it is first shown.
    void FirstActivation();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AfterLoad(TDocumentSession& session) override;
    void DocumentClosing() override;
    void RecalculateWorkbook(TDocumentSession& session) override;
    void ClearUndo() override;
    void CleanChanged(TDocumentSession& session) override;
    void CaptionChanged(TDocumentSession& session) override;

    // The menus and the tool bar, one action per row of the command table.
    void CreateCommands();
    // Runs a command of the menu unless a file is loading, then brings the window up to date.
    void RunCommand(void (TMainWindow::*command)());
    TCommandState CommandState() const;
    void OpenCommand();
    void SaveCommand();
    void SaveAsCommand();
    void CloseDocumentCommand();
    void ReturnToStartCommand();
    void ExitCommand();
    // "Ustawienia" > "Opcje".
    void OptionsCommand();
    void GeneralDataCommand();
    // "Drukuj...": the statement recalculated, laid out in pages, previewed, printed or written as PDF.
    void PrintCommand();
    // "Eksportuj do Excela".
    void ExcelExportCommand();
    // "Sprawozdanie finansowe" > "Porównaj sumę aktywów i pasywów".
    void BalanceCheckCommand();
    // "Sprawozdanie finansowe" > "Zablokuj sprawozdanie" / "Odblokuj sprawozdanie".
    void LockCommand();
    // "Sprawozdanie finansowe" > "Sprawdź sprawozdanie": the checks run and their list shown.
    void StatementCheckCommand();
    // Runs the checks on the open document into the list of findings and the status strip.
    void RunStatementCheck();
    // Before the statement leaves the program: the checks, and when they found errors the question
    // whether to go on; false when the user stops (the list of findings is then shown).
    bool ConfirmOutput(const std::string& output);
    // The lock, balance and formula-update icons of the status strip.
    void UpdateStatusIcons();
    // "Edycja" > "Znajdź...": the window is made once and kept.
    void FindCommand();
    void GoToCell(int sheet, int col, int row);
    // "Ukrywanie/odkrywanie wierszy": hidden rows shown highlighted, clicks hide and show rows.
    void HidingModeCommand();
    void RunHidingAction(EHidingAction action, bool allSheets);
    void HideSelectedRowsCommand();
    void ShowSelectedRowsCommand();
    void SetSelectedRowsHidden(bool hidden);
    void PreviousSheetCommand();
    void NextSheetCommand();
    void ToggleSheetListCommand();
    // "Zarządzanie notami": the notes' order, titles and split permission.
    void NoteManagerCommand();
    // "Zrób notę z tego arkusza": the user sheet shown becomes the next note.
    void MakeNoteCommand();
    // A click on a cell listing notes shows the note, or offers the notes of the list in "Wybór noty".
    void GoToNote(int sheetIndex, const QModelIndex& cell, Qt::KeyboardModifiers modifiers);
    // After the sheets moved or were renamed: pages and tree anew, every figure again, and the sheet
    // given shown.
    void ShowMovedSheets(const TSheet& shown);
    // Pages for every sheet of the open document, taking typing as the lock allows.
    void ShowWorkbook();
    // "Dodaj wiersz" and "Usuń wiersz" on the rows selected in the shown sheet.
    void AddRowCommand();
    void DeleteRowCommand();
    void ColumnPrintWidthCommand();
    // Runs a row operation on the bottom-right cell of the selection of the shown sheet; the operation
    // gives the row to select afterwards, 0 when nothing changed.
    void RunRowOperation(const std::function<int(TRowOperations&, const std::string&, int, int)>& operation);
    // The structure commands of the menu "e-Sprawozdanie".
    void SymbolsCommand();
    void IndentCheckCommand();
    void DirectAssignmentCommand();
    void ZestZmRepairCommand();
    // "Edycja" > "Cofnij" and "Formatowanie...", the sheet keys and "Edytor komórki".
    void UndoCommand();
    void FormatPaletteCommand();
    // "Edycja/Zaznaczanie" (also Ctrl+W in a sheet): editing mode or selection mode.
    void EditOrSelectCommand() { SetSelectionMode(!SelectingOnly); }
    void CreateFormatting();
    void SheetKey(ESheetKey key);
    void SetSelectionMode(bool on);
    void Formatted(TSheet* sheet, bool modified);
    // A double click on a cell that "Edytor komórki" edits opens it; false for any other cell.
    bool OpenCellTextWindow(int sheetIndex, const QModelIndex& cell);
    // "Przygotuj e-Sprawozdanie w formacie XML...": the checks, then the wizard, then the save.
    void ExportXmlCommand();
    void ExportInstructionsCommand();
    // The symbol assignment tool and its hidden commands (MainWindowAssignment.cpp).
    void AssignSymbolsCommand();
    void AssignmentInstructionsCommand();
    void ConvertSumsCommand();
    void UnlinkTaxNoteCommand();
    void TaxNoteInfoCommand();
    // Starts the tool as the symbol commands do: the micro-entity information for kind 4 without
    // symbols, the company name first, then the tool.
    void StartAssignment();
    void RunAssignmentTool();
    // "Komórka" > "Sumator" on the selected cell of the shown sheet.
    void SummingCalculatorCommand();
    // "Komórka" > "Pokaż powiązania komórki": what reads the selected cell, in a window that stays open
    // beside the sheets; choosing a cell there shows it.
    void CellLinksCommand();
    // "Komórka" > "Odblokuj komórkę do edycji" and "Przywróć formułę" on the selection of the shown sheet.
    void UnlockCellsCommand();
    void RestoreFormulasCommand();
    // Shows the current cell's formula again after a command changed it in place.
    void RefreshFormulaBar();
    // A double click on a cell of a page that takes no typing: a formula cell is unlocked.
    void CellDoubleClicked(int sheetIndex, int col, int row);
    // Runs an unlocking or restoring of formula cells on a sheet; the operation is told whether warnings
    // are on and says whether it changed the cells.
    void RunFormulaLocks(int sheetIndex, const TCellSelection& selection,
                         const std::function<bool(TFormulaLocks&, TSheet&, bool)>& operation);
    // "Arkusz" > "Pokaż odwołania do noty": the cells of other sheets that read the note shown.
    void NoteReferencesCommand();
    void ShowNoteReferences(int sheetIndex);
    // The rectangle around the selected cells of a page, or its current cell; nothing without either.
    static std::optional<TCellSelection> SelectedRectangle(const TSheetView& page);
    // The selected cell of the shown sheet: sheet index, column, row; nothing without one.
    std::optional<std::tuple<int, int, int>> SelectedCell() const;
    // After rows or symbols changed: the grid of the sheet anew, the figures of every page again.
    void RefreshAfterStructureChange(int sheetIndex, int selectRow);
    // The information window, made when first needed.
    TfrmInfo& InfoWindow();
    // Cells take typing exactly when the statement is not locked.
    void ApplyLock();
    // "new": the wizard of "Dane ogólne" completes the template just loaded.
    bool FillNewStatement(TDocumentSession& session) override;
    // "create": last year's file carried into the next period and saved under a new name, then the
    // wizard of "Dane ogólne" from its first page.
    bool CreateNextPeriod(TDocumentSession& session) override;
    // Runs "Dane ogólne" on the open document, as the wizard of a new statement or as the command;
    // true when the document changed.
    bool RunGeneralData(bool newStatement);

    // Caption and command availability after every command.
    void UpdateState();
    // The caption, with " *" while the document has unsaved changes.
    void UpdateTitle();
    void RestoreWindowGeometry();
    void SaveWindowGeometry();

    std::unique_ptr<TPrompts> OwnPrompts;
    std::unique_ptr<TShell> OwnShell;
    std::unique_ptr<TProgress> OwnProgress;
    TPrompts& Prompts;
    TShell& Shell;
    TProgress& Progress;
    TSettingsStore& Settings;
    TSystemClock Clock;
    TDocumentSession DocumentSession;
    TSessionOptions RunOptions;
    TPageSetup PageSetup; // paper, orientation and lpi of the print dialog while the editor runs
    TAutoSaveTimer AutoSaveTimer;
    TEditorFormulas DocumentFormulas;
    std::vector<std::string> Arguments;
    std::string EditorFolder;
    bool FirstShowPending = true;

    TWorkbookView* WorkbookView;
    TFormulaBarWidget* FormulaBarWidget;
    TGridEditing* GridEditing;
    TStatusStrip* StatusStripWidget;
    THidingPanel* HidingPanelWidget;
    TFindWindow* FindWindowPtr = nullptr;
    TJPKexport* ExportWizard = nullptr; // one window for every export of the run
    std::unique_ptr<TCellFormatting> Formatting;
    TFormatPalette* Palette = nullptr;
    bool SelectingOnly = false;
    TCellLinksWindow* LinksWindow = nullptr;
    bool PalettePlaced = false;
    TFindingsDock* FindingsDock;
    // Runs the checks again shortly after edits, once for a burst of them.
    QTimer CheckTimer;
    QTimer StatusTimer;
    bool HidingModeOn = false;
    std::unique_ptr<TExcelExportCommand> ExcelExport;
    std::map<ECommand, QAction*> Actions;
    // "Pokaż symbole struktury e-sprawozdania" is ticked; off whenever the editor starts.
    bool SymbolsShown = false;
    TfrmInfo* Info = nullptr;
};

} // namespace bilvor
