/*
 * Runs the statement checks on one stored document and prints what they find, for people or for
 * scripts. RunCheck reads the arguments and loads the document. It can also load last year's file,
 * which must be of the same kind, and pass its workbook to CheckStatement through TCheckOptions.
 * The findings then go to one of three printers: plain text, tab-separated or JSON. The helpers
 * above the printers turn amounts in hundredths into decimals and keep text from breaking a TSV
 * record or a JSON string. Any finding of error severity makes the exit code 1.
 */
#include "cli/CheckCommand.h"

#include "cli/CliDocument.h"
#include "editor/checks/StatementChecks.h"

#include <filesystem>
#include <iostream>

namespace bilvor::cli {
namespace {

enum class EFormat { Text, Tsv, Json };

// Every severity other than Error is printed as a warning, and the summary counts match this:
// warnings are all findings minus errors.
const char* SeverityText(ECheckSeverity severity) {
    return severity == ECheckSeverity::Error ? "błąd" : "ostrzeżenie";
}

// Hundredths as a decimal with a point, for scripts: -1234.05.
std::string Decimal(long long hundredths) {
    // The magnitude is negated in unsigned arithmetic, so even the most negative long long has a
    // defined magnitude. Example: -123405 gives magnitude 123405, remainder 5 padded to "05",
    // quotient 1234, so the result is "-1234.05".
    const bool negative = hundredths < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(hundredths)
                                                  : static_cast<unsigned long long>(hundredths);
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2)
        fraction.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

// The text of an absent value is chosen by the caller: an empty field for TSV and a bare null for
// JSON. Present values are never quoted, so they stay JSON numbers.
std::string Optional(const std::optional<long long>& hundredths, const char* none) {
    return hundredths ? Decimal(*hundredths) : none;
}

// Tabs and line breaks would split a record of the tab-separated output.
std::string OneField(const std::string& text) {
    std::string field = text;
    for (char& c : field)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return field;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char* kHex = "0123456789abcdef";
            out += "\\u00";
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void PrintText(const std::string& path, const std::vector<TCheckFinding>& findings) {
    for (const TCheckFinding& finding : findings) {
        // An empty place leaves out the space before the colon, so a finding tied to no cell
        // prints as "severity [rule]: message".
        const std::string place = FindingPlace(finding);
        std::cout << SeverityText(finding.Severity) << " [" << finding.Rule << "]"
                  << (place.empty() ? "" : " " + place) << ": " << finding.Message << "\n";
    }
    const int errors = CountErrors(findings);
    std::cout << path << ": błędy: " << errors << ", ostrzeżenia: " << findings.size() - errors << "\n";
}

void PrintTsv(const std::string& path, const std::vector<TCheckFinding>& findings) {
    // The header row always comes first, even when there are no findings.
    std::cout << "plik\tstopień\treguła\tarkusz\tkomórka\tkwota\tpowinno być\tróżnica\topis\n";
    for (const TCheckFinding& finding : findings) {
        const std::string place = FindingPlace(finding);
        // The cell column drops the first Sheet.size()+1 characters of the place, which is the
        // sheet name plus one separator when the place begins with them. A place shorter than that
        // gives an empty cell. The difference is written only when both the figure and the
        // expected amount are present.
        std::cout << OneField(path) << '\t' << SeverityText(finding.Severity) << '\t' << finding.Rule << '\t'
                  << OneField(finding.Sheet) << '\t'
                  << place.substr(std::min(place.size(), finding.Sheet.size() + 1)) << '\t'
                  << Optional(finding.Figure, "") << '\t' << Optional(finding.Expected, "") << '\t'
                  << (finding.Figure && finding.Expected ? Decimal(finding.Difference()) : "") << '\t'
                  << OneField(finding.Message) << "\n";
    }
}

void PrintJson(const std::string& path, const std::vector<TCheckFinding>& findings) {
    const int errors = CountErrors(findings);
    std::cout << "{\"file\": " << JsonString(path) << ", \"errors\": " << errors
              << ", \"warnings\": " << findings.size() - errors << ", \"findings\": [";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const TCheckFinding& finding = findings[i];
        const std::string place = FindingPlace(finding);
        // Records after the first are preceded by a comma and a new line. With no findings, the
        // array closes on the same line as "[".
        std::cout << (i ? ",\n  " : "\n  ") << "{\"severity\": \""
                  << (finding.Severity == ECheckSeverity::Error ? "error" : "warning")
                  << "\", \"rule\": " << JsonString(finding.Rule)
                  << ", \"sheet\": " << JsonString(finding.Sheet) << ", \"cell\": "
                  << JsonString(place.substr(std::min(place.size(), finding.Sheet.size() + 1)))
                  << ", \"figure\": " << Optional(finding.Figure, "null")
                  << ", \"expected\": " << Optional(finding.Expected, "null") << ", \"difference\": "
                  << (finding.Figure && finding.Expected ? Decimal(finding.Difference()) : "null")
                  << ", \"message\": " << JsonString(finding.Message) << "}";
    }
    std::cout << (findings.empty() ? "]}\n" : "\n]}\n");
}

int RunCheck(const std::vector<std::string>& arguments) {
    std::string path, lastYearPath;
    EFormat format = EFormat::Text;
    // Arguments may come in any order. --last-year is taken only once, and --format may repeat,
    // with the last one applying. A flag with no value after it, a second path, or any other "--"
    // word is a usage error.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--last-year" && hasValue && lastYearPath.empty()) {
            lastYearPath = arguments[++i];
        } else if (argument == "--format" && hasValue) {
            const std::string& name = arguments[++i];
            if (name == "text")
                format = EFormat::Text;
            else if (name == "tsv")
                format = EFormat::Tsv;
            else if (name == "json")
                format = EFormat::Json;
            else
                return UsageError(CheckCommand());
        } else if (path.empty() && !argument.starts_with("--")) {
            path = argument;
        } else {
            return UsageError(CheckCommand());
        }
    }
    if (path.empty())
        return UsageError(CheckCommand());
    TCliDocument document;
    if (!LoadCliDocument(path, document))
        return 1;
    // lastYear is declared at function scope because options.LastYear keeps a pointer to its
    // workbook until CheckStatement returns.
    TCliDocument lastYear;
    TCheckOptions options;
    // The folder is the absolute parent of the document's path, so a relative path such as "a.dat"
    // resolves against the working directory.
    options.DocumentFolder = std::filesystem::absolute(path).parent_path().string();
    if (!lastYearPath.empty()) {
        if (!LoadCliDocument(lastYearPath, lastYear))
            return 1;
        if (lastYear.Kind.StatementKind != document.Kind.StatementKind) {
            std::cerr << "Plik " << lastYearPath << " nie jest sprawozdaniem rodzaju "
                      << document.Kind.StatementKind << "\n";
            return 1;
        }
        options.LastYear = &lastYear.Workbook;
    }
    const std::vector<TCheckFinding> findings =
        CheckStatement(document.Workbook, document.Kind.StatementKind, options);
    if (format == EFormat::Tsv)
        PrintTsv(path, findings);
    else if (format == EFormat::Json)
        PrintJson(path, findings);
    else
        PrintText(path, findings);
    // Errors decide the exit code before skipped lines do. If there are no errors, DoneExitCode
    // returns 3 when the input had bad lines and 0 otherwise.
    return CountErrors(findings) > 0 ? 1 : DoneExitCode(document);
}

} // namespace

TCliCommand CheckCommand() {
    return {"check", "check FILE [--last-year FILE] [--format text|tsv|json]", RunCheck};
}

} // namespace bilvor::cli
