/*
 * Turns a filed e-Sprawozdanie XML into a saved statement. RunImport checks for exactly two
 * arguments and refuses an output path that names the input file. ImportCliDocument then reads the
 * XML using templates from the program folder, writes the filing's attachments into the output's
 * folder, prints the structure version, variant and kind to stdout and any placement report to
 * stderr. It fills the document's kind, workbook and path, and RunImport saves the result.
 */
#include "cli/ImportCommand.h"

#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/esprawozdanie/XmlStatementReader.h"

#include <filesystem>
#include <iostream>

namespace bilvor::cli {
namespace {

int RunImport(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2)
        return UsageError(ImportCommand());
    const std::string& out = arguments[1];
    // Checked before anything is read, so the import cannot overwrite the XML it reads. This gives
    // exit 2, while failures in reading or saving give 1.
    if (SameFile(arguments[0], out)) {
        std::cerr << "Sprawozdanie nie może zastąpić wczytywanego pliku XML: " << out << "\n";
        return 2;
    }
    TCliDocument document;
    // Attachments go beside OUT: for a relative OUT such as out/s.x, the folder is the absolute
    // path of out under the working folder.
    const std::string folder = std::filesystem::absolute(out).parent_path().string();
    if (!ImportCliDocument(arguments[0], folder, document))
        return 1;
    return SaveCliDocument(out, document) ? 0 : 1;
}

} // namespace

bool ImportCliDocument(const std::string& path, const std::string& attachmentFolder, TCliDocument& document) {
    std::string error;
    std::optional<TXmlImport> imported =
        ReadXmlStatementFile(path, TemplateFolderLoader(ProgramFolder()), error);
    if (!imported) {
        std::cerr << error << "\n";
        return false;
    }
    if (!SaveImportedAttachments(*imported, attachmentFolder, error)) {
        std::cerr << error << "\n";
        return false;
    }
    std::cout << "Wersja struktury " << imported->Version << ", wariant " << imported->Variant
              << ", rodzaj sprawozdania " << imported->StatementKind << "\n";
    // The report goes to stderr only, and the import still returns true.
    if (const std::string report = XmlImportReportText(*imported); !report.empty())
        std::cerr << report << "\n";
    // Small and micro entities on the sheets of other entities are files of kind 1.
    const std::string fileKind =
        imported->StatementKind == "311" || imported->StatementKind == "411" ? "1" : imported->StatementKind;
    // A kind that FindKind does not know leaves a default TKindInfo instead of failing the import.
    document.Kind = FindKind(fileKind).value_or(TKindInfo{});
    // The workbook is moved out of imported, which is not read again.
    document.Workbook = std::move(imported->Workbook);
    document.Path = path;
    return true;
}

TCliCommand ImportCommand() {
    return {"import", "import FILE.xml OUT", RunImport};
}

} // namespace bilvor::cli
