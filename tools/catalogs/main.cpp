// Writes the structure catalogs, the income-tax positions and the PKD list of data/ from the
// official e-Sprawozdanie schemas.
#include "tools/catalogs/DataGenerator.h"

#include <iostream>

namespace {

constexpr const char* kUsage =
    "usage: bilvor-catalogs --definitions FILE --xsd SCHEMA_FOLDER --out DATA_FOLDER\n";

} // namespace

int main(int argc, char** argv) {
    std::string definitionsPath, xsdFolder, outFolder;
    // Arguments are read in pairs: an unknown option skips its value, and a repeated option keeps
    // the last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--definitions")
            definitionsPath = argv[i + 1];
        else if (option == "--xsd")
            xsdFolder = argv[i + 1];
        else if (option == "--out")
            outFolder = argv[i + 1];
    }
    // An even argc leaves an option without a value; for example, "--xsd a --out" gives argc 4.
    // Exit code 2 means wrong usage, and 1 means a failed run.
    if (argc % 2 == 0 || definitionsPath.empty() || xsdFolder.empty() || outFolder.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    std::vector<bilvor::tools::TDataDefinition> definitions;
    std::string error;
    if (!bilvor::tools::ReadDataDefinitions(definitionsPath, definitions, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    const bilvor::tools::TGenerationResult result = bilvor::tools::GenerateDataFiles(definitions, xsdFolder);
    // Files are written only after generation succeeds. The message printed is the generation
    // error when there is one, otherwise the write error.
    if (!result.Ok() || !bilvor::tools::WriteGeneratedFiles(result.Files, outFolder, error)) {
        std::cerr << (result.Ok() ? error : result.Error) << '\n';
        return 1;
    }
    // One report line per written file: its path and its line count.
    for (const auto& file : result.Files)
        std::cout << outFolder << '/' << file.Name << '\t' << file.Lines << " lines\n";
    return 0;
}
