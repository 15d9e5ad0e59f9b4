/*
 * Round-trips documents through the CP1250-coded text format and checks that they come back
 * unchanged. LoadPrepared and Resave follow the editor's read path: convert bytes to UTF-8, parse
 * with ReadDocumentText, then run PrepareLoadedWorkbook with a kind string. Save follows the write
 * path: WriteDocumentText with a fixed header, then EncodeDocumentText back to CP1250. A fixture
 * holding every record is loaded, saved, compared with its own bytes minus the Ref lines, reloaded
 * and compared field by field. Other tests cover delivered files, width limits filled in on load,
 * record-like texts, removed sheets, dependents and characters the code page lacks.
 */
#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// The path joins the BILVOR_SOURCE_DIR macro and a literal by string-literal concatenation, so the
// fixture is read from the source tree.
const std::string kFixture = BILVOR_SOURCE_DIR "/tests/document/fixtures/every-record.spfg4";
// Header passed to every save here. The writer puts it first in the text as the FileVersion and
// documentversion records, as the removed-sheets test checks with a prefix match.
const TDocumentHeader kMicroHeader{104, "Mikro"};

// A read failure is a non-fatal expectation that shows the path and the reason, and it yields an
// empty string. The test then goes on and fails on later comparisons instead of stopping.
std::string ReadBytes(const std::string& path) {
    std::string error;
    const auto bytes = ReadFileBytes(path, error);
    EXPECT_TRUE(bytes) << path << ": " << error;
    return bytes.value_or("");
}

// Bytes are decoded from CP1250 before parsing, as the file holds them in that code page.
// Preparation runs only after the read, with kind 4 to match the .spfg4 fixture.
void LoadPrepared(const std::string& bytes, TWorkbook& workbook) {
    const TReadReport report = ReadDocumentText(Cp1250ToUtf8(bytes), workbook);
    // gtest evaluates the streamed message only when the expectation fails, so front() is called
    // only when the list holds at least one entry.
    EXPECT_TRUE(report.LineErrors.empty()) << report.LineErrors.front();
    EXPECT_TRUE(report.Problems.empty());
    PrepareLoadedWorkbook(workbook, "4");
}

// An encoding failure is reported through the expectation, and Bytes is returned as it stands. The
// code-page test shows it is empty in that case.
std::string Save(const TWorkbook& workbook) {
    const TEncodedDocument encoded = EncodeDocumentText(WriteDocumentText(workbook, kMicroHeader));
    EXPECT_TRUE(encoded.Ok()) << encoded.Error;
    return encoded.Bytes;
}

