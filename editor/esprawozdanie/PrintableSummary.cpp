/*
 * Renders an export input as a readable, printable layout on a hidden preview sheet of the
 * workbook. WritePrintableSummary clears or creates the sheet through ClearedPreviewSheet, then
 * drives a TSummary that appends one row at a time. The header and data-set values become label
 * rows, each statement becomes a table after a "<<newpage>>" marker row, and the attachments and
 * the income-tax table follow. TSummary keeps no cursor of its own: each row goes where the
 * sheet's current row count puts it, so the order of the calls is the order of the printout.
 */
#include "editor/esprawozdanie/PrintableSummary.h"

#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/document/Workbook.h"
#include "editor/esprawozdanie/TaggedLine.h"

#include <algorithm>

namespace bilvor {
namespace {

constexpr int kColumns = 10; // column 8 is the last of the content, 9 the right margin
// Text rows are merged from column 2 up to this column, and every table's amount columns end here.
constexpr int kLastContentColumn = kColumns - 2;

// Appends rows to one sheet, each call below the rows written before it. Restated decides whether
// statements that allow it get the extra restated prior-year column.
class TSummary {
public:
    TSummary(TSheet& sheet, bool restated) : Sheet(sheet), Restated(restated) {}

    void TextRow(const std::string& text, bool bold = false) {
        const int row = NewRow();
        Put(2, row, text, bold);
        Sheet.MergeCells(2, row, kLastContentColumn, row);
    }
    // Nothing is written for an empty value. A value built with separators, such as the address
    // with its blank and comma, is never empty and so always gives a row.
    void ValueRow(const std::string& label, const std::string& value) {
        if (!value.empty())
            TextRow(label + value);
    }
    void Flag(const std::string& label, bool value) { TextRow(label + (value ? "tak" : "nie")); }
    // Text that is only whitespace writes nothing, not even its label. The bold label row is
    // skipped when a row holding exactly that label already exists, so a label repeated by a later
    // call is printed once. The text then gives one row per line.
    void LinesRow(const std::string& label, const std::string& text) {
        if (Trim(text).empty())
            return;
        if (!AboveHolds(label))
            TextRow(label, true);
        for (const std::string& line : SplitLines(text))
            TextRow(line);
    }

    // The header row and the position rows share one layout: the description is merged from column
    // 2 to just before the first amount column, then the amounts follow. Without the restated
    // column the amounts take columns 7 and 8; with it they take 6, 7 and 8, so they always end at
    // kLastContentColumn. The restated column appears only when both the workbook setting and the
    // caller allow it.
    void Statement(const std::string& heading, const std::vector<std::string>& list, bool restatedColumn) {
        TextRow("<<newpage>>");
        TextRow(heading, true);
        const bool restated = Restated && restatedColumn;
        const int first = restated ? 6 : 7;
        const int row = NewRow();
        Put(2, row, "Opis", true);
        Sheet.MergeCells(2, row, first - 1, row);
        std::vector<std::string> headings = {"Rok bieżący"};
        if (restated)
            headings.push_back("Rok ubiegły przekszt.");
        headings.push_back("Rok ubiegły");
        for (std::size_t i = 0; i < headings.size(); ++i)
            Put(first + static_cast<int>(i), row, headings[i], true);
        for (const std::string& line : list) {
            // The level comes from the "#lvl" field and is 1 when that field is missing or is not
            // a number; level-1 positions are printed bold.
            const int level = static_cast<int>(ParseInteger(FieldValue(line, "#lvl")).value_or(1));
            const int r = NewRow();
            Put(2, r, Indented(FieldValue(line, "#opis"), level), level == 1);
            Sheet.MergeCells(2, r, first - 1, r);
            // The amounts follow the order of the headings: "#kwota1" for the current year,
            // "#kwota3" for the restated prior year only when that column is shown, then "#kwota2"
            // for the prior year.
            std::vector<std::string> amounts = {FieldValue(line, "#kwota1")};
            if (restated)
                amounts.push_back(FieldValue(line, "#kwota3"));
            amounts.push_back(FieldValue(line, "#kwota2"));
            for (std::size_t i = 0; i < amounts.size(); ++i)
                Put(first + static_cast<int>(i), r, amounts[i], level == 1);
        }
    }

