/*
 * Checks at construction that IF gets exactly three parameters, a Boolean condition and two
 * branches of the same type, and takes its result type from the second parameter.
 */
#include "editor/formula/Conditional.h"

#include "editor/formula/EExpression.h"

namespace bilvor {

TConditional::TConditional(std::unique_ptr<TParameterList> parameters) : TFunction(std::move(parameters)) {
    if (ParameterCount() != 3)
        throw EExpression("IF must have 3 parameters");
    if (Param(0).ValueType() != TValueType::Boolean)
        throw EExpression("First parameter to If must be Boolean");
    valueType_ = Param(1).ValueType();
    if (Param(2).ValueType() != valueType_)
        throw EExpression("IF options must be the same type");
}

} // namespace bilvor
