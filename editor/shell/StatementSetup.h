#pragma once

#include "editor/base/TPrompts.h"
#include "editor/document/StatementKind.h"
#include "editor/document/Workbook.h"
#include "editor/editing/ColumnOperations.h"
#include "editor/esprawozdanie/StructureMigration.h"
#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/formula/Recalculation.h"
#include "editor/shell/GeneralDataForm.h"

#include <optional>
#include <string>

namespace bilvor {

// What the editor does with the answers of "Dane ogólne": the sheets in the statement, the restated
// columns, the amount notation, recalculation; and the creation of a new statement from a template.
class TStatementSetup {
public:
    TStatementSetup(TWorkbook& workbook, const TKindInfo& kind, TPrompts& prompts,
                    TRecalculator& recalculator, TColumnOperations& columns)
        : Book(workbook), Kind(kind), Prompts(prompts), Recalculator(recalculator), Columns(columns) {}

    // Applies the answers to the document (new statement and "Dane ogólne" alike). The thousands
    // notation is refused, with the offending cell named, once any amount is entered: false then,
    // with everything else applied. Another structure version carries the statement over to it; what
    // that changed is in LastMigration().
    bool ApplyAnswers(const TGeneralDataAnswers& answers);

    // The folder of the catalogs the carrying to another structure version reads.
    void SetCatalogFolder(std::string folder) { CatalogFolder = std::move(folder); }
    const TMigrationReport& LastMigration() const { return Migration; }

    // "Dane ogólne" for the open statement closed with "OK" (true) or "Anuluj": "Anuluj" leaves
    // the document as it was; "OK" applies the answers and, after a change of year, recomputes the
    // cells whose formulas read the year. True when the document changed.
    bool CloseGeneralData(const TGeneralDataAnswers& answers, bool ok);

    // Asks whether the statement is to be made in thousands; "Tak" clears the answers' grosze.
    void AskThousands(TGeneralDataAnswers& answers);

    // Switches every amount between grosze and whole złote; false (after the message) when a filled
    // statement cannot go to thousands.
    bool SwitchNotation(bool zGroszami);

    // The first amount that stops the switch to thousands, as the message names it: sheet name,
    // " (", column, ",", row, ") = ", its text.
    std::optional<std::string> FilledAmount() const;

    // Recomputes every cell whose formula reads "ROKA" or "ROKB".
    void RecomputeYearCells();

private:
    void EnableSheets(const TGeneralDataAnswers& answers);
    void SetEnabled(const std::string& name, bool enabled);

    TWorkbook& Book;
    const TKindInfo& Kind;
    TPrompts& Prompts;
    TRecalculator& Recalculator;
    TColumnOperations& Columns;
    std::string CatalogFolder;
    TMigrationReport Migration;
};

// The structure version of a new statement or a new period: the version the year's table gives,
// unless the answers chose another than the one they opened with.
std::string NewStatementStructureVersion(const TGeneralDataAnswers& opened, const TGeneralDataAnswers& chosen,
                                         const TStructureYearTable& years);

} // namespace bilvor
