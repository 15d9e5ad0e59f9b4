// The faults of the structure sheets that stop the export before its wizard.
#include "editor/checks/ExportSheetsCheck.h"

#include "editor/document/DocumentReader.h"

#include <gtest/gtest.h>

#include <functional>

namespace bilvor {
namespace {

// Loads an example of the given kind and prepares its sheets; a failed load is reported, and the
// workbook is still returned so the test goes on.
TWorkbook LoadExample(const std::string& kind) {
    TWorkbook workbook;
    const TLoadResult loaded =
        LoadDocumentFile(BILVOR_SOURCE_DIR "/data/examples/przyklad" + kind + ".spfg" + kind, workbook);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error;
    workbook.PrepareSheets();
    return workbook;
}

// A newline follows each line, so no lines at all give the empty string the tests compare against.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The first row of the sheet whose legal-basis cell the export reads.
int FirstLegalBasisRow(const TSheet& sheet) {
    // Looks in column 3 from row 4 for the first cell with PodstPr set; -1 means none was found.
    for (int row = 4; row < sheet.Rows(); ++row)
        if (const TCellProps* props = sheet.FindProps(3, row); props && props->PodstPr)
            return row;
    return -1;
}

TEST(ExportSheetsCheck, ExamplesPass) {
    // Each unchanged example must report no lines at all.
    for (const char* kind : {"1", "3", "4", "5"})
        EXPECT_EQ(Joined(CheckExportSheets(LoadExample(kind), kind)), "") << kind;
}

// Each fault is reported with the row or the cell it is in; a sheet left out of the statement is not
// read.
TEST(ExportSheetsCheck, FaultsAreNamedByTheirRowOrCell) {
    struct TCase {
        const char* Name;
        const char* Kind;
        std::function<void(TWorkbook&)> Fault;
        std::vector<std::string> Expected; // fragments of the one line reported
    };
    const TCase cases[] = {
        {"failed formula on an exported row",
         "1",
         [](TWorkbook& w) {
             // The value and the shown text are both replaced, and the same report as for the
             // "###" value below is expected.
             w.FindSheet("RZiS_p")->Props(4, 45).Val = "\xE2\x80\x93";
             w.FindSheet("RZiS_p")->Cell(4, 45).Text = "\xE2\x80\x93";
         },
         {"komórka D45", "formuła nie dała wyniku"}},
        {"formula error on an exported row",
         "1",
         [](TWorkbook& w) { w.FindSheet("RZiS_p")->Props(4, 45).Val = "###"; },
         {"komórka D45", "formuła nie dała wyniku"}},
        {"empty amount on an exported row",
         "5",
         [](TWorkbook& w) { w.FindSheet("Pasywa")->Props(4, 9).Val.clear(); },
         {"komórka D9", "kwota jest pusta"}},
        {"empty description of a typed row",
         "1",
         [](TWorkbook& w) { w.FindSheet("RZiS_p")->Props(2, 45).Text1 = " "; },
         {": niewypełniony opis w wierszu 45"}},
        {"legal basis without its article",
         "1",
         [](TWorkbook& w) {
             TSheet& tax = *w.FindSheet("ark_podatk");
             const int row = FirstLegalBasisRow(tax);
             // An ASSERT inside the lambda only leaves the lambda, so the case then also fails at
             // the line count below.
             ASSERT_GT(row, 0);
             // A legal basis cut down to the article prefix with nothing after it counts as
             // unfilled.
             tax.Props(3, row).Text1 = "art. ";
         },
         {": niewypełniona podstawa prawna w wierszu "}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWorkbook workbook = LoadExample(c.Kind);
        c.Fault(workbook);
        const std::vector<std::string> lines = CheckExportSheets(workbook, c.Kind);
        // Exactly one line is required, so a fault that trips a second check fails here even when
        // its own line is right.
        ASSERT_EQ(lines.size(), 1u) << Joined(lines);
        for (const std::string& fragment : c.Expected)
            EXPECT_NE(lines.front().find(fragment), std::string::npos) << lines.front();
    }
    TWorkbook left = LoadExample("1");
    left.FindSheet("RZiS_p")->Props(4, 45).Val = "###";
    // The same "###" on a sheet left out of the statement reports nothing.
    left.FindSheet("RZiS_p")->Enabled = false;
    EXPECT_EQ(Joined(CheckExportSheets(left, "1")), "") << "a sheet outside the statement is not exported";
}

TEST(ExportSheetsCheck, RegisterNumberAndCompanyAreAskedFirst) {
    GeneralData general;
    general.wyborNIPKRS = "KRS";
    general.numerNIPKRS = "0000123456";
    general.Firma = "Firma";
    EXPECT_FALSE(MissingExportGeneralData(general));
    general.Firma = "  ";
    EXPECT_EQ(MissingExportGeneralData(general), "W okienku Dane ogólne należy wpisać nazwę firmy");
    // With both the number and the company name blank, the number's message comes back, so the
    // number is asked before the name.
    general.numerNIPKRS = " ";
    EXPECT_NE(MissingExportGeneralData(general).value_or("").find("numeru we właściwym rejestrze"),
              std::string::npos);
    general.numerNIPKRS = "0000123456";
    general.wyborNIPKRS.clear();
    // A filled number with no register type chosen still counts as missing data.
    EXPECT_TRUE(MissingExportGeneralData(general)) << "neither NIP nor KRS chosen";
}

} // namespace
} // namespace bilvor
