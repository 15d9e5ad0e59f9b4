/*
 * Tests of the workbook and sheet model: text in merged areas, text per language, column letters,
 * case-blind sheet lookups that follow every change to the sheet list, column types that fix
 * widths, the preparation and note numbering done after a load, sheet titles, cell dependents and
 * document variables. Most tests build a small workbook through GridSheet or AddSheet and check it
 * through FindProps, DisplayText or the lookup methods. The last test reads a document text and
 * checks that unchanged cells share one default property object, which Props() copies before a
 * change.
 */
#include "editor/document/Workbook.h"
#include "editor/base/Text.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentVariables.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace bilvor {
namespace {

// Appends a sheet, sizes its grid and returns the workbook's own sheet, so the caller can keep
// setting it up.
TSheet& GridSheet(TWorkbook& wb, const std::string& name, int columns, int rows) {
    TSheet& sheet = wb.AddSheet(name);
    sheet.SetColumns(columns);
    sheet.SetRows(rows);
    return sheet;
}

TEST(Workbook, SettingTextInAMergedRangeGoesToTheBaseCell) {
    TWorkbook wb;
    TSheet& sheet = GridSheet(wb, "Aktywa", 6, 5);
    // The merged area covers columns and rows 2..3 and its base is (2,2). SetText at the covered
    // (3,3) is expected to write the base's Text1 and clear Text1 of the other three cells,
    // leaving Text2 as it was.
    sheet.MergeCells(2, 2, 3, 3);
    for (int r = 2; r <= 3; ++r)
        for (int c = 2; c <= 3; ++c) {
            sheet.Props(c, r).Text1 = "stary";
            sheet.Props(c, r).Text2 = "old";
        }
    sheet.SetText(3, 3, 0, "nowy");
    EXPECT_EQ(sheet.FindProps(2, 2)->Text1, "nowy");
    for (const auto& [c, r] : {std::pair{3, 2}, std::pair{2, 3}, std::pair{3, 3}})
        EXPECT_EQ(sheet.FindProps(c, r)->Text1, "") << c << "," << r;
    EXPECT_EQ(sheet.FindProps(3, 3)->Text2, "old") << "other languages are left alone";
    EXPECT_EQ(sheet.DisplayText(3, 2, 0), "nowy");
    EXPECT_EQ(sheet.DisplayText(2, 3, 1), "old");

    // (4,4) lies outside the area, so the text stays in that cell.
    sheet.SetText(4, 4, 0, "poza");
    EXPECT_EQ(sheet.FindProps(4, 4)->Text1, "poza");
}

TEST(Workbook, DisplayTextFollowsLanguageAndFormula) {
    TWorkbook wb;
    TSheet& sheet = GridSheet(wb, "Aktywa", 4, 4);
    TCellProps& p = sheet.Props(2, 2);
    p.Text1 = "Aktywa";
    p.Text2 = "Assets";
    p.Text3 = "Aktiva";
    EXPECT_EQ(sheet.DisplayText(2, 2, 0), "Aktywa");
    EXPECT_EQ(sheet.DisplayText(2, 2, 1), "Assets");
    EXPECT_EQ(sheet.DisplayText(2, 2, 2), "Aktiva");
    // Once a cell has a formula, DisplayText shows its Val instead of the text of the language.
    p.Formula = "=FIRMA";
    p.Val = "Żółw sp. z o.o.";
    EXPECT_EQ(sheet.DisplayText(2, 2, 0), "Żółw sp. z o.o.");
    // With LangID 1, RefreshTextCells is expected to copy Text2 into the cell's shown Text, now
    // that no formula overrides it.
    wb.LangID = 1;
    p.Formula.clear();
    wb.RefreshTextCells();
    EXPECT_EQ(sheet.Cell(2, 2).Text, "Assets");
}

// There is no zero digit: 27 = 1*26+1 gives "AA", 702 = 26*26+26 gives "ZZ" and 703 = 1*676+1*26+1
// gives "AAA". Lower case parses too, while a digit or an empty string gives 0.
TEST(Workbook, ColumnLettersAreBijectiveBase26) {
    const std::pair<int, const char*> cases[] = {{1, "A"},   {26, "Z"},   {27, "AA"},  {52, "AZ"},
                                                 {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& [col, letters] : cases) {
        EXPECT_EQ(ColumnLetters(col), letters);
        EXPECT_EQ(ColumnFromLetters(letters), col);
        EXPECT_EQ(ColumnFromLetters(ToLower(letters)), col);
    }
    EXPECT_EQ(ColumnFromLetters("A1"), 0);
    EXPECT_EQ(ColumnFromLetters(""), 0);
}

TEST(Workbook, SheetLookupsIgnoreCase) {
    TWorkbook wb;
    GridSheet(wb, "Aktywa", 3, 3);
    GridSheet(wb, "AKTYWA", 3, 3);
    GridSheet(wb, "Nota_12", 3, 3);
    // With two names equal apart from case, FindSheet gives the last match and SheetIndex the
    // first; either gives nullptr or -1 when nothing matches.
    EXPECT_EQ(wb.FindSheet("aktywa"), &wb.Sheet(1)) << "the last match wins";
    EXPECT_EQ(wb.SheetIndex("aktywa"), 0) << "the first index";
    EXPECT_EQ(wb.FindSheet("Pasywa"), nullptr);
    EXPECT_EQ(wb.SheetIndex("Pasywa"), -1);
    EXPECT_TRUE(IsNoteName("NOTA_12"));
    EXPECT_FALSE(IsNoteName("noty_d_zm"));
    // A sheet added under this name starts disabled.
    EXPECT_FALSE(wb.AddSheet("NOTY_D_ZM").Enabled);
}

// Every lookup after each change to the sheets, made through the workbook or behind its back.
TEST(Workbook, SheetLookupsFollowInsertionsRemovalsAndRenames) {
    TWorkbook wb;
    for (const char* name : {"Aktywa", "Pasywa", "nota_01", "Żółta"})
        wb.AddSheet(name);
    // After each Change, every listed name must give the expected last index from LastSheetIndex
    // and the matching sheet from FindSheet.
    struct TStep {
        std::function<void(TWorkbook&)> Change;
        std::vector<std::pair<std::string, int>> Last; // name looked up, last index (-1 missing)
    };
    const TStep steps[] = {
        {[](TWorkbook&) {}, {{"aktywa", 0}, {"PASYWA", 1}, {"Nota_01", 2}, {"żÓŁTA", 3}, {"Zolta", -1}}},
        {[](TWorkbook& w) { w.InsertSheet(1, "Bilans"); }, {{"bilans", 1}, {"Pasywa", 2}, {"żółta", 4}}},
        {[](TWorkbook& w) { w.RemoveSheet(0); }, {{"Aktywa", -1}, {"Bilans", 0}, {"nota_01", 2}}},
        {[](TWorkbook& w) { w.RenameSheet(1, "RZiS_k"); }, {{"Pasywa", -1}, {"rzis_K", 1}}},
        {[](TWorkbook& w) { w.RenameSheet(0, "rzis_k"); }, {{"RZiS_k", 1}, {"Bilans", -1}}},
        // Behind the workbook's back: a renamed sheet, a sheet appended, one removed.
        {[](TWorkbook& w) { w.Sheet(2).Name = "nota_02"; }, {{"nota_01", -1}, {"NOTA_02", 2}}},
        {[](TWorkbook& w) { w.Sheet(2).Name = "nota_01"; }, {{"nota_01", 2}, {"nota_02", -1}}},
        {[](TWorkbook& w) {
             // A sheet pushed straight into Sheets, bypassing AddSheet, must still be found by the
             // next lookup.
             w.Sheets.push_back(std::make_unique<TSheet>());
             w.Sheets.back()->Name = "Nowy";
         },
         {{"nowy", 4}, {"żółta", 3}}},
        {[](TWorkbook& w) { w.Sheets.erase(w.Sheets.begin()); }, {{"nowy", 3}, {"rzis_k", 0}}},
        {[](TWorkbook& w) { w.Clear(); }, {{"nowy", -1}, {"rzis_k", -1}}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i].Change(wb);
        for (const auto& [name, last] : steps[i].Last) {
            EXPECT_EQ(wb.LastSheetIndex(name), last) << "step " << i << ", " << name;
            EXPECT_EQ(wb.FindSheet(name), last < 0 ? nullptr : &wb.Sheet(last))
                << "step " << i << ", " << name;
        }
        // IndexOfSheet must map every sheet back to its position after each step, including those
        // made directly on Sheets.
        for (int s = 0; s < wb.SheetCount(); ++s)
            EXPECT_EQ(wb.IndexOfSheet(&wb.Sheet(s)), s) << "step " << i;
    }
    TSheet outside;
    // A sheet outside the workbook gives -1.
    EXPECT_EQ(wb.IndexOfSheet(&outside), -1);
}

TEST(Workbook, ColumnTypesSetWidthLimits) {
    TWorkbook wb;
    TSheet& sheet = GridSheet(wb, "Aktywa", 9, 2);
    // Each type is tried on one of columns 2..7 with a width and limits of 7..8. Column 8 has no
    // type and width 15.
    const char types[] = {'#', '$', '0', 'n', 't', 'x'};
    const int widths[] = {100, 500, 30, 75, 50, 33};
    for (int i = 0; i < 6; ++i) {
        sheet.Props(2 + i, 1).ColType = types[i];
        sheet.ColWidths[2 + i] = widths[i];
        sheet.MinColWidths[2 + i] = 7;
        sheet.MaxColWidths[2 + i] = 8;
    }
    sheet.ColWidths[8] = 15;
    sheet.ApplyColumnTypes();
    // Expected per type: '#' pins min, max and width to 280, '$' to 140, '0' to 0, 'n' to 75. 't'
    // raises width 50 to a minimum of 200 with a maximum of 1000, and 'x' keeps 7, 8 and 33.
    // Untyped columns get limits 0..1000 and keep their width.
    EXPECT_EQ(sheet.MinColWidths, (std::vector<int>{0, 0, 280, 140, 0, 75, 200, 7, 0}));
    EXPECT_EQ(sheet.MaxColWidths, (std::vector<int>{1000, 1000, 280, 140, 0, 75, 1000, 8, 1000}));
    EXPECT_EQ(sheet.ColWidths, (std::vector<int>{64, 64, 280, 140, 0, 75, 200, 33, 15}));
}

TEST(Workbook, PreparationAfterLoad) {
    TWorkbook wb;
    GridSheet(wb, "nota_5", 5, 4).Enabled = false;
    GridSheet(wb, "Aktywa", 5, 4);
    GridSheet(wb, "nota_2", 5, 4);
    GridSheet(wb, "NOTA_3", 5, 4);
    // PrepareSheets must run before NumberNotes here. Enabled notes are numbered in sheet order,
    // so nota_2 is Nota 1 and NOTA_3 Nota 2, then the disabled nota_5 gets Nota 3. A non-note
    // sheet gets no label.
    wb.PrepareSheets();
    wb.NumberNotes();
    EXPECT_EQ(wb.Sheet(2).NoteLabel, "Nota 1");
    EXPECT_EQ(wb.Sheet(3).NoteLabel, "Nota 2");
    EXPECT_EQ(wb.Sheet(0).NoteLabel, "Nota 3") << "notes left out of the statement come last";
    EXPECT_EQ(wb.Sheet(1).NoteLabel, "");
    const TSheet& sheet = wb.Sheet(1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_NE(sheet.FindProps(c, r), nullptr);
    // After preparation every cell has properties, column 0 and row 0 are 1 wide and high, and the
    // other columns are 15.
    EXPECT_EQ(sheet.ColWidths[0], 1);
    EXPECT_EQ(sheet.ColWidths[1], 15);
    EXPECT_EQ(sheet.ColWidths[4], 15);
    EXPECT_EQ(sheet.RowHeights[0], 1);
    // NextSheet of sheet 0 names sheet 1, even though sheet 0 itself is disabled, and the last
    // sheet has -1.
    EXPECT_EQ(wb.Sheet(0).NextSheet, 1);
    EXPECT_EQ(wb.Sheet(3).NextSheet, -1);
}

TEST(Workbook, SheetTitles) {
    EXPECT_EQ(SheetTitle("Zestawienie_zm", "", false), "Zestawienie zmian w kapitale własnym");
    EXPECT_EQ(SheetTitle("RZiS_2", "", false),
              "Rachunek zysków i strat (dla jednostek mikro nieprowadzących działalności gospodarczej)");
    EXPECT_EQ(SheetTitle("Własny", "", false), "Własny");
    // A name with no title of its own is returned as is, and the match is case-sensitive.
    EXPECT_EQ(SheetTitle("rzis_p", "", false), "rzis_p") << "titles match the exact name";
    const std::string tax = " \"Rozliczenie różnicy pomiędzy podstawą opodatkowania podatkiem dochodowym a "
                            "wynikiem finansowym (zyskiem, stratą) brutto\"";
    EXPECT_EQ(SheetTitle("nota_039", "Nota 7", false), "Nota 7" + tax);
    // With First true the note's number is dropped, leaving just "Nota" before the title.
    EXPECT_EQ(SheetTitle("nota_099", "Nota 7", true), "Nota" + tax);
}

// In a statement every note is listed under its label and its own title, whatever its sheet name.
TEST(Workbook, SheetTitlesOfAStatementKind) {
    // Kind picks the statement kind. A note is titled by its label plus the quoted heading from
    // B3, a first note loses its number, and an empty heading falls back to the sheet name.
    // RZiS_k's title depends on the kind.
    const struct {
        const char* Kind;
        const char* Name;
        const char* Label;
        const char* Heading; // cell B3
        bool First;
        const char* Title;
    } cases[] = {
        {"3", "nota_10", "Nota 5", "Rezerwy na zobowiązania", false, "Nota 5 \"Rezerwy na zobowiązania\""},
        {"1", "nota_158", "Nota 8", "Objaśnienia", false, "Nota 8 \"Objaśnienia\""},
        {"1", "nota_01", "Nota 1", "Środki trwałe", true, "Nota \"Środki trwałe\""},
        {"1", "nota_02", "Nota 2", "", false, "nota_02"},
        {"5", "RZiS_k", "", "", false, "Rachunek zysków i strat"},
        {"1", "RZiS_k", "", "", false, "RZiS - wariant kalkulacyjny"},
        {"3", "RZiS_k", "", "", false, "RZiS - wariant kalkulacyjny"},
        {"5", "Wykaz_not", "", "", false, "Wykaz not"},
    };
    for (const auto& c : cases) {
        TWorkbook book;
        TSheet& sheet = book.AddSheet(c.Name);
        sheet.SetColumns(4);
        sheet.SetRows(6);
        sheet.NoteLabel = c.Label;
        sheet.Props(2, 3).Text1 = c.Heading;
        EXPECT_EQ(SheetTitle(sheet, c.First, c.Kind), c.Title) << c.Kind << " " << c.Name;
    }
}

TEST(Workbook, DependentsAreAddedOnce) {
    TCellProps p;
    TWorkbook::AddDependent(p, {"Aktywa", 3, 5});
    TWorkbook::AddDependent(p, {"Pasywa", 3, 5});
    TWorkbook::AddDependent(p, {"Aktywa", 3, 5});
    // A repeated reference is not added again, and the first-seen order is kept.
    EXPECT_EQ(p.Dependents, (std::vector<TReference>{{"Aktywa", 3, 5}, {"Pasywa", 3, 5}}));
}

TEST(DocumentVariables, GetSetDelete) {
    DocumentVariables v;
    // Get returns "###" for a name that is not set.
    EXPECT_EQ(v.Get("KolumnaPrzeksztalceniowa"), "###");
    v.Set("KolumnaPrzeksztalceniowa", "NIE");
    v.Set("SprawozdanieZamkniete", "NIE");
    v.Set("KolumnaPrzeksztalceniowa", "TAK");
    // Entries are "name:value" strings, and setting a name again replaces its value in place.
    EXPECT_EQ(v.Entries,
              (std::vector<std::string>{"KolumnaPrzeksztalceniowa:TAK", "SprawozdanieZamkniete:NIE"}));
    v.Set("Kolumna", "x:y");
    EXPECT_EQ(v.Get("Kolumna"), "x:y") << "a name is matched with its colon, not as a prefix";
    EXPECT_EQ(v.Get("kolumna"), "###") << "names are case-sensitive";
    EXPECT_TRUE(v.Delete("KolumnaPrzeksztalceniowa"));
    EXPECT_FALSE(v.Delete("KolumnaPrzeksztalceniowa"));
    EXPECT_EQ(v.Get("KolumnaPrzeksztalceniowa"), "###");
    // Deleting the first entry leaves the others in order, with the newest Set at the end.
    EXPECT_EQ(v.Entries, (std::vector<std::string>{"SprawozdanieZamkniete:NIE", "Kolumna:x:y"}));
}

TEST(Workbook, DefaultPropertiesAreSharedAndCopiedBeforeAChange) {
    // One 3x3 sheet: the entry for (1,1) is expected to change nothing, while (2,1) sets bold.
    const std::string text = "[CountSheets=1]\r\n[GridName=A]\r\n[Columns=3]\r\n[Rows=3]\r\n"
                             "[Cell=(1,1)]\r\n[CellLook=00000000x]\r\n[Cell=(2,1)]\r\n[CellBold=1]\r\n";
    TWorkbook read;
    ReadDocumentText(text, read);
    read.PrepareSheets();
    TSheet& a = read.Sheet(0);
    EXPECT_EQ(a.FindProps(1, 1), &DefaultCellProps()) << "a cell that changes nothing shares the defaults";
    EXPECT_EQ(a.FindProps(0, 2), &DefaultCellProps()) << "so does a cell the file does not name";
    EXPECT_TRUE(a.FindProps(2, 1)->Bold);

    // Props() for writing gives the cell its own copy, so the shared defaults and the unnamed
    // (0,2) keep Indent 0.
    a.Props(1, 1).Indent = 2;
    EXPECT_EQ(a.FindProps(1, 1)->Indent, 2);
    EXPECT_EQ(DefaultCellProps().Indent, 0) << "changing a cell never changes the shared defaults";
    EXPECT_EQ(a.FindProps(0, 2)->Indent, 0);

    // A copied sheet gets its own cells, so clearing Bold in the copy leaves the original bold,
    // while the copy keeps the earlier Indent of 2.
    TSheet copy = a;
    copy.Props(2, 1).Bold = false;
    EXPECT_TRUE(a.FindProps(2, 1)->Bold) << "a copied sheet owns its cells";
    EXPECT_EQ(copy.FindProps(1, 1)->Indent, 2);
}

} // namespace
} // namespace bilvor
