#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// One position of a structure catalog: a line of five tab-separated fields.
struct TStructureEntry {
    std::string Symbol;      // JPKsymb
    int Level = 0;           // 1 for the top level
    std::string Description; // the position's name in the schema
    std::string Type;        // JPKtype
    std::string NextSibling; // JPKnextsib

    bool operator==(const TStructureEntry&) const = default;
};

// Parses "symbol TAB level TAB description TAB type TAB next sibling"; missing trailing fields are
// empty. Nothing, with a conversion message in error, when the level is not a whole decimal number.
std::optional<TStructureEntry> ParseStructureEntry(std::string_view line, std::string& error);

// The entry as a catalog line (without the line end).
std::string FormatStructureEntry(const TStructureEntry& entry);

struct TCatalogSection {
    bool Found = false; // false when absent or holding fewer than two entries
    std::vector<TStructureEntry> Entries;
    std::string Error; // a level that is not a number; Entries then holds the lines before it
};

// A structure catalog file: sections of positions generated from the published schema of a kind.
// The file is Windows-1250 with CR LF line ends; text outside the sections is ignored.
class TStructureCatalog {
public:
    // Nothing, with the system's message in error, when the file cannot be read.
    static std::optional<TStructureCatalog> Load(const std::string& path, std::string& error);
    explicit TStructureCatalog(std::vector<std::string> lines) : CatalogLines(std::move(lines)) {}

    // The catalog's lines in UTF-8, as the assignment tool lists them.
    const std::vector<std::string>& Lines() const { return CatalogLines; }

    // The entries of a section, located as catalog readers do (exact case, last markers).
    TCatalogSection Section(std::string_view name) const;

private:
    std::vector<std::string> CatalogLines;
};

// Catalog file read by the symbol assignment tool for a statement kind in a structure version; empty
// for other kinds and for a kind the version has no schema for. The catalogs of 1-0 carry no version
// in their names, those of later versions end in "_" + the version.
std::string AssignmentCatalogFile(std::string_view statementKind, std::string_view version = "1-0");
// Catalog file written row by row onto the sheets by the direct assignment; empty as above.
std::string DirectAssignmentCatalogFile(std::string_view statementKind, std::string_view version = "1-0");

} // namespace bilvor
