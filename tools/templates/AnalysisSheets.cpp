/*
 * Builds the financial analysis sheets, whose names start with "AF_", with every figure written as
 * a spreadsheet formula over the cells of the statement sheets. For each plan, BuildAnalysisSheets
 * builds either a positions sheet, when the plan has no ratio groups, or a ratios sheet. Both
 * kinds create the sheet through AnalysisSheet, write a heading row, fill rows from kFirstRow, box
 * the table and add a comment block below it. Statement cells are found by the symbol stored in
 * column 2's properties, and the two year columns come from AmountColumns. Every failure throws
 * std::runtime_error through Fail, and sheets added before the failure stay in the book.
 */
#include "tools/templates/AnalysisSheets.h"

#include "editor/base/Text.h"
#include "editor/document/AmountColumns.h"
#include "tools/templates/PositionRules.h"
#include "tools/templates/SheetCells.h"

#include <optional>
#include <stdexcept>

namespace bilvor::tools {
namespace {

// Column widths for the ratio name and its description; the position width is passed to NewSheet.
constexpr int kNameWidth = 300;
constexpr int kWordsWidth = 380;
constexpr int kPositionWidth = 360;
constexpr int kCommentHeight = 72;

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// Symbols starting with Aktywa or Pasywa belong to a balance sheet; every other symbol goes to the
// profit and loss account.
bool IsBalanceSymbol(const std::string& symbol) {
    return StartsWith(symbol, "Aktywa") || StartsWith(symbol, "Pasywa");
}

// Scans from kFirstRow up to but not including the last row, and the first row whose column-2
// symbol matches wins.
std::optional<int> RowOf(const TSheet& sheet, const std::string& symbol) {
    for (int row = kFirstRow; row < sheet.Rows() - 1; ++row)
        if (const TCellProps* p = sheet.FindProps(2, row); p && p->JPKsymb == symbol)
            return row;
    return std::nullopt;
}

// A sheet that exists but has no amount columns counts as missing, which is why the callers can
// dereference AmountColumns on the result.
const TSheet& StatementSheet(const TWorkbook& book, const std::string& name) {
    const TSheet* sheet = book.FindSheet(name);
    if (!sheet || !AmountColumns(name, false))
        Fail("analysis: no statement sheet " + name);
    return *sheet;
}

// The amounts of positions as an expression over the statement cells of one year: a single
// reference, or a parenthesised sum.
class TStatementAmounts {
public:
    TStatementAmounts(const TWorkbook& book, std::string profitSheet)
        : Book(book), ProfitSheet(std::move(profitSheet)) {}

    // On the sheet named, or where the symbol belongs when sheetName is empty.
    std::string Sum(const std::string& terms, bool current, const std::string& sheetName = {}) const {
        // Signed terms a, b and -c give (ra+rb-rc), where r is each term's cell reference. A
        // single positive term is returned bare, and a lone negative term becomes (-ra).
        const std::vector<TTerm> parsed = ParseTerms(terms);
        std::string sum;
        for (std::size_t i = 0; i < parsed.size(); ++i) {
            const TTerm& term = parsed[i];
            // Each term may come from a different sheet unless sheetName fixes one sheet for all
            // of them.
            const TSheet& sheet = StatementSheet(Book, sheetName.empty() ? SheetOf(term.Symbol) : sheetName);
            const auto row = RowOf(sheet, term.Symbol);
            if (!row)
                Fail("analysis: no position " + term.Symbol + " in " + sheet.Name);
            const auto columns = *AmountColumns(sheet.Name, false);
            if (term.Sign < 0)
                sum += "-";
            else if (i > 0)
                sum += "+";
            sum += RangeRef(sheet.Name, current ? columns.Current : columns.Previous, *row);
        }
        return parsed.size() == 1 && parsed.front().Sign > 0 ? sum : "(" + sum + ")";
    }

private:
    // Balance symbols go to Bilans when the workbook has that sheet. Otherwise they go to the
    // sheet named by the first six characters, which are exactly "Aktywa" or "Pasywa".
    std::string SheetOf(const std::string& symbol) const {
        if (IsBalanceSymbol(symbol))
            return Book.FindSheet("Bilans") ? std::string("Bilans") : symbol.substr(0, 6);
        if (ProfitSheet.empty())
            Fail("analysis: " + symbol + " needs a profit and loss account");
        return ProfitSheet;
    }

