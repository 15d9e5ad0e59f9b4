/*
 * Stores, looks up, replaces and removes entries kept as name + ":" + value by matching the prefix
 * name + ":". The colon keeps "A" from matching an entry of "AB", and the first matching entry in
 * order wins.
 */
#include "editor/document/DocumentVariables.h"

#include "editor/base/Text.h"

#include <algorithm>

namespace bilvor {

std::vector<std::string>::iterator DocumentVariables::Find(const std::string& name) {
    const std::string prefix = name + ":";
    return std::find_if(Entries.begin(), Entries.end(),
                        [&](const std::string& entry) { return StartsWith(entry, prefix); });
}

std::string DocumentVariables::Get(const std::string& name) const {
    const std::string prefix = name + ":";
    for (const auto& entry : Entries)
        if (StartsWith(entry, prefix))
            return entry.substr(prefix.size());
    return kMissing;
}

void DocumentVariables::Set(const std::string& name, const std::string& value) {
    const auto found = Find(name);
    if (found != Entries.end())
        *found = name + ":" + value;
    else
        Entries.push_back(name + ":" + value);
}

bool DocumentVariables::Delete(const std::string& name) {
    // Only the first matching entry is removed, as Set rewrites only the first; any later entry of
    // the same name stays.
    const auto found = Find(name);
    if (found == Entries.end())
        return false;
    Entries.erase(found);
    return true;
}

} // namespace bilvor
