// Any bytes as a document file: the reader must not crash, and what the writer makes of the result
// must read back without a bad line and be written again byte for byte. (The first save may differ
// from a damaged input: missing records take their defaults there.)

#include "editor/base/Cp1250.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kMaxInput = 20000;
constexpr long long kMaxCells = 200000; // keeps one run short

std::string LoadAndSave(std::string_view text, bool expectClean) {
    bilvor::TWorkbook workbook;
    const bilvor::TReadReport report = bilvor::ReadDocumentText(text, workbook);
    if (expectClean && !report.LineErrors.empty())
        std::abort();
    long long cells = 0;
    for (const auto& sheet : workbook.Sheets)
        cells += static_cast<long long>(sheet->Rows()) * sheet->Columns();
    if (workbook.SheetCount() == 0 || cells > kMaxCells)
        return {};
    bilvor::PrepareLoadedWorkbook(workbook, "4");
    return bilvor::WriteDocumentText(workbook, {104, "Mikro"});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput)
        return 0;
    const std::string text = bilvor::Cp1250ToUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string first = LoadAndSave(text, false);
    if (first.empty())
        return 0;
    const std::string second = LoadAndSave(first, true);
    if (LoadAndSave(second, true) != second)
        std::abort();
    return 0;
}
