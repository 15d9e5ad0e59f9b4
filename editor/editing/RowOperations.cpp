/*
 * Adds and removes grid rows and, on statement sheets, reads the indent of the column-2 cells as a
 * tree of positions. ParentRow, HasChildren, LastDescendant and SubtreeEnd walk that tree, and
 * TRowOperations uses them to decide where a new position goes, which symbol it gets and which
 * subtree a deletion takes along. Each insertion and removal shifts the sheet, rewrites workbook
 * references and hands the shift to the recalculator, so formulas keep pointing at the same cells.
 * The parent's sums are then extended or shortened around the changed row.
 */
#include "editor/editing/RowOperations.h"

#include "editor/base/Text.h"
#include "editor/document/StructureSheets.h"
#include "editor/editing/MergeShift.h"
#include "editor/formula/FormulaForms.h"
#include "editor/formula/FormulaText.h"
#include "editor/formula/NumberDisplay.h"

#include <algorithm>
#include <regex>
#include <set>
#include <tuple>

namespace bilvor {
namespace {

constexpr int kDescriptionColumn = 2;
constexpr int kFirstParentRow = 3;

constexpr const char* kNoSymbol = "Nowe wiersze można dodawać tylko pod wierszami posiadającymi przypisany "
                                  "symbol struktury e-sprawozdania";
constexpr const char* kNotAllowed =
    "Pod tą pozycją nie można dodać nowego wiersza - nie pozwala na to struktura e-sprawozdania.";
constexpr const char* kStructureRow =
    "Nie można usunąć tego wiersza, ponieważ wynika on ze struktury e-sprawozdania";
constexpr const char* kDeleteSubtree = "Pozycja w usuwanym wierszu posiada pozycje podrzędne. One również "
                                       "zostaną usunięte. Czy kontynuować usuwanie?";
constexpr const char* kDeleteRow = "Czy na pewno chcesz usunąć wiersz?";
constexpr const char* kTextCursor = "Nie można usunąć wiersza, w którym znajduje się kursor tekstowy";
constexpr const char* kNewRowText = "– ...";

constexpr const char* kUserPositionType = "TPozycjaUzytkownikaInformacjiDodatkowej";
constexpr const char* kUserPositionSymbol = "PozycjaUzytkownika";

// The level is the indent of the description cell; a row without props there has level 0.
int Level(const TSheet& sheet, int row) {
    const TCellProps* props = sheet.FindProps(kDescriptionColumn, row);
    return props ? props->Indent : 0;
}

const TCellProps& Description(const TSheet& sheet, int row) {
    const TCellProps* props = sheet.FindProps(kDescriptionColumn, row);
    return props ? *props : DefaultCellProps();
}

bool IsGroupWithUserRows(const std::string& type) {
    return type == "TPozycjaInformacjiDodatkowej" || type == "TPozycjaInformacjiDodatkowej2";
}

// Leading blanks and an optional '=' are skipped and the match ignores case, so "= nrnoty" counts
// as a note number.
bool IsNoteNumber(const std::string& formula) {
    std::string_view text = TrimView(formula);
    if (!text.empty() && text.front() == '=')
        text = TrimView(text.substr(1));
    return StartsWithNoCase(text, "NrNoty");
}

// The row is the next sibling of row: the first row below with the same level, none once a row
// with a smaller level comes first.
int NextSibling(const TSheet& sheet, int row) {
    // Example: levels 2, 3, 3, 2 at rows 10 to 13 give 13 for row 10; a shallower row met first
    // ends the search with -1.
    const int level = Level(sheet, row);
    for (int below = row + 1; below < sheet.Rows(); ++below) {
        const int other = Level(sheet, below);
        if (other < level)
            return -1;
        if (other == level)
            return below;
    }
    return -1;
}

// True when the formula reads the cell through a reference or a range of the sheet.
bool ReadsCell(const std::string& formula, const std::string& sheetName, int col, int row) {
    // Groups 1 to 3 hold the sheet, column letters and row of the first reference; group 4 is the
    // optional ":Range(...)" tail, with its parts in groups 5 to 7. The regex is built once and
    // ignores case.
    static const std::regex reference(
        R"(Range\(\s*'([^'!]*)!([A-Za-z]+)([0-9]+)'\s*\)(\s*:\s*Range\(\s*'([^'!]*)!([A-Za-z]+)([0-9]+)'\s*\))?)",
        std::regex::icase);
    for (std::sregex_iterator it(formula.begin(), formula.end(), reference), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[1].str() != sheetName)
            continue;
        const int firstCol = ColumnFromLetters(m[2].str());
        const int firstRow = std::stoi(m[3].str());
        // A range ending on another sheet is treated as its first cell alone. Example:
        // "Range('S!C5'):Range('S!C9')" on sheet S reads C7; min and max accept the corners in
        // either order.
        const bool range = m[4].matched && m[5].str() == sheetName;
        const int lastCol = range ? ColumnFromLetters(m[6].str()) : firstCol;
        const int lastRow = range ? std::stoi(m[7].str()) : firstRow;
        if (col >= std::min(firstCol, lastCol) && col <= std::max(firstCol, lastCol) &&
            row >= std::min(firstRow, lastRow) && row <= std::max(firstRow, lastRow))
            return true;
    }
    return false;
}

// The formula without the term that reads the removed cell: "+Range(cell)" anywhere, or the first
// term "Range(cell)+" of a chain. Nothing when the formula has no such term.
std::optional<std::string> WithoutTerm(const std::string& formula, const std::string& reference) {
    // Example for Range('S!D9'): "=Range('S!D7')+Range('S!D9')" becomes "=Range('S!D7')", and
    // "=Range('S!D9')+Range('S!D7')" takes the second form and gives the same result. A formula
    // made of the reference alone is left as it is.
    if (const std::size_t at = formula.find("+" + reference); at != std::string::npos)
        return formula.substr(0, at) + formula.substr(at + 1 + reference.size());
    const std::string first = "=" + reference + "+";
    if (StartsWith(formula, first))
        return "=" + formula.substr(first.size());
    return std::nullopt;
}

// Copies the look of a cell of the row above into a cell of the new row, which takes input.
void CopyRowFormat(const TCellProps& from, TCellProps& to) {
    to.CellFormat = from.CellFormat;
    to.Top = from.Top;
    to.Bottom = from.Bottom;
    to.Left = from.Left;
    to.Right = from.Right;
    to.PodstPr = from.PodstPr;
    to.CellColor = kColourWhite;
    to.Bold = from.Bold;
    to.Alignment = from.Alignment;
    to.Editable = true;
}

struct TNewSymbol {
    std::string Symbol;
    std::string Type;
};

// The symbol and type of a child of a row of the type, nothing when the structure allows none.
std::optional<TNewSymbol> ChildSymbol(const std::string& type) {
    // A group type's child is always a user position; each other known type maps to one child
    // symbol.
    if (type == "none")
        return TNewSymbol{"PozycjaUszczegolawiajaca_1", "TKwotyPozycjiSprawozdania"};
    if (type == "TPozycjaSprawozdania")
        return TNewSymbol{"PozycjaUszczegolawiajaca", "TKwotyPozycjiSprawozdania"};
    if (type == "TKwotyPozycjiSprawozdania")
        return TNewSymbol{"Podpozycja", "TKwotyPozycjiSprawozdania"};
    if (type == kUserPositionType)
        return TNewSymbol{"Podpozycja", kUserPositionType};
    if (IsGroupWithUserRows(type))
        return TNewSymbol{kUserPositionSymbol, kUserPositionType};
    return std::nullopt;
}

// The symbol and type of a sibling following the row; nothing where the schema has no slot for a
// row at that level ("none" on top-level positions, "forbidden" after a remainder line).
std::optional<TNewSymbol> SiblingSymbol(const TCellProps& row) {
    // A user position is always followed by another one; other rows use the schema's next-sibling
    // symbol as it is, with the amounts type.
    if (row.JPKtype == kUserPositionType)
        return TNewSymbol{kUserPositionSymbol, kUserPositionType};
    const std::string& next = row.JPKnextsib;
    if (next.empty() || next == "none" || next == "forbidden")
        return std::nullopt;
    return TNewSymbol{next, "TKwotyPozycjiSprawozdania"};
}

} // namespace

