// Parses any text and reads the tree in every way; anything but an EExpression escaping, a crash,
// a hang or a sanitizer report is a fault.
#include "editor/formula/Expression.h"
#include "editor/formula/Literals.h"

#include <cstdint>
#include <vector>

namespace {

using namespace bilvor;

// Type descriptors for the fuzz object's properties: an enumeration with two names, the object's
// own type for Next, and a method type for Event.
const TTypeDescriptor kKind{"TFuzzKind", TTypeKind::Enumeration, {"fkOne", "fkTwo"}};
const TTypeDescriptor kSelf{"TFuzzObject", TTypeKind::Object, {}};
const TTypeDescriptor kEvent{"TNotifyEvent", TTypeKind::Method, {}};

class TFuzzObject : public THostObject {
public:
    std::string ClassName() const override { return "TFuzzObject"; }
    std::span<const TPublishedProperty> PublishedProperties() const override {
        static const std::vector<TPublishedProperty> properties = {
            {"Text", &StringTypeDescriptor()},
            {"Count", &IntegerTypeDescriptor()},
            {"Rate", &FloatTypeDescriptor()},
            {"Flag", &BooleanTypeDescriptor()},
            {"Kind", &kKind},
            {"Next", &kSelf},
            {"Event", &kEvent},
        };
        return properties;
    }
    // Gives each property a fixed value: Text a string, Rate 2.5, Next an empty object pointer,
    // Kind the integer 7, and every other property, Count, Flag and Event included, the integer 1.
    TPropertyValue PropertyValue(const TPublishedProperty& property) const override {
        if (property.Name == "Text")
            return std::string("tekst");
        if (property.Name == "Rate")
            return 2.5;
        if (property.Name == "Next")
            return THostObjectPtr();
        return std::int64_t{property.Name == "Kind" ? 7 : 1};
    }
};

// A function that keeps its parameters, like the references a host adds.
class TFuzzFunction : public TFunction {
public:
    using TFunction::TFunction;
    // Valid only with at least one parameter and a first one readable as a float; later parameters
    // are not checked here.
    bool ParametersValid() const override {
        return ParameterCount() > 0 && Param(0).CanRead(TValueType::Float);
    }
    // Sums every parameter read as a float; SUMA(1, 2) gives 3.
    double ReadFloat() const override {
        double sum = 0;
        for (std::size_t i = 0; i < ParameterCount(); ++i)
            sum += Param(i).ReadFloat();
        return sum;
    }
    TValueType ValueType() const override { return TValueType::Float; }
    std::string ClassName() const override { return "TFuzzFunction"; }
};

// The names the parser can resolve: OBJ as an object literal, TXT as a string literal and SUMA as
// a function taking the parsed parameters; any other name gets nullptr.
IValuePtr Resolve(const std::string& name, std::unique_ptr<TParameterList> parameters) {
    if (name == "OBJ")
        return std::make_shared<TObjectLiteral>(std::make_shared<TFuzzObject>());
    if (name == "TXT")
        return std::make_shared<TStringLiteral>("2024");
    if (name == "SUMA")
        return std::make_shared<TFuzzFunction>(std::move(parameters));
    return nullptr;
}

// Only EExpression is caught, so any other exception leaves the entry point and is reported as a
// fault.
template <typename Read> void Try(Read read) {
    try {
        read();
    } catch (const EExpression&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    IValuePtr root;
    Try([&] { root = ParseExpression(text, Resolve); });
    // A text that failed to parse, or parsed to nothing, ends the run.
    if (!root)
        return 0;
    // Each read runs in its own Try, so one that throws does not stop the others from being
    // exercised.
    Try([&] { root->ValueType(); });
    Try([&] { root->ReadString(); });
    Try([&] { root->ReadFloat(); });
    Try([&] { root->ReadInteger(); });
    Try([&] { root->ReadBoolean(); });
    Try([&] { root->ReadObject(); });
    Try([&] { root->ValueTypeName(); });
    return 0;
}
