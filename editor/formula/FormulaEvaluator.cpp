/*
 * Evaluates a cell's formula text into the string the cell shows. EvaluateDirectly first tries
 * common shapes (sums of RANGE('Sheet!A1') terms, SUM over areas, whole-number arithmetic, IF with
 * a comparison), reading integer cell values straight from the sheets and recording each read so
 * that the dependent lists are updated. When it declines, EvaluateCellFormulaAsText runs the text
 * evaluation: PreEvaluateCalls replaces calls and groups by their values, range arguments are
 * expanded into per-cell index references, and the remaining text is parsed with EG4IDFunc
 * resolving RANGE, SUM, ZAOKR and named values. Current follows the sheet of the last reference
 * read, so references without a sheet read that sheet, and Nesting bounds the recursion.
 */
#include "editor/formula/FormulaEvaluator.h"

#include "editor/base/Text.h"
#include "editor/document/Placeholders.h"
#include "editor/formula/FormulaNodes.h"
#include "editor/formula/FormulaText.h"
#include "editor/formula/NamedValues.h"
#include "editor/formula/NumberDisplay.h"
#include "editor/formula/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>

namespace bilvor {

namespace {

// A kept tree takes about 2 KB; a statement of 40 000 formulas would otherwise hold more in trees
// than in all its cells.
constexpr std::size_t kMaxCachedTrees = 1024;
// "RANGE('" before a reference and "')" after it.
constexpr std::size_t kRangeOpening = 7;
constexpr std::size_t kRangeClosing = 2;
// Whole numbers of up to this many digits are their own value.
constexpr std::size_t kPlainIntegerDigits = 18;
// The direct evaluation reads values up to this size and factors of up to this many digits, far
// from the 64-bit limits, so that sums and products of a formula's terms stay exact.
constexpr long long kLargestDirectValue = 1000000000000000LL;
constexpr std::size_t kDirectFactorDigits = 6;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Empty text is not all digits, so callers can use the test to mean non-empty digits.
bool AllDigits(std::string_view text) {
    for (const char c : text)
        if (!IsDigit(c))
            return false;
    return !text.empty();
}

constexpr std::size_t kLongestColumnLetters = 6;

// Digits only, within int: the number they give.
bool PlainNumber(std::string_view text, int& number) {
    // A leading digit is required because from_chars would accept '-'; "12x" fails the end test
    // and "99999999999" fails the range.
    if (text.empty() || !IsDigit(text.front()))
        return false;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), number);
    return fault == std::errc() && end == text.data() + text.size();
}

// A whole number that the engine would give back unchanged.
bool IsPlainInteger(std::string_view text) {
    // Accepts "0", "7" and "-42"; rejects "", "-0", "007" and numbers of 19 digits or more.
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    return AllDigits(digits) && digits.size() <= kPlainIntegerDigits &&
           (digits.front() != '0' || (digits.size() == 1 && !negative));
}

// A numeric result with a decimal comma becomes whole hundredths, halves away from zero. Other texts
// (a company name with a comma) are left alone.
std::string WholeHundredths(const std::string& result) {
    // A text without a comma is returned unchanged.
    const std::size_t comma = result.find(',');
    if (comma == std::string::npos)
        return result;
    const bool negative = !result.empty() && result.front() == '-';
    const std::string_view whole =
        std::string_view(result).substr(negative ? 1 : 0, comma - (negative ? 1 : 0));
    const std::string_view rest = std::string_view(result).substr(comma + 1);
    // The part before the comma must be digits, so a text like "Firma, S.A." stays as it is.
    if (!AllDigits(whole))
        return result;
    if (AllDigits(rest)) {
        // An all-digit fraction is rounded by its first digit: "12,49" gives "12", "12,5" gives
        // "13", and "-12,5" parses as -12 and gives "-13".
        if (rest.front() < '5')
            return result.substr(0, comma);
        const std::optional<long long> i = ParseInteger(result.substr(0, comma));
        return i ? std::to_string(negative ? *i - 1 : *i + 1) : result;
    }
    // A fraction holding other characters is parsed as a local number and rounded by
    // RoundToWholeUnits; magnitudes of 9e18 or more are left as written.
    const std::optional<double> value = ParseLocalNumber(result);
    if (!value || std::fabs(*value) >= 9.0e18)
        return result;
    return WholeNumberText(RoundToWholeUnits(*value));
}

std::string JoinWithCommas(const std::vector<std::string>& pieces) {
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            joined += ',';
        joined += pieces[i];
    }
    return joined;
}