    // Two heading rows come first: the year groups merged over columns 3–5 and 6–8, then the
    // column captions. Each position row then takes its six amounts in columns 3 to 8, current
    // year first, and unlike in statements no position row is bold, whatever its level.
    void TaxTable(const std::vector<std::string>& list) {
        const int row = NewRow();
        Put(3, row, "Rok bieżący", true);
        Sheet.MergeCells(3, row, 5, row);
        Put(6, row, "Rok poprzedni", true);
        Sheet.MergeCells(6, row, 8, row);
        TaxRow("Opis", "Podstawa prawna",
               {"Razem", "z zysków kapitałowych", "z innych źródeł przychodów", "Razem",
                "z zysków kapitałowych", "z innych źródeł przychodów"},
               true);
        for (const std::string& line : list) {
            const int level = static_cast<int>(ParseInteger(FieldValue(line, "#lvl")).value_or(1));
            std::vector<std::string> amounts;
            for (const char* tag :
                 {"#RBkwotaA", "#RBkwotaB", "#RBkwotaC", "#RPkwotaA", "#RPkwotaB", "#RPkwotaC"})
                amounts.push_back(FieldValue(line, tag));
            TaxRow(Indented(FieldValue(line, "#opis"), level), FieldValue(line, "#podstawa"), amounts, false);
        }
    }

private:
    void TaxRow(const std::string& name, const std::string& basis, const std::vector<std::string>& amounts,
                bool bold) {
        const int row = NewRow();
        // A legal basis that is not blank is appended in parentheses: a name "Opis" with basis "B"
        // prints "Opis (B)".
        Put(2, row, Trim(basis).empty() ? name : name + " (" + basis + ")", bold);
        for (std::size_t i = 0; i < amounts.size(); ++i)
            Put(3 + static_cast<int>(i), row, amounts[i], bold);
    }

    static std::string Indented(const std::string& name, int level) {
        // Five blanks per level, with the level clamped to 0..40: level 1 gives 5 blanks, level 3
        // gives 15, and any level above 40 gives 200.
        return std::string(static_cast<std::size_t>(std::clamp(level, 0, 40)) * 5, ' ') + name;
    }

    // A new row before the last one, which stays empty.
    int NewRow() {
        // On a sheet of three rows this returns row 2 and grows the sheet to four, so row 3
        // becomes the new empty last row; content therefore starts at row 2.
        const int row = Sheet.Rows() - 1;
        Sheet.SetRows(Sheet.Rows() + 1);
        return row;
    }

    // The text goes both through SetText and directly into the cell's Text, which is the field
    // AboveHolds compares against.
    void Put(int col, int row, const std::string& text, bool bold) {
        Sheet.SetText(col, row, 0, text);
        Sheet.Cell(col, row).Text = text;
        Sheet.Props(col, row).Bold = bold;
    }

    // Scans column 2 from row 2, the first content row, up to the row before the empty last one,
    // which covers every row written so far.
    bool AboveHolds(const std::string& text) const {
        for (int row = 2; row < Sheet.Rows() - 1; ++row)
            if (Sheet.Cell(2, row).Text == text)
                return true;
        return false;
    }

