#pragma once

#include "editor/base/TClock.h"
#include "editor/document/Workbook.h"
#include "editor/formula/Expression.h"
#include "editor/formula/FormulaText.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bilvor {

// Evaluates cell formulas of one workbook by text substitution: every call and parenthesised group
// is evaluated first and replaced by the text of its result, then the remaining flat text is parsed
// as a whole. Values travel between cells as text.
//
// The current sheet starts as the sheet of the formula and follows every reference that names a
// sheet. While a cell is announced as being recalculated, every cell its formula reads lists it as
// a dependent.
class TFormulaEvaluator {
public:
    // A flat text parses in one go; texts nested deeper than this (a referenced value that is itself
    // a reference, in a circle) fail instead of exhausting the stack.
    static constexpr int kMaxNesting = 200;
    // A range of more cells than this fails: no sheet is that large, and expanding a mistyped corner
    // such as Z99999999 would exhaust time and memory.
    static constexpr long long kMaxRangeCells = 100000;

    TFormulaEvaluator(TWorkbook& workbook, const TClock& clock) : Book(workbook), Clock(clock) {}

    // The value text of a cell formula evaluated for a cell of sheet; "###" on any error.
    std::string EvaluateCellFormula(std::string_view formula, TSheet& sheet);
    // The same, by text substitution alone.
    std::string EvaluateCellFormulaAsText(std::string_view formula, TSheet& sheet);
    // The value EvaluateCellFormulaAsText gives, with the same dependents listed and the same
    // current sheet left, computed without substituting texts: for sums and differences of plain
    // references (RANGE('Sheet!A10')) and of SUM over such references and ranges, each term perhaps
    // times a whole number; and for arithmetic (+ - * /, parentheses, whole numbers, IF over a
    // comparison) of plain references, with division only outside parentheses and IF; in both
    // cases when every cell read holds a whole number. A division by zero gives "###" as the text
    // evaluation does, without failing on the way. Nothing for any other formula or value, and then
    // nothing has changed.
    std::optional<std::string> EvaluateDirectly(std::string_view formula, TSheet& sheet);

    // The steps of the evaluation, evaluated against the current sheet; they fail with EExpression.
    std::string EvaluateFormulaText(std::string_view text);
    std::string PreEvaluateCalls(std::string_view text);
    std::string EvaluateCall(std::string_view call);
    std::string ExpandRangeArgument(std::string_view argument);
    // The note numbers of "NRNOTY(sheet,sheet…)" (without "="), joined by ", ".
    std::string NoteList(std::string_view formula) const;

    // The identifier resolver of cell formulas: references, SUM, ZAOKR and the named values.
    IValuePtr EG4IDFunc(const std::string& identifier, std::unique_ptr<TParameterList> parameters);

    // The value of a reference text: "Sheet!A10", "A10", or the internal forms "col,row" and
    // "sheetIndex,col,row".
    std::string ReadReference(const std::string& reference);

    TSheet* CurrentSheet() const { return Current; }
    void SetCurrentSheet(TSheet* sheet) { Current = sheet; }

    // The cell being recalculated; none while a formula is only tried out.
    void Announce(std::optional<TReference> cell) { Announced = std::move(cell); }
    const std::optional<TReference>& AnnouncedCell() const { return Announced; }

private:
    IValuePtr Parse(const std::string& text);
    TSheet* SheetByIndex(std::string_view text) const;
    // "Sheet!A10" and "sheetIndex,col,row" in their plain forms (letters and digits only), read
    // without copies; false leaves any other form to the general reading.
    bool ReadPlainReference(std::string_view reference, TSheet*& sheet,
                            std::optional<TCellAddress>& cell) const;
    int IndexOf(const TSheet* sheet) const;

    // The steps of EvaluateDirectly; false leaves the formula to the text evaluation.
    bool DirectTerm(std::string_view& rest, long long& value);
    bool DirectSum(std::string_view& rest, long long& value);
    bool DirectReference(std::string_view& rest, TSheet*& sheet, std::string_view& address);
    static bool DirectAddress(std::string_view address, TCellAddress& cell);
    bool DirectValue(TSheet& sheet, int col, int row, long long& value);
    bool DirectSumOfTerms(std::string_view formula, long long& total);
    // A number of the direct arithmetic, typed as the text evaluation types it: whole numbers stay
    // whole under + - *, a division gives a floating value.
    struct TDirectNumber {
        long long Whole = 0;
        double Floating = 0;
        bool IsFloating = false;
    };
    std::optional<std::string> DirectArithmetic(std::string_view formula);
    bool DirectExpression(std::string_view& rest, int depth, TDirectNumber& value);
    bool DirectProduct(std::string_view& rest, int depth, TDirectNumber& value);
    bool DirectFactor(std::string_view& rest, int depth, TDirectNumber& value);
    bool DirectComparison(std::string_view& rest, int depth, bool& holds);
    bool DirectCombine(char op, TDirectNumber& left, const TDirectNumber& right);
    // A division by zero or a floating value out of range: the text evaluation fails there.
    bool DirectFailed = false;
    struct TDirectRead {
        TSheet* Sheet = nullptr;
        int Col = 0;
        int Row = 0;
    };
    // The cells the formula read, in reading order, to be listed as its dependents once it succeeds.
    std::vector<TDirectRead> DirectReads;
    // The sheet found for the last name, since a formula mostly names one sheet again and again.
    std::string_view DirectSheetName;
    TSheet* DirectSheet = nullptr;

    TWorkbook& Book;
    const TClock& Clock;
    TSheet* Current = nullptr;
    std::optional<TReference> Announced;
    int Nesting = 0;

    // Parsed texts whose trees read cells but hold no named value: their result depends only on the
    // cells read, so the tree can be read again instead of parsing the same text anew.
    std::unordered_map<std::string, IValuePtr> ParsedReferences;
    bool ParsedReference = false;
    bool ParsedNamedValue = false;
};

} // namespace bilvor
