/*
 * Loads IN and saves it to OUT with nothing recalculated. A failed load or save gives exit 1;
 * otherwise DoneExitCode decides.
 */
#include "cli/ResaveCommand.h"

#include "cli/CliDocument.h"

namespace bilvor::cli {
namespace {

int RunResave(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2)
        return UsageError(ResaveCommand());
    TCliDocument document;
    // Thanks to short-circuit evaluation, the save is not attempted when the load fails.
    if (!LoadCliDocument(arguments[0], document) || !SaveCliDocument(arguments[1], document))
        return 1;
    return DoneExitCode(document);
}

} // namespace

TCliCommand ResaveCommand() {
    return {"resave", "resave IN OUT", RunResave};
}

} // namespace bilvor::cli
