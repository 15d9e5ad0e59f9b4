#pragma once

#include "editor/base/TSettingsStore.h"
#include "editor/shell/DocumentSession.h"

#include <QObject>
#include <QTimer>

namespace bilvor {

// Saves the open document every "AutoSavePeriod" minutes while the setting "AutoSave" is "tak".
// The editor starts it after each load and stops it when the document closes.
class TAutoSaveTimer : public QObject {
    Q_OBJECT
public:
    TAutoSaveTimer(TDocumentSession& session, TSettingsStore& settings, QObject* parent = nullptr);

    // Reads the settings of the session's kind; does nothing when automatic saving is off.
    void Start();
    void Stop() { Timer.stop(); }
    bool IsActive() const { return Timer.isActive(); }
    int IntervalMinutes() const { return Timer.interval() / 60000; }

    // One period has passed: saves a modified document that has a file of its own. A tick that
    // comes while a load runs or a dialog is open waits for the next one, so that a save never
    // runs in the middle of another command.
    void Tick();

private:
    TDocumentSession& Session;
    TSettingsStore& Settings;
    QTimer Timer;
};

} // namespace bilvor
