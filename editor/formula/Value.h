#pragma once

#include "editor/formula/HostObject.h"
#include "editor/formula/ValueType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace bilvor {

class IValue;
// Nodes are shared: a node keeps its operands and parameters alive, so a tree lives as long as its
// root is held and is freed as a whole.
using IValuePtr = std::shared_ptr<const IValue>;

// A node of an expression tree. Values are computed on every read; nothing is cached.
class IValue {
public:
    virtual ~IValue() = default;

    virtual bool ParametersValid() const = 0;
    virtual const TTypeDescriptor& TypeDescriptor() const = 0;
    virtual std::string ReadString() const = 0;
    virtual double ReadFloat() const = 0;
    virtual std::int64_t ReadInteger() const = 0;
    virtual bool ReadBoolean() const = 0;
    virtual THostObjectPtr ReadObject() const = 0;
    virtual TValueType ValueType() const = 0;
    virtual std::string ValueTypeName() const = 0;
    virtual std::string ClassName() const = 0;

    // A Boolean reads as every type but Object, an Integer as Integer, Float or String, a Float as
    // Float or String; an Object only as Object.
    bool CanRead(TValueType type) const;
};

// Base of every node: reading a type that the node does not compute itself converts what it does
// compute, or fails with "Cannot read ...".
class TExpression : public IValue {
public:
    bool ParametersValid() const override;
    const TTypeDescriptor& TypeDescriptor() const override;
    std::string ReadString() const override;
    double ReadFloat() const override;
    std::int64_t ReadInteger() const override;
    bool ReadBoolean() const override;
    THostObjectPtr ReadObject() const override;
    std::string ValueTypeName() const override;

protected:
    [[noreturn]] void FailRead(const char* asWhat) const;
};

} // namespace bilvor
