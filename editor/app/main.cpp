#include "editor/shell/StatementKind.h"
#include "editor/shell/ui/QtPorts.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Olvena"));
    QApplication::setApplicationName(QStringLiteral("Bilvor"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bilvor"));
    window.resize(1000, 700);
    window.show();
    return application.exec();
}
