/*
 * Holds the statement document's model: a workbook owning its sheets, each a row-major grid of
 * cells whose properties stay the shared defaults until first changed. Edits go through TSheet,
 * which keeps the cell vector, the width and height vectors and the header labels in step on every
 * resize, insert and removal. TWorkbook finds sheets by name without case through a mutable index.
 * That index is rebuilt lazily whenever its recorded sheet count or a stored name no longer
 * matches the sheets. After a load, PrepareSheets gives every cell properties and sets header and
 * marker sizes, and NumberNotes and RefreshTextCells derive labels and shown texts. Free functions
 * map column letters and give sheet titles.
 */
#include "editor/document/Workbook.h"

#include "editor/base/Text.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace bilvor {

// Rebuilds the row-major vector, since a new width changes where every row starts; cells in
// columns past the new width are dropped. Example: going from 4 to 3 columns keeps columns 0 to 2
// of each row, and going from 3 to 5 adds two empty columns at the right.
void TSheet::SetColumns(int columns) {
    // A negative count acts as zero.
    columns = std::max(columns, 0);
    if (columns == Cols)
        return;
    std::vector<TCell> cells(static_cast<std::size_t>(columns) * RowCount);
    const int keep = std::min(columns, Cols);
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < keep; ++c)
            cells[static_cast<std::size_t>(r) * columns + c] = std::move(Cells[Index(c, r)]);
    Cells = std::move(cells);
    Cols = columns;
    // New columns get the default width and the 0 to 1000 width bounds; a shrink trims all three
    // width vectors to the new count.
    ColWidths.resize(columns, kDefaultColWidth);
    MinColWidths.resize(columns, 0);
    MaxColWidths.resize(columns, 1000);
    LabelHeaders();
}

// The width stays, so each row keeps its place in the row-major vector: growing appends empty
// rows, and shrinking cuts the last ones.
void TSheet::SetRows(int rows) {
    rows = std::max(rows, 0);
    Cells.resize(static_cast<std::size_t>(rows) * Cols);
    RowCount = rows;
    RowHeights.resize(rows, kDefaultRowHeight);
    LabelHeaders();
}

// Only the texts of row 0 and column 0 are written, and cell (0,0) stays as it was. Example:
// column 28 gets "AB", and row 7 gets "7".
void TSheet::LabelHeaders() {
    if (RowCount == 0 || Cols == 0)
        return;
    for (int c = 1; c < Cols; ++c)
        Cells[Index(c, 0)].Text = ColumnLetters(c);
    for (int r = 1; r < RowCount; ++r)
        Cells[Index(0, r)].Text = std::to_string(r);
}

TCell& TSheet::Cell(int col, int row) {
    if (!Contains(col, row))
        throw std::out_of_range("cell (" + std::to_string(col) + "," + std::to_string(row) +
                                ") outside the sheet");
    return Cells[Index(col, row)];
}

const TCell& TSheet::Cell(int col, int row) const {
    // Shares the bounds check and its exception with the non-const overload.
    return const_cast<TSheet*>(this)->Cell(col, row);
}

// One instance serves the whole program; TCellPropsSlot tells shared from own properties by
// comparing against its address.
const TCellProps& DefaultCellProps() {
    static const TCellProps defaults;
    return defaults;
}

TCellProps& TSheet::Props(int col, int row) {
    // The first change to a cell allocates its copy of the defaults; later calls return that same
    // object.
    return Cell(col, row).Props.Own();
}

const TCellProps& TSheet::ReadProps(int col, int row) {
    TCellPropsSlot& props = Cell(col, row).Props;
    // Points an empty slot at the shared defaults, so reading never allocates.
    props.Ensure();
    return *props;
}

const TCellProps* TSheet::FindProps(int col, int row) const {
    if (!Contains(col, row))
        return nullptr;
    // Null for a cell whose slot is still empty, as before PrepareSheets runs.
    return Cells[Index(col, row)].Props.get();
}