int ParentRow(const TSheet& sheet, int row) {
    if (row <= kFirstParentRow || row >= sheet.Rows())
        return -1;
    const int level = Level(sheet, row);
    for (int above = row - 1; above >= kFirstParentRow; --above)
        if (Level(sheet, above) == level - 1)
            return above;
    // The balance sheets put their root, the total, below its positions.
    if (level == 2 && (sheet.Name == "Aktywa" || sheet.Name == "Pasywa"))
        for (int below = row + 1; below < sheet.Rows(); ++below)
            if (Level(sheet, below) == 1)
                return below;
    return -1;
}

bool HasChildren(const TSheet& sheet, int row) {
    // Only the row just below is checked: an indent exactly one level deeper means children.
    return row + 1 < sheet.Rows() && Level(sheet, row + 1) == Level(sheet, row) + 1;
}

// Example: with levels 1, 2, 3, 2, 1 at rows 10 to 14, row 10's first child 11 moves on to its
// last sibling 13, which has no child, so 13 is returned.
int LastDescendant(const TSheet& sheet, int row) {
    int current = row;
    while (HasChildren(sheet, current)) {
        int child = current + 1;
        for (int next = NextSibling(sheet, child); next != -1; next = NextSibling(sheet, child))
            child = next;
        current = child;
    }
    return current;
}

