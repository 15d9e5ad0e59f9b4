/*
 * Tests the size check that LoadDocumentFile runs before reading. DeclaredCells adds up the grids
 * a text asks for, and the reader must never build more cells than that sum. A file whose sum
 * passes kMaxDocumentCells is refused with a message, before any sheet is made or any progress is
 * reported. An out-of-memory error during reading becomes a load message instead of line errors,
 * and the workbook is left without sheets.
 */
#include "editor/document/DocumentReader.h"

#include "FakePorts.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <new>

namespace bilvor {
namespace {

// Columns are widened to 64 bits before the multiply, so large counts cannot overflow int.
std::int64_t CellsOfGrids(const TWorkbook& wb) {
    std::int64_t cells = 0;
    for (const auto& sheet : wb.Sheets)
        cells += static_cast<std::int64_t>(sheet->Columns()) * sheet->Rows();
    return cells;
}

TEST(DocumentSize, DeclaredCellsBoundTheGridsTheReaderMakes) {
    // Worked numbers: 4 by 5 plus 3 by 2 is 26. Columns 9 then 4 with 5 rows counts 9 by 5, which
    // is 45. Four column widths make 4 columns of 3 rows, which is 12. Counts before any sheet,
    // refused values such as 1001 or -1, and records inside texts add nothing.
    const struct {
        const char* Name;
        std::string Text;
        std::int64_t Declared;
    } cases[] = {
        {"one sheet", "[GridName=A]\r\n[Columns=4]\r\n[Rows=5]\r\n", 20},
        {"sheets add up",
         "[GridName=A]\r\n[Columns=4]\r\n[Rows=5]\r\n[Grid_Name=B]\r\n[Rows=2]\r\n[Columns=3]\r\n", 26},
        {"a count given twice counts its larger value",
         "[GridName=A]\r\n[Columns=9]\r\n[Rows=5]\r\n[Columns=4]\r\n", 45},
        {"column widths widen the grid",
         "[GridName=A]\r\n[Columns=2]\r\n[Rows=3]\r\n[ColWidths=(1;15;420;75)]\r\n", 12},
        {"counts before the first sheet size nothing", "[Columns=1000]\r\n[Rows=100000]\r\n[GridName=A]\r\n",
         0},
        {"counts the reader refuses size nothing",
         "[GridName=A]\r\n[Columns=1001]\r\n[Rows=-1]\r\n[Rows=abc]\r\n[ColWidths=(1;x)]\r\n[Columns=2]\r\n"
         "[Rows=2]\r\n",
         4},
        {"records inside texts are texts",
         "[GridName=A]\r\n[Columns=2]\r\n[Rows=2]\r\n[Cell=(1,1)]\r\nx[Rows=100000]\r\n[Text1=[Rows=100000]]"
         "\r\n",
         4},
        {"blanks around a record and LF line ends", "[GridName=A]\n  [Columns=3]  \n[Rows=3]\n", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DeclaredCells(c.Text), c.Declared);
        TWorkbook wb;
        ReadDocumentText(c.Text, wb);
        // LE instead of EQ: the declared figure is an upper bound, and the grids actually read may
        // be smaller.
        EXPECT_LE(CellsOfGrids(wb), c.Declared);
    }
}

TEST(DocumentSize, GridsBeyondTheBudgetAreRefusedBeforeReading) {
    TTempFolder folder;
    const std::string path = folder.Path("duzy.spfg4");
    // 112 bytes that ask for a thousand columns of a hundred thousand rows in each of two sheets.
    const std::string text = "[CountSheets=2]\r\n[GridName=Bilans]\r\n[Columns=1000]\r\n[Rows=100000]\r\n"
                             "[GridName=B]\r\n[Columns=1000]\r\n[Rows=100000]\r\n";
    // 2 sheets of 1000 by 100000 declare 200 000 000 cells, twenty times the limit named in the
    // message.
    ASSERT_EQ(text.size(), 112u);
    std::ofstream(path, std::ios::binary) << text;
    TWorkbook wb;
    TRecordingProgress progress;
    const TLoadResult result = LoadDocumentFile(path, wb, &progress, "Otwieram plik: duzy.spfg4");
    EXPECT_EQ(result.Error, "Pliku " + path +
                                " nie wczytano: jego arkusze mają łącznie 200 000 000 komórek, a program "
                                "mieści najwyżej 10 000 000 komórek we wszystkich arkuszach. Plik jest "
                                "prawdopodobnie uszkodzony.");
    // No sheet is built and no progress event is sent, so the refusal happens before any reading
    // starts.
    EXPECT_EQ(wb.SheetCount(), 0);
    EXPECT_TRUE(progress.Events.empty());

    // The check uses the count given as its second argument: exactly kMaxDocumentCells gives no
    // message and one more gives one, so the limit itself is allowed.
    EXPECT_EQ(DocumentSizeError(path, kMaxDocumentCells), "");
    EXPECT_NE(DocumentSizeError(path, kMaxDocumentCells + 1), "");
}

// Progress whose first step finds no memory left, as a large document may.
class TStarvedProgress : public TRecordingProgress {
public:
    // Every Step call throws std::bad_alloc, so the load meets an allocation failure at its first
    // progress step.
    void Step(int) override { throw std::bad_alloc(); }
};

TEST(DocumentSize, RunningOutOfMemoryWhileReadingIsAMessageNotABadLine) {
    TTempFolder folder;
    const std::string path = folder.Path("a.spfg4");
    std::ofstream(path, std::ios::binary)
        << "[CountSheets=1]\r\n[GridName=Bilans]\r\n[Columns=4]\r\n[Rows=4]\r\n";
    TWorkbook wb;
    TStarvedProgress progress;
    const TLoadResult result = LoadDocumentFile(path, wb, &progress, "Otwieram plik: a.spfg4");
    EXPECT_EQ(result.Error,
              "Za mało pamięci, aby otworzyć plik " + path + ". Zamknij inne programy i spróbuj ponownie.");
    // The failure is a load error only, with no line errors recorded, and the workbook keeps no
    // sheet.
    EXPECT_TRUE(result.Report.LineErrors.empty());
    EXPECT_EQ(wb.SheetCount(), 0);
    // Progress is still finished after the exception.
    EXPECT_EQ(progress.Events.back(), "finish");
}

} // namespace
} // namespace bilvor
