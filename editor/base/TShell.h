#pragma once

#include <string>
#include <vector>

namespace bilvor {

// Starting programs and opening files. Arguments are passed as a list, never through a shell
// command line, so that paths from outside stay data.
class TShell {
public:
    virtual ~TShell() = default;
    // Starts the program detached; false and the reason in error when it could not be started.
    virtual bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                               std::string& error) = 0;
    // Opens the file with the desktop's default application.
    virtual bool OpenWithDefaultApplication(const std::string& path, std::string& error) = 0;
};

} // namespace bilvor
