/*
 * Tokenizes formula text on demand for the parser. The parser moves with SkipBlanks, Peek and
 * Advance, then calls the Scan method that matches the current character. Operators are only
 * peeked, and PeekOperator caches the result by position until pos_ moves. Numbers, strings and
 * hex literals are checked against length limits, and every malformed token throws EExpression.
 */
#include "editor/formula/Lexer.h"

#include "editor/formula/EExpression.h"
#include "editor/formula/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace bilvor {

namespace {

// 28 is the limit on the whole numeric literal, including its point, "e" and "-". Strings may hold
// at most 256 characters, and hex literals at most 256 digits.
constexpr std::size_t kMaxNumberLength = 28;
constexpr std::size_t kMaxStringLength = 256;
constexpr std::size_t kMaxHexLength = 255;
// 8 significant hex digits are exactly 32 bits.
constexpr std::size_t kMaxHexSignificant = 8;

struct TWordOperator {
    std::string_view Word;
    TExprOperator Operator;
};

constexpr std::array<TWordOperator, 8> kWordOperators = {{
    {"NOT", TExprOperator::opNot},
    {"DIV", TExprOperator::opDiv},
    {"MOD", TExprOperator::opMod},
    {"AND", TExprOperator::opAnd},
    {"SHL", TExprOperator::opShl},
    {"SHR", TExprOperator::opShr},
    {"OR", TExprOperator::opOr},
    {"XOR", TExprOperator::opXor},
}};
// This must equal the length of the longest word in kWordOperators.
constexpr std::size_t kLongestWordOperator = 3;

bool IsHexDigit(char c) {
    return TLexer::IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Word operators are ASCII; comparing them needs no case mapping of other letters.
bool EqualsAsciiNoCase(std::string_view text, std::string_view upperWord) {
    if (text.size() != upperWord.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a to z are upper-cased; every other byte must match exactly.
        const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
        if (c != upperWord[i])
            return false;
    }
    return true;
}

bool IsContinuationByte(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

[[noreturn]] void FailNumber() {
    throw EExpression("Bad numeric format");
}

} // namespace

std::string TLexer::CurrentCharacter() const {
    // The current byte plus the continuation bytes after it make one UTF-8 character; at the very
    // end of the text the result is empty.
    std::size_t end = pos_ + 1;
    while (end < text_.size() && IsContinuationByte(text_[end]))
        ++end;
    return std::string(text_.substr(pos_, end - pos_));
}

bool TLexer::IsIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::size_t TLexer::IdentifierEnd(std::size_t from, std::size_t limit) const {
    limit = std::min(limit, text_.size());
    while (from < limit && (IsIdentifierStart(text_[from]) || IsDigit(text_[from])))
        ++from;
    return from;
}

std::optional<TOperatorToken> TLexer::ScanOperator() const {
    using enum TExprOperator;
    const char c = Peek();
    // At the end of the text, next is '\0', which matches no second character.
    const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
    switch (c) {
    case '^':
        return TOperatorToken{opExp, 1};
    case '*':
        return TOperatorToken{opMult, 1};
    case '/':
        return TOperatorToken{opDivide, 1};
    case '+':
        return TOperatorToken{opPlus, 1};
    case '-':
        return TOperatorToken{opMinus, 1};
    case '=':
        return TOperatorToken{opEq, 1};
    case '<':
        // Two-character operators are tested before one-character ones, so "<=" is never read as
        // "<" followed by "=".
        if (next == '>')
            return TOperatorToken{opNEq, 2};
        if (next == '=')
            return TOperatorToken{opLTE, 2};
        return TOperatorToken{opLT, 1};
    case '>':
        if (next == '=')
            return TOperatorToken{opGTE, 2};
        return TOperatorToken{opGT, 1};
    default:
        break;
    }
    if (!IsIdentifierStart(c))
        return std::nullopt;
    // A run longer than the longest word operator is none of them: the scan stops one past it.
    const std::size_t length = IdentifierEnd(pos_, pos_ + kLongestWordOperator + 1) - pos_;
    if (length > kLongestWordOperator)
        return std::nullopt;
    const std::string_view word = text_.substr(pos_, length);
    for (const TWordOperator& candidate : kWordOperators)
        if (EqualsAsciiNoCase(word, candidate.Word))
            return TOperatorToken{candidate.Operator, length};
    return std::nullopt;
}

std::string_view TLexer::ScanIdentifier() {
    const std::size_t start = pos_;
    // The identifier runs over letters, digits and "_" and stops at any other character.
    pos_ = IdentifierEnd(pos_, text_.size());
    return text_.substr(start, pos_ - start);
}

TNumberToken TLexer::ScanNumber() {
    const std::size_t start = pos_;
    bool point = false;
    bool exponent = false;
    std::size_t exponentDigits = 0;
    for (; !AtEnd(); ++pos_) {
        const char c = text_[pos_];
        if (IsDigit(c)) {
            if (exponent)
                ++exponentDigits;
        } else if (c == '.') {
            // A second point, or a point inside the exponent, is an error.
            if (point || exponent)
                FailNumber();
            point = true;
        } else if (c == 'e' || c == 'E') {
            if (exponent)
                FailNumber();
            exponent = true;
            // Only "-" may follow "e". In "1e+5" the "+" ends the literal with no exponent digits,
            // which fails below.
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '-')
                ++pos_;
        } else {
            break;
        }
    }
    const std::string_view literal = text_.substr(start, pos_ - start);
    // "1e" and "1e-" have no exponent digits and are rejected.
    if ((exponent && exponentDigits == 0) || literal.size() > kMaxNumberLength)
        FailNumber();

    TNumberToken token;
    if (point || exponent) {
        // A point or an exponent makes the literal a float; otherwise it must fit a 64-bit
        // integer, and from_chars reports overflow as an error.
        const auto value = ParseFloatText(literal);
        if (!value)
            throw EExpression("'" + std::string(literal) + "' is not a valid floating point value");
        token.IsFloat = true;
        token.Float = *value;
        return token;
    }
    const auto result = std::from_chars(literal.data(), literal.data() + literal.size(), token.Integer);
    if (result.ec != std::errc())
        throw EExpression("'" + std::string(literal) + "' is not a valid integer value");
    return token;
}

std::string TLexer::ScanString() {
    std::string value;
    const auto add = [&](std::string_view piece) {
        value += piece;
        // Characters are counted only when the bytes exceed the limit, as a character has at
        // least one byte: a character of UTF-8 begins with any byte but a continuation byte.
        if (value.size() > kMaxStringLength && std::count_if(value.begin(), value.end(), [](char c) {
                                                   return !IsContinuationByte(c);
                                               }) > static_cast<std::ptrdiff_t>(kMaxStringLength))
            throw EExpression("String too long");
    };
    // Skips the opening quote.
    ++pos_;
    for (;;) {
        const std::size_t quote = text_.find('\'', pos_);
        // When no quote is found, npos makes this copy run to the end before the error is thrown.
        add(text_.substr(pos_, quote - pos_));
        if (quote == std::string_view::npos)
            throw EExpression("Unterminated string");
        pos_ = quote + 1;
        // A doubled quote stands for one quote inside the string: 'it''s' gives it's.
        if (Peek() != '\'')
            return value;
        ++pos_;
        add("'");
    }
}

std::int64_t TLexer::ScanHexNumber() {
    // Skips the "$".
    ++pos_;
    const std::size_t start = pos_;
    while (!AtEnd() && IsHexDigit(text_[pos_])) {
        // This check runs before each digit is consumed, so up to 256 digits are accepted and the
        // 257th throws.
        if (pos_ - start > kMaxHexLength)
            throw EExpression("Hex string too long");
        ++pos_;
    }
    std::string_view digits = text_.substr(start, pos_ - start);
    if (digits.empty())
        throw EExpression("Invalid char in hex number");
    // Leading zeros are removed. If every digit is zero, nothing remains, from_chars leaves value
    // at 0, and the result is 0.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() > kMaxHexSignificant)
        throw EExpression("Invalid char in hex number");
    std::uint32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // The 32 bits are read as a signed value, so "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(value);
}

} // namespace bilvor
