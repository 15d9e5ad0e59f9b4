#pragma once

#include <QApplication>

namespace bilvor {

// The editor's application object. Whatever the user started (opening, saving, recalculating, an
// edit) and ran out of memory ends with a message in Polish instead of ending the program.
class TEditorApplication : public QApplication {
public:
    TEditorApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// Tells the user that the last operation ran out of memory.
void ShowOutOfMemory();

} // namespace bilvor
