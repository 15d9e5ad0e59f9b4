#pragma once

#include "editor/checks/StatementChecks.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// "1 błąd", "2 błędy", "5 błędów", "12 błędów", "22 błędy".
std::string ErrorCountText(int errors);

// The title of the findings list and the hint of the status strip: "Brak błędów", or the count of
// errors and of warnings.
std::string CheckSummaryText(const std::vector<TCheckFinding>& findings);

// The question asked before the statement leaves the program (printing, PDF, Excel, XML) when the
// checks found errors: how many, the first few of them, and whether to go on; nothing without errors.
// output names what is about to be made: "wydruk", "eksport do Excela".
std::optional<std::string> QuestionBeforeOutput(const std::vector<TCheckFinding>& findings,
                                                const std::string& output);
// True when that question lists an error of the rule ("bilans" …), so that whoever answered it has
// read that error already.
bool QuestionBeforeOutputLists(const std::vector<TCheckFinding>& findings, std::string_view rule);

} // namespace bilvor
