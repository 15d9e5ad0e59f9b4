#pragma once

namespace bilvor {

class TDocumentSession;

// Steps of loading, saving and closing that other parts of the editor carry out. Every step does
// nothing until the part that owns it fills it in.
class TDocumentHooks {
public:
    virtual ~TDocumentHooks() = default;
    // Recalculates the whole workbook: after a load (unless creating from last year's file) and
    // before every save.
    virtual void RecalculateWorkbook(TDocumentSession&) {}
    // After a load: visible-sheet state and sheet list, menus, the display of structure symbols.
    virtual void AfterLoad(TDocumentSession&) {}
    // The undo list is emptied by load, save and close.
    virtual void ClearUndo() {}
    // "new": the general data dialog completes the template; true when the user applied answers.
    virtual bool FillNewStatement(TDocumentSession&) { return false; }
    // "create": last year's document is carried into the next period; true when anything was applied.
    virtual bool CreateNextPeriod(TDocumentSession&) { return false; }
    // The document is being closed: timers that work on it stop.
    virtual void DocumentClosing() {}
    // The document went from saved to changed or back: the window marks unsaved changes.
    virtual void CleanChanged(TDocumentSession&) {}
    // The caption changed: it names a file while that file loads, and goes back when the load fails.
    virtual void CaptionChanged(TDocumentSession&) {}
};

} // namespace bilvor
