#pragma once

#include "editor/document/Workbook.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// The symbol assignment lays the statement sheets beside the structure catalog of their kind, pairs
// the rows by their descriptions, lets the user correct the pairing sheet by sheet, gives symbols to
// rows the catalog does not know, and writes symbols, levels and types into the sheets.

inline constexpr const char* kAssignmentError = "#BŁĄD!";
inline constexpr const char* kDetailType = "TKwotyPozycjiSprawozdania";
// Background of a description whose level jumps more than one below the row above.
inline constexpr TColour kLevelJumpColour = 11119071;
inline constexpr const char* kLevelJumpWarning =
    "UWAGA: należy skorygować wcięcia w pozycjach wyróżnionych kolorem czerwonym. Użyj przycisków "
    "\"zmniejsz wcięcie\" i \"zwiększ wcięcie\"";
inline constexpr const char* kCannotAccept =
    "Popraw błędy aby móc zaakceptować. Należy zmienić wcięcie w pozycjach wyróżnionych czerwonym tłem oraz "
    "w tych, gdzie w kolumnie symbol znajduje się zapis \"#BŁĄD!\".";
inline constexpr const char* kCatalogTooShort = "Polecenie niedostępne dla tej wersji sprawozdania";

// True when a catalog description a and a sheet description b name the same position: compared
// without case, blanks, punctuation and the sheet's label ("A)", "I.", "1.", "–"), or by their
// letters alone. Leniently an empty text matches anything.
bool MatchNames(std::string_view a, std::string_view b, bool lenient);

// Levels are written into the grid's texts as leading groups of four blanks.
int TextLevel(std::string_view text);
std::string WithLevel(std::string_view text, int level);

// One row of the assignment grid: a catalog entry (columns 0, 1, 3, 4) beside a sheet row (column 2).
struct TAssignmentRow {
    std::string Symbol;      // column 0: the catalog's or the given symbol, or "#BŁĄD!"
    std::string Catalog;     // column 1: catalog description with its level; empty: no catalog entry
    std::string User;        // column 2: sheet description with its level; blank: the sheet lacks it
    std::string Type;        // column 3
    std::string NextSibling; // column 4
    int SheetRow = -1;       // the sheet row of column 2; it moves with column 2
    bool Matched = false;    // green when the two descriptions match, red otherwise
    bool LevelJump = false;  // column 2 on light red

    bool HasCatalog() const;
    bool HasUser() const;
};

// A sheet the tool offers: its section name (the sheet's name) and the name the user sees.
struct TAssignmentSheet {
    std::string Name;
    std::string FriendlyName;
    bool Checked = false;
};

std::string AssignmentFriendlyName(std::string_view sheetName);

// The sheets whose sections the user list holds, in its order, for a statement kind.
std::vector<std::string> AssignmentSheetNames(std::string_view statementKind);

// The sheet side of the tool: a section per existing sheet of the kind, the rows it came from beside
// each position line.
struct TUserSection {
    std::string Name;
    std::vector<std::string> Lines; // position lines, without markers
    std::vector<int> Rows;          // the sheet row of each line
};
std::vector<TUserSection> BuildUserSections(const TWorkbook& workbook, std::string_view statementKind);

// The state of the tool between its start and the user's acceptance. Free of any window, so that
// its rules can be run and tested alone.
class TSymbolAssignment {
public:
    enum class EPage { SheetList, Grid, Final };

    // False, with kCatalogTooShort in error, when the catalog has 9 lines or fewer.
    bool Start(const std::vector<std::string>& catalogLines, std::vector<TUserSection> userSections,
               const TWorkbook& workbook, std::string& error);

    const std::vector<TAssignmentSheet>& Sheets() const { return SheetList; }
    // The sheets used in the statement stay checked.
    void SetChecked(int index, bool checked);
    bool SheetLocked(int index) const;

    EPage Page() const { return CurrentPage; }
    int CurrentSheet() const { return Current; }
    // "Dalej" on the sheet list: the first checked sheet (unchecked ones before it accepted as they
    // stand), or the final page.
    void Begin();
    // "Dalej" on a grid: an error message and no move while the grid has errors.
    std::string AcceptCurrent();
    // "Wstecz" on a grid or on the final page.
    void Back();

    // The grid of the sheet shown.
    std::vector<TAssignmentRow>& Grid() { return Rows; }
    const std::vector<TAssignmentRow>& Grid() const { return Rows; }
    // The status-bar warning of the last level check; empty when no level jumps.
    const std::string& Warning() const { return StatusWarning; }

    // Grid operations on the current sheet; col is the grid column (1 catalog, 2 sheet).
    bool CanMoveUp(int col, int row) const;
    void MoveUp(int col, int row);
    void MoveDown(int col, int row);
    bool CanOutdent(int col, int row) const;
    bool CanIndent(int col, int row) const;
    void Outdent(int row);
    void Indent(int row);
    void RestoreInitial();
    // The level check the window runs three seconds after the last move.
    void TidyLevelsNow() { TidyLevels(false); }

    // Fills the grid of a sheet from the catalog and the sheet alone (no alignment yet).
    void Fill(const std::string& sheetName);
    void AutoAlign();
    void TidyLevels(bool byButtons);
    void Colour();
    void AssignUserSymbols();
    void DeleteEmptyRows();
    void Store();

