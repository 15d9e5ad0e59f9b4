/*
 * Turns data definitions into catalog files drawn from XSD schemas. GenerateDataFiles loads each
 * schema once through TSchemaCache. For each definition it builds either a code-sorted PKD list,
 * or a structure section through TSectionBuilder and BuildStructureSection. The lines are gathered
 * per output file in order of first appearance, and definitions that share an output file append
 * in definition order. Each file is then joined with CRLF and encoded from UTF-8 to Windows-1250;
 * WriteGeneratedFiles writes the results afterwards. The first failure stops the run, with its
 * message in the result.
 */
#include "tools/catalogs/DataGenerator.h"

#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/esprawozdanie/StructureCatalog.h"
#include "editor/esprawozdanie/StructureSection.h"
#include "tools/catalogs/SchemaDocument.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace bilvor::tools {
namespace {

// An element whose name starts with this prefix is never listed as a position. From level 2 on, it
// is named as the NextSibling of the position before it.
constexpr std::string_view kSlotPrefix = "PozycjaUszczegolawiajaca_";

bool IsSlot(const std::string& name) {
    return StartsWith(name, kSlotPrefix);
}

// Drops a namespace prefix: "xs:string" becomes "string"; a name with no colon is returned
// unchanged.
std::string LocalName(const std::string& qualified) {
    const std::size_t colon = qualified.find(':');
    return colon == std::string::npos ? qualified : qualified.substr(colon + 1);
}

// Walks the schema depth-first from the definition's path and appends entries in document order.
// Symbols rejects any name that repeats anywhere in the section, so each definition needs its own
// builder.
class TSectionBuilder {
public:
    TSectionBuilder(const TDataDefinition& definition, const TSchemaDocument& schema)
        : Definition(definition), Schema(schema) {}

    bool Build(std::vector<std::string>& lines, std::string& error) {
        const xmlNode* node = Schema.FindType(Definition.Path.front());
        if (!node)
            return Fail("type " + Definition.Path.front() + " not found", error);
        // A trailing "*" is not walked. For example, {T, A, *} descends to A and lists A's
        // children at level 1, while {T, A} lists A itself as the only level-1 position.
        const bool childrenOnly = Definition.Path.back() == "*";
        const std::size_t last = Definition.Path.size() - (childrenOnly ? 1 : 0);
        for (std::size_t i = 1; i < last; ++i) {
            node = FindChild(node, Definition.Path[i], error);
            if (!node)
                return false;
        }
        if (childrenOnly) {
            if (!AddChildren(node, 1, error))
                return false;
        } else if (!AddPosition(node, 1, "none", error)) {
            return false;
        }
        // A section in which every child was a slot or excluded is an error, not an empty section.
        if (Entries.empty())
            return Fail("no positions", error);
        for (const TStructureEntry& entry : Entries)
            lines.push_back(FormatStructureEntry(entry));
        return true;
    }

private:
    bool Fail(const std::string& why, std::string& error) const {
        error = Definition.SchemaFile + " (section " + Definition.Section + "): " + why;
        return false;
    }

    const xmlNode* FindChild(const xmlNode* node, const std::string& name, std::string& error) const {
        std::vector<xmlNode*> children;
        if (!ElementDeclarations(node, children, error)) {
            // Prefixes the message from ElementDeclarations with the schema file and the section.
            Fail(error, error);
            return nullptr;
        }
        for (const xmlNode* child : children) {
            if (Attribute(child, "name") == name)
                return child;
        }
        Fail("element " + name + " not found", error);
        return nullptr;
    }

