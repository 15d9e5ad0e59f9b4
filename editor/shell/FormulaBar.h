#pragma once

#include "editor/base/TPrompts.h"
#include "editor/document/Workbook.h"
#include "editor/formula/FormulaEvaluator.h"
#include "editor/formula/Recalculation.h"
#include "editor/shell/Options.h"

#include <string>
#include <vector>

namespace bilvor {

// The formula bar above the grid: it shows the formula of the selected cell in display form, checks
// what the user types as they type and stores it as the cell's formula on OK.
class TFormulaBar {
public:
    static constexpr const char* kConfirmText =
        "UWAGA: Zmiana formuły jest trwała. Czy na pewno chcesz wykonać tę operację?";
    static constexpr const char* kErrorText = "Formuła zawiera błąd!";
    // Why a formula that would read its own cell, directly or through others, is not stored.
    static std::string CycleRefusedText(const std::vector<TReference>& path);
    // Background of a formula that does not evaluate.
    static constexpr TColour kWarningColour = ColourFromRgb(253, 206, 210);

    enum class EOutcome { Stored, Cancelled, Refused };

    TFormulaBar(TWorkbook& workbook, TFormulaEvaluator& evaluator, TRecalculator& recalculator,
                const TSessionOptions& options)
        : Book(workbook), Evaluator(evaluator), Recalculator(recalculator), Options(options) {}

    // A cell was selected: outside an edit the bar shows its formula.
    void Select(TSheet* sheet, int col, int row);
    // A printable character was typed into the bar: the edit belongs to the selected cell.
    void CharacterTyped();
    // The text of the bar changed by typing: it is checked for the cell being edited.
    void TextEdited(const std::string& text);
    // OK: asks for confirmation when showWarning, refuses a formula that would read its own cell and
    // a failing formula unless checking is off, stores the formula and recalculates the cell. Messages are
    // titled caption.
    EOutcome Ok(TPrompts& prompts, const std::string& caption, bool showWarning);
    // Cancel: the stored formula is shown again and the edit ends.
    void Cancel();
    // The document goes away: edit and selection are dropped without reading any cell.
    void Clear();

    const std::string& Text() const { return BarText; }
    bool Editing() const { return EditedSheet != nullptr; }
    bool OkEnabled() const { return OkOn; }
    bool CancelEnabled() const { return CancelOn; }
    bool Warning() const { return WarningOn; }
    // The cell being edited, or the selected one outside an edit.
    TSheet* Sheet() const { return EditedSheet ? EditedSheet : SelectedSheet; }
    int Col() const { return EditedSheet ? EditedCol : SelectedCol; }
    int Row() const { return EditedSheet ? EditedRow : SelectedRow; }

private:
    std::string StoredFormulaDisplay() const;
    void EndEdit();

    TWorkbook& Book;
    TFormulaEvaluator& Evaluator;
    TRecalculator& Recalculator;
    const TSessionOptions& Options;

    TSheet* SelectedSheet = nullptr;
    int SelectedCol = 0;
    int SelectedRow = 0;
    TSheet* EditedSheet = nullptr;
    int EditedCol = 0;
    int EditedRow = 0;
    std::string BarText;
    bool OkOn = false;
    bool CancelOn = false;
    bool WarningOn = false;
};

} // namespace bilvor
