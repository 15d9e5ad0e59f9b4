#include "editor/formula/ReferenceMaintenance.h"

#include "editor/base/Text.h"
#include "editor/formula/FormulaForms.h"
#include "editor/formula/FormulaText.h"
#include "editor/formula/Recalculation.h"

#include <cctype>
#include <new>
#include <optional>

namespace bilvor {
namespace {

struct TParsedReference {
    std::string Sheet;
    int Col = 0;
    int Row = 0;
};

bool IsIdentifierChar(char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
}

// "Range('Sheet!C12')" in any case, blanks allowed around the quoted address.
std::optional<TParsedReference> ParseReference(std::string_view text) {
    const std::string_view trimmed = TrimView(text);
    if (!StartsWithNoCase(trimmed, "range") || trimmed.size() < 7 || trimmed.back() != ')')
        return std::nullopt;
    std::string_view inner = TrimView(trimmed.substr(5));
    if (inner.empty() || inner.front() != '(')
        return std::nullopt;
    inner = TrimView(inner.substr(1, inner.size() - 2));
    if (inner.size() < 2 || inner.front() != '\'' || inner.back() != '\'')
        return std::nullopt;
    inner = inner.substr(1, inner.size() - 2);
    const std::size_t bang = inner.find('!');
    if (bang == std::string_view::npos)
        return std::nullopt;
    const std::optional<TCellAddress> cell = ParseCellAddress(inner.substr(bang + 1));
    if (!cell || cell->Col < 1)
        return std::nullopt;
    return TParsedReference{std::string(inner.substr(0, bang)), cell->Col, cell->Row};
}

std::string ReferenceText(const TParsedReference& ref) {
    return "Range('" + ref.Sheet + "!" + ColumnLetters(ref.Col) + std::to_string(ref.Row) + "')";
}

void Shift(TParsedReference& ref, const TShift& shift, int threshold) {
    if (ref.Sheet != shift.Sheet)
        return;
    int& coordinate = shift.Axis == EShiftAxis::Rows ? ref.Row : ref.Col;
    if (coordinate > threshold)
        coordinate += shift.Direction == EShiftDirection::Insert ? 1 : -1;
}

// True when the reference names a cell of the deleted row.
bool Deleted(const TParsedReference& ref, const TShift& shift) {
    return shift.Direction == EShiftDirection::Delete && shift.Axis == EShiftAxis::Rows &&
           ref.Sheet == shift.Sheet && ref.Row == shift.At;
}

// What a reference to a deleted cell becomes: the cell on a sheet no workbook has, named after the
// sheet it was on, so that the formula fails where it stands instead of silently reading the row that
// moved up, the user still sees what it read, and later shifts leave it alone.
std::string FailedReferenceText(const TParsedReference& ref) {
    return "Range('#REF " + ref.Sheet + "!" + ColumnLetters(ref.Col) + std::to_string(ref.Row) + "')";
}

// A single reference after the shift.
std::string ShiftedReferenceText(TParsedReference ref, const TShift& shift) {
    if (Deleted(ref, shift))
        return FailedReferenceText(ref);
    Shift(ref, shift, shift.At);
    return ReferenceText(ref);
}

// A range "first:second" after the shift by the corner rule: between rows the last row takes the
// threshold one above, so that an insertion right after a range's last row joins the range and
// deleting that row shortens it. A range within the deleted row fails; nothing when the range has
// lost all its cells otherwise.
std::optional<std::string> ShiftedRangeText(TParsedReference first, TParsedReference second,
                                            const TShift& shift) {
    const bool rows = shift.Axis == EShiftAxis::Rows;
    const bool spansRows = first.Row != second.Row;
    if (!spansRows && Deleted(first, shift))
        return FailedReferenceText(first);
    Shift(first, shift, shift.At);
    Shift(second, shift, rows && spansRows ? shift.At - 1 : shift.At);
    if (rows ? second.Row < first.Row : second.Col < first.Col)
        return std::nullopt;
    return ReferenceText(first) + ":" + ReferenceText(second);
}

// The end of an apostrophe-quoted text starting at from, or the end of the text.
std::size_t SkipQuoted(std::string_view text, std::size_t from) {
    const std::size_t close = text.find('\'', from + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
}

// Index just after the ")" closing the "(" at open, skipping quoted texts; npos when the text ends
// first.
std::size_t ClosingParenthesis(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '\'') {
            i = SkipQuoted(text, i) - 1;
        } else if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// Sum items: split at top-level commas and at the additive operators between terms, which leaves the
// value of the sum unchanged and keeps a minus with the term it belongs to.
std::vector<std::string> SumItems(std::string_view inner) {
    std::vector<std::string> items;
    std::string current;
    int depth = 0;
    auto previousSignificant = [&current]() {
        const std::string_view trimmed = TrimView(current);
        return trimmed.empty() ? '\0' : trimmed.back();
    };
    auto exponentSign = [&current]() {
        const std::string_view trimmed = TrimView(current);
        return trimmed.size() >= 2 && (trimmed.back() == 'e' || trimmed.back() == 'E') &&
               std::isdigit(static_cast<unsigned char>(trimmed[trimmed.size() - 2]));
    };
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char ch = inner[i];
        if (ch == '\'') {
            const std::size_t end = SkipQuoted(inner, i);
            current.append(inner.substr(i, end - i));
            i = end - 1;
            continue;
        }
        if (ch == '(')
            ++depth;
        else if (ch == ')')
            --depth;
        if (depth == 0 && (ch == ',' || ch == '+') && !(ch == '+' && exponentSign())) {
            items.push_back(current);
            current.clear();
            continue;
        }
        if (depth == 0 && ch == '-' && !exponentSign()) {
            const char before = previousSignificant();
            if (before != '\0' && std::string_view("(,+-*/^<>=").find(before) == std::string_view::npos) {
                items.push_back(current);
                current.clear();
            }
        }
        current.push_back(ch);
    }
    items.push_back(current);
    return items;
}

class TReferenceRewriter {
public:
    explicit TReferenceRewriter(const TShift& shift) : ShiftSpec(shift) {}

