/*
 * Evaluates the built-in math functions of formulas. kNames gives their names through
 * MathFunctionNames, and ParametersValid checks the count and readable type of the parameters for
 * each function. ValueType makes TRUNC and ROUND Integer and the rest Float; ReadInteger and
 * ReadFloat compute the result, or fall back to TExpression's version when asked for the type the
 * function does not give. The reads index Param(0) and Param(1) without checking the count, so
 * they rely on ParametersValid having held. Overflow and domain cases go to CheckedFloat,
 * NaturalLogarithm, SquareRoot and Power.
 */
#include "editor/formula/MathExpression.h"

#include "editor/formula/Arithmetic.h"

#include <array>
#include <cmath>
#include <numbers>

namespace bilvor {

namespace {

// Keep these names in enumerator order with one name for each of the 14 enumerators; the header
// promises that MathFunctionNames follows TMathFunction.
constexpr std::array<std::string_view, 14> kNames = {"TRUNC", "ROUND", "ABS",  "ARCTAN", "COS",
                                                     "EXP",   "FRAC",  "INT",  "LN",     "PI",
                                                     "SIN",   "SQR",   "SQRT", "POWER"};

// The sine and cosine of arguments this large give 0.
constexpr double kTrigonometryLimit = 9223372036854775808.0;

} // namespace

std::span<const std::string_view> MathFunctionNames() {
    return kNames;
}

TMathExpression::TMathExpression(TMathFunction function, std::unique_ptr<TParameterList> parameters)
    : TFunction(std::move(parameters)), function_(function) {}

bool TMathExpression::ParametersValid() const {
    switch (function_) {
    case TMathFunction::Pi:
        return true;
    case TMathFunction::Power:
        // POWER alone takes two parameters and PI takes none, so PI never looks at ParameterCount.
        return ParameterCount() == 2 && Param(0).CanRead(TValueType::Float) &&
               Param(1).CanRead(TValueType::Float);
    default:
        return ParameterCount() == 1 && Param(0).CanRead(TValueType::Float);
    }
}

TValueType TMathExpression::ValueType() const {
    return function_ == TMathFunction::Trunc || function_ == TMathFunction::Round ? TValueType::Integer
                                                                                  : TValueType::Float;
}

std::int64_t TMathExpression::ReadInteger() const {
    // Only TRUNC and ROUND get past this test.
    if (ValueType() != TValueType::Integer)
        return TExpression::ReadInteger();
    const IValue& parameter = Param(0);
    // Whole numbers are taken as they are: a trip through the double would lose digits above 2^53.
    if (parameter.CanRead(TValueType::Integer))
        return parameter.ReadInteger();
    const double value = parameter.ReadFloat();
    // TRUNC goes through TruncateToInteger; the only other Integer function, ROUND, goes through
    // RoundHalfEven.
    return function_ == TMathFunction::Trunc ? TruncateToInteger(value) : RoundHalfEven(value);
}

double TMathExpression::ReadFloat() const {
    if (ValueType() != TValueType::Float)
        return TExpression::ReadFloat();
    // PI is handled before Param(0) is read because it has no parameter.
    if (function_ == TMathFunction::Pi)
        return std::numbers::pi;
    const double x = Param(0).ReadFloat();
    switch (function_) {
    case TMathFunction::Abs:
        return std::fabs(x);
    case TMathFunction::ArcTan:
        return std::atan(x);
    case TMathFunction::Cos:
        // The magnitude is tested so that large arguments of both signs give 0; smaller ones pass
        // through CheckedFloat.
        return std::fabs(x) >= kTrigonometryLimit ? 0 : CheckedFloat(std::cos(x));
    case TMathFunction::Exp:
        return CheckedFloat(std::exp(x));
    case TMathFunction::Frac:
        // The sign of x is kept because trunc goes toward zero: -2.75 gives -0.75, while INT of
        // -2.75 gives -2.
        return x - std::trunc(x);
    case TMathFunction::Int:
        return std::trunc(x);
    case TMathFunction::Ln:
        return NaturalLogarithm(x);
    case TMathFunction::Sin:
        return std::fabs(x) >= kTrigonometryLimit ? 0 : CheckedFloat(std::sin(x));
    case TMathFunction::Sqr:
        return CheckedFloat(x * x);
    case TMathFunction::Sqrt:
        return SquareRoot(x);
    default:
        // Only POWER reaches this branch. PI has returned already, and TRUNC and ROUND are
        // Integer, so they leave at the type test.
        return Power(x, Param(1).ReadFloat());
    }
}

} // namespace bilvor
