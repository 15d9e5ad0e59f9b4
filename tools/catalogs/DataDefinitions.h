#pragma once

#include <string>
#include <vector>

namespace bilvor::tools {

// One line of a definitions file: which data file, or which section of it, is built from which part
// of which schema. A later schema version is described by another definitions file.
struct TDataDefinition {
    enum class TKind { Structure, Pkd };
    TKind Kind = TKind::Structure;
    std::string OutputFile;
    std::string Section;               // structure sections only
    std::string SchemaFile;            // relative to the schema folder
    std::vector<std::string> Path;     // named type, then element names; "*" = its children
    std::vector<std::string> Excluded; // element names left out of the section, with their subtrees
    std::string Remainder;             // element of a position's named type listed as its last child
    int LineNumber = 0;
};

// Reads the definitions. Lines: kind ("structure" or "pkd"), output file, section ("-" for pkd),
// schema file, path, and optionally options ("-Name" leaves an element out, "remainder=Name"),
// separated by tabs; "#" starts a comment line. Fails with a message naming the line.
bool ReadDataDefinitions(const std::string& path, std::vector<TDataDefinition>& out, std::string& error);

} // namespace bilvor::tools
