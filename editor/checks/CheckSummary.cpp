/*
 * Turns check findings into Polish texts: a one-line summary of errors and warnings, and a
 * question to ask before output when there are errors. Both texts count errors with CountErrors.
 * The question and QuestionBeforeOutputLists both take the named errors from ListedErrors, so they
 * agree on which errors the user sees. CountText chooses the Polish plural form for every count
 * shown.
 */
#include "editor/checks/CheckSummary.h"

#include <algorithm>

namespace bilvor {
namespace {

// The errors a question lists before it says how many more there are.
constexpr int kErrorsListed = 5;

// Polish counts: 1 takes the singular, 2–4 (not 12–14) the plural, the rest the genitive plural.
std::string CountText(int count, const char* one, const char* few, const char* many) {
    // Examples: 1 gives one, 3 and 22 give few, 12 and 21 give many, and 0 gives many ("0
    // błędów"); 101 also gives many, because only exactly 1 takes the singular.
    const int lastTwo = count % 100;
    const int last = count % 10;
    const char* word = count == 1                                                    ? one
                       : last >= 2 && last <= 4 && !(lastTwo >= 12 && lastTwo <= 14) ? few
                                                                                     : many;
    return std::to_string(count) + " " + word;
}

// The errors the question names one by one, in the order of the findings.
std::vector<const TCheckFinding*> ListedErrors(const std::vector<TCheckFinding>& findings) {
    // The pointers point into findings, so the vector must outlive the result.
    std::vector<const TCheckFinding*> listed;
    for (const TCheckFinding& finding : findings)
        if (finding.Severity == ECheckSeverity::Error && static_cast<int>(listed.size()) < kErrorsListed)
            listed.push_back(&finding);
    return listed;
}

} // namespace

std::string ErrorCountText(int errors) {
    return CountText(errors, "błąd", "błędy", "błędów");
}

std::string CheckSummaryText(const std::vector<TCheckFinding>& findings) {
    const int errors = CountErrors(findings);
    // Every finding that is not an error is counted as a warning.
    const int warnings = static_cast<int>(findings.size()) - errors;
    if (findings.empty())
        return "Sprawdzenie sprawozdania nie wykazało błędów ani ostrzeżeń";
    return "Sprawdzenie sprawozdania: " +
           (errors == 0 ? std::string("brak błędów") : ErrorCountText(errors)) + ", " +
           CountText(warnings, "ostrzeżenie", "ostrzeżenia", "ostrzeżeń");
}

std::optional<std::string> QuestionBeforeOutput(const std::vector<TCheckFinding>& findings,
                                                const std::string& output) {
    const int errors = CountErrors(findings);
    // Warnings alone never lead to a question; only errors do.
    if (errors == 0)
        return std::nullopt;
    std::string text = "Sprawdzenie sprawozdania wykazało " + ErrorCountText(errors) + ":\n";
    for (const TCheckFinding* finding : ListedErrors(findings)) {
        const std::string place = FindingPlace(*finding);
        text += "\n" + (place.empty() ? std::string() : place + ": ") + finding->Message;
    }
    // With 7 errors, 5 are listed and the text adds "Pozostałe błędy (2)".
    if (errors > kErrorsListed)
        text += "\nPozostałe błędy (" + std::to_string(errors - kErrorsListed) +
                ") są na liście wyników sprawdzenia.";
    // output is inserted right after "kontynuować" and before the question mark.
    return text + "\n\nCzy mimo to kontynuować " + output + "?";
}

bool QuestionBeforeOutputLists(const std::vector<TCheckFinding>& findings, std::string_view rule) {
    // True only when one of the errors named in the question has this rule; an error beyond the
    // first kErrorsListed does not count.
    const std::vector<const TCheckFinding*> listed = ListedErrors(findings);
    return std::any_of(listed.begin(), listed.end(),
                       [rule](const TCheckFinding* finding) { return finding->Rule == rule; });
}

} // namespace bilvor
