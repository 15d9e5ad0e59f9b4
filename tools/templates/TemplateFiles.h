#pragma once

#include "tools/catalogs/DataGenerator.h"

#include <string>
#include <vector>

namespace bilvor::tools {

// Every file the template generator writes into the data folder: the four templates, the example
// statements under "examples/" and the two print-range tables. The catalogs of dataFolder are read;
// the same catalogs always give the same bytes. Throws std::runtime_error on inconsistent input.
std::vector<TGeneratedFile> GenerateTemplateFiles(const std::string& dataFolder);

} // namespace bilvor::tools
