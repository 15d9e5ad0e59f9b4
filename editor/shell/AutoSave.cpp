/*
 * Decides whether the editor saves by itself and how often, from the settings and from the state
 * of the open document.
 */
#include "editor/shell/AutoSave.h"

#include "editor/document/StatementKind.h"

namespace bilvor {

std::optional<int> AutoSaveInterval(const TSettings& settings) {
    if (!settings.AutoSave())
        return std::nullopt;
    return settings.AutoSavePeriod();
}

bool ShouldAutoSave(bool documentClean, const std::string& currentFile) {
    return !documentClean && !currentFile.empty() && !IsTemplateFileName(currentFile);
}

} // namespace bilvor