// With the same levels, row 10 gives 14; a row with nothing as shallow below it gives Rows().
int SubtreeEnd(const TSheet& sheet, int row) {
    const int level = Level(sheet, row);
    for (int below = row + 1; below < sheet.Rows(); ++below)
        if (Level(sheet, below) <= level)
            return below;
    return sheet.Rows();
}

bool RowHasFormulas(const TSheet& sheet, int row) {
    for (int col = 0; col < sheet.Columns(); ++col)
        if (const TCellProps* props = sheet.FindProps(col, row);
            props && !props->Formula.empty() && !IsNoteNumber(props->Formula))
            return true;
    return false;
}

int HeaderRows(const TSheet& sheet) {
    if (sheet.Usersheet)
        return 1;
    return StartsWithNoCase(sheet.Name, "NOTA_") ? 4 : 3;
}

void TRowOperations::Inform(const std::string& text) {
    Prompts.Message(Caption, text, TPrompts::EIcon::Information);
}

int TRowOperations::AddRow(const std::string& sheetName, int row) {
    const TSheet* sheet = Book.FindSheet(sheetName);
    if (!sheet)
        return 0;
    Undo.Clear();
    return IsEStructureSheet(sheet->Name) ? InsertRowAfterJPK(sheet->Name, row)
                                          : InsertRowAfter(sheet->Name, row);
}

bool TRowOperations::RemoveRow(const std::string& sheetName, int col, int row, const TRowDeletion& options) {
    TSheet* sheet = Book.FindSheet(sheetName);
    if (!sheet || !sheet->Contains(col, row))
        return false;
    // An editable cell at the selection corner refuses the deletion; a cell without props, or one
    // that is not editable, lets it go ahead.
    if (const TCellProps* props = sheet->FindProps(col, row); props && props->Editable) {
        Inform(kTextCursor);
        return false;
    }
    Undo.Clear();
    return DeleteRow(sheet->Name, row, false, options);
}

