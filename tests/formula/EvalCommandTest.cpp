/*
 * Runs the built bilvor-cli program's eval command as a child process and checks its exit code,
 * standard output and standard error together. A result is printed with exit code 0 and a comma
 * decimal separator, an engine failure gives 1 with "error: " before the message, and a wrong
 * argument count gives 2 with the usage line.
 */
#include "RunProgram.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// The folder comes from the BILVOR_EDITOR_DIR macro, fixed when the tests are compiled.
const std::string kCli = std::string(BILVOR_EDITOR_DIR) + "/bilvor-cli";

TEST(EvalCommand, PrintsTheValueOrTheEnginesMessage) {
    const struct {
        std::vector<std::string> Arguments;
        int ExitCode;
        const char* Out;
        const char* Err;
    } cases[] = {
        {{"eval", "-2^2 + 1/4"}, 0, "4,25\n", ""},
        {{"eval", "COPY('zażółć', 3, 2) + '!'"}, 0, "żó!\n", ""},
        {{"eval", "'a' - 'b'"}, 1, "", "error: Operator opMinus incompatible with String\n"},
        {{"eval", ""}, 1, "", "error: Unexpected end of factor\n"},
        {{"eval", "1 DIV 0"}, 1, "", "error: Division by zero\n"},
        {{"eval"}, 2, "", "użycie: bilvor-cli eval FORMULA | eval --doc FILE --sheet NAME FORMULA\n"},
        {{"eval", "1", "2"},
         2,
         "",
         "użycie: bilvor-cli eval FORMULA | eval --doc FILE --sheet NAME FORMULA\n"},
    };
    for (const auto& c : cases) {
        const TProgramResult result = RunProgram(kCli, c.Arguments);
        // The formula, or "(none)" when it is missing, labels a failing case.
        const std::string shown = c.Arguments.size() > 1 ? c.Arguments[1] : "(none)";
        EXPECT_EQ(result.ExitCode, c.ExitCode) << shown;
        EXPECT_EQ(result.Out, c.Out) << shown;
        EXPECT_EQ(result.Err, c.Err) << shown;
    }
}

} // namespace
} // namespace bilvor
