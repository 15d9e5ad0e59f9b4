#pragma once

#include "editor/formula/Value.h"

#include <memory>
#include <vector>

namespace bilvor {

// The parenthesised arguments of a function, addressed by position from 0.
class TParameterList {
public:
    void Add(IValuePtr parameter) { parameters_.push_back(std::move(parameter)); }
    std::size_t Count() const { return parameters_.size(); }
    const IValue& operator[](std::size_t index) const { return *parameters_[index]; }

private:
    std::vector<IValuePtr> parameters_;
};

// Base of the nodes that take parameters. A name written without parentheses has no list and a
// parameter count of 0.
class TFunction : public TExpression {
public:
    explicit TFunction(std::unique_ptr<TParameterList> parameters) : parameters_(std::move(parameters)) {}
    std::size_t ParameterCount() const { return parameters_ ? parameters_->Count() : 0; }
    const IValue& Param(std::size_t index) const { return (*parameters_)[index]; }

private:
    std::unique_ptr<TParameterList> parameters_;
};

} // namespace bilvor
