/*
 * Drives an Excel export from the user's first choice to the opened file. Run shows the export
 * dialog, collects the sheet selection through the optional chooser, warns about an unbalanced
 * statement, asks for the target path and hands over to Export; a cancellation at any of these
 * steps returns an empty TRun. Export fills TExcelExportOptions, writes through a TXlsxWorkbook
 * with ExportToExcel and reports a failure, cells saved as values and a file that cannot be
 * opened.
 */
#include "editor/output/ui/ExcelExportCommand.h"

#include "editor/base/FileIo.h"
#include "editor/document/BalanceCheck.h"
#include "editor/output/ExcelExport.h"
#include "editor/output/XlsxWorkbook.h"
#include "editor/output/ui/ExcelExportDialog.h"

namespace bilvor {
namespace {

constexpr std::size_t kValueCellsListed = 15;

std::string ValueCellsMessage(const TExcelExportResult& result) {
    std::string text =
        "Formuły tych komórek zapisano jako wartości, bo arkusz kalkulacyjny nie policzyłby ich "
        "tak jak program (powód jest w komentarzu komórki):";
    // At most kValueCellsListed cells are named: with 20 cells the message lists 15 and ends with
    // "… i 5 innych."
    for (std::size_t i = 0; i < result.ValueCells.size() && i < kValueCellsListed; ++i) {
        const TExcelValueCell& cell = result.ValueCells[i];
        text += "\n" + cell.Sheet + "!" + cell.Address + ": " + cell.Problem;
    }
    if (result.ValueCells.size() > kValueCellsListed)
        text += "\n… i " + std::to_string(result.ValueCells.size() - kValueCellsListed) + " innych.";
    return text;
}

} // namespace

TExcelExportCommand::TRun TExcelExportCommand::Run(TWorkbook& workbook, const std::string& statementKind,
                                                   const std::string& caption,
                                                   const std::string& documentPath, bool warnUnbalanced) {
    TExcelExportDialog dialog(Formulas, Parent);
    std::optional<std::vector<int>> chosen;
    bool chooserCancelled = false;
    dialog.OfferChosenSheets(static_cast<bool>(Chooser));
    // The chooser runs while the dialog is still open, each time the chosen-sheets button is
    // clicked; the last result wins.
    QObject::connect(&dialog, &TExcelExportDialog::ChooseSheets, &dialog, [&] {
        chosen = Chooser(workbook);
        chooserCancelled = !chosen;
    });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Stored before any later step can cancel, so the formula choice is remembered even when no
    // file is written.
    Formulas = dialog.Formulas();
    // Choosing only some sheets but cancelling the chooser, or never getting a result from it,
    // ends the command.
    if (dialog.OnlyChosen() && (chooserCancelled || !chosen))
        return {};
    // The balance is checked even when warnUnbalanced is false; only the message depends on it.
    if (const std::string balance = CheckBalance(workbook, statementKind).Result();
        warnUnbalanced && balance != "OK")
        Prompts.Message("Uwaga", balance, TPrompts::EIcon::Warning);

    TPrompts::TFileDialog file;
    file.Title = "Eksport do Excela";
    file.Filter = "Skoroszyt programu Excel|*.xlsx";
    file.DefaultExtension = "xlsx";
    file.InitialPath =
        documentPath.empty() ? std::string("sprawozdanie.xlsx") : ReplaceExtension(documentPath, ".xlsx");
    file.AcceptLabel = "Eksportuj";
    const std::optional<std::string> path = Prompts.ChooseSaveFile(file);
    if (!path)
        return {};
    // Without the chosen-sheets option the selection is dropped, so an earlier chooser result
    // cannot limit an all-sheets export.
    return Export(workbook, caption, *path, Formulas, dialog.OnlyChosen() ? chosen : std::nullopt);
}

TExcelExportCommand::TRun TExcelExportCommand::Export(TWorkbook& workbook, const std::string& caption,
                                                      const std::string& path, bool formulas,
                                                      std::optional<std::vector<int>> chosen) {
    TExcelExportOptions options;
    options.Formulas = formulas;
    options.OnlyChosen = chosen.has_value();
    options.Chosen = chosen.value_or(std::vector<int>{});
    options.Caption = caption;
    TXlsxWorkbook target(path);
    const TExcelExportResult result = ExportToExcel(workbook, options, target, Prompts, Progress);
    TRun run;
    // Set before the outcome is looked at, so a failed or cancelled export still reports the
    // indents it brought down.
    run.DocumentChanged = result.ClampedIndents > 0;
    if (result.Outcome == TExcelExportResult::EOutcome::Failed) {
        Prompts.Message(caption, result.Error, TPrompts::EIcon::Error);
        return run;
    }
    if (result.Outcome == TExcelExportResult::EOutcome::Cancelled)
        return run;
    // Written stays true below even if the file cannot be opened afterwards.
    run.Written = true;
    if (!result.ValueCells.empty())
        Prompts.Message(caption, ValueCellsMessage(result), TPrompts::EIcon::Warning);
    std::string error;
    if (!Shell.OpenWithDefaultApplication(path, error))
        Prompts.Message(caption, "Zapisano plik " + path + ", ale nie można go otworzyć: " + error,
                        TPrompts::EIcon::Warning);
    return run;
}

} // namespace bilvor