    bool IsAccepted(const std::string& sheetName) const { return Accepted.count(sheetName) > 0; }
    // The stored grid of a sheet; empty when the tool holds none.
    const std::vector<TAssignmentRow>* Stored(const std::string& sheetName) const;
    // True when a stored grid has a "#BŁĄD!" symbol or a level jump.
    static bool HasErrors(const std::vector<TAssignmentRow>& rows);

private:
    void ShowSheet(int index);
    int NextChecked(int from) const;
    int PreviousChecked(int from) const;
    void InsertGap(int col, int row);
    void RemoveGap(int col, int row);

    std::vector<std::string> Catalog;
    std::map<std::string, TUserSection> UserSections;
    std::vector<TAssignmentSheet> SheetList;
    std::map<std::string, std::vector<TAssignmentRow>> Stores;
    std::set<std::string> Accepted;
    std::set<std::string> EnabledSheets;
    std::vector<TAssignmentRow> Rows;
    std::string StatusWarning;
    EPage CurrentPage = EPage::SheetList;
    int Current = -1;
};

// Inserts a plain row after a sheet row (without widening sums) and returns the new row's number,
// 0 when none was added.
using TInsertRowAfter = std::function<int(TSheet& sheet, int row)>;

// Writes the grid of a sheet into it: the catalog positions the sheet lacks are inserted as rows
// with the catalog's description, then every row receives its symbol, level and type. False, with
// a message, when a row could not be inserted.
bool WriteBack(TSheet& sheet, std::vector<TAssignmentRow> rows, const TInsertRowAfter& insertRowAfter,
               std::string& error);

// Writes every accepted sheet in the fixed order of the statement. False with a message as above.
bool WriteAcceptedSheets(TWorkbook& workbook, const TSymbolAssignment& tool,
                         const TInsertRowAfter& insertRowAfter, std::string& error);

// Rewrites every SUM call of the formulas on the structure sheets as the sum of its cells, so that
// rows inserted later join it by the structure rules. Calls that cannot be spelled out cell by cell
// (ranges over more than one column, ranges upside down) are left as they are. The number of
// formulas changed; the caller recalculates.
int ConvertSumFormulas(TWorkbook& workbook, const std::function<void(const std::string&)>& progress = {});
// One formula as the conversion rewrites it.
std::string ConvertSumFormula(std::string_view formula);

// The income-tax note sheet that a statement kind must carry after the assignment ("nota_158",
// "nota_99", "nota_099"); empty for other kinds.
std::string RequiredTaxNote(std::string_view statementKind);
// The note whose references are removed when the tax note is missing ("nota_039", "nota_098");
// empty when none.
std::string ReplacedTaxNote(std::string_view statementKind);
// The first existing enabled tax note of the kind, for the information text; nullptr when none.
const TSheet* FirstTaxNote(const TWorkbook& workbook, std::string_view statementKind);

// Every cell whose formula reads the note loses its formula, keeps its value and becomes a white
// editable cell. The number of cells changed; the caller rebuilds the dependents and recalculates.
int RemoveNoteReferences(TWorkbook& workbook, std::string_view note);

// What applying the tool's result needs from the editor around it.
class TAssignmentHost {
public:
    virtual ~TAssignmentHost() = default;
    // Writes the document as it stands into the backup file, leaving its own file, its undo list and
    // its changed state as they are. False with a message when it could not.
    virtual bool WriteBackup(const std::string& path, std::string& error) = 0;
    virtual int InsertRowAfter(TSheet& sheet, int row) = 0;
    virtual void Status(const std::string& text) = 0;
    // Rebuilds the dependents and recalculates the workbook.
    virtual void Recalculate() = 0;
    virtual void MarkChanged() = 0;
    virtual void Message(const std::string& text) = 0;
    // Saves the document to its file; false when it was not saved.
    virtual bool Save() = 0;
    // Closes the document when it may be closed, starts the start window and ends the editor.
    virtual void CloseAndReturnToStart() = 0;
};

// The backup written before the first assignment: the document's path with "_kopia zapasowa.spf"
// in place of its extension.
std::string AssignmentBackupPath(const std::string& documentPath);
inline constexpr const char* kReopenNotice =
    "Niektóre zmiany zostaną wprowadzone przy ponownym otwarciu pliku ze "
    "sprawozdaniem. Sprawozdanie zostanie teraz zapisane i zamknięte.";
inline constexpr const char* kNoBackupWithoutFile =
    "Sprawozdanie nie zostało jeszcze zapisane w pliku, więc kopia zapasowa nie zostanie utworzona.";

// Applies the accepted sheets: backup, symbols written back, sums spelled out, and, when the kind's
// income-tax note is missing, the references to the old note removed and the document saved and
// closed so that the note is added when it is opened again. An error stops it before the
// workbook changes (a backup that cannot be written) or reports a row that could not be inserted.
std::string ApplyAssignment(TWorkbook& workbook, std::string_view statementKind,
                            const std::string& documentPath, const TSymbolAssignment& tool,
                            TAssignmentHost& host);

// The automatic assignment for batch work: every sheet aligned as the tool aligns it on opening and
// accepted as it stands.
struct TAutomaticAssignment {
    bool Written = false;
    std::string Error;                  // a catalog that cannot be read, a row not inserted
    std::vector<std::string> Errors;    // rows with "#BŁĄD!" or a level jump: nothing is written
    std::vector<std::string> Unmatched; // pairs whose descriptions differ, rows the catalog lacks
};
TAutomaticAssignment AssignSymbolsAutomatically(TWorkbook& workbook, std::string_view statementKind,
                                                const std::string& catalogPath,
                                                const TInsertRowAfter& insertRowAfter);

} // namespace bilvor
