/*
 * Runs one command: the first argument picks a command from AllCommands by exact name, the
 * remaining arguments go to its Run, and Run's result is the exit status. An exception thrown by
 * the command becomes a message on standard error with status 1. A missing or unknown command
 * prints every usage line and returns 2.
 */
#include "cli/CliCommand.h"
#include "cli/Commands.h"
#include "editor/base/SystemError.h"

#include <cstring>
#include <iostream>
#include <new>

namespace bilvor::cli {

int UsageError(const TCliCommand& command) {
    std::cerr << "użycie: bilvor-cli " << command.Usage << "\n";
    return 2;
}

} // namespace bilvor::cli

int main(int argc, char** argv) {
    using namespace bilvor::cli;
    const auto& commands = AllCommands();
    if (argc >= 2) {
        for (const TCliCommand& command : commands) {
            if (std::strcmp(argv[1], command.Name) == 0) {
                try {
                    return command.Run(std::vector<std::string>(argv + 2, argv + argc));
                } catch (const std::bad_alloc&) {
                    std::cerr << bilvor::OutOfMemoryMessage(std::string("wykonać polecenie ") + command.Name)
                              << "\n";
                    return 1;
                } catch (const std::exception& error) {
                    std::cerr << error.what() << "\n";
                    return 1;
                }
            }
        }
    }
    std::cerr << "użycie:\n";
    for (const TCliCommand& command : commands)
        std::cerr << "  bilvor-cli " << command.Usage << "\n";
    return 2;
}
