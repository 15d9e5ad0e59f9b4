// Load and save of a large statement: 60 sheets of 200 rows and 12 columns with texts, amounts and
// formulas. Budgets on the reference machine: load 150 ms, save 100 ms (whole operations, from and
// to a file).

#include "editor/base/FileIo.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace bilvor {
namespace {

constexpr int kSheets = 60;
constexpr int kRows = 200;
constexpr int kColumns = 12;
const TDocumentHeader kHeader{104, "Duze2016"};

TWorkbook GenerateWorkbook() {
    TWorkbook wb;
    for (int s = 0; s < kSheets; ++s) {
        TSheet& sheet = wb.AddSheet(s == 0 ? "Aktywa" : "nota_" + std::to_string(s));
        sheet.SetColumns(kColumns);
        sheet.SetRows(kRows);
        for (int c = 2; c < kColumns - 1; ++c)
            sheet.Props(c, 1).ColType = c == 2 ? 't' : '$';
        for (int r = 2; r < kRows; ++r) {
            TCellProps& label = sheet.Props(2, r);
            label.Text1 = "Należności z tytułu dostaw i usług, pozycja " + std::to_string(r);
            label.Text2 = "Trade receivables, item " + std::to_string(r);
            label.Indent = r % 4;
            label.JPKsymb = "Aktywa_B_II_" + std::to_string(r);
            label.Left.Width = 1;
            for (int c = 3; c < kColumns - 1; ++c) {
                TCellProps& amount = sheet.Props(c, r);
                amount.CellFormat = 1;
                amount.Val = std::to_string(r * 100 + c);
                sheet.Cell(c, r).Text = std::to_string(r) + "," + std::to_string(c % 100);
                if (r % 3 == 0)
                    amount.Formula = "=RANGE('" + sheet.Name + "!" + ColumnLetters(c) +
                                     std::to_string(r - 1) + "')+RANGE('" + sheet.Name + "!" +
                                     ColumnLetters(c) + std::to_string(r - 2) + "')";
                else {
                    amount.Editable = true;
                    amount.CellColor = kColourWhite;
                }
            }
        }
    }
    wb.PrepareSheets();
    return wb;
}

struct TFixture {
    std::string Folder;
    std::string Path;
    std::string Bytes;
    TWorkbook Workbook;

    TFixture() : Workbook(GenerateWorkbook()) {
        Folder = (std::filesystem::temp_directory_path() / "bilvor-bench").string();
        std::filesystem::create_directories(Folder);
        Path = Folder + "/duzy.spfg1";
        Bytes = EncodeDocumentText(WriteDocumentText(Workbook, kHeader)).Bytes;
        WriteFileAtomically(Path, Bytes);
    }
    ~TFixture() {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
};

TFixture& Fixture() {
    static TFixture fixture;
    return fixture;
}

void Describe(benchmark::State& state, const char* budget) {
    state.counters["file_MB"] = static_cast<double>(Fixture().Bytes.size()) / 1e6;
    state.SetLabel(std::string(budget) + ", " + std::to_string(kSheets) + " sheets x " +
                   std::to_string(kRows) + " rows x " + std::to_string(kColumns) + " columns");
}

void BM_LoadDocument(benchmark::State& state) {
    for (auto _ : state) {
        auto wb = std::make_unique<TWorkbook>();
        const TLoadResult result = LoadDocumentFile(Fixture().Path, *wb);
        PrepareLoadedWorkbook(*wb, "1");
        if (!result.Ok() || wb->SheetCount() != kSheets)
            state.SkipWithError("the generated document did not load");
        // Releasing the document belongs to closing it, not to the load.
        state.PauseTiming();
        wb.reset();
        state.ResumeTiming();
    }
    Describe(state, "budget 150 ms");
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

void BM_SaveDocument(benchmark::State& state) {
    const std::string path = Fixture().Folder + "/zapis.spfg1";
    for (auto _ : state) {
        const TEncodedDocument encoded = EncodeDocumentText(WriteDocumentText(Fixture().Workbook, kHeader));
        if (!encoded.Ok() || !WriteFileAtomically(path, encoded.Bytes, ReplaceExtension(path, ".BAK")).Ok())
            state.SkipWithError("the document could not be saved");
    }
    Describe(state, "budget 100 ms");
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

// The disk's share of a save: writing the bytes to a temporary file, flushing it to the disk and
// putting it in place.
void BM_WriteFileAtomically(benchmark::State& state) {
    const std::string path = Fixture().Folder + "/dysk.spfg1";
    for (auto _ : state)
        if (!WriteFileAtomically(path, Fixture().Bytes, ReplaceExtension(path, ".BAK")).Ok())
            state.SkipWithError("the file could not be written");
    Describe(state, "part of the save budget");
}
BENCHMARK(BM_WriteFileAtomically)->Unit(benchmark::kMillisecond);

// The parts of a save without the disk: building the text and encoding it.
void BM_WriteDocumentText(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeDocumentText(WriteDocumentText(Fixture().Workbook, kHeader)));
    Describe(state, "part of the save budget");
}
BENCHMARK(BM_WriteDocumentText)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bilvor

BENCHMARK_MAIN();
