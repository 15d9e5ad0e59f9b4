/*
 * Renders a document to PDF along the editor's print path. RunPdf parses the options, loads the
 * document, applies --options to its stored print options, recalculates, and warns on an
 * unbalanced statement. It then starts an offscreen Qt application, which is needed for font
 * metrics. The print queue is prepared on a drawing surface, the page setup from --paper,
 * --orientation and --lpi is applied, sheets are narrowed by --sheets, and the laid-out pages are
 * written to OUT. TRuntimeFolder supplies a temporary XDG runtime folder when none is set. A wrong
 * option value gives exit 2, and a failed load, layout or write gives 1.
 */
#include "cli/PdfCommand.h"

#include "cli/CliFormulas.h"
#include "editor/base/Text.h"
#include "editor/document/BalanceCheck.h"
#include "editor/output/PrintCommand.h"
#include "editor/output/ui/PdfOutput.h"
#include "editor/output/ui/QtFontMetrics.h"

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

namespace bilvor::cli {
namespace {

// Each optional stays empty unless its option appears, so the page setup changes only what was
// asked.
struct TPdfArguments {
    std::string In;
    std::string Out;
    // An empty optional means --sheets was absent and the sheets ticked for printing are used. An
    // empty vector means --sheets was given with only blank names.
    std::optional<std::vector<std::string>> Sheets;
    std::vector<std::pair<std::string, std::string>> Options;
    std::optional<std::string> Paper;
    std::optional<std::string> Orientation;
    std::optional<std::string> Lpi;
};

// Returns nullopt for an unknown argument or for an option that lacks its value, and the caller
// turns this into a usage error. Example: in out --paper A4 --options PrDziel=0
// PrRozmiarCzionki=10 --lpi 6 gives Paper A4, two options and Lpi 6.
std::optional<TPdfArguments> ParsePdfArguments(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2)
        return std::nullopt;
    TPdfArguments parsed{arguments[0], arguments[1], std::nullopt, {}, {}, {}, {}};
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        if (arguments[i] == "--sheets" && i + 1 < arguments.size()) {
            // emplace resets the list, so when --sheets is repeated only the last list counts.
            parsed.Sheets.emplace();
            for (const std::string& name : Split(arguments[++i], ','))
                if (!Trim(name).empty())
                    parsed.Sheets->push_back(Trim(name));
        } else if (arguments[i] == "--paper" && i + 1 < arguments.size()) {
            parsed.Paper = arguments[++i];
        } else if (arguments[i] == "--orientation" && i + 1 < arguments.size()) {
            parsed.Orientation = arguments[++i];
        } else if (arguments[i] == "--lpi" && i + 1 < arguments.size()) {
            parsed.Lpi = arguments[++i];
        } else if (arguments[i] == "--options" && i + 1 < arguments.size()) {
            // Takes each following argument up to the next one that starts with --, so one
            // --options can carry several KEY=VALUE pairs. A pair without = fails the whole parse.
            // The split is at the first =, so A=B=C sets A to B=C.
            for (; i + 1 < arguments.size() && !StartsWith(arguments[i + 1], "--"); ++i) {
                const std::string& setting = arguments[i + 1];
                const std::size_t equals = setting.find('=');
                if (equals == std::string::npos)
                    return std::nullopt;
                parsed.Options.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
            }
        } else {
            return std::nullopt;
        }
    }
    return parsed;
}

// The paper, the orientation of pages without their own and the resolution of the drawing, as
// the print dialog's printer tab sets them. False, with the reason in error, for a wrong value.
bool SetPage(const TPdfArguments& arguments, TDrawingSurface& surface, std::string& error) {
    TPageSetup setup;
    if (arguments.Paper) {
        const TPaperSize* size = FindPaperSize(*arguments.Paper);
        const std::vector<std::string> sides = Split(ToLower(*arguments.Paper), 'x');
        // Reads one side of a WxH paper in millimetres and multiplies it by 100 for the page
        // setup. It returns 0 when the text does not have exactly two parts, is not an integer, or
        // lies outside 50 to 1000. Example: 210x297 gives 21000 and 29700, while 40x297 fails on
        // its first side.
        const auto side = [&](std::size_t i) {
            const long long millimetres = sides.size() == 2 ? ParseInteger(sides[i]).value_or(0) : 0;
            return millimetres >= 50 && millimetres <= 1000 ? static_cast<int>(millimetres) * 100 : 0;
        };
        // A known paper name is tried before the WxH reading, and a match with zero width counts
        // as unknown.
        if (size && size->Width > 0) {
            setup.Paper = size->Name;
        } else if (side(0) > 0 && side(1) > 0) {
            setup.Paper = kCustomPaper;
            setup.CustomWidth = side(0);
            setup.CustomHeight = side(1);
        } else {
            error = "Nieznany rozmiar kartki " + *arguments.Paper +
                    " (A4, A3, Letter… albo SZEROKOŚĆxWYSOKOŚĆ w milimetrach, od 50 do 1000)";
            return false;
        }
    }
    if (arguments.Orientation) {
        if (*arguments.Orientation != "portrait" && *arguments.Orientation != "landscape") {
            error = "Orientacja strony to portrait albo landscape";
            return false;
        }
        setup.Orientation =
            *arguments.Orientation == "landscape" ? EPageOrientation::Landscape : EPageOrientation::Portrait;
    }
    if (arguments.Lpi) {
        const std::optional<long long> lpi = ParseInteger(*arguments.Lpi);
        if (!lpi || *lpi < kMinLpi || *lpi > kMaxLpi) {
            error = "lpi musi być liczbą całkowitą od " + std::to_string(kMinLpi) + " do " +
                    std::to_string(kMaxLpi);
            return false;
        }
        setup.Lpi = static_cast<int>(*lpi);
    }
    // The setup reaches the surface only after all three values pass, so a wrong value leaves the
    // surface as PreparePrint left it.
    ApplyPageSetup(setup, surface);
    // Checked after the setup is applied, because only then are the paper and orientation known. A
    // page with no room gives kNoRoomOnPaper.
    if (!surface.HasRoom()) {
        error = kNoRoomOnPaper;
        return false;
    }
    return true;
}

