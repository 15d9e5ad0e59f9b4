/*
 * Prints the value and the editing text of cells of a document after recalculating it. Each
 * reference is printed as a tab-separated line: the reference, the stored value, and
 * EditorStartText. A bad reference gives a message and exit 1, but the other references are still
 * printed.
 */
#include "cli/GetCommand.h"

#include "cli/CliFormulas.h"
#include "editor/editing/CellEdit.h"

#include <iostream>

namespace bilvor::cli {
namespace {

int RunGet(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2)
        return UsageError(GetCommand());
    TCliDocument document;
    if (!LoadCliDocument(arguments[0], document))
        return 1;
    TCliFormulas formulas(document);
    int exitCode = RecalculateCliDocument(formulas) ? 0 : 1;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::optional<TCliCell> cell = FindCliCell(document.Workbook, arguments[i]);
        if (!cell) {
            exitCode = 1;
            continue;
        }
        const TSheet& sheet = *cell->Sheet;
        // A cell without properties prints an empty value field.
        const TCellProps* props = sheet.FindProps(cell->Cell.Col, cell->Cell.Row);
        std::cout << arguments[i] << "\t" << (props ? props->Val : std::string()) << "\t"
                  << EditorStartText(document.Workbook, sheet, cell->Cell.Col, cell->Cell.Row) << "\n";
    }
    // Exit 1 when the recalculation failed or any reference was bad; otherwise DoneExitCode
    // decides between 0 and 3.
    return exitCode ? exitCode : DoneExitCode(document);
}

} // namespace

TCliCommand GetCommand() {
    return {"get", "get FILE SHEET!ADDR...", RunGet};
}

} // namespace bilvor::cli
