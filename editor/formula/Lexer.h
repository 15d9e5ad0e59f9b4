#pragma once

#include "editor/formula/ValueType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bilvor {

struct TOperatorToken {
    TExprOperator Operator;
    std::size_t Length;
};

struct TNumberToken {
    bool IsFloat = false;
    std::int64_t Integer = 0;
    double Float = 0;
};

// Reads the tokens of a formula at the place the parser asks for them: which token is wanted
// depends on the place (a word such as AND is an operator only where an operator may stand).
class TLexer {
public:
    explicit TLexer(std::string_view text) : text_(text) {}

    // Blanks are the bytes 1 to 32.
    void SkipBlanks() {
        while (!AtEnd() && static_cast<unsigned char>(text_[pos_]) <= 32)
            ++pos_;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    void Advance(std::size_t count = 1) { pos_ += count; }
    // The whole (UTF-8) character at the current place, for messages.
    std::string CurrentCharacter() const;

    // The operator at the current place, without consuming it: a symbol, or a whole run of
    // identifier characters that is exactly one of the word operators.
    std::optional<TOperatorToken> PeekOperator() const {
        if (peekedPos_ != pos_) {
            peeked_ = ScanOperator();
            peekedPos_ = pos_;
        }
        return peeked_;
    }

    static bool IsIdentifierStart(char c);
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Each of these starts at its first character (a letter, a digit, "'" or "$") and consumes
    // the token.
    std::string_view ScanIdentifier();
    TNumberToken ScanNumber();
    std::string ScanString();
    std::int64_t ScanHexNumber();

private:
    std::size_t IdentifierEnd(std::size_t from, std::size_t limit) const;
    std::optional<TOperatorToken> ScanOperator() const;

    std::string_view text_;
    std::size_t pos_ = 0;
    // Every binding level asks for the operator after a term: it is scanned once.
    mutable std::size_t peekedPos_ = std::string_view::npos;
    mutable std::optional<TOperatorToken> peeked_;
};

} // namespace bilvor