    bool AddChildren(const xmlNode* parent, int level, std::string& error) {
        std::vector<xmlNode*> children;
        if (!ElementDeclarations(parent, children, error))
            return Fail(error, error);
        // Slots and excluded names are skipped before any recursion, so their subtrees are left
        // out too.
        for (std::size_t i = 0; i < children.size(); ++i) {
            const std::string name = Attribute(children[i], "name");
            if (IsSlot(name) || std::find(Definition.Excluded.begin(), Definition.Excluded.end(), name) !=
                                    Definition.Excluded.end())
                continue;
            std::string nextSibling = "none";
            // At level 1 NextSibling stays "none". From level 2, children [A,
            // PozycjaUszczegolawiajaca_1, B] give A the slot's name and give B "none".
            if (level > 1 && i + 1 < children.size() && IsSlot(Attribute(children[i + 1], "name")))
                nextSibling = Attribute(children[i + 1], "name");
            if (!AddPosition(children[i], level, nextSibling, error))
                return false;
        }
        return true;
    }

    bool AddPosition(const xmlNode* element, int level, const std::string& nextSibling, std::string& error) {
        TStructureEntry entry;
        entry.Symbol = Attribute(element, "name");
        entry.Level = level;
        entry.Description = Documentation(element);
        entry.NextSibling = nextSibling;
        // Every position needs documentation, which becomes its description.
        if (entry.Description.empty())
            return Fail("element " + entry.Symbol + " has no documentation", error);
        // The symbol is recorded before the type is examined, so a repeat fails whether it is a
        // leaf or a group.
        if (!Symbols.insert(entry.Symbol).second)
            return Fail("element " + entry.Symbol + " occurs twice", error);
        const std::string declaredType = Attribute(element, "type");
        // An element with a declared type is a leaf and may gain the remainder line. An element
        // without one becomes a group with Type "none", and its children follow at level + 1.
        if (!declaredType.empty()) {
            entry.Type = LocalName(declaredType);
            Entries.push_back(entry);
            return AddRemainder(entry, error);
        }
        entry.Type = "none";
        Entries.push_back(entry);
        return AddChildren(element, level + 1, error);
    }

    // The remainder line closes its group: nothing may be added after it.
    bool AddRemainder(const TStructureEntry& owner, std::string& error) {
        // Looks only among the children of the owner's named type. If no child has the remainder
        // name, nothing is added and the builder still succeeds. A match is added one level below
        // its owner, with "forbidden" in place of the sibling name.
        if (Definition.Remainder.empty())
            return true;
        const xmlNode* type = Schema.FindType(owner.Type);
        if (!type)
            return Fail("type " + owner.Type + " of " + owner.Symbol + " not found", error);
        std::vector<xmlNode*> children;
        if (!ElementDeclarations(type, children, error))
            return Fail(error, error);
        for (const xmlNode* child : children) {
            if (Attribute(child, "name") != Definition.Remainder)
                continue;
            const std::string description = Documentation(child);
            if (description.empty())
                return Fail("element " + Definition.Remainder + " has no documentation", error);
            Entries.push_back({Definition.Remainder, owner.Level + 1, description,
                               LocalName(Attribute(child, "type")), "forbidden"});
        }
        return true;
    }

    const TDataDefinition& Definition;
    const TSchemaDocument& Schema;
    std::vector<TStructureEntry> Entries;
    std::set<std::string> Symbols;
};

bool BuildPkdList(const TDataDefinition& definition, const TSchemaDocument& schema,
                  std::vector<std::string>& lines, std::string& error) {
    // Only a top-level simpleType qualifies. Its codes are the enumeration values inside its
    // restriction children.
    const xmlNode* type = schema.FindType(definition.Path.front());
    if (!type || !IsXsd(type, "simpleType")) {
        error = definition.SchemaFile + ": simple type " + definition.Path.front() + " not found";
        return false;
    }
    // Keyed by code, so the output follows std::map string order, not the order of the schema.
    std::map<std::string, std::string> byCode;
    for (const xmlNode* restriction = type->children; restriction; restriction = restriction->next) {
        if (!IsXsd(restriction, "restriction"))
            continue;
        for (const xmlNode* value = restriction->children; value; value = value->next) {
            if (!IsXsd(value, "enumeration"))
                continue;
            const std::string code = Attribute(value, "value");
            const std::string name = Documentation(value);
            // A code without documentation, or one already seen, stops the list.
            if (name.empty() || !byCode.emplace(code, name).second) {
                error = definition.SchemaFile + ": code " + code + " has no name or occurs twice";
                return false;
            }
        }
    }
    if (byCode.empty()) {
        error = definition.SchemaFile + ": " + definition.Path.front() + " lists no codes";
        return false;
    }
    for (const auto& [code, name] : byCode)
        lines.push_back(code + " - " + name);
    return true;
}

// Maps each schema file name, relative to the folder, to its loaded document. A failed load is not
// stored. Returned pointers stay valid as long as the cache lives, which is the length of one
// GenerateDataFiles call.
class TSchemaCache {
public:
    explicit TSchemaCache(std::string folder) : Folder(std::move(folder)) {}

