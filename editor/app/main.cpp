/*
 * Starts the editor: builds the application, keeps a TQuitOnSignal alive for the whole run, sets
 * the names and Polish translation, and hands the arguments after the program name, with the
 * program's folder, to the main window. Then it runs the event loop. Running out of memory while
 * building or running the window shows a message and exits with 1.
 */
#include "editor/shell/ui/EditorApplication.h"
#include "editor/shell/ui/MainWindow.h"
#include "editor/shell/ui/PolishTranslation.h"
#include "editor/shell/ui/QtPorts.h"
#include "editor/shell/ui/QuitOnSignal.h"

#include <new>

int main(int argc, char** argv) {
    bilvor::TEditorApplication application(argc, argv);
    const bilvor::TQuitOnSignal quitOnSignal;
    QApplication::setOrganizationName(QStringLiteral("Olvena"));
    QApplication::setApplicationName(QStringLiteral("Bilvor"));
    bilvor::InstallPolishTranslation(application);
    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(bilvor::FromQString(argument));
    bilvor::TQtSettingsStore settings;
    try {
        bilvor::TMainWindow window(settings, std::move(arguments),
                                   bilvor::FromQString(QApplication::applicationDirPath()));
        window.show();
        return application.exec();
    } catch (const std::bad_alloc&) {
        bilvor::ShowOutOfMemory();
        return 1;
    }
}
