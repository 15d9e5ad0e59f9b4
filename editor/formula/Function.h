#pragma once

#include "editor/formula/Value.h"

#include <array>
#include <memory>
#include <vector>

namespace bilvor {

class TNodeArena;

// The parenthesised arguments of a function, addressed by position from 0.
class TParameterList {
public:
    // The parser makes a list in the memory of the formula's nodes, where it holds that memory
    // as a node does; a list made elsewhere takes its own from the heap.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, TNodeArena& arena);
    static void operator delete(void* list);
    static void operator delete(void* list, TNodeArena& arena);

    void Add(IValuePtr parameter) {
        if (count_ < kHeld)
            first_[count_] = std::move(parameter);
        else
            more_.push_back(std::move(parameter));
        ++count_;
    }
    std::size_t Count() const { return count_; }
    const IValue& operator[](std::size_t index) const {
        return index < kHeld ? *first_[index] : *more_[index - kHeld];
    }

private:
    // Most functions take one to three parameters: those need no allocation beyond the list's own.
    static constexpr std::size_t kHeld = 3;
    std::array<IValuePtr, kHeld> first_;
    std::vector<IValuePtr> more_;
    std::size_t count_ = 0;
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
