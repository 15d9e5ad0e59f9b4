/*
 * Keeps the shared recent-files list in the settings store. Reading collects the numbered values
 * into a trimmed list without repeats. Adding rereads that list, puts a new path on top, drops
 * paths whose files are gone, and rewrites the numbered values so only the list's entries remain.
 */
#include "editor/shell/RecentFiles.h"

#include "editor/base/Text.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace bilvor {
namespace {

std::string ValueName(int index) {
    return kRecentFilePrefix + std::to_string(index);
}

// The error_code overload returns false instead of throwing, so an unreadable path or a directory
// counts as gone.
bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::vector<std::string> ReadRecentFiles(const TSettingsStore& store) {
    std::vector<std::string> paths;
    for (int n = 0; n < kRecentFilesCount; ++n) {
        std::string path = Trim(store.ReadOr(kRecentFilesGroup, ValueName(n), ""));
        // The first occurrence wins and gaps close up: values 0 empty, 1 "a.xml", 2 "a.xml" read
        // as the single entry "a.xml".
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(std::move(path));
    }
    return paths;
}

void AddRecentFile(TSettingsStore& store, const std::string& path) {
    std::vector<std::string> paths = ReadRecentFiles(store);
    if (std::find(paths.begin(), paths.end(), path) == paths.end())
        paths.insert(paths.begin(), path);
    std::erase_if(paths, [](const std::string& listed) { return !FileExists(listed); });
    if (paths.size() > static_cast<std::size_t>(kRecentFilesCount))
        paths.resize(kRecentFilesCount);
    // Only the listed paths are kept: empty entries would fill the settings file with blank keys. Older
    // versions of the editor kept a hundredth entry, which goes too.
    for (int n = 0; n <= kRecentFilesCount; ++n) {
        const std::string name = ValueName(n);
        const std::optional<std::string> stored = store.Read(kRecentFilesGroup, name);
        if (static_cast<std::size_t>(n) < paths.size()) {
            // Only values that differ are written, so re-adding a path already listed in the same
            // order leaves the stored values untouched.
            if (stored != paths[static_cast<std::size_t>(n)])
                store.Write(kRecentFilesGroup, name, paths[static_cast<std::size_t>(n)]);
        } else if (stored) {
            store.Remove(kRecentFilesGroup, name);
        }
    }
}

} // namespace bilvor
