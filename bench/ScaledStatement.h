#pragma once

// Generated statements for the benchmarks and for the comparisons of whole workbooks:
// - the kind-1 example copied N times: every sheet once more under a new name, the references of
//   each copy pointing at its own copies, so that references, dependents and sheet lookups grow with
//   the document as they do in a real statement of that size;
// - the chain document: 40 sheets of running totals, window sums and a total carried from sheet to
//   sheet (10 050 formulas), read by the recalculation and file benchmarks.

#include "editor/base/TClock.h"
#include "editor/base/TPrompts.h"
#include "editor/document/Workbook.h"

#include <stdexcept>
#include <string>

namespace bilvor::bench {

// Prompts of a run without a user: a message is a fault of the generated document.
class TSilentPrompts : public TPrompts {
public:
    void Message(const std::string&, const std::string& text, EIcon) override {
        throw std::runtime_error(text);
    }
    EAnswer Ask(const std::string&, const std::string&, EButtons, EAnswer answer, EIcon) override {
        return answer;
    }
    std::optional<std::string> ChooseOpenFile(const TFileDialog&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const TFileDialog&) override { return std::nullopt; }
};

// The kind-1 example of the source tree.
std::string KindOneExamplePath();

// Name of the k-th copy of a sheet; copy 0 keeps the name.
std::string CopyName(const std::string& name, int copy);

// The example statement loaded and prepared as the editor does, then every sheet copied copies - 1
// more times. Throws std::runtime_error when the example cannot be read.
TWorkbook ScaledStatement(int copies);

// Layout of the chain document.
namespace chain {
constexpr int kSheets = 40;
constexpr int kFirstRow = 5;
constexpr int kRowsPerSheet = 125; // two formulas a row: 250 a sheet
constexpr int kAmountCol = 3;      // C: amounts typed by the user
constexpr int kRunningCol = 4;     // D: running total, each row reads the one above
constexpr int kSumCol = 5;         // E: SUM over the last ten amounts
constexpr int kReaderCol = 6;      // F: formulas reading the first amount of the first sheet
constexpr int kReadersOfOne = 50;
constexpr int kColumns = 8;
} // namespace chain

// The chain document; formulaCells receives the number of formula cells.
TWorkbook ChainStatement(int* formulaCells = nullptr);

// The large statement of the document benchmark: 60 sheets ("Aktywa", then notes) of 200 rows and
// 12 columns with indented texts, bordered labels, amounts and formulas.
constexpr int kLargeSheets = 60;
constexpr int kLargeRows = 200;
constexpr int kLargeColumns = 12;
TWorkbook LargeStatement();

// The file bytes (Windows-1250, CR LF) of a workbook as the editor saves a statement of the kind
// ("1", "3", "4", "5").
std::string StatementFileBytes(const TWorkbook& workbook, const std::string& kind = "1");
// Saves a statement of the kind as the editor does, with its backup; false when that failed.
bool SaveStatementFile(const std::string& path, const TWorkbook& workbook, const std::string& kind = "1");

// Loads and prepares a statement of the kind from its file bytes as the editor opens it. Throws
// std::runtime_error when a line cannot be read.
void LoadStatementBytes(const std::string& bytes, TWorkbook& workbook, const std::string& kind = "1");

} // namespace bilvor::bench
