/*
 * Makes the next period's statement from last year's document or from its filed XML. The steps run
 * in a fixed order. First the arguments, the kind, and the two paths being distinct are checked.
 * Then last year's file is loaded and its kind compared. RollForward carries the balances over,
 * and ApplyCliAnswers applies the settings with newPeriod set. Only after a successful save are
 * the moved rows printed.
 */
#include "cli/CreateCommand.h"

#include "cli/CliAnswers.h"
#include "cli/ImportCommand.h"
#include "editor/base/FileIo.h"
#include "editor/esprawozdanie/XmlStatementReader.h"
#include "editor/shell/NextPeriod.h"

#include <filesystem>
#include <iostream>

namespace bilvor::cli {
namespace {

int RunCreate(const std::vector<std::string>& arguments) {
    // KIND, LASTYEAR and OUT come first; everything from index 3 on must be --set pairs.
    if (arguments.size() < 3)
        return UsageError(CreateCommand());
    const std::optional<TSettingList> settings = SetOptions(arguments, 3);
    if (!settings)
        return UsageError(CreateCommand());
    const std::optional<TKindInfo> kind = CreatableKind(arguments[0]);
    if (!kind)
        return 2;
    const std::string& lastYear = arguments[1];
    const std::string& out = arguments[2];
    if (SameFile(lastYear, out)) {
        std::cerr << "Nowe sprawozdanie nie może zastąpić ubiegłorocznego pliku: " << out << "\n";
        return 2;
    }
    TCliDocument document;
    // Last year's filed XML serves as well as last year's file: its current figures become the
    // comparative ones.
    if (IsXmlStatementFile(lastYear)
            ? !ImportCliDocument(lastYear, std::filesystem::absolute(out).parent_path().string(), document)
            : !LoadCliDocument(lastYear, document))
        return 1;
    // A source whose kind cannot be told, so StatementKind is empty, is accepted and takes the
    // requested kind.
    if (!document.Kind.StatementKind.empty() && document.Kind.StatementKind != kind->StatementKind) {
        std::cerr << "Plik " << lastYear << " nie jest sprawozdaniem rodzaju " << kind->StatementKind << "\n";
        return 1;
    }
    // The kind is set before TCliStatement is built, because TCliFormulas takes its recalculation
    // caption from the kind's title.
    document.Kind = *kind;
    TCliStatement statement(document);
    TNullProgress progress;
    const std::vector<std::string> moved =
        RollForward(document.Workbook, *kind, statement.Formulas.Clock, progress,
                    statement.Formulas.Recalculator, statement.Columns);
    // Codes 1 and 2 from the answers end the command before anything is written to OUT.
    if (const int code = ApplyCliAnswers(statement, *settings, true); code != 0)
        return code;
    if (!SaveCliDocument(out, document))
        return 1;
    // The rows whose balances opened the new year, for whoever checks the carry-over.
    for (const std::string& line : moved)
        std::cout << line << "\n";
    return DoneExitCode(document);
}

} // namespace

TCliCommand CreateCommand() {
    return {"create", "create KIND LASTYEAR OUT [--set KEY=VALUE]...", RunCreate};
}

} // namespace bilvor::cli