// The reference of "RANGE('reference')" when the quotes hold it plainly: no quote inside, within
// the longest string the parser takes, and no options sheet (whose references fail).
std::optional<std::string_view> QuotedReference(std::string_view call) {
    constexpr std::size_t kLongestPlainReference = 256;
    // Positions 5 and 6 are tested directly because the caller has already matched the five-letter
    // name RANGE.
    if (call.size() < kRangeOpening + kRangeClosing || call[5] != '(' || call[6] != '\'' ||
        call.substr(call.size() - kRangeClosing) != "')")
        return std::nullopt;
    const std::string_view reference =
        call.substr(kRangeOpening, call.size() - kRangeOpening - kRangeClosing);
    if (reference.size() > kLongestPlainReference || reference.find('\'') != std::string_view::npos ||
        call.find("Opcje!") != std::string_view::npos)
        return std::nullopt;
    return reference;
}

struct TNestingGuard {
    explicit TNestingGuard(int& nesting) : Nesting(nesting) {
        // The count is undone before throwing, because a constructor that throws never runs its
        // destructor.
        if (++Nesting > TFormulaEvaluator::kMaxNesting) {
            --Nesting;
            throw EExpression("Formula nested too deeply");
        }
    }
    ~TNestingGuard() { --Nesting; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;
    int& Nesting;
};

} // namespace

std::string TFormulaEvaluator::EvaluateCellFormula(std::string_view formula, TSheet& sheet) {
    // The direct result wins whenever there is one; nullopt hands the formula to the text
    // evaluation.
    if (std::optional<std::string> value = EvaluateDirectly(formula, sheet))
        return std::move(*value);
    return EvaluateCellFormulaAsText(formula, sheet);
}

std::string TFormulaEvaluator::EvaluateCellFormulaAsText(std::string_view formula, TSheet& sheet) {
    // Each evaluation restarts at the formula's own sheet with no nesting.
    Current = &sheet;
    Nesting = 0;
    if (!formula.empty() && formula.front() == '=')
        formula.remove_prefix(1);
    try {
        // "NRNOTY(x)" is the shortest form, 9 characters; NoteList reads the names between the
        // parentheses.
        if (formula.size() >= 9 && StartsWithAsciiNoCase(formula, "NRNOTY"))
            return NoteList(formula);
        return EvaluateFormulaText(PreEvaluateCalls(formula));
    } catch (const std::bad_alloc&) {
        throw; // a fault of the machine, not of the formula: never shown as "###"
    } catch (const std::exception&) {
        return "###";
    }
}

std::optional<std::string> TFormulaEvaluator::EvaluateDirectly(std::string_view formula, TSheet&) {
    if (!formula.empty() && formula.front() == '=')
        formula.remove_prefix(1);
    // The text evaluation refuses the options sheet in several places; it decides alone.
    if (formula.find("Opcje!") != std::string_view::npos)
        return std::nullopt;
    // Reset for each formula: DirectSheetName views the text of the previous formula, so the
    // one-sheet cache must not outlive it.
    DirectReads.clear();
    DirectSheetName = {};
    DirectSheet = nullptr;
    std::optional<std::string> value;
    long long total = 0;
    // The sum of terms is tried first; if it fails, its partial reads are discarded and the
    // general arithmetic is tried.
    if (DirectSumOfTerms(formula, total)) {
        value = std::to_string(total);
    } else {
        DirectReads.clear();
        value = DirectArithmetic(formula);
    }
    // A formula that reads no cell, such as "=2+3", declines, so constants always go through the
    // text evaluation.
    if (!value || DirectReads.empty())
        return std::nullopt;
    // Every cell read lists the formula's cell as its dependent, as a reference read by text does.
    for (const TDirectRead& read : DirectReads)
        if (Announced && !(Announced->Sheet == read.Sheet->Name && Announced->Col == read.Col &&
                           Announced->Row == read.Row))
            TWorkbook::AddDependent(read.Sheet->Props(read.Col, read.Row), *Announced);
    // This mirrors ReadReference, which moves Current to each sheet it reads.
    Current = DirectReads.back().Sheet;
    return value;
}

bool TFormulaEvaluator::DirectSumOfTerms(std::string_view formula, long long& total) {
    // The shape is term (+ or - term)*, each term a reference or SUM with an optional "*digits"; a
    // parenthesis or any other character declines.
    if (!DirectTerm(formula, total))
        return false;
    while (!formula.empty()) {
        const char sign = formula.front();
        long long term = 0;
        if (sign != '+' && sign != '-')
            return false;
        formula.remove_prefix(1);
        if (!DirectTerm(formula, term))
            return false;
        // Out of the range of 64 bits the text evaluation fails; it says how.
        if (sign == '+' ? __builtin_add_overflow(total, term, &total)
                        : __builtin_sub_overflow(total, term, &total))
            return false;
    }
    return true;
}

