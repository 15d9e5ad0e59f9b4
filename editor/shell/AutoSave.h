#pragma once

#include "editor/shell/Settings.h"

#include <optional>
#include <string>

namespace bilvor {

// Automatic saving, switched on after a load when "AutoSave" is "tak": the minutes between two
// saves, or nothing when it is off. Closing the document stops it.
std::optional<int> AutoSaveInterval(const TSettings& settings);

// Whether a tick of the automatic save saves now: only a modified document that has a file of its
// own, so that the timer never opens the Save-as dialog or writes a template.
bool ShouldAutoSave(bool documentClean, const std::string& currentFile);

} // namespace bilvor