int TRowOperations::InsertRowAfter(const std::string& sheetName, int r, bool bulk) {
    TSheet* sheet = Book.FindSheet(sheetName);
    // The last row stays the sheet's empty closing row; the grid's own heading row takes none.
    if (!sheet || r < 1 || r >= sheet->Rows() - 1)
        return 0;
    const int added = r + 1;
    sheet->InsertRows(added, 1);
    // Only the first and last columns reset; columns 2 to Columns()-2 copy row r, which keeps its
    // number because the new row goes in below it.
    sheet->Cell(1, added).Props.SetDefault();
    sheet->Cell(sheet->Columns() - 1, added).Props.SetDefault();
    const std::string zero = ZeroText(Book.ZGroszami);
    for (int col = 2; col <= sheet->Columns() - 2; ++col) {
        TCell& cell = sheet->Cell(col, added);
        cell.Props.SetDefault();
        const TCellProps* source = sheet->FindProps(col, r);
        if (!source)
            continue;
        TCellProps& props = cell.Props.Own();
        CopyRowFormat(*source, props);
        // Amount cells start at "0" and show whatever ZeroText gives for Book.ZGroszami.
        if (props.CellFormat == 1) {
            props.Val = "0";
            cell.Text = zero;
        }
    }
    WidenMerges(*sheet, EShiftAxis::Rows, r);
    const TShift shift{sheet->Name, r, EShiftDirection::Insert, EShiftAxis::Rows};
    Recalculator.FollowRowShift(shift, RewriteWorkbookReferences(Book, shift));
    if (!bulk) {
        // Proposals are sought only after the merges and references have followed the shift.
        const std::vector<TOpisZmiany> proposals = SumExtensionProposals(Book, sheet->Name, added);
        if (!proposals.empty())
            for (const TOpisZmiany& chosen : Dialogs.ChooseFormulaUpdates(proposals)) {
                // The part after '!' is parsed; with no '!' in the address, npos + 1 wraps to 0
                // and the whole address is parsed. Addresses that fail to parse are skipped.
                const std::optional<TCellAddress> cell =
                    ParseCellAddress(std::string_view(chosen.Address).substr(chosen.Address.find('!') + 1));
                if (cell)
                    ApplyFormula(*sheet, cell->Col, cell->Row, chosen.NewFormula);
            }
    }
    return added;
}

void TRowOperations::ApplyFormula(TSheet& sheet, int col, int row, const std::string& formula) {
    if (!SetCellFormula(Book, Recalculator, sheet.Name, ColumnLetters(col), formula, row))
        return;
    Recalculator.StartChain();
    Recalculator.RecalculateCell(sheet, col, row);
}

void TRowOperations::ExtendSums(TSheet& sheet, int target, int added) {
    // A missing target (-1) and rows of a group type keep their sums unchanged.
    if (target < 0 || IsGroupWithUserRows(Description(sheet, target).JPKtype))
        return;
    for (int col = 1; col <= sheet.Columns() - 1; ++col) {
        const TCellProps* props = sheet.FindProps(col, target);
        if (!props || props->Formula.empty() || IsNoteNumber(props->Formula))
            continue;
        // A sum over a range may already take in the new row; a second term would count it twice.
        if (ReadsCell(props->Formula, sheet.Name, col, added))
            continue;
        // Example: on sheet S with added 9, "=Range('S!D7')" in column D becomes
        // "=Range('S!D7')+Range('S!D9')".
        ApplyFormula(sheet, col, target,
                     props->Formula + "+Range('" + sheet.Name + "!" + ColumnLetters(col) +
                         std::to_string(added) + "')");
    }
}