std::optional<std::string> TFormulaEvaluator::DirectArithmetic(std::string_view formula) {
    // DirectFailed marks a zero divisor or a result that is not finite; parsing goes on, so
    // malformed text still declines instead of showing "###".
    DirectFailed = false;
    TDirectNumber value;
    // The whole text must be consumed.
    if (!DirectExpression(formula, 0, value) || !formula.empty())
        return std::nullopt;
    if (DirectFailed)
        return "###";
    if (!value.IsFloating)
        return std::to_string(value.Whole);
    // A floating result is written by FloatText and then rounded to whole units.
    return WholeHundredths(FloatText(value.Floating));
}

// The text evaluation puts the value of every call and of every parenthesised group after other
// text back into the text, rounded to whole units, and parses what remains whole. Where every value
// inside parentheses and calls is whole, that rounding changes nothing; so a division, whose value
// is not whole, is taken only outside them (depth 0).
bool TFormulaEvaluator::DirectExpression(std::string_view& rest, int depth, TDirectNumber& value) {
    // Usual precedence: an expression joins products with + and -, a product joins factors with *
    // and /.
    if (!DirectProduct(rest, depth, value))
        return false;
    while (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        const char op = rest.front();
        rest.remove_prefix(1);
        TDirectNumber right;
        if (!DirectProduct(rest, depth, right) || !DirectCombine(op, value, right))
            return false;
    }
    return true;
}

bool TFormulaEvaluator::DirectProduct(std::string_view& rest, int depth, TDirectNumber& value) {
    if (!DirectFactor(rest, depth, value))
        return false;
    while (!rest.empty() && (rest.front() == '*' || rest.front() == '/')) {
        const char op = rest.front();
        if (op == '/' && depth > 0)
            return false;
        rest.remove_prefix(1);
        TDirectNumber right;
        if (!DirectFactor(rest, depth, right) || !DirectCombine(op, value, right))
            return false;
    }
    return true;
}

bool TFormulaEvaluator::DirectFactor(std::string_view& rest, int depth, TDirectNumber& value) {
    // Deeper texts are left to the text evaluation, which limits their nesting itself.
    constexpr int kDeepestDirect = 16;
    constexpr std::size_t kLiteralDigits = 9;
    // Texts nested deeper than kDeepestDirect decline.
    if (rest.empty() || depth > kDeepestDirect)
        return false;
    value = {};
    if (IsDigit(rest.front())) {
        std::size_t digits = 1;
        while (digits < rest.size() && IsDigit(rest[digits]))
            ++digits;
        // A number followed by anything but an operator or a delimiter (a decimal point, an
        // exponent) is not a plain whole number.
        if (digits < rest.size() &&
            std::string_view("+-*/),<>=").find(rest[digits]) == std::string_view::npos)
            return false;
        const std::string_view literal = rest.substr(0, digits);
        // At most 9 digits, so from_chars below always succeeds, and no leading zeros: "007"
        // declines.
        if (digits > kLiteralDigits || !IsPlainInteger(literal))
            return false;
        std::from_chars(literal.data(), literal.data() + literal.size(), value.Whole);
        rest.remove_prefix(digits);
        return true;
    }
    if (rest.front() == '(') {
        rest.remove_prefix(1);
        if (!DirectExpression(rest, depth + 1, value) || rest.empty() || rest.front() != ')')
            return false;
        rest.remove_prefix(1);
        return true;
    }
    // Both branches are parsed and evaluated, so the cells of the branch not taken are recorded as
    // read too.
    if (StartsWithAsciiNoCase(rest, "IF(")) {
        rest.remove_prefix(3);
        bool holds = false;
        TDirectNumber otherwise;
        if (!DirectComparison(rest, depth + 1, holds) || rest.empty() || rest.front() != ',')
            return false;
        rest.remove_prefix(1);
        if (!DirectExpression(rest, depth + 1, value) || rest.empty() || rest.front() != ',')
            return false;
        rest.remove_prefix(1);
        if (!DirectExpression(rest, depth + 1, otherwise) || rest.empty() || rest.front() != ')')
            return false;
        rest.remove_prefix(1);
        if (!holds)
            value = otherwise;
        return true;
    }
    // Any other factor must be a single reference; value was reset above, so it stays whole.
    TSheet* sheet = nullptr;
    std::string_view address;
    TCellAddress cell;
    return DirectReference(rest, sheet, address) && DirectAddress(address, cell) &&
           DirectValue(*sheet, cell.Col, cell.Row, value.Whole);
}

