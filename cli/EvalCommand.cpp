#include "cli/EvalCommand.h"

#include "editor/formula/Expression.h"

#include <iostream>

namespace bilvor::cli {

namespace {

int RunEval(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1)
        return UsageError(EvalCommand());
    try {
        std::cout << ParseExpression(arguments[0])->ReadString() << "\n";
        return 0;
    } catch (const EExpression& error) {
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
}

} // namespace

TCliCommand EvalCommand() {
    return {"eval", "eval FORMULA", RunEval};
}

} // namespace bilvor::cli
