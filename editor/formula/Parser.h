#pragma once

#include "editor/formula/Expression.h"
#include "editor/formula/Lexer.h"

namespace bilvor {

// Recursive descent over the four binding levels; every level is left-associative.
class TParser {
public:
    TParser(std::string_view text, const IdentifierResolver& resolver) : lexer_(text), resolver_(resolver) {}
    IValuePtr Parse();

private:
    // A node with the depth of the tree below it, to refuse trees too deep to read.
    struct TParsed {
        IValuePtr Node;
        int Depth = 1;
    };

    TParsed ParseLevel(int level);
    TParsed ParseOperand(int level);
    TParsed ParseFactor();
    TParsed ParsePrimary();
    TParsed ParseParenthesised();
    TParsed ParseIdentifier();
    TParsed ParseProperties(TParsed object);
    IValuePtr FindIdentifier(const std::string& name, std::unique_ptr<TParameterList> parameters);
    static TParsed Deeper(IValuePtr node, int childDepth);

    TLexer lexer_;
    const IdentifierResolver& resolver_;
    int nesting_ = 0;
};

} // namespace bilvor
