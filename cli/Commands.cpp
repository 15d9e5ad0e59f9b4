#include "cli/Commands.h"

#include "cli/KindsCommand.h"

namespace bilvor::cli {

const std::vector<TCliCommand>& AllCommands() {
    static const std::vector<TCliCommand> commands = {
        KindsCommand(),
    };
    return commands;
}

} // namespace bilvor::cli
