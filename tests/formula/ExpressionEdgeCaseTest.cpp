/*
 * Lists the engine's edge cases, each formula paired with either a value text and its type or an
 * exact error message, all checked by ExpectOutcome.
 */
#include "FormulaTestSupport.h"

namespace bilvor {
namespace {

using enum TValueType;

// The edge cases the engine is known by, one row each: a value with its type or an exact message.
TEST(ExpressionEdgeCases, HoldAsListed) {
    // ^ is left-associative and yields Float, so 2^3^2 is 64, and unary minus binds tighter, so
    // -2^2 is 4. DIV and MOD truncate toward zero, and ROUND sends halves to the even neighbour.
    // $FFFFFFFF reads as -1, and keywords match in any case.
    const struct {
        std::string Formula;
        TOutcome Expected;
    } cases[] = {
        {"1+2*3", Value("7", Integer)},
        {"(1+2)*3", Value("9", Integer)},
        {"2^3^2", Value("64", Float)},
        {"-2^2", Value("4", Float)},
        {"10-4-3", Value("3", Integer)},
        {"7 DIV 2", Value("3", Integer)},
        {"-7 DIV 2", Value("-3", Integer)},
        {"-7 MOD 2", Value("-1", Integer)},
        {"1/2", Value("0,5", Float)},
        {"1+2.5", Value("3,5", Float)},
        {"'abc'+1", Value("abc1", String)},
        {"'abc'-'a'", Error("Operator opMinus incompatible with String")},
        {"1=1=TRUE", Value("TRUE", Boolean)},
        {"TRUE<FALSE", Error("cannot apply opLT to boolean operands")},
        {"IF(TRUE,1,2.5)", Error("IF options must be the same type")},
        {"IF(1,2,3)", Error("First parameter to If must be Boolean")},
        {"ROUND(2.5)", Value("2", Integer)},
        {"ROUND(-2.5)", Value("-2", Integer)},
        {"ROUND(3.5)", Value("4", Integer)},
        {"TRUNC(-2.7)", Value("-2", Integer)},
        {"1E5", Value("100000", Float)},
        {"1E+5", Error("Bad numeric format")},
        {"1.2.3", Error("Bad numeric format")},
        {std::string(29, '7'), Error("Bad numeric format")},
        {"$FFFFFFFF", Value("-1", Integer)},
        {"$1FFFFFFFF", Error("Invalid char in hex number")},
        {"'a''b'", Value("a'b", String)},
        {"'abc", Error("Unterminated string")},
        {"", Error("Unexpected end of factor")},
        {"ABS()", Error("Unexpected end of factor")},
        {"1+", Error("Unexpected end of factor")},
        {"1 2", Error("2 not appropriate")},
        {"#", Error("Syntax error")},
        {"NO", Error("Unknown Identifier NO")},
        {"XO", Error("Unknown Identifier XO")},
        {"5 AND 3", Value("1", Integer)},
        {"5 and 3", Value("1", Integer)},
        {"5 And 3", Value("1", Integer)},
        {"COPY('abc',2.5,1)", Error("Invalid parameters to COPY")},
        {"COPY('abc',2,1)", Value("b", String)},
        {"POS('b','abc')", Value("2", Integer)},
        {"FALSE AND X", Error("Unknown Identifier X")},
    };
    // "FALSE AND X" still fails on the unknown identifier, so names are resolved even where the
    // value could not change the result.
    for (const auto& c : cases)
        ExpectOutcome(c.Formula, c.Expected);
}

} // namespace
} // namespace bilvor