// Every persisted field of two workbooks; the dependents are left out, as they are rebuilt from
// the formulas after a load.
void ExpectSameDocument(const TWorkbook& a, const TWorkbook& b) {
    // ASSERT returns from this helper on a mismatch, so the sheet loop never indexes the second
    // workbook past its last sheet.
    ASSERT_EQ(a.SheetCount(), b.SheetCount());
    EXPECT_EQ(a.Variables.Entries, b.Variables.Entries);
    EXPECT_EQ(a.ExportData, b.ExportData);
    EXPECT_EQ(a.ChosenNotes, b.ChosenNotes);
    EXPECT_EQ(a.RollForwardFlags, b.RollForwardFlags);
    EXPECT_EQ(a.General.CzlonkowieZarzadu, b.General.CzlonkowieZarzadu);
    for (int s = 0; s < a.SheetCount(); ++s) {
        const TSheet& x = a.Sheet(s);
        const TSheet& y = b.Sheet(s);
        EXPECT_EQ(x.Name, y.Name);
        EXPECT_EQ(std::tie(x.Enabled, x.Hidden, x.Usersheet, x.Print, x.Export2Excel, x.SheetComment),
                  std::tie(y.Enabled, y.Hidden, y.Usersheet, y.Print, y.Export2Excel, y.SheetComment));
        EXPECT_EQ(x.ColWidths, y.ColWidths);
        EXPECT_EQ(x.RowHeights, y.RowHeights);
        EXPECT_EQ(x.MinColWidths, y.MinColWidths);
        EXPECT_EQ(x.MaxColWidths, y.MaxColWidths);
        // Grid sizes are asserted before the cell loop, which indexes both sheets with the first
        // one's bounds.
        ASSERT_EQ(x.Columns(), y.Columns());
        ASSERT_EQ(x.Rows(), y.Rows());
        // Both loops start at 1, so row 0 and column 0 are not compared.
        for (int r = 1; r < x.Rows(); ++r)
            for (int c = 1; c < x.Columns(); ++c) {
                SCOPED_TRACE(x.Name + " " + ColumnLetters(c) + std::to_string(r));
                // Both pointers are dereferenced unchecked, so the comparison relies on FindProps
                // returning props for every cell in these ranges of both workbooks.
                const TCellProps& p = *x.FindProps(c, r);
                const TCellProps& q = *y.FindProps(c, r);
                EXPECT_EQ(x.Cell(c, r).Text, y.Cell(c, r).Text);
                // Fields are grouped with std::tie so that one expectation covers several of them.
                // On a failure gtest prints both tuples in full.
                EXPECT_EQ(std::tie(p.Text1, p.Text2, p.Text3, p.Formula, p.Val, p.SavedFormula, p.Sumator),
                          std::tie(q.Text1, q.Text2, q.Text3, q.Formula, q.Val, q.SavedFormula, q.Sumator));
                EXPECT_EQ(std::tie(p.JPKsymb, p.JPKtype, p.JPKnextsib, p.JPKpodstpraw),
                          std::tie(q.JPKsymb, q.JPKtype, q.JPKnextsib, q.JPKpodstpraw));
                EXPECT_EQ(std::tie(p.CellFormat, p.Indent, p.FixedIndent, p.NoteSel, p.ColType, p.CellColor),
                          std::tie(q.CellFormat, q.Indent, q.FixedIndent, q.NoteSel, q.ColType, q.CellColor));
                EXPECT_EQ(std::tie(p.Left, p.Top, p.Right, p.Bottom),
                          std::tie(q.Left, q.Top, q.Right, q.Bottom));
                EXPECT_EQ(std::tie(p.Merged, p.Base, p.MergLeft, p.MergTop, p.MergRight, p.MergBottom),
                          std::tie(q.Merged, q.Base, q.MergLeft, q.MergTop, q.MergRight, q.MergBottom));
                EXPECT_EQ(std::tie(p.Fixed, p.PodstPr, p.HiddenRow, p.Times100, p.DoRound, p.CanAddCol,
                                   p.CanDelCol, p.Bold, p.Alignment, p.Editable),
                          std::tie(q.Fixed, q.PodstPr, q.HiddenRow, q.Times100, q.DoRound, q.CanAddCol,
                                   q.CanDelCol, q.Bold, q.Alignment, q.Editable));
            }
    }
}

// Needs two things: the first save reproduces the fixture exactly except for its Ref records, and
// a second load and save is byte-identical to the first save.
TEST(DocumentRoundTrip, FixtureWithEveryRecordIsWrittenBackByteForByte) {
    const std::string original = ReadBytes(kFixture);
    TWorkbook first;
    LoadPrepared(original, first);
    const std::string saved = Save(first);
    // Dependents are rebuilt from the formulas, never read: the first save drops the fixture's Ref lines.
    std::string withoutRefs;
    // Each kept line gets CR LF appended, the last included. The expected text therefore also
    // holds the writer to CR LF line ends and a line end after the final record.
    for (const std::string& line : SplitLines(original))
        if (!StartsWith(line, "[Ref="))
            withoutRefs += line + "\r\n";
    EXPECT_EQ(saved, withoutRefs);

    // Reloading checks that the model read back equals the model that was written. Saving that
    // copy then checks that the writer is stable on its own output.
    TWorkbook second;
    LoadPrepared(saved, second);
    ExpectSameDocument(first, second);
    EXPECT_EQ(Save(second), saved);
}

// Loads bytes as the editor does and writes them again.
std::string Resave(const std::string& bytes, const std::string& kind) {
    TWorkbook workbook;
    const TReadReport report = ReadDocumentText(Cp1250ToUtf8(bytes), workbook);
    EXPECT_FALSE(report.HasErrors());
    PrepareLoadedWorkbook(workbook, kind);
    return Save(workbook);
}

