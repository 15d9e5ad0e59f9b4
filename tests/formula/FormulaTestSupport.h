#pragma once

#include "editor/formula/Expression.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace bilvor {

// What a caller sees of a formula: its type and text, or the engine's message.
struct TOutcome {
    bool Failed = false;
    std::string Text;
    TValueType Type = TValueType::Object;
};

inline TOutcome Evaluate(std::string_view formula, const IdentifierResolver& resolver = {}) {
    TOutcome outcome;
    try {
        const IValuePtr root = ParseExpression(formula, resolver);
        outcome.Type = root->ValueType();
        outcome.Text = root->ReadString();
    } catch (const EExpression& error) {
        outcome.Failed = true;
        outcome.Text = error.what();
    }
    return outcome;
}

inline std::ostream& operator<<(std::ostream& out, TValueType type) {
    return out << ValueTypeText(type);
}

// Checks one row of a table: a value with its type, or (Failed) the exact message.
inline void ExpectOutcome(std::string_view formula, const TOutcome& expected,
                          const IdentifierResolver& resolver = {}) {
    const TOutcome actual = Evaluate(formula, resolver);
    if (expected.Failed) {
        EXPECT_TRUE(actual.Failed) << formula << " gave " << actual.Text;
        EXPECT_EQ(actual.Text, expected.Text) << formula;
        return;
    }
    EXPECT_FALSE(actual.Failed) << formula << " failed: " << actual.Text;
    EXPECT_EQ(actual.Text, expected.Text) << formula;
    EXPECT_EQ(actual.Type, expected.Type) << formula;
}

inline TOutcome Value(std::string text, TValueType type) {
    return {false, std::move(text), type};
}
inline TOutcome Error(std::string message) {
    return {true, std::move(message), TValueType::Object};
}

} // namespace bilvor
