// The statement checks on the examples, on each example with one deliberate fault, and on small
// workbooks where a rule needs a layout no example has.
#include "editor/checks/StatementChecks.h"

#include "editor/document/DocumentReader.h"
#include "editor/esprawozdanie/ExportDataSet.h"
#include "editor/formula/NumberDisplay.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace bilvor {
namespace {

const std::string kExamples = BILVOR_SOURCE_DIR "/data/examples/";

TWorkbook LoadExample(const std::string& kind) {
    TWorkbook workbook;
    const TLoadResult loaded = LoadDocumentFile(kExamples + "przyklad" + kind + ".spfg" + kind, workbook);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error;
    workbook.PrepareSheets();
    return workbook;
}

// Runs all checks with the examples folder as the document folder; lastYear, when given, is the
// previous year's workbook to compare against, and by default there is none.
std::vector<TCheckFinding> Check(const TWorkbook& workbook, const std::string& kind,
                                 const TWorkbook* lastYear = nullptr) {
    TCheckOptions options;
    options.DocumentFolder = kExamples;
    options.LastYear = lastYear;
    return CheckStatement(workbook, kind, options);
}

// Puts each finding on its own line as rule, place and message, for failure output.
std::string Describe(const std::vector<TCheckFinding>& findings) {
    std::string text;
    for (const TCheckFinding& finding : findings)
        text += "\n" + finding.Rule + " " + FindingPlace(finding) + ": " + finding.Message;
    return text;
}

// Returns the first finding with that rule and place, or null; place uses FindingPlace's form,
// such as "Aktywa!D5", and is empty for findings about the electronic statement data.
const TCheckFinding* FindFinding(const std::vector<TCheckFinding>& findings, const std::string& rule,
                                 const std::string& place) {
    for (const TCheckFinding& finding : findings)
        if (finding.Rule == rule && FindingPlace(finding) == place)
            return &finding;
    return nullptr;
}

// Adds delta hundredths to an amount cell and shows it as number display would. typedOver also
// removes the cell's formula, as a total typed over by hand loses it.
void AddToAmount(TWorkbook& workbook, const std::string& sheetName, int col, int row, long long delta,
                 bool typedOver = false) {
    TSheet* sheet = workbook.FindSheet(sheetName);
    ASSERT_NE(sheet, nullptr) << sheetName;
    TCellProps& props = sheet->Props(col, row);
    ASSERT_TRUE(props.IsNumber()) << sheetName << " " << col << " " << row;
    // An empty value counts as zero; values are in hundredths, so a delta of 100000 adds 1 000,00.
    const long long value = std::stoll(props.Val.empty() ? "0" : props.Val) + delta;
    props.Val = std::to_string(value);
    if (typedOver)
        props.Formula.clear();
    // The shown text follows the workbook's ZGroszami setting and falls back to the raw value when
    // AmountShownText gives nothing.
    sheet->Cell(col, row).Text = AmountShownText(props.Val, workbook.ZGroszami).value_or(props.Val);
}

TEST(StatementChecks, ExamplesOfEveryKindHaveNoErrors) {
    for (const std::string kind : {"1", "3", "4", "5"}) {
        SCOPED_TRACE("kind " + kind);
        const TWorkbook workbook = LoadExample(kind);
        const std::vector<TCheckFinding> findings = Check(workbook, kind);
        // Warnings are allowed here; only errors are counted.
        EXPECT_EQ(CountErrors(findings), 0) << Describe(findings);
    }
}

TEST(StatementChecks, IncomeTaxOfTheNoteThatDiffersFromTheAccountIsOnlyAWarning) {
    const std::vector<TCheckFinding> findings = Check(LoadExample("1"), "1");
    const TCheckFinding* tax = FindFinding(findings, "podatek", "ark_podatk!D25");
    ASSERT_NE(tax, nullptr) << Describe(findings);
    EXPECT_EQ(tax->Severity, ECheckSeverity::Warning);
    EXPECT_EQ(tax->Figure, 950000);
    EXPECT_EQ(tax->Expected, 1050000);
    // Difference is figure minus expected: 950000 - 1050000 = -100000, that is -1 000,00.
    EXPECT_EQ(tax->Difference(), -100000);
}

// One fault on an example and its undoing: Fault must produce an error of Rule at Place with this
// Difference, and after Correction no error of any rule may remain.
struct TFaultCase {
    const char* Name;
    const char* Kind;
    const char* Rule;
    const char* Place;    // empty for the data of the electronic statement
    long long Difference; // of the figures of the finding; 0 where it has none
    std::function<void(TWorkbook&)> Fault;
    std::function<void(TWorkbook&)> Correction;
};

// Sets the register number in the general data and in the stored data of the electronic statement.
void SetNip(TWorkbook& workbook, const std::string& number) {
    // Both the general data and the stored export data get the number, so the two agree.
    workbook.General.wyborNIPKRS = "NIP";
    workbook.General.numerNIPKRS = number;
    ASSERT_TRUE(SetExportDataField(workbook.ExportData, "nipkrs.choice", "0"));
    ASSERT_TRUE(SetExportDataField(workbook.ExportData, "nipkrs.text", number));
}

TEST(StatementChecks, EachRuleFindsItsFaultAndNothingOnceCorrected) {
    TTempFolder folder;
    // Two attachments with a minimal PDF header: the first name has a blank and is rejected, the
    // second has none and is accepted.
    const std::string badName = folder.Path("Informacja dodatkowa.pdf");
    const std::string goodName = folder.Path("informacja_dodatkowa.pdf");
    for (const std::string& path : {badName, goodName})
        std::ofstream(path) << "%PDF-1.4\n";
    const auto attach = [](const std::string& path) {
        return
            [path](TWorkbook& w) { ASSERT_TRUE(SetExportDataField(w.ExportData, "zalacznik1.plik", path)); };
    };
    // Builds a fault or correction that adds delta hundredths to one amount; typedOver also drops
    // its formula.
    const auto add = [](const char* sheet, int col, int row, long long delta, bool typedOver = false) {
        return [=](TWorkbook& w) { AddToAmount(w, sheet, col, row, delta, typedOver); };
    };
    // A correction undoes its fault with the opposite delta but leaves any removed formula gone,
    // so it relies on the restored value alone. The difference can be on the other side of the
    // fault: 7 added to Pasywa!D64 shows as -7 at Aktywa!D92, and 2500 added to Pasywa!E13 shows
    // as -2500 at RZiS_p!E39.
    const TFaultCase cases[] = {
        // A. Aktywa trwałe typed over: it no longer sums its sections, nor does the total sum it.
        {"typed-over total", "1", "suma", "Aktywa!D5", 100000, add("Aktywa", 4, 5, 100000, true),
         add("Aktywa", 4, 5, -100000)},
        {"typed-over total, previous year", "1", "suma", "Aktywa!E6", -500, add("Aktywa", 5, 6, -500, true),
         add("Aktywa", 5, 6, 500)},
        {"micro balance sheet total", "4", "suma", "Bilans!C12", 1, add("Bilans", 3, 12, 1, true),
         add("Bilans", 3, 12, -1)},
        {"result of the sales against its formula (A–B)", "1", "wzor", "RZiS_p!D22", 1,
         add("RZiS_p", 4, 22, 1), add("RZiS_p", 4, 22, -1)},
        {"net result of the account differs by 0,01", "1", "wynik", "RZiS_p!D55", 1, add("RZiS_p", 4, 55, 1),
         add("RZiS_p", 4, 55, -1)},
        {"net result of the balance sheet, previous year", "3", "wynik", "RZiS_p!E39", -2500,
         add("Pasywa", 5, 13, 2500), add("Pasywa", 5, 13, -2500)},
        {"assets and liabilities", "1", "bilans", "Aktywa!D92", -7, add("Pasywa", 4, 64, 7),
         add("Pasywa", 4, 64, -7)},
        {"closing cash off by 1 000,00", "1", "srodki", "Przeplywy_mp!C63", 100000,
         add("Przeplywy_mp", 3, 63, 100000), add("Przeplywy_mp", 3, 63, -100000)},
        {"opening cash against last year's closing", "1", "srodki", "Przeplywy_mp!C62", -300,
         add("Przeplywy_mp", 3, 62, -300), add("Przeplywy_mp", 3, 62, 300)},
        {"closing equity", "1", "kapital", "Zestawienie_zm!D58", 10, add("Zestawienie_zm", 4, 58, 10),
         add("Zestawienie_zm", 4, 58, -10)},
        {"opening equity against last year's closing", "1", "kapital", "Zestawienie_zm!C5", 42,
         add("Zestawienie_zm", 3, 5, 42), add("Zestawienie_zm", 3, 5, -42)},
        {"gross result of the tax note", "1", "podatek", "ark_podatk!G7", 100, add("ark_podatk", 7, 7, 100),
         add("ark_podatk", 7, 7, -100)},
        {"gross result of the micro entity's tax note", "4", "podatek", "ark_podatk!D7", -100,
         add("ark_podatk", 4, 7, -100), add("ark_podatk", 4, 7, 100)},
        {"failed formula on an exported row", "1", "formula", "RZiS_p!D45", 0,
         [](TWorkbook& w) { w.FindSheet("RZiS_p")->Props(4, 45).Val = "###"; },
         [](TWorkbook& w) { w.FindSheet("RZiS_p")->Props(4, 45).Val = "1200000"; }},
        {"empty amount on an exported row", "5", "pusta-kwota", "Pasywa!D9", 0,
         [](TWorkbook& w) { w.FindSheet("Pasywa")->Props(4, 9).Val.clear(); },
         [](TWorkbook& w) { w.FindSheet("Pasywa")->Props(4, 9).Val = "600000"; }},
        {"bad NIP check digit", "1", "nip", "", 0, [](TWorkbook& w) { SetNip(w, "5260250275"); },
         [](TWorkbook& w) { SetNip(w, "5260250274"); }},
        {"attachment with a blank and no Polish letters", "1", "dane-e-sprawozdania", "", 0, attach(badName),
         attach(goodName)},
        {"date of preparation outside the schema", "1", "daty", "", 0,
         [](TWorkbook& w) {
             w.General.DataSporzadzenia = DayNumberFromDate({2015, 12, 31});
         },
         [](TWorkbook& w) {
             w.General.DataSporzadzenia = DayNumberFromDate({2026, 3, 31});
         }},
    };
    for (const TFaultCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWorkbook workbook = LoadExample(c.Kind);
        c.Fault(workbook);
        const std::vector<TCheckFinding> faulty = Check(workbook, c.Kind);
        // The fault may also trip other rules; only this rule's finding at this place is required
        // here, but after correction no error at all may remain.
        const TCheckFinding* finding = FindFinding(faulty, c.Rule, c.Place);
        ASSERT_NE(finding, nullptr) << Describe(faulty);
        EXPECT_EQ(finding->Severity, ECheckSeverity::Error);
        // Faults that are not about a figure must give a Difference of 0.
        EXPECT_EQ(finding->Difference(), c.Difference) << finding->Message;
        EXPECT_FALSE(finding->Message.empty());
        c.Correction(workbook);
        const std::vector<TCheckFinding> corrected = Check(workbook, c.Kind);
        EXPECT_EQ(CountErrors(corrected), 0) << Describe(corrected);
    }
}

// A sheet of positions built in code: each row a level, a symbol, a description and its amounts in
// columns 4 onwards.
struct TRowSpec {
    int Level;
    const char* Symbol;
    const char* Description;
    std::vector<long long> Amounts;
};

// Positions start at row 5, descriptions in column 2 and amounts from column 4, with one spare row
// after the last position; amounts are always shown with grosze, unlike AddToAmount, which follows
// the workbook.
void AddPositions(TWorkbook& workbook, const std::string& name, const std::vector<TRowSpec>& rows) {
    TSheet& sheet = workbook.AddSheet(name);
    sheet.SetColumns(8);
    sheet.SetRows(5 + static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = 5 + static_cast<int>(i);
        TCellProps& description = sheet.Props(2, row);
        description.Indent = rows[i].Level;
        description.JPKsymb = rows[i].Symbol;
        description.Text1 = rows[i].Description;
        sheet.Cell(2, row).Text = rows[i].Description;
        for (std::size_t a = 0; a < rows[i].Amounts.size(); ++a) {
            TCellProps& amount = sheet.Props(4 + static_cast<int>(a), row);
            amount.CellFormat = 1;
            amount.Val = std::to_string(rows[i].Amounts[a]);
            sheet.Cell(4 + static_cast<int>(a), row).Text = AmountShownText(amount.Val, true).value_or("");
        }
    }
}

// Checks a small workbook built with its fault and built correct: the fault gives exactly one
// finding, of that rule, at that cell and by that difference; the correct one gives none.
TCheckFinding OnlyFindingOfFault(const std::function<TWorkbook(bool faulty)>& build, const std::string& rule,
                                 const std::string& place, long long difference) {
    TCheckOptions options;
    // With FilingData off, a bare workbook without electronic statement data must give no findings
    // once it is correct.
    options.FilingData = false;
    const std::vector<TCheckFinding> faulty = CheckStatement(build(true), "1", options);
    // Exactly one finding is required, so a fault that trips a second rule fails even when the
    // wanted finding is there.
    EXPECT_EQ(faulty.size(), 1u) << Describe(faulty);
    const TCheckFinding* finding = FindFinding(faulty, rule, place);
    EXPECT_NE(finding, nullptr) << Describe(faulty);
    EXPECT_TRUE(CheckStatement(build(false), "1", options).empty());
    // Without the wanted finding, an empty finding is returned after the failures above are
    // recorded.
    if (!finding)
        return {};
    EXPECT_EQ(finding->Difference(), difference);
    return *finding;
}

TEST(StatementChecks, RestatedColumnIsCheckedLikeTheYears) {
    // Current 4, restated 5, previous 6.
    const auto build = [](bool faulty) {
        const long long restatedPart = faulty ? 199 : 200;
        TWorkbook workbook;
        // With this variable set, column 5 is the restated column and is summed like the two
        // years.
        workbook.Variables.Set("KolumnaPrzeksztalceniowa", "TAK");
        AddPositions(workbook, "Aktywa",
                     {{2, "Aktywa_A", "A. Aktywa trwałe", {300, 250, 200}},
                      {3, "Aktywa_A_I", "I. Wartości niematerialne i prawne", {100, 50, 100}},
                      {3, "Aktywa_A_II", "II. Rzeczowe aktywa trwałe", {200, restatedPart, 100}},
                      {1, "Aktywa", "AKTYWA RAZEM", {300, 250, 200}}});
        AddPositions(workbook, "Pasywa",
                     {{2, "Pasywa_A", "A. Kapitał (fundusz) własny", {300, 250, 200}},
                      {1, "Pasywa", "PASYWA RAZEM", {300, 250, 200}}});
        workbook.PrepareSheets();
        return workbook;
    };
    const TCheckFinding finding = OnlyFindingOfFault(build, "suma", "Aktywa!E5", 1);
    EXPECT_NE(finding.Message.find("dane przekształcone"), std::string::npos) << finding.Message;
}

TEST(StatementChecks, VariantsOfTheAccountMustAgree) {
    const auto build = [](bool faulty) {
        // The comparative net of RZiS_k, 8001 against RZiS_p's 8000, gives a finding at RZiS_k!E7,
        // the third position's comparative column, with difference 1.
        const long long comparativeNet = faulty ? 8001 : 8000;
        TWorkbook workbook;
        AddPositions(workbook, "RZiS_p",
                     {{1, "I", "I. Zysk (strata) brutto", {12000, 9000}},
                      {1, "J", "J. Podatek dochodowy", {2000, 1000}},
                      {1, "L", "L. Zysk (strata) netto", {10000, 8000}}});
        AddPositions(workbook, "RZiS_k",
                     {{1, "J", "J. Zysk (strata) brutto", {12000, 9000}},
                      {1, "K", "K. Podatek dochodowy", {2000, 1000}},
                      {1, "L", "L. Zysk (strata) netto", {10000, comparativeNet}}});
        workbook.PrepareSheets();
        return workbook;
    };
    OnlyFindingOfFault(build, "warianty-rzis", "RZiS_k!E7", 1);
}

TEST(StatementChecks, OfWhichItemsAreNotParts) {
    // "w tym" items numbered as the first child are not summed; the parts after them are.
    TWorkbook workbook;
    // A's 1000 equals 700 + 300, with the 400 of the "of which" row left out; under B the items
    // total 150 against 500 and still give no finding.
    AddPositions(workbook, "RZiS_p",
                 {{1, "A", "A. Przychody netto ze sprzedaży i zrównane z nimi, w tym:", {1000, 900}},
                  {2, "A_J", "– od jednostek powiązanych", {400, 300}},
                  {2, "A_I", "I. Przychody netto ze sprzedaży produktów", {700, 600}},
                  {2, "A_IV", "IV. Przychody netto ze sprzedaży towarów i materiałów", {300, 300}},
                  {1, "B", "B. Należności krótkoterminowe, w tym:", {500, 500}},
                  {2, "B_A", "a) z tytułu dostaw i usług", {100, 100}},
                  {2, "B_B", "b) inne", {50, 50}}});
    workbook.PrepareSheets();
    TCheckOptions options;
    options.FilingData = false;
    EXPECT_TRUE(CheckStatement(workbook, "1", options).empty());
    // Row 7 is A_I: 700 becomes 701, so the parts make 1001 against A's 1000 and D5 differs by
    // 1000 - 1001 = -1.
    AddToAmount(workbook, "RZiS_p", 4, 7, 1);
    const std::vector<TCheckFinding> findings = CheckStatement(workbook, "1", options);
    const TCheckFinding* finding = FindFinding(findings, "suma", "RZiS_p!D5");
    ASSERT_NE(finding, nullptr) << Describe(findings);
    EXPECT_EQ(finding->Difference(), -1);
}

} // namespace
} // namespace bilvor
