/*
 * Tests the reading of the printing range table, the building of print jobs from a workbook and
 * its range rows, and the print command helpers for options, sheet choice and sheet captions.
 * Workbooks are built in memory with AddPrintSheet, PutText and RangeRow. Each test therefore
 * controls which sheets, cells and range rows the job builder sees.
 */
#include "PrintTestSupport.h"

#include "editor/output/PrintCommand.h"
#include "editor/output/PrintJobs.h"
#include "editor/output/PrintRangeTable.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

TEST(PrintRangeTable, ReadsTheColumnsPrintingUses) {
    // Tab-separated fields, CRLF line ends; the header line yields no range, and neither does the
    // empty line at the end. The expectations pin the columns: the last row is the seventh field,
    // repeated rows the twelfth, orientation the thirteenth and the new-page flag the fourteenth.
    // An empty new-page field means false, the stamp space is the sixteenth field and the
    // signature space the seventeenth.
    const std::string table = "Arkusz\tTytu\xB3\r\n"
                              "AKTYWA\tB2\tB3\t2\t4\t5\t-1\t\t\t\t\t1\tv\tt\t\t2500\t\r\n"
                              "ark_podatk\tB2\t\t2\t4\t9\t40\t\t\t\t\t3\th\t\t\t\t3000\r\n"
                              "\r\n";
    std::string error;
    const auto ranges = ParsePrintRanges(table, error);
    ASSERT_TRUE(ranges) << error;
    ASSERT_EQ(ranges->size(), 2u);
    const TPrintRange& assets = (*ranges)[0];
    EXPECT_EQ(assets.Sheet, "AKTYWA");
    EXPECT_EQ(assets.Title2Cell, "B3");
    EXPECT_EQ(assets.LastRow, -1);
    EXPECT_EQ(assets.RepeatedRows, 1);
    EXPECT_EQ(assets.Orientation, 'v');
    EXPECT_TRUE(assets.NewPage);
    EXPECT_EQ(assets.StampSpace, 2500);
    const TPrintRange& tax = (*ranges)[1];
    // Sheet names are stored in upper case whatever the table spells.
    EXPECT_EQ(tax.Sheet, "ARK_PODATK");
    EXPECT_EQ(tax.Orientation, 'h');
    EXPECT_FALSE(tax.NewPage);
    EXPECT_EQ(tax.SignatureSpace, 3000);

    // A word where a number is expected fails the whole parse, and the error quotes the word.
    EXPECT_FALSE(ParsePrintRanges("Arkusz\r\nAKTYWA\tB2\tB3\tdwa\t4\r\n", error));
    EXPECT_NE(error.find("dwa"), std::string::npos);
}

TEST(PrintRangeTable, ShippedTablesNameEveryMainSheet) {
    // Both shipped tables, with and without the note number column, are chosen by the flag and
    // must each list every main sheet.
    for (const bool noteNumbers : {true, false}) {
        std::string error;
        const auto ranges = LoadPrintRanges(
            std::string(BILVOR_SOURCE_DIR) + "/data/" + PrintRangeFileName(noteNumbers), error);
        ASSERT_TRUE(ranges) << error;
        for (const char* sheet :
             {"AKTYWA", "PASYWA", "RZIS_P", "BILANS", "RZIS_1", "ARK_PODATK", "WYKAZ_NOT"})
            EXPECT_TRUE(std::any_of(ranges->begin(), ranges->end(), [&](const TPrintRange& range) {
                return range.Sheet == sheet;
            })) << sheet;
    }
}

