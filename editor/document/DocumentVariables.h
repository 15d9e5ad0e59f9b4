#pragma once

#include <string>
#include <vector>

namespace bilvor {

// Named texts kept in the document, each entry stored as name + ":" + value, in order.
class DocumentVariables {
public:
    static constexpr const char* kMissing = "###";

    // The text after the first ":" of the first entry "name:…", or "###" when there is none.
    std::string Get(const std::string& name) const;
    // Replaces the entry in place, or appends a new one.
    void Set(const std::string& name, const std::string& value);
    // Removes the entry; true when there was one.
    bool Delete(const std::string& name);
    void Clear() { Entries.clear(); }

    // The entries as stored ("name:value").
    std::vector<std::string> Entries;

private:
    std::vector<std::string>::iterator Find(const std::string& name);
};

} // namespace bilvor
