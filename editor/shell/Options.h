#pragma once

#include "editor/document/Workbook.h"
#include "editor/shell/Settings.h"

#include <vector>

namespace bilvor {

// Options that live only while the editor runs.
struct TSessionOptions {
    bool AutoRecalculate = true;   // "Przeliczaj formuły automatycznie"; every load switches it on again
    bool AutoFitColumns = true;    // "Automatycznie dopasuj szerokości kolumn"
    bool SkipFormulaCheck = false; // "Nie sprawdzaj poprawności formuł przy edycji"
    friend bool operator==(const TSessionOptions&, const TSessionOptions&) = default;
};

// Every field of the options dialog "Opcje".
struct TOptionsState {
    // Per-user settings of the kind.
    bool PrintNoteNumbers = true;     // "Drukuj kolumnę z numerami not"
    bool ShowWarning = true;          // "Pokazuj ostrzeżenie przed edycją komórki"
    bool ShowWarningRowDelete = true; // "Pokazuj ostrzeżenie przed usunięciem wiersza"
    bool AutoSave = false;            // "Zapisuj plik automatycznie co"
    int AutoSavePeriod = TSettings::kDefaultAutoSavePeriod;
    // Options kept in the document.
    bool FormulaAutoUpdate = true; // "Pozwalaj na automatyczne wprowadzanie poprawek do formuł…"
    bool PrintPreviousYear = true; // "Drukuj kolumnę za rok ubiegły"
    bool NoInfoUnderNotes = false; // "Nie drukuj informacji pod notami"
    bool InfoInThousands = false;  // "Drukuj [w zł] lub [w tys. zł] przy tytułach not"
    TSessionOptions Session;
    friend bool operator==(const TOptionsState&, const TOptionsState&) = default;
};

// What the editor has to do after the options were stored.
struct TOptionsEffects {
    bool RefreshSheets = false;      // "Nie drukuj informacji pod notami" changed: repaint the visible sheets
    bool ColumnTypesChanged = false; // previous-year columns of the notes were shown or hidden
    bool DocumentChanged = false;    // a document option got a new value
};

// Fills the dialog's fields; without a document the document options show their defaults.
TOptionsState ReadOptions(const TSettings& settings, const TWorkbook* workbook,
                          const TSessionOptions& session);

// Stores the fields the user confirmed. shown is the state the dialog was filled with, so that the
// options written only on a change are recognised.
TOptionsEffects ApplyOptions(const TOptionsState& shown, const TOptionsState& chosen, TSettings& settings,
                             TWorkbook* workbook, TSessionOptions& session);

// The columns of a note sheet that hold the previous year's amounts, from the first roll-forward
// list that names the sheet; empty when none does.
std::vector<int> PreviousYearColumns(const TWorkbook& workbook, const TSheet& sheet);

// Shows (column type "$") or hides ("0") the previous-year columns of every note sheet.
void SetPreviousYearColumnsShown(TWorkbook& workbook, bool shown);

} // namespace bilvor