// A delivered file may change on its first save. Only the second save must give exactly the bytes
// of the first.
TEST(DocumentRoundTrip, DeliveredStatementsAreAFixedPointFromTheFirstSave) {
    const struct {
        const char* file;
        const char* kind;
    } files[] = {
        {"empty1.spfg1", "1"},
        {"empty3.spfg3", "3"},
        {"empty4.spfg4", "4"},
        {"empty5.spfg5", "5"},
        {"examples/przyklad1.spfg1", "1"},
        {"examples/przyklad3.spfg3", "3"},
        {"examples/przyklad4.spfg4", "4"},
        {"examples/przyklad5.spfg5", "5"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        // Each kind string matches the digit of its file's extension, for example spfg3 goes with
        // kind 3.
        const std::string first = Resave(ReadBytes(std::string(BILVOR_SOURCE_DIR "/data/") + f.file), f.kind);
        // An empty result means the read or the encoding failed. ASSERT ends the whole test there,
        // so the remaining files are not checked.
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(Resave(first, f.kind), first);
    }
}

// Narrow marker columns take their width as their maximum whether or not the file lists the maxima, so
// the first save already writes what a later load reads.
TEST(DocumentRoundTrip, SheetWithoutWidthLimitsIsStableFromTheFirstSave) {
    // Four columns with widths 1, 15, 300 and 15, no MaxColWidths record, and cell (2,1) set to
    // ColType t.
    const std::string withoutLimits = "[FileVersion=104]\r\n[documentversion=Mikro]\r\n[CountSheets=1]\r\n"
                                      "[Grid_Name=Bilans]\r\n[Columns=4]\r\n[Rows=2]\r\n"
                                      "[ColWidths=(1;15;300;15)]\r\n[RowHeights=(1;24)]\r\n"
                                      "[Cell=(2,1)]\r\n[ColType=t]\r\n";
    TWorkbook loaded;
    LoadPrepared(withoutLimits, loaded);
    // The maxima come out as 1, 15, 1000 and 15: both 15-wide columns keep 15 as their maximum,
    // and the 300-wide column gets 1000.
    EXPECT_EQ(loaded.Sheet(0).MaxColWidths, (std::vector<int>{1, 15, 1000, 15}));
    const std::string first = Save(loaded);
    // The filled-in maxima must already be in the first save. A reload then finds them in the file
    // and writes the same bytes again.
    EXPECT_NE(first.find("[MaxColWidths=(1;15;1000;15)]"), std::string::npos);
    EXPECT_EQ(Resave(first, "4"), first);
}

// Checks values as the reader puts them into the model. These include Polish letters decoded from
// CP1250, texts that hold = and ], CR LF kept inside multi-line values, tabs, and numeric and flag
// fields.
TEST(DocumentRoundTrip, FixtureFieldsAreReadIntoTheModel) {
    TWorkbook wb;
    LoadPrepared(ReadBytes(kFixture), wb);
    const GeneralData& g = wb.General;
    EXPECT_EQ(wb.FileVersion, 104);
    EXPECT_EQ(g.Miasto, "Łódź");
    EXPECT_EQ(g.Firma, "Żółw [Spółka] = z o.o.");
    EXPECT_EQ(g.PodpisSprzadzajacej, "(główna księgowa)\r\n(podpis)");
    EXPECT_EQ(g.DataSporzadzenia, 45747);
    EXPECT_TRUE(g.OkresInnyNizRok);
    EXPECT_EQ(g.DzienBilansowyUbiegly, "30.06.2023");
    EXPECT_FALSE(g.SporzadzaNotePodatkowa);
    // The 45108LL literal makes the last tuple element a long long, matching the type make_tuple
    // compares against AFBO.
    EXPECT_EQ(std::tie(g.Podatek1, g.Podatek2, g.AFAkcje3, g.AFBO), std::make_tuple(19, 9, 80, 45108LL));
    EXPECT_TRUE(wb.ColsProperties);
    EXPECT_EQ(wb.ChosenNotes, (std::set<int>{2, 5}));
    // RollForwardFlags is read by index, and each entry holds a sheet list whose names end in #.
    EXPECT_EQ(wb.RollForwardFlags[3], "bilans#");
    EXPECT_EQ(wb.RollForwardFlags[23], "nota_1#");
    EXPECT_EQ(wb.PrintOptions.PrNazwaCzcionki, "Liberation Sans");
    EXPECT_EQ(std::tie(wb.PrintOptions.PrIleSkrajnych, wb.PrintOptions.PrMargDolny), std::make_tuple(2, 14));
    EXPECT_FALSE(wb.PrintOptions.PrPokazMarginesyDrukarki);
    EXPECT_EQ(wb.Variables.Get("WersjaFormul"), "Wersja ze wszystkimi formułami");
    EXPECT_EQ(wb.ExportData, (std::vector<std::string>{"#kod\tSFJMIZ", "#firma\tŻółw"}));

    ASSERT_EQ(wb.SheetCount(), 3);
    const TSheet& bilans = wb.Sheet(0);
    const TCellProps& label = *bilans.FindProps(2, 2);
    // The label keeps its = and ] characters, so the reader does not split a value at the first =
    // or ].
    EXPECT_EQ(label.Text1, "Należności = 10 ] zł");
    EXPECT_EQ(label.Left, (TBorder{1, kColourSilver}));
    EXPECT_TRUE(label.HiddenRow && label.Fixed && label.PodstPr && label.Bold);
    const TCellProps& amount = *bilans.FindProps(3, 2);
    EXPECT_EQ(amount.Formula, "=RANGE('Bilans!C3')+RANGE('nota_1!B2')");
    EXPECT_EQ(amount.Val, "123456");
    // Val holds 123456 without the decimal comma, while the shown text keeps its grouping space
    // and comma.
    EXPECT_EQ(bilans.Cell(3, 2).Text, "1 234,56");
    EXPECT_EQ(amount.Alignment, EAlignment::Right);
    EXPECT_EQ(amount.CellColor, kColourWhite);
    EXPECT_TRUE(amount.Dependents.empty());
    const TCellProps& framed = *bilans.FindProps(2, 3);
    // CR LF and a tab inside one value survive reading as part of the text.
    EXPECT_EQ(framed.Text1, "Pierwsza linia\r\ndruga linia\tz tabulatorem");
    EXPECT_EQ(framed.CellColor, 255u);
    EXPECT_EQ(framed.Left, (TBorder{2, 255}));
    EXPECT_EQ(framed.Right, (TBorder{0, kColourLightCream}));
    EXPECT_EQ(framed.Bottom, (TBorder{1, kColourLightYellow}));
    EXPECT_EQ(bilans.FindProps(3, 3)->Sumator, "100\r\n200");
    EXPECT_EQ(bilans.FindProps(3, 1)->ColType, '$');

    const TSheet& note = wb.Sheet(1);
    EXPECT_TRUE(note.Usersheet);
    EXPECT_FALSE(note.Print || note.Export2Excel);
    EXPECT_EQ(note.SheetComment, "Uwaga\r\ndruga linia");
    EXPECT_EQ(note.DisplayText(3, 2, 0), "Nagłówek noty");
    EXPECT_EQ(note.NoteLabel, "Nota 1");
    EXPECT_FALSE(wb.Sheet(2).Enabled);
    EXPECT_TRUE(wb.Sheet(2).Hidden);
}

// Every text here could be mistaken for a record, a line break, a formula or a comment line. Each
// must come back as the same Text1 with no formula set.
TEST(DocumentRoundTrip, TrickyTextsSurviveSaveAndLoad) {
    const std::string texts[] = {
        "a = b ] c",   "dwie\r\nlinie", "z widżetu\nsama LF", "tab\tulator",       "[w nawiasach]",
        "range('A1')", "=nie formuła",  "; nie komentarz",    "zażółć gęślą jaźń",
    };
    TWorkbook wb;
    TSheet& sheet = wb.AddSheet("Tekst");
    sheet.SetColumns(4);
    // Texts go in rows 1 to 9, so the sheet needs nine plus one rows, row 0 being unused.
    sheet.SetRows(static_cast<int>(std::size(texts)) + 1);
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i)
        sheet.Props(2, i + 1).Text1 = texts[i];
    wb.PrepareSheets();

    TWorkbook loaded;
    LoadPrepared(Save(wb), loaded);
    ASSERT_EQ(loaded.SheetCount(), 1);
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) {
        // A lone LF from a widget is kept as the CR LF the model holds.
        const std::string expected = ReplaceAll(ReplaceAll(texts[i], "\r\n", "\n"), "\n", "\r\n");
        EXPECT_EQ(loaded.Sheet(0).FindProps(2, i + 1)->Text1, expected) << texts[i];
        EXPECT_TRUE(loaded.Sheet(0).FindProps(2, i + 1)->Formula.empty()) << texts[i];
    }
}