int TRowOperations::InsertRowAfterJPK(const std::string& sheetName, int r) {
    TSheet* sheet = Book.FindSheet(sheetName);
    if (!sheet || !sheet->Contains(kDescriptionColumn, r))
        return 0;
    // A copy, so later reads describe row r as it was before the insertion moved the cells.
    const TCellProps row = Description(*sheet, r);
    if (row.JPKsymb.empty()) {
        Inform(kNoSymbol);
        return 0;
    }
    if (row.JPKtype == "TKwotaOkres" || row.JPKsymb == "Pozostale") {
        Inform(kNotAllowed);
        return 0;
    }
    // Group rows skip the dialog and always get a child, with no sum extension.
    TNewRowPlace place{true, false};
    if (!IsGroupWithUserRows(row.JPKtype)) {
        const int parent = ParentRow(*sheet, r);
        TNewRowOffer offer;
        offer.RowText = sheet->DisplayText(kDescriptionColumn, r, Book.LangID);
        offer.SiblingAllowed = SiblingSymbol(row).has_value();
        offer.SumAsSibling = parent >= 0 && RowHasFormulas(*sheet, parent);
        offer.SumAsChild = RowHasFormulas(*sheet, r);
        const std::optional<TNewRowPlace> chosen = Dialogs.AskNewRowPlace(offer);
        if (!chosen)
            return 0;
        place = *chosen;
        // The user's sum choice holds only where the offer allowed it for the chosen place.
        place.Sum = place.Sum && (place.Child ? offer.SumAsChild : offer.SumAsSibling);
    }
    const std::optional<TNewSymbol> symbol = place.Child ? ChildSymbol(row.JPKtype) : SiblingSymbol(row);
    if (!symbol) {
        Inform(kNotAllowed);
        return 0;
    }
    // Example: row 10 has children at 11 and 12 and a sibling at 13. A new sibling goes after the
    // subtree via InsertRowAfter(12), becoming row 13, while a child goes straight below as row
    // 11.
    const int position = !place.Child && HasChildren(*sheet, r) ? SubtreeEnd(*sheet, r) : r + 1;
    const int added = InsertRowAfter(sheet->Name, position - 1);
    if (added == 0)
        return 0;

    TCellProps& description = sheet->Props(kDescriptionColumn, added);
    // Next-sibling is set to the new row's own symbol, so a sibling added after it repeats that
    // symbol.
    description.Indent = row.Indent + (place.Child ? 1 : 0);
    description.JPKsymb = symbol->Symbol;
    description.JPKtype = symbol->Type;
    description.JPKnextsib = symbol->Symbol;
    description.Text1 = kNewRowText;
    sheet->Cell(kDescriptionColumn, added).Text = sheet->DisplayText(kDescriptionColumn, added, Book.LangID);

    // A user position loses bold and gets a fixed grey basis cell in column 3. When the sheet
    // reaches column 9, it also gets formulas in columns 4 and 7 that add E and F, and H and I, of
    // the same row.
    if (symbol->Type == kUserPositionType) {
        for (int col = 1; col < sheet->Columns(); ++col)
            if (TCellProps* props = sheet->OwnProps(col, added))
                props->Bold = false;
        if (sheet->Contains(3, added)) {
            TCellProps& basis = sheet->Props(3, added);
            basis.PodstPr = true;
            basis.Fixed = true;
            basis.Text1 = "...";
            basis.CellColor = kColourGrid;
            basis.Editable = false;
            sheet->Cell(3, added).Text = basis.Text1;
        }
        const std::string n = std::to_string(added);
        const std::string prefix = "=Range('" + sheet->Name + "!";
        if (sheet->Contains(9, added)) {
            ApplyFormula(*sheet, 4, added, prefix + "E" + n + "')+Range('" + sheet->Name + "!F" + n + "')");
            ApplyFormula(*sheet, 7, added, prefix + "H" + n + "')+Range('" + sheet->Name + "!I" + n + "')");
        }
    }
    if (place.Sum)
        ExtendSums(*sheet, place.Child ? r : ParentRow(*sheet, added), added);
    if (SymbolsShown)
        sheet->Cell(1, added).Text = symbol->Symbol;
    return added;
}

