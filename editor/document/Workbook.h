#pragma once

#include "editor/base/Colour.h"
#include "editor/base/RareString.h"
#include "editor/document/DocumentVariables.h"
#include "editor/document/GeneralData.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bilvor {

// A cell whose formula reads another cell: sheet name, column, row.
struct TReference {
    std::string Sheet;
    int Col = 0;
    int Row = 0;
    friend bool operator==(const TReference&, const TReference&) = default;
};

enum class EAlignment { Left, Centre, Right };

struct TBorder {
    int Width = 0;
    TColour Colour = kColourBlack;
    friend bool operator==(const TBorder&, const TBorder&) = default;
};

// Properties of one cell; the file keys are named in the comments where they differ. Texts that few
// cells carry are kept out of line, so that a cell's properties stay small.
struct TCellProps {
    bool Merged = false;
    bool Fixed = false;
    bool PodstPr = false;
    bool HiddenRow = false;
    bool Base = false;
    bool CanAddCol = false; // row 1
    bool CanDelCol = false; // row 1
    char ColType = '0';     // row 1
    bool Times100 = false;
    bool DoRound = false;
    // Attributes a grid widget would keep; here they belong to the model.
    bool Bold = false;                       // CellBold
    EAlignment Alignment = EAlignment::Left; // CellAlignment
    bool Editable = false;                   // Edit
    bool NoPrint = false;                    // "Nie drukuj" mark, in memory only
    int CellFormat = 0;                      // 0 text, 1 amount, other number formats
    // What every recalculation reads of a cell comes first, so that a pass over a large statement
    // fetches as few cache lines of each cell as it can.
    std::vector<TReference> Dependents; // file key Ref (written only)
    std::string Formula;                // begins with "="; stored as a content line
    std::string Val;
    int NoteSel = 0;
    int MergLeft = 0;
    int MergTop = 0;
    int MergRight = 0;
    int MergBottom = 0;
    TColour CellColor = kColourGrid;
    TBorder Top;
    TBorder Bottom;
    TBorder Left;
    TBorder Right;
    int Indent = 0;
    int FixedIndent = -1;
    int TransferRow = -1; // column-1 cells, roll-forward; not stored
    std::string Text1;
    TRareString Hint; // the formula in display form
    TRareString Text2;
    TRareString Text3;
    TRareString Sumator;
    TRareString RemovedFormula; // not stored
    TRareString SavedFormula;
    TRareString JPKsymb;
    TRareString JPKtype;
    TRareString JPKnextsib;
    TRareString JPKpodstpraw;

    bool IsNumber() const { return CellFormat > 0; }
    const std::string& Text(int lang) const {
        return lang == 1 ? Text2.Str() : lang == 2 ? Text3.Str() : Text1;
    }
    void SetText(int lang, std::string text) {
        if (lang == 1)
            Text2 = std::move(text);
        else if (lang == 2)
            Text3 = std::move(text);
        else
            Text1 = std::move(text);
    }
    friend bool operator==(const TCellProps&, const TCellProps&) = default;
};

// The properties every cell starts with.
const TCellProps& DefaultCellProps();

// A cell's properties: none, the defaults shared by every cell that has changed none of them, or its
// own. Only a cell with its own properties may change them (TSheet::Props gives it a copy first), so
// that an empty grid costs one pointer per cell.
class TCellPropsSlot {
public:
    TCellPropsSlot() = default;
    TCellPropsSlot(const TCellPropsSlot& other)
        : Ptr(other.Owned() ? new TCellProps(*other.Ptr) : other.Ptr) {}
    TCellPropsSlot(TCellPropsSlot&& other) noexcept : Ptr(std::exchange(other.Ptr, nullptr)) {}
    TCellPropsSlot& operator=(TCellPropsSlot other) noexcept {
        std::swap(Ptr, other.Ptr);
        return *this;
    }
    ~TCellPropsSlot() { Reset(); }

    const TCellProps* get() const { return Ptr; }
    explicit operator bool() const { return Ptr != nullptr; }
    const TCellProps& operator*() const { return *Ptr; }
    const TCellProps* operator->() const { return Ptr; }
    bool Owned() const { return Ptr && Ptr != &DefaultCellProps(); }