TEST(PrintJobs, TableJobTakesItsRangeTitleCommentAndListedSpaces) {
    TWorkbook book;
    book.General.RokBiezacy = 2025;
    // The expected column kinds below show this four-letter pattern becoming one kind per letter,
    // in order.
    TSheet& assets = AddPrintSheet(book, "Aktywa", 12, "tn$$");
    PutText(assets, 2, 2, "BILANS");
    // The placeholder becomes the last day of RokBiezacy, as the expected title shows.
    PutText(assets, 2, 3, "na dzień {DZIENA}");
    PutText(assets, 2, 8, "Komentarz");
    PutText(assets, 2, 9, "Wszystko w porządku.");
    TSheet& note = AddPrintSheet(book, "nota_01", 10);
    PutText(note, 2, 2, "Nota 1");
    // A disabled sheet gets no job, so its range row is ignored and only two jobs come back.
    AddPrintSheet(book, "nota_02", 10).Enabled = false;
    // These lists hold lower-case sheet names each ended by '#'; aktywa is in both the header and
    // the footer list.
    book.ArkuszeHeader = "aktywa#";
    book.ArkuszeFooter = "pasywa#aktywa#";
    book.NieDzielArkusza = "nota_01#";
    // Range rows name sheets in upper case and still match the mixed-case sheet names.
    TPrintRange range = RangeRow("AKTYWA", 4);
    range.Title2Cell = "B3";
    const std::vector<TGridProperties> jobs =
        BuildPrintJobs(book, {range, RangeRow("NOTA_01", 4), RangeRow("NOTA_02", 4)}, true);
    ASSERT_EQ(jobs.size(), 2u);
    const TGridProperties& job = jobs[0];
    // The two title cells are joined with CRLF.
    EXPECT_EQ(job.Title, "BILANS\r\nna dzień 31.12.2025");
    EXPECT_EQ(job.FirstCol, 2);
    EXPECT_EQ(job.LastCol, assets.Columns() - 2);
    // The "Komentarz" label on row 8 ends the table one row above it, and the text on the row
    // under the label becomes the comment.
    EXPECT_EQ(job.LastRow, 7); // the comment row ends the table
    EXPECT_EQ(job.Comment, "Wszystko w porządku.");
    EXPECT_EQ(job.StampSpace, 2500);
    EXPECT_EQ(job.SignatureSpace, 2500);
    EXPECT_TRUE(job.Splittable);
    EXPECT_EQ(job.ColumnKinds, (std::vector<EColumnKind>{EColumnKind::Stretch, EColumnKind::NoteNumber,
                                                         EColumnKind::Amount, EColumnKind::Amount}));
    // The last enabled note carries the signatures; it may not be split.
    EXPECT_EQ(jobs[1].Sheet->Name, "nota_01");
    EXPECT_EQ(jobs[1].SignatureSpace, 2500);
    EXPECT_FALSE(jobs[1].Splittable);
}

// The unit suffix follows DrukInfoWTysZl, ZGroszami and LangID. "TAK" gives thousands, or plain
// złoty when grosze are kept. LangID 1 gives the English wording, and "NIE" gives no suffix.
TEST(PrintJobs, DefaultJobOfANoteIsTitledFromItsHeadingsWithTheUnit) {
    struct TCase {
        const char* Variable;
        bool WithGrosze;
        int Lang;
        const char* Suffix;
    };
    const TCase cases[] = {
        {"TAK", false, 0, " [w tys. zł]"},
        {"TAK", true, 0, " [w zł]"},
        {"TAK", false, 1, " [in thousand PLN]"},
        {"NIE", false, 0, ""},
    };
    for (const TCase& c : cases) {
        TWorkbook book;
        book.Variables.Set("DrukInfoWTysZl", c.Variable);
        book.ZGroszami = c.WithGrosze;
        book.LangID = c.Lang;
        TSheet& note = AddPrintSheet(book, "nota_07", 12);
        PutText(note, 2, 2, "Nota 7");
        PutText(note, 2, 3, "Zapasy");
        // For language 1 the title is taken from the Text2 of the heading cells.
        if (c.Lang == 1) {
            note.Props(2, 2).Text2 = "Note 7";
            note.Props(2, 3).Text2 = "Inventories";
        }
        AddPrintSheet(book, "Zestawienie", 12); // no title: no unit either
        // With no range rows every sheet gets its default job. The note starts at row 5 and stays
        // on the current page. The sheet with no title starts at row 2 on a new page.
        const std::vector<TGridProperties> jobs = BuildPrintJobs(book, {}, true);
        ASSERT_EQ(jobs.size(), 2u);
        const std::string title = c.Lang == 1 ? "Note 7\r\nInventories" : "Nota 7\r\nZapasy";
        EXPECT_EQ(jobs[0].Title, title + c.Suffix) << c.Variable << c.WithGrosze << c.Lang;
        EXPECT_EQ(jobs[0].FirstRow, 5);
        EXPECT_FALSE(jobs[0].NewPage);
        EXPECT_EQ(jobs[1].Title, "");
        EXPECT_EQ(jobs[1].FirstRow, 2);
        EXPECT_TRUE(jobs[1].NewPage);
    }
}