// Gives each cell amount format 1 and Val 500, then shown texts that look like a record, a
// comment, a formula, blanks or a plain amount. After the round trip Val is still 500 and no
// formula appears.
TEST(DocumentRoundTrip, ShownTextThatWouldReadAsSomethingElseIsLeftOut) {
    const char* shown[] = {"[Val=5]", "; 5", "=5", "   ", "1 234,56"};
    TWorkbook wb;
    TSheet& sheet = wb.AddSheet("Aktywa");
    sheet.SetColumns(4);
    sheet.SetRows(static_cast<int>(std::size(shown)) + 1);
    for (int i = 0; i < static_cast<int>(std::size(shown)); ++i) {
        TCellProps& p = sheet.Props(2, i + 1);
        p.CellFormat = 1;
        p.Val = "500";
        sheet.Cell(2, i + 1).Text = shown[i];
    }
    wb.PrepareSheets();
    TWorkbook loaded;
    LoadPrepared(Save(wb), loaded);
    for (int i = 0; i < static_cast<int>(std::size(shown)); ++i) {
        const TCellProps& p = *loaded.Sheet(0).FindProps(2, i + 1);
        EXPECT_EQ(p.Val, "500") << shown[i];
        EXPECT_EQ(p.Formula, "") << shown[i];
    }
    // The plain amount text in row 5 is written and read back as it was.
    EXPECT_EQ(loaded.Sheet(0).Cell(2, 5).Text, "1 234,56");
    // The record-like shown text of row 1 is not written at all, so the loaded cell has no shown
    // text.
    EXPECT_EQ(loaded.Sheet(0).Cell(2, 1).Text, "");
}

