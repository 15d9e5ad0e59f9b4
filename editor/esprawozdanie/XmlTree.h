#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bilvor {

// One element of a read XML document: names resolved against the namespace declarations in force,
// the character data directly inside it joined, entities and character references replaced.
struct TXmlElement {
    std::string Name;      // as written, with its prefix
    std::string LocalName; // without the prefix
    std::string Namespace; // the resolved namespace name; empty when none is in force
    std::vector<std::pair<std::string, std::string>> Attributes; // names as written
    std::string Text;
    std::vector<TXmlElement> Children;
    int Line = 0; // where the start tag begins, from 1

    // The first child of that local name; nullptr when none.
    const TXmlElement* Child(std::string_view localName) const;
    // The attribute's value; empty when absent.
    std::string Attribute(std::string_view name) const;
};

// Bounds for a document from outside: its size, the depth of its elements, how many there are and how
// long one text or attribute may be.
struct TXmlLimits {
    std::size_t MaxBytes = 256u << 20;
    int MaxDepth = 128;
    // A filing has a few thousand elements; each read costs some hundred bytes, so a file of empty
    // elements could otherwise take gigabytes.
    std::size_t MaxElements = 250'000;
    std::size_t MaxTextBytes = 192u << 20;
};

// Reads a well-formed XML document in UTF-8. Nothing is loaded from elsewhere: a document type
// declaration is refused (so no entity of its own can be defined or fetched) and only the five
// predefined entities and character references are replaced. Nothing, with a Polish message naming
// the line in error, when the text is not such a document or exceeds the limits.
std::optional<TXmlElement> ReadXmlDocument(std::string_view bytes, std::string& error,
                                           const TXmlLimits& limits = {});

// Decodes base64 text (blanks and line breaks between groups ignored); nothing when a character is
// not of the alphabet, the padding is wrong or the result would exceed maxBytes.
std::optional<std::string> DecodeBase64(std::string_view text, std::size_t maxBytes);

} // namespace bilvor
