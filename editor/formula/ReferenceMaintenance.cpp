#include "editor/formula/ReferenceMaintenance.h"

#include "editor/base/Text.h"
#include "editor/formula/FormulaForms.h"
#include "editor/formula/FormulaText.h"
#include "editor/formula/Recalculation.h"

#include <cctype>
#include <charconv>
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
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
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

// True when the reference names a cell of the deleted row or column.
bool Deleted(const TParsedReference& ref, const TShift& shift) {
    return shift.Direction == EShiftDirection::Delete && ref.Sheet == shift.Sheet &&
           (shift.Axis == EShiftAxis::Rows ? ref.Row : ref.Col) == shift.At;
}

constexpr std::string_view kFailedSheetPrefix = "#REF ";

// What a reference to a deleted cell becomes: the cell on a sheet no workbook has, named after the
// sheet it was on, so that the formula fails where it stands instead of silently reading the row or
// column that moved into its place, the user still sees what it read, and later shifts leave it alone.
std::string FailedReferenceText(const TParsedReference& ref) {
    return "Range('" + std::string(kFailedSheetPrefix) + ref.Sheet + "!" + ColumnLetters(ref.Col) +
           std::to_string(ref.Row) + "')";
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
// deleting that row shortens it; deleting a range's last column shortens it likewise. A range within
// the deleted row or column fails; nothing when the range has lost all its cells otherwise.
std::optional<std::string> ShiftedRangeText(TParsedReference first, TParsedReference second,
                                            const TShift& shift) {
    const bool rows = shift.Axis == EShiftAxis::Rows;
    const bool spans = rows ? first.Row != second.Row : first.Col != second.Col;
    if (!spans && Deleted(first, shift))
        return FailedReferenceText(first);
    const bool lastCornerRule = spans && (rows || shift.Direction == EShiftDirection::Delete);
    Shift(first, shift, shift.At);
    Shift(second, shift, lastCornerRule ? shift.At - 1 : shift.At);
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

// A piece of a formula that a rewrite replaces.
struct TEdit {
    std::size_t At = 0;
    std::size_t Length = 0;
    std::string Text;
};

std::string Applied(std::string_view text, const std::vector<TEdit>& edits) {
    std::string out;
    std::size_t copied = 0;
    for (const TEdit& edit : edits) {
        out.append(text.substr(copied, edit.At - copied));
        out += edit.Text;
        copied = edit.At + edit.Length;
    }
    out.append(text.substr(copied));
    return out;
}

// True when the call is the reference as a rewrite writes it, but for the case of "Range": the
// dependents scan then reads it as the formula evaluates it.
bool IsReferenceText(std::string_view call, const TParsedReference& ref) {
    if (call.size() < 7 || !EqualsNoCase(call.substr(0, 5), "Range") || call.substr(5, 2) != "('")
        return false;
    std::string_view rest = call.substr(7);
    if (!rest.starts_with(ref.Sheet) || rest.size() == ref.Sheet.size() || rest[ref.Sheet.size()] != '!')
        return false;
    rest.remove_prefix(ref.Sheet.size() + 1);
    const std::string letters = ColumnLetters(ref.Col);
    if (!rest.starts_with(letters))
        return false;
    rest.remove_prefix(letters.size());
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, ref.Row);
    const std::string_view number(digits, static_cast<std::size_t>(written.ptr - digits));
    return rest.starts_with(number) && rest.substr(number.size()) == "')";
}

// A reference exactly as a rewrite writes it ("Range('Sheet!C12')"), read without a copy; nothing
// for any other text, which the full parser reads.
struct TWrittenReference {
    std::string_view Sheet;
    int Col = 0;
    int Row = 0;
};

std::optional<TWrittenReference> WrittenReference(std::string_view call) {
    // "RANGE" in any case reads alike; the statements mostly spell it in capitals.
    if (call.size() < 12 || !StartsWithAsciiNoCase(call, "Range") || call.substr(5, 2) != "('" ||
        !call.ends_with("')"))
        return std::nullopt;
    const std::string_view inner = call.substr(7, call.size() - 9);
    const std::size_t bang = inner.find('!');
    if (bang == 0 || bang == std::string_view::npos ||
        inner.substr(0, bang).find('\'') != std::string_view::npos)
        return std::nullopt;
    TWrittenReference ref{inner.substr(0, bang)};
    std::size_t at = bang + 1;
    for (; at < inner.size() && inner[at] >= 'A' && inner[at] <= 'Z' && ref.Col < 100000; ++at)
        ref.Col = ref.Col * 26 + (inner[at] - 'A' + 1);
    if (ref.Col == 0 || at == inner.size() || inner[at] < '1' || inner[at] > '9')
        return std::nullopt;
    for (; at < inner.size() && inner[at] >= '0' && inner[at] <= '9' && ref.Row < 100000000; ++at)
        ref.Row = ref.Row * 10 + (inner[at] - '0');
    if (at != inner.size())
        return std::nullopt;
    return ref;
}

// What a workbook pass learns while it rewrites a formula: whether every reference to the shifted
// sheet only moved with its cell, so that the dependent lists can move with the cells as well.
struct TFollowCheck {
    int References = 0; // references to the sheet in the form the dependents scan reads alike
    bool Other = false; // an edit that changed more than where a reference points
};

class TReferenceRewriter {
public:
    explicit TReferenceRewriter(const TShift& shift, TFollowCheck* check = nullptr)
        : ShiftSpec(shift), Check(check) {}

    std::string Rewrite(std::string_view text) const {
        std::vector<TEdit> edits;
        Collect(text, 0, edits);
        return Applied(text, edits);
    }

    // A call or parenthesised group, from its name to its closing parenthesis.
    std::string Call(std::string_view call) const {
        const std::size_t open = call.find('(');
        if (open == std::string_view::npos || call.back() != ')')
            return std::string(call);
        std::vector<TEdit> edits;
        CallEdits(call, 0, edits);
        return Applied(call, edits);
    }

    // The pieces the rewrite replaces in the text, in order, their positions counted from offset.
    // Every reference to the sheet moves wherever it stands; the rest is written as it was.
    void Collect(std::string_view text, std::size_t offset, std::vector<TEdit>& edits) const {
        std::size_t i = 0;
        // Where the second corner of a range begins when the last reference was a first corner.
        std::size_t cornerAt = std::string_view::npos;
        bool cornerOnSheet = false;
        while (i < text.size()) {
            const char ch = text[i];
            if (ch == '\'') {
                i = SkipQuoted(text, i);
                continue;
            }
            std::size_t nameEnd = i;
            if (std::isalpha(static_cast<unsigned char>(ch)) || ch == '_')
                while (nameEnd < text.size() && IsIdentifierChar(text[nameEnd]))
                    ++nameEnd;
            if (nameEnd < text.size() && text[nameEnd] == '(') {
                const std::size_t close = ClosingParenthesis(text, nameEnd);
                if (close == std::string_view::npos)
                    return;
                // A deletion shortens a range by the corner rule, as in a sum; a range that lost all
                // its cells is left to its corners one by one.
                const std::optional<std::size_t> end =
                    ShiftSpec.Direction == EShiftDirection::Delete ? RangeEnd(text, i, close) : std::nullopt;
                if (end) {
                    const std::string_view pair = text.substr(i, *end - i);
                    const std::optional<std::string> range = SumRange(pair, false);
                    if (range && !range->empty()) {
                        NotePair(pair, close - i);
                        AddEdit(edits, offset + i, pair, *range);
                        i = *end;
                        continue;
                    }
                    NoteOther();
                }
                const std::optional<bool> reference = CallEdits(text.substr(i, close - i), offset + i, edits);
                // The dependents scan reads a range across two sheets on the sheet of its first corner.
                if (reference && Check) {
                    const bool onSheet = *reference;
                    if (cornerAt != std::string_view::npos && (i != cornerAt || onSheet != cornerOnSheet) &&
                        (onSheet || cornerOnSheet))
                        Check->Other = true;
                    cornerAt = close < text.size() && text[close] == ':' ? close + 1 : std::string_view::npos;
                    cornerOnSheet = onSheet;
                }
                i = close;
                continue;
            }
            i = nameEnd > i ? nameEnd : i + 1;
        }
        if (cornerAt != std::string_view::npos && cornerOnSheet)
            NoteOther();
    }

private:
    void NoteOther() const {
        if (Check)
            Check->Other = true;
    }

    static void AddEdit(std::vector<TEdit>& edits, std::size_t at, std::string_view original,
                        std::string text) {
        if (text != original)
            edits.push_back({at, original.size(), std::move(text)});
    }

    bool Moves(const TParsedReference& ref) const {
        if (ref.Sheet != ShiftSpec.Sheet)
            return false;
        return Deleted(ref, ShiftSpec) ||
               (ShiftSpec.Axis == EShiftAxis::Rows ? ref.Row : ref.Col) > ShiftSpec.At;
    }

    // The edits of one call; when the call is a reference, whether it names the shifted sheet.
    std::optional<bool> CallEdits(std::string_view call, std::size_t at, std::vector<TEdit>& edits) const {
        const std::size_t open = call.find('(');
        const std::string_view name = call.substr(0, open);
        const std::string_view inner = call.substr(open + 1, call.size() - open - 2);
        if (const std::optional<TWrittenReference> written = WrittenReference(call)) {
            const bool onSheet = written->Sheet == ShiftSpec.Sheet;
            if (!onSheet)
                return false;
            const TParsedReference ref{std::string(written->Sheet), written->Col, written->Row};
            if (Check)
                ++Check->References;
            if (Moves(ref))
                AddEdit(edits, at, call, ShiftedReferenceText(ref, ShiftSpec));
            return true;
        }
        if (EqualsNoCase(name, "RANGE")) {
            std::optional<TParsedReference> ref = ParseReference(call);
            if (!ref)
                return std::nullopt;
            const bool readAlike = IsReferenceText(call, *ref);
            if (Check && ref->Sheet == ShiftSpec.Sheet && readAlike)
                ++Check->References;
            if (!readAlike)
                NoteOther();
            if (!readAlike || Moves(*ref))
                AddEdit(edits, at, call, ShiftedReferenceText(*ref, ShiftSpec));
            return ref->Sheet == ShiftSpec.Sheet;
        }
        if (EqualsNoCase(name, "SUM")) {
            // A sum is written anew as a list of ranges, which the dependents scan may read otherwise.
            if (inner.find(ShiftSpec.Sheet) != std::string_view::npos)
                NoteOther();
            AddEdit(edits, at, call, Sum(inner));
            return std::nullopt;
        }
        Collect(inner, at + open + 1, edits);
        return std::nullopt;
    }

    // A range of two references that a deletion rewrites as one: it moves with its cells when both
    // corners are written as the dependents scan reads them and lie on one sheet.
    void NotePair(std::string_view pair, std::size_t firstEnd) const {
        if (!Check)
            return;
        const std::string_view firstCall = pair.substr(0, firstEnd);
        const std::string_view secondCall = pair.substr(std::min(firstEnd + 1, pair.size()));
        const std::optional<TParsedReference> first = ParseReference(firstCall);
        const std::optional<TParsedReference> second = ParseReference(secondCall);
        if (!first || !second || pair[firstEnd] != ':' || !IsReferenceText(firstCall, *first) ||
            !IsReferenceText(secondCall, *second) || first->Sheet != second->Sheet) {
            Check->Other = true;
            return;
        }
        if (first->Sheet == ShiftSpec.Sheet)
            Check->References += 2;
    }

    // The end of "Range(…):Range(…)" when the call from start to close is the first corner of one.
    static std::optional<std::size_t> RangeEnd(std::string_view text, std::size_t start, std::size_t close) {
        // Most calls are no first corner: the colon is looked for before anything is parsed.
        std::size_t at = close;
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at >= text.size() || text[at] != ':' || !ParseReference(text.substr(start, close - start)))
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
    TFollowCheck* Check;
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

// How a formula names the shifted sheet, read without parsing it: the name before each "!".
struct TMentions {
    int Exact = 0;      // "'Sheet!" in the sheet's own case, which the rewrite moves
    bool Other = false; // the name in another case or form: read by the dependents scan, never moved
    bool Moves = false; // an exact mention whose row or column the shift may change
};

TMentions Mentions(std::string_view formula, const TShift& shift) {
    TMentions found;
    const std::string_view name = shift.Sheet;
    for (std::size_t bang = formula.find('!'); bang != std::string_view::npos;
         bang = formula.find('!', bang + 1)) {
        if (bang < name.size() || !EqualsNoCase(formula.substr(bang - name.size(), name.size()), name))
            continue;
        const std::size_t start = bang - name.size();
        // A longer name that ends like this one belongs to another sheet, as does a failed reference.
        if ((start > 0 && IsIdentifierChar(formula[start - 1])) ||
            (start >= kFailedSheetPrefix.size() &&
             formula.substr(start - kFailedSheetPrefix.size(), kFailedSheetPrefix.size()) ==
                 kFailedSheetPrefix))
            continue;
        if (start == 0 || formula[start - 1] != '\'' || formula.compare(start, name.size(), name) != 0) {
            found.Other = true;
            continue;
        }
        ++found.Exact;
        std::size_t at = bang + 1;
        int col = 0;
        for (; at < formula.size() && std::isalpha(static_cast<unsigned char>(formula[at])) && col < 100000;
             ++at)
            col = col * 26 + (std::toupper(static_cast<unsigned char>(formula[at])) - 'A' + 1);
        int row = 0;
        const std::size_t digits = at;
        for (;
             at < formula.size() && std::isdigit(static_cast<unsigned char>(formula[at])) && row < 100000000;
             ++at)
            row = row * 10 + (formula[at] - '0');
        // A sum's last corner moves from the row of the shift on; nothing below it can move.
        const int coordinate = shift.Axis == EShiftAxis::Rows ? row : col;
        if (col == 0 || at == digits || coordinate >= shift.At)
            found.Moves = true;
    }
    return found;
}

// Rewrites the text where it stands, through a buffer of edits the caller keeps; false when nothing
// changed.
bool RewriteInPlace(std::string& text, const TShift& shift, TFollowCheck* check, std::vector<TEdit>& edits) {
    edits.clear();
    TReferenceRewriter(shift, check).Collect(text, 0, edits);
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        text.replace(edit->At, edit->Length, edit->Text);
    return !edits.empty();
}

// The dependent lists of a cell after the shift: readers in a deleted row or column go, readers behind
// it move.
void ShiftDependents(std::vector<TReference>& dependents, const TShift& shift) {
    const bool deleting = shift.Direction == EShiftDirection::Delete;
    const bool rows = shift.Axis == EShiftAxis::Rows;
    std::erase_if(dependents, [&](const TReference& ref) {
        return deleting && (rows ? ref.Row : ref.Col) == shift.At && ref.Sheet == shift.Sheet;
    });
    for (TReference& ref : dependents)
        if (int& coordinate = rows ? ref.Row : ref.Col; coordinate > shift.At && ref.Sheet == shift.Sheet)
            coordinate += deleting ? -1 : 1;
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

bool RewriteWorkbookReferences(TWorkbook& workbook, const TShift& shift, const TSheetFilter& skip) {
    const bool deleting = shift.Direction == EShiftDirection::Delete;
    bool listsFollow = true;
    std::vector<TEdit> edits;
    for (const auto& sheet : workbook.Sheets) {
        if (skip && skip(*sheet)) {
            listsFollow = false;
            continue;
        }
        // The formulas of the grid's inner cells are rewritten; the dependent lists of every cell a
        // rebuild fills follow the shift.
        // Row by row, as the cells are stored.
        for (int row = 1; row <= sheet->Rows() - 1; ++row)
            for (int col = 2; col <= sheet->Columns() - 1; ++col) {
                TCellProps* props = sheet->OwnProps(col, row);
                if (!props)
                    continue;
                ShiftDependents(props->Dependents, shift);
                if (props->Formula.empty() && props->SavedFormula.empty())
                    continue;
                const bool rewritten = col <= sheet->Columns() - 2 && row >= 2;
                const TMentions mentions = Mentions(props->Formula, shift);
                if (mentions.Other || (!rewritten && mentions.Exact > 0))
                    listsFollow = false;
                if (!rewritten)
                    continue;
                // A cell that cannot be rewritten keeps its formula; the pass goes on with the next step.
                try {
                    TFollowCheck check;
                    const bool ownDisplayForm = props->Hint.Str() == props->Formula;
                    if (mentions.Moves && RewriteInPlace(props->Formula, shift, &check, edits)) {
                        // Moving references leaves the note names before "!" as they were: a formula
                        // that was its own display form stays so.
                        props->Hint = ownDisplayForm && !check.Other
                                          ? props->Formula
                                          : FormulaDisplayForm(props->Formula, workbook);
                        if (deleting && Trim(props->Formula) == "=") {
                            props->Formula.clear();
                            props->Hint.clear();
                            props->CellColor = kColourWhite;
                            props->Editable = true;
                        }
                    }
                    if (mentions.Moves && (check.Other || check.References != mentions.Exact))
                        listsFollow = false;
                } catch (const std::bad_alloc&) {
                    throw;
                } catch (const std::exception&) {
                    listsFollow = false;
                }
                try {
                    if (!props->SavedFormula.empty() && Mentions(props->SavedFormula, shift).Moves) {
                        std::string saved = props->SavedFormula;
                        if (RewriteInPlace(saved, shift, nullptr, edits))
                            props->SavedFormula =
                                deleting && Trim(saved) == "=" ? std::string() : std::move(saved);
                    }
                } catch (const std::bad_alloc&) {
                    throw;
                } catch (const std::exception&) {
                }
            }
    }
    return listsFollow && shift.Axis == EShiftAxis::Rows;
}

TCellSet ReadersOfDeleted(const TSheet& sheet, const TShift& shift) {
    const bool rows = shift.Axis == EShiftAxis::Rows;
    TCellSet readers;
    for (int i = 0; i < (rows ? sheet.Columns() : sheet.Rows()); ++i)
        if (const TCellProps* props = rows ? sheet.FindProps(i, shift.At) : sheet.FindProps(shift.At, i))
            for (TReference ref : props->Dependents) {
                int& coordinate = rows ? ref.Row : ref.Col;
                if (EqualsNoCase(ref.Sheet, sheet.Name) && coordinate >= shift.At) {
                    if (coordinate == shift.At)
                        continue;
                    --coordinate;
                }
                readers.emplace(ref.Sheet, ref.Col, ref.Row);
            }
    return readers;
}

TSumExtension ProposeSumExtensions(std::string_view formula, const std::string& sheet, int newRow) {
    TSumExtension result;
    // Only a range, "…:…", can be widened; most formulas have none.
    if (formula.find(':') == std::string_view::npos) {
        result.Formula = std::string(formula);
        return result;
    }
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