TEST(PrintJobs, UserSheetWithARangeRowGetsBothJobsAndMergedHeadingsRepeat) {
    TWorkbook book;
    TSheet& sheet = AddPrintSheet(book, "Moje", 12);
    sheet.Usersheet = true;
    sheet.MergeCells(2, 4, 2, 5);
    // A user sheet with a range row gets two jobs: the range job starting at row 4 and its default
    // job starting at row 2. The merge over the heading makes the default job repeat two rows.
    const std::vector<TGridProperties> jobs = BuildPrintJobs(book, {RangeRow("MOJE", 4)}, true);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].FirstRow, 4);
    EXPECT_EQ(jobs[1].FirstRow, 2);
    EXPECT_EQ(jobs[1].RepeatedRows, 2);

    // With Print cleared the sheet keeps only one of its two jobs.
    sheet.Print = false;
    EXPECT_EQ(BuildPrintJobs(book, {RangeRow("MOJE", 4)}, true).size(), 1u);
}

TEST(PrintJobs, RangeEndingBeforeItStartsMakesNoJob) {
    TWorkbook book;
    AddPrintSheet(book, "Aktywa", 6);
    TPrintRange range = RangeRow("AKTYWA", 5);
    // A last row that falls before the first row yields no job at all, not an empty one.
    range.LastRow = -3;
    EXPECT_TRUE(BuildPrintJobs(book, {range}, true).empty());
}

// Options are set by their stored key and a string value: "0" clears a flag and numbers are
// parsed. Size 1 and a first page of 10000 are out of range, "tak" is no flag value, and the last
// key is unknown. Each fails with a message, and the size set before stays 12.
TEST(PrintCommand, OptionsAreSetByTheirStoredKeysWithinTheirRanges) {
    TPrintOptions options;
    std::string error;
    EXPECT_TRUE(SetPrintOption(options, "PrDziel", "0", error));
    EXPECT_FALSE(options.PrDziel);
    EXPECT_TRUE(SetPrintOption(options, "PrRozmiarCzionki", "12", error));
    EXPECT_EQ(options.PrRozmiarCzionki, 12);
    EXPECT_TRUE(SetPrintOption(options, "PrNazwaCzcionki", "Liberation Serif", error));
    EXPECT_EQ(options.PrNazwaCzcionki, "Liberation Serif");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"PrRozmiarCzionki", "1"}, {"PrPoczStr", "10000"}, {"PrDziel", "tak"}, {"PrNieznana", "1"}}) {
        error.clear();
        EXPECT_FALSE(SetPrintOption(options, key, value, error)) << key;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(options.PrRozmiarCzionki, 12);
}

TEST(PrintCommand, ChosenSheetsAreTheOnlyOnesPrinted) {
    TWorkbook book;
    AddPrintSheet(book, "Aktywa", 8);
    AddPrintSheet(book, "Pasywa", 8);
    std::vector<TGridProperties> jobs = BuildPrintJobs(book, {}, true);
    std::string error;
    // Names are matched without regard to case, and the sheet not named loses its Printed flag.
    ASSERT_TRUE(ChoosePrintedSheets(jobs, {"pasywa"}, error));
    EXPECT_FALSE(jobs[0].Printed);
    EXPECT_TRUE(jobs[1].Printed);
    // One unknown name fails the choice, and the error names it.
    EXPECT_FALSE(ChoosePrintedSheets(jobs, {"Pasywa", "Brak"}, error));
    EXPECT_NE(error.find("Brak"), std::string::npos);
}

// Notes are listed by their two headings joined with a space, and "{{ROKA}}" keeps one pair of
// braces around the year. The main sheets RZiS_p, ark_podatk and Wykaz_not get fixed captions
// whatever their cells hold. Zestawienie_zm uses its first heading, and a user sheet its own name.
TEST(PrintCommand, SheetsAreListedForChoosingByTheirHeadings) {
    struct TCase {
        const char* Name;
        bool UserSheet;
        const char* Expected;
    };
    const TCase cases[] = {
        {"nota_05", false, "Nota 5 Rezerwy {2025}"},
        {"RZiS_p", false, "Rachunek zysków i strat (wariant porównawczy)"},
        {"ark_podatk", false, "Informacja dot. podatku dochodowego"},
        {"Wykaz_not", false, "Wykaz not"},
        {"Zestawienie_zm", false, "Zestawienie za 2025"},
        {"Moje", true, "Moje"},
    };
    for (const TCase& c : cases) {
        TWorkbook book;
        book.General.RokBiezacy = 2025;
        TSheet& sheet = AddPrintSheet(book, c.Name, 6);
        sheet.Usersheet = c.UserSheet;
        PutText(sheet, 2, 2, IsNoteName(c.Name) ? "Nota 5" : "Zestawienie za {ROKA}");
        PutText(sheet, 2, 3, "Rezerwy {{ROKA}}");
        EXPECT_EQ(SheetChoiceCaption(book, sheet), c.Expected) << c.Name;
    }
}

} // namespace
} // namespace bilvor
