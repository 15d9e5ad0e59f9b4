/*
 * Evaluates a formula in one of two ways. In the first, the expression engine alone parses the
 * formula and prints what ReadString gives. In the second, the formula is evaluated against a
 * sheet of a loaded document. RunEval picks the way from the exact shape of the arguments. The
 * document way recalculates the document before evaluating, so the cells the formula refers to
 * hold values as they would in the editor.
 */
#include "cli/EvalCommand.h"

#include "cli/CliFormulas.h"
#include "editor/formula/Expression.h"

#include <iostream>

namespace bilvor::cli {

namespace {

int RunEngine(const std::string& formula) {
    try {
        // Only an EExpression from parsing or reading is caught; it is reported with exit 1.
        std::cout << ParseExpression(formula)->ReadString() << "\n";
        return 0;
    } catch (const EExpression& error) {
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
}

// A cell formula evaluated for a cell of the sheet of a document recalculated as the editor does
// after opening it.
int RunInDocument(const std::string& path, const std::string& sheetName, const std::string& formula) {
    TCliDocument document;
    if (!LoadCliDocument(path, document))
        return 1;
    // The sheet is looked up before building the formulas, so an unknown sheet fails without a
    // recalculation.
    TSheet* sheet = FindSheetGrid(document.Workbook, sheetName);
    if (!sheet) {
        std::cerr << "Nie ma arkusza " << sheetName << "\n";
        return 1;
    }
    TCliFormulas formulas(document);
    const bool settled = RecalculateCliDocument(formulas);
    std::cout << formulas.Evaluator.EvaluateCellFormula(formula, *sheet) << "\n";
    // The value is printed even when the recalculation did not settle, but the exit code is then
    // 1.
    return settled ? DoneExitCode(document) : 1;
}

int RunEval(const std::vector<std::string>& arguments) {
    if (arguments.size() == 1)
        return RunEngine(arguments[0]);
    // The flags must sit in exactly these positions; any other order or count is a usage error.
    if (arguments.size() == 5 && arguments[0] == "--doc" && arguments[2] == "--sheet")
        return RunInDocument(arguments[1], arguments[3], arguments[4]);
    return UsageError(EvalCommand());
}

} // namespace

TCliCommand EvalCommand() {
    return {"eval", "eval FORMULA | eval --doc FILE --sheet NAME FORMULA", RunEval};
}

} // namespace bilvor::cli