    std::string Rewrite(std::string_view text) const {
        std::string out;
        std::size_t i = 0;
        while (i < text.size()) {
            const char ch = text[i];
            if (ch == '\'') {
                const std::size_t end = SkipQuoted(text, i);
                out.append(text.substr(i, end - i));
                i = end;
                continue;
            }
            std::size_t nameEnd = i;
            if (std::isalpha(static_cast<unsigned char>(ch)) || ch == '_')
                while (nameEnd < text.size() && IsIdentifierChar(text[nameEnd]))
                    ++nameEnd;
            if (nameEnd < text.size() && text[nameEnd] == '(') {
                const std::size_t close = ClosingParenthesis(text, nameEnd);
                if (close == std::string_view::npos) {
                    out.append(text.substr(i));
                    break;
                }
                // A deletion shortens a range by the corner rule, as in a sum; a range that lost all
                // its cells is left to its corners one by one.
                const std::optional<std::size_t> end =
                    ShiftSpec.Direction == EShiftDirection::Delete ? RangeEnd(text, i, close) : std::nullopt;
                if (end) {
                    const std::optional<std::string> range = SumRange(text.substr(i, *end - i), false);
                    if (range && !range->empty()) {
                        out += *range;
                        i = *end;
                        continue;
                    }
                }
                out += Call(text.substr(i, close - i));
                i = close;
                continue;
            }
            if (nameEnd > i) {
                out.append(text.substr(i, nameEnd - i));
                i = nameEnd;
                continue;
            }
            out.push_back(ch);
            ++i;
        }
        return out;
    }

