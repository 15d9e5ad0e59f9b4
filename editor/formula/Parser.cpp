/*
 * Turns formula text into a tree of expression nodes by recursive descent. ParseLevel takes binary
 * operators by binding level, ParseFactor takes prefix operators and a primary followed by any
 * chain of object properties, and ParseIdentifier resolves names against a built-in table first
 * and the caller's resolver second. Nodes are placed in an arena made with the first node and
 * released with the parser. Two limits bound the work: nesting_ counts factors open inside one
 * another, and each node's Depth counts the tree below it.
 */
#include "editor/formula/Parser.h"

#include "editor/formula/Conditional.h"
#include "editor/formula/Literals.h"
#include "editor/formula/MathExpression.h"
#include "editor/formula/ObjectProperty.h"
#include "editor/formula/Operators.h"
#include "editor/formula/StringExpression.h"
#include "editor/formula/TypeCast.h"

#include <algorithm>
#include <span>
#include <unordered_map>

namespace bilvor {

namespace {

// ParseLevel(1) accepts an operator of any positive level, so it parses a whole expression.
constexpr int kLoosestLevel = 1;

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The names the engine knows itself, looked up once per identifier.
struct TBuiltin {
    enum class TKind { Conditional, Cast, Math, String } Kind;
    // Position in its name list; FindIdentifier casts it to the kind's enumeration, so each list
    // must follow that enumeration's order.
    std::size_t Index;
};

// Names are a few letters long: a plain byte hash is quicker for them than the library's.
struct TNameHash {
    std::size_t operator()(std::string_view name) const {
        std::size_t hash = 14695981039346656037ULL;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        return hash;
    }
};

const TBuiltin* FindBuiltin(const std::string& upperName) {
    using enum TBuiltin::TKind;
    // Built once, on the first call. emplace keeps the first entry for a name, so IF wins over
    // every list and an earlier list over a later one.
    static const auto table = [] {
        std::unordered_map<std::string_view, TBuiltin, TNameHash> names = {{"IF", {Conditional, 0}}};
        const auto add = [&](std::span<const std::string_view> list, TBuiltin::TKind kind) {
            for (std::size_t i = 0; i < list.size(); ++i)
                names.emplace(list[i], TBuiltin{kind, i});
        };
        add(CastKeywords(), Cast);
        add(MathFunctionNames(), Math);
        add(StringFunctionNames(), String);
        return names;
    }();
    const auto found = table.find(upperName);
    return found == table.end() ? nullptr : &found->second;
}

[[noreturn]] void FailTooDeep() {
    throw EExpression("Expression too deeply nested");
}

// Counts the factors being parsed inside one another; parentheses and unary operators nest
// without adding a level to the tree.
class TNestingGuard {
public:
    explicit TNestingGuard(int& nesting) : nesting_(nesting) {
        // Throws before counting, and a constructor that throws runs no destructor, so the count
        // stays balanced.
        if (nesting_ >= kMaxExpressionNesting)
            FailTooDeep();
        ++nesting_;
    }
    ~TNestingGuard() { --nesting_; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
    int& nesting_;
};

} // namespace

IValuePtr ParseExpression(std::string_view text, const IdentifierResolver& resolver) {
    // Everything from the first NUL on is ignored; without one, substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    return TParser(text, resolver).Parse();
}

TParser::~TParser() {
    if (arena_)
        arena_->Release();
}

TNodeArena& TParser::Arena() {
    if (!arena_)
        arena_ = TNodeArena::Create();
    return *arena_;
}

template <typename TNode, typename... TArgs> IValuePtr TParser::Make(TArgs&&... args) {
    return std::allocate_shared<TNode>(TArenaAllocator<TNode>(Arena()), std::forward<TArgs>(args)...);
}

IValuePtr TParser::Parse() {
    TParsed root = ParseLevel(kLoosestLevel);
    lexer_.SkipBlanks();
    // Anything left after a complete expression, such as the second 2 in "1 2", is an error naming
    // that character.
    if (!lexer_.AtEnd())
        throw EExpression(lexer_.CurrentCharacter() + " not appropriate");
    return std::move(root.Node);
}

TParser::TParsed TParser::Deeper(IValuePtr node, int childDepth) {
    // A leaf has depth 1 and a node over children of depth d gets d + 1; a child already at
    // kMaxExpressionDepth makes its parent too deep.
    if (childDepth >= kMaxExpressionDepth)
        FailTooDeep();
    return {std::move(node), childDepth + 1};
}

TParser::TParsed TParser::ParseLevel(int level) {
    TParsed left = ParseFactor();
    for (;;) {
        lexer_.SkipBlanks();
        const auto op = lexer_.PeekOperator();
        // NOT has level 0: after an operand it ends the operand at every level.
        const int opLevel = op ? OperatorLevel(op->Operator) : 0;
        // An operator of level L takes ParseLevel(L + 1) as its right operand, which stops at the
        // next operator of level L or looser, so a-b-c groups as (a-b)-c. No operator counts as
        // level 0, below every level asked for, so op is set past this test.
        if (opLevel < level)
            return left;
        lexer_.Advance(op->Length);
        TParsed right = ParseLevel(opLevel + 1);
        const int depth = std::max(left.Depth, right.Depth);
        IValuePtr node;
        if (IsRelational(op->Operator))
            node = Make<TRelationalOp>(op->Operator, std::move(left.Node), std::move(right.Node));
        else
            node = Make<TBinaryOp>(op->Operator, std::move(left.Node), std::move(right.Node));
        left = Deeper(std::move(node), depth);
    }
}

TParser::TParsed TParser::ParseFactor() {
    // Held through the unary recursion and the primary, so "((x))" costs three levels of nesting
    // while its tree is the single node x.
    const TNestingGuard guard(nesting_);
    lexer_.SkipBlanks();
    if (lexer_.AtEnd())
        throw EExpression("Unexpected end of factor");
    if (const auto op = lexer_.PeekOperator()) {
        using enum TExprOperator;
        if (op->Operator != opNot && op->Operator != opPlus && op->Operator != opMinus)
            throw EExpression(std::string(OperatorText(op->Operator)) + " not allowed here");
        lexer_.Advance(op->Length);
        // The operand is a factor, so in -a*b the minus applies to a alone and the caller's
        // ParseLevel builds the product.
        TParsed operand = ParseFactor();
        return Deeper(Make<TUnaryOp>(op->Operator, std::move(operand.Node)), operand.Depth);
    }
    TParsed primary = ParsePrimary();
    ParseProperties(primary);
    return primary;
}

TParser::TParsed TParser::ParsePrimary() {
    const char c = lexer_.Peek();
    if (c == '$')
        return {Make<TIntegerLiteral>(lexer_.ScanHexNumber())};
    if (c == '\'')
        return {Make<TStringLiteral>(lexer_.ScanString())};
    if (c == '(')
        return ParseParenthesised();
    if (TLexer::IsDigit(c)) {
        const TNumberToken number = lexer_.ScanNumber();
        if (number.IsFloat)
            return {Make<TFloatLiteral>(number.Float)};
        return {Make<TIntegerLiteral>(number.Integer)};
    }
    if (TLexer::IsIdentifierStart(c))
        return ParseIdentifier();
    // A closing parenthesis or comma where an operand belongs, as in "()" or "f(1,)", means the
    // factor ended too early.
    if (c == ')' || c == ',')
        throw EExpression("Unexpected end of factor");
    throw EExpression("Syntax error");
}

TParser::TParsed TParser::ParseParenthesised() {
    lexer_.Advance();
    TParsed inner = ParseLevel(kLoosestLevel);
    lexer_.SkipBlanks();
    if (lexer_.Peek() != ')')
        throw EExpression(" ) expected");
    lexer_.Advance();
    return inner;
}

TParser::TParsed TParser::ParseIdentifier() {
    // Names match case-insensitively; the resolver also receives the upper-case name.
    const std::string name = AsciiUpper(lexer_.ScanIdentifier());
    using namespace std::string_view_literals;
    if (name == "TRUE"sv || name == "FALSE"sv)
        return {Make<TBooleanLiteral>(name == "TRUE"sv)};
    lexer_.SkipBlanks();
    std::unique_ptr<TParameterList> parameters;
    int depth = 0;
    if (lexer_.Peek() == '(') {
        // Every parameter must be an expression, so an empty list as in f() fails where the first
        // operand should start.
        parameters.reset(new (Arena()) TParameterList);
        do {
            lexer_.Advance();
            TParsed parameter = ParseLevel(kLoosestLevel);
            depth = std::max(depth, parameter.Depth);
            parameters->Add(std::move(parameter.Node));
            lexer_.SkipBlanks();
        } while (lexer_.Peek() == ',');
        if (lexer_.Peek() != ')')
            throw EExpression("Incorrectly formed parameters");
        lexer_.Advance();
    }
    IValuePtr node = FindIdentifier(name, std::move(parameters));
    // Without parentheses the node gets a null parameter list; each node judges for itself what it
    // accepts.
    if (!node->ParametersValid())
        throw EExpression("Invalid parameters to " + name);
    return Deeper(std::move(node), depth);
}

IValuePtr TParser::FindIdentifier(const std::string& name, std::unique_ptr<TParameterList> parameters) {
    // Built-in names come first, so a resolver cannot redefine them.
    if (const TBuiltin* builtin = FindBuiltin(name)) {
        switch (builtin->Kind) {
        case TBuiltin::TKind::Conditional:
            return Make<TConditional>(std::move(parameters));
        case TBuiltin::TKind::Cast:
            return Make<TTypeCast>(static_cast<TValueType>(builtin->Index), std::move(parameters));
        case TBuiltin::TKind::Math:
            return Make<TMathExpression>(static_cast<TMathFunction>(builtin->Index), std::move(parameters));
        case TBuiltin::TKind::String:
            return Make<TStringExpression>(static_cast<TStringFunction>(builtin->Index),
                                           std::move(parameters));
        }
    }
    // A resolver that is empty or returns no node leaves the name unknown.
    if (resolver_)
        if (IValuePtr node = resolver_(name, std::move(parameters)))
            return node;
    throw EExpression("Unknown Identifier " + name);
}

void TParser::ParseProperties(TParsed& object) {
    for (;;) {
        lexer_.SkipBlanks();
        // A property may only follow an Object node; any other "." is left for the caller.
        if (lexer_.Peek() != '.' || object.Node->ValueType() != TValueType::Object)
            return;
        lexer_.Advance();
        lexer_.SkipBlanks();
        if (!TLexer::IsIdentifierStart(lexer_.Peek()))
            throw EExpression("Invalid property of object " + HostClassName(object.Node->ReadObject()));
        std::string name(lexer_.ScanIdentifier());
        // In a.b.c each property wraps the node before it and adds one to the depth; the property
        // name keeps its case.
        object = Deeper(Make<TObjectProperty>(object.Node, std::move(name)), object.Depth);
    }
}

} // namespace bilvor
