/*
 * Checks values of formulas evaluated without a host. Each case gives a formula, its expected text
 * and its value type, and ExpectValues passes them to ExpectOutcome. The expected texts use a
 * decimal comma and TRUE/FALSE, and whole Float results have no fraction. The last test also
 * checks that AND, OR and IF read only the operand they need.
 */
#include "FormulaTestSupport.h"

namespace bilvor {
namespace {

using enum TValueType;
using namespace std::string_literals;

struct TValueCase {
    std::string Formula;
    std::string Text;
    TValueType Type;
};

// Every case must succeed; error outcomes are checked with ExpectOutcome directly.
void ExpectValues(const std::vector<TValueCase>& cases) {
    for (const TValueCase& c : cases)
        ExpectOutcome(c.Formula, Value(c.Text, c.Type));
}

// Worked cases: 2^3^2 gives 64, so "^" groups left as (2^3)^2, and -2^2 gives 4, so minus binds
// first. 2 SHL 1 + 1 gives 5, so SHL binds before "+". NOT 0 + 1 gives -1 + 1 = 0, and 1 OR 2 AND
// 3 gives 1 OR 2 = 3.
TEST(ExpressionValues, PrecedenceAssociativityAndUnaryBinding) {
    ExpectValues({
        {"1+2*3", "7", Integer},
        {"(1+2)*3", "9", Integer},
        {"2*3^2", "18", Float},
        {"2^3^2", "64", Float},
        {"10-4-3", "3", Integer},
        {"64 DIV 4 DIV 2", "8", Integer},
        {"2 SHL 1 + 1", "5", Integer},
        {"1 OR 2 AND 3", "3", Integer},
        {"TRUE OR FALSE AND FALSE", "TRUE", Boolean},
        {"1+2=3", "TRUE", Boolean},
        // Comparisons are left-associative too: (3>2) is TRUE, and TRUE>1 compares 1 with 1.
        {"3>2>1", "FALSE", Boolean},
        {"-2^2", "4", Float},
        {"2^-2", "0,25", Float},
        {"--3", "3", Integer},
        {"+5", "5", Integer},
        {"NOT 0 + 1", "0", Integer},
        {"- 7 DIV 2", "-3", Integer},
        {" \t1\r\n+\x01 2 ", "3", Integer},
    });
}

// The table expects "/" and "^" to always give Float, and MOD to take the dividend's sign (7 MOD
// -2 is 1). SHR shifts in zeros: -1 SHR 60 is 15. Shift counts wrap at 256, and counts from 64 to
// 255 give 0, so 1 SHL 256 is 1 and 1 SHL -1 is 0.
TEST(ExpressionValues, OperatorsOnEachType) {
    ExpectValues({
        {"1/2", "0,5", Float},
        {"4/2", "2", Float},
        {"1+2.5", "3,5", Float},
        {"2.5*2", "5", Float},
        {"1.5-0.25", "1,25", Float},
        {"2^10", "1024", Float},
        {"(-2)^3", "-8", Float},
        {"0^3", "0", Float},
        {"TRUE+1", "2", Integer},
        {"1.5+TRUE", "2,5", Float},
        {"7 MOD 3", "1", Integer},
        {"7 MOD -2", "1", Integer},
        {"5 AND 3", "1", Integer},
        {"5 OR 3", "7", Integer},
        {"5 XOR 3", "6", Integer},
        {"NOT 0", "-1", Integer},
        {"1 SHL 3", "8", Integer},
        {"-1 SHR 60", "15", Integer},
        {"1 SHL 63", "-9223372036854775808", Integer},
        {"1 SHL 64", "0", Integer},
        {"1 SHL 255", "0", Integer},
        {"1 SHL 256", "1", Integer},
        {"1 SHL -1", "0", Integer},
        {"-9223372036854775807-1", "-9223372036854775808", Integer},
        {"(-9223372036854775807-1) MOD -1", "0", Integer},
        {"TRUE AND FALSE", "FALSE", Boolean},
        {"TRUE XOR TRUE", "FALSE", Boolean},
        {"NOT TRUE", "FALSE", Boolean},
        {"'a'+1.5", "a1,5", String},
        {"'x'+TRUE", "xTRUE", String},
        {"'abc'<'abd'", "TRUE", Boolean},
        {"'ab'<'abc'", "TRUE", Boolean},
        {"'B'<'a'", "TRUE", Boolean},
        // Windows-1250 order: "ą" (B9) after "Ź" (8F), although its UTF-8 bytes come first.
        {"'ą'>'Ź'", "TRUE", Boolean},
        {"'a'='a'", "TRUE", Boolean},
        {"1=1.0", "TRUE", Boolean},
        {"2>=3", "FALSE", Boolean},
        {"2<>3", "TRUE", Boolean},
        {"3<=3", "TRUE", Boolean},
        {"0.1+0.2=0.3", "FALSE", Boolean},
        {"TRUE<>FALSE", "TRUE", Boolean},
        {"FLOAT(1<2)", "1", Float},
        {"INTEGER(1<2)+1", "2", Integer},
    });
}

// The table expects leading zeros to be ignored and underflow such as 1E-400 to read as 0. The hex
// value $80000000 reads as negative, while nine digits with a leading zero still give 1. Keywords
// ignore letter case, and text after an embedded NUL is not read.
TEST(ExpressionValues, Literals) {
    ExpectValues({
        {"0", "0", Integer},
        {"007", "7", Integer},
        {"9223372036854775807", "9223372036854775807", Integer},
        {"1.25", "1,25", Float},
        {"1.", "1", Float},
        {"1.e2", "100", Float},
        {"1E5", "100000", Float},
        {"1e-2", "0,01", Float},
        {"2.5E3", "2500", Float},
        {"1E-400", "0", Float},
        {"$10", "16", Integer},
        {"$ff", "255", Integer},
        {"$7FFFFFFF", "2147483647", Integer},
        {"$80000000", "-2147483648", Integer},
        {"$000000001", "1", Integer},
        {"'it''s'", "it's", String},
        {"''", "", String},
        {"''''", "'", String},
        {"'zażółć gęślą'", "zażółć gęślą", String},
        {"TRUE", "TRUE", Boolean},
        {"false", "FALSE", Boolean},
        {"5 and 3", "1", Integer},
        {"7 Div 2", "3", Integer},
        {"7 mod 2", "1", Integer},
        {"1 sHl 1", "2", Integer},
        {"TRUE or FALSE", "TRUE", Boolean},
        {"1+2\0garbage"s, "3", Integer},
    });
    // 256 characters pass whole, including a two-byte "ż" or a doubled quote after 255 characters,
    // and 256 hex zeros read as 0.
    const std::string limit(256, 'x');
    ExpectValues({
        {"'" + limit + "'", limit, String},
        {"'" + std::string(255, 'x') + "ż'", std::string(255, 'x') + "ż", String},
        {"'" + std::string(255, 'x') + "'''", std::string(255, 'x') + "'", String},
        {"$" + std::string(256, '0'), "0", Integer},
    });
}

// ROUND goes to the even neighbour on halves (2.5 to 2, 3.5 to 4), and TRUNC keeps an integer
// above 2^53 exact. ABS always gives Float, and PI ignores any parameters.
TEST(ExpressionValues, MathFunctions) {
    ExpectValues({
        {"TRUNC(-2.7)", "-2", Integer},
        {"TRUNC(5)", "5", Integer},
        {"TRUNC(TRUE)", "1", Integer},
        {"TRUNC(9007199254740993)", "9007199254740993", Integer},
        {"ROUND(2.5)", "2", Integer},
        {"ROUND(-2.5)", "-2", Integer},
        {"ROUND(3.5)", "4", Integer},
        {"ROUND(-3.5)", "-4", Integer},
        {"ROUND(2.6)", "3", Integer},
        {"ROUND(-0.4)", "0", Integer},
        {"ABS(-2)", "2", Float},
        {"ARCTAN(1)*4", "3,14159265358979", Float},
        {"COS(0)", "1", Float},
        {"COS(1E19)", "0", Float},
        {"SIN(0)", "0", Float},
        {"SIN(-1E19)", "0", Float},
        {"EXP(1)", "2,71828182845905", Float},
        {"FRAC(-2.75)", "-0,75", Float},
        {"INT(-2.75)", "-2", Float},
        {"LN(EXP(2))", "2", Float},
        {"pi", "3,14159265358979", Float},
        {"PI(1,'x')", "3,14159265358979", Float},
        {"SQR(1.5)", "2,25", Float},
        {"SQRT(16)", "4", Float},
        {"POWER(2,10)", "1024", Float},
        {"POWER(-2,3)", "-8", Float},
    });
}

// The table expects UPPER and LOWER to change only ASCII letters. COPY counts from 1, treats start
// 0 like 1 and clips the count to the text. POS and LENGTH count characters rather than UTF-8
// bytes.
TEST(ExpressionValues, StringFunctions) {
    ExpectValues({
        {"UPPER('abcź')", "ABCź", String},
        {"LOWER('ABĆ')", "abĆ", String},
        {"UPPER(1.5)", "1,5", String},
        {"COPY('abc',2,1)", "b", String},
        {"COPY('abc',2,10)", "bc", String},
        {"COPY('abc',4,1)", "", String},
        {"COPY('abc',1,0)", "", String},
        {"COPY('abc',1,-1)", "", String},
        {"COPY('abc',0,2)", "ab", String},
        {"COPY('abc',2,9223372036854775807)", "bc", String},
        {"COPY('zażółć',3,2)", "żó", String},
        {"POS('b','abc')", "2", Integer},
        {"POS('x','abc')", "0", Integer},
        {"POS('','abc')", "0", Integer},
        {"POS('ł','żółw')", "3", Integer},
        {"LENGTH('żółw')", "4", Integer},
        {"LENGTH(123)", "3", Integer},
    });
}

// INTEGER accepts blanks, signs and $ or 0x hex prefixes, and wraps '-$FFFFFFFFFFFFFFFF' to 1.
// Floats truncate toward zero, and BOOLEAN reads 1E-31 as FALSE but 0.5 as TRUE.
TEST(ExpressionValues, CastsAndConditionals) {
    ExpectValues({
        {"STRING(1.5)", "1,5", String},
        {"STRING(TRUE)", "TRUE", String},
        {"STRING(1)+STRING(2)", "12", String},
        {"FLOAT('1.5')", "1,5", Float},
        {"FLOAT('-2e3')", "-2000", Float},
        {"FLOAT('+.5')", "0,5", Float},
        {"FLOAT(2)", "2", Float},
        {"FLOAT('2')*2", "4", Float},
        {"INTEGER('  -42')", "-42", Integer},
        {"INTEGER('+7') DIV 2", "3", Integer},
        {"INTEGER('$FF')", "255", Integer},
        {"INTEGER('0x10')", "16", Integer},
        {"INTEGER('-$FFFFFFFFFFFFFFFF')", "1", Integer},
        {"INTEGER('-9223372036854775808')", "-9223372036854775808", Integer},
        {"INTEGER(-2.7)", "-2", Integer},
        {"INTEGER(TRUE)", "1", Integer},
        {"BOOLEAN('true')", "TRUE", Boolean},
        {"BOOLEAN('False')", "FALSE", Boolean},
        {"BOOLEAN(0.5)", "TRUE", Boolean},
        {"BOOLEAN(1E-31)", "FALSE", Boolean},
        {"BOOLEAN(0)", "FALSE", Boolean},
        {"BOOLEAN(-2)", "TRUE", Boolean},
        {"IF(1<2,'yes','no')", "yes", String},
        {"IF(FALSE,1,2)", "2", Integer},
        {"IF(TRUE,1.5,2.5)", "1,5", Float},
        {"IF(TRUE,1=1,FALSE)", "TRUE", Boolean},
    });
}

// Each skipped operand would fail with a division by zero, so a passing case shows it was never
// read.
TEST(ExpressionValues, OnlyTheNeededOperandIsEvaluated) {
    ExpectValues({
        {"FALSE AND (1 DIV 0 = 1)", "FALSE", Boolean},
        {"TRUE OR (1 DIV 0 = 1)", "TRUE", Boolean},
        {"IF(TRUE, 1, 1 DIV 0)", "1", Integer},
        {"IF(FALSE, 1 DIV 0, 2)", "2", Integer},
    });
    // The evaluated side does fail: nothing is swallowed.
    ExpectOutcome("TRUE AND (1 DIV 0 = 1)", Error("Division by zero"));
    ExpectOutcome("FALSE XOR (1 DIV 0 = 1)", Error("Division by zero"));
}

} // namespace
} // namespace bilvor
