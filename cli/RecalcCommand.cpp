#include "cli/RecalcCommand.h"

#include "cli/CliFormulas.h"

namespace bilvor::cli {
namespace {

int RunRecalc(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2)
        return UsageError(RecalcCommand());
    TCliDocument document;
    if (!LoadCliDocument(arguments[0], document))
        return 1;
    TCliFormulas formulas(document);
    // Figures that did not settle are never saved as if they had.
    if (!RecalculateCliDocument(formulas))
        return 1;
    return SaveCliDocument(arguments[1], document) ? DoneExitCode(document) : 1;
}

} // namespace

TCliCommand RecalcCommand() {
    return {"recalc", "recalc IN OUT", RunRecalc};
}

} // namespace bilvor::cli
