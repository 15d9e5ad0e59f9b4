/*
 * Reads statement documents, where each line is a bracketed "[Key=value]" record or a content line
 * and sheet headers group the records, into a TWorkbook. ReadDocumentText parses text already in
 * memory and returns a TReadReport with per-line errors, structural Problems, Notes and a Damaged
 * flag. LoadDocumentFile opens a file, picks its encoding, reports progress and returns a
 * TLoadResult carrying an Error text and such a report. The tests call PrepareLoadedWorkbook after
 * reading where they check what it mends, such as merged cells and the restated-column variable.
 * NormaliseFormulaLine is tested on its own at the end and gives the same RANGE rewriting the
 * formula content lines show.
 */
#include "editor/document/DocumentReader.h"
#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/formula/NormaliseFormulaLine.h"

#include "FakePorts.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bilvor {
namespace {

// A sheet "Aktywa" of 4 columns and 4 rows with the current cell at B2, then the lines under test.
std::string WithCell(const std::string& lines) {
    return "[CountSheets=1]\r\n[GridName=Aktywa]\r\n[Columns=4]\r\n[Rows=4]\r\n[Cell=(2,2)]\r\n" + lines;
}

// An empty expected string also stands for a missing props entry, because the loop maps a null
// FindProps result to "". Shown is the visible text after reading alone, which only content lines
// fill.
struct TReadCase {
    const char* Name;
    std::string Text;
    std::string Text1;   // expected Text1 of B2
    std::string Formula; // expected formula of B2
    std::string Shown;   // expected shown text of B2 before preparation
};

TEST(DocumentReader, CellContentRules) {
    // The value runs from the first '=' to the last ']', so "=" and "]" inside it stay, and blanks
    // outside the brackets are dropped. The typo mending starts only after the first character.
    // Content lines set both Text1 and the shown text, with later ones joined by CR LF, while a
    // later [Text1=] record changes Text1 alone.
    const TReadCase cases[] = {
        {"equals and bracket inside a value", WithCell("[Text1=a=b]c]\r\n"), "a=b]c", "", ""},
        {"escaped line break", WithCell("[Text1=jeden<:CRLF:>dwa<:TAB:>trzy]\r\n"), "jeden\r\ndwa\ttrzy", "",
         ""},
        {"lone LF line ends",
         "[CountSheets=1]\n[GridName=Aktywa]\n[Columns=4]\n[Rows=4]\n[Cell=(2,2)]\n[Text1=x]\n", "x", "", ""},
        {"typo repaired after the first character",
         WithCell("[Text1=Sprawowanie współkontorli nad jednostką]\r\n"),
         "Sprawowanie współkontroli nad jednostką", "", ""},
        {"typo at the very start stays", WithCell("[Text1=współkontorli]\r\n"), "współkontorli", "", ""},
        {"doubled record cut off", WithCell("[Text1=Aktywa<:CRLF:>[Text1=Aktywa]\r\n"), "Aktywa", "", ""},
        {"content line becomes text and Text1", WithCell("Należności\r\n"), "Należności", "", "Należności"},
        {"second content line appended with CR LF", WithCell("pierwsza\r\ndruga<:TAB:>x\r\n"),
         "pierwsza\r\ndruga\tx", "", "pierwsza\r\ndruga\tx"},
        {"record after content lines overwrites Text1", WithCell("stara\r\n[Text1=nowa]\r\n"), "nowa", "",
         "stara"},
        {"formula content line gets the sheet name", WithCell("=RANGE('A10')+RANGE('Pasywa!B2')\r\n"), "",
         "=RANGE('Aktywa!A10')+RANGE('Pasywa!B2')", ""},
        {"options sheet reference becomes a named value",
         WithCell("=range('opcje!A1')&RANGE('Opcje!G1')\r\n"), "", "=ROKA&FIRMA", ""},
        {"a text with range( is not rewritten", WithCell("[Text1=patrz range('A1') i Opcje!]\r\n"),
         "patrz range('A1') i Opcje!", "", ""},
        {"comment and blank lines change nothing",
         WithCell(";\r\n   \r\n; [Text1=nie]\r\n\r\n[Text1=tak]\r\n"), "tak", "", ""},
        {"padded record", WithCell("  [Text1=z odstępami ]  \r\n"), "z odstępami ", "", ""},
        {"record without = is ignored", WithCell("[Text1]\r\n"), "", "", ""},
        {"[= line is content", WithCell("[=x]\r\n"), "[=x]", "", "[=x]"},
        {"unknown and older keys are ignored",
         WithCell(
             "[RowsAdd=1]\r\n[RowsDel=2]\r\n[SSFPL=begin]\r\n[documentversion=Mikro]\r\n[Ref=X;1;1]\r\n"),
         "", "", ""},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWorkbook wb;
        const TReadReport report = ReadDocumentText(c.Text, wb);
        // The stream after the expectation is evaluated only when it fails, that is when
        // LineErrors is not empty, so front() always has an element to read.
        EXPECT_TRUE(report.LineErrors.empty()) << report.LineErrors.front();
        ASSERT_EQ(wb.SheetCount(), 1);
        // FindProps can return null, for example when every record for B2 was ignored. The checks
        // then compare empty strings.
        const TCellProps* props = wb.Sheet(0).FindProps(2, 2);
        EXPECT_EQ(props ? props->Text1 : "", c.Text1);
        EXPECT_EQ(props ? props->Formula : "", c.Formula);
        EXPECT_EQ(wb.Sheet(0).Cell(2, 2).Text, c.Shown);
    }
}

TEST(DocumentReader, SheetAndHeaderRules) {
    // This header uses SheetsCount and Grid_Name instead of CountSheets and GridName, and still
    // yields three sheets with no Problems. The "Grid_" prefix is dropped from the name, and a
    // repeated Hidden takes its last value.
    const std::string text = "[FileVersion=104]\r\n"
                             "[SheetsCount=3]\r\n"
                             "[DataSporzadzenia=31.12.2024]\r\n"
                             "[OkresBiezacy=stary opis]\r\n"
                             "[OkresInnyNizRok=0]\r\n"
                             "[ArkuszeHeader=AKTYWA#Pasywa#]\r\n"
                             "[Zmienna=Godzina:12:30]\r\n"
                             "[SpolkiNieobjeteKonsolidacja=abc]\r\n"
                             "[Grid_Name=Grid_Aktywa]\r\n"
                             "[Hidden=1]\r\n"
                             "[Hidden=0]\r\n"
                             "[Columns=3]\r\n"
                             "[Rows=2]\r\n"
                             "[ColWidths=(1;15;300;40;15)]\r\n"
                             "[MaxColWidths=(9;9;9;9;9)]\r\n"
                             "[GridName=noty_d_zm]\r\n"
                             "[Enabled=1]\r\n"
                             "[GridName=Pasywa]\r\n"
                             "[Enabled=0]\r\n"
                             "[Columns=4]\r\n"
                             "[Rows=3]\r\n"
                             "[Cell=(2,2)]\r\n"
                             "=RANGE('B7')\r\n"
                             "[SavedFormula=RANGE('B7')]\r\n";
    TWorkbook wb;
    const TReadReport report = ReadDocumentText(text, wb);
    EXPECT_TRUE(report.LineErrors.empty()) << report.LineErrors.front();
    EXPECT_TRUE(report.Problems.empty());
    EXPECT_EQ(wb.FileVersion, 104);
    // DataSporzadzenia is read as day.month.year and stored as a day number.
    EXPECT_EQ(wb.General.DataSporzadzenia, DayNumberFromDate({2024, 12, 31}));
    EXPECT_EQ(wb.General.OkresBiezacy, "");
    EXPECT_EQ(wb.ArkuszeHeader, "aktywa#pasywa#");
    // Zmienna splits only at its first colon, so the time "12:30" stays whole as the value of
    // "Godzina".
    EXPECT_EQ(wb.Variables.Get("Godzina"), "12:30");
    // A non-number in this field leaves 0 without any line error, unlike RokBiezacy in the next
    // test.
    EXPECT_EQ(wb.General.SpolkiNieobjeteKonsolidacja, 0);
    ASSERT_EQ(wb.SheetCount(), 3);
    const TSheet& aktywa = wb.Sheet(0);
    EXPECT_EQ(aktywa.Name, "Aktywa");
    EXPECT_FALSE(aktywa.Hidden);
    EXPECT_EQ(aktywa.Columns(), 5) << "more widths than columns grow the sheet";
    EXPECT_EQ(aktywa.ColWidths, (std::vector<int>{1, 15, 300, 40, 15}));
    // The columns 300 and 40 wide take the stored 9, while those 1 and 15 wide keep their own
    // width instead.
    EXPECT_EQ(aktywa.MaxColWidths, (std::vector<int>{1, 15, 9, 9, 15})) << "narrow columns keep their width";
    // Row 0 and column 0 are headers: column 3 is lettered C and row 1 is numbered 1.
    EXPECT_EQ(aktywa.Cell(3, 0).Text, "C");
    EXPECT_EQ(aktywa.Cell(0, 1).Text, "1");
    // The sheet is disabled even though its own record says Enabled=1.
    EXPECT_FALSE(wb.Sheet(1).Enabled) << "noty_d_zm stays out of the statement";
    EXPECT_FALSE(wb.Sheet(2).Enabled);
    // The content line "=RANGE('B7')" sets the formula. SavedFormula, which has no leading '=', is
    // qualified with the sheet name in the same way.
    EXPECT_EQ(wb.Sheet(2).FindProps(2, 2)->Formula, "=RANGE('Pasywa!B7')");
    EXPECT_EQ(wb.Sheet(2).FindProps(2, 2)->SavedFormula, "RANGE('Pasywa!B7')");
}

TEST(DocumentReader, BadLinesAreReportedWithTheirIndexAndLoadingGoesOn) {
    const std::string text = "[Cell=(1,1)]\r\n"        // 0: before any sheet
                             "[RokBiezacy=dwa]\r\n"    // 1: not a number
                             "[GridName=Aktywa]\r\n"   // 2
                             "[Columns=3]\r\n"         // 3
                             "[Rows=3]\r\n"            // 4
                             "[Text1=bez komórki]\r\n" // 5: no current cell yet
                             "[Cell=(7,1)]\r\n"        // 6: outside the grid
                             "[Text1=pominięty]\r\n"   // 7: passed over with its cell
                             "[Cell=(1,2)]\r\n"        // 8
                             "[Indent=x]\r\n"          // 9: not a number
                             "[Text1=zostaje]\r\n"     // 10
                             "[Columns=99999999]\r\n"; // 11: no such grid
    TWorkbook wb;
    const TReadReport report = ReadDocumentText(text, wb);
    EXPECT_EQ(report.LineErrors,
              (std::vector<std::string>{
                  "Błąd w linii 0: [Cell=(1,1)] – zapis przed nagłówkiem pierwszego arkusza",
                  "Błąd w linii 1: [RokBiezacy=dwa] – to nie jest liczba całkowita",
                  "Błąd w linii 5: [Text1=bez komórki] – zapis przed pierwszą komórką arkusza",
                  "Błąd w linii 6: [Cell=(7,1)] – komórka poza siatką arkusza",
                  "Błąd w linii 9: [Indent=x] – to nie jest liczba całkowita",
                  "Błąd w linii 11: [Columns=99999999] – liczba poza dopuszczalnym zakresem",
              }));
    ASSERT_EQ(wb.SheetCount(), 1);
    EXPECT_EQ(wb.Sheet(0).FindProps(1, 2)->Text1, "zostaje");
    // The refused Columns value leaves the earlier 3 in place.
    EXPECT_EQ(wb.Sheet(0).Columns(), 3);
}

TEST(DocumentReader, HostileLinesAreRefusedWithoutHarm) {
    const char* lines[] = {
        "[Columns=-5]",
        "[Rows=3000000000]",
        "[Columns=1001]",
        "[ColWidths=(]",
        "[ColWidths=(1;x;3)]",
        "[Cell=()]",
        "[Cell=(2,2]",
        "[Cell=(-1,-1)]",
        "[MergLeft=99999999999]",
        "[ColType=]",
        "[LangID=7]",
        "[Zmienna=bez dwukropka]",
        "[DataSporzadzenia=31.02.2024]",
        "[CellColor=zielony]",
    };
    std::string text = "[CountSheets=1]\r\n[GridName=Aktywa]\r\n[Columns=4]\r\n[Rows=4]\r\n";
    for (const char* line : lines)
        text += std::string("[Cell=(2,2)]\r\n") + line + "\r\n";
    // B2 claims a merge from (0,0) to bounds far beyond the 4x4 grid. These bounds bring no line
    // error, since the error count equals the size of lines.
    text += "[Cell=(2,2)]\r\n[Merged=1]\r\n[MergLeft=0]\r\n[MergTop=0]\r\n[MergRight=2000000000]\r\n"
            "[MergBottom=2000000000]\r\n";
    // Two cells whose merge bounds point at each other.
    text += "[Cell=(1,3)]\r\n[Merged=1]\r\n[MergLeft=2]\r\n[MergTop=3]\r\n[Text1=pierwsza]\r\n"
            "[Cell=(2,3)]\r\n[Merged=1]\r\n[MergLeft=1]\r\n[MergTop=3]\r\n[Text1=druga]\r\n";
    TWorkbook wb;
    const TReadReport report = ReadDocumentText(text, wb);
    // Preparation is what fills the shown texts from Text1 and resolves merges. Reading alone
    // leaves record-only cells with empty shown text.
    PrepareLoadedWorkbook(wb, "4");
    // Each cell of the mutually pointing pair shows the other's Text1, and the call returns, so
    // the cycle is not followed round.
    EXPECT_EQ(wb.Sheet(0).Cell(1, 3).Text, "druga");
    EXPECT_EQ(wb.Sheet(0).Cell(2, 3).Text, "pierwsza");
    EXPECT_EQ(report.LineErrors.size(), std::size(lines));
    for (std::size_t i = 0; i < report.LineErrors.size(); ++i)
        EXPECT_NE(report.LineErrors[i].find(lines[i]), std::string::npos) << report.LineErrors[i];
    TSheet& sheet = wb.Sheet(0);
    EXPECT_EQ(std::make_pair(sheet.Columns(), sheet.Rows()), std::make_pair(4, 4));
    // The refused LangID=7 leaves the default 0.
    EXPECT_EQ(wb.LangID, 0);
    sheet.SetText(2, 2, 0, "scalone poza siatką");
    // Text set on the merged B2 lands in the props of (0,0), the merge's top-left named by
    // MergLeft and MergTop.
    EXPECT_EQ(sheet.FindProps(0, 0)->Text1, "scalone poza siatką");
}

TEST(DocumentReader, MalformedSheetStructureIsReportedAndEverySheetKept) {
    struct {
        const char* Name;
        std::string Text;
        // Problem is matched as a substring of the single reported problem.
        const char* Problem; // part of the message, or empty for none
    } cases[] = {
        {"headers before the count", "[GridName=A]\r\n[CountSheets=2]\r\n[GridName=B]\r\n",
         "przed liczbą arkuszy"},
        {"no count at all", "[GridName=A]\r\n[GridName=B]\r\n", "przed liczbą arkuszy"},
        {"more headers than counted", "[CountSheets=1]\r\n[GridName=A]\r\n[GridName=B]\r\n",
         "więcej arkuszy (2)"},
        {"fewer headers than counted", "[CountSheets=3]\r\n[GridName=A]\r\n[GridName=B]\r\n",
         "Plik jest uszkodzony: brakuje jego końca. Nagłówek podaje liczbę arkuszy 3, a w pliku jest ich 2; "
         "brakujące arkusze następowały po arkuszu „B”, który także może być niepełny."},
        {"as many headers as counted", "[CountSheets=2]\r\n[GridName=A]\r\n[GridName=B]\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TWorkbook wb;
        const TReadReport report = ReadDocumentText(c.Text, wb);
        // Every header makes a sheet whatever the count says. A count that is missing, comes after
        // the headers or disagrees with them is reported as one Problem.
        EXPECT_EQ(wb.SheetCount(), 2);
        // An empty Problem text marks the case where no problem may be reported.
        if (*c.Problem) {
            ASSERT_EQ(report.Problems.size(), 1u);
            EXPECT_NE(report.Problems[0].find(c.Problem), std::string::npos) << report.Problems[0];
        } else {
            EXPECT_TRUE(report.Problems.empty());
        }
    }
}

TEST(DocumentReader, FileIsDecodedFromWindows1250) {
    TTempFolder folder;
    const std::string path = folder.Path("a.spfg3");
    std::ofstream(path, std::ios::binary)
        << "[CountSheets=1]\r\n[GridName=Aktywa]\r\n[Firma=\xAF\xF3\xB3w]\r\n";
    TWorkbook wb;
    TRecordingProgress progress;
    // The progress sink records a start with title and caption, one text naming the sheet, one
    // step and a finish.
    const TLoadResult result = LoadDocumentFile(path, wb, &progress, "Otwieram plik: a.spfg3");
    EXPECT_TRUE(result.Ok()) << result.Error;
    EXPECT_EQ(wb.General.Firma, "Żółw");
    EXPECT_EQ(progress.Events, (std::vector<std::string>{"start Otwieranie | Otwieram plik: a.spfg3 | 1",
                                                         "text 1 Arkusz: Aktywa", "step 1", "finish"}));

    TWorkbook missing;
    const TLoadResult failed = LoadDocumentFile(folder.Path("brak.spfg3"), missing);
    // A missing file gives an Error of the path followed by the system's message text.
    EXPECT_EQ(failed.Error, "Nie można otworzyć pliku " + folder.Path("brak.spfg3") +
                                ":\nNie ma takiego pliku ani katalogu");

    // Bytes with no statement records yield no sheets. The loader then gives a single Error and
    // leaves both report lists empty.
    std::ofstream(folder.Path("obraz.spfg3"), std::ios::binary) << "\x89PNG\r\n\x1a\n";
    TWorkbook noSheets;
    const TLoadResult empty = LoadDocumentFile(folder.Path("obraz.spfg3"), noSheets);
    EXPECT_EQ(empty.Error, "Plik " + folder.Path("obraz.spfg3") + " nie zawiera arkuszy sprawozdania.");
    EXPECT_TRUE(empty.Report.LineErrors.empty()) << "one message for a file that is not a statement";
    EXPECT_TRUE(empty.Report.Problems.empty());
}

TEST(DocumentReader, ProgressNamesTheSheetAndTheCellBeingRead) {
    // 29 x 39 cells: the 500th is G18, the 1000th N35.
    std::string text = "[CountSheets=1]\r\n[GridName=Bilans]\r\n[Columns=30]\r\n[Rows=40]\r\n";
    for (int row = 1; row < 40; ++row)
        for (int col = 1; col < 30; ++col)
            text += "[Cell=(" + std::to_string(col) + "," + std::to_string(row) +
                    ")]\r\n[CellLook=00000000x]\r\n";
    TWorkbook wb;
    TRecordingProgress progress;
    EXPECT_FALSE(ReadDocumentText(text, wb, &progress).HasErrors());
    std::vector<std::string> texts;
    for (const std::string& event : progress.Events)
        if (event.rfind("text ", 0) == 0)
            texts.push_back(event);
    EXPECT_EQ(texts, (std::vector<std::string>{"text 1 Arkusz: Bilans", "text 1 Arkusz: Bilans, komórka G18",
                                               "text 1 Arkusz: Bilans, komórka N35"}));
}

TEST(DocumentReader, BadLineIsShownCutWithControlCharactersVisible) {
    // 50 << 20 is 52,428,800 digits, far more than a message keeps.
    const std::string huge = "[Cell=(2," + std::string(50 << 20, '7') + ")]";
    struct {
        const char* Name;
        std::string Line;
        std::string Message;
    } cases[] = {
        {"50 MB line", huge,
         "Błąd w linii 5: [Cell=(2," + std::string(191, '7') + "… – to nie jest liczba całkowita"},
        {"control characters", "[Indent=\x01\x1b[31m\x7f]",
         "Błąd w linii 5: [Indent=\\x01\\x1B[31m\\x7F] – to nie jest liczba całkowita"},
        {"Polish letters count as one character each",
         "[Indent=" +
             [] {
                 std::string t;
                 for (int i = 0; i < 195; ++i)
                     t += "ż";
                 return t;
             }() +
             "]",
         "Błąd w linii 5: [Indent=" +
             [] {
                 std::string t;
                 for (int i = 0; i < 192; ++i)
                     t += "ż";
                 return t;
             }() +
             "… – to nie jest liczba całkowita"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TWorkbook wb;
        const TReadReport report = ReadDocumentText(WithCell(c.Line + "\r\n"), wb);
        EXPECT_EQ(report.LineErrors, std::vector<std::string>{c.Message});
    }
}

TEST(DocumentReader, AmountThatIsNotOneIsReportedAndLeftEmpty) {
    struct {
        const char* Val;
        int CellFormat;
        const char* Error; // empty when the value stands
    } cases[] = {
        {"abc", 1, "Błąd w linii 5: [Val=abc] – to nie jest kwota"},
        {"1e308", 1, "Błąd w linii 5: [Val=1e308] – kwota poza zakresem, jaki może przyjąć komórka"},
        {"12,5", 2, ""},
        {"-123456789012", 1, ""},
        {"\xE2\x80\x93", 1, ""}, // a formula that failed
        {"abc", 0, ""},          // a text cell keeps no amount
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Val);
        TWorkbook wb;
        const TReadReport report = ReadDocumentText(
            WithCell(std::string("[Val=") + c.Val + "]\r\n[CellFormat=" + std::to_string(c.CellFormat) +
                     "]\r\n[Cell=(3,3)]\r\n[Indent=x]\r\n"),
            wb);
        ASSERT_GE(report.LineErrors.size(), 1u);
        if (*c.Error) {
            ASSERT_EQ(report.LineErrors.size(), 2u);
            EXPECT_EQ(report.LineErrors[0], c.Error) << "listed in the order of the lines";
            EXPECT_EQ(wb.Sheet(0).FindProps(2, 2)->Val, "");
        } else {
            EXPECT_EQ(report.LineErrors.size(), 1u);
            EXPECT_EQ(wb.Sheet(0).FindProps(2, 2)->Val, c.Val);
        }
    }
}

TEST(DocumentReader, FileCutShortIsDamagedAndNamesWhatIsMissing) {
    std::string error;
    const std::string bytes = *ReadFileBytes(BILVOR_SOURCE_DIR "/data/examples/przyklad4.spfg4", error);
    const std::string example = Cp1250ToUtf8(bytes);
    TWorkbook wb;
    // Cutting the Windows-1250 bytes at 20000 and decoding them leaves text that stops in the
    // middle of a record in the second of the 11 sheets the header counts. This yields two
    // Problems.
    const TReadReport report = ReadDocumentText(Cp1250ToUtf8(bytes.substr(0, 20000)), wb);
    EXPECT_TRUE(report.Damaged);
    ASSERT_EQ(report.Problems.size(), 2u) << report.Problems.front();
    EXPECT_NE(report.Problems[0].find("urywa się w połowie zapisu w linii"), std::string::npos)
        << report.Problems[0];
    EXPECT_NE(report.Problems[1].find("Nagłówek podaje liczbę arkuszy 11, a w pliku jest ich 2"),
              std::string::npos)
        << report.Problems[1];
    // The cut record must not have become a content line.
    for (const auto& sheet : wb.Sheets)
        for (int row = 0; row < sheet->Rows(); ++row)
            for (int col = 0; col < sheet->Columns(); ++col)
                EXPECT_EQ(sheet->Cell(col, row).Text.find("[Cell"), std::string::npos)
                    << "the broken record is no text";

    TWorkbook whole;
    const TReadReport complete = ReadDocumentText(example, whole);
    EXPECT_FALSE(complete.Damaged);
    EXPECT_FALSE(complete.HasErrors());

    TWorkbook cutInRecord;
    // A record with no closing ']' at the end of the text is skipped rather than read as content,
    // and it marks the report Damaged.
    const TReadReport cut = ReadDocumentText(WithCell("[Text1=Przychody ze sprzed"), cutInRecord);
    EXPECT_TRUE(cut.Damaged);
    EXPECT_EQ(cut.Problems,
              std::vector<std::string>{"Plik jest uszkodzony: urywa się w połowie zapisu w linii 5 "
                                       "(„[Text1=Przychody ze sprzed”); dalsza część pliku nie "
                                       "istnieje. Ten zapis pominięto."});
    const TCellProps* props = cutInRecord.Sheet(0).FindProps(2, 2);
    EXPECT_TRUE(!props || props->Text1.empty());
    EXPECT_EQ(cutInRecord.Sheet(0).Cell(2, 2).Text, "");
}

TEST(DocumentReader, Utf8FileIsReadAsUtf8WithANoteAndNulBytesAreDropped) {
    TTempFolder folder;
    struct {
        const char* Name;
        std::string Bytes;
        const char* Miasto;
        std::vector<std::string> Notes;
    } cases[] = {
        {"UTF-8",
         "[CountSheets=1]\r\n[Miasto=Poznań]\r\n[GridName=A]\r\n",
         "Poznań",
         {"Plik jest zapisany w kodowaniu UTF-8, a nie Windows-1250; odczytano go jako UTF-8. Przy zapisie "
          "zostanie zapisany w Windows-1250."}},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBF[CountSheets=1]\r\n[Miasto=Łódź]\r\n[GridName=A]\r\n",
         "Łódź",
         {"Plik jest zapisany w kodowaniu UTF-8, a nie Windows-1250; odczytano go jako UTF-8. Przy zapisie "
          "zostanie zapisany w Windows-1250."}},
        {"Windows-1250", "[CountSheets=1]\r\n[Miasto=Pozna\xF1]\r\n[GridName=A]\r\n", "Poznań", {}},
        {"NUL in a value",
         std::string("[CountSheets=1]\r\n[Miasto=Pozna\0\xF1]\r\n[GridName=A]\r\n", 48),
         "Poznań",
         {"Pominięto znaki NUL (bajty zerowe) zapisane w pliku: 1."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ofstream(folder.Path("a.spfg4"), std::ios::binary) << c.Bytes;
        TWorkbook wb;
        const TLoadResult result = LoadDocumentFile(folder.Path("a.spfg4"), wb);
        ASSERT_TRUE(result.Ok()) << result.Error;
        EXPECT_EQ(wb.General.Miasto, c.Miasto);
        // Only UTF-8 input, with or without a byte order mark, and dropped NUL bytes produce a
        // note. Plain Windows-1250 gives none, and no case counts as an error.
        EXPECT_EQ(result.Report.Notes, c.Notes);
        EXPECT_FALSE(result.Report.HasErrors());
    }
}

// Kind 1 keeps "TAK" only when Aktywa has 8 columns, not 7, while kind 3 keeps it with 7.
// Lower-case "tak" becomes "NIE", and kind 4 with no variable ends with "NIE" set.
TEST(DocumentReader, RestatedColumnVariableIsMendedAfterLoad) {
    struct {
        const char* Kind;
        const char* Variables;
        int AssetColumns;
        const char* Expected;
    } cases[] = {
        {"1", "[Zmienna=KolumnaPrzeksztalceniowa:TAK]\r\n", 7, "NIE"},
        {"1", "[Zmienna=KolumnaPrzeksztalceniowa:TAK]\r\n", 8, "TAK"},
        {"3", "[Zmienna=KolumnaPrzeksztalceniowa:TAK]\r\n", 7, "TAK"},
        {"1", "[Zmienna=KolumnaPrzeksztalceniowa:tak]\r\n", 8, "NIE"},
        {"4", "", 8, "NIE"},
    };
    for (const auto& c : cases) {
        TWorkbook wb;
        ReadDocumentText(std::string(c.Variables) + "[CountSheets=1]\r\n[GridName=Aktywa]\r\n[Columns=" +
                             std::to_string(c.AssetColumns) + "]\r\n[Rows=3]\r\n",
                         wb);
        PrepareLoadedWorkbook(wb, c.Kind);
        EXPECT_EQ(wb.Variables.Get("KolumnaPrzeksztalceniowa"), c.Expected)
            << c.Kind << " " << c.AssetColumns;
    }
}

// Unqualified RANGE('…') references, in any case of RANGE, get the sheet name before the cell, and
// an empty sheet name leaves them alone. Opcje references in any case become named values for the
// known cells, so D1 and E1 both give DZISIAJ, but an unknown cell such as Z1 stays. A reference
// already holding '!' is kept, even in a sheet name with blanks, and a bare "RANGE(" is left
// unchanged.
TEST(NormaliseFormulaLine, Cases) {
    struct {
        const char* Line;
        const char* Sheet;
        const char* Expected;
    } cases[] = {
        {"=RANGE('A10')+RANGE('Pasywa!B2')", "Aktywa", "=RANGE('Aktywa!A10')+RANGE('Pasywa!B2')"},
        {"=Range('b7')*2", "Pasywa", "=Range('Pasywa!b7')*2"},
        {"=SUM(RANGE('A1'):RANGE('A3'))", "Bilans", "=SUM(RANGE('Bilans!A1'):RANGE('Bilans!A3'))"},
        {"=RANGE('A1')", "", "=RANGE('A1')"},
        {"=RANGE('Opcje!B1')-1", "Aktywa", "=ROKB-1"},
        {"=RANGE('OPCJE!d1')+RANGE('opcje!E1')", "Aktywa", "=DZISIAJ+DZISIAJ"},
        {"=RANGE('Opcje!F1')&RANGE('Opcje!C1')&RANGE('Opcje!K1')", "Aktywa", "=DZISIAJROK&MIASTO&PODATEK"},
        {"=RANGE('Opcje!Z1')", "Aktywa", "=RANGE('Opcje!Z1')"},
        {"=RANGE('A1'", "Aktywa", "=RANGE('Aktywa!A1'"},
        {"=1+2", "Aktywa", "=1+2"},
        {"=RANGE('Bilans (2)!A1')", "Bilans (2)", "=RANGE('Bilans (2)!A1')"},
        {"=RANGE('A1')", "Bilans (2)", "=RANGE('Bilans (2)!A1')"},
        {"=1+RANGE(", "Aktywa", "=1+RANGE("},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseFormulaLine(c.Line, c.Sheet), c.Expected) << c.Line;
}

} // namespace
} // namespace bilvor
