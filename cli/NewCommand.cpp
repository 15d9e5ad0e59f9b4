/*
 * Creates a statement from its kind's template in the program folder. The kind is set on the
 * loaded template and today's date is written as the preparation date. The --set answers are then
 * applied through ApplyCliAnswers before the document is saved to OUT.
 */
#include "cli/NewCommand.h"

#include "cli/CliAnswers.h"
#include "editor/base/FileIo.h"

#include <filesystem>

namespace bilvor::cli {
namespace {

int RunNew(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2)
        return UsageError(NewCommand());
    // Options start after KIND and OUT, so SetOptions is given index 2.
    const std::optional<TSettingList> settings = SetOptions(arguments, 2);
    if (!settings)
        return UsageError(NewCommand());
    const std::optional<TKindInfo> kind = CreatableKind(arguments[0]);
    // A kind that cannot be created gives exit 2, while a failed load or save gives 1.
    if (!kind)
        return 2;
    TCliDocument document;
    if (!LoadCliDocument(ProgramFolder() + "/" + TemplateFileName(kind->StatementKind), document))
        return 1;
    document.Kind = *kind;
    TCliStatement statement(document);
    // Today comes from the statement's formula clock, so the preparation date is the same day the
    // formulas take as today.
    document.Workbook.General.DataSporzadzenia = DayNumberFromDate(statement.Formulas.Clock.Today());
    // A nonzero code from applying the answers ends the command without saving.
    if (const int code = ApplyCliAnswers(statement, *settings, true); code != 0)
        return code;
    return SaveCliDocument(arguments[1], document) ? DoneExitCode(document) : 1;
}

} // namespace

TCliCommand NewCommand() {
    return {"new", "new KIND OUT [--set KEY=VALUE]...", RunNew};
}

} // namespace bilvor::cli
