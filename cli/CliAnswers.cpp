/*
 * Turns command-line words into a statement kind and general-data answers, and applies them the
 * way the wizard does. SetOptions collects the --set pairs. ApplyCliAnswers reads the answers the
 * file already holds and lays the pairs over them in order. It normalises the register number and
 * turns down refused answers. For a new period it picks the structure version from the year table.
 * It then hands everything to TStatementSetup, whose structure migration report goes to stderr.
 */
#include "cli/CliAnswers.h"

#include "editor/shell/GeneralDataForm.h"
#include "editor/shell/StatementSetup.h"

#include <algorithm>
#include <iostream>

namespace bilvor::cli {

std::optional<TKindInfo> CreatableKind(const std::string& argument) {
    const std::optional<TKindInfo> kind = FindKind(argument);
    const auto& userKinds = UserKinds();
    // The kind must be found by FindKind and must also appear, as the exact argument string, in
    // the list of kinds a user may create.
    if (!kind || std::find(std::begin(userKinds), std::end(userKinds), argument) == std::end(userKinds)) {
        std::cerr << "nieznany rodzaj sprawozdania: " << argument << "\n";
        return std::nullopt;
    }
    return kind;
}

std::optional<TSettingList> SetOptions(const std::vector<std::string>& arguments, std::size_t first) {
    // If first is past the end, the result is nothing; if first is exactly the end, the list is
    // empty. The value is split at its first '=', so "--set" "A=b=c" gives key "A" and value
    // "b=c". An empty key or value is accepted here.
    if (arguments.size() < first || (arguments.size() - first) % 2 != 0)
        return std::nullopt;
    TSettingList settings;
    for (std::size_t i = first; i < arguments.size(); i += 2) {
        const std::size_t equals = arguments[i + 1].find('=');
        if (arguments[i] != "--set" || equals == std::string::npos)
            return std::nullopt;
        settings.emplace_back(arguments[i + 1].substr(0, equals), arguments[i + 1].substr(equals + 1));
    }
    return settings;
}

int ApplyCliAnswers(TCliStatement& statement, const TSettingList& settings, bool newPeriod) {
    TCliDocument& document = statement.Document;
    TGeneralDataAnswers answers = ReadGeneralDataAnswers(document.Workbook, document.Kind);
    // The answers as read from the file, before any setting, are kept for
    // NewStatementStructureVersion to compare against.
    const TGeneralDataAnswers opened = answers;
    // What the file already holds is the file's; values given here pass the dialog's checks.
    const bool refusedInFile = RefusedAnswers(answers).has_value();
    for (const auto& [key, value] : settings)
        if (const std::optional<std::string> wrong = SetAnswerKey(answers, key, value)) {
            std::cerr << key << ": " << *wrong << "\n";
            return 2;
        }
    answers.General.numerNIPKRS = NormaliseRegisterNumber(answers.General.numerNIPKRS);
    // A refusal is reported only when the file's own answers passed. If the file was already
    // refused, the settings are not refused for it.
    if (const std::optional<TAnswersRefusal> refusal = RefusedAnswers(answers); refusal && !refusedInFile) {
        std::cerr << refusal->Text << "\n";
        return 2;
    }
    if (newPeriod) {
        std::string error;
        const std::optional<TStructureYearTable> years = LoadStructureYearTable(ProgramFolder(), error);
        if (!years) {
            std::cerr << error << "\n";
            return 1;
        }
        answers.StructureVersion = NewStatementStructureVersion(opened, answers, *years);
    }
    TStatementSetup setup(document.Workbook, document.Kind, statement.Formulas.Prompts,
                          statement.Formulas.Recalculator, statement.Columns);
    setup.SetCatalogFolder(ProgramFolder());
    const bool applied = setup.ApplyAnswers(answers);
    const TMigrationReport& migration = setup.LastMigration();
    if (!migration.To.empty() && migration.From != migration.To) {
        std::cerr << "Struktura e-sprawozdania: " << migration.From << " -> " << migration.To << "\n";
        for (const std::string& line : migration.Lines)
            std::cerr << line << "\n";
    }
    // Exit 1 covers both a structure table that cannot be loaded and answers the setup did not
    // apply. The migration report is printed in either case.
    return applied ? 0 : 1;
}

} // namespace bilvor::cli
