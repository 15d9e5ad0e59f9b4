#pragma once

#include "editor/document/Workbook.h"
#include "editor/editing/CellEdit.h"
#include "editor/formula/Recalculation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// One row of the summing calculator "Sumator": a partial amount and what it is for.
struct TSumatorRow {
    std::string Amount;
    std::string Description;
    friend bool operator==(const TSumatorRow&, const TSumatorRow&) = default;
};

// Rows the calculator's table offers.
inline constexpr int kSumatorRows = 50;

// The list a cell keeps in Sumator, in the table's reading order: amount, tab, description, tab,
// amount … At least kSumatorRows rows; more when the list holds more.
std::vector<TSumatorRow> UnpackSumatorList(std::string_view list);

// The rows up to the last one with an amount or a description, every field separated by a tab (a
// tab typed into a field becomes a blank); empty when no row has anything.
std::string PackSumatorList(const std::vector<TSumatorRow>& rows);

// An amount of the table as the calculator checks it: blanks removed, then read with the decimal
// comma (a point is taken as well) and written with two decimals and no grouping ("1234,50",
// "-0,05"). An empty amount counts as nothing; an amount that is not a number, or one beyond what a
// cell holds, cannot be read and keeps its text.
struct TSumatorAmount {
    std::string Text;
    std::optional<long long> Hundredths; // nothing for an empty amount or one that cannot be read
    bool Readable = true;
};
TSumatorAmount CheckSumatorAmount(std::string_view typed);

// Two decimals after a comma, at least one digit before it: 5 gives "0,05", -5 "-0,05".
std::string SumatorAmountText(long long hundredths);

// The sum of the table's amounts in hundredths; nothing while an amount cannot be read or the sum is
// beyond what a cell holds.
std::optional<long long> SumatorTotal(const std::vector<TSumatorRow>& rows);

// The calculator opens on an amount cell (CellFormat 1) that takes typing or already holds a list;
// on any other cell it only beeps.
bool SumatorOpensOn(const TSheet& sheet, int col, int row);

// Stores what the calculator's "OK" accepted in the cell, the amounts as the check writes them: a
// list makes the cell light green and
// closed to typing, an empty one makes it white and open again; the total becomes the cell's amount
// as the statement's notation shows it. Refused, changing nothing, in a locked statement, on a cell
// the calculator does not open on, while the total cannot be computed, and for characters the
// document cannot hold. The cell as it was is recorded in undo when one is given.
TCellEditResult AcceptSumator(TWorkbook& workbook, TSheet& sheet, int col, int row,
                              const std::vector<TSumatorRow>& rows, const TRecalculator& recalculator,
                              TUndoList* undo = nullptr);

} // namespace bilvor
