#pragma once

#include <string>
#include <vector>

namespace bilvor::cli {

// One subcommand of bilvor-cli. Run gets the arguments after the subcommand's name and returns the
// exit code: 0 done, 1 the operation failed, 2 wrong usage.
struct TCliCommand {
    const char* Name;
    const char* Usage;
    int (*Run)(const std::vector<std::string>& arguments);
};

// Prints the usage line of a command to stderr and returns 2.
int UsageError(const TCliCommand& command);

} // namespace bilvor::cli