    const TWorkbook& Book;
    std::string ProfitSheet;
};

// numerator / denominator × scale, in hundredths; a denominator of zero or below makes the division
// fail on purpose, so that the amount cell shows a dash: a ratio over no base, or a negative one,
// means nothing.
std::string Quotient(const std::string& numerator, const std::string& denominator, long long scale) {
    // The denominator is multiplied by IF(d>0,1,0), so a denominator of zero or below becomes a
    // division by zero. For example, 50 over 200 at scale 10000 gives 2500, which is 25.00%.
    return "=" + numerator + "/(" + denominator + "*IF(" + denominator + ">0,1,0))*" + std::to_string(scale);
}

// Scales to hundredths: Times uses 100, Percent uses 100 × 100, and Days uses 365 × 100, so a
// ratio of 0.5 becomes 18250, which is 182.50 days. Values outside the enum fall back to 100.
long long ScaleOf(ERatioUnit unit) {
    switch (unit) {
    case ERatioUnit::Times:
        return 100;
    case ERatioUnit::Percent:
        return 10000;
    case ERatioUnit::Days:
        return 36500;
    }
    return 100;
}

// A bold heading over the whole width of the table.
void PutHeading(TSheet& sheet, int row, const std::string& text, int lastCol) {
    PutText(sheet, 2, row, text, true);
    sheet.MergeCells(2, row, lastCol, row);
}

// The comment under the table: a row beginning "Komentarz" and the text the user writes below it.
void PutComment(TSheet& sheet, int row, int lastCol) {
    PutText(sheet, 2, row, "Komentarz:", true);
    // The text row is left empty and made editable, then merged across the table and made taller
    // so the user has room to write.
    PutText(sheet, 2, row + 1, "");
    PutEditableText(sheet, 2, row + 1);
    sheet.MergeCells(2, row + 1, lastCol, row + 1);
    sheet.RowHeights[row + 1] = kCommentHeight;
}

TSheet& AnalysisSheet(TWorkbook& book, const TAnalysisPlan& plan, const std::string& types, int rows) {
    // Plans whose sheet name lacks the "AF_" prefix are rejected before anything is added to the
    // book.
    if (!StartsWith(plan.Sheet, "AF_"))
        Fail("analysis: " + plan.Sheet + " is not named as an analysis sheet");
    TSheet& sheet = NewSheet(book, plan.Sheet, types, rows, kPositionWidth);
    Titles(sheet, plan.Title, plan.Subtitle, LastColumn(sheet));
    // The analysis sheet takes the enabled state of the statement it depends on.
    if (!plan.EnabledWith.empty())
        sheet.Enabled = StatementSheet(book, plan.EnabledWith).Enabled;
    return sheet;
}

struct TAnalysedRow {
    const TSheet* Statement = nullptr;
    int Row = 0; // 0 for a heading
    std::string Text;
};

// Each position of the statements down to the plan's level, in their order, under the statements'
// own headings.
std::vector<TAnalysedRow> AnalysedRows(const TWorkbook& book, const TAnalysisPlan& plan) {
    std::vector<TAnalysedRow> rows;
    for (const std::string& name : plan.Statements) {
        const TSheet& statement = StatementSheet(book, name);
        // When there is more than one statement, each block is headed by that statement's own
        // title, taken from its heading row.
        if (plan.Statements.size() > 1)
            rows.push_back({&statement, 0, statement.FindProps(2, kHeadingRow)->Text1});
        for (int row = kFirstRow; row < statement.Rows() - 1; ++row) {
            const TCellProps& p = *statement.FindProps(2, row);
            // Rows with no symbol that are bold and have text become headings, and symbol rows are
            // kept down to MaxLevel; every other row is dropped.
            if (p.JPKsymb.empty() && p.Bold && !p.Text1.empty())
                rows.push_back({&statement, 0, p.Text1});
            else if (!p.JPKsymb.empty() && p.Indent <= plan.MaxLevel)
                rows.push_back({&statement, row, p.Text1});
        }
    }
    return rows;
}

// Both years, the change in amount and in per cent, and each year's share of the total: of the
// position's own tree on a balance sheet, of the plan's base on a profit and loss account.
void BuildPositions(TWorkbook& book, const TAnalysisPlan& plan) {
    const std::vector<TAnalysedRow> rows = AnalysedRows(book, plan);
    // Leaves one blank row after the table. Three more rows go to the sheet, so the comment label
    // and its text row come before the last row.
    const int commentRow = kFirstRow + static_cast<int>(rows.size()) + 1;
    TSheet& sheet = AnalysisSheet(book, plan, "t$$$$$$", commentRow + 3);
    const int lastCol = LastColumn(sheet);
    const TSheet& first = StatementSheet(book, plan.Statements.front());
    const auto firstColumns = *AmountColumns(first.Name, false);
    // The year headings are copied from the first statement only.
    const std::string headings[] = {"Wyszczególnienie",
                                    first.FindProps(firstColumns.Current, kHeadingRow)->Text1,
                                    first.FindProps(firstColumns.Previous, kHeadingRow)->Text1,
                                    "Zmiana",
                                    "Zmiana (%)",
                                    "Struktura (%) – rok bieżący",
                                    "Struktura (%) – rok poprzedni"};
    for (int col = 2; col <= lastCol; ++col)
        PutText(sheet, col, kHeadingRow, headings[col - 2], true, EAlignment::Centre);
    sheet.RowHeights[kHeadingRow] = 36;

    const TStatementAmounts amounts(book, "");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TAnalysedRow& analysed = rows[i];
        const int row = kFirstRow + static_cast<int>(i);
        if (analysed.Row == 0) {
            PutHeading(sheet, row, analysed.Text, lastCol);
            continue;
        }
        const TSheet& statement = *analysed.Statement;
        const TCellProps& source = *statement.FindProps(2, analysed.Row);
        PutText(sheet, 2, row, analysed.Text, source.Bold);
        sheet.Props(2, row).Indent = source.Indent;
        const auto columns = *AmountColumns(statement.Name, false);
        const std::string current = RangeRef(statement.Name, columns.Current, analysed.Row);
        const std::string previous = RangeRef(statement.Name, columns.Previous, analysed.Row);
        // Without a plan base, a position's share is taken against the root of its own tree, which
        // is the symbol up to the first '_' ("X_Y_Z" gives "X").
        const std::string base = plan.StructureBase.empty()
                                     ? source.JPKsymb.Str().substr(0, source.JPKsymb.Str().find('_'))
                                     : plan.StructureBase;
        PutFormula(sheet, 3, row, "=" + current);
        PutFormula(sheet, 4, row, "=" + previous);
        PutFormula(sheet, 5, row, "=" + current + "-" + previous);
        // (current − previous) / previous in hundredths of a per cent; a previous amount of zero
        // or below shows a dash.
        PutFormula(sheet, 6, row, Quotient("(" + current + "-" + previous + ")", previous, 10000));
        // The base is summed on the position's own statement sheet, so each share stays within one
        // statement.
        PutFormula(sheet, 7, row, Quotient(current, amounts.Sum(base, true, statement.Name), 10000));
        PutFormula(sheet, 8, row, Quotient(previous, amounts.Sum(base, false, statement.Name), 10000));
    }
    // The box spans from the heading row to the last table row.
    Box(sheet, 2, kHeadingRow, lastCol, kFirstRow + static_cast<int>(rows.size()) - 1);
    PutComment(sheet, commentRow, lastCol);
}

// Each ratio with how it is computed and its value in both years.
void BuildRatios(TWorkbook& book, const TAnalysisPlan& plan) {
    // Each group takes one heading row plus one row per ratio, so groups with 3 and 4 ratios take
    // 9 rows.
    int count = 0;
    for (const TRatioGroup& group : plan.Groups)
        count += 1 + static_cast<int>(group.Ratios.size());
    const int commentRow = kFirstRow + count + 1;
    TSheet& sheet = AnalysisSheet(book, plan, "tt$$", commentRow + 3);
    sheet.ColWidths[2] = kNameWidth;
    sheet.ColWidths[3] = kWordsWidth;
    const int lastCol = LastColumn(sheet);
    const std::string headings[] = {"Wskaźnik", "Sposób obliczenia", "Rok bieżący {ROKA}",
                                    "Rok poprzedni {ROKB}"};
    for (int col = 2; col <= lastCol; ++col)
        PutText(sheet, col, kHeadingRow, headings[col - 2], true, EAlignment::Centre);
    sheet.RowHeights[kHeadingRow] = 36;

    // Ratio terms name no sheet, so symbols that are not balance symbols need the plan's profit
    // sheet.
    const TStatementAmounts amounts(book, plan.ProfitSheet);
    int row = kFirstRow;
    for (const TRatioGroup& group : plan.Groups) {
        PutHeading(sheet, row++, group.Title, lastCol);
        for (const TRatioPlan& ratio : group.Ratios) {
            PutText(sheet, 2, row, ratio.Name);
            PutText(sheet, 3, row, ratio.Words);
            // The current year goes into column 4 and the previous year into column 5.
            for (const bool current : {true, false})
                PutFormula(sheet, current ? 4 : 5, row,
                           Quotient(amounts.Sum(ratio.Numerator, current),
                                    amounts.Sum(ratio.Denominator, current), ScaleOf(ratio.Unit)));
            ++row;
        }
    }
    Box(sheet, 2, kHeadingRow, lastCol, row - 1);
    PutComment(sheet, commentRow, lastCol);
}

} // namespace

void BuildAnalysisSheets(TWorkbook& book, const TKindPlan& plan) {
    for (const TAnalysisPlan& analysis : plan.Analyses) {
        // A sheet name already in the book, whether a statement or an earlier analysis, stops the
        // build.
        if (book.FindSheet(analysis.Sheet))
            Fail("analysis: " + analysis.Sheet + " twice");
        // A plan without ratio groups lays out positions; a plan with groups lays out ratios.
        if (analysis.Groups.empty())
            BuildPositions(book, analysis);
        else
            BuildRatios(book, analysis);
    }
}

} // namespace bilvor::tools
