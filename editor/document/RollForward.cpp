#include "editor/document/RollForward.h"

#include "editor/base/Text.h"
#include "editor/document/AmountColumns.h"
#include "editor/document/RollForwardLists.h"
#include "editor/formula/NumberDisplay.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace bilvor {
namespace {

constexpr int kFirstMovedRow = 4;
constexpr const char* kRestatedVariable = "KolumnaPrzeksztalceniowa";

// The column lists in the order they are tested; the first that names a sheet decides its moves.
struct TColumnList {
    std::string_view Suffix;
    std::vector<TColumnMove> Moves;
    // With restated comparative data the previous year lies one column further right. Only that move
    // is made: a move into the restated column first would leave zeros for the second to carry.
    std::vector<TColumnMove> RestatedMoves;
    bool WithTexts = false;
};

const std::vector<TColumnList>& ColumnLists() {
    static const std::vector<TColumnList> lists = {
        {"45", {{4, 5}}, {}, false},
        {"4p5", {{4, 5}}, {{4, 6}}, false},
        {"34", {{3, 4}}, {}, false},
        {"3p4", {{3, 4}}, {{3, 5}}, false},
        {"56", {{5, 6}}, {}, false},
        {"34567_89ABC", {{3, 8}, {4, 9}, {5, 10}, {6, 11}, {7, 12}}, {}, false},
        {"3456_789A", {{3, 7}, {4, 8}, {5, 9}, {6, 10}}, {}, true},
        {"35_46", {{3, 4}, {5, 6}}, {}, false},
        {"34_56", {{3, 5}, {4, 6}}, {}, false},
        {"37_6A", {{3, 6}, {7, 10}}, {}, false},
        {"37", {{3, 7}}, {}, false},
        {"73", {{7, 3}}, {}, false},
        {"47", {{4, 7}}, {}, false},
        {"74", {{7, 4}}, {}, false},
        {"56_45_34", {{5, 6}, {4, 5}, {3, 4}}, {}, false},
        {"59", {{5, 9}}, {}, false},
        {"69", {{6, 9}}, {}, false},
        {"96", {{9, 6}}, {}, false},
        {"6A_37", {{6, 3}, {10, 7}}, {}, false},
        {"46_8A", {{4, 8}, {6, 10}}, {}, false},
        {"53_75", {{5, 7}, {3, 5}}, {}, false},
        {"57", {{5, 7}}, {}, false},
    };
    return lists;
}

bool HasRestatedColumns(const TWorkbook& workbook) {
    return workbook.Variables.Get(kRestatedVariable) == "TAK";
}

int FindRow(const TSheet& sheet, std::string_view column, int firstRow, int lastRow,
            const std::function<bool(const TCellProps*, int col, int row)>& matches) {
    const int col = ColumnFromLetters(std::string(column));
    if (col <= 0 || col >= sheet.Columns())
        return -1;
    const int first = std::max(firstRow, 1);
    const int last = lastRow <= 0 || lastRow >= sheet.Rows() ? sheet.Rows() - 1 : lastRow;
    for (int row = first; row <= last; ++row)
        if (matches(sheet.FindProps(col, row), col, row))
            return row;
    return -1;
}

// Sets the amount of a cell that is to be entered anew: zero shown, zero hundredths kept.
void SetZero(TSheet& sheet, int col, int row, bool zGroszami) {
    sheet.Cell(col, row).Text = ZeroText(zGroszami);
    sheet.Props(col, row).Val = "0";
}

// The carried amount becomes a locked plain value in the target; an editable source starts at zero.
void CarryAmount(TSheet& sheet, int sourceCol, int sourceRow, int targetCol, int targetRow, bool plainFrom,
                 bool zGroszami) {
    TCellProps& target = sheet.Props(targetCol, targetRow);
    TCellProps& source = sheet.Props(sourceCol, sourceRow);
    target.CellColor = kColourGrid;
    target.Editable = false;
    sheet.Cell(targetCol, targetRow).Text = sheet.Cell(sourceCol, sourceRow).Text;
    target.Val = source.Val;
    if (plainFrom && target.CellFormat == 1) {
        target.Formula.clear();
        target.Hint.clear();
    }
    if (source.Editable)
        SetZero(sheet, sourceCol, sourceRow, zGroszami);
}

bool RowHasPointer(const TSheet& sheet, int row) {
    const TCellProps* marker = sheet.FindProps(1, row);
    return marker && marker->TransferRow >= 0;
}

class TPointerSetter {
public:
    TPointerSetter(TSheet& sheet, std::vector<std::string>& lines) : Sheet(sheet), Lines(lines) {}

    // Points from to to when the upper of the two is the one expected and a real row: closing
    // balances move up to their opening rows, the current year's row down to the previous year's.
    void Point(int from, int to, bool upward) {
        const int upper = upward ? to : from;
        const int lower = upward ? from : to;
        if (upper <= 0 || upper >= lower)
            return;
        Sheet.Props(1, from).TransferRow = to;
        Lines.push_back(Sheet.Name + "\t" + std::to_string(from) + "\t" + std::to_string(to));
    }

