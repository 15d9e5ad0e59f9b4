/*
 * Checks the texts built from check findings: the Polish count of errors, the question asked
 * before printing or exporting while errors remain, and the one-line summary of errors and
 * warnings. Findings come from one helper that varies only severity and row, so every place reads
 * as sheet Aktywa, column D, that row.
 */
#include "editor/checks/CheckSummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bilvor {
namespace {

TEST(CheckSummary, CountsErrorsInPolish) {
    const std::pair<int, const char*> cases[] = {
        {0, "0 błędów"},   {1, "1 błąd"},     {2, "2 błędy"},   {4, "4 błędy"},      {5, "5 błędów"},
        {12, "12 błędów"}, {14, "14 błędów"}, {22, "22 błędy"}, {111, "111 błędów"}, {104, "104 błędy"}};
    // The noun form follows the last digits: 1 takes one form; 2 to 4, also ending 22 and 104,
    // take a second; 0, 5, 12, 14 and 111 take the third, because a teen ending overrides the last
    // digit.
    for (const auto& [count, text] : cases)
        EXPECT_EQ(ErrorCountText(count), text) << count;
}

TCheckFinding Finding(ECheckSeverity severity, int row) {
    TCheckFinding finding;
    finding.Severity = severity;
    finding.Rule = "suma";
    finding.Sheet = "Aktywa";
    // Column 4 is reported as letter D, so this finding's place reads "Aktywa!D" and the row, as
    // in the expected question below.
    finding.Col = 4;
    finding.Row = row;
    finding.Message = "Wiersz " + std::to_string(row) + ".";
    return finding;
}

TEST(CheckSummary, TheQuestionBeforeOutputListsTheFirstErrorsOnly) {
    // A warning alone gives no question, so only errors lead to asking.
    EXPECT_FALSE(QuestionBeforeOutput({Finding(ECheckSeverity::Warning, 5)}, "wydruk"));
    std::vector<TCheckFinding> findings = {Finding(ECheckSeverity::Warning, 4)};
    for (int row = 5; row < 12; ++row)
        findings.push_back(Finding(ECheckSeverity::Error, row));
    const std::optional<std::string> question = QuestionBeforeOutput(findings, "eksport do Excela");
    ASSERT_TRUE(question);
    // Seven errors at rows 5 to 11: the first five are listed with their places, and the remaining
    // 7 - 5 = 2 are referred to the results list; the warning at row 4 is neither listed nor
    // counted as an error.
    EXPECT_EQ(*question,
              "Sprawdzenie sprawozdania wykazało 7 błędów:\n"
              "\nAktywa!D5: Wiersz 5.\nAktywa!D6: Wiersz 6.\nAktywa!D7: Wiersz 7.\nAktywa!D8: Wiersz 8."
              "\nAktywa!D9: Wiersz 9.\nPozostałe błędy (2) są na liście wyników sprawdzenia."
              "\n\nCzy mimo to kontynuować eksport do Excela?");
    EXPECT_EQ(CheckSummaryText(findings), "Sprawdzenie sprawozdania: 7 błędów, 1 ostrzeżenie");
}

// Printing warns of an imbalance only when the question before it has not listed it already.
TEST(CheckSummary, TheQuestionListsARuleOnlyAmongItsFirstErrors) {
    const auto balance = [](ECheckSeverity severity) {
        TCheckFinding finding = Finding(severity, 30);
        finding.Rule = "bilans";
        return finding;
    };
    // Puts count errors at rows 5 onwards before the last finding, so a last error stands at
    // position count + 1; with count 4 it is the fifth and still listed, with count 5 the sixth
    // and not.
    const auto errorsBefore = [&](int count, TCheckFinding last) {
        std::vector<TCheckFinding> findings;
        for (int row = 5; row < 5 + count; ++row)
            findings.push_back(Finding(ECheckSeverity::Error, row));
        findings.push_back(last);
        return findings;
    };
    const struct {
        const char* Name;
        std::vector<TCheckFinding> Findings;
        bool Listed;
    } cases[] = {
        {"alone", {balance(ECheckSeverity::Error)}, true},
        {"fifth error", errorsBefore(4, balance(ECheckSeverity::Error)), true},
        {"sixth error, left to the list", errorsBefore(5, balance(ECheckSeverity::Error)), false},
        {"a warning is never listed", errorsBefore(0, balance(ECheckSeverity::Warning)), false},
        {"other errors only", errorsBefore(2, Finding(ECheckSeverity::Error, 9)), false},
        {"no findings", {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuestionBeforeOutputLists(c.Findings, "bilans"), c.Listed) << c.Name;
        // Whatever it says is listed is in the question's text.
        const auto question = QuestionBeforeOutput(c.Findings, "wydruk");
        // A rule counts as listed exactly when its finding's place, D30, appears in the question's
        // text.
        EXPECT_EQ(question && question->find("Aktywa!D30") != std::string::npos, c.Listed) << c.Name;
    }
}

} // namespace
} // namespace bilvor
