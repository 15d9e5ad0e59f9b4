/*
 * Drives automatic saving from a QTimer: Start reads the kind's period, and each timeout asks the
 * session whether a save is due.
 */
#include "editor/shell/ui/AutoSaveTimer.h"

#include "editor/shell/AutoSave.h"

#include <QApplication>

namespace bilvor {

TAutoSaveTimer::TAutoSaveTimer(TDocumentSession& session, TSettingsStore& settings, QObject* parent)
    : QObject(parent), Session(session), Settings(settings) {
    connect(&Timer, &QTimer::timeout, this, &TAutoSaveTimer::Tick);
}

void TAutoSaveTimer::Start() {
    // Stopped first so a restart never keeps an old period; a 15-minute period starts the timer at
    // 900000 ms.
    Timer.stop();
    if (Session.Kind().KindKey.empty())
        return;
    if (const auto minutes = AutoSaveInterval(TSettings(Settings, Session.Kind().KindKey)))
        Timer.start(*minutes * 60000);
}

void TAutoSaveTimer::Tick() {
    if (Session.Loading() || QApplication::activeModalWidget())
        return;
    if (Session.AutoSaveAllowed() && ShouldAutoSave(Session.DocumentClean(), Session.CurrentFile()))
        Session.Save();
}

} // namespace bilvor