TCellProps* TSheet::OwnProps(int col, int row) {
    // A cell holding only the shared defaults gives nullptr, so a pass can skip it without
    // copying.
    if (!Contains(col, row) || !Cells[Index(col, row)].Props.Owned())
        return nullptr;
    return &Cells[Index(col, row)].Props.Own();
}

// Every cell of the rectangle receives its own properties holding the whole range, so any of them
// can find the base. The rectangle must lie in the grid: Props throws std::out_of_range at the
// first cell outside it.
void TSheet::MergeCells(int left, int top, int right, int bottom) {
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            TCellProps& p = Props(c, r);
            p.Merged = true;
            // Only the top-left cell is the base; merging a cell again overwrites its earlier
            // range.
            p.Base = c == left && r == top;
            p.MergLeft = left;
            p.MergTop = top;
            p.MergRight = right;
            p.MergBottom = bottom;
        }
}

TMergeRange TSheet::MergedRange(int col, int row) const {
    const TCellProps* props = FindProps(col, row);
    // A default range has Empty set; a merged cell's range, whatever its bounds, has it cleared.
    if (!props || !props->Merged)
        return {};
    return {props->MergLeft, props->MergTop, props->MergRight, props->MergBottom, false};
}

// Example: in a range based at (2,5), cell (4,5) shows the text of (2,5) in the requested
// language, or its Val when (2,5) holds a formula.
std::string TSheet::DisplayText(int col, int row, int lang) const {
    const TCellProps* props = FindProps(col, row);
    if (props && props->Merged && !props->Base && Contains(props->MergLeft, props->MergTop)) {
        // One step to the base cell only: merge bounds of a damaged file may point in a circle.
        col = props->MergLeft;
        row = props->MergTop;
        props = FindProps(col, row);
    }
    // A cell without properties shows its stored text; outside the grid the result is empty.
    if (!props)
        return Contains(col, row) ? Cell(col, row).Text : std::string();
    // A formula cell shows its computed value whatever the language.
    if (!props->Formula.empty())
        return props->Val;
    return props->Text(lang);
}

// Example: setting language 1 on (4,5) in a range based at (2,5) clears Text2 of every cell in the
// range, then writes the text on (2,5) only.
void TSheet::SetText(int col, int row, int lang, const std::string& text) {
    TCellProps& props = Props(col, row);
    if (props.Merged) {
        const TMergeRange range = MergedRange(col, row);
        // Bounds read from a damaged file may lie far outside the grid.
        for (int r = std::max(range.Top, 0); r <= std::min(range.Bottom, RowCount - 1); ++r)
            for (int c = std::max(range.Left, 0); c <= std::min(range.Right, Cols - 1); ++c)
                Props(c, r).SetText(lang, {});
        // When the base lies outside the grid, the text falls through to the cell that was asked
        // for.
        if (Contains(range.Left, range.Top)) {
            Props(range.Left, range.Top).SetText(lang, text);
            return;
        }
    }
    props.SetText(lang, text);
}

void TSheet::ApplyColumnTypes() {
    // Columns 0, 1 and the last are the header, the markers and the right margin, so they keep
    // their widths. ColWidths, MinColWidths and MaxColWidths must hold an entry per column, as
    // SetColumns and the insert and remove methods keep them.
    for (int c = 2; c <= Cols - 2; ++c) {
        const TCellProps* props = FindProps(c, 1);
        // A column with no row-1 properties is handled as type '0', which pins its width to 0.
        const char type = props ? props->ColType : '0';
        int minimum = -1;
        int maximum = -1;
        switch (type) {
        case '#':
            minimum = maximum = 280;
            break;
        case '$':
            minimum = maximum = 140;
            break;
        case '0':
            minimum = maximum = 0;
            break;
        case 'n':
            minimum = maximum = 75;
            break;
        case 't':
            // Only 't' gives a range: a width of 64 becomes 200, while one of 500 stays.
            minimum = 200;
            maximum = 1000;
            break;
        default:
            break;
        }
        // Unknown types leave the column's bounds and width untouched.
        if (minimum < 0)
            continue;
        MinColWidths[c] = minimum;
        MaxColWidths[c] = maximum;
        ColWidths[c] = std::clamp(ColWidths[c], minimum, maximum);
    }
}

