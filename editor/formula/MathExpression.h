#pragma once

#include "editor/formula/Function.h"

#include <span>
#include <string_view>

namespace bilvor {

enum class TMathFunction { Trunc, Round, Abs, ArcTan, Cos, Exp, Frac, Int, Ln, Pi, Sin, Sqr, Sqrt, Power };

// "TRUNC", "ROUND", ..., in the order of TMathFunction.
std::span<const std::string_view> MathFunctionNames();

// TRUNC and ROUND give an Integer, the others a Float. Every one but PI (none) and POWER (two)
// takes one parameter readable as Float.
class TMathExpression : public TFunction {
public:
    TMathExpression(TMathFunction function, std::unique_ptr<TParameterList> parameters);
    bool ParametersValid() const override;
    double ReadFloat() const override;
    std::int64_t ReadInteger() const override;
    TValueType ValueType() const override;
    std::string ClassName() const override { return "TMathExpression"; }

private:
    TMathFunction function_;
};

} // namespace bilvor
