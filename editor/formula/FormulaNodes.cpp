/*
 * Evaluates three formula nodes: a cell reference passes its text to the evaluator, while SUM and
 * ZAOKR read their parameters as doubles and return text through FloatText. ParametersValid gives
 * the parameter shapes each node accepts, and ReadString computes the value.
 */
#include "editor/formula/FormulaNodes.h"

#include "editor/formula/FormulaEvaluator.h"
#include "editor/formula/NumberDisplay.h"
#include "editor/formula/NumberText.h"

namespace bilvor {

namespace {

// A function with no parameters passes this check, so SUM with no parameters sums nothing and
// gives 0.
bool AllReadAsFloat(const TFunction& function) {
    for (std::size_t i = 0; i < function.ParameterCount(); ++i)
        if (!function.Param(i).CanRead(TValueType::Float))
            return false;
    return true;
}

} // namespace

bool TRangeExpr::ParametersValid() const {
    return ParameterCount() == 1 && Param(0).CanRead(TValueType::String);
}

std::string TRangeExpr::ReadString() const {
    return Evaluator.ReadReference(Param(0).ReadString());
}

bool TSumExpr::ParametersValid() const {
    return AllReadAsFloat(*this);
}

std::string TSumExpr::ReadString() const {
    double sum = 0;
    for (std::size_t i = 0; i < ParameterCount(); ++i)
        sum += Param(i).ReadFloat();
    return FloatText(sum);
}

bool TZaokrExpr::ParametersValid() const {
    // ZAOKR needs at least one parameter, and every parameter must read as a float.
    return ParameterCount() >= 1 && AllReadAsFloat(*this);
}

std::string TZaokrExpr::ReadString() const {
    // Only the last parameter is used; any earlier ones are checked but ignored. For example, 1249
    // hundredths become 12.49, which rounds to 12 and is returned as 1200.
    const double hundredths = Param(ParameterCount() - 1).ReadFloat();
    return FloatText(RoundToWholeUnits(hundredths / 100) * 100);
}

} // namespace bilvor