// Rows are contiguous in the row-major vector, so inserting count times Cols empty cells at the
// start of row before shifts the later rows down. A before equal to Rows() appends, and the new
// cells have no properties.
void TSheet::InsertRows(int before, int count) {
    if (count <= 0 || before < 0 || before > RowCount)
        return;
    Cells.insert(Cells.begin() + static_cast<std::ptrdiff_t>(Index(0, before)),
                 static_cast<std::size_t>(count) * Cols, TCell());
    RowHeights.insert(RowHeights.begin() + before, count, kDefaultRowHeight);
    RowCount += count;
    LabelHeaders();
}

void TSheet::RemoveRows(int first, int count) {
    if (count <= 0 || first < 0 || first >= RowCount)
        return;
    // Clamped to the rows that exist: first 8 with count 5 on 10 rows removes 2.
    count = std::min(count, RowCount - first);
    Cells.erase(Cells.begin() + static_cast<std::ptrdiff_t>(Index(0, first)),
                Cells.begin() + static_cast<std::ptrdiff_t>(Index(0, first + count)));
    RowHeights.erase(RowHeights.begin() + first, RowHeights.begin() + first + count);
    RowCount -= count;
    LabelHeaders();
}

// Every row's stride changes, so cells are moved into a new vector, and a column at or after
// before moves right by count. Example: with 5 columns, before 2 and count 1, old column 2 becomes
// column 3.
void TSheet::InsertColumns(int before, int count) {
    if (count <= 0 || before < 0 || before > Cols)
        return;
    const int columns = Cols + count;
    std::vector<TCell> cells(static_cast<std::size_t>(columns) * RowCount);
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < Cols; ++c)
            cells[static_cast<std::size_t>(r) * columns + (c < before ? c : c + count)] =
                std::move(Cells[Index(c, r)]);
    Cells = std::move(cells);
    Cols = columns;
    ColWidths.insert(ColWidths.begin() + before, count, kDefaultColWidth);
    MinColWidths.insert(MinColWidths.begin() + before, count, 0);
    MaxColWidths.insert(MaxColWidths.begin() + before, count, 1000);
    LabelHeaders();
}

// Cells of the removed columns stay in the old vector and are destroyed with it; the columns past
// them move left by count.
void TSheet::RemoveColumns(int first, int count) {
    if (count <= 0 || first < 0 || first >= Cols)
        return;
    count = std::min(count, Cols - first);
    const int columns = Cols - count;
    std::vector<TCell> cells(static_cast<std::size_t>(columns) * RowCount);
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < Cols; ++c)
            if (c < first || c >= first + count)
                cells[static_cast<std::size_t>(r) * columns + (c < first ? c : c - count)] =
                    std::move(Cells[Index(c, r)]);
    Cells = std::move(cells);
    Cols = columns;
    ColWidths.erase(ColWidths.begin() + first, ColWidths.begin() + first + count);
    MinColWidths.erase(MinColWidths.begin() + first, MinColWidths.begin() + first + count);
    MaxColWidths.erase(MaxColWidths.begin() + first, MaxColWidths.begin() + first + count);
    LabelHeaders();
}

