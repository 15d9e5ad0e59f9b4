#pragma once

#include "editor/formula/Function.h"

namespace bilvor {

class TFormulaEvaluator;

// A cell reference: its one parameter is the reference text, its value the referenced cell's value.
class TRangeExpr : public TFunction {
public:
    TRangeExpr(std::unique_ptr<TParameterList> parameters, TFormulaEvaluator& evaluator)
        : TFunction(std::move(parameters)), Evaluator(evaluator) {}
    bool ParametersValid() const override;
    std::string ReadString() const override;
    TValueType ValueType() const override { return TValueType::String; }
    std::string ClassName() const override { return "TRangeExpr"; }

private:
    TFormulaEvaluator& Evaluator;
};

// SUM: the parameters added in order as doubles, as text.
class TSumExpr : public TFunction {
public:
    using TFunction::TFunction;
    bool ParametersValid() const override;
    std::string ReadString() const override;
    TValueType ValueType() const override { return TValueType::String; }
    std::string ClassName() const override { return "TSumExpr"; }
};

// ZAOKR: the last parameter, an amount in hundredths, rounded to whole units (halves away from
// zero), as text.
class TZaokrExpr : public TFunction {
public:
    using TFunction::TFunction;
    bool ParametersValid() const override;
    std::string ReadString() const override;
    TValueType ValueType() const override { return TValueType::String; }
    std::string ClassName() const override { return "TZaokrExpr"; }
};

} // namespace bilvor
