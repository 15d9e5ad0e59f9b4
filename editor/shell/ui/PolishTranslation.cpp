/*
 * Loads Qt's Polish translation of its own texts from Qt's translations directory and installs it;
 * on failure the translator is deleted.
 */
#include "editor/shell/ui/PolishTranslation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace bilvor {

void InstallPolishTranslation(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace bilvor