// Index i of this array names RollForwardFlags[i] of TWorkbook, so the order must not change
// unless the flags move with it.
const std::array<const char*, 26>& RollForwardKeys() {
    static const std::array<const char*, 26> keys = {
        "notynapodstawieubieglorocznego34",
        "notynapodstawieubieglorocznego3p4",
        "notynapodstawieubieglorocznego45",
        "notynapodstawieubieglorocznego4p5",
        "notynapodstawieubieglorocznego56",
        "notynapodstawieubieglorocznego95",
        "notynapodstawieubieglorocznego34567_89ABC",
        "notynapodstawieubieglorocznego3456_789A",
        "notynapodstawieubieglorocznego35_46",
        "notynapodstawieubieglorocznego34_56",
        "notynapodstawieubieglorocznego53_75",
        "notynapodstawieubieglorocznego57",
        "notynapodstawieubieglorocznego37_6A",
        "notynapodstawieubieglorocznego37",
        "notynapodstawieubieglorocznego73",
        "notynapodstawieubieglorocznego47",
        "notynapodstawieubieglorocznego74",
        "notynapodstawieubieglorocznego56_45_34",
        "notynapodstawieubieglorocznego59",
        "notynapodstawieubieglorocznego69",
        "notynapodstawieubieglorocznego96",
        "notynapodstawieubieglorocznego6A_37",
        "notynapodstawieubieglorocznego46_8A",
        "notynapodstawieubieglorocznegorow_koniec_poczatek_okresu",
        "notynapodstawieubieglorocznegorow_koniec_poczatek_roku",
        "notynapodstawieubieglorocznegorow_roka_rokb",
    };
    return keys;
}

TSheet& TWorkbook::AddSheet(const std::string& name) {
    auto sheet = std::make_unique<TSheet>();
    sheet->Name = name;
    // The name is compared lower-cased, so that name in any case starts disabled; every other
    // sheet starts enabled.
    sheet->Enabled = ToLower(name) != "noty_d_zm";
    // The index is not touched here: the changed sheet count makes the next lookup rebuild it.
    Sheets.push_back(std::move(sheet));
    return *Sheets.back();
}

TSheet& TWorkbook::InsertSheet(int index, const std::string& name) {
    // Example: inserting at 1 among three sheets appends the new sheet as the fourth, then rotates
    // it to position 1, shifting the others right.
    const int at = std::clamp(index, 0, SheetCount());
    TSheet& added = AddSheet(name);
    std::rotate(Sheets.begin() + at, Sheets.end() - 1, Sheets.end());
    // No real size equals this value, so the next lookup rebuilds the index.
    Index.Count = static_cast<std::size_t>(-1);
    return added;
}

void TWorkbook::RemoveSheet(int index) {
    Sheets.erase(Sheets.begin() + index);
    // Reset here too, because a removal followed by an add would leave the count unchanged but the
    // positions stale.
    Index.Count = static_cast<std::size_t>(-1);
}

void TWorkbook::RenameSheet(int index, const std::string& name) {
    Sheet(index).Name = name;
    // A rename leaves the count unchanged, so the index is marked stale by hand.
    Index.Count = static_cast<std::size_t>(-1);
}

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Names of plain ASCII compare byte by byte with their case folded; others fold through EqualsNoCase.
bool SameSheetName(std::string_view a, std::string_view b) {
    // With equal lengths, bytes compare with ASCII case folding up to the first byte of 0x80 or
    // above; from there EqualsNoCase decides.
    if (a.size() == b.size()) {
        std::size_t i = 0;
        for (; i < a.size(); ++i) {
            const auto x = static_cast<unsigned char>(a[i]);
            const auto y = static_cast<unsigned char>(b[i]);
            if (x >= 0x80 || y >= 0x80)
                break;
            if ((x >= 'A' && x <= 'Z' ? x + ('a' - 'A') : x) != (y >= 'A' && y <= 'Z' ? y + ('a' - 'A') : y))
                return false;
        }
        if (i == a.size())
            return true;
    } else if (IsAscii(a) && IsAscii(b)) {
        return false;
    }
    return EqualsNoCase(a, b);
}

} // namespace

std::size_t TSheetNameHash::operator()(std::string_view name) const {
    // FNV-1a over the lower-case bytes; names outside ASCII fold through ToLower.
    std::size_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        // One non-ASCII byte restarts the hash over the whole lower-cased name.
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::hash<std::string>()(ToLower(name));
        hash = (hash ^ static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c)) *
               1099511628211ULL;
    }
    return hash;
}

