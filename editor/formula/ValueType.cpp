/*
 * Maps the enumerations to their texts and binding levels by indexing fixed tables with each
 * enumerator's code. The built-in type descriptors are function-local statics, created once on
 * first use.
 */
#include "editor/formula/ValueType.h"

#include <array>

namespace bilvor {

std::string_view ValueTypeText(TValueType type) {
    // Each table is indexed by the enumerator's code, so its entries must follow the declaration
    // order of the enum.
    static constexpr std::array<std::string_view, 6> names = {"Object",  "String",     "Float",
                                                              "Integer", "Enumerated", "Boolean"};
    return names[static_cast<std::size_t>(type)];
}

std::string_view OperatorText(TExprOperator op) {
    static constexpr std::array<std::string_view, 19> names = {
        "opNot",   "opExp", "opMult", "opDivide", "opDiv", "opMod", "opAnd", "opShl", "opShr", "opPlus",
        "opMinus", "opOr",  "opXor",  "opEq",     "opNEq", "opLT",  "opGT",  "opLTE", "opGTE"};
    return names[static_cast<std::size_t>(op)];
}

int OperatorLevel(TExprOperator op) {
    // opExp binds tightest at 4. Multiplication, the divisions, opMod, opAnd and the shifts are at
    // 3. opPlus, opMinus, opOr and opXor are at 2, and the six comparisons at 1.
    static constexpr std::array<int, 19> levels = {0, 4, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1};
    return levels[static_cast<std::size_t>(op)];
}

bool IsRelational(TExprOperator op) {
    return OperatorLevel(op) == 1;
}

std::span<const std::string_view> CastKeywords() {
    static constexpr std::array<std::string_view, 6> keywords = {"OBJECT",  "STRING",     "FLOAT",
                                                                 "INTEGER", "ENUMERATED", "BOOLEAN"};
    return keywords;
}

const TTypeDescriptor& StringTypeDescriptor() {
    // The returned references stay valid for the whole run, so callers may keep them.
    static const TTypeDescriptor descriptor{"string", TTypeKind::String, {}};
    return descriptor;
}

const TTypeDescriptor& FloatTypeDescriptor() {
    static const TTypeDescriptor descriptor{"Double", TTypeKind::Float, {}};
    return descriptor;
}

const TTypeDescriptor& IntegerTypeDescriptor() {
    static const TTypeDescriptor descriptor{"Int64", TTypeKind::Integer, {}};
    return descriptor;
}

const TTypeDescriptor& BooleanTypeDescriptor() {
    // Ordinal 0 names False and 1 names True, matching the 0 and 1 that ReadInteger gives for
    // Booleans.
    static const TTypeDescriptor descriptor{"Boolean", TTypeKind::Enumeration, {"False", "True"}};
    return descriptor;
}

} // namespace bilvor
