#pragma once

#include "cli/CliDocument.h"
#include "cli/CliFormulas.h"
#include "editor/document/StatementKind.h"
#include "editor/editing/ColumnOperations.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bilvor::cli {

// The KIND argument of the commands that make a statement: one of the kinds a user creates; nothing
// after a message on stderr.
std::optional<TKindInfo> CreatableKind(const std::string& argument);

using TSettingList = std::vector<std::pair<std::string, std::string>>;
// The "--set KEY=VALUE" pairs from arguments[first] on; nothing when they are malformed.
std::optional<TSettingList> SetOptions(const std::vector<std::string>& arguments, std::size_t first);

// A statement being made by a command: the document with its formulas and column operations.
struct TCliStatement {
    explicit TCliStatement(TCliDocument& document)
        : Document(document), Formulas(document),
          Columns(document.Workbook, Formulas.Prompts, Formulas.Recalculator, Undo) {}
    TCliDocument& Document;
    TCliFormulas Formulas;
    TUndoList Undo;
    TColumnOperations Columns;
};

// The general data of the document with the settings put over them, applied as the wizard's answers
// are: the exit code, 2 when a setting is refused (after a message on stderr). A new statement or a
// new period (newPeriod) takes the structure version of its year from the table beside the program
// unless "WersjaStruktury" is set; a change of version is carried out and its report goes to stderr.
int ApplyCliAnswers(TCliStatement& statement, const TSettingList& settings, bool newPeriod = false);

} // namespace bilvor::cli