bool TSheetNameEqual::operator()(std::string_view a, std::string_view b) const {
    return SameSheetName(a, b);
}

// Names equal without case share one entry: First keeps the earliest position and Last the latest.
// Example: "nota_1" at 2 and "NOTA_1" at 5 give First 2 and Last 5, keyed by "nota_1". Count
// records the size the index was built for.
void TWorkbook::Reindex() const {
    Index.ByName.clear();
    Index.ByAddress.clear();
    for (std::size_t i = 0; i < Sheets.size(); ++i) {
        const int position = static_cast<int>(i);
        TNamePositions& positions = Index.ByName[Sheets[i]->Name];
        if (positions.First < 0)
            positions.First = position;
        positions.Last = position;
        Index.ByAddress[Sheets[i].get()] = position;
    }
    Index.Count = Sheets.size();
}

const TWorkbook::TNamePositions* TWorkbook::NamePositions(std::string_view name) const {
    // A different size means sheets were added or removed since the index was built.
    if (Index.Count != Sheets.size())
        Reindex();
    const auto found = Index.ByName.find(name);
    // The entry holds only if its first and last sheets still carry the name; a direct write to
    // TSheet::Name would otherwise leave it pointing at a renamed sheet.
    if (found != Index.ByName.end() && SameSheetName(Sheets[found->second.First]->Name, name) &&
        (found->second.Last == found->second.First || SameSheetName(Sheets[found->second.Last]->Name, name)))
        return &found->second;
    // Not indexed, or indexed under a name a sheet no longer has: the sheets themselves decide.
    const bool named = std::any_of(Sheets.begin(), Sheets.end(),
                                   [name](const auto& sheet) { return SameSheetName(sheet->Name, name); });
    // A name that is neither indexed nor carried by any sheet is a plain miss and costs no
    // rebuild. Example: after "Aktywa" is renamed to "X" through Name, the "Aktywa" entry fails
    // the check and no sheet matches, but the entry exists, so the index is rebuilt and the lookup
    // returns nullptr.
    if (!named && found == Index.ByName.end())
        return nullptr;
    Reindex();
    const auto again = Index.ByName.find(name);
    return again == Index.ByName.end() ? nullptr : &again->second;
}

TSheet* TWorkbook::FindSheet(std::string_view name) {
    const TNamePositions* positions = NamePositions(name);
    // Returns the last position: with duplicate names the later sheet wins here, while SheetIndex
    // gives the earlier one.
    return positions ? Sheets[static_cast<std::size_t>(positions->Last)].get() : nullptr;
}

const TSheet* TWorkbook::FindSheet(std::string_view name) const {
    return const_cast<TWorkbook*>(this)->FindSheet(name);
}

int TWorkbook::SheetIndex(std::string_view name) const {
    const TNamePositions* positions = NamePositions(name);
    return positions ? positions->First : -1;
}

int TWorkbook::LastSheetIndex(std::string_view name) const {
    const TNamePositions* positions = NamePositions(name);
    return positions ? positions->Last : -1;
}

int TWorkbook::IndexOfSheet(const TSheet* sheet) const {
    // The first pass trusts the index unless the count changed. If the address is missing, or its
    // position now holds another sheet, the second pass rebuilds and tries once more.
    for (const bool rebuilt : {false, true}) {
        if (rebuilt || Index.Count != Sheets.size())
            Reindex();
        const auto found = Index.ByAddress.find(sheet);
        if (found != Index.ByAddress.end() && Sheets[static_cast<std::size_t>(found->second)].get() == sheet)
            return found->second;
    }
    // A sheet of another workbook ends here after both passes.
    return -1;
}

