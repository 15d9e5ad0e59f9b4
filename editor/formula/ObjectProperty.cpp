/*
 * A formula node that reads one published property of the host object another node yields. The
 * constructor looks the property up once, failing when the object is null or does not publish it,
 * and fixes the node's value type and descriptor from the property's kind. Each read asks the
 * object node again, finds the property again on that object and takes the variant alternative for
 * the node's type. A read of any other type goes to the TExpression base.
 */
#include "editor/formula/ObjectProperty.h"

#include "editor/formula/EExpression.h"

namespace bilvor {

namespace {

const TPublishedProperty& RequireProperty(const THostObjectPtr& object, const std::string& name) {
    const TPublishedProperty* property = object ? FindPublishedProperty(*object, name) : nullptr;
    if (!property)
        throw EExpression(name + " is not published property of " + HostClassName(object));
    return *property;
}

TValueType TypeOfProperty(const TPublishedProperty& property) {
    // A property without a type descriptor is treated as a method and so refused; Boolean is told
    // apart from other enumerations by the identity of its descriptor.
    switch (property.Type ? property.Type->Kind : TTypeKind::Method) {
    case TTypeKind::Integer:
    case TTypeKind::Char:
        return TValueType::Integer;
    case TTypeKind::Enumeration:
        return property.Type == &BooleanTypeDescriptor() ? TValueType::Boolean : TValueType::Enumerated;
    case TTypeKind::Float:
        return TValueType::Float;
    case TTypeKind::String:
        return TValueType::String;
    case TTypeKind::Object:
        return TValueType::Object;
    default:
        throw EExpression("Property " + property.Name + " unsupported type");
    }
}

template <typename T> T Get(const TPropertyValue& value, const std::string& name) {
    // Throws when the value holds a different alternative from the one the node's type expects.
    if (const T* held = std::get_if<T>(&value))
        return *held;
    throw EExpression("Property " + name + " unsupported type");
}

} // namespace

TObjectProperty::TObjectProperty(IValuePtr object, std::string name)
    : object_(std::move(object)), name_(std::move(name)) {
    const TPublishedProperty& property = RequireProperty(object_->ReadObject(), name_);
    valueType_ = TypeOfProperty(property);
    type_ = property.Type;
}

TPropertyValue TObjectProperty::Value() const {
    const THostObjectPtr object = object_->ReadObject();
    return object->PropertyValue(RequireProperty(object, name_));
}

std::string TObjectProperty::ReadString() const {
    if (valueType_ != TValueType::String)
        return TExpression::ReadString();
    return Get<std::string>(Value(), name_);
}

double TObjectProperty::ReadFloat() const {
    if (valueType_ != TValueType::Float)
        return TExpression::ReadFloat();
    return Get<double>(Value(), name_);
}

std::int64_t TObjectProperty::ReadInteger() const {
    // Enumerated properties are read as their integer values.
    if (valueType_ != TValueType::Integer && valueType_ != TValueType::Enumerated)
        return TExpression::ReadInteger();
    return Get<std::int64_t>(Value(), name_);
}

bool TObjectProperty::ReadBoolean() const {
    if (valueType_ != TValueType::Boolean)
        return TExpression::ReadBoolean();
    // Boolean values come as integers: any nonzero value is true.
    return Get<std::int64_t>(Value(), name_) != 0;
}

THostObjectPtr TObjectProperty::ReadObject() const {
    if (valueType_ != TValueType::Object)
        return TExpression::ReadObject();
    return Get<THostObjectPtr>(Value(), name_);
}

} // namespace bilvor
