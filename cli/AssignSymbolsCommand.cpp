/*
 * Assigns e-statement symbols to a statement file from the command line and writes the result to
 * another file. The input is loaded, the structure catalog for its kind and structure version is
 * looked up, and the document is recalculated. Symbols are then assigned automatically, inserting
 * rows through the editor's row operations. Afterwards a missing tax note is handled, sum formulas
 * are converted, dependents are rebuilt, and the document is recalculated again before saving.
 */
#include "cli/AssignSymbolsCommand.h"

#include "cli/CliDocument.h"
#include "cli/CliFormulas.h"
#include "editor/editing/RowOperations.h"
#include "editor/editing/UndoList.h"
#include "editor/esprawozdanie/StructureCatalog.h"
#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/esprawozdanie/SymbolAssignment.h"

#include <iostream>

namespace bilvor::cli {
namespace {

// Rows are inserted in bulk, which asks nothing; a question would mean a fault.
class TNoRowDialogs : public TRowDialogs {
public:
    std::optional<TNewRowPlace> AskNewRowPlace(const TNewRowOffer&) override { return std::nullopt; }
    std::vector<TOpisZmiany> ChooseFormulaUpdates(const std::vector<TOpisZmiany>&) override { return {}; }
};

int RunAssignSymbols(const std::vector<std::string>& arguments) {
    // Exactly IN and OUT are accepted; any other count prints the usage.
    if (arguments.size() != 2)
        return UsageError(AssignSymbolsCommand());
    TCliDocument document;
    if (!LoadCliDocument(arguments[0], document))
        return 1;
    const std::string& kind = document.Kind.StatementKind;
    const std::string catalog = AssignmentCatalogFile(kind, StatementStructureVersion(document.Workbook));
    // An empty catalog name means no structure catalog exists for this kind and version, so
    // nothing is written.
    if (catalog.empty()) {
        std::cerr << "Brak katalogu struktury e-sprawozdania dla sprawozdania pliku " << arguments[0] << "\n";
        return 1;
    }
    TCliFormulas formulas(document);
    if (!RecalculateCliDocument(formulas))
        return 1;
    TNoRowDialogs dialogs;
    TUndoList undo;
    TRowOperations rows{document.Workbook, formulas.Prompts, dialogs, formulas.Recalculator, undo};
    // Each row the assignment needs is inserted through TRowOperations, so it goes through the
    // same recalculator and undo list as an insertion in the editor.
    const TAutomaticAssignment result = AssignSymbolsAutomatically(
        document.Workbook, kind, ProgramFolder() + "/" + catalog,
        [&rows](TSheet& sheet, int row) { return rows.InsertRowAfter(sheet.Name, row, true); });
    if (!result.Error.empty()) {
        std::cerr << result.Error << "\n";
        return 1;
    }
    // Unmatched lines are printed even when the assignment then fails.
    for (const std::string& line : result.Unmatched)
        std::cout << line << "\n";
    // Nothing is saved when the assignment was not written; its errors go to stderr.
    if (!result.Written) {
        std::cerr << "Nie przypisano symboli: popraw wcięcia tych wierszy w edytorze.\n";
        for (const std::string& line : result.Errors)
            std::cerr << line << "\n";
        return 1;
    }
    const std::string taxNote = RequiredTaxNote(kind);
    // The kind requires a tax note sheet that is absent. References to the note it replaces are
    // removed, and the variable asks the editor to add the note on opening.
    if (!taxNote.empty() && !document.Workbook.FindSheet(taxNote)) {
        if (const std::string note = ReplacedTaxNote(kind); !note.empty())
            RemoveNoteReferences(document.Workbook, note);
        document.Workbook.Variables.Set("PokazInfoPoDodaniuNotyPodatkowej", "tak");
        std::cout << "Brak arkusza " << taxNote
                  << ": nota podatkowa zostanie dodana przy otwarciu w edytorze.\n";
    }
    ConvertSumFormulas(document.Workbook);
    // Dependents are rebuilt after the conversion so the final recalculation follows the converted
    // formulas.
    formulas.Recalculator.RebuildDependents();
    if (!RecalculateCliDocument(formulas) || !SaveCliDocument(arguments[1], document))
        return 1;
    return DoneExitCode(document);
}

} // namespace

TCliCommand AssignSymbolsCommand() {
    return {"assign-symbols", "assign-symbols IN OUT", RunAssignSymbols};
}

} // namespace bilvor::cli