    TSheet& Sheet;
    bool Restated;
};

std::string Date(const TDate& date) {
    return FormatDate(date);
}

} // namespace

// The hidden, disabled and removed flags are set only when the sheet is created here; an existing
// preview sheet keeps its own flags.
TSheet& ClearedPreviewSheet(TWorkbook& workbook) {
    TSheet* sheet = workbook.FindSheet(kPreviewSheetName);
    if (!sheet) {
        sheet = &workbook.AddSheet(kPreviewSheetName);
        sheet->Hidden = true;
        sheet->Enabled = false;
        sheet->Removed = true;
    }
    // Dropping every row before setting the width, then growing back to three rows, leaves rows 0
    // and 1 above the content and the empty last row that NewRow relies on.
    sheet->SetRows(0);
    sheet->SetColumns(kColumns);
    sheet->SetRows(3);
    return *sheet;
}

TSheet& WritePrintableSummary(TWorkbook& workbook, const TExportInput& input) {
    TSheet& sheet = ClearedPreviewSheet(workbook);
    const TSchemaVariantInfo* variant = FindSchemaVariant(input.Variant);
    // For an unknown variant number the sheet is returned cleared and empty.
    if (!variant)
        return sheet;
    const TExportDataSet& d = input.Data;
    const TStatementLists& l = input.Lists;
    const TStatementChoices& c = input.Choices;
    const bool other = variant->Family == TSchemaFamily::Other;
    // The restated column is printed only when the workbook variable is exactly "TAK".
    TSummary s(sheet, workbook.Variables.Get("KolumnaPrzeksztalceniowa") == "TAK");

    s.TextRow(variant->Title, true);
    s.TextRow("Nagłówek sprawozdania finansowego", true);
    s.ValueRow("Data początkowa okresu, za który sporządzono sprawozdanie: ", Date(d.PeriodStart));
    s.ValueRow("Data końcowa okresu, za który sporządzono sprawozdanie: ", Date(d.PeriodEnd));
    s.ValueRow("Data sporządzenia sprawozdania finansowego: ", Date(d.Prepared));
    s.TextRow("Wprowadzenie do sprawozdania finansowego", true);
    s.TextRow("Dane identyfikujące jednostkę - firma, siedziba albo miejsce zamieszkania", true);
    s.ValueRow("Nazwa firmy: ", d.CompanyName);
    s.ValueRow("Województwo: ", d.SeatVoivodeship);
    s.ValueRow("Powiat: ", d.SeatCounty);
    s.ValueRow("Gmina: ", d.SeatCommune);
    s.ValueRow("Miejscowość: ", d.SeatLocality);
    // The address is the street, or the locality when there is no street, then the house number,
    // "/flat" only when a flat number is set, then ", ", the postcode and the post office. House 7
    // with flat 3 gives "<street> 7/3, <postcode> <post office>".
    std::string address = d.Street.empty() ? d.Locality : d.Street;
    address += " " + d.HouseNumber + (d.FlatNumber.empty() ? "" : "/" + d.FlatNumber) + ", " + d.PostCode +
               " " + d.PostOffice;
    s.ValueRow("Adres: ", address);
    if (d.ForeignAddress)
        s.ValueRow("Adres zagraniczny: ", d.ForeignCountry + " " + d.ForeignPostCode + " " +
                                              d.ForeignLocality + " " + d.ForeignStreet + " " +
                                              d.ForeignHouseNumber);
    if (other) {
        std::string codes;
        // Only other entities list PKD codes. Each line is trimmed and cut to its first five
        // characters, and the results are joined by ", ": a line "AB.CDE text" contributes
        // "AB.CD".
        for (const std::string& pkd : d.PkdLines)
            codes += (codes.empty() ? "" : ", ") + Trim(pkd).substr(0, 5);
        s.ValueRow("Kod PKD: ", codes);
    }
    // Register choice 0 labels the number as NIP; any other value labels it as KRS.
    s.ValueRow(d.RegisterChoice == 0 ? "NIP: " : "KRS: ", d.RegisterNumber);
    if (d.DurationLimited) {
        s.ValueRow("Czas trwania działalności jednostki ograniczony od: ", Date(d.DurationFrom));
        // Mode 0 prints the end date; any other mode prints the free text instead.
        s.ValueRow("do: ", d.DurationToMode == 0 ? Date(d.DurationTo) : d.DurationToText);
    }
    s.ValueRow("Data początkowa okresu objętego sprawozdaniem: ", Date(d.CoveredStart));
    s.ValueRow("Data końcowa okresu objętego sprawozdaniem: ", Date(d.CoveredEnd));
    // Other entities print the joint-data flag, and small and micro entities their
    // simplifications; organisations print neither.
    if (other)
        s.Flag("Sprawozdanie finansowe zawiera dane łączne: ", d.JointDataYes);
    else if (variant->Family != TSchemaFamily::Organisation)
        s.LinesRow("Wskazanie zastosowanych uproszczeń", d.Simplifications);
    s.Flag("Sprawozdanie sporządzone przy założeniu kontynuowania działalności: ", d.GoingConcernYes);
    s.Flag("Brak okoliczności wskazujących na zagrożenie kontynuowania działalności: ", d.NoThreatYes);
    s.LinesRow("Opis okoliczności wskazujących na zagrożenie kontynuowania działalności",
               d.ThreatDescription);
    // Merger rows appear only for other entities, and only when either merger flag is set; the
    // flag row shows MergerAfter.
    if (other && (d.MergerAfter || d.MergerBefore)) {
        s.Flag("Sprawozdanie sporządzone po połączeniu spółek: ", d.MergerAfter);
        s.LinesRow("Metoda rozliczenia połączenia", d.MergerMethod);
    }
    s.TextRow("Zasady (polityka) rachunkowości", true);
    // Other entities have four policy parts, A to D, and the rest have three, A to C; Policies
    // must hold at least that many entries.
    for (int i = 0; i < (other ? 4 : 3); ++i)
        s.LinesRow(std::string("Zasady rachunkowości, część ") + static_cast<char>('A' + i),
                   d.Policies[static_cast<std::size_t>(i)]);
    // Details are printed only when the first one has a name. Unnamed rows are skipped and a row
    // without info becomes a bold heading. A row whose info is only blanks prints nothing at all,
    // because LinesRow drops it.
    if (!d.Details.empty() && !d.Details.front().Name.empty())
        for (const TExportDetail& row : d.Details) {
            if (row.Name.empty())
                continue;
            if (row.Info.empty())
                s.TextRow(row.Name, true);
            else
                s.LinesRow(row.Name, row.Info);
        }

    // Each statement starts on a new page. Assets and, where the variant writes them, liabilities
    // both carry the heading "Bilans".
    s.Statement("Bilans", l.Assets, true);
    if (variant->WritesLiabilities)
        s.Statement("Bilans", l.Liabilities, true);
    // A variant without the profit-and-loss variant element always prints the cost-of-sales list
    // under the plain heading. Otherwise choice 1 picks the comparative list and any other value
    // the cost-of-sales list.
    if (!variant->ProfitAndLossVariantElement)
        s.Statement("Rachunek zysków i strat", l.CostOfSales, true);
    else if (c.ProfitAndLossVariant == 1)
        s.Statement("Rachunek zysków i strat (wariant porównawczy)", l.Comparative, true);
    else
        s.Statement("Rachunek zysków i strat (wariant kalkulacyjny)", l.CostOfSales, true);
    if (c.ChangesInEquity)
        s.Statement("Zestawienie zmian w kapitale (funduszu) własnym", l.ChangesInEquity, true);
    // Cash-flow statements never get the restated column.
    if (c.CashFlowDirect)
        s.Statement("Rachunek przepływów pieniężnych (metoda bezpośrednia)", l.CashFlowDirect, false);
    if (c.CashFlowIndirect)
        s.Statement("Rachunek przepływów pieniężnych (metoda pośrednia)", l.CashFlowIndirect, false);

    s.TextRow("<<newpage>>");
    s.TextRow("Dodatkowe informacje i objaśnienia", true);
    for (std::size_t row = 0; row < d.Attachments.size(); ++row) {
        const TExportAttachment& a = d.Attachments[row];
        // The first attachment is always printed, even with a blank description; later ones are
        // printed only when they have a description. An empty description or file name is left out
        // by ValueRow.
        if (row > 0 && Trim(a.Description).empty())
            continue;
        s.ValueRow("Opis: ", Trim(a.Description));
        s.ValueRow("Nazwa pliku: ", FileNameOf(Trim(a.Path)));
    }
    // Other entities always print the income-tax table; the other families print it only when the
    // note is chosen.
    if (other || c.IncomeTaxNote) {
        s.TextRow(
            "Rozliczenie różnicy pomiędzy podstawą opodatkowania podatkiem dochodowym a wynikiem finansowym "
            "(zyskiem, stratą) brutto",
            true);
        s.TaxTable(l.IncomeTax);
    }
    return sheet;
}

} // namespace bilvor