bool TFormulaEvaluator::DirectComparison(std::string_view& rest, int depth, bool& holds) {
    TDirectNumber left;
    TDirectNumber right;
    if (!DirectExpression(rest, depth, left))
        return false;
    std::string_view op;
    // The two-character operators come first, so ">=" is not read as ">" followed by "=".
    for (const std::string_view candidate : {">=", "<=", "<>", ">", "<", "="})
        if (rest.starts_with(candidate)) {
            op = candidate;
            break;
        }
    if (op.empty())
        return false;
    rest.remove_prefix(op.size());
    if (!DirectExpression(rest, depth, right))
        return false;
    // Inside IF every value is whole (depth above 0).
    const long long a = left.Whole;
    const long long b = right.Whole;
    holds = op == ">="   ? a >= b
            : op == "<=" ? a <= b
            : op == "<>" ? a != b
            : op == ">"  ? a > b
            : op == "<"  ? a < b
                         : a == b;
    return true;
}

bool TFormulaEvaluator::DirectCombine(char op, TDirectNumber& left, const TDirectNumber& right) {
    // +, - and * on two whole numbers stay exact and decline on overflow; a division or any
    // floating operand switches to double.
    if (op != '/' && !left.IsFloating && !right.IsFloating) {
        // Out of the range of 64 bits the text evaluation fails; it says how.
        switch (op) {
        case '+':
            return !__builtin_add_overflow(left.Whole, right.Whole, &left.Whole);
        case '-':
            return !__builtin_sub_overflow(left.Whole, right.Whole, &left.Whole);
        default:
            return !__builtin_mul_overflow(left.Whole, right.Whole, &left.Whole);
        }
    }
    const double a = left.IsFloating ? left.Floating : static_cast<double>(left.Whole);
    const double b = right.IsFloating ? right.Floating : static_cast<double>(right.Whole);
    double result = 0;
    switch (op) {
    case '+':
        result = a + b;
        break;
    case '-':
        result = a - b;
        break;
    case '*':
        result = a * b;
        break;
    default:
        // A zero divisor, such as a quotient of two references whose second cell is empty and
        // reads 0, makes the formula show "###".
        if (b == 0)
            DirectFailed = true;
        else
            result = a / b;
    }
    if (!std::isfinite(result))
        DirectFailed = true;
    // After a failure the value is 0 and later operations continue; DirectFailed stays set, so the
    // result is still "###".
    left.IsFloating = true;
    left.Floating = DirectFailed ? 0 : result;
    return true;
}

bool TFormulaEvaluator::DirectTerm(std::string_view& rest, long long& value) {
    // Only the upper-case "SUM(" is taken here; any other spelling reaches DirectReference and
    // declines.
    if (rest.starts_with("SUM(")) {
        if (!DirectSum(rest, value))
            return false;
    } else {
        TSheet* sheet = nullptr;
        std::string_view address;
        TCellAddress cell;
        if (!DirectReference(rest, sheet, address) || !DirectAddress(address, cell) ||
            !DirectValue(*sheet, cell.Col, cell.Row, value))
            return false;
    }
    if (rest.empty() || rest.front() != '*')
        return true;
    // A whole factor, as Times100 appends "*100"; it binds to this term only.
    std::size_t digits = 1;
    while (digits < rest.size() && IsDigit(rest[digits]))
        ++digits;
    const std::string_view factorText = rest.substr(1, digits - 1);
    long long factor = 0;
    if (!IsPlainInteger(factorText) || factorText.size() > kDirectFactorDigits ||
        std::from_chars(factorText.data(), factorText.data() + factorText.size(), factor).ec != std::errc() ||
        __builtin_mul_overflow(value, factor, &value))
        return false;
    rest.remove_prefix(digits);
    return true;
}

