/*
 * Checks how formula texts and dependent lists are rewritten when rows or columns are inserted or
 * deleted. UpdateFormula and the Shift and UpdateFunction helpers take a shift given as {sheet,
 * position, direction, axis} plus a formula text, and return the rewritten text. In that text,
 * references past the position move by one, references to a deleted row or column become '#REF'
 * references, and sums are rebuilt item by item. RewriteWorkbookReferences applies the same
 * rewrite to the formulas, saved formulas and dependent lists of each sheet a filter does not
 * skip, and its result is passed on to FollowRowShift. ProposeSumExtensions and
 * SumExtensionProposals offer to widen sums next to a new row, and SetCellFormula sets one
 * formula.
 */
#include "editor/formula/ReferenceMaintenance.h"
#include "TestWorkbook.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

constexpr auto kInsert = EShiftDirection::Insert;
constexpr auto kDelete = EShiftDirection::Delete;

struct TRewriteCase {
    const char* Name;
    EShiftAxis Axis;
    EShiftDirection Direction;
    // At is the row or column number the shift is measured from: an insertion at 9 moves
    // references from row 10 on, and a deletion at 9 removes row 9 itself.
    int At;
    const char* Formula;
    const char* Expected;
};

class FormulaRewrite : public ::testing::TestWithParam<TRewriteCase> {};

// The sheet name must match exactly: 's!C5' is not shifted for sheet S, and a reference to T
// written in capitals keeps its spelling. References that move, or whose address is spelled
// otherwise, are written anew as Range with a capital column and no leading zero, while '#REF'
// references and quoted strings are left as they are.
TEST_P(FormulaRewrite, KeepsPointingAtTheSameCells) {
    const TRewriteCase& c = GetParam();
    // Cases naming Aktywa shift that sheet, and all others shift S, so references to other sheets
    // must come back unchanged.
    const std::string sheet = std::string(c.Formula).find("Aktywa") != std::string::npos ? "Aktywa" : "S";
    EXPECT_EQ(UpdateFormula({sheet, c.At, c.Direction, c.Axis}, c.Formula), c.Expected);
}

constexpr auto kRows = EShiftAxis::Rows;
constexpr auto kCols = EShiftAxis::Columns;

