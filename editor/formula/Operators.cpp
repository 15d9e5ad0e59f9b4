/*
 * Builds and evaluates operator nodes of a formula tree. CommonType settles the type both operands
 * are read as, and ResultType maps an operator and that type to a result type or throws. TUnaryOp
 * and TBinaryOp check their operator in the base-class initializer, then each read dispatches on
 * the cached result type to the arithmetic helpers; a read of another type goes to the TExpression
 * base. TRelationalOp reads both operands in their common type, left first, and turns the ordering
 * into a Boolean with Holds.
 */
#include "editor/formula/Operators.h"

#include "editor/base/Cp1250.h"
#include "editor/formula/Arithmetic.h"
#include "editor/formula/EExpression.h"

#include <algorithm>
#include <compare>

namespace bilvor {

namespace {

using enum TExprOperator;

[[noreturn]] void FailIncompatible(TExprOperator op, TValueType type) {
    throw EExpression("Operator " + std::string(OperatorText(op)) + " incompatible with " +
                      std::string(ValueTypeText(type)));
}

// Bytes below 0x80 are the same in UTF-8 and Windows-1250, so pure ASCII texts compare without
// conversion.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Texts are ordered by their Windows-1250 bytes, the order stored formulas were written for.
// Characters outside the code page (refused where text is typed) only break ties.
std::strong_ordering CompareTexts(const std::string& a, const std::string& b) {
    if (IsAscii(a) && IsAscii(b))
        return a <=> b;
    const auto byCodePage = Utf8ToCp1250(a).Bytes <=> Utf8ToCp1250(b).Bytes;
    // Falling back to the UTF-8 bytes keeps the order strong: two texts compare equal only when
    // identical.
    return byCodePage != 0 ? byCodePage : a <=> b;
}

// The ordering is strong for integers and texts but partial for doubles; with a NaN operand every
// test is false except opNEq. The default case serves greater-or-equal.
template <typename Ordering> bool Holds(TExprOperator op, Ordering order) {
    switch (op) {
    case opEq:
        return order == 0;
    case opNEq:
        return order != 0;
    case opLT:
        return order < 0;
    case opGT:
        return order > 0;
    case opLTE:
        return order <= 0;
    default:
        return order >= 0;
    }
}

// Relies on the declaration order of TExprOperator.
bool InRange(TExprOperator op, TExprOperator first, TExprOperator last) {
    return static_cast<int>(op) >= static_cast<int>(first) && static_cast<int>(op) <= static_cast<int>(last);
}

} // namespace

TValueType CommonType(TValueType left, TValueType right) {
    // std::min on the enumerators, so the answer follows the declaration order of TValueType.
    if (left != TValueType::Object && right != TValueType::Object)
        return std::min(left, right);
    if (left == right)
        return left;
    throw EExpression("Type " + std::string(ValueTypeText(left)) + " is incompatible with type " +
                      std::string(ValueTypeText(right)));
}

// Integer operands give Float for opExp and opDivide, Boolean for relational operators and Integer
// for every other operator; Enumerated operands are refused by every operator.
TValueType ResultType(TExprOperator op, TValueType operandType) {
    const bool relational = IsRelational(op);
    switch (operandType) {
    case TValueType::Object:
        if (op == opEq || op == opNEq)
            return TValueType::Boolean;
        break;
    case TValueType::String:
        if (op == opPlus)
            return TValueType::String;
        if (relational)
            return TValueType::Boolean;
        break;
    case TValueType::Float:
        if (op == opExp || op == opMult || op == opDivide || op == opPlus || op == opMinus)
            return TValueType::Float;
        if (relational)
            return TValueType::Boolean;
        break;
    case TValueType::Integer:
        if (op == opExp || op == opDivide)
            return TValueType::Float;
        if (relational)
            return TValueType::Boolean;
        return TValueType::Integer;
    case TValueType::Enumerated:
        break;
    case TValueType::Boolean:
        if (op == opNot || op == opAnd || op == opOr || op == opXor || op == opEq || op == opNEq)
            return TValueType::Boolean;
        break;
    }
    FailIncompatible(op, operandType);
}

TValueType TOperatorExpression::ValueType() const {
    // The result is cached in a mutable member; when ResultType throws nothing is stored, so each
    // later ask throws again.
    if (!resultType_)
        resultType_ = ResultType(op_, operandType_);
    return *resultType_;
}

namespace {

// The constructor guards come before the operands are asked for their types.
TValueType UnaryOperandType(TExprOperator op, const IValue& operand) {
    // Runs inside the base-class initializer, before operand_ takes the pointer, so *operand is
    // still the caller's node.
    if (op != opNot && op != opPlus && op != opMinus)
        throw EExpression(std::string(OperatorText(op)) + " is not simple unary operator");
    return operand.ValueType();
}

TValueType BinaryOperandType(TExprOperator op, const IValue& left, const IValue& right) {
    if (!InRange(op, opExp, opXor))
        throw EExpression(std::string(OperatorText(op)) + " is not a simple binary operator");
    return CommonType(left.ValueType(), right.ValueType());
}

} // namespace

TUnaryOp::TUnaryOp(TExprOperator op, IValuePtr operand)
    : TOperatorExpression(op, UnaryOperandType(op, *operand)), operand_(std::move(operand)) {}

double TUnaryOp::ReadFloat() const {
    if (ValueType() != TValueType::Float)
        return TExpression::ReadFloat();
    const double value = operand_->ReadFloat();
    return Operator() == opMinus ? -value : value;
}

std::int64_t TUnaryOp::ReadInteger() const {
    if (ValueType() != TValueType::Integer)
        return TExpression::ReadInteger();
    const std::int64_t value = operand_->ReadInteger();
    switch (Operator()) {
    case opMinus:
        return CheckedNegate(value);
    case opNot:
        // On an integer opNot is the bitwise complement, so NOT 5 gives -6.
        return ~value;
    default:
        return value;
    }
}

bool TUnaryOp::ReadBoolean() const {
    if (ValueType() != TValueType::Boolean)
        return TExpression::ReadBoolean();
    // For Boolean operands ResultType allows opNot but refuses unary plus and minus, so this read
    // negates.
    return !operand_->ReadBoolean();
}

// BinaryOperandType reads both operands before they are moved into the members; a mismatch such as
// Object against String throws from CommonType.
TBinaryOp::TBinaryOp(TExprOperator op, IValuePtr left, IValuePtr right)
    : TOperatorExpression(op, BinaryOperandType(op, *left, *right)), left_(std::move(left)),
      right_(std::move(right)) {}

void TBinaryOp::FailInternal(int code) const {
    throw EExpression("Internal parser error. Code " + std::to_string(code));
}

std::string TBinaryOp::ReadString() const {
    if (ValueType() != TValueType::String)
        return TExpression::ReadString();
    // ResultType gives String only for opPlus, so another operator here means an inconsistent
    // tree; the codes 10 to 13 tell which read found it.
    if (Operator() != opPlus)
        FailInternal(10);
    // The left side is read into a local first, since the operands of + are evaluated in no fixed
    // order.
    std::string text = left_->ReadString();
    return text + right_->ReadString();
}

double TBinaryOp::ReadFloat() const {
    if (ValueType() != TValueType::Float)
        return TExpression::ReadFloat();
    const double a = left_->ReadFloat();
    const double b = right_->ReadFloat();
    switch (Operator()) {
    case opExp:
        return Power(a, b);
    case opMult:
        return CheckedFloat(a * b);
    case opDivide:
        return FloatDivide(a, b);
    case opPlus:
        return CheckedFloat(a + b);
    case opMinus:
        return CheckedFloat(a - b);
    default:
        FailInternal(11);
    }
}

std::int64_t TBinaryOp::ReadInteger() const {
    if (ValueType() != TValueType::Integer)
        return TExpression::ReadInteger();
    const std::int64_t a = left_->ReadInteger();
    const std::int64_t b = right_->ReadInteger();
    switch (Operator()) {
    case opMult:
        return CheckedMultiply(a, b);
    case opDiv:
        return IntegerDivide(a, b);
    case opMod:
        return IntegerModulo(a, b);
    case opAnd:
        return a & b;
    case opOr:
        return a | b;
    case opXor:
        return a ^ b;
    case opShl:
        return ShiftLeft(a, b);
    case opShr:
        return ShiftRight(a, b);
    case opPlus:
        return CheckedAdd(a, b);
    case opMinus:
        return CheckedSubtract(a, b);
    default:
        FailInternal(12);
    }
}

bool TBinaryOp::ReadBoolean() const {
    if (ValueType() != TValueType::Boolean)
        return TExpression::ReadBoolean();
    switch (Operator()) {
    case opAnd:
        // && and || stop after the left operand when it decides the result; opXor always reads
        // both.
        return left_->ReadBoolean() && right_->ReadBoolean();
    case opOr:
        return left_->ReadBoolean() || right_->ReadBoolean();
    case opXor:
        return left_->ReadBoolean() != right_->ReadBoolean();
    default:
        FailInternal(13);
    }
}

TRelationalOp::TRelationalOp(TExprOperator op, IValuePtr left, IValuePtr right)
    : op_(op), left_(std::move(left)), right_(std::move(right)) {
    if (!IsRelational(op))
        throw EExpression(std::string(OperatorText(op)) + " is not relational operator");
    // Two Object operands pass here, but ReadBoolean compares only texts, floats, integers and
    // Booleans and answers false for any other type.
    operandType_ = CommonType(left_->ValueType(), right_->ValueType());
}

bool TRelationalOp::ReadBoolean() const {
    // Left before right, so that of two failing operands the left one names the error.
    switch (operandType_) {
    case TValueType::String: {
        const std::string left = left_->ReadString();
        return Holds(op_, CompareTexts(left, right_->ReadString()));
    }
    case TValueType::Float: {
        const double left = left_->ReadFloat();
        return Holds(op_, left <=> right_->ReadFloat());
    }
    case TValueType::Integer: {
        const std::int64_t left = left_->ReadInteger();
        return Holds(op_, left <=> right_->ReadInteger());
    }
    case TValueType::Boolean: {
        // Booleans admit only equality tests, and this refusal comes when the node is read, not
        // when it is built.
        if (op_ != opEq && op_ != opNEq)
            throw EExpression("cannot apply " + std::string(OperatorText(op_)) + " to boolean operands");
        const bool left = left_->ReadBoolean();
        return Holds(op_, left <=> right_->ReadBoolean());
    }
    default:
        return false;
    }
}

} // namespace bilvor
