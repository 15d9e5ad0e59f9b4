/*
 * Starts the launcher application. It sets the Qt organisation and application names, installs the
 * Polish translation, and builds the Qt-backed settings store, shell and prompts. It hands these,
 * with the edition and the program's folder, to TLauncher and shows TStartWindow over it, opening
 * a statement named as the first argument once the event loop runs.
 */
#include "editor/shell/ui/PolishTranslation.h"
#include "editor/shell/ui/QtPorts.h"
#include "launcher/ui/StartWindow.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Olvena"));
    QApplication::setApplicationName(QStringLiteral("Bilvorstart"));
    bilvor::InstallPolishTranslation(application);
    const bilvor::TEdition& edition = bilvor::MicroEdition();
    QApplication::setApplicationDisplayName(bilvor::ToQString(edition.ProductTitle));

    bilvor::TQtSettingsStore settings;
    bilvor::TQtShell shell;
    bilvor::TQtPrompts prompts;
    bilvor::TLauncher launcher(edition, bilvor::FromQString(QCoreApplication::applicationDirPath()), settings,
                               shell, prompts);
    bilvor::TStartWindow window(launcher, prompts);
    window.show();
    // A statement given on the command line (a file manager passes the file it opens).
    const QStringList arguments = QCoreApplication::arguments();
    // A zero-delay single shot runs the open only after exec() starts and the window is shown;
    // capturing window by reference holds because window lives until main returns.
    if (arguments.size() > 1)
        QTimer::singleShot(0, &window,
                           [&window, path = arguments.at(1)] { window.OpenFromCommandLine(path); });
    return application.exec();
}
