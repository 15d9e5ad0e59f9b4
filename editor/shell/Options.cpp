/*
 * Moves the "Opcje" fields between per-user settings, document variables and session options.
 * ReadOptions fills a TOptionsState. ApplyOptions compares the shown state with the chosen one,
 * writes both kinds of options back and reports what the editor must refresh. Note columns for the
 * previous year are shown or hidden through their column type, chosen from roll-forward lists.
 */
#include "editor/shell/Options.h"

#include "editor/document/RollForwardLists.h"

#include <utility>

namespace bilvor {
namespace {

constexpr const char* kFormulaAutoUpdate = "FormulaAutoUpdate";
constexpr const char* kPrintPreviousYear = "DrukujKolumnyZaRokUbiegly";
constexpr const char* kInfoUnderNotes = "DrukInfoPodNotami";
constexpr const char* kInfoInThousands = "DrukInfoWTysZl";

const char* TakNie(bool on) {
    return on ? "TAK" : "NIE";
}

// Sets a document variable; true when its value changed.
bool SetVariable(TWorkbook& workbook, const char* name, const std::string& value) {
    // Unchanged values are not written, so confirming without changes leaves DocumentChanged
    // false.
    if (workbook.Variables.Get(name) == value)
        return false;
    workbook.Variables.Set(name, value);
    return true;
}

} // namespace

TOptionsState ReadOptions(const TSettings& settings, const TWorkbook* workbook,
                          const TSessionOptions& session) {
    TOptionsState state;
    state.PrintNoteNumbers = settings.PrintNoteNumbers();
    state.ShowWarning = settings.ShowWarning();
    state.ShowWarningRowDelete = settings.ShowWarningRowDelete();
    state.AutoSave = settings.AutoSave();
    state.AutoSavePeriod = settings.AutoSavePeriod();
    if (workbook) {
        const DocumentVariables& variables = workbook->Variables;
        // FormulaAutoUpdate and PrintPreviousYear are on unless the variable is "NIE".
        // NoInfoUnderNotes is on only for "NIE" and InfoInThousands only for "TAK".
        state.FormulaAutoUpdate = variables.Get(kFormulaAutoUpdate) != "NIE";
        state.PrintPreviousYear = variables.Get(kPrintPreviousYear) != "NIE";
        state.NoInfoUnderNotes = variables.Get(kInfoUnderNotes) == "NIE";
        state.InfoInThousands = variables.Get(kInfoInThousands) == "TAK";
    }
    state.Session = session;
    return state;
}

TOptionsEffects ApplyOptions(const TOptionsState& shown, const TOptionsState& chosen, TSettings& settings,
                             TWorkbook* workbook, TSessionOptions& session) {
    TOptionsEffects effects;
    if (workbook) {
        // The variable stores the opposite of the box, so ticking NoInfoUnderNotes writes "NIE".
        // The repaint is asked for on any change of the box, even if the variable already matched.
        if (chosen.NoInfoUnderNotes != shown.NoInfoUnderNotes) {
            effects.DocumentChanged |=
                SetVariable(*workbook, kInfoUnderNotes, TakNie(!chosen.NoInfoUnderNotes));
            effects.RefreshSheets = true;
        }
        // Written on every apply; SetVariable reports a change only when the stored value differs.
        effects.DocumentChanged |= SetVariable(*workbook, kInfoInThousands, TakNie(chosen.InfoInThousands));
        effects.DocumentChanged |=
            SetVariable(*workbook, kFormulaAutoUpdate, TakNie(chosen.FormulaAutoUpdate));
        // Besides the variable, every note sheet's previous-year columns switch type, reported as
        // ColumnTypesChanged.
        if (chosen.PrintPreviousYear != shown.PrintPreviousYear) {
            effects.DocumentChanged |=
                SetVariable(*workbook, kPrintPreviousYear, TakNie(chosen.PrintPreviousYear));
            SetPreviousYearColumnsShown(*workbook, chosen.PrintPreviousYear);
            effects.ColumnTypesChanged = true;
        }
    }
    settings.SetPrintNoteNumbers(chosen.PrintNoteNumbers);
    settings.SetShowWarning(chosen.ShowWarning);
    settings.SetShowWarningRowDelete(chosen.ShowWarningRowDelete);
    settings.SetAutoSave(chosen.AutoSave);
    settings.SetAutoSavePeriod(chosen.AutoSavePeriod);
    session = chosen.Session;
    return effects;
}

std::vector<int> PreviousYearColumns(const TWorkbook& workbook, const TSheet& sheet) {
    const bool restated = workbook.Variables.Get("KolumnaPrzeksztalceniowa") == "TAK";
    // Each roll-forward list suffix maps to previous-year column numbers. For "4p5" and "3p4" the
    // column shifts one right with restated data, for example 6 instead of 5.
    const std::pair<const char*, std::vector<int>> lists[] = {
        {"45", {5}},
        {"56", {6}},
        {"34", {4}},
        {"34567_89ABC", {8, 9, 10, 11, 12}},
        {"3456_789A", {7, 8, 9, 10}},
        {"34_56", {5, 6}},
        {"4p5", {restated ? 6 : 5}},
        {"3p4", {restated ? 5 : 4}},
    };
    // The lists are tried in this order, and the first one that names the sheet decides.
    for (const auto& [suffix, columns] : lists)
        if (InRollForwardList(workbook, suffix, sheet.Name))
            return columns;
    return {};
}

void SetPreviousYearColumnsShown(TWorkbook& workbook, bool shown) {
    for (const auto& sheet : workbook.Sheets) {
        if (!IsNoteName(sheet->Name))
            continue;
        for (int col : PreviousYearColumns(workbook, *sheet))
            if (sheet->Contains(col, 1) && col <= sheet->Columns() - 2)
                sheet->Props(col, 1).ColType = shown ? '$' : '0';
        // Column types are applied on every note sheet, even when none of its columns changed.
        sheet->ApplyColumnTypes();
    }
}

} // namespace bilvor
