/*
 * Exports a recalculated document to an .xlsx workbook through ExportToExcel. It writes formulas
 * by default, values only with --values, and optionally only the sheets named by --sheets.
 * TAgreeingPrompts answers yes to the export's questions. Sheets that were added because formulas
 * read them, and cells written as values, are reported on stderr without changing the exit code.
 */
#include "cli/XlsxCommand.h"

#include "cli/CliFormulas.h"
#include "editor/base/Text.h"
#include "editor/formula/FormulaText.h"
#include "editor/output/ExcelExport.h"
#include "editor/output/XlsxWorkbook.h"

#include <iostream>

namespace bilvor::cli {
namespace {

// The command line asked for what it wants: sheets that formulas read are always written.
class TAgreeingPrompts : public TStderrPrompts {
public:
    // Returns Yes whatever the question, buttons or default, so the export adds the sheets that
    // formulas read without stopping.
    EAnswer Ask(const std::string&, const std::string&, EButtons, EAnswer, EIcon) override {
        return EAnswer::Yes;
    }
};

int RunXlsx(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2)
        return UsageError(XlsxCommand());
    TExcelExportOptions options;
    options.Formulas = true;
    std::vector<std::string> chosen;
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        // Options may come in any order after IN and OUT. --sheets may be repeated, and its names
        // accumulate.
        if (arguments[i] == "--values") {
            options.Formulas = false;
        } else if (arguments[i] == "--sheets" && i + 1 < arguments.size()) {
            options.OnlyChosen = true;
            for (const std::string& name : Split(arguments[++i], ','))
                chosen.push_back(name);
        } else {
            return UsageError(XlsxCommand());
        }
    }
    TCliDocument document;
    if (!LoadCliDocument(arguments[0], document))
        return 1;
    // Names are resolved to indexes only after loading, because the indexes come from the
    // document. Names are trimmed before lookup, so A, B finds both sheets, while an error message
    // shows the untrimmed name.
    for (const std::string& name : chosen) {
        const int index = FindSheetIndex(document.Workbook, Trim(name));
        if (index < 0) {
            std::cerr << "Nie ma arkusza " << name << "\n";
            return 1;
        }
        options.Chosen.push_back(index);
    }
    // Recalculation before export makes the written values match the shown ones, and a failed
    // recalculation writes nothing.
    TCliFormulas formulas(document);
    if (!RecalculateCliDocument(formulas))
        return 1;
    options.Caption = document.Kind.KindTitle;
    TXlsxWorkbook target(arguments[1]);
    TAgreeingPrompts prompts;
    TNullProgress progress;
    const TExcelExportResult result = ExportToExcel(document.Workbook, options, target, prompts, progress);
    if (result.Outcome != TExcelExportResult::EOutcome::Written) {
        std::cerr << result.Error << "\n";
        return 1;
    }
    if (!result.AddedSheets.empty()) {
        std::cerr << "Dodano arkusze, z których czytają formuły:";
        for (const std::string& name : result.AddedSheets)
            std::cerr << " " << name;
        std::cerr << "\n";
    }
    for (const TExcelValueCell& cell : result.ValueCells)
        std::cerr << cell.Sheet << "!" << cell.Address << ": zapisano wartość, bo " << cell.Problem << "\n";
    return DoneExitCode(document);
}

} // namespace

TCliCommand XlsxCommand() {
    return {"xlsx", "xlsx IN OUT [--values] [--sheets NAME,...]", RunXlsx};
}

} // namespace bilvor::cli
