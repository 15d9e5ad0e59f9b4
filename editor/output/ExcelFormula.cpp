/*
 * Translates an editor amount formula into spreadsheet syntax by recursive descent, and quotes
 * worksheet names for references. TranslateExcelFormula strips a leading '=' and refuses a few
 * forms up front. TTranslator then walks the text with one position Pos, through Expression, Term,
 * Unary and Primary, and Name dispatches to RANGE, SUM, ZAOKR, IF or a named integer. Each step
 * returns a TPart with its text, power-of-100 scale and binding. Where parts meet, Rescaled brings
 * them to one scale and sets the shared Approximate flag. Any construct that cannot be translated
 * throws TRefused, which TranslateExcelFormula catches and returns as the problem.
 */
#include "editor/output/ExcelFormula.h"

#include "editor/base/Text.h"
#include "editor/formula/FormulaText.h"
#include "editor/formula/NamedValues.h"
#include "editor/formula/NumberDisplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace bilvor {
namespace {

// Binding of a translated part, so that it is put in parentheses only where needed.
enum class EBinding { Sum, Product, Atom };

// A translated part of a formula. The editor's value of the part is 100^Scale times the
// spreadsheet's value of Text: an amount is in hundredths there and in units here, a constant the
// same in both.
struct TPart {
    std::string Text;
    // 0 for a literal or named number, 1 for a cell reference. A product adds the scales and a
    // quotient subtracts them.
    int Scale = 0;
    EBinding Binding = EBinding::Atom;
};

// Thrown only through Refuse. TranslateExcelFormula catches it, so the whole translation stops at
// the first problem.
struct TRefused {
    std::string Problem;
};

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// EBinding orders Sum < Product < Atom, so a part is bracketed only when it binds more loosely
// than its place needs: "a+b" placed as a Product becomes "(a+b)", and an Atom is never bracketed.
std::string Wrapped(const TPart& part, EBinding needed) {
    return part.Binding < needed ? "(" + part.Text + ")" : part.Text;
}

// The part with the editor's scale target: multiplied or divided by the powers of 100 between them.
TPart Rescaled(const TPart& part, int target, bool& approximate) {
    if (part.Scale == target)
        return part;
    // A literal zero needs no factor and does not make the result approximate.
    if (part.Text == "0") // zero in any scale
        return {part.Text, target, EBinding::Atom};
    approximate = true;
    // A scale-1 reference rescaled to 0 gives steps 1 and "…*100". A constant "1" rescaled to 1
    // gives steps -1 and "1/100", one hundredth in spreadsheet units.
    const int steps = part.Scale - target;
    const std::string factor = "1" + std::string(static_cast<std::size_t>(2 * std::abs(steps)), '0');
    return {Wrapped(part, EBinding::Product) + (steps > 0 ? "*" : "/") + factor, target, EBinding::Product};
}

// Takes an uppercased name. True for one to three letters followed only by digits, such as "AB12".
// Also true for R or C followed only by digits and C's, which includes a bare "R" or "C", because
// all_of holds on an empty rest.
bool LooksLikeCellReference(const std::string& upper) {
    std::size_t letters = 0;
    while (letters < upper.size() && std::isalpha(static_cast<unsigned char>(upper[letters])))
        ++letters;
    const bool digitsFollow = letters < upper.size() &&
                              std::all_of(upper.begin() + static_cast<std::ptrdiff_t>(letters), upper.end(),
                                          [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (letters > 0 && letters <= 3 && digitsFollow)
        return true;
    // R1C1 references: R, C, R12, C3, R1C1.
    if (upper.empty() || (upper[0] != 'R' && upper[0] != 'C'))
        return false;
    return std::all_of(upper.begin() + 1, upper.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == 'C'; });
}

// Meant for one Translate call. Approximate is read afterwards, and Current moves as
// sheet-qualified references are read.
class TTranslator {
public:
    TTranslator(std::string_view text, const TExcelFormulaCell& cell, const TWorkbook& workbook,
                const TExcelPlacement& placement)
        : Text(text), Current(cell.Sheet), Workbook(workbook), Placement(placement) {}

    TPart Translate() {
        TPart part = Expression();
        SkipBlanks();
        // Text left over after a complete expression, such as "1 2", is refused rather than
        // ignored.
        if (Pos < Text.size())
            Refuse("formuła nie daje się odczytać");
        return part;
    }

    // Set by every product, quotient or real rescaling; Round restores it to its earlier value.
    bool Approximate = false;

private:
    [[noreturn]] static void Refuse(std::string problem) { throw TRefused{std::move(problem)}; }

    void SkipBlanks() {
        // Any byte up to 32 counts as blank, control characters included.
        while (Pos < Text.size() && static_cast<unsigned char>(Text[Pos]) <= 32)
            ++Pos;
    }
    char Peek() {
        SkipBlanks();
        // '\0' at the end matches no operator or bracket, so every loop and check below stops
        // there.
        return Pos < Text.size() ? Text[Pos] : '\0';
    }
    void Expect(char c) {
        if (Peek() != c)
            Refuse("formuła nie daje się odczytać");
        ++Pos;
    }

    TPart Expression() {
        TPart left = Term();
        // Left-associative. Both sides are brought to the larger scale: a reference (scale 1) plus
        // "1" (scale 0) becomes "Ws!B5+1/100".
        for (char op = Peek(); op == '+' || op == '-'; op = Peek()) {
            ++Pos;
            TPart right = Term();
            const int scale = std::max(left.Scale, right.Scale);
            left = Rescaled(left, scale, Approximate);
            right = Rescaled(right, scale, Approximate);
            // The right side is wrapped at Product, so "a-(b+c)" keeps its brackets; the left side
            // never needs them.
            left = {left.Text + op + Wrapped(right, EBinding::Product), scale, EBinding::Sum};
        }
        return left;
    }

    TPart Term() {
        TPart left = Unary();
        for (char op = Peek(); op == '*' || op == '/'; op = Peek()) {
            ++Pos;
            const TPart right = Unary();
            // The scales are combined rather than rescaled: amount times constant keeps scale 1,
            // and amount over amount gives 0. The right operand is wrapped at Atom so that
            // "a/(b*c)" stays intact.
            Approximate = true;
            left = {Wrapped(left, EBinding::Product) + op + Wrapped(right, EBinding::Atom),
                    op == '*' ? left.Scale + right.Scale : left.Scale - right.Scale, EBinding::Product};
        }
        return left;
    }

    TPart Unary() {
        const char sign = Peek();
        if (sign != '-' && sign != '+')
            return Primary();
        ++Pos;
        const TPart operand = Unary();
        // A sign keeps its operand's scale and brackets anything but an atom, so the result is
        // "-(a+b)".
        return {std::string(1, sign) + Wrapped(operand, EBinding::Atom), operand.Scale, EBinding::Atom};
    }

    TPart Primary() {
        const char c = Peek();
        if (c == '(') {
            ++Pos;
            const TPart inner = Expression();
            Expect(')');
            // The brackets are kept in the text, so the inner part counts as an atom wherever it
            // is used.
            return {"(" + inner.Text + ")", inner.Scale, EBinding::Atom};
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
            return Number();
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
            return Name();
        Refuse("formuła nie daje się odczytać");
    }

    TPart Number() {
        const std::size_t start = Pos;
        while (Pos < Text.size() && (std::isdigit(static_cast<unsigned char>(Text[Pos])) || Text[Pos] == '.'))
            ++Pos;
        const std::string literal(Text.substr(start, Pos - start));
        // Refuses "1.2.3", a lone ".", and a number running into a name such as "12a". Scale 0,
        // because a constant means the same in both.
        if (std::count(literal.begin(), literal.end(), '.') > 1 || literal == "." ||
            (Pos < Text.size() && IsIdentifierChar(Text[Pos])))
            Refuse("liczba zapisana inaczej niż w arkuszu kalkulacyjnym: " + literal);
        return {literal, 0, EBinding::Atom};
    }

    std::string Identifier() {
        const std::size_t start = Pos;
        while (Pos < Text.size() && IsIdentifierChar(Text[Pos]))
            ++Pos;
        // Uppercased, so function and value names match without regard to case.
        return ToUpper(Text.substr(start, Pos - start));
    }

    TPart Name() {
        const std::string name = Identifier();
        if (Peek() != '(')
            return NamedInteger(name);
        ++Pos;
        if (name == "RANGE") {
            TPart reference = SingleReference();
            Expect(')');
            return reference;
        }
        if (name == "SUM")
            return Sum();
        if (name == "ZAOKR")
            return Round();
        if (name == "IF")
            return Conditional();
        Refuse("arkusz kalkulacyjny nie ma funkcji " + name);
    }

    // The whole-number values of the general data; the text values have no numeric meaning there.
    TPart NamedInteger(const std::string& name) {
        // Only these names are read; any other name is refused before any lookup. The lookup uses
        // a default TDate.
        static const char* const kIntegers[] = {"PODATEK", "PODATEK2", "AKCJE1",
                                                "AKCJE2",  "AKCJE3",   "RZISKALKULACYJNY"};
        const bool integer = std::any_of(std::begin(kIntegers), std::end(kIntegers),
                                         [&](const char* known) { return name == known; });
        const IValuePtr value = integer ? NamedValue(name, Workbook, TDate{}) : nullptr;
        if (!value)
            Refuse("wartość " + name + " nie jest liczbą arkusza kalkulacyjnego");
        const std::int64_t number = value->ReadInteger();
        // A negative value gets Sum binding, so it is bracketed after '-' or in a product:
        // "a-(-5)".
        return {std::to_string(number), 0, number < 0 ? EBinding::Sum : EBinding::Atom};
    }

    // Consumes the closing ')'. "()" gives no arguments, and a missing ',' or ')' is refused. With
    // rangesAllowed, an argument may be a span RANGE('x'):RANGE('y').
    std::vector<TPart> Arguments(bool rangesAllowed) {
        std::vector<TPart> arguments;
        if (Peek() == ')') {
            ++Pos;
            return arguments;
        }
        for (;;) {
            arguments.push_back(rangesAllowed ? RangeOrExpression() : Expression());
            if (Peek() == ')') {
                ++Pos;
                return arguments;
            }
            Expect(',');
        }
    }

    TPart Sum() {
        std::vector<TPart> arguments = Arguments(true);
        if (arguments.empty())
            Refuse("funkcja SUM bez argumentów");
        // Every argument is rescaled to the largest scale, as in a sum of two parts.
        int scale = arguments.front().Scale;
        for (const TPart& argument : arguments)
            scale = std::max(scale, argument.Scale);
        std::string text = "SUM(";
        for (std::size_t i = 0; i < arguments.size(); ++i)
            text += (i ? "," : "") + Rescaled(arguments[i], scale, Approximate).Text;
        return {text + ")", scale, EBinding::Atom};
    }

    // ZAOKR rounds the hundredths of its last argument to whole units.
    TPart Round() {
        // Taken before the arguments are parsed, so approximations inside them are forgotten
        // below.
        const bool approximateBefore = Approximate;
        const std::vector<TPart> arguments = Arguments(false);
        if (arguments.empty())
            Refuse("funkcja ZAOKR bez argumentów");
        // Earlier arguments are parsed and checked but left out of the result. The amount is
        // brought to scale 1, so ROUND(…,0) rounds to whole units what the editor holds in
        // hundredths.
        const TPart amount = Rescaled(arguments.back(), 1, Approximate);
        // Whole units need no further rounding, whatever they were computed from.
        Approximate = approximateBefore;
        return {"ROUND(" + amount.Text + ",0)", 1, EBinding::Atom};
    }

    // IF(condition, then, else): both branches in one scale, as the condition's two sides.
    TPart Conditional() {
        const std::string condition = Comparison();
        Expect(',');
        TPart yes = Expression();
        Expect(',');
        TPart no = Expression();
        Expect(')');
        // For "IF(c,RANGE('B1'),0)", the scale is 1 and the "0" branch stays "0" through
        // Rescaled's zero rule.
        const int scale = std::max(yes.Scale, no.Scale);
        yes = Rescaled(yes, scale, Approximate);
        no = Rescaled(no, scale, Approximate);
        return {"IF(" + condition + "," + yes.Text + "," + no.Text + ")", scale, EBinding::Atom};
    }

    std::string Comparison() {
        TPart left = Expression();
        // Two-character operators come first, so "<=" is not read as "<" followed by "=…".
        static const char* const kOperators[] = {"<=", ">=", "<>", "<", ">", "="};
        SkipBlanks();
        for (const char* op : kOperators)
            if (Text.substr(Pos, std::char_traits<char>::length(op)) == op) {
                Pos += std::char_traits<char>::length(op);
                TPart right = Expression();
                const int scale = std::max(left.Scale, right.Scale);
                left = Rescaled(left, scale, Approximate);
                right = Rescaled(right, scale, Approximate);
                return left.Text + op + right.Text;
            }
        Refuse("warunek funkcji IF nie daje się odczytać");
    }

    TPart RangeOrExpression() {
        // Looks ahead for RANGE('x'):RANGE('y'). Without the colon it rewinds to start, so
        // Expression re-reads a single RANGE('x'), including one inside a larger expression such
        // as RANGE('x')+1.
        const std::size_t start = Pos;
        if (!std::isalpha(static_cast<unsigned char>(Peek())) || Identifier() != "RANGE" || Peek() != '(') {
            Pos = start;
            return Expression();
        }
        ++Pos;
        const std::string first = Quoted();
        Expect(')');
        if (Peek() != ':') {
            Pos = start;
            return Expression();
        }
        ++Pos;
        if (Identifier() != "RANGE")
            Refuse("formuła nie daje się odczytać");
        Expect('(');
        const std::string second = Quoted();
        Expect(')');
        return CellRange(first, second);
    }

    std::string Quoted() {
        if (Peek() != '\'')
            Refuse("formuła nie daje się odczytać");
        // No escaping: the first following apostrophe ends the text, and Pos moves past it.
        const std::size_t end = Text.find('\'', Pos + 1);
        if (end == std::string_view::npos)
            Refuse("formuła nie daje się odczytać");
        std::string inside(Text.substr(Pos + 1, end - Pos - 1));
        Pos = end + 1;
        return inside;
    }

    struct TTarget {
        const TSheet* Sheet;
        TCellAddress Cell;
    };

    TCellAddress Address(const std::string& text) {
        const std::optional<TCellAddress> address = ParseCellAddress(text);
        const bool plain = std::all_of(text.begin(), text.end(),
                                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
        // Refuses texts ParseCellAddress rejects, texts with anything but letters and digits (such
        // as "$B$5"), and row numbers below 1.
        if (!address || !plain || address->Row < 1)
            Refuse("adres komórki nie daje się odczytać: " + text);
        return *address;
    }

    // A reference names its sheet exactly, a range without regard to case; both make the sheet the
    // one later references without a sheet point into.
    TTarget Locate(const std::string& reference, bool exactName) {
        // A comma in a reference is refused outright.
        if (reference.find(',') != std::string::npos)
            Refuse("adres komórki nie daje się odczytać: " + reference);
        const std::size_t bang = reference.find('!');
        if (bang == std::string::npos)
            return {Current, Address(reference)};
        const std::string name = reference.substr(0, bang);
        const TSheet* found = nullptr;
        // Searched from the last sheet, so with duplicate names the last matching sheet wins.
        for (auto sheet = Workbook.Sheets.rbegin(); sheet != Workbook.Sheets.rend() && !found; ++sheet)
            if (exactName ? (*sheet)->Name == name : EqualsNoCase((*sheet)->Name, name))
                found = sheet->get();
        if (!found)
            Refuse("brak arkusza " + name);
        // Side effect on Current: later references without a sheet resolve to this one.
        Current = found;
        return {found, Address(reference.substr(bang + 1))};
    }

    std::string WorksheetOf(const TSheet& sheet) {
        const std::optional<std::string> worksheet = Placement.Worksheet(sheet);
        if (!worksheet)
            Refuse("arkusz " + sheet.Name + " nie jest eksportowany");
        return QuotedWorksheetName(*worksheet);
    }

    int RowOf(const TSheet& sheet, const TCellAddress& cell) {
        const std::optional<int> row = Placement.Row(sheet, cell.Row);
        // Refused when Placement does not write the row, or when the column is below 1 or not
        // below sheet.Columns().
        if (!row || cell.Col < 1 || cell.Col >= sheet.Columns())
            Refuse("komórka " + sheet.Name + "!" + CellAddressText(cell.Col, cell.Row) +
                   " nie jest eksportowana");
        return *row;
    }

    // A referenced cell must be written as the amount the editor reads from it: an amount showing all
    // of its hundredths, or an empty text.
    void CheckReadable(const TSheet& sheet, const TCellAddress& cell) {
        const std::string where = sheet.Name + "!" + CellAddressText(cell.Col, cell.Row);
        if (!sheet.Contains(cell.Col, cell.Row))
            Refuse("komórka " + where + " leży poza arkuszem");
        const TCellProps* props = sheet.FindProps(cell.Col, cell.Row);
        if (props && props->Merged && !props->Base)
            Refuse("komórka " + where + " leży wewnątrz scalonego obszaru");
        if (props && props->IsNumber()) {
            // The stored value is in hundredths, and an empty value reads as "0". A stored 12345
            // passes only when the shown text reads as 123.45, within 1e-6, so a cell hiding extra
            // decimals is refused.
            const std::optional<double> hundredths = ParseLocalNumber(props->Val.empty() ? "0" : props->Val);
            const std::optional<double> shown = ShownNumber(sheet.Cell(cell.Col, cell.Row).Text);
            if (!hundredths || !shown || std::fabs(*hundredths - *shown * 100) > 1e-6)
                Refuse("komórka " + where + " ma kwotę inną niż pokazana");
            return;
        }
        const std::string text =
            props ? sheet.DisplayText(cell.Col, cell.Row, 0) : sheet.Cell(cell.Col, cell.Row).Text;
        // A cell that is not a number must look blank and hold no formula.
        if (!Trim(text).empty() || (props && !props->Formula.empty()))
            Refuse("komórka " + where + " nie jest kwotą");
    }

    TPart SingleReference() {
        // Sheet names must match exactly here, unlike ranges. The result has scale 1 and uses the
        // spreadsheet row from Placement, as in "Ws!B7".
        const TTarget target = Locate(Quoted(), true);
        CheckReadable(*target.Sheet, target.Cell);
        const int row = RowOf(*target.Sheet, target.Cell);
        return {WorksheetOf(*target.Sheet) + "!" + ColumnLetters(target.Cell.Col) + std::to_string(row), 1,
                EBinding::Atom};
    }

    TPart CellRange(const std::string& first, const std::string& second) {
        const TTarget from = Locate(first, false);
        // Only the address of the second end is used; any sheet name before its '!' is ignored,
        // and the range stays on the first end's sheet.
        const std::size_t bang = second.find('!');
        const TCellAddress to = Address(bang == std::string::npos ? second : second.substr(bang + 1));
        if (to.Col < from.Cell.Col || to.Row < from.Cell.Row)
            Refuse("odwrócony zakres komórek");
        const TSheet& sheet = *from.Sheet;
        int previousRow = 0;
        for (int row = from.Cell.Row; row <= to.Row; ++row) {
            const int excelRow = RowOf(sheet, {from.Cell.Col, row});
            // Consecutive grid rows must map to consecutive spreadsheet rows, so the written range
            // covers exactly the same cells.
            if (previousRow && excelRow != previousRow + 1)
                Refuse("zakres arkusza " + sheet.Name + " nie jest eksportowany w całości");
            previousRow = excelRow;
            for (int col = from.Cell.Col; col <= to.Col; ++col)
                CheckReadable(sheet, {col, row});
        }
        // The loop checked only the first column through RowOf; this checks that the last column
        // is written.
        RowOf(sheet, {to.Col, to.Row});
        // This row already passed RowOf on the loop's first pass. previousRow holds the last row's
        // spreadsheet row.
        const int firstRow = *Placement.Row(sheet, from.Cell.Row);
        return {WorksheetOf(sheet) + "!" + ColumnLetters(from.Cell.Col) + std::to_string(firstRow) + ":" +
                    ColumnLetters(to.Col) + std::to_string(previousRow),
                1, EBinding::Atom};
    }

    // A view into the caller's formula, which must outlive the translator.
    std::string_view Text;
    std::size_t Pos = 0;
    const TSheet* Current;
    const TWorkbook& Workbook;
    const TExcelPlacement& Placement;
};

} // namespace

// A bare name must be non-empty, must not start with a digit, and may hold only letters, digits
// and '_'. It stays bare unless it reads as a cell reference or TRUE/FALSE. Otherwise it is quoted
// with inner apostrophes doubled: "AB12" becomes "'AB12'", and "Bilans 2" becomes "'Bilans 2'".
std::string QuotedWorksheetName(const std::string& name) {
    const bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
                       std::all_of(name.begin(), name.end(), IsIdentifierChar);
    const std::string upper = ToUpper(name);
    if (plain && !LooksLikeCellReference(upper) && upper != "TRUE" && upper != "FALSE")
        return name;
    return "'" + ReplaceAll(name, "'", "''") + "'";
}

TExcelFormula TranslateExcelFormula(std::string_view formula, const TExcelFormulaCell& cell,
                                    const TWorkbook& workbook, const TExcelPlacement& placement) {
    std::string_view body = formula;
    if (!body.empty() && body.front() == '=')
        body.remove_prefix(1);
    // Checked on the trimmed text before parsing, without regard to case.
    if (StartsWithNoCase(TrimView(body), "NRNOTY"))
        return {{}, "arkusz kalkulacyjny nie ma funkcji NRNOTY"};
    // A plain substring test, case-sensitive, anywhere in the formula.
    if (body.find("Opcje!") != std::string_view::npos)
        return {{}, "formuła odwołuje się do dawnego arkusza Opcje"};
    try {
        TTranslator translator(body, cell, workbook, placement);
        const TPart part = translator.Translate();
        bool approximate = translator.Approximate;
        // The editor shows its hundredths as units, and a Times100 formula's value as it stands.
        const TPart shown = Rescaled(part, cell.Times100 ? 0 : 1, approximate);
        // DoRound always rounds to whole units. Otherwise only an approximate result is rounded,
        // to two or no decimals by ZGroszami, and an exact result is written as it stands.
        if (cell.DoRound)
            return {"=ROUND(" + shown.Text + ",0)", {}};
        if (approximate)
            return {"=ROUND(" + shown.Text + (cell.ZGroszami ? ",2)" : ",0)"), {}};
        return {"=" + shown.Text, {}};
    } catch (const TRefused& refused) {
        return {{}, refused.Problem};
    }
}

} // namespace bilvor
