/*
 * Inserts and removes sheet columns while keeping formats, merges, widths and every workbook
 * reference in step, and builds the restated comparative columns. InsertColumn and RemoveColumn
 * shift the sheet, fix its merges and rewrite references through RewriteWorkbookReferences,
 * leaving out the sheets a filter picks, then rebuild dependents. InsertRestatedColumn inserts a
 * column after a current-year column. It turns each amount row into a formula derived by
 * RestatedFormula or into an editable zero. ToggleRestatedColumns applies this, or the removal, to
 * each sheet that RestatedPlaces lists. It then flips the workbook variable, clears undo and
 * recalculates.
 */
#include "editor/editing/ColumnOperations.h"

#include "editor/base/Text.h"
#include "editor/document/AmountColumns.h"
#include "editor/editing/AmountHeadings.h"
#include "editor/editing/MergeShift.h"
#include "editor/formula/FormulaForms.h"
#include "editor/formula/NumberDisplay.h"

#include <optional>
#include <regex>
#include <string_view>
#include <tuple>

namespace bilvor {
namespace {

constexpr int kHeadingRow = 4;
constexpr int kFirstPositionRow = 5;
constexpr std::string_view kRestatedHeading = " przekształcone dane porównawcze";
constexpr std::string_view kRestatedHeadingEnglish = " restated comparative data";

bool IsRestatedColumn(const TSheet& sheet, int col) {
    // A column counts as restated only when the Polish text of its row-4 heading holds the
    // restated heading. A missing heading cell means it does not.
    const TCellProps* heading = sheet.FindProps(col, kHeadingRow);
    return heading && heading->Text1.find(kRestatedHeading) != std::string::npos;
}

// The formula of a computed current-year position, made to compute the restated amount from the
// restated column: every reference must name a cell of the current-year column of the same sheet.
// A formula that reads anything else (another sheet, another column) has no restated counterpart.
std::optional<std::string> RestatedFormula(const std::string& formula, const std::string& sheetName,
                                           int current, int restated) {
    // Matches only references written exactly as Range('Sheet!ColRow'), with letters in any case
    // and blanks allowed inside the parentheses.
    static const std::regex reference(R"(Range\(\s*'([^'!]*)!([A-Za-z]+)([0-9]+)'\s*\))", std::regex::icase);
    std::size_t calls = 0;
    const std::string upper = ToUpper(formula);
    // Every RANGE in any case is counted, even inside a name or text. A call the pattern cannot
    // read therefore makes the two counts differ, and the formula is refused.
    for (std::size_t at = upper.find("RANGE"); at != std::string::npos; at = upper.find("RANGE", at + 1))
        ++calls;
    std::string result;
    std::size_t matches = 0;
    auto tail = formula.cbegin();
    for (std::sregex_iterator it(formula.begin(), formula.end(), reference), end; it != end;
         ++it, ++matches) {
        const std::smatch& m = *it;
        // The sheet name is compared with case, although the pattern itself ignores case.
        if (m[1].str() != sheetName || ColumnFromLetters(m[2].str()) != current)
            return std::nullopt;
        result.append(tail, m[0].first);
        // For example, if C is the current column, Range('Bilans!C12')+Range('Bilans!C13') has
        // each reference rebuilt with ColumnLetters(restated) and its row digits kept. The text
        // between matches is copied unchanged.
        result += "Range('" + sheetName + "!" + ColumnLetters(restated) + m[3].str() + "')";
        tail = m[0].second;
    }
    if (matches != calls)
        return std::nullopt;
    result.append(tail, formula.cend());
    return result;
}

bool IsBalanceSheet(const std::string& name) {
    return name == "Aktywa" || name == "Pasywa" || name == "Bilans";
}

bool IsAnalysisSheet(const TSheet& sheet) {
    return StartsWithNoCase(sheet.Name, "AF_");
}

void CopyColumnFormat(const TCellProps& from, TCellProps& to) {
    to.CellFormat = from.CellFormat;
    to.Top = from.Top;
    to.Bottom = from.Bottom;
    to.Left = from.Left;
    to.Right = from.Right;
    to.ColType = from.ColType;
    to.HiddenRow = from.HiddenRow;
    to.CellColor = from.CellColor;
    to.Bold = from.Bold;
    to.Editable = from.Editable;
    to.Alignment = from.Alignment;
    // Only the format fields move, and text and formula are not copied. A cell whose CellFormat is
    // 1 gets the value "0".
    if (to.CellFormat == 1)
        to.Val = "0";
}

void CopyEntry(std::vector<int>& widths, int from, int to) {
    // An index out of range leaves the vector unchanged.
    if (from >= 0 && to < static_cast<int>(widths.size()))
        widths[static_cast<std::size_t>(to)] = widths[static_cast<std::size_t>(from)];
}

} // namespace

void TColumnOperations::InsertColumn(const std::string& sheetName, int after, const TSheetFilter& skip) {
    TSheet* sheet = Book.FindSheet(sheetName);
    // Column 0 cannot serve as the source, and after must name an existing column.
    if (!sheet || after < 1 || after >= sheet->Columns())
        return;
    const int added = after + 1;
    sheet->InsertColumns(added, 1);
    CopyEntry(sheet->ColWidths, after, added);
    CopyEntry(sheet->MinColWidths, after, added);
    CopyEntry(sheet->MaxColWidths, after, added);
    for (int row = 0; row < sheet->Rows(); ++row) {
        TCell& cell = sheet->Cell(added, row);
        // Each cell of the new column starts from defaults. It then takes the format of the cell
        // to its left when that cell has properties.
        cell.Props.SetDefault();
        if (const TCellProps* source = sheet->FindProps(after, row)) {
            CopyColumnFormat(*source, cell.Props.Own());
            cell.Props.Share();
        }
    }
    // Row 0 of the new column gets its column letters.
    sheet->Cell(added, 0).Text = ColumnLetters(added);
    WidenMerges(*sheet, EShiftAxis::Columns, after);
    // The workbook's formulas are rewritten for the inserted column, except on the sheets that
    // skip picks. Dependents are rebuilt, but nothing is recalculated here.
    RewriteWorkbookReferences(Book, {sheet->Name, after, EShiftDirection::Insert, EShiftAxis::Columns}, skip);
    Recalculator.RebuildDependents();
}

bool TColumnOperations::RemoveColumn(const std::string& sheetName, int n, bool askFirst,
                                     const TSheetFilter& skip) {
    TSheet* sheet = Book.FindSheet(sheetName);
    // Columns 0 and 1 are never removed.
    if (!sheet || n <= 1 || n >= sheet->Columns())
        return false;
    if (askFirst && Prompts.Ask(Caption, "Czy na pewno chcesz usunąć kolumnę?", TPrompts::EButtons::YesNo,
                                TPrompts::EAnswer::No, TPrompts::EIcon::Question) != TPrompts::EAnswer::Yes)
        return false;
    const TShift shift{sheet->Name, n, EShiftDirection::Delete, EShiftAxis::Columns};
    // The cells that read the column change their value with it: a reference into it fails.
    const TCellSet readers = ReadersOfDeleted(*sheet, shift);
    // Merges are narrowed before the cells go, and merge bases are marked again afterwards on the
    // shifted layout.
    NarrowMerges(*sheet, EShiftAxis::Columns, n);
    sheet->RemoveColumns(n, 1);
    MarkMergeBases(*sheet);
    RewriteWorkbookReferences(Book, shift, skip);
    Recalculator.RebuildDependents();
    Recalculator.RecalculateCells(readers);
    return true;
}

void TColumnOperations::InsertRestatedColumn(const std::string& sheetName, int after) {
    // AF_ sheets are passed as skip, so their formulas are not rewritten for the new column.
    InsertColumn(sheetName, after, IsAnalysisSheet);
    TSheet* sheet = Book.FindSheet(sheetName);
    // Stops when the insertion did not happen because the sheet is missing or after is out of
    // range.
    if (!sheet || after + 1 >= sheet->Columns())
        return;
    const int col = after + 1;
    // Rows 5 to the second-to-last carry positions. The heading rows above them and the last row
    // keep what the format copy gave them.
    for (int row = kFirstPositionRow; row <= sheet->Rows() - 2; ++row) {
        TCellProps& props = sheet->Props(col, row);
        const TCellProps* current = sheet->FindProps(after, row);
        // Only number cells of the current column that have a formula are converted. When
        // RestatedFormula refuses, the new cell becomes an editable input like a plain amount.
        const std::optional<std::string> formula =
            current && current->IsNumber() && !current->Formula.empty()
                ? RestatedFormula(current->Formula, sheet->Name, after, col)
                : std::nullopt;
        if (formula) {
            // Totals and results follow the restated amounts typed above them.
            props.Formula = *formula;
            props.Hint = FormulaDisplayForm(props.Formula, Book);
        } else if (props.IsNumber()) {
            props.Editable = true;
            props.CellColor = kColourWhite;
        }
        // Text rows (headings, comments) keep the current year's look and stay empty; only amounts
        // start at zero.
        if (props.IsNumber()) {
            props.Val = "0";
            sheet->Cell(col, row).Text = ZeroText(Book.ZGroszami);
        }
    }
    Recalculator.RebuildDependents();
    // A sheet too short to have row 4 gets no heading.
    if (kHeadingRow >= sheet->Rows())
        return;
    // A balance sheet states the day of the balance, the other statements the year.
    const bool balance = IsBalanceSheet(sheet->Name);
    const std::string polish = balance ? "Stan na {DZIENB} –" : "{ROKB}";
    const std::string english = balance ? "As at {DZIENB} –" : "{ROKB}";
    TCellProps& heading = sheet->Props(col, kHeadingRow);
    // Both headings pass through HeadingInNotation with ZGroszami, and the cell shows the one for
    // the workbook's language.
    heading.Text1 = HeadingInNotation(polish + std::string(kRestatedHeading), Book.ZGroszami);
    heading.Text2 = HeadingInNotation(english + std::string(kRestatedHeadingEnglish), Book.ZGroszami, true);
    sheet->Cell(col, kHeadingRow).Text = heading.Text(Book.LangID);
}

std::vector<TColumnOperations::TRestatedPlace> TColumnOperations::RestatedPlaces(const TKindInfo& kind) {
    std::vector<std::string> names;
    // Kind "4" lists Bilans instead of Aktywa and Pasywa, kind "5" leaves out the comparative
    // sheet, and any other kind lists all four.
    if (kind.StatementKind == "4")
        names = {"Bilans", kind.ComparativeSheet, kind.CostVariantSheet};
    else if (kind.StatementKind == "5")
        names = {"Aktywa", "Pasywa", kind.CostVariantSheet};
    else
        names = {"Aktywa", "Pasywa", kind.ComparativeSheet, kind.CostVariantSheet};
    // Zestawienie_zm is always a candidate. Sheets for which AmountColumns gives nothing are
    // dropped, and After is the current-year column.
    names.emplace_back("Zestawienie_zm");
    std::vector<TRestatedPlace> places;
    for (const std::string& name : names)
        if (const std::optional<TAmountColumns> columns = AmountColumns(name, false))
            places.push_back({name, columns->Current});
    return places;
}

void TColumnOperations::ToggleRestatedColumns(const TKindInfo& kind) {
    // Only the exact value "TAK" counts as present. Any other value makes the call insert the
    // columns.
    const bool present = Book.Variables.Get(kRestatedVariable) == "TAK";
    for (const TRestatedPlace& place : RestatedPlaces(kind)) {
        const TSheet* sheet = Book.FindSheet(place.Sheet);
        // The sheet FindSheet returns must match the name exactly, or it is skipped.
        if (!sheet || sheet->Name != place.Sheet)
            continue;
        if (present) {
            // Only a column that carries the restated heading goes: a file that claims the columns
            // without having them must not lose its previous-year amounts.
            if (IsRestatedColumn(*sheet, place.After + 1))
                RemoveColumn(place.Sheet, place.After + 1, false, IsAnalysisSheet);
        } else
            InsertRestatedColumn(place.Sheet, place.After);
    }
    // The variable flips even when some sheets were skipped or had no restated column to remove.
    Book.Variables.Set(kRestatedVariable, present ? "NIE" : "TAK");
    // Cells have moved by whole columns, so the undo list is emptied rather than kept with
    // positions recorded before the shift.
    Undo.Clear();
    Recalculator.RecalculateUntilStable();
}

} // namespace bilvor
