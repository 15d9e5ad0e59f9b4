/*
 * Reads and writes one kind's values through the shared store under its own group, turning the
 * texts into flags, a bounded period and a default data folder.
 */
#include "editor/shell/Settings.h"

#include "editor/base/Text.h"

#include <algorithm>

namespace bilvor {

std::string TSettings::Read(const std::string& name) const {
    return Store.ReadOr(KindKey, name, "");
}

void TSettings::Write(const std::string& name, const std::string& value) {
    Store.Write(KindKey, name, value);
}

bool TSettings::EsprawozdanieInstructionShown() const {
    return ToLower(Trim(Read(kEsprawozdanieInstructionShown))) == "tak";
}

int TSettings::AutoSavePeriod() const {
    const auto minutes = ParseInteger(Trim(Read(kAutoSavePeriod)));
    if (!minutes)
        return kDefaultAutoSavePeriod;
    // Clamping as long long before narrowing keeps huge numbers from overflowing int: "3" gives 5
    // and "1200" gives 999.
    return static_cast<int>(std::clamp<long long>(*minutes, kMinAutoSavePeriod, kMaxAutoSavePeriod));
}

void TSettings::SetAutoSavePeriod(int minutes) {
    Write(kAutoSavePeriod, std::to_string(std::clamp(minutes, kMinAutoSavePeriod, kMaxAutoSavePeriod)));
}

void TSettings::EnsureDataPath(const std::string& documentsFolder) {
    if (!DataPath().empty())
        return;
    std::string folder = documentsFolder;
    // Trailing slashes go but a lone "/" stays, so "/home/u/Documents/" gives
    // "/home/u/Documents/Sprawozdania".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    Write(kDataPath, folder + "/Sprawozdania");
}

} // namespace bilvor
