/*
 * Keeps a list of amount and description rows behind an amount cell and writes their total into
 * it. The list is stored as one tab-separated string: it is unpacked into at least kSumatorRows
 * rows and packed back without trailing blank rows. AcceptSumator first refuses a locked
 * statement, then needs a readable total, CP1250-encodable text and a canonical amount. Each
 * failure returns before the recorder touches the cell.
 */
#include "editor/editing/SummingCalculator.h"

#include "editor/base/Cp1250.h"
#include "editor/base/Text.h"
#include "editor/document/StatementLock.h"
#include "editor/editing/Undo.h"
#include "editor/formula/NumberDisplay.h"

#include <cstdlib>

namespace bilvor {
namespace {

constexpr char kFieldSeparator = '\t';

std::string WithoutTabs(const std::string& field) {
    // Tabs inside a field become spaces, so a packed field cannot split in two on unpacking.
    return ReplaceAll(field, std::string(1, kFieldSeparator), " ");
}

bool HasContent(const TSumatorRow& row) {
    return !row.Amount.empty() || !row.Description.empty();
}

} // namespace

std::vector<TSumatorRow> UnpackSumatorList(std::string_view list) {
    std::vector<TSumatorRow> rows;
    if (!list.empty()) {
        std::size_t field = 0;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = list.find(kFieldSeparator, start);
            const std::string_view piece =
                list.substr(start, tab == std::string_view::npos ? tab : tab - start);
            // Fields alternate amount and description; for example "5\ta\t7" gives the rows
            // {"5","a"} and {"7",""}.
            if (field % 2 == 0)
                rows.push_back({std::string(piece), {}});
            else
                rows.back().Description = std::string(piece);
            ++field;
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
    }
    if (rows.size() < static_cast<std::size_t>(kSumatorRows))
        rows.resize(kSumatorRows);
    return rows;
}

std::string PackSumatorList(const std::vector<TSumatorRow>& rows) {
    std::size_t used = rows.size();
    // Trailing rows with neither field are dropped, so {"5","a"},{"",""} packs to "5\ta"; blank
    // rows between filled rows stay.
    while (used > 0 && !HasContent(rows[used - 1]))
        --used;
    std::string list;
    for (std::size_t i = 0; i < used; ++i) {
        if (i > 0)
            list += kFieldSeparator;
        list += WithoutTabs(rows[i].Amount);
        list += kFieldSeparator;
        list += WithoutTabs(rows[i].Description);
    }
    return list;
}

TSumatorAmount CheckSumatorAmount(std::string_view typed) {
    TSumatorAmount amount;
    amount.Text = WithoutBlanks(typed);
    if (amount.Text.empty())
        return amount;
    const TAmountReading reading = ReadAmount(amount.Text, true);
    if (!reading.Amount) {
        amount.Readable = false;
        return amount;
    }
    // Val is read as a base-10 count of hundredths, and the text is rebuilt from that count, so
    // each amount ends up in one shown form.
    amount.Hundredths = std::strtoll(reading.Amount->Val.c_str(), nullptr, 10);
    amount.Text = SumatorAmountText(*amount.Hundredths);
    return amount;
}

std::string SumatorAmountText(long long hundredths) {
    return AmountShownText(std::to_string(hundredths), true).value_or(std::string());
}

std::optional<long long> SumatorTotal(const std::vector<TSumatorRow>& rows) {
    long long total = 0;
    for (const TSumatorRow& row : rows) {
        const TSumatorAmount amount = CheckSumatorAmount(row.Amount);
        if (!amount.Readable)
            return std::nullopt;
        total += amount.Hundredths.value_or(0);
        // Every amount is within what a cell holds, so the running sum cannot overflow.
        if (total > kLargestAmountHundredths || total < -kLargestAmountHundredths)
            return std::nullopt;
    }
    return total;
}

bool SumatorOpensOn(const TSheet& sheet, int col, int row) {
    const TCellProps* props = sheet.FindProps(col, row);
    return props && props->CellFormat == 1 && (props->Editable || !props->Sumator.empty());
}

TCellEditResult AcceptSumator(TWorkbook& workbook, TSheet& sheet, int col, int row,
                              const std::vector<TSumatorRow>& rows, const TRecalculator& recalculator,
                              TUndoList* undo) {
    TCellEditResult result;
    if (StatementLocked(workbook)) {
        result.Refusal = kStatementLockedMessage;
        return result;
    }
    const std::optional<long long> total = SumatorTotal(rows);
    // A cell that does not open the calculator, or a total that cannot be read, returns with no
    // change and no refusal.
    if (!SumatorOpensOn(sheet, col, row) || !total)
        return result;
    // The list keeps the amounts as the table shows them once checked.
    std::vector<TSumatorRow> checked = rows;
    for (TSumatorRow& each : checked)
        each.Amount = CheckSumatorAmount(each.Amount).Text;
    std::string list = PackSumatorList(checked);
    // Text outside CP1250 is refused, and the characters that failed are handed back.
    if (TEncodeResult encoded = Utf8ToCp1250(list); !encoded.Ok()) {
        result.Unencodable = std::move(encoded.Unencodable);
        return result;
    }
    const std::optional<TCanonicalAmount> amount =
        CanonicalAmount(SumatorAmountText(*total), workbook.ZGroszami);
    if (!amount)
        return result;
    TCellRecorder recorder(sheet);
    TCellProps& props = recorder.Props(col, row);
    const bool withList = !list.empty();
    props.Sumator = std::move(list);
    // An all-blank list packs to an empty string with a total of 0, which makes the cell white and
    // editable again.
    props.CellColor = withList ? kColourSumator : kColourWhite;
    props.Editable = !withList;
    props.Val = amount->Val;
    sheet.Cell(col, row).Text = amount->Shown;
    sheet.SetText(col, row, workbook.LangID, amount->Shown);
    // A null undo leaves the change unrecorded.
    if (undo)
        recorder.Commit(*undo);
    result.Changed = true;
    if (recalculator.AutoRecalculate())
        result.Recalculate = TCellAddress{col, row};
    return result;
}

} // namespace bilvor