// Duplicates are found by a linear scan, so each add costs one pass over the dependents.
void TWorkbook::AddDependent(TCellProps& props, const TReference& ref) {
    // The numbers first: they differ far more often than the sheet names and cost less to compare.
    for (const TReference& known : props.Dependents)
        if (known.Col == ref.Col && known.Row == ref.Row && known.Sheet == ref.Sheet)
            return;
    props.Dependents.push_back(ref);
}

void TWorkbook::LinkSheets() {
    for (std::size_t i = 0; i < Sheets.size(); ++i)
        Sheets[i]->NextSheet = i + 1 < Sheets.size() ? static_cast<int>(i + 1) : -1;
}

void TWorkbook::NumberNotes() {
    // One counter runs over both passes. Example: enabled nota_a, disabled nota_b and enabled
    // nota_c are labelled Nota 1, Nota 3 and Nota 2. Other sheets keep whatever label they had.
    int number = 0;
    for (const bool inStatement : {true, false})
        for (auto& sheet : Sheets)
            if (IsNoteName(sheet->Name) && sheet->Enabled == inStatement)
                sheet->NoteLabel = "Nota " + std::to_string(++number);
}

void TWorkbook::RefreshTextCells() {
    for (auto& sheet : Sheets)
        for (int r = 1; r < sheet->Rows(); ++r)
            for (int c = 1; c < sheet->Columns(); ++c) {
                const TCellProps* props = sheet->FindProps(c, r);
                // Cells without properties and number cells keep their shown text.
                if (props && !props->IsNumber())
                    sheet->Cell(c, r).Text = sheet->DisplayText(c, r, LangID);
            }
}

void TWorkbook::PrepareSheets() {
    for (auto& sheet : Sheets) {
        // Ensure points empty slots at the shared defaults without allocating, so later FindProps
        // calls inside the grid never return null.
        for (int r = 0; r < sheet->Rows(); ++r)
            for (int c = 0; c < sheet->Columns(); ++c)
                sheet->Cell(c, r).Props.Ensure();
        // Relies on ColWidths and RowHeights holding an entry per column and row, as SetColumns
        // and SetRows keep them. The hidden headers get size 1.
        if (sheet->Columns() > 0)
            sheet->ColWidths[0] = 1;
        if (sheet->Columns() > 1)
            sheet->ColWidths[1] = TSheet::kMarkerWidth;
        // Applies only from three columns on: with fewer, the last column is the header or marker
        // column and is already sized.
        if (sheet->Columns() > 2)
            sheet->ColWidths[sheet->Columns() - 1] = TSheet::kMarkerWidth;
        if (sheet->Rows() > 0)
            sheet->RowHeights[0] = 1;
    }
    LinkSheets();
}

void TWorkbook::Clear() {
    *this = TWorkbook();
}

bool IsNoteName(const std::string& name) {
    // Example: "Nota_12" counts as a note name, while "nota" without the underscore does not.
    return StartsWithNoCase(name, "nota_");
}

bool IsRatioSheet(std::string_view name) {
    static constexpr std::string_view kRatioSheets[] = {
        "AF_Wskazniki", "AF_Wskazniki_Bilans", "AF_Wskazniki_RZiS_k", "AF_Wskazniki_RZiS_p", "AF_EWskazniki"};
    // Names compare with exact case here, unlike in IsNoteName.
    return std::find(std::begin(kRatioSheets), std::end(kRatioSheets), name) != std::end(kRatioSheets);
}

std::string ColumnLetters(int col) {
    std::string letters;
    while (col > 0) {
        // Bijective digits run from 1 to 26, hence the subtraction before each step. Example: 28
        // gives digit 1, "B", then 1 gives digit 0, "A", so the result is "AB". Zero or less gives
        // an empty string.
        const int digit = (col - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + digit));
        col = (col - 1) / 26;
    }
    return letters;
}

int ColumnFromLetters(const std::string& letters) {
    // Six letters at most: the largest, "ZZZZZZ", is 321272406, while seven letters could exceed
    // the int range.
    if (letters.empty() || letters.size() > 6)
        return 0;
    int col = 0;
    for (const char ch : letters) {
        const char upper = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
        if (upper < 'A' || upper > 'Z')
            return 0;
        // Example: "ab" becomes 1 × 26 + 2 = 28.
        col = col * 26 + (upper - 'A' + 1);
    }
    return col;
}

