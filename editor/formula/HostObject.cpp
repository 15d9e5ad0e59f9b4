/*
 * Looks up a host object's published property by name without regard to case, and names an
 * object's class even when the pointer is null.
 */
#include "editor/formula/HostObject.h"

#include "editor/base/Text.h"

namespace bilvor {

const TPublishedProperty* FindPublishedProperty(const THostObject& object, std::string_view name) {
    // This is a linear search in published order; the first property whose name matches without
    // case wins. The returned pointer points into the span that the object supplies.
    for (const TPublishedProperty& property : object.PublishedProperties())
        if (EqualsNoCase(property.Name, name))
            return &property;
    return nullptr;
}

std::string HostClassName(const THostObjectPtr& object) {
    return object ? object->ClassName() : "nil";
}

} // namespace bilvor
