/*
 * Wraps fixed values as formula expressions. Each class stores one value given to its constructor
 * and reports a fixed value type. Each overrides only the Read method for that type, so reading
 * any other type falls to TExpression's own version. ClassName returns a fixed name for each
 * class.
 */
#pragma once

#include "editor/formula/Value.h"

namespace bilvor {

class TStringLiteral : public TExpression {
public:
    explicit TStringLiteral(std::string value) : value_(std::move(value)) {}
    // Returns a copy of the stored text on each call, so a caller cannot change the literal
    // through it.
    std::string ReadString() const override { return value_; }
    TValueType ValueType() const override { return TValueType::String; }
    std::string ClassName() const override { return "TStringLiteral"; }

private:
    std::string value_;
};

class TFloatLiteral : public TExpression {
public:
    explicit TFloatLiteral(double value) : value_(value) {}
    double ReadFloat() const override { return value_; }
    TValueType ValueType() const override { return TValueType::Float; }
    std::string ClassName() const override { return "TFloatLiteral"; }

private:
    double value_;
};

class TIntegerLiteral : public TExpression {
public:
    explicit TIntegerLiteral(std::int64_t value) : value_(value) {}
    std::int64_t ReadInteger() const override { return value_; }
    TValueType ValueType() const override { return TValueType::Integer; }
    std::string ClassName() const override { return "TIntegerLiteral"; }

private:
    std::int64_t value_;
};

class TBooleanLiteral : public TExpression {
public:
    explicit TBooleanLiteral(bool value) : value_(value) {}
    bool ReadBoolean() const override { return value_; }
    TValueType ValueType() const override { return TValueType::Boolean; }
    std::string ClassName() const override { return "TBooleanLiteral"; }

private:
    bool value_;
};

// A host object handed to a formula, typically by the identifier resolver.
class TObjectLiteral : public TExpression {
public:
    // The pointer is moved in, and ReadObject hands back that same pointer on every read.
    explicit TObjectLiteral(THostObjectPtr value) : value_(std::move(value)) {}
    THostObjectPtr ReadObject() const override { return value_; }
    TValueType ValueType() const override { return TValueType::Object; }
    std::string ClassName() const override { return "TObjectLiteral"; }

private:
    THostObjectPtr value_;
};

} // namespace bilvor
