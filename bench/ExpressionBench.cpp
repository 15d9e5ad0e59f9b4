// Parsing and reading the formulas a recalculation meets most: sums of cell references, short
// conditions and plain amounts. Each formula is parsed anew, as a recalculation does.
#include "editor/formula/Expression.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace bilvor;

// The counter reports iterations divided by this target as a rate, so a reading of 1.0 means
// exactly 300 000 formulas per second.
constexpr double kTargetPerSecond = 300000;

// A cell reference as a host adds it: reads the cell's amount each time it is read.
class TCellReference : public TFunction {
public:
    // Only a reference to the map is kept, so the map must outlive every parsed value; RunFormulas
    // keeps its TSheetStub alive for the whole loop.
    TCellReference(std::unique_ptr<TParameterList> parameters,
                   const std::unordered_map<std::string, std::int64_t>& cells)
        : TFunction(std::move(parameters)), cells_(cells) {}
    bool ParametersValid() const override {
        // Exactly one parameter that reads as text: the cell's name, such as Aktywa!D5.
        return ParameterCount() == 1 && Param(0).CanRead(TValueType::String);
    }
    std::int64_t ReadInteger() const override {
        const auto found = cells_.find(Param(0).ReadString());
        // A name that is not in the map reads as 0 rather than failing.
        return found == cells_.end() ? 0 : found->second;
    }
    TValueType ValueType() const override { return TValueType::Integer; }
    std::string ClassName() const override { return "TCellReference"; }

private:
    const std::unordered_map<std::string, std::int64_t>& cells_;
};

// Sixty amounts Aktywa!D1 to Aktywa!D60, where row r holds 1000*r+37 (D5 holds 5037), and a
// resolver that turns RANGE into a TCellReference over them.
struct TSheetStub {
    std::unordered_map<std::string, std::int64_t> cells;
    IdentifierResolver resolver;

    TSheetStub() {
        for (int row = 1; row <= 60; ++row)
            cells["Aktywa!D" + std::to_string(row)] = 1000 * row + 37;
        // The resolver captures this, so a TSheetStub must not be copied or moved: a copy's
        // resolver would still read the original's cells.
        resolver = [this](const std::string& name, std::unique_ptr<TParameterList> parameters) -> IValuePtr {
            if (name == "RANGE")
                return std::make_shared<TCellReference>(std::move(parameters), cells);
            return nullptr;
        };
    }
};

std::string SumOfReferences() {
    std::string formula;
    // Rows 10 to 29 give twenty references joined by "+", all inside the 60 stored rows.
    for (int row = 10; row < 30; ++row)
        formula += (formula.empty() ? "" : "+") + std::string("RANGE('Aktywa!D") + std::to_string(row) + "')";
    return formula;
}

const std::string kShortIf = "IF(RANGE('Aktywa!D5')>=0,RANGE('Aktywa!D5'),0)";
const std::string kNumberLiteral = "1234567";

void Report(benchmark::State& state) {
    // Each iteration parses and reads one formula, so items per second equal formulas per second.
    state.SetItemsProcessed(state.iterations());
    state.counters["of_target"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / kTargetPerSecond, benchmark::Counter::kIsRate);
}

void RunFormulas(benchmark::State& state, const std::vector<std::string>& formulas) {
    const TSheetStub sheet;
    std::size_t next = 0;
    for (auto _ : state) {
        const IValuePtr root = ParseExpression(formulas[next], sheet.resolver);
        // Reading the root as text makes each iteration read the formula as well as parse it, and
        // DoNotOptimize keeps that read from being dropped.
        benchmark::DoNotOptimize(root->ReadString());
        // Cycles through the given formulas in turn, so a mix of three alternates evenly.
        next = (next + 1) % formulas.size();
    }
    Report(state);
}

void BM_SumOfTwentyReferences(benchmark::State& state) {
    RunFormulas(state, {SumOfReferences()});
}
void BM_ShortIf(benchmark::State& state) {
    RunFormulas(state, {kShortIf});
}
void BM_NumberLiteral(benchmark::State& state) {
    RunFormulas(state, {kNumberLiteral});
}
// One of each in turn: the mix the target is set for.
void BM_TypicalMix(benchmark::State& state) {
    RunFormulas(state, {SumOfReferences(), kShortIf, kNumberLiteral});
}

} // namespace

BENCHMARK(BM_SumOfTwentyReferences);
BENCHMARK(BM_ShortIf);
BENCHMARK(BM_NumberLiteral);
BENCHMARK(BM_TypicalMix);
BENCHMARK_MAIN();
