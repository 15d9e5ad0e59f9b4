#include "cli/Commands.h"

#include "cli/CreateCommand.h"
#include "cli/EvalCommand.h"
#include "cli/GetCommand.h"
#include "cli/InfoCommand.h"
#include "cli/KindsCommand.h"
#include "cli/NewCommand.h"
#include "cli/RecalcCommand.h"
#include "cli/ResaveCommand.h"

namespace bilvor::cli {

const std::vector<TCliCommand>& AllCommands() {
    static const std::vector<TCliCommand> commands = {
        KindsCommand(), InfoCommand(),   ResaveCommand(), EvalCommand(),
        GetCommand(),   RecalcCommand(), NewCommand(),    CreateCommand(),
    };
    return commands;
}

} // namespace bilvor::cli