// Qt wants a private runtime folder and warns on every run without one (a service, su, a CI job);
// a private folder of our own stands in for the run and is removed with it.
class TRuntimeFolder {
public:
    // Does nothing when XDG_RUNTIME_DIR is already set, and Path then stays empty, so the
    // destructor does nothing either.
    TRuntimeFolder() {
        if (std::getenv("XDG_RUNTIME_DIR"))
            return;
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        // Falls back to /tmp when the temporary folder cannot be found. mkdtemp replaces the six X
        // characters with a unique name.
        std::string pattern =
            ((error ? std::filesystem::path("/tmp") : temporary) / "bilvor-runtime-XXXXXX").string();
        // mkdtemp makes the folder with mode 0700, as Qt requires.
        if (::mkdtemp(pattern.data())) {
            // The path is kept and the variable set only when mkdtemp succeeds. On failure, Qt
            // runs without the variable.
            Path = pattern;
            ::setenv("XDG_RUNTIME_DIR", Path.c_str(), 1);
        }
    }
    // Removes the folder together with whatever Qt left in it, then unsets the variable. A failed
    // removal is ignored.
    ~TRuntimeFolder() {
        if (Path.empty())
            return;
        std::error_code error;
        std::filesystem::remove_all(Path, error);
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    // Copying is disabled, so only one object owns the folder and only one removes it.
    TRuntimeFolder(const TRuntimeFolder&) = delete;
    TRuntimeFolder& operator=(const TRuntimeFolder&) = delete;

private:
    std::string Path;
};

int RunPdf(const std::vector<std::string>& arguments) {
    const std::optional<TPdfArguments> parsed = ParsePdfArguments(arguments);
    if (!parsed)
        return UsageError(PdfCommand());
    TCliDocument document;
    if (!LoadCliDocument(parsed->In, document))
        return 1;
    TWorkbook& workbook = document.Workbook;
    std::string error;
    // Print options are applied before recalculation and drawing, and an unknown key or value ends
    // the run with exit 2.
    for (const auto& [key, value] : parsed->Options)
        if (!SetPrintOption(workbook.PrintOptions, key, value, error)) {
            std::cerr << error << "\n";
            return 2;
        }
    TCliFormulas formulas(document);
    // Nothing is printed from amounts that did not recalculate.
    if (!RecalculateCliDocument(formulas)) {
        std::cerr << "Nie zapisano pliku PDF: kwoty sprawozdania nie dają się przeliczyć.\n";
        return 1;
    }
    // The balance check needs a kind, so a document without one skips it. An unbalanced statement
    // only produces a warning, and the PDF is still written.
    if (!document.Kind.StatementKind.empty()) {
        const TBalanceCheck balance = CheckBalance(workbook, document.Kind.StatementKind);
        if (!balance.Balanced())
            std::cerr << "Uwaga: " << Trim(balance.Result()) << "\n";
    }
    // Fonts are measured and drawn by Qt, which needs an application object but no screen.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QGuiApplication keeps references to argc and argv, so both must stay alive as locals while
    // it runs. argv ends with a null pointer.
    int argc = 1;
    char name[] = "bilvor-cli";
    char* argv[] = {name, nullptr};
    // Declared before the application, so it is destroyed after it and the runtime folder outlasts
    // Qt.
    const TRuntimeFolder runtimeFolder;
    QGuiApplication application(argc, argv);
    TQtFontMetrics metrics;
    TDrawingSurface surface(metrics);
    TPrintQueue queue(surface);
    // The queue is prepared first. The page setup and sheet choice then act on it before layout,
    // and they change only this run.
    if (!PreparePrint(workbook, ProgramFolder(), true, queue, surface, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    // A wrong page value gives exit 2, like a wrong print option.
    if (!SetPage(*parsed, surface, error)) {
        std::cerr << error << "\n";
        return 2;
    }
    if (parsed->Sheets && !ChoosePrintedSheets(queue.Jobs, *parsed->Sheets, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    TNullProgress progress;
    // Layout produces the pages. A count of zero means that no sheet was chosen or ticked for
    // printing.
    queue.Layout(progress);
    if (surface.PageCount() == 0) {
        std::cerr << "Nie wybrano żadnego arkusza do wydrukowania.\n";
        return 1;
    }
    // The PDF's document title combines a fixed prefix with the firm name from the general data.
    const std::string title = "Sprawozdanie finansowe – " + workbook.General.Firma;
    if (!WritePdf(surface, parsed->Out, title, error)) {
        std::cerr << "Nie można zapisać pliku " << parsed->Out << ": " << error << "\n";
        return 1;
    }
    return DoneExitCode(document);
}

} // namespace

TCliCommand PdfCommand() {
    return {"pdf",
            "pdf IN OUT [--sheets NAME,...] [--paper NAME|WxH] [--orientation portrait|landscape] [--lpi N] "
            "[--options KEY=VALUE...]",
            RunPdf};
}

} // namespace bilvor::cli