    // Each closing row containing closing moves to the opening row containing opening above it, pair
    // by pair down the sheet; the "w tym w cenie nabycia" rows right below both move likewise.
    void ClosingToOpening(std::string_view opening, std::string_view closing, bool withPurchaseRows) {
        int from = 1;
        for (;;) {
            const int a = FindRowByText(Sheet, "B", from, 0, opening);
            const int b = FindRowByText(Sheet, "B", from, 0, closing);
            if (a <= 0 || a >= b)
                return;
            Point(b, a, true);
            if (withPurchaseRows) {
                constexpr std::string_view kPurchase = "w tym w cenie nabycia";
                const int c = FindRowByText(Sheet, "B", a + 1, a + 10, kPurchase);
                const int d = FindRowByText(Sheet, "B", b + 1, b + 10, kPurchase);
                if (c == a + 1 && d == b + 1)
                    Point(d, c, true);
            }
            from = b + 1;
        }
    }

    // The row whose column-C formula names the current year moves to the one naming the previous year.
    void CurrentToPreviousYear() {
        int from = 1;
        for (;;) {
            const int a = FindRowByFormula(Sheet, "C", from, 0, "=ROKA");
            const int b = FindRowByFormula(Sheet, "C", from, 0, "=ROKB");
            if (a <= 0 || a >= b)
                return;
            Point(a, b, false);
            from = b + 1;
        }
    }

private:
    TSheet& Sheet;
    std::vector<std::string>& Lines;
};

// Small entities' movement notes are found by their own texts, without a list.
struct TFixedNote {
    std::string_view Sheet;
    std::string_view Opening;
    std::string_view Closing;
};
constexpr TFixedNote kSmallEntityNotes[] = {
    {"nota_01", "Wartość brutto na początek okresu", "Wartość brutto na koniec okresu"},
    {"nota_01", "Umorzenia na początek okresu", "Razem umorzenia na koniec okresu"},
    {"nota_03", "Wartość brutto na początek okresu", "Wartość brutto na koniec okresu"},
    {"nota_03", "Umorzenie na początek okresu", "Umorzenie na koniec okresu"},
    {"nota_04", "Stan na początek okresu", "Stan na koniec okresu"},
    {"nota_10", "Stan na początek okresu", "Stan na koniec okresu"},
};

// The sheets named in a row list, in the list's order.
std::vector<TSheet*> SheetsOfRowList(TWorkbook& workbook, std::string_view listName) {
    const std::string key = "notynapodstawieubieglorocznego" + std::string(listName);
    const auto& keys = RollForwardKeys();
    std::vector<TSheet*> sheets;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (key != keys[i])
            continue;
        std::vector<std::string> names = Split(workbook.RollForwardFlags[i], '#');
        names.pop_back(); // the text after the last "#" names no sheet
        for (const std::string& name : names)
            if (TSheet* sheet = workbook.FindSheet(name))
                sheets.push_back(sheet);
    }
    return sheets;
}

} // namespace

int FindRowByText(const TSheet& sheet, std::string_view column, int firstRow, int lastRow,
                  std::string_view phrase) {
    return FindRow(sheet, column, firstRow, lastRow, [&](const TCellProps*, int col, int row) {
        return sheet.DisplayText(col, row, 0).find(phrase) != std::string::npos;
    });
}

int FindRowByFormula(const TSheet& sheet, std::string_view column, int firstRow, int lastRow,
                     std::string_view phrase) {
    return FindRow(sheet, column, firstRow, lastRow, [&](const TCellProps* props, int, int) {
        return props && props->Formula.find(phrase) != std::string::npos;
    });
}

std::vector<TColumnMove> ColumnMovesOf(const TWorkbook& workbook, const std::string& sheetName,
                                       bool& withTexts) {
    withTexts = false;
    for (const TColumnList& list : ColumnLists()) {
        if (!InRollForwardList(workbook, list.Suffix, sheetName))
            continue;
        withTexts = list.WithTexts;
        return HasRestatedColumns(workbook) && !list.RestatedMoves.empty() ? list.RestatedMoves : list.Moves;
    }
    // A statement sheet that no list names still carries its amounts into its comparative columns:
    // the income-tax note's three columns a year fit none of the lists, and clearing would lose them.
    if (const auto columns = AmountColumns(sheetName, HasRestatedColumns(workbook))) {
        std::vector<TColumnMove> moves;
        for (int i = 0; i < columns->Count; ++i)
            moves.push_back({columns->Current + i, columns->Previous + i});
        return moves;
    }
    return {};
}