bool TRowOperations::DeleteRow(const std::string& sheetName, int r, bool inner, const TRowDeletion& options) {
    TSheet* sheet = Book.FindSheet(sheetName);
    if (!sheet || r < 0 || r >= sheet->Rows())
        return false;
    // Shift and Ctrl open every position row, never the grid's own heading rows or the closing row.
    const int firstDeletable = options.Force ? 2 : HeaderRows(*sheet) + 1;
    const bool deletable = r >= firstDeletable && r < sheet->Rows() - 1;
    if (!deletable)
        return false;
    const bool structure = IsEStructureSheet(sheet->Name);
    if (!inner) {
        const std::string& symbol = Description(*sheet, r).JPKsymb;
        // Without Force, a statement sheet lets only added positions go, meaning rows whose symbol
        // contains one of the three added-row symbols.
        if (structure && !options.Force && symbol.find("PozycjaUszczegolawiajaca") == std::string::npos &&
            symbol.find("Podpozycja") == std::string::npos &&
            symbol.find(kUserPositionSymbol) == std::string::npos) {
            Inform(kStructureRow);
            return false;
        }
        if (structure && HasChildren(*sheet, r)) {
            if (Prompts.Ask(Caption, kDeleteSubtree, TPrompts::EButtons::YesNo, TPrompts::EAnswer::No,
                            TPrompts::EIcon::Question) != TPrompts::EAnswer::Yes)
                return false;
            // Descendants go from the last one upwards, so each deletion leaves r and the rows
            // above it at their numbers; these inner calls ask nothing.
            for (int row = LastDescendant(*sheet, r); row > r; --row)
                DeleteRow(sheet->Name, row, true, options);
        } else if (options.AskBeforeDelete &&
                   Prompts.Ask(Caption, kDeleteRow, TPrompts::EButtons::YesNo, TPrompts::EAnswer::No,
                               TPrompts::EIcon::Question) != TPrompts::EAnswer::Yes) {
            return false;
        }
    }

    // The parent and the readers are found before the removal, while the row numbers still match.
    int parent = structure ? ParentRow(*sheet, r) : -1;
    const TShift shift{sheet->Name, r, EShiftDirection::Delete, EShiftAxis::Rows};
    // The cells that read the row change their value with it; they are recalculated afterwards.
    TCellSet readers = ReadersOfDeleted(*sheet, shift);

    NarrowMerges(*sheet, EShiftAxis::Rows, r);
    sheet->RemoveRows(r, 1);
    MarkMergeBases(*sheet);
    // A parent below the removed row, such as the balance-sheet total, moves up by one.
    if (parent > r)
        --parent;
    // Each formula of a parent below row 4 drops its term naming row r, other than note numbers.
    // This happens before the references are rewritten, while that term still carries the removed
    // row's number.
    if (parent > 4) {
        for (int col = 0; col < sheet->Columns(); ++col) {
            const TCellProps* props = sheet->FindProps(col, parent);
            if (!props || props->Formula.empty() || IsNoteNumber(props->Formula))
                continue;
            const std::string reference =
                "Range('" + sheet->Name + "!" + ColumnLetters(col) + std::to_string(r) + "')";
            if (const std::optional<std::string> shorter = WithoutTerm(props->Formula, reference)) {
                TCellProps& changed = sheet->Props(col, parent);
                changed.Formula = *shorter;
                changed.Hint = FormulaDisplayForm(changed.Formula, Book);
            }
        }
    }
    Recalculator.FollowRowShift(shift, RewriteWorkbookReferences(Book, shift));
    // The parent's cells join the recalculation unless the parent is above row 3 or is the closing
    // row.
    if (parent >= kFirstParentRow && parent < sheet->Rows() - 1)
        for (int col = 0; col < sheet->Columns(); ++col)
            readers.insert({sheet->Name, col, parent});
    Recalculator.RecalculateCells(readers);
    return true;
}

} // namespace bilvor
