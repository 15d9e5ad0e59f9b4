// Whole statements recalculated as the editor does after opening them: every value, shown text and
// message, and the saved file, compared with figures taken before the recalculation was made faster;
// and a statement saved after recalculation settles in one pass when it is opened again.
#include "FakePorts.h"
#include "bench/ScaledStatement.h"
#include "editor/base/FileIo.h"
#include "editor/formula/FormulaEvaluator.h"
#include "editor/formula/Recalculation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace bilvor {
namespace {

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

struct TRecalculated {
    int Passes = 0;
    std::string Dump; // every cell's value and shown text, then the messages
    std::string File; // the bytes saved afterwards
};

TRecalculated LoadAndRecalculate(const std::string& bytes, const std::string& kind) {
    TWorkbook book;
    bench::LoadStatementBytes(bytes, book, kind);
    const TFixedClock clock{TDate{2026, 3, 31}};
    TScriptedPrompts prompts;
    const bool autoRecalculate = true;
    TFormulaEvaluator evaluator(book, clock);
    TRecalculator recalculator(book, evaluator, prompts, autoRecalculate);
    TRecalculated result;
    result.Passes = recalculator.RecalculateUntilStable().Passes;
    for (const auto& sheet : book.Sheets)
        for (int row = 0; row < sheet->Rows(); ++row)
            for (int col = 0; col < sheet->Columns(); ++col) {
                const TCellProps* props = sheet->FindProps(col, row);
                result.Dump += sheet->Name + "\t" + std::to_string(col) + "," + std::to_string(row) + "\t" +
                               (props ? props->Val : std::string("-")) + "\t" + sheet->Cell(col, row).Text +
                               "\n";
            }
    for (const TScriptedPrompts::TRecord& record : prompts.Log)
        result.Dump += record.What + "\t" + record.Text + "\n";
    result.File = bench::StatementFileBytes(book, kind);
    return result;
}

// The first line where two long texts differ, both versions; empty when they are equal.
std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b)
        return {};
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const auto line = [at](const std::string& text) {
        const std::size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        return text.substr(from, text.find('\n', from) - from);
    };
    return line(a) + " | " + line(b);
}

std::string SourceFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> bytes =
        ReadFileBytes(std::string(BILVOR_SOURCE_DIR) + "/" + path, error);
    EXPECT_TRUE(bytes.has_value()) << path << ": " << error;
    return bytes.value_or("");
}

struct TStatementCase {
    std::string Name;
    std::string Kind;
    std::function<std::string()> Bytes;
    std::uint64_t DumpHash; // taken before the recalculation was made faster
    std::uint64_t FileHash;
    bool Settled = true; // as stored; the chain document stores no results
};

const std::vector<TStatementCase>& Statements() {
    static const std::vector<TStatementCase> cases = {
        {"przyklad1", "1", [] { return SourceFile("data/examples/przyklad1.spfg1"); }, 2791513561033154175ULL,
         4023460903256221020ULL},
        {"przyklad3", "3", [] { return SourceFile("data/examples/przyklad3.spfg3"); }, 3538595401233693556ULL,
         1364368133013091039ULL},
        {"przyklad4", "4", [] { return SourceFile("data/examples/przyklad4.spfg4"); },
         18109453239957310779ULL, 2347235051652308465ULL},
        {"przyklad5", "5", [] { return SourceFile("data/examples/przyklad5.spfg5"); }, 8284448382305843506ULL,
         4911317901193851038ULL},
        {"empty1", "1", [] { return SourceFile("data/empty1.spfg1"); }, 10062990393270768568ULL,
         5655601945542798428ULL},
        {"empty3", "3", [] { return SourceFile("data/empty3.spfg3"); }, 12166277853406554338ULL,
         14720233025446474793ULL},
        {"empty4", "4", [] { return SourceFile("data/empty4.spfg4"); }, 14306973634304389569ULL,
         17765381956690722619ULL},
        {"empty5", "5", [] { return SourceFile("data/empty5.spfg5"); }, 12024204452053508790ULL,
         10631224063390607054ULL},
        {"przyklad1x3", "1", [] { return bench::StatementFileBytes(bench::ScaledStatement(3)); },
         11316318814383439226ULL, 9473251052512864031ULL},
        {"lancuch", "1", [] { return bench::StatementFileBytes(bench::ChainStatement()); },
         13484740757260774509ULL, 13023179962893920393ULL, false},
    };
    return cases;
}

TEST(WholeStatement, ValuesShownTextsMessagesAndFilesStayAsTheyWere) {
    for (const TStatementCase& c : Statements()) {
        const TRecalculated recalculated = LoadAndRecalculate(c.Bytes(), c.Kind);
        EXPECT_EQ(recalculated.Passes, c.Settled ? 1 : 2) << c.Name;
        EXPECT_EQ(Fnv1a(recalculated.Dump), c.DumpHash) << c.Name;
        EXPECT_EQ(Fnv1a(recalculated.File), c.FileHash) << c.Name;
    }
}

TEST(WholeStatement, ASavedStatementSettlesInOnePassWithTheSameFigures) {
    for (const TStatementCase& c : Statements()) {
        const TRecalculated first = LoadAndRecalculate(c.Bytes(), c.Kind);
        const TRecalculated again = LoadAndRecalculate(first.File, c.Kind);
        EXPECT_EQ(again.Passes, 1) << c.Name;
        EXPECT_EQ(FirstDifference(again.Dump, first.Dump), "") << c.Name;
        // A generated document was not written by the editor at first (its column widths are
        // brought within their limits when read); from its first save on, the file stays the same.
        const TRecalculated third = LoadAndRecalculate(again.File, c.Kind);
        EXPECT_EQ(third.Passes, 1) << c.Name;
        EXPECT_EQ(FirstDifference(third.File, again.File), "") << c.Name;
    }
}

} // namespace
} // namespace bilvor