std::string SheetTitle(const std::string& name, const std::string& noteLabel, bool isFirstSheet) {
    static const std::pair<const char*, const char*> kTitles[] = {
        {"RZiS_1", "Rachunek zysków i strat (dla jednostek mikro prowadzących działalność gospodarczą)"},
        {"RZiS_2", "Rachunek zysków i strat (dla jednostek mikro nieprowadzących działalności gospodarczej)"},
        {"AF_Bilans", "Analiza finansowa - Bilans"},
        {"AF_RZiS", "Analiza finansowa - Rachunek zysków i strat"},
        {"AF_RZiS_k", "Analiza finansowa - Rachunek zysków i strat metodą kalkulacyjną"},
        {"AF_RZiS_p", "Analiza finansowa - Rachunek zysków i strat metodą porównawczą"},
        {"AF_Wskazniki", "Analiza finansowa - Wskaźniki"},
        {"AF_Wskazniki_Bilans", "Analiza finansowa - Wskaźniki I"},
        {"AF_Wskazniki_RZiS_k", "Analiza finansowa - Wskaźniki II (RZiS metodą kalkulacyjną)"},
        {"AF_Wskazniki_RZiS_p", "Analiza finansowa - Wskaźniki II (RZiS metodą porównawczą)"},
        {"Zestawienie_zm", "Zestawienie zmian w kapitale własnym"},
        {"Przeplywy_mp", "Rachunek przepływów pieniężnych - metoda pośrednia"},
        {"Przeplywy_mb", "Rachunek przepływów pieniężnych - metoda bezpośrednia"},
        {"Wykaz_not", "Wykaz not"},
        {"ark_podatk", "Informacja dot. podatku dochodowego"},
        {"RZiS_p", "RZiS - wariant porównawczy"},
        {"RZiS_k", "RZiS - wariant kalkulacyjny"},
    };
    // Matches with exact case; the first table entry that matches gives the title.
    for (const auto& [sheetName, title] : kTitles)
        if (name == sheetName)
            return title;
    static const char* const kTaxNotes[] = {"nota_039", "nota_158", "nota_98",
                                            "nota_99",  "nota_098", "nota_099"};
    for (const char* taxNote : kTaxNotes) {
        if (name == taxNote) {
            // On the first sheet the label is replaced by plain "Nota"; otherwise noteLabel leads,
            // and it is empty when none was set.
            const std::string label = isFirstSheet ? std::string("Nota") : noteLabel;
            return label + " \"Rozliczenie różnicy pomiędzy podstawą opodatkowania podatkiem dochodowym a "
                           "wynikiem finansowym (zyskiem, stratą) brutto\"";
        }
    }
    // A sheet without a fixed title shows its name.
    return name;
}

std::string SheetTitle(const TSheet& sheet, bool isFirstSheet, const std::string& statementKind) {
    // Only in kind "5" does RZiS_k get this plain title; other kinds take the variant title from
    // the table.
    if (statementKind == "5" && sheet.Name == "RZiS_k")
        return "Rachunek zysków i strat";
    // FindProps returns null when the sheet has no cell (2,3), and the note then falls back to the
    // name-based title.
    const TCellProps* title = sheet.FindProps(2, 3);
    // Tax notes also begin with "nota_", so with a label and a B3 text they take this path before
    // their fixed tax title.
    if (IsNoteName(sheet.Name) && !sheet.NoteLabel.empty() && title && !title->Text1.empty())
        return (isFirstSheet ? std::string("Nota") : sheet.NoteLabel) + " \"" + title->Text1 + "\"";
    return SheetTitle(sheet.Name, sheet.NoteLabel, isFirstSheet);
}

} // namespace bilvor
