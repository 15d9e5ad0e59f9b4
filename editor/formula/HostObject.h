#pragma once

#include "editor/formula/ValueType.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace bilvor {

class THostObject;
using THostObjectPtr = std::shared_ptr<const THostObject>;

struct TPublishedProperty {
    std::string Name;
    const TTypeDescriptor* Type = nullptr;
};

// Integer, character and enumeration properties give their ordinal, floating ones a double,
// string ones a text and object ones another host object (null for none).
using TPropertyValue = std::variant<std::int64_t, double, std::string, THostObjectPtr>;

// An object of the host program that formulas can read through Object values and properties
// ("object.name"). Formulas of statements never produce one; hosts hand them in through the
// identifier resolver.
class THostObject {
public:
    virtual ~THostObject() = default;
    virtual std::string ClassName() const = 0;
    virtual std::span<const TPublishedProperty> PublishedProperties() const = 0;
    virtual TPropertyValue PropertyValue(const TPublishedProperty& property) const = 0;
};

// Property names are compared without regard to case, as the host's names are.
const TPublishedProperty* FindPublishedProperty(const THostObject& object, std::string_view name);

// Class name of a possibly missing object; a missing one is "nil".
std::string HostClassName(const THostObjectPtr& object);

} // namespace bilvor
