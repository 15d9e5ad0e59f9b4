/*
 * Lists the kinds a user can create, one TAB-separated line each: the kind code, its title, its
 * extension with a leading dot, and a caption built from the kind word.
 */
#include "cli/KindsCommand.h"

#include "editor/document/StatementKind.h"

#include <iostream>

namespace bilvor::cli {

namespace {

int RunKinds(const std::vector<std::string>& arguments) {
    // The command takes no arguments, so any argument is a usage error.
    if (!arguments.empty())
        return UsageError(KindsCommand());
    for (const std::string& kind : UserKinds()) {
        const TKindInfo info = *FindKind(kind);
        std::cout << info.StatementKind << '\t' << info.KindTitle << "\t." << info.Extension << '\t'
                  << "Sprawozdanie finansowe (jednostki " << info.KindWord << ")\n";
    }
    return 0;
}

} // namespace

TCliCommand KindsCommand() {
    return {"kinds", "kinds", RunKinds};
}

} // namespace bilvor::cli
