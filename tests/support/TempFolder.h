#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bilvor {

// A fresh folder under the system's temporary folder, removed with everything in it at the end of
// the test.
class TTempFolder {
public:
    TTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bilvor-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        RootPath = pattern;
    }
    ~TTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(RootPath, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::string& Root() const { return RootPath; }
    std::string Path(const std::string& name) const { return RootPath + "/" + name; }

private:
    std::string RootPath;
};

} // namespace bilvor
