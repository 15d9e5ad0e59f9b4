#pragma once

#include <map>
#include <optional>
#include <string>

namespace bilvor {

// Per-user settings: text values in groups (one group per kind key). One store is shared by the
// editor and the launcher.
class TSettingsStore {
public:
    virtual ~TSettingsStore() = default;
    virtual std::optional<std::string> Read(const std::string& group, const std::string& name) const = 0;
    virtual void Write(const std::string& group, const std::string& name, const std::string& value) = 0;
    virtual void Remove(const std::string& group, const std::string& name) = 0;

    std::string ReadOr(const std::string& group, const std::string& name, const std::string& fallback) const {
        auto value = Read(group, name);
        return value ? *value : fallback;
    }
};

// Settings kept in memory: the command-line front end and the tests use it.
class TMemorySettingsStore : public TSettingsStore {
public:
    std::optional<std::string> Read(const std::string& group, const std::string& name) const override {
        auto found = Values.find({group, name});
        if (found == Values.end())
            return std::nullopt;
        return found->second;
    }
    void Write(const std::string& group, const std::string& name, const std::string& value) override {
        Values[{group, name}] = value;
    }
    void Remove(const std::string& group, const std::string& name) override { Values.erase({group, name}); }

    std::map<std::pair<std::string, std::string>, std::string> Values;
};

} // namespace bilvor
