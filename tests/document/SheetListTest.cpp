// The tree of the statement's sheets and the moves between them.
#include "editor/document/SheetList.h"
#include "editor/base/Text.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Four 5x5 sheets with index 1 disabled, so lists and neighbour walks have a gap to skip. The text
// at column 2, row 3 of nota_01 is the heading cell B3 that its title is built from.
TWorkbook ThreeOfFourEnabled() {
    TWorkbook wb;
    for (const char* name : {"Bilans", "RZiS_1", "RZiS_2", "nota_01"}) {
        TSheet& sheet = wb.AddSheet(name);
        sheet.SetColumns(5);
        sheet.SetRows(5);
    }
    wb.Sheet(1).Enabled = false;
    wb.Sheet(3).Props(2, 3).Text1 = "Zapasy";
    return wb;
}

TEST(SheetListTest, OneNodePerEnabledSheetUnderTheRootOfTheKind) {
    const TWorkbook wb = ThreeOfFourEnabled();
    const TSheetList list = BuildSheetList(wb, "4", "mikro");
    EXPECT_EQ(list.RootCaption, "Sprawozdanie finansowe (jednostki mikro)");
    ASSERT_EQ(list.Nodes.size(), 3u);
    EXPECT_EQ(list.Nodes[0].Sheet, 0);
    EXPECT_EQ(list.Nodes[1].Sheet, 2);
    EXPECT_EQ(list.Nodes[2].Sheet, 3);
    EXPECT_EQ(list.Nodes[1].Caption, SheetTitle(wb.Sheet(2), false, "4"));
    // NodeOfSheet answers one more than the index in Nodes, and 0 for no node: sheet 0 is Nodes[0]
    // and gives 1, sheet 3 is Nodes[2] and gives 3.
    EXPECT_EQ(list.NodeOfSheet(0), 1);
    EXPECT_EQ(list.NodeOfSheet(1), 0) << "a disabled sheet has no node";
    EXPECT_EQ(list.NodeOfSheet(3), 3);
    // Without regard to case, and the first of equal captions.
    EXPECT_EQ(list.NodeOfTitle(ToUpper(list.Nodes[2].Caption)), 3);
    EXPECT_EQ(list.NodeOfTitle("nie ma takiego"), 0);
}

TEST(SheetListTest, NeighboursSkipDisabledSheetsAndStopAtTheEnds) {
    const TWorkbook wb = ThreeOfFourEnabled();
    const struct {
        int Current, Step, Expected;
    } cases[] = {{0, 1, 2}, {2, -1, 0}, {2, 1, 3}, {3, 1, 3}, {0, -1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NeighbourSheet(wb, c.Current, c.Step), c.Expected) << c.Current << " " << c.Step;
}

TEST(SheetListTest, ReferencedSheetsAreTheOtherSheetsOfRangeReferences) {
    TWorkbook wb = ThreeOfFourEnabled();
    TSheet& sheet = wb.Sheet(0);
    sheet.Props(3, 2).Formula = "=Range('RZiS_2!C5')+range('Bilans!C4')";
    sheet.Props(3, 3).Formula = "=SUM(Range('nota_01!C2'):Range('nota_01!C4'))+Range('rzis_2!D5')";
    sheet.Props(3, 4).Formula = "=10"; // names nothing
    RecomputeReferencedSheets(wb);
    // The expected list is upper-cased, names each sheet once with a trailing ';', comes in
    // alphabetical order rather than the order of the formulas, and leaves out the sheet's own
    // name, although range('Bilans!C4') names it.
    EXPECT_EQ(wb.Sheet(0).ReferencedSheets, "NOTA_01;RZIS_2;");
    // Sheet 2 has no formulas, so its list is empty.
    EXPECT_EQ(wb.Sheet(2).ReferencedSheets, "");
}

} // namespace
} // namespace bilvor
