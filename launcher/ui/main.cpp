#include "editor/shell/ui/QtPorts.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Olvena"));
    QApplication::setApplicationName(QStringLiteral("Bilvorstart"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bilvorstart"));
    window.resize(700, 500);
    window.show();
    return application.exec();
}
