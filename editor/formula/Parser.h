#pragma once

#include "editor/formula/Expression.h"
#include "editor/formula/Lexer.h"
#include "editor/formula/NodeArena.h"

namespace bilvor {

// Recursive descent that climbs the four binding levels; every level is left-associative.
class TParser {
public:
    TParser(std::string_view text, const IdentifierResolver& resolver) : lexer_(text), resolver_(resolver) {}
    ~TParser();
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;
    IValuePtr Parse();

private:
    // A node with the depth of the tree below it, to refuse trees too deep to read.
    struct TParsed {
        IValuePtr Node;
        int Depth = 1;
    };

    // The operand of the operators of the given binding level and tighter.
    TParsed ParseLevel(int level);
    TParsed ParseFactor();
    TParsed ParsePrimary();
    TParsed ParseParenthesised();
    TParsed ParseIdentifier();
    void ParseProperties(TParsed& object);
    IValuePtr FindIdentifier(const std::string& name, std::unique_ptr<TParameterList> parameters);
    static TParsed Deeper(IValuePtr node, int childDepth);
    template <typename TNode, typename... TArgs> IValuePtr Make(TArgs&&... args);
    TNodeArena& Arena();

    TLexer lexer_;
    const IdentifierResolver& resolver_;
    int nesting_ = 0;
    // Made with the first node; the parser holds it until it is done.
    TNodeArena* arena_ = nullptr;
};

} // namespace bilvor
