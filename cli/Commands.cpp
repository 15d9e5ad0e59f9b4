#include "cli/Commands.h"

#include "cli/EvalCommand.h"
#include "cli/KindsCommand.h"

namespace bilvor::cli {

const std::vector<TCliCommand>& AllCommands() {
    static const std::vector<TCliCommand> commands = {
        KindsCommand(),
        EvalCommand(),
    };
    return commands;
}

} // namespace bilvor::cli