TEST(DocumentRoundTrip, RemovedSheetsAreNotWrittenAndDependentsAre) {
    TWorkbook wb;
    // Of the three sheets the middle one is marked Removed. The text must then count two sheets
    // and never contain the removed sheet's name.
    for (const char* name : {"Aktywa", "Usunięty", "Pasywa"}) {
        TSheet& sheet = wb.AddSheet(name);
        sheet.SetColumns(3);
        sheet.SetRows(2);
    }
    wb.Sheet(1).Removed = true;
    wb.PrepareSheets();
    // The dependents are added Pasywa first and are expected in that order. An alphabetical sort
    // would put Aktywa first.
    TWorkbook::AddDependent(wb.Sheet(0).Props(1, 1), {"Pasywa", 2, 1});
    TWorkbook::AddDependent(wb.Sheet(0).Props(1, 1), {"Aktywa", 1, 1});
    const std::string text = WriteDocumentText(wb, kMicroHeader);
    EXPECT_NE(text.find("[Ref=Pasywa;2;1]\r\n[Ref=Aktywa;1;1]\r\n"), std::string::npos);
    EXPECT_NE(text.find("[CountSheets=2]\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Usunięty"), std::string::npos);
    // rfind with position 0 can only match at index 0, so this checks that the text begins with
    // the two header records.
    EXPECT_EQ(text.rfind("[FileVersion=104]\r\n[documentversion=Mikro]\r\n", 0), 0u);
}

TEST(DocumentRoundTrip, CharacterOutsideTheCodePageIsRefusedWithItsPlace) {
    TWorkbook wb;
    TSheet& sheet = wb.AddSheet("Aktywa");
    sheet.SetColumns(4);
    sheet.SetRows(4);
    // The euro sign has a place in Windows-1250 and the square kilogram sign has none. Only the
    // latter may appear in the error.
    sheet.Props(2, 3).Text1 = "cena 5 €, waga 3 ㎏";
    wb.PrepareSheets();
    const TEncodedDocument encoded = EncodeDocumentText(WriteDocumentText(wb, kMicroHeader));
    EXPECT_FALSE(encoded.Ok());
    // A failed encoding returns no bytes at all, not the part encoded before the bad character.
    EXPECT_TRUE(encoded.Bytes.empty());
    EXPECT_NE(encoded.Error.find("㎏"), std::string::npos) << encoded.Error;
    EXPECT_EQ(encoded.Error.find("€"), std::string::npos) << "the euro sign fits Windows-1250";
    // Props(2,3) is reported as cell B3 of sheet Aktywa: column 2 is printed as B and row 3 as 3.
    EXPECT_NE(encoded.Error.find("arkusz Aktywa, komórka B3"), std::string::npos) << encoded.Error;
}

} // namespace
} // namespace bilvor
