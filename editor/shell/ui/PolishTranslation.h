#pragma once

class QApplication;

namespace bilvor {

// Makes Qt's own texts (file dialogs, standard buttons) Polish, whatever the machine's locale, as
// every other text of the programs is. Without the translations installed they stay as they are.
void InstallPolishTranslation(QApplication& application);

} // namespace bilvor
