// Writes the statement templates, the example statements and the print-range tables of data/ from the
// structure catalogs there and the description of each kind.
#include "tools/templates/TemplateFiles.h"

#include <iostream>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--data") {
        std::cerr << "usage: bilvor-templates --data DATA_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[2];
    try {
        const auto files = bilvor::tools::GenerateTemplateFiles(folder);
        std::string error;
        if (!bilvor::tools::WriteGeneratedFiles(files, folder, error)) {
            std::cerr << error << '\n';
            return 1;
        }
        for (const auto& file : files)
            std::cout << folder << '/' << file.Name << '\t' << file.Bytes.size() << " bytes\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