    // A call or parenthesised group, from its name to its closing parenthesis.
    std::string Call(std::string_view call) const {
        const std::size_t open = call.find('(');
        if (open == std::string_view::npos || call.back() != ')')
            return std::string(call);
        const std::string_view name = call.substr(0, open);
        const std::string_view inner = call.substr(open + 1, call.size() - open - 2);
        const std::string upper = ToUpper(name);
        if (upper == "RANGE") {
            const std::optional<TParsedReference> ref = ParseReference(call);
            return ref ? ShiftedReferenceText(*ref, ShiftSpec) : std::string(call);
        }
        if (upper == "SUM")
            return Sum(inner);
        return std::string(name) + "(" + Rewrite(inner) + ")";
    }

private:
    // The end of "Range(…):Range(…)" when the call from start to close is the first corner of one.
    static std::optional<std::size_t> RangeEnd(std::string_view text, std::size_t start, std::size_t close) {
        if (!ParseReference(text.substr(start, close - start)))
            return std::nullopt;
        std::size_t at = close;
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at >= text.size() || text[at] != ':')
            return std::nullopt;
        ++at;
        while (at < text.size() && text[at] == ' ')
            ++at;
        std::size_t nameEnd = at;
        while (nameEnd < text.size() && IsIdentifierChar(text[nameEnd]))
            ++nameEnd;
        if (nameEnd >= text.size() || text[nameEnd] != '(')
            return std::nullopt;
        const std::size_t end = ClosingParenthesis(text, nameEnd);
        if (end == std::string_view::npos || !ParseReference(text.substr(at, end - at)))
            return std::nullopt;
        return end;
    }

    std::string Sum(std::string_view inner) const {
        std::vector<std::string> written;
        for (const std::string& raw : SumItems(inner)) {
            std::string_view item = TrimView(raw);
            if (item.empty())
                continue;
            const bool negative = item.front() == '-';
            if (negative)
                item = TrimView(item.substr(1));
            const std::optional<std::string> range = SumRange(item, negative);
            if (!range)
                written.push_back(Rewrite(TrimView(raw)));
            else if (!range->empty())
                written.push_back(*range);
        }
        if (written.empty())
            return "0";
        std::string out = "Sum(";
        for (std::size_t i = 0; i < written.size(); ++i)
            out += (i ? "," : "") + written[i];
        return out + ")";
    }

    // An item that is a reference or a range of two references, shifted by the corner rule; empty
    // when the range has lost all its cells, nothing when the item is something else.
    std::optional<std::string> SumRange(std::string_view item, bool negative) const {
        std::optional<TParsedReference> first;
        std::optional<TParsedReference> second;
        bool isRange = false;
        const std::size_t open = item.find('(');
        if (open == std::string_view::npos)
            return std::nullopt;
        const std::size_t close = ClosingParenthesis(item, open);
        if (close == std::string_view::npos)
            return std::nullopt;
        first = ParseReference(item.substr(0, close));
        const std::string_view rest = TrimView(item.substr(close));
        if (rest.empty()) {
            second = first;
        } else if (rest.front() == ':') {
            second = ParseReference(rest.substr(1));
            isRange = true;
        }
        if (!first || !second)
            return std::nullopt;
        const std::string sign = negative ? "-" : "";
        if (negative && !isRange)
            return sign + ShiftedReferenceText(*first, ShiftSpec);
        const std::optional<std::string> range = ShiftedRangeText(*first, *second, ShiftSpec);
        return range ? sign + *range : std::string();
    }

