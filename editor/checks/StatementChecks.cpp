/*
 * Runs the consistency checks of a statement workbook and returns them as findings. CheckStatement
 * makes a TChecker, whose Run first turns every enabled sheet that has amount columns into a
 * position tree keyed by sheet name. It then checks child sums and description formulas within
 * each tree, the balance totals, and the net result, cash and equity across sheets. After those
 * come the tax note and, when the options ask for them, the comparison with last year's file and
 * the filing data. Amounts are read through TSite as values ValueHundredths parses, and a
 * comparison reports only when both sides parse.
 */
#include "editor/checks/StatementChecks.h"

#include "editor/base/Text.h"
#include "editor/checks/PositionTree.h"
#include "editor/document/AmountColumns.h"
#include "editor/document/BalanceCheck.h"
#include "editor/document/RegisterNumber.h"
#include "editor/document/StructureSheets.h"
#include "editor/document/Workbook.h"
#include "editor/esprawozdanie/ExportInput.h"
#include "editor/esprawozdanie/SheetSection.h"
#include "editor/formula/NumberDisplay.h"

#include <array>
#include <map>
#include <unordered_map>

namespace bilvor {
namespace {

// The first of these sheets that has a tree serves as the account every other variant and sheet is
// compared against.
constexpr std::array<const char*, 4> kProfitAndLossSheets = {"RZiS_p", "RZiS_k", "RZiS_1", "RZiS_2"};
constexpr std::array<const char*, 2> kCashFlowSheets = {"Przeplywy_mb", "Przeplywy_mp"};
// The equity statement and the tax note get their own checks and are left out of the child-sum
// checks in Run.
constexpr const char* kEquitySheet = "Zestawienie_zm";
constexpr const char* kTaxNoteSheet = "ark_podatk";

// What a failed formula and a failed amount leave in a cell's value.
constexpr std::string_view kFailedFormula = "###";
constexpr std::string_view kFailedAmount = "\xE2\x80\x93";

// The statement's earliest and latest dates the schema accepts, and those of its other dates.
constexpr TDate kStatementDateMin{2016, 1, 1};
constexpr TDate kStatementDateMax{2099, 12, 31};
// These wider bounds apply only to the two dates of the duration of activity in CheckFiling.
constexpr TDate kOtherDateMin{1900, 1, 1};
constexpr TDate kOtherDateMax{2030, 12, 31};

enum class EYear { Current, Restated, Previous };
// This order fixes the order in which one position's findings are reported across the year
// columns.
constexpr std::array<EYear, 3> kYears = {EYear::Current, EYear::Restated, EYear::Previous};

// Previous is handled after the switch, so any value not matched above also reads as the previous
// year.
const char* YearText(EYear year) {
    switch (year) {
    case EYear::Current:
        return "rok bieżący";
    case EYear::Restated:
        return "rok ubiegły, dane przekształcone";
    case EYear::Previous:
        break;
    }
    return "rok ubiegły";
}

// Callers treat a negative column as a year the sheet does not have and skip it.
int YearColumn(const TAmountColumns& columns, EYear year) {
    switch (year) {
    case EYear::Current:
        return columns.Current;
    case EYear::Restated:
        return columns.Restated;
    case EYear::Previous:
        break;
    }
    return columns.Previous;
}

// Whole hundredths of a stored value: an integer, or a decimal rounded half away from zero; an empty
// value is zero. Nothing for a failed formula or any other text.
std::optional<long long> ValueHundredths(std::string_view val) {
    val = TrimView(val);
    // A blank cell counts as zero, so it adds nothing to a sum rather than silencing the check.
    if (val.empty())
        return 0;
    if (const auto whole = ParseInteger(val))
        return whole;
    const std::size_t point = val.find('.');
    // After the integer parse fails, a value with no point, or with nothing after the point, is
    // text and gives nothing.
    if (point == std::string_view::npos || point + 1 >= val.size())
        return std::nullopt;
    const auto units = ParseInteger(val.substr(0, point));
    const std::string_view fraction = val.substr(point + 1);
    if (!units || fraction.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // The sign is taken from the whole text, because units loses it when the integer part is zero.
    // Example: "-0.7" gives units 0, negative, so the result is -1.
    const bool negative = val.front() == '-';
    // Only the first fraction digit decides. Example: "12.5" gives 13, "12.49" gives 12 and
    // "-12.5" gives -13.
    const long long roundedUp = fraction.front() >= '5' ? 1 : 0;
    return negative ? *units - roundedUp : *units + roundedUp;
}

std::string AmountText(long long hundredths) {
    // When AmountShownText yields nothing, the plain digits are shown.
    return AmountShownText(std::to_string(hundredths), true).value_or(std::to_string(hundredths));
}

std::string Quoted(const std::string& text) {
    // The text is trimmed before the quote characters are put around it.
    return "\xE2\x80\x9E" + Trim(text) + "\xE2\x80\x9D";
}

bool DateWithin(const TDate& date, const TDate& first, const TDate& last) {
    // Both bounds are inclusive. An invalid date fails whatever its day number.
    const long long day = DayNumberFromDate(date);
    return IsValidDate(date) && day >= DayNumberFromDate(first) && day <= DayNumberFromDate(last);
}

// A position's amount in one column and where it stands.
struct TSite {
    // Tree and Position must be set before Col or Amount is called, and the callers guard null
    // positions before reading an amount.
    const TPositionTree* Tree = nullptr;
    const TPosition* Position = nullptr;
    EYear Year = EYear::Current;

    int Col() const { return YearColumn(Tree->Columns, Year); }
    // Nothing comes back when the year column is absent or past the sheet's width, when the cell
    // has no props, or when its value does not parse.
    std::optional<long long> Amount() const {
        const int col = Col();
        if (col < 0 || col >= Tree->Sheet->Columns())
            return std::nullopt;
        const TCellProps* props = Tree->Sheet->FindProps(col, Position->Row);
        return props ? ValueHundredths(props->Val) : std::nullopt;
    }
};

// A sum of signed amounts named by the parenthesised formula at the end of a description:
// "C. Zysk (strata) ze sprzedaży (A–B)", "D. Przepływy pieniężne netto razem (A.III±B.III±C.III)".
struct TTerm {
    int Sign = 1;
    // Storing "_" lets FindSymbol match the sheet's symbols directly: "A.III" becomes "A_III".
    std::string Name; // symbol with "." for "_"
};

// The parenthesised groups are tried left to right, and the first that parses as two or more
// signed names is returned. Example: in "C. Zysk (strata) ze sprzedaży (A–B)" the group "strata"
// fails on lower case, and "A-B" gives {+1 A, -1 B}.
std::vector<TTerm> DescriptionFormula(const std::string& description) {
    std::size_t open = description.find('(');
    for (; open != std::string::npos; open = description.find('(', open + 1)) {
        const std::size_t close = description.find(')', open);
        // An opening bracket with no closing one after it ends the search.
        if (close == std::string::npos)
            break;
        std::string text = ReplaceAll(description.substr(open + 1, close - open - 1), " ", "");
        // The multi-byte sign characters of descriptions are turned into plain '-' and '+', so
        // only ASCII signs are parsed below.
        text = ReplaceAll(ReplaceAll(text, "\xE2\x80\x93", "-"), "\xC2\xB1", "+");
        std::vector<TTerm> terms;
        int sign = 1;
        std::string name;
        bool valid = !text.empty();
        for (const char c : text) {
            // A sign closes the current name. A sign with no name before it, as in "(-A)" or
            // "(A--B)", makes the group invalid.
            if (c == '+' || c == '-') {
                valid = valid && !name.empty();
                terms.push_back({sign, name});
                name.clear();
                sign = c == '+' ? 1 : -1;
            } else if ((c >= 'A' && c <= 'Z') || (c == '.' && !name.empty())) {
                name += c == '.' ? '_' : c;
            } else {
                valid = false;
            }
        }
        terms.push_back({sign, name});
        // The last name must be non-empty and there must be at least two terms, so "(A)" is not a
        // formula.
        if (valid && !name.empty() && terms.size() > 1)
            return terms;
    }
    return {};
}

// How a description numbers its position: "– ", "a) ", "IV. ", "1. ", or otherwise ("A. ").
enum class ENumbering { Dash, Letter, Roman, Digit, Other };

ENumbering Numbering(const std::string& description) {
    if (BeginsWithDash(description))
        return ENumbering::Dash;
    const std::string_view text = TrimView(description);
    std::size_t end = 0;
    // The mark is the text up to the first '.', ')' or space. Empty text, or text with none of
    // them, is Other.
    while (end < text.size() && text[end] != '.' && text[end] != ')' && text[end] != ' ')
        ++end;
    if (end == 0 || end == text.size())
        return ENumbering::Other;
    const std::string_view mark = text.substr(0, end);
    // Only a single lower-case letter before ')' counts as a letter, as in "a) Kapitał".
    if (text[end] == ')' && mark.size() == 1 && mark[0] >= 'a' && mark[0] <= 'z')
        return ENumbering::Letter;
    if (text[end] != '.')
        return ENumbering::Other;
    // Any mark made only of I, V, X and L counts as Roman, so "IV. Zapasy" is Roman, while "A.
    // Aktywa" falls through to Other.
    if (mark.find_first_not_of("IVXL") == std::string_view::npos)
        return ENumbering::Roman;
    if (mark.find_first_not_of("0123456789") == std::string_view::npos)
        return ENumbering::Digit;
    return ENumbering::Other;
}

// Keeps references to the workbook and the options, so it must not outlive them. Run moves
// Findings out, so one object serves one run.
class TChecker {
public:
    TChecker(const TWorkbook& workbook, std::string_view kind, const TCheckOptions& options)
        : Book(workbook), Kind(kind), Options(options) {}

    std::vector<TCheckFinding> Run() {
        BuildTrees(Book, Trees);
        for (const auto& [name, tree] : Trees)
            if (name != kEquitySheet && name != kTaxNoteSheet)
                CheckPositions(tree);
        CheckBalanceTotals();
        CheckNetResult();
        CheckCash();
        CheckEquity();
        CheckTaxNote();
        // LastYear is dereferenced as the previous year's workbook. CheckEquity also uses it on
        // its own, apart from this check.
        if (Options.LastYear)
            CheckLastYear();
        if (Options.FilingData)
            CheckFiling();
        return std::move(Findings);
    }

private:
    using TTrees = std::map<std::string, TPositionTree>;

    // Static so that last year's workbook can be turned into trees the same way. The restated
    // column is on only when the variable is exactly "TAK". Disabled sheets, and sheets
    // AmountColumns gives nothing for, get no tree. emplace keeps the first tree of a repeated
    // name.
    static void BuildTrees(const TWorkbook& book, TTrees& trees) {
        const bool restated = book.Variables.Get("KolumnaPrzeksztalceniowa") == "TAK";
        for (const auto& sheet : book.Sheets) {
            if (!sheet->Enabled)
                continue;
            if (const auto columns = AmountColumns(sheet->Name, restated))
                trees.emplace(sheet->Name, BuildPositionTree(*sheet, *columns));
        }
    }

    const TPositionTree* Tree(const std::string& name) const {
        const auto it = Trees.find(name);
        return it == Trees.end() ? nullptr : &it->second;
    }

    void Add(ECheckSeverity severity, const char* rule, const TSite& at, std::optional<long long> figure,
             std::optional<long long> expected, std::string message) {
        // Places the finding at the site's sheet, year column and row, so FindingPlace can name
        // the cell.
        TCheckFinding finding;
        finding.Severity = severity;
        finding.Rule = rule;
        finding.Sheet = at.Tree->Sheet->Name;
        finding.Col = at.Col();
        finding.Row = at.Position->Row;
        finding.Figure = figure;
        finding.Expected = expected;
        finding.Message = std::move(message);
        Findings.push_back(std::move(finding));
    }

    void AddData(ECheckSeverity severity, const char* rule, std::string message) {
        // For data findings tied to no cell. Sheet, column and row keep TCheckFinding's defaults.
        TCheckFinding finding;
        finding.Severity = severity;
        finding.Rule = rule;
        finding.Message = std::move(message);
        Findings.push_back(std::move(finding));
    }

    // A finding when the amount at "at" differs from expected; what and against name both sides,
    // against in the genitive ("od sumy pozycji podrzędnych").
    void Compare(ECheckSeverity severity, const char* rule, const TSite& at,
                 std::optional<long long> expected, const std::string& what, const std::string& against) {
        const std::optional<long long> figure = at.Amount();
        // Stays silent when either side is missing or unparsable. Only a real disagreement is
        // reported.
        if (figure && expected && *figure != *expected)
            Report(severity, rule, at, expected, what, against);
    }

    // The finding as Compare words it, for a check that decides the disagreement itself.
    void Report(ECheckSeverity severity, const char* rule, const TSite& at, std::optional<long long> expected,
                const std::string& what, const std::string& against) {
        const std::optional<long long> figure = at.Amount();
        // The difference is figure minus expected. Example: 1000 against 990 reports the
        // difference 10, each number shown in AmountText's form.
        if (!figure || !expected)
            return;
        Add(severity, rule, at, figure, expected,
            what + " (" + YearText(at.Year) + ") " + AmountText(*figure) + " różni się od " + against + " " +
                AmountText(*expected) + " o " + AmountText(*figure - *expected) + ".");
    }

    // Both sites in each year column both sheets have.
    void CompareYears(ECheckSeverity severity, const char* rule, const TPositionTree& tree,
                      const TPosition& position, const TPositionTree& otherTree, const TPosition& other,
                      const std::string& what, const std::string& against) {
        for (const EYear year : kYears) {
            // A year is compared only when both trees have its column. The first site is the one
            // reported, and the second supplies the expected amount.
            if (YearColumn(tree.Columns, year) < 0 || YearColumn(otherTree.Columns, year) < 0)
                continue;
            Compare(severity, rule, {&tree, &position, year}, TSite{&otherTree, &other, year}.Amount(), what,
                    against);
        }
    }

    static std::string PositionName(const TPosition& position) {
        return "Kwota pozycji " + Quoted(position.Description);
    }

    // A position whose children are parts of it sums them. Under a position that says "w tym" the
    // children numbered as its first child is ("– …", "a) …") are "of which" items, not parts; any others
    // ("I.", "II." after "– od jednostek powiązanych") are. A position with a child computed by its
    // description's formula (a cash-flow section and its net flow) equals that child.
    void CheckPositions(const TPositionTree& tree) {
        for (const TPosition& parent : tree.Positions) {
            if (parent.Children.empty())
                continue;
            // "w tym" is looked for case-insensitively anywhere in the parent's description.
            const bool ofWhich = ToLower(parent.Description).find("w tym") != std::string::npos;
            // The first child's numbering marks the "of which" items. Example: a first child "– od
            // jednostek powiązanych" makes every dash child an item, while "I." children stay
            // parts.
            const ENumbering ofWhichNumbering =
                Numbering(tree.Positions[static_cast<std::size_t>(parent.Children.front())].Description);
            std::vector<const TPosition*> parts;
            const TPosition* computed = nullptr;
            for (const int index : parent.Children) {
                const TPosition& child = tree.Positions[static_cast<std::size_t>(index)];
                // When several children carry a formula, the last one wins.
                if (!DescriptionFormula(child.Description).empty())
                    computed = &child;
                if (!ofWhich || Numbering(child.Description) != ofWhichNumbering)
                    parts.push_back(&child);
            }
            // When every child is an "of which" item, there is nothing to sum.
            if (parts.empty())
                continue;
            for (const EYear year : kYears) {
                if (YearColumn(tree.Columns, year) < 0)
                    continue;
                // A child computed by formula replaces the sum: the parent must equal that child
                // alone.
                if (computed) {
                    Compare(ECheckSeverity::Error, "suma", {&tree, &parent, year},
                            TSite{&tree, computed, year}.Amount(), PositionName(parent),
                            "kwoty pozycji " + Quoted(computed->Description));
                    continue;
                }
                std::optional<long long> sum = 0;
                for (const TPosition* part : parts) {
                    const auto amount = TSite{&tree, part, year}.Amount();
                    // One missing part makes the sum nothing, so Compare stays silent. Example:
                    // parts 100, 250 and 50 give 400.
                    sum = sum && amount ? std::optional<long long>(*sum + *amount) : std::nullopt;
                }
                Compare(ECheckSeverity::Error, "suma", {&tree, &parent, year}, sum, PositionName(parent),
                        "sumy pozycji podrzędnych");
            }
        }
        // Formula checks run on every position, childless ones included.
        for (const TPosition& position : tree.Positions)
            CheckDescriptionFormula(tree, position);
    }

    // The positions a description's formula names: siblings first ("I", "II" of a cash-flow section),
    // then symbols of the whole sheet ("A.III" as "A_III").
    const TPosition* FormulaTerm(const TPositionTree& tree, const TPosition& position,
                                 const std::string& name) {
        // A sibling is found by prefixing the parent's symbol: under parent "A", term "I" looks
        // for "A_I" first, then for "I" anywhere on the sheet.
        if (position.Parent >= 0) {
            const TPosition& parent = tree.Positions[static_cast<std::size_t>(position.Parent)];
            if (const TPosition* sibling = tree.FindSymbol(parent.Symbol + "_" + name))
                return sibling;
        }
        return tree.FindSymbol(name);
    }

    void CheckDescriptionFormula(const TPositionTree& tree, const TPosition& position) {
        const std::vector<TTerm> terms = DescriptionFormula(position.Description);
        if (terms.empty())
            return;
        std::vector<std::pair<int, const TPosition*>> operands;
        for (const TTerm& term : terms) {
            const TPosition* operand = FormulaTerm(tree, position, term.Name);
            // An unresolved term, or one that names the position itself, drops the whole check for
            // that position.
            if (!operand || operand == &position)
                return;
            operands.emplace_back(term.Sign, operand);
        }
        for (const EYear year : kYears) {
            if (YearColumn(tree.Columns, year) < 0)
                continue;
            std::optional<long long> result = 0;
            for (const auto& [sign, operand] : operands) {
                const auto amount = TSite{&tree, operand, year}.Amount();
                // Each operand is added with its sign. Example: (A–B) with A 500 and B 320 expects
                // 180.
                result = result && amount ? std::optional<long long>(*result + sign * *amount) : std::nullopt;
            }
            Compare(ECheckSeverity::Error, "wzor", {&tree, &position, year}, result, PositionName(position),
                    "wyniku działania z opisu pozycji");
        }
    }

    void CheckBalanceTotals() {
        const TBalanceCheck balance = CheckBalance(Book, Kind);
        // Nothing is checked unless CheckBalance compared the totals. Both total rows must also be
        // positions of their trees.
        if (!balance.Compared)
            return;
        const TPositionTree* assets = Tree(balance.AssetsSheet);
        const TPositionTree* liabilities = Tree(balance.LiabilitiesSheet);
        const TPosition* assetsTotal = assets ? RowPosition(*assets, balance.AssetsRow) : nullptr;
        const TPosition* liabilitiesTotal =
            liabilities ? RowPosition(*liabilities, balance.LiabilitiesRow) : nullptr;
        if (!assetsTotal || !liabilitiesTotal)
            return;
        for (const EYear year : kYears) {
            // Only years both sheets have are checked. The restated year has no flag from
            // CheckBalance, so its parsed amounts decide.
            if (YearColumn(assets->Columns, year) < 0 || YearColumn(liabilities->Columns, year) < 0)
                continue;
            const TSite at{assets, assetsTotal, year};
            const auto expected = TSite{liabilities, liabilitiesTotal, year}.Amount();
            // The shown totals decide, as wherever the balance is checked; the values say by how much.
            const bool equal = year == EYear::Current    ? balance.CurrentEqual
                               : year == EYear::Previous ? balance.PreviousEqual
                                                         : at.Amount() == expected;
            if (!equal)
                Report(ECheckSeverity::Error, "bilans", at, expected, "Suma aktywów", "sumy pasywów");
        }
    }

    static const TPosition* RowPosition(const TPositionTree& tree, int row) {
        // A linear scan. Nothing comes back when the total row did not become a position, for
        // example a row without an amount.
        for (const TPosition& position : tree.Positions)
            if (position.Row == row)
                return &position;
        return nullptr;
    }

    std::vector<const TPositionTree*> ProfitAndLoss() const {
        // The order of kProfitAndLossSheets is kept, so front() is the reference account.
        std::vector<const TPositionTree*> accounts;
        for (const char* name : kProfitAndLossSheets)
            if (const TPositionTree* tree = Tree(name))
                accounts.push_back(tree);
        return accounts;
    }

    static const TPosition* NetResult(const TPositionTree& tree) {
        // FindDescription searches from the end, so the last matching position is taken.
        return tree.FindDescription({"zysk (strata) netto", "zysk/strata netto", "wynik finansowy netto"});
    }
    static const TPosition* GrossResult(const TPositionTree& tree) {
        return tree.FindDescription({"zysk (strata) brutto"});
    }
    static const TPosition* IncomeTax(const TPositionTree& tree) {
        return tree.FindDescription({"podatek dochodowy"});
    }

    const TPositionTree* BalanceSheet(const char* part) const {
        const TPositionTree* tree = Tree(part);
        // When there is no separate part sheet, the single "Bilans" tree is searched instead.
        return tree ? tree : Tree("Bilans");
    }

    void CheckNetResult() {
        const std::vector<const TPositionTree*> accounts = ProfitAndLoss();
        if (accounts.empty())
            return;
        // Only the first account is compared with the balance sheet and the cash flows. The other
        // variants are compared with it below.
        const TPositionTree& account = *accounts.front();
        const TPosition* net = NetResult(account);
        if (!net)
            return;
        const std::string what = "Zysk (strata) netto rachunku zysków i strat";
        if (const TPositionTree* liabilities = BalanceSheet("Pasywa"))
            if (const TPosition* balanceNet = liabilities->FindDescription({"zysk (strata) netto"}))
                CompareYears(ECheckSeverity::Error, "wynik", account, *net, *liabilities, *balanceNet, what,
                             "zysku (straty) netto w bilansie");
        // Here the cash-flow position is the reported site and the account gives the expected
        // amount.
        for (const char* name : kCashFlowSheets)
            if (const TPositionTree* cash = Tree(name))
                if (const TPosition* cashNet = cash->FindDescription({"zysk (strata) netto"}))
                    CompareYears(ECheckSeverity::Error, "wynik", *cash, *cashNet, account, *net,
                                 "Zysk (strata) netto rachunku przepływów pieniężnych",
                                 "zysku (straty) netto rachunku zysków i strat");
        // Each variant's net result, gross result and income tax are checked against the first
        // account, each only when both sides find a position.
        for (std::size_t i = 1; i < accounts.size(); ++i) {
            const TPositionTree& variant = *accounts[i];
            const std::string against = " arkusza " + account.Sheet->Name;
            if (const TPosition* variantNet = NetResult(variant))
                CompareYears(ECheckSeverity::Error, "warianty-rzis", variant, *variantNet, account, *net,
                             "Zysk (strata) netto", "zysku (straty) netto" + against);
            const TPosition* gross = GrossResult(account);
            const TPosition* variantGross = GrossResult(variant);
            if (gross && variantGross)
                CompareYears(ECheckSeverity::Error, "warianty-rzis", variant, *variantGross, account, *gross,
                             "Zysk (strata) brutto", "zysku (straty) brutto" + against);
            const TPosition* tax = IncomeTax(account);
            const TPosition* variantTax = IncomeTax(variant);
            if (tax && variantTax)
                CompareYears(ECheckSeverity::Error, "warianty-rzis", variant, *variantTax, account, *tax,
                             "Podatek dochodowy", "podatku dochodowego" + against);
        }
    }

    void CheckCash() {
        const TPositionTree* assets = BalanceSheet("Aktywa");
        // The balance-sheet cash position is looked up once and compared with the closing cash of
        // each cash-flow sheet.
        const TPosition* balanceCash =
            assets ? assets->FindDescription({"środki pieniężne i inne aktywa pieniężne"}) : nullptr;
        for (const char* name : kCashFlowSheets) {
            const TPositionTree* cash = Tree(name);
            if (!cash)
                continue;
            const TPosition* closing = cash->FindDescription({"środki pieniężne na koniec okresu"});
            const TPosition* opening = cash->FindDescription({"środki pieniężne na początek okresu"});
            if (closing && balanceCash)
                CompareYears(ECheckSeverity::Error, "srodki", *cash, *closing, *assets, *balanceCash,
                             "Środki pieniężne na koniec okresu",
                             "środków pieniężnych i innych aktywów pieniężnych w bilansie");
            // Within one sheet, this year's opening cash must equal the previous year's closing
            // cash. Example: closing 8000 and opening 7500 report a difference of -500.
            if (closing && opening)
                Compare(ECheckSeverity::Error, "srodki", {cash, opening, EYear::Current},
                        TSite{cash, closing, EYear::Previous}.Amount(), "Środki pieniężne na początek okresu",
                        "środków pieniężnych na koniec okresu (rok ubiegły)");
        }
    }

    void CheckEquity() {
        const TPositionTree* equity = Tree(kEquitySheet);
        if (!equity)
            return;
        // Symbols "I" and "II" are taken as the opening and closing equity. Without a closing
        // position there is nothing to compare.
        const TPosition* opening = equity->FindSymbol("I");
        const TPosition* closing = equity->FindSymbol("II");
        if (!closing)
            return;
        if (const TPositionTree* liabilities = BalanceSheet("Pasywa"))
            if (const TPosition* balanceEquity = liabilities->FindSymbol("Pasywa_A"))
                CompareYears(ECheckSeverity::Error, "kapital", *equity, *closing, *liabilities,
                             *balanceEquity, "Kapitał (fundusz) własny na koniec okresu",
                             "kapitału (funduszu) własnego w bilansie");
        if (!opening)
            return;
        // This year's opening equity is checked against the previous-year column of the closing
        // row in the same sheet.
        Compare(ECheckSeverity::Error, "kapital", {equity, opening, EYear::Current},
                TSite{equity, closing, EYear::Previous}.Amount(),
                "Kapitał (fundusz) własny na początek okresu",
                "kapitału (funduszu) własnego na koniec okresu (rok ubiegły)");
        if (!Options.LastYear)
            return;
        TTrees last;
        // Last year's trees are built here on their own, apart from the ones CheckLastYear builds.
        BuildTrees(*Options.LastYear, last);
        const auto lastEquity = last.find(kEquitySheet);
        if (lastEquity == last.end())
            return;
        const TPosition* lastClosing = lastEquity->second.FindSymbol("II");
        const TSite lastSite{&lastEquity->second, lastClosing, EYear::Current};
        // Last year's file says nothing new when its closing equity is the one this file repeats.
        if (lastClosing && lastSite.Amount() != TSite{equity, closing, EYear::Previous}.Amount())
            Compare(ECheckSeverity::Error, "kapital", {equity, opening, EYear::Current}, lastSite.Amount(),
                    "Kapitał (fundusz) własny na początek okresu",
                    "kapitału (funduszu) własnego na koniec okresu w sprawozdaniu za rok ubiegły");
    }

    void CheckTaxNote() {
        const TPositionTree* note = Tree(kTaxNoteSheet);
        const std::vector<const TPositionTree*> accounts = ProfitAndLoss();
        // The note is checked only when its sheet and an account exist and the general data says a
        // tax note is prepared.
        if (!note || accounts.empty() || !Book.General.SporzadzaNotePodatkowa)
            return;
        const TPositionTree& account = *accounts.front();
        const TPosition* noteGross = note->FindSymbol("P_ID_1");
        const TPosition* noteTax = note->FindSymbol("P_ID_11");
        const TPosition* gross = GrossResult(account);
        const TPosition* net = NetResult(account);
        const TPosition* tax = IncomeTax(account);
        // The restated year is not checked against the note.
        for (const EYear year : {EYear::Current, EYear::Previous}) {
            const TSite taxSite{&account, tax, year};
            if (noteGross && (gross || (net && tax))) {
                // The micro entity's account shows no gross result: it is the net result and the tax.
                std::optional<long long> expected =
                    gross ? TSite{&account, gross, year}.Amount() : std::nullopt;
                if (!gross) {
                    const auto netAmount = TSite{&account, net, year}.Amount();
                    const auto taxAmount = taxSite.Amount();
                    // Example: a net result of 80 and tax of 20 expect a gross result of 100 in
                    // the note. With either amount missing, expected stays empty and Compare stays
                    // silent.
                    if (netAmount && taxAmount)
                        expected = *netAmount + *taxAmount;
                }
                Compare(ECheckSeverity::Error, "podatek", {note, noteGross, year}, expected,
                        "Zysk (strata) brutto w nocie podatkowej",
                        "zysku (straty) brutto rachunku zysków i strat");
            }
            // The account's tax includes the deferred part, which the note does not show.
            if (noteTax && tax)
                Compare(ECheckSeverity::Warning, "podatek", {note, noteTax, year}, taxSite.Amount(),
                        "Podatek dochodowy w nocie podatkowej",
                        "podatku dochodowego rachunku zysków i strat (różnica może wynikać z podatku "
                        "odroczonego)");
        }
    }

    // Positions of a sheet by symbol, or by symbol and description where a symbol repeats.
    static std::unordered_map<std::string, const TPosition*> PositionsByKey(const TPositionTree& tree) {
        // Symbols are counted first. A unique, non-empty symbol is the key on its own; otherwise
        // the key is the symbol, a tab and the lower-cased trimmed description. Example: "A" twice
        // with "X" and "Y" gives "A\tx" and "A\ty". A key reached twice maps to nullptr, so such
        // positions are never matched.
        std::unordered_map<std::string, int> symbols;
        for (const TPosition& position : tree.Positions)
            ++symbols[position.Symbol];
        std::unordered_map<std::string, const TPosition*> keyed;
        for (const TPosition& position : tree.Positions) {
            const std::string key = symbols[position.Symbol] == 1 && !position.Symbol.empty()
                                        ? position.Symbol
                                        : position.Symbol + '\t' + ToLower(Trim(position.Description));
            const auto [it, added] = keyed.emplace(key, &position);
            if (!added)
                it->second = nullptr;
        }
        return keyed;
    }

    // For each sheet present in both files, this file's previous-year column must equal last
    // year's current-year column, for every key unambiguous in both.
    void CheckLastYear() {
        TTrees last;
        BuildTrees(*Options.LastYear, last);
        for (const auto& [name, tree] : Trees) {
            const auto lastTree = last.find(name);
            if (lastTree == last.end())
                continue;
            const auto lastPositions = PositionsByKey(lastTree->second);
            for (const auto& [key, position] : PositionsByKey(tree)) {
                const auto match = lastPositions.find(key);
                if (!position || match == lastPositions.end() || !match->second)
                    continue;
                Compare(ECheckSeverity::Error, "rok-ubiegly", {&tree, position, EYear::Previous},
                        TSite{&lastTree->second, match->second, EYear::Current}.Amount(),
                        PositionName(*position), "kwoty roku bieżącego w sprawozdaniu za rok ubiegły");
            }
        }
    }

    void CheckFiling() {
        std::string error;
        const std::optional<TExportInput> input = PrepareExport(Book, Kind, 0, Options.DocumentFolder, error);
        // A failed PrepareExport becomes one warning carrying its error text. The data checks
        // below it are then skipped.
        if (!input) {
            AddData(ECheckSeverity::Warning, "dane-e-sprawozdania", error);
        } else {
            const TSchemaVariantInfo* variant = FindSchemaVariant(input->Variant);
            const TExportDataSet& data = input->Data;
            for (std::string& message :
                 ValidateExportData(data, variant ? variant->Family : TSchemaFamily::Other, ExportFileExists))
                AddData(ECheckSeverity::Error, "dane-e-sprawozdania", std::move(message));
            const std::string& number = data.RegisterNumber;
            // Tested only for register choice 0 and exactly ten digits not starting with 0.
            // Example: "0123456789" is never tested.
            if (data.RegisterChoice == 0 && number.size() == 10 && number[0] != '0' &&
                number.find_first_not_of("0123456789") == std::string::npos && !IsValidNip(number))
                AddData(ECheckSeverity::Error, "nip",
                        "Numer NIP " + number +
                            " ma błędną cyfrę kontrolną: sprawdź, czy nie pomylono cyfr.");
            struct TDateRule {
                const TDate* Date;
                const char* Name;
                bool Checked;
                TDate First, Last;
            };
            // The end of the duration is checked only when the duration is limited and
            // DurationToMode is 0.
            const bool durationDate = data.DurationLimited && data.DurationToMode == 0;
            const TDateRule dates[] = {
                {&data.PeriodStart, "początek okresu sprawozdania", true, kStatementDateMin,
                 kStatementDateMax},
                {&data.PeriodEnd, "koniec okresu sprawozdania", true, kStatementDateMin, kStatementDateMax},
                {&data.Prepared, "data sporządzenia", true, kStatementDateMin, kStatementDateMax},
                {&data.CoveredStart, "początek okresu objętego sprawozdaniem", true, kStatementDateMin,
                 kStatementDateMax},
                {&data.CoveredEnd, "koniec okresu objętego sprawozdaniem", true, kStatementDateMin,
                 kStatementDateMax},
                {&data.DurationFrom, "początek czasu trwania działalności", data.DurationLimited,
                 kOtherDateMin, kOtherDateMax},
                {&data.DurationTo, "koniec czasu trwania działalności", durationDate, kOtherDateMin,
                 kOtherDateMax},
            };
            for (const TDateRule& rule : dates)
                if (rule.Checked && !DateWithin(*rule.Date, rule.First, rule.Last))
                    AddData(ECheckSeverity::Error, "daty",
                            "Data " + Quoted(rule.Name) + " (" + FormatDate(*rule.Date) +
                                ") wykracza poza zakres dopuszczony przez schemat e-sprawozdania: od " +
                                FormatDate(rule.First) + " do " + FormatDate(rule.Last) + ".");
        }
        // Exported amounts are checked whether or not PrepareExport succeeded.
        for (const auto& [name, tree] : Trees)
            if (IsEStructureSheet(name))
                CheckExportedAmounts(tree);
    }

    // Every amount of a row the XML carries must be a number.
    void CheckExportedAmounts(const TPositionTree& tree) {
        const TSheet& sheet = *tree.Sheet;
        for (const TPosition& position : tree.Positions) {
            const TCellProps* description = sheet.FindProps(2, position.Row);
            // Only positions with a symbol are checked, and only when their description cell is
            // not marked HiddenRow.
            if (position.Symbol.empty() || !description || description->HiddenRow)
                continue;
            for (int year = 0; year < 3; ++year) {
                const int first = YearColumn(tree.Columns, kYears[static_cast<std::size_t>(year)]);
                // Each year covers Columns.Count consecutive columns from its first one, cut at
                // the sheet's width. A year the sheet lacks (first < 0) is skipped.
                for (int col = first; first >= 0 && col < first + tree.Columns.Count && col < sheet.Columns();
                     ++col) {
                    const TCellProps* props = sheet.FindProps(col, position.Row);
                    if (!props || !props->IsNumber())
                        continue;
                    const std::string_view val = TrimView(props->Val);
                    // The failure markers are tested first, then an empty value, then any text
                    // ValueHundredths rejects. A cell not marked as a number is never reported.
                    const char* problem = val == kFailedFormula || val == kFailedAmount
                                              ? "formuła nie dała wyniku"
                                          : val.empty()           ? "kwota jest pusta"
                                          : !ValueHundredths(val) ? "wartość nie jest kwotą"
                                                                  : nullptr;
                    if (!problem)
                        continue;
                    TCheckFinding finding;
                    // An empty value gets the rule "pusta-kwota" and the other problems "formula",
                    // the two rules CheckExportSheets keeps. Severity keeps TCheckFinding's
                    // default.
                    finding.Rule = val.empty() ? "pusta-kwota" : "formula";
                    finding.Sheet = sheet.Name;
                    finding.Col = col;
                    finding.Row = position.Row;
                    finding.Message = "Pozycja " + Quoted(position.Description) + " (" +
                                      YearText(kYears[static_cast<std::size_t>(year)]) + "): " + problem +
                                      ", a wiersz trafia do e-sprawozdania.";
                    Findings.push_back(std::move(finding));
                }
            }
        }
    }

    const TWorkbook& Book;
    std::string Kind;
    const TCheckOptions& Options;
    TTrees Trees;
    std::vector<TCheckFinding> Findings;
};

} // namespace

std::vector<TCheckFinding> CheckStatement(const TWorkbook& workbook, std::string_view statementKind,
                                          const TCheckOptions& options) {
    return TChecker(workbook, statementKind, options).Run();
}

int CountErrors(const std::vector<TCheckFinding>& findings) {
    // Only findings of Error severity are counted. Warnings are left out.
    int errors = 0;
    for (const TCheckFinding& finding : findings)
        errors += finding.Severity == ECheckSeverity::Error ? 1 : 0;
    return errors;
}

std::string FindingPlace(const TCheckFinding& finding) {
    // The sheet name alone is returned when there is none or the column is 0 or less, as with data
    // findings. Otherwise it is the sheet, "!", ColumnLetters of the column and the row number.
    if (finding.Sheet.empty() || finding.Col <= 0)
        return finding.Sheet;
    return finding.Sheet + "!" + ColumnLetters(finding.Col) + std::to_string(finding.Row);
}

} // namespace bilvor
