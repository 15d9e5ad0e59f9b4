/*
 * Checks the exact error messages of the formula engine, grouped by stage: reading tokens, syntax,
 * function parameters, operand types, text conversions and arithmetic. Every case goes through
 * ExpectErrors, which turns the expected message into an Error outcome for ExpectOutcome.
 */
#include "FormulaTestSupport.h"

namespace bilvor {
namespace {

struct TErrorCase {
    std::string Formula;
    std::string Message;
};

void ExpectErrors(const std::vector<TErrorCase>& cases) {
    for (const TErrorCase& c : cases)
        ExpectOutcome(c.Formula, Error(c.Message));
}

TEST(ExpressionErrors, Lexical) {
    // 28 digits pass the lexer but overflow the integer range, while 29 digits already fail as a
    // number format. 9223372036854775808 is one past the largest 64-bit integer. A string holds at
    // most 256 bytes of content, counted in bytes: a two-byte "ż" or an escaped quote after 256
    // letters is too long. Length is checked while reading, so an unterminated 300-byte string
    // reports its length first.
    ExpectErrors({
        {"1.2.3", "Bad numeric format"},
        {"1E+5", "Bad numeric format"},
        {"1e5.1", "Bad numeric format"},
        {"1e5e2", "Bad numeric format"},
        {"2E", "Bad numeric format"},
        {"3exp", "Bad numeric format"},
        {std::string(29, '1'), "Bad numeric format"},
        {std::string(28, '1'), "'" + std::string(28, '1') + "' is not a valid integer value"},
        {"9223372036854775808", "'9223372036854775808' is not a valid integer value"},
        {"1E400", "'1E400' is not a valid floating point value"},
        {"'abc", "Unterminated string"},
        {"'it''", "Unterminated string"},
        {"'" + std::string(257, 'x') + "'", "String too long"},
        {"'" + std::string(256, 'x') + "ż'", "String too long"},
        {"'" + std::string(256, 'x') + "'''", "String too long"},
        {"'" + std::string(300, 'x'), "String too long"},
        {"'" + std::string(256, 'x'), "Unterminated string"},
        {"$", "Invalid char in hex number"},
        {"$123456789", "Invalid char in hex number"},
        {"$" + std::string(257, '0'), "Hex string too long"},
    });
}

TEST(ExpressionErrors, Syntax) {
    // Operator errors name the operator token. "not appropriate" names only the first character of
    // the leftover token, so "1 NOT 2" reports "N" and ".5" is a syntax error because a number
    // cannot start with a dot.
    ExpectErrors({
        {"*2", "opMult not allowed here"},
        {"1+/2", "opDivide not allowed here"},
        {"1 = <> 2", "opNEq not allowed here"},
        {"AND 1", "opAnd not allowed here"},
        {"1 + or 2", "opOr not allowed here"},
        {"(1+2", " ) expected"},
        {"ABS(1", "Incorrectly formed parameters"},
        {"ABS(1;2)", "Incorrectly formed parameters"},
        {"FOO", "Unknown Identifier FOO"},
        {"foo(1)", "Unknown Identifier FOO"},
        {"", "Unexpected end of factor"},
        {"  ", "Unexpected end of factor"},
        {"1+", "Unexpected end of factor"},
        {"ABS()", "Unexpected end of factor"},
        {"ABS(1,)", "Unexpected end of factor"},
        {"()", "Unexpected end of factor"},
        {"#1", "Syntax error"},
        {"1+#", "Syntax error"},
        {".5", "Syntax error"},
        {"ą", "Syntax error"},
        {"1 2", "2 not appropriate"},
        {"1ą", "ą not appropriate"},
        {"(1))", ") not appropriate"},
        {"TRUE.x", ". not appropriate"},
        {"TRUE(1)", "( not appropriate"},
        {"1 NOT 2", "N not appropriate"},
        {"1 ORDER", "O not appropriate"},
    });
}

TEST(ExpressionErrors, ParametersOfFunctions) {
    // Function names match in any case, so "abs(1,2)" reports ABS. COPY needs integer positions
    // even when a float such as 2.0 is whole, and IF needs three parameters with the same type for
    // both options.
    ExpectErrors({
        {"ABS('a')", "Invalid parameters to ABS"},
        {"abs(1,2)", "Invalid parameters to ABS"},
        {"SQRT", "Invalid parameters to SQRT"},
        {"POWER(2)", "Invalid parameters to POWER"},
        {"POWER(2,'a')", "Invalid parameters to POWER"},
        {"COPY('abc',2.0,1)", "Invalid parameters to COPY"},
        {"COPY('abc',1,TRUE)", "Invalid parameters to COPY"},
        {"COPY('abc',1)", "Invalid parameters to COPY"},
        {"POS('a')", "Invalid parameters to POS"},
        {"UPPER('a','b')", "Invalid parameters to UPPER"},
        {"LENGTH", "Invalid parameters to LENGTH"},
        {"ENUMERATED(1)", "Cannot cast to enumerated"},
        {"ENUMERATED", "Cannot cast to enumerated"},
        {"FLOAT(1,2)", "Invalid parameters to typecast"},
        {"STRING", "Invalid parameters to typecast"},
        {"OBJECT(1)", "Type Object is incompatible with type Integer"},
        {"IF(TRUE,1)", "IF must have 3 parameters"},
        {"IF", "IF must have 3 parameters"},
        {"IF(1,2,3)", "First parameter to If must be Boolean"},
        {"IF(TRUE,1,2.0)", "IF options must be the same type"},
        {"IF(TRUE,'a',1)", "IF options must be the same type"},
    });
}

TEST(ExpressionErrors, TypesOfOperands) {
    // Each message names the operator and the operand type. Unary plus on a text has its own
    // message, and booleans refuse ordering comparisons.
    ExpectErrors({
        {"'a'-'b'", "Operator opMinus incompatible with String"},
        {"'a'*2", "Operator opMult incompatible with String"},
        {"1.5 DIV 2", "Operator opDiv incompatible with Float"},
        {"7 MOD 2.0", "Operator opMod incompatible with Float"},
        {"1.5 AND 1", "Operator opAnd incompatible with Float"},
        {"TRUE+TRUE", "Operator opPlus incompatible with Boolean"},
        {"TRUE*FALSE", "Operator opMult incompatible with Boolean"},
        {"-TRUE", "Operator opMinus incompatible with Boolean"},
        {"NOT 1.5", "Operator opNot incompatible with Float"},
        {"-'a'", "Operator opMinus incompatible with String"},
        {"+'a'", "Cannot read String as String"},
        {"TRUE<FALSE", "cannot apply opLT to boolean operands"},
        {"TRUE>=FALSE", "cannot apply opGTE to boolean operands"},
    });
}

TEST(ExpressionErrors, ConversionsOfTexts) {
    // FLOAT needs a dot decimal separator, no blanks, a finite value and one within range. INTEGER
    // refuses blanks, an empty text, values beyond 64 bits and a doubled sign, and the BOOLEAN
    // message shows the text in upper case.
    ExpectErrors({
        {"FLOAT('1,5')", "Cannot convert 1,5 to float"},
        {"FLOAT(' 1.5')", "Cannot convert  1.5 to float"},
        {"FLOAT('1.5x')", "Cannot convert 1.5x to float"},
        {"FLOAT('inf')", "Cannot convert inf to float"},
        {"FLOAT('1e999')", "Cannot convert 1e999 to float"},
        {"INTEGER('12a')", "Cannot convert 12a to integer"},
        {"INTEGER('42 ')", "Cannot convert 42  to integer"},
        {"INTEGER('')", "Cannot convert  to integer"},
        {"INTEGER('9223372036854775808')", "Cannot convert 9223372036854775808 to integer"},
        {"INTEGER('$1FFFFFFFFFFFFFFFF')", "Cannot convert $1FFFFFFFFFFFFFFFF to integer"},
        {"INTEGER('--1')", "Cannot convert --1 to integer"},
        {"BOOLEAN('yes')", "Cannot convert YES to Boolean"},
    });
}

TEST(ExpressionErrors, Arithmetic) {
    // -9223372036854775807-1 builds the smallest 64-bit value, since the literal
    // 9223372036854775808 is refused. Negating it or dividing it by -1 overflows. Integer division
    // by zero and float division by zero have different messages, 0^0 is an invalid operation, and
    // TRUNC, ROUND and INTEGER refuse floats beyond the 64-bit range.
    ExpectErrors({
        {"1 DIV 0", "Division by zero"},
        {"1 MOD 0", "Division by zero"},
        {"1/0", "Floating point division by zero"},
        {"0/0", "Invalid floating point operation"},
        {"9223372036854775807+1", "Integer overflow"},
        {"-9223372036854775807-2", "Integer overflow"},
        {"4611686018427387904*2", "Integer overflow"},
        {"(-9223372036854775807-1) DIV -1", "Integer overflow"},
        {"-(-9223372036854775807-1)", "Integer overflow"},
        {"1E308*10", "Floating point overflow"},
        {"1E308+1E308", "Floating point overflow"},
        {"EXP(1000)", "Floating point overflow"},
        {"LN(0)", "Floating point division by zero"},
        {"LN(-1)", "Invalid floating point operation"},
        {"SQRT(-1)", "Invalid floating point operation"},
        {"(-2)^0.5", "Invalid floating point operation"},
        {"POWER(-8,1/3)", "Invalid floating point operation"},
        {"0^0", "Invalid floating point operation"},
        {"0^-1", "Floating point division by zero"},
        {"TRUNC(1E19)", "Invalid floating point operation"},
        {"ROUND(-1E19)", "Invalid floating point operation"},
        {"INTEGER(1E19)", "Invalid floating point operation"},
    });
}

} // namespace
} // namespace bilvor