    const TShift& ShiftSpec;
};

std::string ShiftOne(const TShift& shift, std::string_view reference) {
    std::string_view text = TrimView(reference);
    // A sign in front of the reference is not part of it.
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text = TrimView(text.substr(1));
    const std::optional<TParsedReference> ref = ParseReference(text);
    return ref ? ShiftedReferenceText(*ref, shift) : std::string(reference);
}

std::string FunctionFor(const TShift& shift, std::string_view call) {
    const std::size_t open = call.find('(');
    if (open == 0 || open == std::string_view::npos)
        return std::string(call);
    return TReferenceRewriter(shift).Call(call);
}

// Position of a case-insensitive ASCII match of what in text from from.
std::size_t FindNoCase(std::string_view text, std::string_view what, std::size_t from = 0) {
    for (std::size_t i = from; i + what.size() <= text.size(); ++i)
        if (EqualsNoCase(text.substr(i, what.size()), what))
            return i;
    return std::string_view::npos;
}

// A range "X:Y" around the first occurrence of the corner at position pos that lies within one row
// across columns.
bool IsRowRange(const std::string& formula, std::size_t colon) {
    const std::size_t firstStart = formula.rfind("Range(", colon);
    const std::size_t secondEnd = formula.find(')', colon);
    if (firstStart == std::string::npos || secondEnd == std::string::npos)
        return false;
    const auto first = ParseReference(std::string_view(formula).substr(firstStart, colon - firstStart));
    const auto second = ParseReference(std::string_view(formula).substr(colon + 1, secondEnd - colon));
    return first && second && first->Row == second->Row && first->Col != second->Col;
}

void ForEachFormulaCell(TWorkbook& workbook, const TSheetFilter& skip,
                        const std::function<void(TSheet&, int, int, TCellProps&)>& visit) {
    for (const auto& sheet : workbook.Sheets) {
        if (skip && skip(*sheet))
            continue;
        for (int col = 2; col <= sheet->Columns() - 2; ++col)
            for (int row = 2; row <= sheet->Rows() - 1; ++row)
                if (TCellProps* props = sheet->OwnProps(col, row))
                    visit(*sheet, col, row, *props);
    }
}

} // namespace

std::string ShiftRowReference(const std::string& sheet, int threshold, std::string_view reference,
                              EShiftDirection direction) {
    return ShiftOne({sheet, threshold, direction, EShiftAxis::Rows}, reference);
}

std::string ShiftColumnReference(const std::string& sheet, int threshold, std::string_view reference,
                                 EShiftDirection direction) {
    return ShiftOne({sheet, threshold, direction, EShiftAxis::Columns}, reference);
}

std::string UpdateFunction(const std::string& sheet, int row, EShiftDirection direction,
                           std::string_view call) {
    return FunctionFor({sheet, row, direction, EShiftAxis::Rows}, call);
}

std::string UpdateFunctionColumns(const std::string& sheet, int column, EShiftDirection direction,
                                  std::string_view call) {
    return FunctionFor({sheet, column, direction, EShiftAxis::Columns}, call);
}

std::string UpdateFormula(const TShift& shift, std::string_view formula) {
    return TReferenceRewriter(shift).Rewrite(formula);
}

std::string UpdateFormula(const std::string& sheet, int row, EShiftDirection direction,
                          std::string_view formula) {
    return UpdateFormula({sheet, row, direction, EShiftAxis::Rows}, formula);
}

std::string UpdateFormulaColumns(const std::string& sheet, int column, EShiftDirection direction,
                                 std::string_view formula) {
    return UpdateFormula({sheet, column, direction, EShiftAxis::Columns}, formula);
}

