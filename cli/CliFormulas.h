#pragma once

#include "cli/CliDocument.h"
#include "editor/base/TClock.h"
#include "editor/base/TPrompts.h"
#include "editor/formula/FormulaEvaluator.h"
#include "editor/formula/FormulaText.h"
#include "editor/formula/Recalculation.h"

#include <optional>
#include <string>

namespace bilvor::cli {

// Messages of the recalculation go to stderr; questions take their default answer.
class TStderrPrompts : public TPrompts {
public:
    void Message(const std::string& caption, const std::string& text, EIcon icon) override;
    EAnswer Ask(const std::string& caption, const std::string& text, EButtons buttons, EAnswer defaultAnswer,
                EIcon icon) override;
    std::optional<std::string> ChooseOpenFile(const TFileDialog&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const TFileDialog&) override { return std::nullopt; }
};

// A loaded document with its formulas, evaluated and recalculated as the editor does.
struct TCliFormulas {
    explicit TCliFormulas(TCliDocument& document)
        : Evaluator(document.Workbook, Clock),
          Recalculator(document.Workbook, Evaluator, Prompts, AutoRecalculate) {
        Recalculator.SetCaption(document.Kind.KindTitle);
    }
    TSystemClock Clock;
    TStderrPrompts Prompts;
    bool AutoRecalculate = true;
    TFormulaEvaluator Evaluator;
    TRecalculator Recalculator;
};

// Recalculates the document as the editor does after opening it. Circles of formulas and a
// recalculation that does not settle go to stderr; false then, for the command fails: its figures
// cannot be trusted.
bool RecalculateCliDocument(TCliFormulas& formulas);

// "SHEET!ADDR": the sheet (found without case) and the cell; nothing after a message on stderr.
struct TCliCell {
    TSheet* Sheet = nullptr;
    TCellAddress Cell;
};
std::optional<TCliCell> FindCliCell(TWorkbook& workbook, const std::string& reference);

} // namespace bilvor::cli
