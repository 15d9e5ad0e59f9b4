/*
 * Tests formulas that reach into a host object: the resolver turns the name COMPANY into an object
 * literal wrapping a TTestCompany, and each dotted name is looked up in PublishedProperties and
 * read with PropertyValue. The property's descriptor decides the value type. The first test checks
 * values and error texts from whole formulas. The second reads type names, integers and the nested
 * object straight from parsed trees, and expects TypeDescriptor on a bare object literal to throw.
 */
#include "FormulaTestSupport.h"

#include "editor/formula/Literals.h"

#include <vector>

namespace bilvor {
namespace {

using enum TValueType;

// Enumeration with two names; the integer 1 that PropertyValue returns for Kind reads as the
// second name, ckMicro, as the first test expects.
const TTypeDescriptor kCompanyKind{"TCompanyKind", TTypeKind::Enumeration, {"ckSmall", "ckMicro"}};
const TTypeDescriptor kCompanyType{"TTestCompany", TTypeKind::Object, {}};
const TTypeDescriptor kCharType{"Char", TTypeKind::Char, {}};
// A Method kind, which the tests expect reading COMPANY.OnChange to reject as an unsupported type.
const TTypeDescriptor kEventType{"TNotifyEvent", TTypeKind::Method, {}};

class TTestCompany : public THostObject {
public:
    TTestCompany(std::string name, THostObjectPtr parent)
        : name_(std::move(name)), parent_(std::move(parent)) {}
    std::string ClassName() const override { return "TTestCompany"; }
    std::span<const TPublishedProperty> PublishedProperties() const override {
        // Built once and shared by every instance; the returned span points into this static, so
        // it stays valid after the call.
        static const std::vector<TPublishedProperty> properties = {
            {"Name", &StringTypeDescriptor()}, {"Employees", &IntegerTypeDescriptor()},
            {"Rate", &FloatTypeDescriptor()},  {"Listed", &BooleanTypeDescriptor()},
            {"Kind", &kCompanyKind},           {"Parent", &kCompanyType},
            {"Initial", &kCharType},           {"OnChange", &kEventType},
        };
        return properties;
    }
    // Dispatches on the property name; any name not matched above, including Parent and OnChange,
    // falls through to returning parent_.
    TPropertyValue PropertyValue(const TPublishedProperty& property) const override {
        if (property.Name == "Name")
            return name_;
        if (property.Name == "Employees")
            return std::int64_t{12};
        if (property.Name == "Rate")
            return 0.19;
        // Listed has a Boolean descriptor but its value is the integer 1, which the formula reads
        // as TRUE.
        if (property.Name == "Listed")
            return std::int64_t{1};
        if (property.Name == "Kind")
            return std::int64_t{1};
        // The code of the first character, or 0 for an empty name: "Olvena" gives 'O', 79, the
        // value the test expects.
        if (property.Name == "Initial")
            return std::int64_t{name_.empty() ? 0 : name_[0]};
        return parent_;
    }

private:
    std::string name_;
    // Null for the root company, so COMPANY.Parent.Parent is nil and reading Name from it fails.
    THostObjectPtr parent_;
};

// Builds the two-level chain Olvena under Holding; the lambda captures company by shared_ptr,
// keeping both objects alive as long as the resolver. Only COMPANY resolves, and any parameter
// list is ignored.
IdentifierResolver CompanyResolver() {
    const auto parent = std::make_shared<TTestCompany>("Holding", nullptr);
    const auto company = std::make_shared<TTestCompany>("Olvena", parent);
    return [company](const std::string& name, std::unique_ptr<TParameterList>) -> IValuePtr {
        if (name == "COMPANY")
            return std::make_shared<TObjectLiteral>(company);
        return nullptr;
    };
}

// Worked values: Employees 12 + 1 gives 13, Rate 0.19 * 100 gives 19, and Kind + 1 turns the
// enumeration 1 into the Integer 2. The table expects "=" on two objects or on two enumerations to
// give FALSE, while "<" on Kind and Kind + 1 gives TRUE.
TEST(ExpressionObjects, PropertiesTakeTheirTypeFromTheirKind) {
    const struct {
        const char* Formula;
        TOutcome Expected;
    } cases[] = {
        {"COMPANY", Value("TTestCompany", Object)},
        {"STRING(COMPANY)", Value("TTestCompany", String)},
        {"COMPANY.Name", Value("Olvena", String)},
        {"company . name + '!'", Value("Olvena!", String)},
        {"COMPANY.Employees + 1", Value("13", Integer)},
        {"COMPANY.Rate * 100", Value("19", Float)},
        {"COMPANY.Listed AND TRUE", Value("TRUE", Boolean)},
        {"COMPANY.Kind", Value("ckMicro", Enumerated)},
        {"COMPANY.Kind + 1", Value("2", Integer)},
        {"COMPANY.Initial", Value("79", Integer)},
        {"COMPANY.Parent.Name", Value("Holding", String)},
        {"OBJECT(COMPANY).Name", Value("Olvena", String)},
        {"(COMPANY).Parent", Value("TTestCompany", Object)},
        {"COMPANY = COMPANY", Value("FALSE", Boolean)},
        {"COMPANY.Kind < COMPANY.Kind + 1", Value("TRUE", Boolean)},
        {"COMPANY.Kind = COMPANY.Kind", Value("FALSE", Boolean)},
        {"COMPANY.Missing", Error("Missing is not published property of TTestCompany")},
        {"COMPANY.Parent.Parent.Name", Error("Name is not published property of nil")},
        {"COMPANY.OnChange", Error("Property OnChange unsupported type")},
        {"COMPANY.1", Error("Invalid property of object TTestCompany")},
        {"COMPANY + 1", Error("Type Object is incompatible with type Integer")},
        {"1 = COMPANY", Error("Type Integer is incompatible with type Object")},
        {"FLOAT(COMPANY)", Error("Type Float is incompatible with type Object")},
        {"-COMPANY", Error("Operator opMinus incompatible with Object")},
        {"COMPANY + COMPANY", Error("Operator opPlus incompatible with Object")},
        {"-COMPANY.Kind", Error("Operator opMinus incompatible with Enumerated")},
        {"COMPANY.Kind * COMPANY.Kind", Error("Operator opMult incompatible with Enumerated")},
        {"ABS(COMPANY)", Error("Invalid parameters to ABS")},
    };
    // One resolver for every case, so all formulas read the same two objects.
    const IdentifierResolver resolver = CompanyResolver();
    for (const auto& c : cases)
        ExpectOutcome(c.Formula, c.Expected, resolver);
}

TEST(ExpressionObjects, TypeDescriptorsComeFromTheHost) {
    const IdentifierResolver resolver = CompanyResolver();
    // The type name comes from the host's descriptor, not from the generic Enumerated value type.
    EXPECT_EQ(ParseExpression("COMPANY.Kind", resolver)->ValueTypeName(), "TCompanyKind");
    EXPECT_EQ(ParseExpression("COMPANY.Kind", resolver)->ReadInteger(), 1);
    EXPECT_EQ(ParseExpression("COMPANY.Listed", resolver)->ValueTypeName(), "Boolean");
    EXPECT_EQ(ParseExpression("COMPANY.Parent", resolver)->ReadObject()->ClassName(), "TTestCompany");
    // Reaching ADD_FAILURE means TypeDescriptor returned instead of throwing.
    try {
        ParseExpression("COMPANY", resolver)->TypeDescriptor();
        ADD_FAILURE() << "an object literal has no type descriptor";
    } catch (const EExpression& error) {
        EXPECT_STREQ(error.what(), "Cannot provide TypeInfo for TObjectLiteral");
    }
}

} // namespace
} // namespace bilvor
