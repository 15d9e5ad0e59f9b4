#pragma once

#include <QObject>

class QSocketNotifier;

namespace bilvor {

// Turns SIGTERM, SIGINT and SIGHUP (a session ending, Ctrl+C, a closed terminal) into an ordinary
// end of the event loop, so that the editor ends without questions and its destructors remove the
// lock of the open statement. The handler only writes a byte into a pipe; everything else runs in
// the event loop. One object per program.
class TQuitOnSignal : public QObject {
public:
    explicit TQuitOnSignal(QObject* parent = nullptr);
    ~TQuitOnSignal() override;
    TQuitOnSignal(const TQuitOnSignal&) = delete;
    TQuitOnSignal& operator=(const TQuitOnSignal&) = delete;

private:
    void Received();

    QSocketNotifier* Notifier = nullptr;
};

} // namespace bilvor
