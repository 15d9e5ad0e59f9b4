#pragma once

#include "editor/base/TPrompts.h"
#include "editor/editing/CellEdit.h"
#include "editor/shell/DocumentSession.h"
#include "editor/shell/EditorFormulas.h"
#include "editor/shell/ui/CellEditSink.h"

#include <QObject>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

namespace bilvor {

class TFormulaBarWidget;
class TSheetView;
class TWorkbookView;

// Typing into the cells of the shown sheets: commits go to the document's formulas, a short timer
// then recalculates the edited cells and their dependents; selecting a cell shows its formula in
// the formula bar; choosing another sheet brings its numbers into shape.
class TGridEditing : public QObject, public TCellEditSink {
    Q_OBJECT
public:
    // Between an edit and the recalculation it starts.
    static constexpr int kRecalculationDelayMs = 5;

    TGridEditing(TDocumentSession& session, TEditorFormulas& formulas, TPrompts& prompts, TWorkbookView& view,
                 TFormulaBarWidget& formulaBar, QObject* parent = nullptr);

    // Makes the pages that the view has just built editable.
    void Attach();
    // Off: no cell takes typing and no cell editor opens (a locked statement, hiding mode).
    void SetEditingAllowed(bool allowed);
    // Every page draws its cells again.
    void RefreshAll();
    // Stops the pending recalculation: the document is going away.
    void Detach();

    bool CanEdit(const TSheet& sheet, int col, int row) const override;
    std::string StartText(const TSheet& sheet, int col, int row) const override;
    void Commit(const TSheet& sheet, int col, int row, const std::string& typedText) override;
    // A cell of sheet index changed other than by typing (the summing calculator): the document is
    // marked changed, the cell recalculated after the short delay, the page drawn again.
    void CellChanged(int index, const TCellEditResult& result);

signals:
    // A text for the status strip: why typing on a cell changed nothing.
    void StatusMessage(const QString& text);
    // A cell's text changed, or the cells it changed were recalculated.
    void Edited();

private:
    struct TPendingCell {
        int Sheet;
        int Col;
        int Row;
    };
    // A refused text waiting to be put back into the cell editor.
    struct TDraft {
        int Sheet;
        int Col;
        int Row;
        std::string Text;
    };
    void ReopenDraft();
    int SheetIndex(const TSheet& sheet) const;
    void RecalculatePending();
    void SheetChosen();
    void SelectCell(TSheet* sheet, int col, int row);
    void SetEditTriggers(TSheetView& page) const;

    TDocumentSession& Session;
    TEditorFormulas& Formulas;
    TPrompts& Prompts;
    TWorkbookView& View;
    TFormulaBarWidget& FormulaBar;
    QTimer RecalculationTimer;
    std::vector<TPendingCell> Pending;
    std::optional<TDraft> Draft;
    bool EditingAllowed = true;
};

} // namespace bilvor
