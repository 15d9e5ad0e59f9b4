/*
 * Checks a parsed expression tree as a live object. It covers host nodes created by a resolver,
 * reads repeated after host data changes, node lifetime once the root is gone, parameter order,
 * short-circuit reads, read conversions, operator constructors and nesting limits. THost owns the
 * cell value, a read counter and a log of resolver calls. Its Resolver lambda captures this, so a
 * host must outlive every tree built with it. TCellNode, TTwice and TPick are the TFunction nodes
 * that resolver hands out.
 */
#include "FormulaTestSupport.h"

#include "editor/formula/Literals.h"
#include "editor/formula/Operators.h"

#include <map>

namespace bilvor {
namespace {

using enum TValueType;

// A cell-like node: reads its value from outside on every read, and counts the reads.
class TCellNode : public TFunction {
public:
    // Holds references rather than copies, so each read sees the current host cell and bumps the
    // host's read count; TFunction gets no parameter list.
    TCellNode(const std::int64_t& value, int& reads) : TFunction(nullptr), value_(value), reads_(reads) {}
    std::int64_t ReadInteger() const override {
        ++reads_;
        return value_;
    }
    TValueType ValueType() const override { return Integer; }
    std::string ClassName() const override { return "TCellNode"; }

private:
    const std::int64_t& value_;
    int& reads_;
};

// TWICE(x): a host function that keeps its parameter list and reads it.
class TTwice : public TFunction {
public:
    using TFunction::TFunction;
    // Accepts exactly one Integer-readable parameter; the tests expect both TWICE('a') and a bare
    // TWICE to be refused here.
    bool ParametersValid() const override { return ParameterCount() == 1 && Param(0).CanRead(Integer); }
    std::int64_t ReadInteger() const override { return 2 * Param(0).ReadInteger(); }
    TValueType ValueType() const override { return Integer; }
    std::string ClassName() const override { return "TTwice"; }
};

// PICK(n, p1, p2, ...): the parameter at position n; COUNT(...): how many parameters it got.
class TPick : public TFunction {
public:
    TPick(std::unique_ptr<TParameterList> parameters, bool count)
        : TFunction(std::move(parameters)), count_(count) {}
    // COUNT accepts any list, even none; PICK needs the index and at least one value.
    bool ParametersValid() const override { return count_ || ParameterCount() >= 2; }
    std::int64_t ReadInteger() const override {
        if (count_)
            return static_cast<std::int64_t>(ParameterCount());
        // Param(0) is the index, so position n is Param(n) itself: PICK(3, 10, 20, 30) reads
        // Param(3), which is 30.
        return Param(static_cast<std::size_t>(Param(0).ReadInteger())).ReadInteger();
    }
    TValueType ValueType() const override { return Integer; }
    std::string ClassName() const override { return "TPick"; }

private:
    bool count_;
};

struct THost {
    std::int64_t cell = 0;
    int reads = 0;
    // Records each resolved name and whether a parameter list came with it (a non-null list).
    std::vector<std::pair<std::string, bool>> calls; // name, whether it came with parentheses
    // Keeps the last TWICE node alive after the tree that used it is destroyed.
    IValuePtr lastTwice;

