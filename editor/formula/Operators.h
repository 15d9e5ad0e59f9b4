#pragma once

#include "editor/formula/Value.h"

#include <optional>

namespace bilvor {

// Type of the operands of a binary or relational operator: the lower code of the two, Object only
// with Object.
TValueType CommonType(TValueType left, TValueType right);
// Type of the result of an operator applied to operands of one type; fails when the operator is
// not defined for that type.
TValueType ResultType(TExprOperator op, TValueType operandType);

// An operator whose result type follows from the operator and the type of its operands. The result
// type is settled when first asked for, so that a parent asks while the formula is parsed and the
// root at the latest when it is read.
class TOperatorExpression : public TExpression {
public:
    TValueType ValueType() const override;

protected:
    TOperatorExpression(TExprOperator op, TValueType operandType) : op_(op), operandType_(operandType) {}
    TExprOperator Operator() const { return op_; }

private:
    TExprOperator op_;
    TValueType operandType_;
    mutable std::optional<TValueType> resultType_;
};

class TUnaryOp : public TOperatorExpression {
public:
    TUnaryOp(TExprOperator op, IValuePtr operand);
    double ReadFloat() const override;
    std::int64_t ReadInteger() const override;
    bool ReadBoolean() const override;
    std::string ClassName() const override { return "TUnaryOp"; }

private:
    IValuePtr operand_;
};

class TBinaryOp : public TOperatorExpression {
public:
    TBinaryOp(TExprOperator op, IValuePtr left, IValuePtr right);
    std::string ReadString() const override;
    double ReadFloat() const override;
    std::int64_t ReadInteger() const override;
    bool ReadBoolean() const override;
    std::string ClassName() const override { return "TBinaryOp"; }

private:
    [[noreturn]] void FailInternal(int code) const;

    IValuePtr left_;
    IValuePtr right_;
};

// Always Boolean; read as a number it is 0 or 1, as text TRUE or FALSE.
class TRelationalOp : public TExpression {
public:
    TRelationalOp(TExprOperator op, IValuePtr left, IValuePtr right);
    bool ReadBoolean() const override;
    TValueType ValueType() const override { return TValueType::Boolean; }
    std::string ClassName() const override { return "TRelationalOp"; }

private:
    TExprOperator op_;
    IValuePtr left_;
    IValuePtr right_;
    TValueType operandType_;
};

} // namespace bilvor
