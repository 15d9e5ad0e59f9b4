/*
 * Gives every expression node its fallback behaviour. CanRead decides from type codes whether a
 * value can be read as another type. TExpression's Read methods turn the node's own type into the
 * one asked for by calling the overridden reads, and call FailRead when no conversion exists.
 */
#include "editor/formula/Value.h"

#include "editor/formula/EExpression.h"
#include "editor/formula/NumberText.h"

namespace bilvor {

bool IValue::CanRead(TValueType type) const {
    const TValueType own = ValueType();
    // Example: Integer (3) reads as Float (2) since 3 >= 2, but a Float cannot read as Integer.
    if (own != TValueType::Object && type != TValueType::Object)
        return static_cast<int>(own) >= static_cast<int>(type);
    return own == type;
}

bool TExpression::ParametersValid() const {
    return true;
}

const TTypeDescriptor& TExpression::TypeDescriptor() const {
    // Object and Enumerated nodes get no descriptor here and throw unless they override this.
    switch (ValueType()) {
    case TValueType::String:
        return StringTypeDescriptor();
    case TValueType::Float:
        return FloatTypeDescriptor();
    case TValueType::Integer:
        return IntegerTypeDescriptor();
    case TValueType::Boolean:
        return BooleanTypeDescriptor();
    default:
        throw EExpression("Cannot provide TypeInfo for " + ClassName());
    }
}

std::string TExpression::ReadString() const {
    switch (ValueType()) {
    case TValueType::Object:
        return HostClassName(ReadObject());
    case TValueType::Float:
        return FloatText(ReadFloat());
    case TValueType::Integer:
        return IntegerText(ReadInteger());
    // Ordinals inside the descriptor's name list show as names; all others show as plain numbers.
    case TValueType::Enumerated: {
        const std::int64_t ordinal = ReadInteger();
        const auto& names = TypeDescriptor().EnumerationNames;
        if (ordinal >= 0 && static_cast<std::uint64_t>(ordinal) < names.size())
            return names[static_cast<std::size_t>(ordinal)];
        return IntegerText(ordinal);
    }
    case TValueType::Boolean:
        return ReadBoolean() ? "TRUE" : "FALSE";
    default:
        FailRead("String");
    }
}

double TExpression::ReadFloat() const {
    switch (ValueType()) {
    case TValueType::Integer:
    case TValueType::Enumerated:
    case TValueType::Boolean:
        return static_cast<double>(ReadInteger());
    default:
        FailRead("Float");
    }
}

std::int64_t TExpression::ReadInteger() const {
    // A Boolean reads as 1 or 0; every other type without its own ReadInteger throws.
    if (ValueType() == TValueType::Boolean)
        return ReadBoolean() ? 1 : 0;
    FailRead("Integer");
}

bool TExpression::ReadBoolean() const {
    FailRead("boolean");
}

THostObjectPtr TExpression::ReadObject() const {
    FailRead("object");
}

std::string TExpression::ValueTypeName() const {
    return TypeDescriptor().Name;
}

void TExpression::FailRead(const char* asWhat) const {
    // Example message: "Cannot read String as Float".
    throw EExpression("Cannot read " + std::string(ValueTypeText(ValueType())) + " as " + asWhat);
}

} // namespace bilvor
