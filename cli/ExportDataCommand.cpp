/*
 * Prints a statement's export data set. The document is loaded from its one argument, and
 * PrepareExport is run with the file's absolute folder. The variant line is printed first, then
 * each line StoreExportData makes from the data. When the export cannot be prepared, its error
 * goes to stderr and the exit code is 1.
 */
#include "cli/ExportDataCommand.h"

#include "cli/CliDocument.h"
#include "editor/esprawozdanie/ExportInput.h"

#include <filesystem>
#include <iostream>

namespace bilvor::cli {
namespace {

int RunExportData(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1)
        return UsageError(ExportDataCommand());
    TCliDocument document;
    if (!LoadCliDocument(arguments[0], document))
        return 1;
    std::string error;
    const std::string folder = std::filesystem::absolute(arguments[0]).parent_path().string();
    const std::optional<TExportInput> input =
        PrepareExport(document.Workbook, document.Kind.StatementKind, 0, folder, error);
    if (!input) {
        std::cerr << error << "\n";
        return 1;
    }
    std::cout << "#id wariant\t#wariant " << input->Variant << "\n";
    for (const std::string& line : StoreExportData(input->Data))
        std::cout << line << "\n";
    return DoneExitCode(document);
}

} // namespace

TCliCommand ExportDataCommand() {
    return {"export-data", "export-data IN", RunExportData};
}

} // namespace bilvor::cli
