#pragma once

#include "editor/base/TPrompts.h"
#include "editor/document/StatementKind.h"
#include "editor/document/Workbook.h"
#include "editor/editing/UndoList.h"
#include "editor/formula/Recalculation.h"
#include "editor/formula/ReferenceMaintenance.h"

#include <string>
#include <vector>

namespace bilvor {

// Inserting and removing columns of statement sheets, chiefly the restated comparative data
// columns: formats, merges, widths and dependents move with the columns, and every formula of the
// workbook keeps pointing at the same cells.
class TColumnOperations {
public:
    static constexpr const char* kRestatedVariable = "KolumnaPrzeksztalceniowa";

    TColumnOperations(TWorkbook& workbook, TPrompts& prompts, TRecalculator& recalculator, TUndoList& undo)
        : Book(workbook), Prompts(prompts), Recalculator(recalculator), Undo(undo) {}

    // Titles the question of DeleteColumn.
    void SetCaption(std::string caption) { Caption = std::move(caption); }

    // Inserts column after + 1 of the sheet (found without case) as a copy of column after's formats.
    void InsertColumnAfter(const std::string& sheetName, int after) { InsertColumn(sheetName, after, {}); }
    // Removes column n, asking first when askFirst (the caller's option "Pokazuj ostrzeżenie przed
    // usunięciem wiersza"); false when nothing was removed.
    bool DeleteColumn(const std::string& sheetName, int n, bool askFirst) {
        return RemoveColumn(sheetName, n, askFirst, {});
    }
    // A column for restated data after column after: editable amount cells at zero and the heading
    // of row 4; the financial analysis sheets ("AF_") keep their formulas.
    void InsertRestatedColumn(const std::string& sheetName, int after);
    // Adds the restated columns to the statement's main sheets when the document has none, removes
    // them otherwise, and records the state in "KolumnaPrzeksztalceniowa". The undo list is emptied
    // and the workbook recalculated.
    void ToggleRestatedColumns(const TKindInfo& kind);

    // The sheets that carry a restated column for the kind, with the column it follows.
    struct TRestatedPlace {
        std::string Sheet;
        int After = 0;
    };
    static std::vector<TRestatedPlace> RestatedPlaces(const TKindInfo& kind);

private:
    void InsertColumn(const std::string& sheetName, int after, const TSheetFilter& skip);
    bool RemoveColumn(const std::string& sheetName, int n, bool askFirst, const TSheetFilter& skip);

    TWorkbook& Book;
    TPrompts& Prompts;
    TRecalculator& Recalculator;
    TUndoList& Undo;
    std::string Caption;
};

} // namespace bilvor
