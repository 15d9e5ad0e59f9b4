#pragma once

#include "editor/editing/CellFormatting.h"

#include <QDialog>
#include <QObject>
#include <functional>
#include <optional>

class QButtonGroup;
class QKeyEvent;
class QPlainTextEdit;

namespace bilvor {

// The sheet a command acts on and its selected rectangle, as they are at the moment of the command.
struct TFormatTarget {
    TSheet* Sheet = nullptr;
    TCellSelection Selection;
};

// "Formatowanie": a tool window beside the main window that formats the selection of the sheet shown.
class TFormatPalette : public QDialog {
    Q_OBJECT
public:
    using TTargetSource = std::function<std::optional<TFormatTarget>()>;
    TFormatPalette(TCellFormatting& formatting, TTargetSource target, QWidget* parent = nullptr);

    // Runs a command on the current target and reports what it did.
    void Run(const std::function<TFormatResult(TCellFormatting&, TSheet&, const TCellSelection&)>& command);

signals:
    // A command changed cells of the sheet: repaint it; modified says whether to mark the document.
    void Formatted(TSheet* sheet, bool modified);
    void Shown();
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TCellFormatting& Formatting;
    TTargetSource Target;
    QButtonGroup* LineKinds;
};

// "Edytor komórki": the text of a cell in a larger window; Ctrl+Enter is "OK", Escape "Anuluj".
class TCellTextWindow : public QDialog {
    Q_OBJECT
public:
    explicit TCellTextWindow(QWidget* parent = nullptr);
    // Shows the text modally (CR LF line breaks); the edited text on "OK", nothing on "Anuluj".
    std::optional<std::string> Run(const std::string& text);
    QPlainTextEdit* TextArea() const { return Text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* Text;
};

// The keys of the sheets: they act while a sheet or its cell editor has the keyboard focus, before
// the menus' shortcuts do.
enum class ESheetKey { Centre, Right, Left, Bold, EditOrSelect, NoteWidth, TextWidth };

class TSheetKeys : public QObject {
    Q_OBJECT
public:
    // inSheet tells whether a widget is a sheet or lies within one.
    TSheetKeys(std::function<bool(const QWidget*)> inSheet, QObject* parent = nullptr);
    static std::optional<ESheetKey> KeyOf(const QKeyEvent& event);

signals:
    void Pressed(ESheetKey key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(const QWidget*)> InSheet;
};

} // namespace bilvor