    // Gives the cell the shared defaults when it has no properties.
    void Ensure() {
        if (!Ptr)
            Ptr = &DefaultCellProps();
    }
    // Replaces the properties with the shared defaults.
    void SetDefault() {
        Reset();
        Ptr = &DefaultCellProps();
    }
    // Returns own properties that equal the defaults to the shared ones.
    void Share() {
        if (Owned() && *Ptr == DefaultCellProps())
            SetDefault();
    }
    // The cell's own properties, copied from the shared defaults (or made) first when needed.
    TCellProps& Own() {
        if (!Owned())
            Ptr = new TCellProps(Ptr ? *Ptr : DefaultCellProps());
        return *const_cast<TCellProps*>(Ptr);
    }
    void Reset() {
        if (Owned())
            delete Ptr;
        Ptr = nullptr;
    }

private:
    const TCellProps* Ptr = nullptr;
};

// Display text plus properties.
struct TCell {
    std::string Text;
    TCellPropsSlot Props;
};

struct TMergeRange {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Empty = true;
};

// One grid sheet. Row 0 and column 0 are hidden headers, row 1 holds the column properties,
// column 1 the row markers, the last column is the right margin.
class TSheet {
public:
    static constexpr int kDefaultRowHeight = 24;
    static constexpr int kDefaultColWidth = 64;
    static constexpr int kMarkerWidth = 15;

    std::string Name;
    bool Enabled = true;
    bool Hidden = false;
    bool Usersheet = false;
    bool Print = true;
    bool Export2Excel = true;
    std::string SheetComment;
    std::vector<int> ColWidths;
    std::vector<int> RowHeights;
    std::vector<int> MinColWidths;
    std::vector<int> MaxColWidths;
    // Not stored:
    std::string NoteLabel;        // "Nota " + number, for note sheets
    std::string ReferencedSheets; // upper-case names of sheets read by this sheet's formulas, each + ";"
    int NextSheet = -1;
    bool LaidOut = false;
    bool Removed = false;

    int Columns() const { return Cols; }
    int Rows() const { return RowCount; }
    // Resizing keeps the cells that remain inside the grid.
    void SetColumns(int columns);
    void SetRows(int rows);

    bool Contains(int col, int row) const { return col >= 0 && row >= 0 && col < Cols && row < RowCount; }
    // Throws std::out_of_range outside the grid.
    TCell& Cell(int col, int row);
    const TCell& Cell(int col, int row) const;
    // Properties of a cell to change, created with the defaults when missing; the cell gets a copy
    // of its own.
    TCellProps& Props(int col, int row);
    // Properties of a cell to read, the shared defaults given to it when it has none.
    const TCellProps& ReadProps(int col, int row);
    // Properties when present, else nullptr.
    const TCellProps* FindProps(int col, int row) const;
    // The cell's own properties, nullptr when it has none or only the shared defaults: for passes that
    // change cells only where something differs from the defaults.
    TCellProps* OwnProps(int col, int row);

    // Makes the cells of the rectangle one merged area whose base is its top-left cell.
    void MergeCells(int left, int top, int right, int bottom);
    // The merged range a cell belongs to, or an empty range.
    TMergeRange MergedRange(int col, int row) const;
    // Text shown for a text cell in a language: the base cell's for merged cells, Val for a formula.
    std::string DisplayText(int col, int row, int lang) const;
    // Stores a text cell's text in a language; in a merged range the other cells' texts of that
    // language are cleared and the base cell receives it.
    void SetText(int col, int row, int lang, const std::string& text);

    // Sets min/max widths from the row-1 column types and brings the widths inside them.
    void ApplyColumnTypes();

    // Inserts empty rows/columns before index (cells move down/right); removes them likewise.
    void InsertRows(int before, int count);
    void RemoveRows(int first, int count);
    void InsertColumns(int before, int count);
    void RemoveColumns(int first, int count);

private:
    std::size_t Index(int col, int row) const { return static_cast<std::size_t>(row) * Cols + col; }
    // The hidden header row shows the column letters, the header column the row numbers.
    void LabelHeaders();
    int Cols = 0;
    int RowCount = 0;
    std::vector<TCell> Cells; // row-major
};

// Print options stored in the document (keys "Pr…").
struct TPrintOptions {
    int PrPoczStr = 1;
    bool PrDrukujNumer = true;
    bool PrDrukujNazwe = true;
    bool PrDrukujPieczec = false;
    bool PrDuzaPieczec = false;
    bool PrDziel = true;
    bool PrSkrajne = true;
    int PrIleSkrajnych = 3;
    std::string PrNazwaCzcionki = "Arial";
    int PrRozmiarCzionki = 8;
    bool PrRozmiarTakiSam = false;
    bool PrPelneZlote = false;
    bool PrFormatKsiegowy = false;
    bool PrDrukujTysiace = false;
    int PrMargLewy = 15;
    int PrMargPrawy = 10;
    int PrMargGorny = 13;
    int PrMargDolny = 13;
    bool PrPokazMarginesy = true;
    bool PrPokazMarginesyDrukarki = true;
};

