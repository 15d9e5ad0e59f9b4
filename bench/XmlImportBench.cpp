// A filed statement read into the editor: the kind-1 example written in 1-3 with a 1.5 MB attachment
// (about 2 MB of XML), read from its bytes into the kind's template, recalculated and checked against
// its filed totals. Budget on the reference machine: 100 ms.
#include "bench/ScaledStatement.h"

#include "editor/base/FileIo.h"
#include "editor/document/DocumentReader.h"
#include "editor/esprawozdanie/ExportInput.h"
#include "editor/esprawozdanie/XmlDocumentWriter.h"
#include "editor/esprawozdanie/XmlStatementReader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace bilvor::bench {
namespace {

// The filing, its attachment written into a temporary folder that is removed again.
std::string FilingWithAttachment(std::size_t attachmentBytes, std::string& error) {
    TWorkbook book;
    if (!LoadDocumentFile(KindOneExamplePath(), book).Ok()) {
        error = "the kind-1 example cannot be read";
        return {};
    }
    PrepareLoadedWorkbook(book, "1");
    const std::string folder = FolderOf(KindOneExamplePath());
    std::optional<TExportInput> input = PrepareExport(book, "1", 0, folder, error);
    if (!input)
        return {};
    const std::filesystem::path temp = std::filesystem::temp_directory_path() / "bilvor-xml-import-bench";
    std::filesystem::create_directories(temp);
    std::string bytes(attachmentBytes, '\0');
    std::mt19937 random(7);
    for (char& c : bytes)
        c = static_cast<char>(random());
    const std::string attachment = (temp / "sprawozdanie_zarzadu.pdf").string();
    if (!WriteFileAtomically(attachment, bytes).Ok()) {
        error = "the attachment cannot be written";
        return {};
    }
    input->Data.Nip = "5260250274";
    input->Data.Attachments.push_back({"Sprawozdanie z działalności", attachment});
    const TXmlResult xml = WriteXmlDocument(*input, *FindSchemaVersion("1-3"));
    std::filesystem::remove_all(temp);
    if (!xml.Ok()) {
        error = xml.Errors.front();
        return {};
    }
    return xml.FileBytes();
}

void BM_ImportFilingWithAttachment(benchmark::State& state) {
    std::string error;
    const std::string filing = FilingWithAttachment(1'500'000, error);
    if (filing.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const TTemplateLoader loader = TemplateFolderLoader(FolderOf(FolderOf(KindOneExamplePath())));
    std::size_t reported = 0;
    for (auto _ : state) {
        const std::optional<TXmlImport> imported = ReadXmlStatement(filing, loader, error);
        if (!imported || imported->Attachments.size() != 2) {
            state.SkipWithError(imported ? "an attachment was lost" : error.c_str());
            return;
        }
        reported = imported->Report.size();
        benchmark::DoNotOptimize(imported->Workbook.SheetCount());
    }
    state.counters["xml_MB"] = static_cast<double>(filing.size()) / 1e6;
    state.counters["reported"] = static_cast<double>(reported);
    state.counters["budget_ms"] = 100;
}
BENCHMARK(BM_ImportFilingWithAttachment)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bilvor::bench

BENCHMARK_MAIN();
