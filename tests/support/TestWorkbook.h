/*
 * Builds a workbook in code for formula tests, with a fixed clock, scripted prompts, an evaluator
 * and a recalculator all bound to it. Helpers add sheets, fill cells by formula address as
 * amounts, formulas or texts, and read back values, shown texts and dependents. Recalculate opens
 * a new chain before recalculating a single cell. DependentLists gathers the dependent lists of a
 * whole workbook, and the stream operator prints references in failure messages.
 */
#pragma once

#include "FakePorts.h"
#include "editor/base/TClock.h"
#include "editor/formula/FormulaEvaluator.h"
#include "editor/formula/FormulaText.h"
#include "editor/formula/NumberDisplay.h"
#include "editor/formula/Recalculation.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace bilvor {

// A workbook built in code with the evaluator and the recalculation working on it. Cells are named
// by their formula addresses ("D5": column 4, row 5).
class TTestWorkbook {
public:
    // Members are built in declaration order, so the book, clock and prompts must stay above the
    // evaluator and the recalculator that are constructed from them.
    TWorkbook Book;
    TFixedClock Clock{TDate{2024, 3, 15}};
    TScriptedPrompts Prompts;
    TFormulaEvaluator Evaluator{Book, Clock};
    bool AutoRecalculate = true;
    TRecalculator Recalculator{Book, Evaluator, Prompts, AutoRecalculate};

    TTestWorkbook() {
        Book.General.RokBiezacy = 2023;
        Recalculator.SetCaption("Sprawozdanie");
    }

    TSheet& AddSheet(const std::string& name, int columns = 8, int rows = 12) {
        TSheet& sheet = Book.AddSheet(name);
        sheet.SetColumns(columns);
        sheet.SetRows(rows);
        return sheet;
    }
    TSheet& Sheet(const std::string& name) {
        TSheet* sheet = Book.FindSheet(name);
        EXPECT_NE(sheet, nullptr) << name;
        return *sheet;
    }
    // An address that does not parse records a test failure and falls back to a default-built
    // address, so the test goes on instead of stopping.
    static TCellAddress At(const std::string& address) {
        const auto cell = ParseCellAddress(address);
        EXPECT_TRUE(cell.has_value()) << address;
        return cell.value_or(TCellAddress{});
    }
    TCell& Cell(const std::string& sheet, const std::string& address) {
        const TCellAddress at = At(address);
        return Sheet(sheet).Cell(at.Col, at.Row);
    }
    TCellProps& Props(const std::string& sheet, const std::string& address) {
        const TCellAddress at = At(address);
        return Sheet(sheet).Props(at.Col, at.Row);
    }

    // An editable amount cell holding val hundredths, shown as given or as number display shows it.
    TCellProps& Amount(const std::string& sheet, const std::string& address, const std::string& val,
                       const std::string& shown = "") {
        TCellProps& props = Props(sheet, address);
        props.CellFormat = 1;
        props.Editable = true;
        props.Val = val;
        // Without a shown text, the display comes from AmountShownText under the book's grosze
        // setting; if that yields nothing, val itself is shown.
        Cell(sheet, address).Text =
            shown.empty() ? AmountShownText(val, Book.ZGroszami).value_or(val) : shown;
        return props;
    }
    // A locked cell with a formula; cellFormat 1 shows an amount, 0 a text.
    TCellProps& Formula(const std::string& sheet, const std::string& address, const std::string& formula,
                        int cellFormat = 1) {
        TCellProps& props = Props(sheet, address);
        props.CellFormat = cellFormat;
        // The cell is locked, and neither Val nor the shown text is set here.
        props.Editable = false;
        props.Formula = formula;
        return props;
    }
    // A text cell whose value is its text.
    TCellProps& Text(const std::string& sheet, const std::string& address, const std::string& text) {
        TCellProps& props = Props(sheet, address);
        props.CellFormat = 0;
        props.Val = text;
        // Val, Text1 and the shown text all get the same string.
        props.Text1 = text;
        Cell(sheet, address).Text = text;
        return props;
    }

    std::string Val(const std::string& sheet, const std::string& address) {
        return Props(sheet, address).Val;
    }
    std::string Shown(const std::string& sheet, const std::string& address) {
        return Cell(sheet, address).Text;
    }
    std::string Evaluate(const std::string& sheet, const std::string& formula) {
        return Evaluator.EvaluateCellFormula(formula, Sheet(sheet));
    }
    void Recalculate(const std::string& sheet, const std::string& address) {
        const TCellAddress at = At(address);
        // Each call opens its own chain with StartChain before recalculating the one cell.
        Recalculator.StartChain();
        Recalculator.RecalculateCell(Sheet(sheet), at.Col, at.Row);
    }
    std::vector<TReference> Dependents(const std::string& sheet, const std::string& address) {
        return Props(sheet, address).Dependents;
    }
};

// Every non-empty dependent list of the workbook, in order, by sheet, column and row.
using TDependentLists = std::map<std::tuple<std::string, int, int>, std::vector<TReference>>;
// Cells without properties or with an empty list are skipped. The tuple key orders the map by
// sheet name, then column, then row, whatever order the loops visit the cells in.
inline TDependentLists DependentLists(const TWorkbook& book) {
    TDependentLists lists;
    for (const auto& sheet : book.Sheets)
        for (int row = 0; row < sheet->Rows(); ++row)
            for (int col = 0; col < sheet->Columns(); ++col)
                if (const TCellProps* props = sheet->FindProps(col, row); props && !props->Dependents.empty())
                    lists[{sheet->Name, col, row}] = props->Dependents;
    return lists;
}

// Lets gtest print a reference as sheet!address, such as Aktywa!D5 for column 4, row 5.
inline std::ostream& operator<<(std::ostream& out, const TReference& ref) {
    return out << ref.Sheet << "!" << ColumnLetters(ref.Col) << ref.Row;
}

} // namespace bilvor
