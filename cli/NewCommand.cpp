#include "cli/NewCommand.h"

#include "cli/CliFormulas.h"
#include "editor/base/FileIo.h"
#include "editor/editing/ColumnOperations.h"
#include "editor/shell/GeneralDataForm.h"
#include "editor/shell/StatementSetup.h"

#include <filesystem>
#include <iostream>

namespace bilvor::cli {
namespace {

// The templates lie beside the program.
std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

int RunNew(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2 || (arguments.size() % 2) != 0)
        return UsageError(NewCommand());
    const std::optional<TKindInfo> kind = FindKind(arguments[0]);
    bool userKind = false;
    for (const std::string& known : UserKinds())
        userKind = userKind || known == arguments[0];
    if (!kind || !userKind) {
        std::cerr << "nieznany rodzaj sprawozdania: " << arguments[0] << "\n";
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> settings;
    for (std::size_t i = 2; i < arguments.size(); i += 2) {
        const std::size_t equals = arguments[i + 1].find('=');
        if (arguments[i] != "--set" || equals == std::string::npos)
            return UsageError(NewCommand());
        settings.emplace_back(arguments[i + 1].substr(0, equals), arguments[i + 1].substr(equals + 1));
    }
    TCliDocument document;
    if (!LoadCliDocument(ProgramFolder() + "/" + TemplateFileName(kind->StatementKind), document))
        return 1;
    document.Kind = *kind;
    TCliFormulas formulas(document);
    TSystemClock clock;
    document.Workbook.General.DataSporzadzenia = DayNumberFromDate(clock.Today());
    TGeneralDataAnswers answers = ReadGeneralDataAnswers(document.Workbook, *kind);
    for (const auto& [key, value] : settings)
        if (const std::optional<std::string> wrong = SetAnswerKey(answers, key, value)) {
            std::cerr << key << ": " << *wrong << "\n";
            return 2;
        }
    TMemorySettingsStore store;
    const TSettings userSettings(store, kind->KindKey);
    TUndoList undo;
    TColumnOperations columns(document.Workbook, formulas.Prompts, userSettings, formulas.Recalculator, undo);
    TStatementSetup setup(document.Workbook, *kind, formulas.Prompts, formulas.Recalculator, columns);
    if (!setup.ApplyAnswers(answers))
        return 1;
    return SaveCliDocument(arguments[1], document) ? 0 : 1;
}

} // namespace

TCliCommand NewCommand() {
    return {"new", "new KIND OUT [--set KEY=VALUE]...", RunNew};
}

} // namespace bilvor::cli