bool TFormulaEvaluator::DirectSum(std::string_view& rest, long long& value) {
    // The caller has already matched "SUM(".
    rest.remove_prefix(4); // "SUM("
    // The text evaluation adds the values as doubles in reading order, then writes the sum.
    double sum = 0;
    for (;;) {
        TSheet* sheet = nullptr;
        std::string_view address;
        if (!DirectReference(rest, sheet, address))
            return false;
        TCellAddress from;
        if (!DirectAddress(address, from))
            return false;
        // Without ':' the area is the single cell.
        TCellAddress to = from;
        if (!rest.empty() && rest.front() == ':') {
            // The first corner chooses the sheet; the second must name one that exists.
            TSheet* second = nullptr;
            rest.remove_prefix(1);
            if (!DirectReference(rest, second, address))
                return false;
            if (!DirectAddress(address, to))
                return false;
        }
        // Reversed corners and areas over kMaxRangeCells decline, leaving the text evaluation to
        // report them.
        if (to.Col < from.Col || to.Row < from.Row ||
            (static_cast<long long>(to.Col) - from.Col + 1) *
                    (static_cast<long long>(to.Row) - from.Row + 1) >
                kMaxRangeCells)
            return false;
        for (int col = from.Col; col <= to.Col; ++col)
            for (int row = from.Row; row <= to.Row; ++row) {
                long long cell = 0;
                // Any cell without properties, or one that is not a plain integer within range,
                // declines the whole formula.
                if (!DirectValue(*sheet, col, row, cell))
                    return false;
                sum += static_cast<double>(cell);
            }
        // After each area, ',' continues and ')' ends the call; text that ends first declines.
        if (rest.empty())
            return false;
        const char next = rest.front();
        rest.remove_prefix(1);
        if (next == ')')
            break;
        if (next != ',')
            return false;
    }
    // Whole sums of up to 15 digits are written digit for digit; others go through the text.
    constexpr double kWrittenWhole = 1e15;
    // A sum of 1234 is taken as it is; other sums are written by FloatText and taken only if that
    // text is a plain integer.
    if (sum == std::trunc(sum) && std::fabs(sum) < kWrittenWhole) {
        value = static_cast<long long>(sum);
        return true;
    }
    const std::string text = FloatText(sum);
    return IsPlainInteger(text) &&
           std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

bool TFormulaEvaluator::DirectAddress(std::string_view address, TCellAddress& cell) {
    // Letters and digits only, which ReadPlainReference and ParseCellAddress read alike.
    std::size_t letters = 0;
    // "AB12" gives 2 letters and row 12; "12A" (no letters) and "A12B" (row not all digits)
    // decline.
    while (letters < address.size() && IsLetter(address[letters]))
        ++letters;
    int row = 0;
    if (letters == 0 || letters > kLongestColumnLetters || !PlainNumber(address.substr(letters), row))
        return false;
    cell = {ColumnFromLetters(std::string(address.substr(0, letters))), row};
    return true;
}

bool TFormulaEvaluator::DirectReference(std::string_view& rest, TSheet*& sheet, std::string_view& address) {
    constexpr std::size_t kLongestPlainReference = 256;
    // "RANGE('" is matched ignoring case, and the first quote after it must be followed by ')'.
    if (rest.size() < kRangeOpening + kRangeClosing || !StartsWithAsciiNoCase(rest, "RANGE('"))
        return false;
    const std::size_t close = rest.find('\'', kRangeOpening);
    if (close == std::string_view::npos || close + 1 >= rest.size() || rest[close + 1] != ')' ||
        close - kRangeOpening > kLongestPlainReference)
        return false;
    const std::string_view reference = rest.substr(kRangeOpening, close - kRangeOpening);
    const std::size_t bang = reference.find('!');
    // A sheet name is required: no '!' at all or an empty name declines.
    if (bang == 0 || bang == std::string_view::npos)
        return false;
    const std::string_view name = reference.substr(0, bang);
    address = reference.substr(bang + 1);
    // Names with the characters that delimit calls, ranges and references are read by text only.
    // Tested character by character: every formula of a pass comes here for each of its references.
    if (std::any_of(
            name.begin(), name.end(),
            [](char c) { return c == '\'' || c == '(' || c == ')' || c == ',' || c == '!' || c == ':'; }) ||
        !std::all_of(address.begin(), address.end(), [](char c) { return IsLetter(c) || IsDigit(c); }))
        return false;
    // The sheet found last is reused while the name repeats; a missing sheet leaves the cache
    // null, so it is looked up again each time.
    if (DirectSheet && name == DirectSheetName) {
        sheet = DirectSheet;
    } else {
        sheet = FindSheetGrid(Book, name);
        DirectSheetName = name;
        DirectSheet = sheet;
    }
    if (!sheet)
        return false;
    // Consumes the text through the closing "')".
    rest.remove_prefix(close + kRangeClosing);
    return true;
}

bool TFormulaEvaluator::DirectValue(TSheet& sheet, int col, int row, long long& value) {
    const TCellProps* props = sheet.FindProps(col, row);
    // A cell without properties declines; the text evaluation reads such a cell's text with its
    // placeholders replaced.
    if (!props)
        return false;
    std::string_view text = props->Val;
    // Formula results are read without their leading '=', as ReadReference reads them.
    if (!props->Formula.empty() && !text.empty() && text.front() == '=')
        text.remove_prefix(1);
    text = TrimView(text);
    value = 0;
    // An empty value reads as 0; any other value must be a plain integer within
    // ±kLargestDirectValue.
    if (!text.empty() && (!IsPlainInteger(text) ||
                          std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc() ||
                          value > kLargestDirectValue || value < -kLargestDirectValue))
        return false;
    // A read is recorded only when the value is accepted.
    DirectReads.push_back({&sheet, col, row});
    return true;
}

std::string TFormulaEvaluator::EvaluateFormulaText(std::string_view text) {
    if (text.find("Opcje!") != std::string_view::npos)
        return "###";
    std::string flat(text);
    // A text of digits and commas only, such as "12,5", has its commas turned into points before
    // parsing.
    if (flat.find(',') != std::string::npos && AllDigits(ReplaceAll(flat, ",", "")))
        flat = ReplaceAll(flat, ",", ".");
    if (!flat.empty() && flat.front() == '=')
        flat.erase(0, 1);
    // Plain integers are returned without parsing.
    if (IsPlainInteger(flat))
        return flat;
    return WholeHundredths(Parse(flat)->ReadString());
}

IValuePtr TFormulaEvaluator::Parse(const std::string& text) {
    // Trees are cached by their exact text; only those with a RANGE and no named value are kept
    // (named values are built from the book and today's date), and the whole cache is cleared when
    // full.
    if (const auto cached = ParsedReferences.find(text); cached != ParsedReferences.end())
        return cached->second;
    // EG4IDFunc sets these flags while this text is being parsed.
    ParsedReference = false;
    ParsedNamedValue = false;
    IValuePtr root = ParseExpression(
        text, [this](const std::string& identifier, std::unique_ptr<TParameterList> parameters) {
            return EG4IDFunc(identifier, std::move(parameters));
        });
    if (ParsedReference && !ParsedNamedValue) {
        if (ParsedReferences.size() >= kMaxCachedTrees)
            ParsedReferences.clear();
        ParsedReferences.emplace(text, root);
    }
    return root;
}

std::string TFormulaEvaluator::PreEvaluateCalls(std::string_view text) {
    // Counts one level for each pass; nested groups and calls recurse through this function and
    // EvaluateCall.
    const TNestingGuard guard(Nesting);
    std::string result;
    std::string_view rest = text;
    for (std::size_t found = rest.find('('); found != std::string_view::npos; found = rest.find('(')) {
        const std::size_t p = found + 1;
        const std::size_t q = MatchingParenthesis(rest, p);
        std::size_t b = p - 1;
        // Backs up over the letters before '(' to the start of a call name.
        while (b >= 1 && IsLetter(rest[b - 1]))
            --b;
        // A '(' after a name or other text makes the call or group from b through its closing
        // parenthesis be replaced by its value: "2*(3+4)" keeps "2*" and evaluates "(3+4)" to "7".
        // A '(' at the start of the rest keeps its parentheses around its pre-evaluated inside.
        if (b > 0 || p > 1) {
            result += rest.substr(0, b);
            result += EvaluateCall(q > b ? rest.substr(b, q - b) : std::string_view());
            // min keeps the removal within the text.
            rest.remove_prefix(std::min(q, rest.size()));
        } else if (q > 1) {
            result += '(' + PreEvaluateCalls(rest.substr(1, q - 2)) + ')';
            rest.remove_prefix(q);
        } else {
            result.clear();
            break;
        }
    }
    return result + std::string(rest);
}

std::string TFormulaEvaluator::EvaluateCall(std::string_view call) {
    const TNestingGuard guard(Nesting);
    const std::size_t open = call.find('(');
    // Text without a second '(', such as a bare group, is evaluated whole.
    if (call.size() < 2 || call.find('(', 1) == std::string_view::npos)
        return EvaluateFormulaText(call);
    const std::string name(call.substr(0, open));
    if (name.size() == 5 && StartsWithAsciiNoCase(name, "RANGE")) {
        // The parser would make one reference node of a quoted reference; reading it directly
        // gives the same value without parsing the call at every evaluation.
        if (const std::optional<std::string_view> reference = QuotedReference(call))
            return EvaluateFormulaText(
                PreEvaluateCalls(WholeHundredths(ReadReference(std::string(*reference)))));
        // Other RANGE forms go through the parser, and their result is then evaluated as formula
        // text again.
        return EvaluateFormulaText(PreEvaluateCalls(EvaluateFormulaText(call)));
    }
    if (name.size() == 6 && StartsWithAsciiNoCase(name, "NRNOTY"))
        return EvaluateFormulaText(call.substr(0, open + 1));
    // The call is taken to end with its closing ')', which is cut off here.
    const std::string_view inside = call.substr(open + 1, call.size() - open - 2);
    // Arguments are split at top-level commas and each range becomes one RANGE('index,col,row')
    // per cell; splitting again makes every cell its own argument, each evaluated to its value
    // before the call is rebuilt and parsed, so a SUM over two cells becomes SUM(10,20).
    std::vector<std::string> arguments = SplitTopLevel(inside, ',');
    for (std::string& argument : arguments)
        argument = ExpandRangeArgument(argument);
    std::vector<std::string> values = SplitTopLevel(JoinWithCommas(arguments), ',');
    for (std::string& value : values)
        value = EvaluateFormulaText(PreEvaluateCalls(value));
    return EvaluateFormulaText(name + "(" + JoinWithCommas(values) + ")");
}

std::string TFormulaEvaluator::ExpandRangeArgument(std::string_view argument) {
    // Only an argument holding a call and a ':' is a range.
    if (argument.size() < 2 || argument.find('(', 1) == std::string_view::npos ||
        argument.find(':') == std::string_view::npos)
        return std::string(argument);
    const std::vector<std::string> corners = SplitTopLevel(argument, ':');
    // A ':' only inside nested parentheses yields no top-level split, so the argument is evaluated
    // as a call.
    if (corners.size() < 2)
        return EvaluateCall(argument);
    // Without a sheet in the first corner, the range lies on Current.
    TSheet* sheet = Current;
    TCellAddress from;
    TCellAddress to;
    for (int i = 0; i < 2; ++i) {
        const std::string& corner = corners[i];
        if (corner.size() < kRangeOpening + kRangeClosing)
            throw EExpression("Invalid range " + std::string(argument));
        // The corner is taken to have the shape RANGE('...'): the text between its first 7 and
        // last 2 characters.
        const std::string inner = corner.substr(kRangeOpening, corner.size() - kRangeOpening - kRangeClosing);
        const std::vector<std::string> parts = SplitSimple(inner, '!');
        const std::string address = parts.empty() ? std::string() : parts.back();
        // Only the first corner chooses the sheet, but neither may name a sheet that is missing.
        if (parts.size() == 2) {
            TSheet* named = FindSheetGrid(Book, parts[0]);
            if (!named)
                throw EExpression("No sheet " + parts[0]);
            if (i == 0)
                sheet = named;
        }
        const std::optional<TCellAddress> cell = ParseCellAddress(address);
        if (!cell)
            throw EExpression("Invalid range " + std::string(argument));
        (i == 0 ? from : to) = *cell;
    }
    // Reversed corners count as zero cells, so the expansion is empty.
    const long long cells = std::max(0LL, static_cast<long long>(to.Col) - from.Col + 1) *
                            std::max(0LL, static_cast<long long>(to.Row) - from.Row + 1);
    if (cells > kMaxRangeCells)
        throw EExpression("Range too large " + std::string(argument));
    // The sheet is named by index, so the expanded references take the index path of
    // ReadPlainReference whatever the sheet's name.
    const std::string sheetId = std::to_string(IndexOf(sheet));
    std::string expanded;
    for (int col = from.Col; col <= to.Col; ++col)
        for (int row = from.Row; row <= to.Row; ++row) {
            if (!expanded.empty())
                expanded += ',';
            expanded += "RANGE('" + sheetId + "," + std::to_string(col) + "," + std::to_string(row) + "')";
        }
    return expanded;
}

std::string TFormulaEvaluator::NoteList(std::string_view formula) const {
    if (formula.size() < 8)
        return {};
    // The names lie between "NRNOTY(" and the last character.
    const std::string_view names = formula.substr(7, formula.size() - 8);
    std::string list;
    for (const std::string& name : SplitSimple(names, ',')) {
        const int index = FindSheetIndex(Book, name);
        if (index < 0)
            continue;
        const TSheet& sheet = Book.Sheet(index);
        // A disabled sheet gives no label; a label keeps only the text after its first blank ("AB
        // 12" gives "12"), and a label without a blank stays whole.
        std::string label = sheet.Enabled ? sheet.NoteLabel : std::string();
        if (const std::size_t blank = label.find(' '); blank != std::string::npos)
            label.erase(0, blank + 1);
        if (!label.empty())
            list += label + ", ";
    }
    // Drops the final ", ".
    if (!list.empty())
        list.resize(list.size() - 2);
    return list;
}

IValuePtr TFormulaEvaluator::EG4IDFunc(const std::string& identifier,
                                       std::unique_ptr<TParameterList> parameters) {
    if (identifier == "RANGE") {
        // The RANGE node keeps a reference to this evaluator, so cached trees read through it at
        // each evaluation.
        ParsedReference = true;
        return std::make_shared<TRangeExpr>(std::move(parameters), *this);
    }
    if (identifier == "SUM")
        return std::make_shared<TSumExpr>(std::move(parameters));
    if (identifier == "ZAOKR")
        return std::make_shared<TZaokrExpr>(std::move(parameters));
    // Any other name goes to NamedValue; a null result tells the parser the name is unknown.
    IValuePtr value = NamedValue(identifier, Book, Clock.Today());
    if (value)
        ParsedNamedValue = true;
    return value;
}

std::string TFormulaEvaluator::ReadReference(const std::string& reference) {
    TSheet* sheet = nullptr;
    std::optional<TCellAddress> cell;
    // Three forms: the plain one without quotes, "Sheet!A1" with its quotes removed (or "A1" alone
    // on Current), and "col,row" or "index,col,row" with blanks allowed.
    if (ReadPlainReference(reference, sheet, cell)) {
    } else if (reference.find(',') == std::string::npos) {
        const std::vector<std::string> parts = SplitSimple(ReplaceAll(reference, "'", ""), '!');
        if (parts.size() == 2) {
            // A sheet that is missing fails the formula; it never falls back on the current one.
            sheet = FindSheetGrid(Book, parts[0]);
            if (!sheet)
                throw EExpression("No sheet " + parts[0]);
            cell = ParseCellAddress(parts[1]);
        } else if (parts.size() == 1) {
            cell = ParseCellAddress(parts[0]);
        }
    } else {
        const std::vector<std::string> parts = SplitSimple(reference, ',');
        if (parts.size() == 2 || parts.size() == 3) {
            // An unknown index gives no sheet, so the reference reads Current.
            if (parts.size() == 3)
                sheet = SheetByIndex(parts[0]);
            const std::optional<long long> col = ParseInteger(Trim(parts[parts.size() - 2]));
            const std::optional<long long> row = ParseInteger(Trim(parts.back()));
            // Both numbers are bounded by INT32_MAX before being narrowed to int.
            if (col && row && std::abs(*col) <= INT32_MAX && std::abs(*row) <= INT32_MAX)
                cell = TCellAddress{static_cast<int>(*col), static_cast<int>(*row)};
        }
    }
    if (!cell)
        throw EExpression("Invalid reference " + reference);
    // A sheet that was named becomes Current, so later references without a sheet read the same
    // one.
    if (sheet)
        Current = sheet;
    if (!Current)
        throw EExpression("No sheet for " + reference);
    std::string value;
    if (const TCellProps* props = Current->FindProps(cell->Col, cell->Row)) {
        if (Announced && !(Announced->Sheet == Current->Name && Announced->Col == cell->Col &&
                           Announced->Row == cell->Row))
            TWorkbook::AddDependent(Current->Props(cell->Col, cell->Row), *Announced);
        value = props->Val;
        if (!props->Formula.empty() && !value.empty() && value.front() == '=')
            value.erase(0, 1);
    } else if (Current->Contains(cell->Col, cell->Row)) {
        value = ReplacePlaceholders(Current->Cell(cell->Col, cell->Row).Text, Book.General, Book.LangID);
    }
    value = Trim(value);
    // An empty or absent value reads as "0".
    return value.empty() ? "0" : value;
}

bool TFormulaEvaluator::ReadPlainReference(std::string_view reference, TSheet*& sheet,
                                           std::optional<TCellAddress>& cell) const {
    // Quoted names take the slower split path in ReadReference.
    if (reference.find('\'') != std::string_view::npos)
        return false;
    const std::size_t bang = reference.find('!');
    if (reference.find(',') != std::string_view::npos) {
        // "sheetIndex,col,row" of the expanded ranges.
        const std::size_t first = reference.find(',');
        const std::size_t second = reference.find(',', first + 1);
        int index = 0;
        int col = 0;
        int row = 0;
        // Exactly two commas, with all three parts digits within int.
        if (second == std::string_view::npos || reference.find(',', second + 1) != std::string_view::npos ||
            !PlainNumber(reference.substr(0, first), index) ||
            !PlainNumber(reference.substr(first + 1, second - first - 1), col) ||
            !PlainNumber(reference.substr(second + 1), row))
            return false;
        // An index beyond the sheet count gives no sheet, so the reference reads Current; a
        // negative index cannot pass PlainNumber.
        sheet = index < Book.SheetCount() ? &Book.Sheet(index) : nullptr;
        cell = TCellAddress{col, row};
        return true;
    }
    // Exactly one '!' and a non-empty name.
    if (bang == 0 || bang == std::string_view::npos ||
        reference.find('!', bang + 1) != std::string_view::npos)
        return false;
    TCellAddress address;
    // An address that is not plain letters and digits returns false, and ReadReference then tries
    // the split path.
    if (!DirectAddress(reference.substr(bang + 1), address))
        return false;
    // A sheet that is missing fails the formula; it never falls back on the current one.
    sheet = FindSheetGrid(Book, reference.substr(0, bang));
    if (!sheet)
        throw EExpression("No sheet " + std::string(reference.substr(0, bang)));
    cell = address;
    return true;
}

TSheet* TFormulaEvaluator::SheetByIndex(std::string_view text) const {
    const std::optional<long long> index = ParseInteger(Trim(text));
    // An index that is not a number, or lies outside the sheets, gives null.
    if (!index || *index < 0 || *index >= Book.SheetCount())
        return nullptr;
    return &Book.Sheet(static_cast<int>(*index));
}

int TFormulaEvaluator::IndexOf(const TSheet* sheet) const {
    return Book.IndexOfSheet(sheet);
}

} // namespace bilvor