    IdentifierResolver Resolver() {
        return [this](const std::string& name, std::unique_ptr<TParameterList> parameters) -> IValuePtr {
            // Logged before matching, so names that resolve to nothing are counted too.
            calls.emplace_back(name, parameters != nullptr);
            if (name == "CELL")
                return std::make_shared<TCellNode>(cell, reads);
            if (name == "TWICE")
                return lastTwice = std::make_shared<TTwice>(std::move(parameters));
            if (name == "PICK" || name == "COUNT")
                return std::make_shared<TPick>(std::move(parameters), name == "COUNT");
            if (name == "ROKA")
                return std::make_shared<TStringLiteral>("2024");
            return nullptr;
        };
    }
};

// With cell 0 the first read fails on 100 DIV 0, and the same root still reads afterwards. With
// cell 4 it gives 100 DIV 4 + 2*4 = 25 + 8 = 33. With cell 5 it gives 20 + 10 = 30.
TEST(ExpressionTree, IsReadAgainWithFreshValuesAndSurvivesAFailedRead) {
    THost host;
    const IValuePtr root = ParseExpression("100 DIV cell + TWICE(cell)", host.Resolver());
    EXPECT_THROW(root->ReadString(), EExpression);
    host.cell = 4;
    EXPECT_EQ(root->ReadString(), "33");
    EXPECT_EQ(root->ReadString(), "33");
    host.cell = 5;
    EXPECT_EQ(root->ReadInteger(), 30);
    EXPECT_EQ(root->ReadFloat(), 30.0);
}

TEST(ExpressionTree, NodeKeptByTheHostOutlivesTheRoot) {
    // The long sum gives the parameter more nodes than fit one block of the parser's memory.
    std::string longSum = "0";
    // Builds 0+1+...+300, whose sum 45150 doubles to 90300 in the last case.
    for (int term = 1; term <= 300; ++term)
        longSum += "+" + std::to_string(term);
    const struct {
        std::string Formula;
        std::int64_t Kept;
    } cases[] = {
        {"TWICE(1+2+3)*0", 12},
        {"IF(TRUE, TWICE(-4), 0) = 1", -8},
        {"TWICE(" + longSum + ") - TWICE(1)", 2},
        {"TWICE(" + longSum + ") > 0", 90300},
    };
    // Each case keeps the TWICE node resolved last: 2*(1+2+3) = 12, 2*(-4) = -8, and in the third
    // case TWICE(1), which gives 2.
    for (const auto& c : cases) {
        THost host;
        // The root is a temporary destroyed at the end of this statement, so the reads below touch
        // only the kept node.
        ParseExpression(c.Formula, host.Resolver())->ReadString();
        ASSERT_TRUE(host.lastTwice) << c.Formula;
        EXPECT_EQ(host.lastTwice->ReadInteger(), c.Kept) << c.Formula;
        EXPECT_EQ(host.lastTwice->ReadString(), std::to_string(c.Kept)) << c.Formula;
    }
}

TEST(ExpressionTree, ParametersAreKeptInTheirOrder) {
    const struct {
        const char* Formula;
        const char* Text;
    } cases[] = {
        {"PICK(1, 10)", "10"},
        {"PICK(3, 10, 20, 30)", "30"},
        {"PICK(4, 10, 20, 30, 40)", "40"},
        {"PICK(2, 10, 20, 30, 40, 50)", "20"},
        {"PICK(6, 1, 2, 3, 4, 5, 60, 7)", "60"},
        {"PICK(7, 1, 2, 3, 4, 5, 6, 70)", "70"},
        {"COUNT", "0"},
        {"COUNT()", "Unexpected end of factor"},
        {"COUNT(1)", "1"},
        {"COUNT(1, 2, 3)", "3"},
        {"COUNT(1, 2, 3, 4, 5, 6, 7, 8)", "8"},
    };
    // The table expects bare COUNT to get no parameters but COUNT() to be a syntax error; each
    // case gets a fresh host.
    for (const auto& c : cases) {
        THost host;
        EXPECT_EQ(Evaluate(c.Formula, host.Resolver()).Text, c.Text) << c.Formula;
    }

    // A list a host fills itself, outside any formula.
    auto list = std::make_unique<TParameterList>();
    // Filled by hand: Param(0) is 5, so ReadInteger returns Param(5), the sixth value, 50.
    for (const std::int64_t value : {5, 10, 20, 30, 40, 50})
        list->Add(std::make_shared<TIntegerLiteral>(value));
    const TPick pick(std::move(list), false);
    EXPECT_EQ(pick.ReadInteger(), 50);
}

TEST(ExpressionTree, ResolverGetsUpperCaseNamesAndTheParameters) {
    THost host;
    // Both spellings arrive as TWICE, outer then inner; 2*(2*3) + cell 0 gives 12.
    EXPECT_EQ(Evaluate("Twice(Twice(3)) + cell", host.Resolver()).Text, "12");
    const std::vector<std::pair<std::string, bool>> expected = {
        {"TWICE", true}, {"TWICE", true}, {"CELL", false}};
    EXPECT_EQ(host.calls, expected);

    // Built-in names never reach the resolver; unknown ones fail, as do parameters the node refuses.
    host.calls.clear();
    // 1 + 1 + 3 + 2 gives 7, and none of these names is logged.
    EXPECT_EQ(Evaluate("ABS(-1) + IF(TRUE,1,2) + INTEGER('3') + LENGTH('ab')", host.Resolver()).Text, "7");
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(Evaluate("NOSUCH(1)", host.Resolver()).Text, "Unknown Identifier NOSUCH");
    EXPECT_EQ(Evaluate("TWICE('a')", host.Resolver()).Text, "Invalid parameters to TWICE");
    EXPECT_EQ(Evaluate("TWICE", host.Resolver()).Text, "Invalid parameters to TWICE");
    // An empty resolver leaves every host name unknown.
    EXPECT_EQ(Evaluate("CELL", {}).Text, "Unknown Identifier CELL");
}

TEST(ExpressionTree, ResolvedLiteralsAreTextsFixedAtParse) {
    THost host;
    EXPECT_EQ(Evaluate("ROKA+1", host.Resolver()).Text, "20241");
    EXPECT_EQ(Evaluate("ROKA-1", host.Resolver()).Text, "Operator opMinus incompatible with String");
}

// Reads counts host cell reads and Resolved counts resolver calls. Names are resolved during
// parsing even when their node is never read. IF(CELL = 0, CELL, 2) resolves two CELL nodes, and
// both are read because cell is 0.
TEST(ExpressionTree, NamesAreResolvedWhileParsingButReadOnlyWhenNeeded) {
    const struct {
        const char* Formula;
        const char* Text;
        int Reads;
        std::size_t Resolved;
    } cases[] = {
        {"FALSE AND (CELL = 1)", "FALSE", 0, 1},
        {"TRUE OR (CELL = 1)", "TRUE", 0, 1},
        {"TRUE AND (CELL = 1)", "FALSE", 1, 1},
        {"TRUE XOR (CELL = 1)", "TRUE", 1, 1},
        // AND binds tighter than "=": a Boolean and an Integer are combined bitwise, both read.
        {"FALSE AND CELL = 1", "FALSE", 1, 1},
        {"IF(TRUE, 1, CELL)", "1", 0, 1},
        {"IF(CELL = 0, CELL, 2)", "0", 2, 2},
    };
    for (const auto& c : cases) {
        THost host;
        EXPECT_EQ(Evaluate(c.Formula, host.Resolver()).Text, c.Text) << c.Formula;
        EXPECT_EQ(host.reads, c.Reads) << c.Formula;
        EXPECT_EQ(host.calls.size(), c.Resolved) << c.Formula;
    }
}

TEST(ExpressionTree, TypeOfTheRootIsSettledWhenRead) {
    // A parent asks its operands for their type only once it is built, so a later syntax error
    // is found first; the root alone is parsed and fails when read.
    EXPECT_EQ(Evaluate("'a'-'b'+#").Text, "Syntax error");
    // Parsing "'a'-'b'" alone succeeds; minus on two Strings only fails when the root is read.
    const IValuePtr root = ParseExpression("'a'-'b'");
    EXPECT_THROW(root->ReadString(), EExpression);
}

TEST(ExpressionTree, ReadsTheRootCannotGive) {
    const struct {
        const char* Formula;
        std::function<void(const IValue&)> Read;
        const char* Message;
    } cases[] = {
        {"'a'", [](const IValue& v) { v.ReadFloat(); }, "Cannot read String as Float"},
        {"'a'+'b'", [](const IValue& v) { v.ReadFloat(); }, "Cannot read String as Float"},
        {"1.5", [](const IValue& v) { v.ReadInteger(); }, "Cannot read Float as Integer"},
        {"1/2", [](const IValue& v) { v.ReadInteger(); }, "Cannot read Float as Integer"},
        {"ABS(1)", [](const IValue& v) { v.ReadInteger(); }, "Cannot read Float as Integer"},
        {"1", [](const IValue& v) { v.ReadBoolean(); }, "Cannot read Integer as boolean"},
        {"1+1", [](const IValue& v) { v.ReadBoolean(); }, "Cannot read Integer as boolean"},
        {"1", [](const IValue& v) { v.ReadObject(); }, "Cannot read Integer as object"},
        {"'a'", [](const IValue& v) { v.ReadInteger(); }, "Cannot read String as Integer"},
    };
    // Each Read lambda must throw EExpression; ADD_FAILURE is reached only when the read succeeds.
    for (const auto& c : cases) {
        const IValuePtr root = ParseExpression(c.Formula);
        try {
            c.Read(*root);
            ADD_FAILURE() << c.Formula << " was read";
        } catch (const EExpression& error) {
            EXPECT_STREQ(error.what(), c.Message) << c.Formula;
        }
    }
    // Reads that convert.
    EXPECT_EQ(ParseExpression("7")->ReadFloat(), 7.0);
    // Boolean results convert to 1 or 0 for Integer and Float reads.
    EXPECT_EQ(ParseExpression("1<2")->ReadInteger(), 1);
    EXPECT_EQ(ParseExpression("1>2")->ReadFloat(), 0.0);
    EXPECT_EQ(ParseExpression("NOT TRUE")->ReadInteger(), 0);
    // ROUND takes 2.5 to 2, rounding halves to even.
    EXPECT_EQ(ParseExpression("ROUND(2.5)")->ReadFloat(), 2.0);
    EXPECT_EQ(ParseExpression("1.5")->ValueTypeName(), "Double");
    EXPECT_EQ(ParseExpression("1")->ValueTypeName(), "Int64");
    EXPECT_EQ(ParseExpression("'a'")->ValueTypeName(), "string");
    EXPECT_EQ(ParseExpression("1=1")->ValueTypeName(), "Boolean");
}

// The readable sets widen from String to Boolean; no literal here can be read as Object, and only
// Boolean can be read as Enumerated or Boolean.
TEST(ExpressionTree, CanReadFollowsTheTypeCodes) {
    const TValueType all[] = {Object, String, Float, Integer, Enumerated, Boolean};
    const struct {
        const char* Formula;
        std::vector<TValueType> Readable;
    } cases[] = {
        {"'a'", {String}},
        {"1.5", {String, Float}},
        {"1", {String, Float, Integer}},
        {"TRUE", {String, Float, Integer, Enumerated, Boolean}},
    };
    for (const auto& c : cases) {
        const IValuePtr root = ParseExpression(c.Formula);
        for (const TValueType type : all) {
            const bool expected = std::find(c.Readable.begin(), c.Readable.end(), type) != c.Readable.end();
            EXPECT_EQ(root->CanRead(type), expected) << c.Formula << " as " << type;
        }
    }
}

TEST(ExpressionTree, ConstructorsRefuseOperatorsOfOtherKinds) {
    using enum TExprOperator;
    const IValuePtr one = std::make_shared<TIntegerLiteral>(1);
    // Returns the exception text, or "built" when the constructor accepts the operator.
    const auto message = [](const std::function<void()>& build) {
        try {
            build();
        } catch (const EExpression& error) {
            return std::string(error.what());
        }
        return std::string("built");
    };
    EXPECT_EQ(message([&] { TUnaryOp(opMult, one); }), "opMult is not simple unary operator");
    EXPECT_EQ(message([&] { TBinaryOp(opEq, one, one); }), "opEq is not a simple binary operator");
    EXPECT_EQ(message([&] { TBinaryOp(opNot, one, one); }), "opNot is not a simple binary operator");
    EXPECT_EQ(message([&] { TRelationalOp(opPlus, one, one); }), "opPlus is not relational operator");
    EXPECT_EQ(message([&] { TRelationalOp(opGTE, one, one); }), "built");
}

// The limits are checked against kMaxExpressionNesting for factors inside factors and
// kMaxExpressionDepth for tree levels. Per the table, a function call allows one level fewer than
// parentheses or minus signs. chain(n) has n terms and n - 1 additions.
TEST(ExpressionTree, NestingIsLimited) {
    const auto repeat = [](std::string_view piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const auto nested = [&](int levels) { return repeat("(", levels) + "1" + repeat(")", levels); };
    const auto calls = [&](int levels) { return repeat("ABS(", levels) + "-1" + repeat(")", levels); };
    const auto chain = [&](int terms) { return "1" + repeat("+1", terms - 1); };
    const auto negations = [&](int levels) { return repeat("-", levels) + "1"; };
    const int nesting = kMaxExpressionNesting;
    const int depth = kMaxExpressionDepth;
    const std::string tooDeep = "Expression too deeply nested";
    const struct {
        std::string Formula;
        std::string Text;
    } cases[] = {
        // Factors inside one another: the formula itself is the outermost.
        {nested(nesting - 1), "1"},
        {nested(nesting), tooDeep},
        {calls(nesting - 2), "1"},
        {calls(nesting - 1), tooDeep},
        {negations(nesting - 1), "-1"},
        {negations(nesting), tooDeep},
        // Levels of the tree.
        {chain(depth), std::to_string(depth)},
        {chain(depth + 1), tooDeep},
        {"2" + repeat("^1", depth - 1), "2"},
        {"2" + repeat("^1", depth), tooDeep},
        // Far deeper input fails the same way instead of exhausting the stack.
        {repeat("(", 200000), tooDeep},
        {repeat("-", 200000), tooDeep},
        {chain(200000), tooDeep},
    };
    // Only the first 20 characters are printed, since some formulas are 200000 characters long.
    for (const auto& c : cases)
        EXPECT_EQ(Evaluate(c.Formula).Text, c.Text)
            << c.Formula.substr(0, 20) << "... of " << c.Formula.size();
}

} // namespace
} // namespace bilvor