void MoveColumn(TSheet& sheet, int source, int target, bool withTexts, bool zGroszami) {
    const int margin = sheet.Columns() - 1;
    if (source < 0 || target < 0 || source >= margin || target >= margin)
        return;
    for (int row = kFirstMovedRow; row <= sheet.Rows() - 2; ++row) {
        TCellProps& to = sheet.Props(target, row);
        TCellProps& from = sheet.Props(source, row);
        if (withTexts && !to.IsNumber() && to.Editable) {
            to.Text1 = std::exchange(from.Text1, {});
            to.Text2 = std::exchange(from.Text2, {});
            to.Text3 = std::exchange(from.Text3, {});
        }
        if (!to.IsNumber())
            continue;
        const bool sourceEditable = from.Editable;
        CarryAmount(sheet, source, row, target, row, row >= 5, zGroszami);
        if (!from.Sumator.empty()) {
            to.Sumator = std::exchange(from.Sumator, {});
            to.CellColor = kColourSumator;
            from.CellColor = kColourWhite;
            from.Editable = true;
            if (!sourceEditable)
                SetZero(sheet, source, row, zGroszami);
        }
    }
}

void MoveRow(TSheet& sheet, int source, int target, bool zGroszami) {
    if (!sheet.Contains(1, source) || !sheet.Contains(1, target))
        return;
    for (int col = 2; col <= sheet.Columns() - 2; ++col) {
        // Labels stay: only amounts move.
        if (sheet.ReadProps(col, target).IsNumber() && sheet.ReadProps(col, source).IsNumber())
            CarryAmount(sheet, col, source, col, target, col >= 3, zGroszami);
    }
}

std::vector<std::string> SetTransferPointers(TWorkbook& workbook, std::string_view statementKind) {
    std::vector<std::string> lines;
    if (statementKind == "3")
        for (const TFixedNote& note : kSmallEntityNotes)
            if (TSheet* sheet = workbook.FindSheet(std::string(note.Sheet))) {
                TPointerSetter setter(*sheet, lines);
                setter.Point(FindRowByText(*sheet, "B", 1, 0, note.Closing),
                             FindRowByText(*sheet, "B", 1, 0, note.Opening), true);
            }
    for (TSheet* sheet : SheetsOfRowList(workbook, "row_koniec_poczatek_okresu"))
        TPointerSetter(*sheet, lines).ClosingToOpening("początek okresu", "koniec okresu", true);
    for (TSheet* sheet : SheetsOfRowList(workbook, "row_koniec_poczatek_roku"))
        TPointerSetter(*sheet, lines).ClosingToOpening("początek roku", "koniec roku", false);
    for (TSheet* sheet : SheetsOfRowList(workbook, "row_roka_rokb"))
        TPointerSetter(*sheet, lines).CurrentToPreviousYear();
    return lines;
}

std::vector<std::string> CarryIntoNextPeriod(TWorkbook& workbook, std::string_view statementKind,
                                             const TDate& today) {
    GeneralData& general = workbook.General;
    general.DataSporzadzenia = DayNumberFromDate(today);
    general.RokBiezacy += 1;
    general.AFBO = DayNumberFromDate({general.RokBiezacy, 1, 1});
    general.AFBZ = DayNumberFromDate({general.RokBiezacy, 12, 31});

    std::vector<std::string> pointers = SetTransferPointers(workbook, statementKind);
    const bool zGroszami = workbook.ZGroszami;
    for (auto& owned : workbook.Sheets) {
        TSheet& sheet = *owned;
        bool withTexts = false;
        for (const TColumnMove& move : ColumnMovesOf(workbook, sheet.Name, withTexts))
            MoveColumn(sheet, move.Source, move.Target, withTexts, zGroszami);
        if (sheet.Usersheet)
            continue;
        if (InRollForwardList(workbook, "95", sheet.Name))
            MoveColumn(sheet, 9, 5, false, zGroszami);
        // Only amounts are cleared: an editable text cell keeps its text.
        for (int row = kFirstMovedRow; row <= sheet.Rows() - 2; ++row) {
            if (RowHasPointer(sheet, row))
                continue;
            for (int col = 3; col < sheet.Columns(); ++col) {
                const TCellProps& props = sheet.ReadProps(col, row);
                if (props.Editable && props.IsNumber())
                    SetZero(sheet, col, row, zGroszami);
            }
        }
        for (int row = kFirstMovedRow; row <= sheet.Rows() - 2; ++row)
            if (RowHasPointer(sheet, row))
                MoveRow(sheet, row, sheet.ReadProps(1, row).TransferRow, zGroszami);
    }
    workbook.RefreshTextCells();
    return pointers;
}

std::string NextPeriodFileName(const std::string& lastYearPath, int year) {
    const std::size_t slash = lastYearPath.rfind('/');
    const std::size_t dot = lastYearPath.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::size_t at = hasExtension ? dot : lastYearPath.size();
    return lastYearPath.substr(0, at) + "__" + std::to_string(year) + lastYearPath.substr(at);
}

} // namespace bilvor
