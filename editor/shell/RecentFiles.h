#pragma once

#include "editor/base/TSettingsStore.h"

#include <string>
#include <vector>

namespace bilvor {

// The list of recently used statement files is one list shared by the editor (every kind) and the
// start window, kept in the start window's settings group. Values "RecentlyOpened0" to
// "RecentlyOpened98" hold full paths, most recent first; paths compare exactly (Linux names are
// case-sensitive).
inline constexpr const char* kRecentFilesGroup = "VardexJmikro";
inline constexpr const char* kRecentFilePrefix = "RecentlyOpened";
inline constexpr int kRecentFilesCount = 99;

// The stored paths in order, trimmed, without empty entries and repeats.
std::vector<std::string> ReadRecentFiles(const TSettingsStore& store);

// Puts a path that is not listed yet at the top (a listed one keeps its place), drops every path
// whose file no longer exists, and writes the list back; entries beyond it are removed.
void AddRecentFile(TSettingsStore& store, const std::string& path);

} // namespace bilvor
