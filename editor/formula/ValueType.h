#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// The codes are significant: the common type of two operands and the readability of one type as
// another are decided by comparing them.
enum class TValueType { Object = 0, String = 1, Float = 2, Integer = 3, Enumerated = 4, Boolean = 5 };

enum class TExprOperator {
    opNot,
    opExp,
    opMult,
    opDivide,
    opDiv,
    opMod,
    opAnd,
    opShl,
    opShr,
    opPlus,
    opMinus,
    opOr,
    opXor,
    opEq,
    opNEq,
    opLT,
    opGT,
    opLTE,
    opGTE,
};

// "Object", "String", ... as the messages name the types.
std::string_view ValueTypeText(TValueType type);
// "opNot", "opExp", ... as the messages name the operators.
std::string_view OperatorText(TExprOperator op);
// Binding level of a binary operator, 1 binding loosest; 0 for NOT, which is only unary.
int OperatorLevel(TExprOperator op);
bool IsRelational(TExprOperator op);
// The cast keywords "OBJECT", "STRING", ..., in the order of the type codes they convert to.
std::span<const std::string_view> CastKeywords();

enum class TTypeKind { String, Float, Integer, Char, Enumeration, Object, Set, Method };

// What the host knows about a type: its name, its kind and, for enumerations, the names of the
// ordinals.
struct TTypeDescriptor {
    std::string Name;
    TTypeKind Kind = TTypeKind::Integer;
    std::vector<std::string> EnumerationNames;
};

const TTypeDescriptor& StringTypeDescriptor();
const TTypeDescriptor& FloatTypeDescriptor();
const TTypeDescriptor& IntegerTypeDescriptor();
// The host's Boolean: an enumeration of False and True.
const TTypeDescriptor& BooleanTypeDescriptor();

} // namespace bilvor
