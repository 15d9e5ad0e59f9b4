#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor::tools {

// An XML Schema file read with libxml2, never from the network. Lookups work on the schema's own
// elements; imported schemas are separate documents.
class TSchemaDocument {
public:
    // Nothing, with a message in error, when the file cannot be read or is not XML.
    static std::unique_ptr<TSchemaDocument> Load(const std::string& path, std::string& error);
    ~TSchemaDocument();
    TSchemaDocument(const TSchemaDocument&) = delete;
    TSchemaDocument& operator=(const TSchemaDocument&) = delete;

    // The top-level xsd:complexType or xsd:simpleType with the name, or null.
    xmlNode* FindType(std::string_view name) const;

private:
    explicit TSchemaDocument(xmlDoc* document) : Document(document) {}
    xmlDoc* Document;
};

// True for an element of the XML Schema namespace with the local name.
bool IsXsd(const xmlNode* node, std::string_view localName);

// The value of an attribute, empty when absent.
std::string Attribute(const xmlNode* node, const char* name);

// The xsd:element declarations that make up the content of node, in document order: model groups,
// anonymous complex types and their derivations are looked through, nested element declarations are
// not. Fails, with a message in error, on constructs that could hide elements (group references,
// wildcards, element references) so that no position is ever dropped unnoticed.
bool ElementDeclarations(const xmlNode* node, std::vector<xmlNode*>& out, std::string& error);

// The first xsd:documentation of the node's annotation with every run of blanks that holds a line
// break or a tab made one blank, trimmed; empty when there is none.
std::string Documentation(const xmlNode* node);

} // namespace bilvor::tools