// Keys of the roll-forward marks, in the order the file writes them.
const std::array<const char*, 26>& RollForwardKeys();

// Hash and equality of sheet names without case, as EqualsNoCase compares them.
struct TSheetNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
};
struct TSheetNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// The statement document.
class TWorkbook {
public:
    std::vector<std::unique_ptr<TSheet>> Sheets;
    GeneralData General;
    DocumentVariables Variables;
    int LangID = 0;
    bool ZGroszami = true;
    bool ColsProperties = false;
    std::set<int> ChosenNotes;
    std::array<std::string, 26> RollForwardFlags; // in the order of RollForwardKeys(), lower-cased
    std::string ArkuszeHeader;
    std::string ArkuszeFooter;
    std::string NieDzielArkusza;
    TPrintOptions PrintOptions;
    std::vector<std::string> ExportData;
    int FileVersion = 0;

    int SheetCount() const { return static_cast<int>(Sheets.size()); }
    TSheet& Sheet(int index) { return *Sheets.at(static_cast<std::size_t>(index)); }
    const TSheet& Sheet(int index) const { return *Sheets.at(static_cast<std::size_t>(index)); }
    TSheet& AddSheet(const std::string& name);
    // Inserts an empty sheet before the sheet at index (at the end for SheetCount()).
    TSheet& InsertSheet(int index, const std::string& name);
    void RemoveSheet(int index);
    // Formulas that name the sheet are not rewritten here.
    void RenameSheet(int index, const std::string& name);

    // Lookups by name go through an index of the names kept with the workbook. Sheets added,
    // removed or renamed through Sheets and TSheet::Name directly are noticed as well: a count that
    // changed or a name that no longer matches sends the lookup back to the sheets themselves.
    // The last sheet whose name equals name without case, or nullptr.
    TSheet* FindSheet(std::string_view name);
    const TSheet* FindSheet(std::string_view name) const;
    // Index of the first sheet whose name equals name without case, or -1.
    int SheetIndex(std::string_view name) const;
    // Index of the last sheet whose name equals name without case, or -1.
    int LastSheetIndex(std::string_view name) const;
    // Position of a sheet of this workbook, -1 for any other.
    int IndexOfSheet(const TSheet* sheet) const;

    // Appends a dependent unless the same one is there.
    static void AddDependent(TCellProps& props, const TReference& ref);

    // Renumbers the next-sheet links.
    void LinkSheets();
    // Labels the note sheets "Nota 1", "Nota 2", … in sheet order, those in the statement first, so
    // that every label is unique and notes left out of the statement come last.
    void NumberNotes();
    // Sets the shown text of every text cell to its text in the current language.
    void RefreshTextCells();
    // After a load: every cell gets properties (the shared defaults where it has none), marker and header
    // sizes are set, links renumbered.
    void PrepareSheets();

    // Empties the workbook and resets everything to the defaults of an empty document.
    void Clear();

private:
    struct TNamePositions {
        int First = -1;
        int Last = -1;
    };
    struct TSheetIndex {
        std::unordered_map<std::string, TNamePositions, TSheetNameHash, TSheetNameEqual> ByName;
        std::unordered_map<const TSheet*, int> ByAddress;
        std::size_t Count = static_cast<std::size_t>(-1); // sheets when built; never at first
    };
    // The positions of name, checked against the sheets; nothing when no sheet has that name.
    const TNamePositions* NamePositions(std::string_view name) const;
    void Reindex() const;
    mutable TSheetIndex Index;
};

// True when the name begins with "nota_", without case.
bool IsNoteName(const std::string& name);

// The financial-ratio sheets of the analysis: drawn with a rule under every fifth row, and their
// figures, being quotients rather than money, keep two decimals in every amount mode.
bool IsRatioSheet(std::string_view name);

// Column letters in bijective base 26: 1 = "A", 26 = "Z", 27 = "AA".
std::string ColumnLetters(int col);
// Column of the letters (either case), 0 when they are not letters.
int ColumnFromLetters(const std::string& letters);

// Title shown for a sheet in the sheet list and on tabs. isFirstSheet and noteLabel serve the
// tax-note sheets, whose title begins with their note label.
std::string SheetTitle(const std::string& name, const std::string& noteLabel, bool isFirstSheet);
// The title of a sheet of a statement of the kind ("1", "3", "4", "5" …): a note is listed under its
// label and its own title (cell B3), so that every note reads as its heading does; the single profit
// and loss account of a non-governmental organisation has no variant.
std::string SheetTitle(const TSheet& sheet, bool isFirstSheet, const std::string& statementKind);

} // namespace bilvor