void RewriteWorkbookReferences(TWorkbook& workbook, const TShift& shift, const TSheetFilter& skip) {
    const bool deleting = shift.Direction == EShiftDirection::Delete;
    const bool rows = shift.Axis == EShiftAxis::Rows;
    ForEachFormulaCell(workbook, skip, [&](TSheet&, int, int, TCellProps& props) {
        // A cell that cannot be rewritten keeps its formula; the pass goes on with the next step.
        try {
            if (!props.Formula.empty() && props.Formula.find(shift.Sheet) != std::string::npos) {
                props.Formula = UpdateFormula(shift, props.Formula);
                props.Hint = FormulaDisplayForm(props.Formula, workbook);
                if (deleting && Trim(props.Formula) == "=") {
                    props.Formula.clear();
                    props.Hint.clear();
                    props.CellColor = kColourWhite;
                    props.Editable = true;
                }
            }
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
        }
        try {
            if (!props.SavedFormula.empty() &&
                props.SavedFormula.Str().find(shift.Sheet) != std::string::npos) {
                props.SavedFormula = UpdateFormula(shift, props.SavedFormula);
                if (deleting && Trim(props.SavedFormula) == "=")
                    props.SavedFormula.clear();
            }
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
        }
        std::vector<TReference> kept;
        for (TReference ref : props.Dependents) {
            int& coordinate = rows ? ref.Row : ref.Col;
            if (ref.Sheet == shift.Sheet && deleting && coordinate == shift.At)
                continue;
            if (ref.Sheet == shift.Sheet && coordinate > shift.At)
                coordinate += deleting ? -1 : 1;
            kept.push_back(ref);
        }
        props.Dependents = std::move(kept);
    });
}

TSumExtension ProposeSumExtensions(std::string_view formula, const std::string& sheet, int newRow) {
    TSumExtension result;
    std::string text(formula);
    for (std::size_t at = FindNoCase(text, "range("); at != std::string::npos;
         at = FindNoCase(text, "range(", at + 1))
        text.replace(at, 5, "Range");
    const std::string original = text;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string cell = std::string(1, letter);
        const std::string above = ":Range('" + sheet + "!" + cell + std::to_string(newRow - 1) + "')";
        const std::string below = "Range('" + sheet + "!" + cell + std::to_string(newRow + 1) + "'):";
        if (const std::size_t at = text.find(above); at != std::string::npos && !IsRowRange(text, at))
            text = ReplaceAll(text, above, ":Range('" + sheet + "!" + cell + std::to_string(newRow) + "')");
        if (const std::size_t at = text.find(below);
            at != std::string::npos && !IsRowRange(text, at + below.size() - 1))
            text = ReplaceAll(text, below, "Range('" + sheet + "!" + cell + std::to_string(newRow) + "'):");
    }
    result.Changed = text != original;
    result.Formula = result.Changed ? text : std::string(formula);
    return result;
}

std::vector<TOpisZmiany> SumExtensionProposals(const TWorkbook& workbook, const std::string& sheet,
                                               int newRow) {
    std::vector<TOpisZmiany> proposals;
    const TSheet* grid = workbook.FindSheet(sheet);
    if (!grid)
        return proposals;
    for (int col = 2; col <= grid->Columns() - 2; ++col)
        for (int row = 2; row <= grid->Rows() - 1; ++row) {
            const TCellProps* props = grid->FindProps(col, row);
            if (!props || props->Formula.find(sheet) == std::string::npos)
                continue;
            const TSumExtension extension = ProposeSumExtensions(props->Formula, sheet, newRow);
            if (!extension.Changed)
                continue;
            const std::string address = ColumnLetters(col) + std::to_string(row);
            proposals.push_back({"Zmiana formuły w komórce " + address, grid->Name + "!" + address,
                                 props->Formula, extension.Formula});
        }
    return proposals;
}

bool SetCellFormula(TWorkbook& workbook, TRecalculator& recalculator, const std::string& sheetName,
                    const std::string& columnLetter, const std::string& formula, int row) {
    TSheet* sheet = workbook.FindSheet(sheetName);
    const int col = ColumnFromLetters(columnLetter);
    if (!sheet || !sheet->Contains(col, row))
        return false;
    TCellProps& props = sheet->Props(col, row);
    if (props.Formula == formula)
        return false;
    props.Formula = formula;
    props.Val = "0";
    props.Hint = FormulaDisplayForm(formula, workbook);
    if (props.CellColor == kColourWhite)
        props.CellColor = kColourGrid;
    props.Editable = false;
    recalculator.RebuildDependents();
    return true;
}

} // namespace bilvor
