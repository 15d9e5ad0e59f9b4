#pragma once

#include "editor/shell/Options.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QSpinBox;

namespace bilvor {

// The dialog "Opcje" (menu "Ustawienia"). It only shows and collects the fields; what they mean
// is decided by ReadOptions and ApplyOptions.
class TOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsDialog(QWidget* parent = nullptr);

    // Fills the fields; without a document its options cannot be changed.
    void SetState(const TOptionsState& state, bool hasDocument);
    TOptionsState State() const;

    QCheckBox* AutoSaveBox() const { return AutoSave; }
    QSpinBox* AutoSaveMinutes() const { return Minutes; }

private:
    QCheckBox* AutoRecalculate;
    QCheckBox* FormulaAutoUpdate;
    QCheckBox* SkipFormulaCheck;
    QCheckBox* AutoFitColumns;
    QCheckBox* PrintPreviousYear;
    QCheckBox* PrintNoteNumbers;
    QCheckBox* NoInfoUnderNotes;
    QCheckBox* InfoInThousands;
    QCheckBox* ShowWarning;
    QCheckBox* ShowWarningRowDelete;
    QCheckBox* AutoSave;
    QSpinBox* Minutes;
    QGroupBox* DocumentGroups[2] = {}; // of the document's options, disabled without one
};

// Shows the dialog filled from the settings, the document (may be null) and the session options,
// then stores what the user confirmed with "OK"; "Anuluj" stores nothing. The caller acts on the effects
// (repaint, re-layout, mark the document changed).
TOptionsEffects RunOptionsDialog(QWidget* parent, TSettings& settings, TWorkbook* workbook,
                                 TSessionOptions& session);

} // namespace bilvor
