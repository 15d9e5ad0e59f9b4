#pragma once

#include "editor/formula/Value.h"

namespace bilvor {

// object.name: a published property of a host object. The property's kind, looked up when the node
// is built, fixes the node's type; its value is taken from the object each time it is read.
class TObjectProperty : public TExpression {
public:
    TObjectProperty(IValuePtr object, std::string name);
    const TTypeDescriptor& TypeDescriptor() const override { return *type_; }
    std::string ReadString() const override;
    double ReadFloat() const override;
    std::int64_t ReadInteger() const override;
    bool ReadBoolean() const override;
    THostObjectPtr ReadObject() const override;
    TValueType ValueType() const override { return valueType_; }
    std::string ClassName() const override { return "TObjectProperty"; }

private:
    TPropertyValue Value() const;

    IValuePtr object_;
    std::string name_;
    const TTypeDescriptor* type_ = nullptr;
    TValueType valueType_ = TValueType::Object;
};

} // namespace bilvor
