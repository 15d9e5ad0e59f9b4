/*
 * Lets the recalculator and the formula commands run without a user. Messages and questions go to
 * stderr, questions take their default answer, and file choosers choose nothing.
 * RecalculateCliDocument turns the recalculator's problems into stderr lines and a yes-or-no
 * result. FindCliCell resolves a "SHEET!ADDR" reference.
 */
#include "cli/CliFormulas.h"

#include <iostream>

namespace bilvor::cli {

void TStderrPrompts::Message(const std::string&, const std::string& text, EIcon) {
    std::cerr << text << "\n";
}

TPrompts::EAnswer TStderrPrompts::Ask(const std::string&, const std::string& text, EButtons,
                                      EAnswer defaultAnswer, EIcon) {
    std::cerr << text << "\n";
    // The default answer is returned straight away, so a recalculation never waits for input.
    return defaultAnswer;
}

bool RecalculateCliDocument(TCliFormulas& formulas) {
    const std::vector<std::string> problems =
        RecalculationProblems(formulas.Recalculator.RecalculateUntilStable());
    for (const std::string& problem : problems)
        std::cerr << problem << "\n";
    return problems.empty();
}

std::optional<TCliCell> FindCliCell(TWorkbook& workbook, const std::string& reference) {
    // The split is at the last '!', so a sheet name containing '!' still works. For example,
    // "A!B!C5" gives sheet "A!B" and cell "C5".
    const std::size_t bang = reference.rfind('!');
    if (bang == std::string::npos) {
        std::cerr << "Odwołanie " << reference << " nie ma postaci ARKUSZ!KOMÓRKA\n";
        return std::nullopt;
    }
    TCliCell cell;
    cell.Sheet = FindSheetGrid(workbook, reference.substr(0, bang));
    if (!cell.Sheet) {
        std::cerr << "Nie ma arkusza " << reference.substr(0, bang) << "\n";
        return std::nullopt;
    }
    const std::optional<TCellAddress> address = ParseCellAddress(reference.substr(bang + 1));
    // An address that parses but lies outside the sheet's grid is rejected in the same way as an
    // unparsable one.
    if (!address || !cell.Sheet->Contains(address->Col, address->Row)) {
        std::cerr << "Nie ma komórki " << reference << "\n";
        return std::nullopt;
    }
    cell.Cell = *address;
    return cell;
}

} // namespace bilvor::cli
