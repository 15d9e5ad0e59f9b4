/*
 * Parses tab-separated catalog lines into structure entries, loads a catalog file as UTF-8 lines,
 * and takes a named section from those lines. A section is parsed entry by entry until the first
 * line whose level fails. A statement kind and a structure version are also mapped to the catalog
 * file names that the assignment tool and the direct assignment read.
 */
#include "editor/esprawozdanie/StructureCatalog.h"

#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/esprawozdanie/StructureSection.h"

#include <algorithm>
#include <climits>

namespace bilvor {

std::optional<TStructureEntry> ParseStructureEntry(std::string_view line, std::string& error) {
    std::vector<std::string> fields = Split(line, '\t');
    // Padding to five fields makes a line with fewer tabs give empty trailing fields. Any fields
    // past the fifth are split off but never read.
    fields.resize(std::max<std::size_t>(fields.size(), 5));
    const std::optional<long long> level = ParseInteger(fields[1]);
    // The range check comes before the narrowing cast, so a level that is too big for an int is
    // refused rather than wrapped.
    if (!level || *level < INT_MIN || *level > INT_MAX) {
        error = "'" + fields[1] + "' nie jest poprawną liczbą całkowitą";
        return std::nullopt;
    }
    return TStructureEntry{fields[0], static_cast<int>(*level), fields[2], fields[3], fields[4]};
}

std::string FormatStructureEntry(const TStructureEntry& entry) {
    return entry.Symbol + '\t' + std::to_string(entry.Level) + '\t' + entry.Description + '\t' + entry.Type +
           '\t' + entry.NextSibling;
}

std::optional<TStructureCatalog> TStructureCatalog::Load(const std::string& path, std::string& error) {
    const std::optional<std::string> bytes = ReadFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return TStructureCatalog(SplitLines(Cp1250ToUtf8(*bytes)));
}

TCatalogSection TStructureCatalog::Section(std::string_view name) const {
    TCatalogSection section;
    std::vector<std::string> lines;
    section.Found = CopySection(name, CatalogLines, lines, TSectionLookup::Catalog);
    for (const std::string& line : lines) {
        // Parsing stops at the first bad line. Error then keeps that line's message and Entries
        // keeps the lines before it, while Found stays as CopySection set it.
        std::optional<TStructureEntry> entry = ParseStructureEntry(line, section.Error);
        if (!entry)
            break;
        section.Entries.push_back(std::move(*entry));
    }
    return section;
}

namespace {

std::string VersionedName(std::string_view stem, std::string_view version) {
    if (stem.empty())
        return {};
    // No schema for non-governmental organisations was published after 1-2.
    if (stem == "struktura_NGO" && (version == "1-3" || version == "w2"))
        return {};
    // For example, ("struktura_mikro", "1-0") gives "struktura_mikro.txt" and ("struktura_mikro",
    // "1-3") gives "struktura_mikro_1-3.txt".
    return std::string(stem) + (version == "1-0" ? "" : "_" + std::string(version)) + ".txt";
}

std::string_view DirectCatalogStem(std::string_view statementKind) {
    if (statementKind == "1")
        return "struktura_std";
    if (statementKind == "3")
        return "struktura_male";
    if (statementKind == "4")
        return "struktura_mikro";
    if (statementKind == "5")
        return "struktura_NGO";
    return {};
}

} // namespace

std::string AssignmentCatalogFile(std::string_view statementKind, std::string_view version) {
    // The assignment tool reads the struktura_std_smb catalog for kinds "1", "311" and "411". The
    // direct assignment reads struktura_std for "1" and no catalog for "311" or "411".
    if (statementKind == "1" || statementKind == "311" || statementKind == "411")
        return VersionedName("struktura_std_smb", version);
    return DirectAssignmentCatalogFile(statementKind, version);
}

std::string DirectAssignmentCatalogFile(std::string_view statementKind, std::string_view version) {
    return VersionedName(DirectCatalogStem(statementKind), version);
}

} // namespace bilvor
