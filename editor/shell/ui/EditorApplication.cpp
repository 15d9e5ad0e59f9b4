/*
 * Catches std::bad_alloc thrown while any event is delivered, shows the out-of-memory message
 * instead and reports the event as unhandled; other exceptions pass through.
 */
#include "editor/shell/ui/EditorApplication.h"

#include "editor/base/SystemError.h"
#include "editor/shell/ui/QtPorts.h"

#include <QMessageBox>

#include <new>

namespace bilvor {

bool TEditorApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        ShowOutOfMemory();
        return false;
    }
}

void ShowOutOfMemory() {
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(),
                          ToQString(OutOfMemoryMessage("dokończyć ostatnią czynność")));
}

} // namespace bilvor
