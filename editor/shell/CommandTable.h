#pragma once

#include <string_view>
#include <vector>

namespace bilvor {

// Every command of the editor's menus and tool bar. A command is listed here once its behaviour is
// built; the menus and the tool bar show exactly the commands of the table.
enum class ECommand {
    Open,
    Save,
    SaveAs,
    Close,
    Print,
    ExcelExport,
    ReturnToStart,
    Exit,
    Find,
    HidingMode,
    HideSelectedRows,
    ShowSelectedRows,
    PreviousSheet,
    NextSheet,
    ToggleSheetList,
    NoteManager,
    MakeNote,
    BalanceCheck,
    StatementCheck,
    Lock,
    GeneralData,
    Options,
    AddRow,
    DeleteRow,
    ColumnPrintWidth,
    Symbols,
    IndentCheck,
    DirectAssignment,
    ZestZmRepair,
    AssignSymbols,
    AssignmentInstructions,
    ConvertSums,
    UnlinkTaxNote,
    TaxNoteInfo,
    SummingCalculator,
    Undo,
    FormatPalette,
    EditOrSelect,
    CellLinks,
    UnlockCells,
    RestoreFormulas,
    NoteReferences,
    ExportXml,
    ExportInstructions,
};

// What decides whether a command can run.
struct TCommandState {
    bool Loaded = false;     // a document is open
    bool Loading = false;    // a file is being read: no command may touch the half-read document
    bool KindKnown = false;  // the editor runs for a statement kind (its settings exist)
    bool Locked = false;     // "SprawozdanieZamkniete" is "TAK"
    bool HidingMode = false; // "Ukrywanie/odkrywanie wierszy" is on
    bool SheetListShown = true;
    bool UserSheet = false;    // the sheet shown is one the user made
    bool SymbolsShown = false; // the structure symbols are shown beside the rows
    bool SumatorCell = false;  // the selected cell is one the summing calculator opens on
    bool CanUndo = false;      // the undo list holds an entry
    bool EditingMode = true;   // "Edycja/Zaznaczanie": the sheets take typing, not only selection
    bool NoteSheet = false;    // the sheet shown is a note
};

// Conditions a command needs, combined with "|".
enum ERequires : unsigned {
    kAlways = 0,
    kDocument = 1u << 0,    // a document is open
    kUnlocked = 1u << 1,    // the statement is not locked: the command changes its figures or rows
    kUserSheet = 1u << 2,   // the sheet shown is a user sheet
    kKind = 1u << 3,        // the editor runs for a kind
    kSumatorCell = 1u << 4, // the selected cell takes an amount from the summing calculator
    kUndoEntry = 1u << 5,   // something can be taken back
    kNoteSheet = 1u << 6,   // the sheet shown is a note
};

// A row of the table: where the command stands and when it can run.
struct TCommandInfo {
    ECommand Command;
    std::string_view Menu;     // caption of its menu, with "&" before the mnemonic
    std::string_view Caption;  // with "&" before the mnemonic
    std::string_view Shortcut; // key sequence in portable text ("Ctrl+S"), empty for none
    std::string_view ToolHint; // hint of its tool bar button; empty: not on the tool bar
    unsigned Requires;
    bool SeparatorBefore = false;
    bool Checkable = false;
    std::string_view CheckedCaption = {}; // caption while ticked, when it differs
    bool HiddenWhenUnavailable = false;   // shown only when it can run, instead of greyed
    bool Invisible = false;               // in no menu, run by its shortcut (maintenance commands)
};

// The rows in menu order; the menus follow in the order their first command appears.
const std::vector<TCommandInfo>& CommandTable();
const TCommandInfo& CommandInfo(ECommand command);

bool CommandAvailable(ECommand command, const TCommandState& state);
// Ticked state of a checkable command.
bool CommandChecked(ECommand command, const TCommandState& state);

} // namespace bilvor
