/*
 * Loads an XML Schema file with libxml2 and gives helpers for walking its nodes. A TSchemaDocument
 * owns the parsed xmlDoc and frees it when destroyed, so the xmlNode pointers that FindType hands
 * out are valid only while that object lives. IsXsd and Attribute are the building blocks for the
 * other helpers. ElementDeclarations recurses through model groups and type derivations to collect
 * xsd:element nodes, and stops with an error on anything it cannot see through. Documentation
 * returns the first documentation text with its blanks normalised.
 */
#include "tools/catalogs/SchemaDocument.h"

#include "editor/base/Text.h"

#include <libxml/parser.h>

namespace bilvor::tools {
namespace {

// Compared byte for byte, so a schema that binds the XSD vocabulary to any other URI matches no
// node in IsXsd.
constexpr std::string_view kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

// xmlGetProp and xmlNodeGetContent return null when there is nothing, and an empty view lets the
// callers compare or copy without a check.
std::string_view Chars(const xmlChar* text) {
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

std::string NormalizeBlanks(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            out += c;
            ++i;
            continue;
        }
        // A run made only of spaces is kept as written, while a run holding a tab, CR or LF
        // becomes one space: "a  b\n\tc" gives "a  b c".
        std::size_t end = i;
        bool breaks = false;
        while (end < text.size() &&
               (text[end] == ' ' || text[end] == '\t' || text[end] == '\r' || text[end] == '\n')) {
            // Latches once any blank other than a space appears in the run.
            breaks = breaks || text[end] != ' ';
            ++end;
        }
        out += breaks ? std::string(" ") : std::string(text.substr(i, end - i));
        i = end;
    }
    return Trim(out);
}

} // namespace

std::unique_ptr<TSchemaDocument> TSchemaDocument::Load(const std::string& path, std::string& error) {
    // XML_PARSE_NONET keeps libxml2 from fetching anything over the network, and
    // XML_PARSE_NOWARNING keeps warnings off the console.
    xmlDoc* document = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING);
    if (!document) {
        const xmlError* last = xmlGetLastError();
        // The message is trimmed because libxml2 messages end in a line break.
        error = "cannot read " + path + (last && last->message ? ": " + Trim(last->message) : std::string());
        return nullptr;
    }
    // The constructor is private, so new is used here instead of std::make_unique.
    return std::unique_ptr<TSchemaDocument>(new TSchemaDocument(document));
}

TSchemaDocument::~TSchemaDocument() {
    xmlFreeDoc(Document);
}

xmlNode* TSchemaDocument::FindType(std::string_view name) const {
    // Only the root's direct children are searched, so a type nested elsewhere or declared in an
    // imported schema is not found.
    for (xmlNode* node = xmlDocGetRootElement(Document)->children; node; node = node->next) {
        if ((IsXsd(node, "complexType") || IsXsd(node, "simpleType")) && Attribute(node, "name") == name)
            return node;
    }
    return nullptr;
}

bool IsXsd(const xmlNode* node, std::string_view localName) {
    return node->type == XML_ELEMENT_NODE && node->ns && Chars(node->ns->href) == kXsdNamespace &&
           Chars(node->name) == localName;
}

std::string Attribute(const xmlNode* node, const char* name) {
    // The value is a copy that the caller must free with xmlFree; a missing attribute gives null,
    // which Chars turns into an empty string.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string out(Chars(value));
    xmlFree(value);
    return out;
}

bool ElementDeclarations(const xmlNode* node, std::vector<xmlNode*>& out, std::string& error) {
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        // A matched element is added but not descended into, so the elements declared inside it
        // stay out of the list; an unnamed element is a reference and fails.
        if (IsXsd(child, "element")) {
            if (Attribute(child, "name").empty()) {
                error = "element reference " + Attribute(child, "ref") + " on line " +
                        std::to_string(xmlGetLineNo(child)) + " is not supported";
                return false;
            }
            out.push_back(child);
        } else if (IsXsd(child, "sequence") || IsXsd(child, "choice") || IsXsd(child, "all") ||
                   IsXsd(child, "complexType") || IsXsd(child, "complexContent") ||
                   IsXsd(child, "extension") || IsXsd(child, "restriction")) {
            // Wrappers that can hold element declarations are searched recursively, and a failure
            // inside them ends the whole walk.
            if (!ElementDeclarations(child, out, error))
                return false;
        } else if (!IsXsd(child, "annotation") && !IsXsd(child, "attribute") &&
                   !IsXsd(child, "simpleContent") && !IsXsd(child, "simpleType")) {
            error = "schema construct " + std::string(Chars(child->name)) + " on line " +
                    std::to_string(xmlGetLineNo(child)) + " is not supported";
            return false;
        }
    }
    return true;
}

std::string Documentation(const xmlNode* node) {
    for (const xmlNode* annotation = node->children; annotation; annotation = annotation->next) {
        if (!IsXsd(annotation, "annotation"))
            continue;
        for (const xmlNode* doc = annotation->children; doc; doc = doc->next) {
            if (!IsXsd(doc, "documentation"))
                continue;
            // xmlNodeGetContent joins the text of every descendant, so markup inside the
            // documentation is flattened into its text.
            xmlChar* text = xmlNodeGetContent(doc);
            std::string out = NormalizeBlanks(Chars(text));
            xmlFree(text);
            // Only the first documentation of the first annotation that has one is returned.
            return out;
        }
    }
    return {};
}

} // namespace bilvor::tools
