#pragma once

#include "editor/base/TPrompts.h"
#include "editor/base/TSettingsStore.h"
#include "editor/shell/DocumentSession.h"
#include "editor/shell/EditorFormulas.h"
#include "editor/shell/FormulaBar.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace bilvor {

// The formula bar above the grid: the selected cell's formula, checked while it is typed, stored
// with OK (Enter) and dropped with Cancel (Escape).
class TFormulaBarWidget : public QWidget {
    Q_OBJECT
public:
    TFormulaBarWidget(TDocumentSession& session, TEditorFormulas& formulas, TPrompts& prompts,
                      TSettingsStore& settings, QWidget* parent = nullptr);

    // The selected cell; none while no document is open.
    void Select(TSheet* sheet, int col, int row);
    void Ok();
    void Cancel();
    // The document goes away: nothing is selected or edited any more.
    void Clear();
    // A read-only bar shows formulas but takes no edit (a locked statement, hiding mode).
    void SetReadOnly(bool readOnly);

    QLineEdit* Editor() const { return Edit; }
    QPushButton* OkButton() const { return OkBtn; }
    QPushButton* CancelButton() const { return CancelBtn; }

signals:
    // An edit ended: the cell it belonged to is selected again; stored tells whether cells changed.
    void Finished(TSheet* sheet, int col, int row, bool stored);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Edited(const QString& text);
    void Show();

    TDocumentSession& Session;
    TPrompts& Prompts;
    TSettingsStore& Settings;
    TFormulaBar Bar;
    QLineEdit* Edit;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    bool ReadOnly = false;
};

} // namespace bilvor
