/*
 * Writes a statement's e-Sprawozdanie XML. RunXml reads options in pairs, checks a given variant
 * and structure revision against the known ones, loads the document, and fills export-data fields
 * from --set. It prepares the export input with IN's folder, writes the XML to OUT, and then runs
 * the statement checks, printing their errors as warnings. An unknown option value or field gives
 * exit 2. A failure to load, prepare, write or find the kind gives 1. Check errors after writing
 * leave the exit code to DoneExitCode.
 */
#include "cli/XmlCommand.h"

#include "cli/CliDocument.h"
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/checks/CheckSummary.h"
#include "editor/esprawozdanie/ExportInput.h"
#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/esprawozdanie/XmlDocumentWriter.h"

#include <filesystem>
#include <iostream>

namespace bilvor::cli {
namespace {

int RunXml(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2)
        return UsageError(XmlCommand());
    int variant = 0;
    std::string structure; // the statement's own version unless one is given
    std::vector<std::pair<std::string, std::string>> settings;
    // Every option takes exactly one value, so the arguments after IN and OUT are read two at a
    // time, and an odd count is a usage error.
    for (std::size_t i = 2; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size())
            return UsageError(XmlCommand());
        const std::string& option = arguments[i];
        const std::string& value = arguments[i + 1];
        if (option == "--variant") {
            // The value must parse as an integer and name a known schema variant. Without
            // --variant, 0 is passed to PrepareExport.
            const auto number = ParseInteger(value);
            if (!number || !FindSchemaVariant(static_cast<int>(*number))) {
                std::cerr << "Nieznany wariant sprawozdania " << value << "\n";
                return 2;
            }
            variant = static_cast<int>(*number);
        } else if (option == "--structure") {
            structure = value;
        } else if (option == "--set" && value.find('=') != std::string::npos) {
            settings.emplace_back(value.substr(0, value.find('=')), value.substr(value.find('=') + 1));
        } else {
            return UsageError(XmlCommand());
        }
    }
    // A revision given on the command line is checked before loading and fails with exit 2. A
    // revision taken from the statement is checked after loading and fails with 1.
    if (!structure.empty() && !FindSchemaVersion(structure)) {
        std::cerr << "Nieznana wersja struktury e-sprawozdania " << structure << "\n";
        return 2;
    }
    TCliDocument document;
    if (!LoadCliDocument(arguments[0], document))
        return 1;
    if (structure.empty())
        structure = StatementStructureVersion(document.Workbook);
    const TSchemaVersion* version = FindSchemaVersion(structure);
    if (!version) {
        std::cerr << "Nieznana wersja struktury e-sprawozdania " << structure << "\n";
        return 1;
    }
    // A document whose kind was not found cannot be exported, because PrepareExport and the checks
    // both take the kind.
    if (document.Kind.StatementKind.empty()) {
        std::cerr << "Nie można ustalić rodzaju sprawozdania pliku " << arguments[0] << "\n";
        return 1;
    }
    // Fields change only the loaded copy; IN is not saved.
    for (const auto& [key, value] : settings)
        if (!SetExportDataField(document.Workbook.ExportData, key, value)) {
            std::cerr << "Nieznane pole danych e-sprawozdania: " << key << "\n";
            return 2;
        }
    std::string error;
    // The same folder, the one holding IN, goes to PrepareExport and to the checks as the document
    // folder.
    const std::string folder = std::filesystem::absolute(arguments[0]).parent_path().string();
    const std::optional<TExportInput> input =
        PrepareExport(document.Workbook, document.Kind.StatementKind, variant, folder, error);
    if (!input) {
        std::cerr << error << "\n";
        return 1;
    }
    // Every problem found while writing is listed under one heading, and OUT is not written.
    const TXmlResult xml = WriteXmlDocument(*input, *version);
    if (!xml.Ok()) {
        std::cerr << "Lista błędów\n";
        for (const std::string& message : xml.Errors)
            std::cerr << message << "\n";
        return 1;
    }
    // OUT is written only once the XML is complete and free of errors.
    const TFileResult written = WriteFileAtomically(arguments[1], xml.FileBytes());
    if (!written.Ok()) {
        std::cerr << "Nie można zapisać pliku " << arguments[1] << ": " << written.Error << "\n";
        return 1;
    }
    // The file is written as asked; figures that disagree are told, as the editor tells them before
    // an export, so that nobody files them unawares.
    TCheckOptions checks;
    checks.DocumentFolder = folder;
    const std::vector<TCheckFinding> findings =
        CheckStatement(document.Workbook, document.Kind.StatementKind, checks);
    // Only findings of error severity are counted and listed. The ': ' between place and message
    // appears only when the finding names a sheet.
    if (const int errors = CountErrors(findings); errors > 0) {
        std::cerr << "Ostrzeżenie: sprawdzenie sprawozdania wykazało " << ErrorCountText(errors) << ":\n";
        for (const TCheckFinding& finding : findings)
            if (finding.Severity == ECheckSeverity::Error)
                std::cerr << FindingPlace(finding) << (finding.Sheet.empty() ? "" : ": ") << finding.Message
                          << "\n";
    }
    return DoneExitCode(document);
}

} // namespace

TCliCommand XmlCommand() {
    return {"xml", "xml IN OUT [--variant N] [--structure 1-0|1-2|1-3|w2] [--set RECORD.TAG=VALUE]...",
            RunXml};
}

} // namespace bilvor::cli
