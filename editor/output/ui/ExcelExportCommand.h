#pragma once

#include "editor/base/TProgress.h"
#include "editor/base/TPrompts.h"
#include "editor/base/TShell.h"
#include "editor/document/Workbook.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace bilvor {

// The command "Eksportuj do Excela": the export dialog, the .xlsx file to write, the export with its
// progress and the file opened with the desktop's default application.
class TExcelExportCommand {
public:
    // Chooses the sheets to export (indices); nothing when the user cancels.
    using TSheetChooser = std::function<std::optional<std::vector<int>>(TWorkbook&)>;

    TExcelExportCommand(TPrompts& prompts, TShell& shell, TProgress& progress, QWidget* parent)
        : Prompts(prompts), Shell(shell), Progress(progress), Parent(parent) {}

    // Without a chooser only the export of all sheets is offered.
    void SetSheetChooser(TSheetChooser chooser) { Chooser = std::move(chooser); }

    struct TRun {
        bool Written = false;
        bool DocumentChanged = false; // an indent was brought down to what the spreadsheet shows
    };
    // A balance sheet whose totals differ is said before the export goes on, unless the caller has
    // told the user already; documentPath names the default file; caption is the statement kind's title.
    TRun Run(TWorkbook& workbook, const std::string& statementKind, const std::string& caption,
             const std::string& documentPath, bool warnUnbalanced = true);
    // Exports to path without the dialog and the file question.
    TRun Export(TWorkbook& workbook, const std::string& caption, const std::string& path, bool formulas,
                std::optional<std::vector<int>> chosen);

    // "Eksportuj formuły": lasts until the editor ends.
    bool Formulas = false;

private:
    TPrompts& Prompts;
    TShell& Shell;
    TProgress& Progress;
    QWidget* Parent;
    TSheetChooser Chooser;
};

} // namespace bilvor