// Rows at or above At stay, except that a range ending on row At grows over the new row: C5:C9 at
// 9 gives C5:C10. A deletion fails a lone reference on the row, shortens a range spanning it, and
// fails a range whose only row it was. Rewritten sums come back as Sum, with positive items
// written as ranges and negative terms kept apart with their sign: D5-D7+D8 after an insert at 6
// gives D5:D5, -D8, D9:D9. A reversed range is dropped, and a sum left with nothing becomes =0.
INSTANTIATE_TEST_SUITE_P(
    Rows, FormulaRewrite,
    ::testing::Values(
        TRewriteCase{"BelowMovesOthersStay", kRows, kInsert, 9,
                     "=RANGE('Aktywa!C12')+Range('Aktywa!C9')+Range('Pasywa!C12')",
                     "=Range('Aktywa!C13')+Range('Aktywa!C9')+Range('Pasywa!C12')"},
        TRewriteCase{"SumAfterLastRowGrows", kRows, kInsert, 9, "=SUM(Range('S!C5'):Range('S!C9'))",
                     "=Sum(Range('S!C5'):Range('S!C10'))"},
        TRewriteCase{"SumInsertAboveMovesBoth", kRows, kInsert, 4, "=SUM(Range('S!C5'):Range('S!C9'))",
                     "=Sum(Range('S!C6'):Range('S!C10'))"},
        TRewriteCase{"DeleteInsideShortens", kRows, kDelete, 7, "=Sum(Range('S!C5'):Range('S!C9'))",
                     "=Sum(Range('S!C5'):Range('S!C8'))"},
        TRewriteCase{"DeleteLastRowShortens", kRows, kDelete, 9, "=Sum(Range('S!C5'):Range('S!C9'))",
                     "=Sum(Range('S!C5'):Range('S!C8'))"},
        TRewriteCase{"DeleteFirstRowShortens", kRows, kDelete, 5, "=Sum(Range('S!C5'):Range('S!C9'))",
                     "=Sum(Range('S!C5'):Range('S!C8'))"},
        TRewriteCase{"DeleteOnlyRowFails", kRows, kDelete, 5, "=Sum(Range('S!C5'):Range('S!C5'))",
                     "=Sum(Range('#REF S!C5'))"},
        TRewriteCase{"DeleteRowOfRangeAcrossColumnsFails", kRows, kDelete, 5,
                     "=Sum(Range('S!C5'):Range('S!E5'),Range('S!C6'))",
                     "=Sum(Range('#REF S!C5'),Range('S!C5'):Range('S!C5'))"},
        TRewriteCase{"DeletedCellFailsRowsBelowFollow", kRows, kDelete, 12,
                     "=Range('Aktywa!D12')+Range('Aktywa!D13')-Range('Aktywa!D11')+Range('Pasywa!D12')",
                     "=Range('#REF Aktywa!D12')+Range('Aktywa!D12')-Range('Aktywa!D11')+Range('Pasywa!D12')"},
        TRewriteCase{"DeletedTermOfSumFailsWithItsSign", kRows, kDelete, 6,
                     "=Sum(Range('S!D5')-Range('S!D6'))",
                     "=Sum(Range('S!D5'):Range('S!D5'),-Range('#REF S!D6'))"},
        TRewriteCase{"FailedReferenceLeftAlone", kRows, kDelete, 5, "=Range('#REF S!C5')+Range('S!C9')",
                     "=Range('#REF S!C5')+Range('S!C8')"},
        TRewriteCase{"RangeOutsideSumShortens", kRows, kDelete, 9, "=ZAOKR(Range('S!C5'):Range('S!C9'),0)",
                     "=ZAOKR(Range('S!C5'):Range('S!C8'),0)"},
        TRewriteCase{"SingleItemsBecomeRanges", kRows, kInsert, 20, "=SUM(Range('S!C5'),Range('S!C6'))",
                     "=Sum(Range('S!C5'):Range('S!C5'),Range('S!C6'):Range('S!C6'))"},
        TRewriteCase{"LostRangesGiveZero", kRows, kInsert, 3, "=Sum(Range('S!C9'):Range('S!C5'))", "=0"},
        TRewriteCase{"SignKeptInSum", kRows, kInsert, 6, "=Sum(Range('S!D5')-Range('S!D7')+Range('S!D8'))",
                     "=Sum(Range('S!D5'):Range('S!D5'),-Range('S!D8'),Range('S!D9'):Range('S!D9'))"},
        TRewriteCase{"InsideIfAfterFirstParenthesis", kRows, kInsert, 5,
                     "=IF(Range('S!C4')>0,Range('S!C6'),Range('S!C7'))",
                     "=IF(Range('S!C4')>0,Range('S!C7'),Range('S!C8'))"},
        TRewriteCase{"InsideZaokrAndGroups", kRows, kInsert, 5,
                     "=ZAOKR((Range('S!C6')+Range('S!C2'))*2,0)-(Range('S!C9'))",
                     "=ZAOKR((Range('S!C7')+Range('S!C2'))*2,0)-(Range('S!C10'))"},
        TRewriteCase{"SumInsideIfRebuilt", kRows, kDelete, 5, "=IF(1,SUM(Range('S!C6'):Range('S!C8')),0)",
                     "=IF(1,Sum(Range('S!C5'):Range('S!C7')),0)"},
        TRewriteCase{"CaseOfSheetMatters", kRows, kInsert, 1, "=Range('s!C5')", "=Range('s!C5')"},
        TRewriteCase{"OtherItemsKeepTheirText", kRows, kInsert, 5,
                     "=Sum(ZAOKR(Range('S!C6'),0),2*Range('S!C9'))",
                     "=Sum(ZAOKR(Range('S!C7'),0),2*Range('S!C10'))"},
        TRewriteCase{"StringsUntouched", kRows, kInsert, 1, "=IF(Range('S!C5')=0,'a(b',Range('S!C6'))",
                     "=IF(Range('S!C6')=0,'a(b',Range('S!C7'))"},
        // The word in any case is read alike; only a reference that moves is written anew.
        TRewriteCase{"WordInCapitalsAboveStays", kRows, kInsert, 5, "=RANGE('S!C4')+RANGE('S!C6')",
                     "=RANGE('S!C4')+Range('S!C7')"},
        TRewriteCase{"WordInAnyCase", kRows, kInsert, 5, "=rAnGe('S!C9')-range('S!C5')",
                     "=Range('S!C10')-range('S!C5')"},
        // A column in small letters or a row with a leading zero is written as the scan reads it.
        TRewriteCase{"AddressesWrittenOtherwise", kRows, kInsert, 5,
                     "=RANGE('S!c9')+RANGE('S!C09')+RANGE('S!c4')",
                     "=Range('S!C10')+Range('S!C10')+Range('S!C4')"},
        TRewriteCase{"CornersInCapitalsShorten", kRows, kDelete, 7, "=RANGE('S!C5') :range('S!C9')",
                     "=Range('S!C5'):Range('S!C8')"},
        TRewriteCase{"CapitalsOfOtherSheetsStay", kRows, kDelete, 5,
                     "=RANGE('T!C9')+RANGE('S!C9')-RANGE('S!C5')",
                     "=RANGE('T!C9')+Range('S!C8')-Range('#REF S!C5')"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Only columns after At move, and unlike rows, a range ending on column At is not widened (C5:D5
// at 4 stays). Deleting column At fails a lone reference there, moves references to its right one
// column left, and shortens a range that spans it.
INSTANTIATE_TEST_SUITE_P(
    Columns, FormulaRewrite,
    ::testing::Values(TRewriteCase{"RightOfInsertMoves", kCols, kInsert, 4,
                                   "=RANGE('Aktywa!E12')+Range('Aktywa!D12')+Range('Pasywa!E12')",
                                   "=Range('Aktywa!F12')+Range('Aktywa!D12')+Range('Pasywa!E12')"},
                      TRewriteCase{"DeleteMovesLeft", kCols, kDelete, 5, "=Range('S!F3')-Range('S!D3')",
                                   "=Range('S!E3')-Range('S!D3')"},
                      TRewriteCase{"SumWithMinusSplitOnce", kCols, kInsert, 3,
                                   "=Sum(Range('S!D5')-Range('S!D6'))",
                                   "=Sum(Range('S!E5'):Range('S!E5'),-Range('S!E6'))"},
                      TRewriteCase{"ColumnRangeBothCornersSameThreshold", kCols, kInsert, 4,
                                   "=SUM(Range('S!C5'):Range('S!D5'),Range('S!E5'):Range('S!E9'))",
                                   "=Sum(Range('S!C5'):Range('S!D5'),Range('S!F5'):Range('S!F9'))"},
                      TRewriteCase{"InsideIf", kCols, kInsert, 2, "=IF(Range('S!B1')>0,Range('S!C1'),0)",
                                   "=IF(Range('S!B1')>0,Range('S!D1'),0)"},
                      TRewriteCase{"DeletedColumnFailsRightFollows", kCols, kDelete, 4,
                                   "=Range('S!D3')+Range('S!E3')-Range('S!C3')",
                                   "=Range('#REF S!D3')+Range('S!D3')-Range('S!C3')"},
                      TRewriteCase{"DeleteLastColumnShortens", kCols, kDelete, 4,
                                   "=Sum(Range('S!C5'):Range('S!D9'))", "=Sum(Range('S!C5'):Range('S!C9'))"},
                      TRewriteCase{"DeleteInsideShortens", kCols, kDelete, 4, "=Range('S!C5'):Range('S!F5')",
                                   "=Range('S!C5'):Range('S!E5')"},
                      TRewriteCase{"DeleteOnlyColumnFails", kCols, kDelete, 4,
                                   "=Sum(Range('S!D5'):Range('S!D9'),Range('S!E5'))",
                                   "=Sum(Range('#REF S!D5'),Range('S!D5'):Range('S!D5'))"}),
    [](const auto& info) { return std::string(info.param.Name); });

// ShiftRowReference and ShiftColumnReference take one reference text, drop any leading sign and
// write the result as Range(...); a text without a sheet!cell address comes back unchanged.
// UpdateFunction returns a text opening with a bracket unchanged, while UpdateFunctionColumns
// rebuilds a SUM as Sum with one-cell ranges.
TEST(ReferenceShift, SingleReferenceIsWrittenInMixedCaseWithoutItsSign) {
    EXPECT_EQ(ShiftRowReference("S", 4, "-RANGE('S!C5')", kInsert), "Range('S!C6')");
    EXPECT_EQ(ShiftRowReference("S", 5, "range('S!C5')", kDelete), "Range('#REF S!C5')");
    EXPECT_EQ(ShiftRowReference("S", 5, "range('S!C6')", kDelete), "Range('S!C5')");
    EXPECT_EQ(ShiftColumnReference("S", 2, "Range('S!C5')", kDelete), "Range('S!B5')");
    EXPECT_EQ(ShiftRowReference("S", 4, "Range('no sheet')", kInsert), "Range('no sheet')");
    EXPECT_EQ(UpdateFunction("S", 4, kInsert, "(Range('S!C5'))"), "(Range('S!C5'))");
    EXPECT_EQ(UpdateFunctionColumns("S", 2, kInsert, "SUM(Range('S!C5'))"),
              "Sum(Range('S!D5'):Range('S!D5'))");
}

struct TProposalCase {
    const char* Name;
    const char* Formula;
    const char* Expected; // empty: no proposal
};

class SumProposal : public ::testing::TestWithParam<TProposalCase> {};

TEST_P(SumProposal, WidensRangesNextToTheNewRow) {
    // The new row is 10 on S. A range ending on row 9 is extended down to 10, and one starting on
    // row 11 is extended up to 10. Ranges across columns, ranges already reaching row 10 and
    // ranges on other sheets get no proposal, so Changed is false and the formula is returned
    // unchanged.
    const TSumExtension extension = ProposeSumExtensions(GetParam().Formula, "S", 10);
    const std::string expected = GetParam().Expected;
    EXPECT_EQ(extension.Changed, !expected.empty());
    EXPECT_EQ(extension.Formula, expected.empty() ? GetParam().Formula : expected);
}

INSTANTIATE_TEST_SUITE_P(
    AfterRowNine, SumProposal,
    ::testing::Values(TProposalCase{"RangeEndingAbove", "=Sum(Range('S!D9'):Range('S!D9'))",
                                    "=Sum(Range('S!D9'):Range('S!D10'))"},
                      TProposalCase{"RangeStartingBelow", "=Sum(Range('S!D11'):Range('S!D13'))",
                                    "=Sum(Range('S!D10'):Range('S!D13'))"},
                      TProposalCase{"UpperCaseReferences", "=SUM(RANGE('S!D11'):RANGE('S!D13'))",
                                    "=SUM(Range('S!D10'):Range('S!D13'))"},
                      TProposalCase{"RowRangeAcrossColumns", "=Sum(Range('S!C9'):Range('S!E9'))", ""},
                      TProposalCase{"AlreadyExtended", "=Sum(Range('S!D5'):Range('S!D10'))", ""},
                      TProposalCase{"OtherSheet", "=Sum(Range('T!D5'):Range('T!D9'))", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WorkbookRewrite, RowInsertionRewritesEverySheetAndOffersProposals) {
    TTestWorkbook t;
    t.AddSheet("S");
    t.AddSheet("T");
    // Inserting after row 7 of S moves D8 to D9 in T's formula and saved formula and grows S!D11's
    // sum from D5:D8 to D5:D9, while E11's one-row sum of E7 is left as it was.
    t.Props("T", "D3").Formula = "=Range('S!D8')+Range('S!D4')";
    t.Props("T", "D4").SavedFormula = "=Range('S!D8')";
    t.Props("S", "D11").Formula = "=Sum(Range('S!D5'):Range('S!D8'))";
    t.Props("S", "E11").Formula = "=Sum(Range('S!E7'):Range('S!E7'))";
    // Entries on S below row 7 move down (row 9 becomes 10), while the one above the row and the
    // one on T stay.
    t.Props("S", "D4").Dependents = {{"S", 4, 9}, {"S", 4, 2}, {"T", 4, 9}};
    RewriteWorkbookReferences(t.Book, {"S", 7, kInsert, kRows});
    EXPECT_EQ(t.Props("T", "D3").Formula, "=Range('S!D9')+Range('S!D4')");
    EXPECT_EQ(t.Props("T", "D4").SavedFormula, "=Range('S!D9')");
    EXPECT_EQ(t.Props("S", "D11").Formula, "=Sum(Range('S!D5'):Range('S!D9'))");
    EXPECT_EQ(t.Props("S", "D4").Dependents,
              (std::vector<TReference>{{"S", 4, 10}, {"S", 4, 2}, {"T", 4, 9}}));

    // Asking for proposals around row 8 offers only E11, whose sum ends just above it; D11's sum
    // already covers row 8.
    const std::vector<TOpisZmiany> proposals = SumExtensionProposals(t.Book, "S", 8);
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(proposals[0],
              (TOpisZmiany{"Zmiana formuły w komórce E11", "S!E11", "=Sum(Range('S!E7'):Range('S!E7'))",
                           "=Sum(Range('S!E7'):Range('S!E8'))"}));
}

TEST(WorkbookRewrite, DeletionDropsDependentsOfTheRowAndSkipsFilteredSheets) {
    TTestWorkbook t;
    t.AddSheet("S");
    t.AddSheet("AF_x");
    t.Props("S", "C3").Formula = "=Range('S!D6')";
    t.Props("AF_x", "C3").Formula = "=Range('S!D6')";
    // Entries on the deleted row 5 are dropped and the one on row 6 moves up, so only the former
    // C6 remains, now at row 5.
    t.Props("S", "D2").Dependents = {{"S", 3, 5}, {"S", 3, 6}, {"S", 5, 5}};
    // The filter skips sheets whose names start with AF_, so AF_x's formula keeps D6 while S's
    // moves to D5.
    RewriteWorkbookReferences(t.Book, {"S", 5, kDelete, kRows},
                              [](const TSheet& sheet) { return sheet.Name.starts_with("AF_"); });
    EXPECT_EQ(t.Props("S", "C3").Formula, "=Range('S!D5')");
    EXPECT_EQ(t.Props("AF_x", "C3").Formula, "=Range('S!D6')");
    EXPECT_EQ(t.Props("S", "D2").Dependents, (std::vector<TReference>{{"S", 3, 5}}));
}

// A formula on another sheet reading sheet S, whose row 5 is then followed by a new row or deleted.
struct TFollowCase {
    const char* Name;
    EShiftDirection Direction;
    const char* Formula;
    bool ListsFollow; // the moved lists need no rebuild
};

class DependentsAfterARowShift : public ::testing::TestWithParam<TFollowCase> {};

TEST_P(DependentsAfterARowShift, AreThoseARebuildMakes) {
    const TFollowCase& c = GetParam();
    TTestWorkbook t;
    TSheet& shifted = t.AddSheet("S");
    t.AddSheet("T");
    // Each case puts its formula in T!D3, and S gets readers on both sides of row 5, so the lists
    // to follow have entries above and below the shift.
    t.Formula("T", "D3", c.Formula);
    t.Formula("S", "E10", "=Range('S!D4')+Range('S!D7')+Range('T!D3')");
    t.Formula("S", "E2", "=Range('S!D9')");
    t.Recalculator.RebuildDependents();

    const TShift shift{"S", 5, c.Direction, kRows};
    // The grid is shifted first, with the new row placed at 6 after row 5, then the formulas are
    // rewritten, then the lists are moved. The snapshot taken after that must equal what a fresh
    // RebuildDependents builds from the rewritten texts.
    if (c.Direction == kInsert)
        shifted.InsertRows(6, 1);
    else
        shifted.RemoveRows(5, 1);
    // ListsFollow is false for the small-letter column, the sheet name in another case, blanks
    // inside or between references, the sum of terms, the range over two sheets and the sum of the
    // deleted row. In every case, true or false, the followed lists must match a rebuild.
    const bool follow = RewriteWorkbookReferences(t.Book, shift);
    EXPECT_EQ(follow, c.ListsFollow);
    t.Recalculator.FollowRowShift(shift, follow);
    const TDependentLists followed = DependentLists(t.Book);
    t.Recalculator.RebuildDependents();
    EXPECT_EQ(followed, DependentLists(t.Book));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DependentsAfterARowShift,
    ::testing::Values(
        TFollowCase{"ReferencesAboveAndBelow", kInsert, "=Range('S!D8')+Range('S!D4')", true},
        TFollowCase{"NothingBelowTheRow", kInsert, "=Range('S!D2')+Range('S!D5')*2", true},
        TFollowCase{"RangeAcrossTheNewRow", kInsert, "=Range('S!C4'):Range('S!E8')", true},
        TFollowCase{"RangeTakingInTheNewRow", kInsert, "=If(1,Range('S!C4'):Range('S!E8'),0)", true},
        TFollowCase{"RangeEndingAboveIt", kInsert, "=Range('S!D3'):Range('S!D5')", true},
        TFollowCase{"RangeWordInCapitals", kInsert, "=RANGE('S!D8')", true},
        TFollowCase{"RangeWordInAnyCase", kInsert, "=rAnGe('S!D8')+RANGE('S!D4')", true},
        TFollowCase{"ColumnInSmallLetters", kInsert, "=RANGE('S!d8')", false},
        TFollowCase{"SumWrittenAnew", kInsert, "=Sum(Range('S!D4')+Range('S!D8'))", false},
        TFollowCase{"NameInAnotherCase", kInsert, "=Range('s!D8')", false},
        TFollowCase{"BlankInTheReference", kInsert, "=Range( 'S!D8')", false},
        TFollowCase{"RangeOverTwoSheets", kInsert, "=Range('T!D1'):Range('S!D8')", false},
        TFollowCase{"FailedReferenceBeside", kInsert, "=Range('#REF S!D5')+Range('S!D9')", true},
        TFollowCase{"DeletedReferenceFails", kDelete, "=Range('S!D5')+Range('S!D9')", true},
        TFollowCase{"RangeShrinks", kDelete, "=Range('S!D4'):Range('S!D8')", true},
        TFollowCase{"RangeInCapitalsShrinks", kDelete, "=RANGE('S!D4'):RANGE('S!D8')", true},
        TFollowCase{"RangeWithBlanks", kDelete, "=Range('S!D4') : Range('S!D8')", false},
        TFollowCase{"SumOfTheDeletedRow", kDelete, "=Sum(Range('S!D5'):Range('S!D5'))", false}),
    [](const ::testing::TestParamInfo<TFollowCase>& info) { return std::string(info.param.Name); });

TEST(WorkbookRewrite, SetCellFormulaLocksTheCellAndRebuildsDependents) {
    TTestWorkbook t;
    t.AddSheet("S");
    TCellProps& cell = t.Props("S", "D9");
    // D9 starts editable, white and holding 1200; setting a formula resets its value to 0, locks
    // the cell, colours it kColourGrid and lists D9 as a reader of D5.
    cell.Editable = true;
    cell.CellColor = kColourWhite;
    cell.Val = "1200";
    EXPECT_TRUE(SetCellFormula(t.Book, t.Recalculator, "S", "D", "=Range('S!D5')", 9));
    EXPECT_EQ(cell.Formula, "=Range('S!D5')");
    EXPECT_EQ(cell.Val, "0");
    EXPECT_FALSE(cell.Editable);
    EXPECT_EQ(cell.CellColor, kColourGrid);
    EXPECT_EQ(t.Props("S", "D5").Dependents, (std::vector<TReference>{{"S", 4, 9}}));
    // Setting the same formula again returns false, as does naming a missing sheet.
    EXPECT_FALSE(SetCellFormula(t.Book, t.Recalculator, "S", "D", "=Range('S!D5')", 9));
    EXPECT_FALSE(SetCellFormula(t.Book, t.Recalculator, "missing", "D", "=1", 9));
}

} // namespace
} // namespace bilvor
