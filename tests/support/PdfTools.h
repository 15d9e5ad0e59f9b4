#pragma once

#include "RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace bilvor {

// A PDF tool of poppler-utils or qpdf; the test fails, naming the package, when it is missing.
inline TProgramResult PdfTool(const std::string& name, const std::vector<std::string>& arguments) {
    const std::string path = "/usr/bin/" + name;
    if (!std::filesystem::exists(path))
        ADD_FAILURE() << path << " is missing: install poppler-utils and qpdf (./test does)";
    return RunProgram(path, arguments);
}

// The page count pdfinfo reads; 0 when it reads none.
inline int PdfPageCount(const std::string& pdf) {
    std::istringstream info(PdfTool("pdfinfo", {pdf}).Out);
    for (std::string line; std::getline(info, line);)
        if (line.rfind("Pages:", 0) == 0)
            return std::stoi(line.substr(6));
    return 0;
}

} // namespace bilvor
