#pragma once

#include "editor/formula/Function.h"

namespace bilvor {

// IF(condition, then, else): of the type of its second parameter; reading evaluates the condition
// and then only the chosen branch. Building one checks the parameters.
class TConditional : public TFunction {
public:
    explicit TConditional(std::unique_ptr<TParameterList> parameters);
    std::string ReadString() const override { return Branch().ReadString(); }
    double ReadFloat() const override { return Branch().ReadFloat(); }
    std::int64_t ReadInteger() const override { return Branch().ReadInteger(); }
    bool ReadBoolean() const override { return Branch().ReadBoolean(); }
    TValueType ValueType() const override { return valueType_; }
    std::string ClassName() const override { return "TConditional"; }

private:
    const IValue& Branch() const { return Param(0).ReadBoolean() ? Param(1) : Param(2); }

    TValueType valueType_ = TValueType::Object;
};

} // namespace bilvor