    const TSchemaDocument* Get(const std::string& file, std::string& error) {
        auto found = Documents.find(file);
        if (found == Documents.end()) {
            auto document = TSchemaDocument::Load(Folder + "/" + file, error);
            if (!document)
                return nullptr;
            found = Documents.emplace(file, std::move(document)).first;
        }
        return found->second.get();
    }

private:
    std::string Folder;
    std::map<std::string, std::unique_ptr<TSchemaDocument>> Documents;
};

} // namespace

TGenerationResult GenerateDataFiles(const std::vector<TDataDefinition>& definitions,
                                    const std::string& xsdFolder) {
    TGenerationResult result;
    TSchemaCache schemas(xsdFolder);
    // A std::map orders files by name, so this vector keeps their order of first appearance.
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> linesByFile;
    for (const TDataDefinition& definition : definitions) {
        const TSchemaDocument* schema = schemas.Get(definition.SchemaFile, result.Error);
        if (!schema)
            return result;
        // count is checked before operator[], because operator[] would insert the key.
        if (!linesByFile.count(definition.OutputFile))
            order.push_back(definition.OutputFile);
        std::vector<std::string>& fileLines = linesByFile[definition.OutputFile];
        std::vector<std::string> lines;
        if (definition.Kind == TDataDefinition::TKind::Pkd) {
            if (!BuildPkdList(definition, *schema, lines, result.Error))
                return result;
            fileLines.insert(fileLines.end(), lines.begin(), lines.end());
            continue;
        }
        if (!TSectionBuilder(definition, *schema).Build(lines, result.Error))
            return result;
        // The section name and the builder's lines go to BuildStructureSection, and its output is
        // appended to the file.
        const std::vector<std::string> section = BuildStructureSection(definition.Section, lines);
        fileLines.insert(fileLines.end(), section.begin(), section.end());
    }
    for (const std::string& name : order) {
        const std::vector<std::string>& lines = linesByFile[name];
        // A character that Windows-1250 cannot represent fails the whole run and is named in the
        // error.
        TEncodeResult encoded = Utf8ToCp1250(JoinLinesCrLf(lines));
        if (!encoded.Ok()) {
            result.Error = name + ": characters outside Windows-1250: " + encoded.Unencodable;
            return result;
        }
        // The recorded count is the number of lines before they are joined.
        result.Files.push_back({name, std::move(encoded.Bytes), static_cast<int>(lines.size())});
    }
    return result;
}

bool WriteGeneratedFiles(const std::vector<TGeneratedFile>& files, const std::string& folder,
                         std::string& error) {
    // Stops at the first file that fails; files written before it are left in place.
    for (const TGeneratedFile& file : files) {
        const TFileResult written = WriteFileAtomically(folder + "/" + file.Name, file.Bytes);
        if (!written.Ok()) {
            error = folder + "/" + file.Name + ": " + written.Error;
            return false;
        }
    }
    return true;
}

} // namespace bilvor::tools
