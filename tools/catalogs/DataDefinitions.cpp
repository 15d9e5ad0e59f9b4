/*
 * Parses a tab-separated definitions file into TDataDefinition records. ReadDataDefinitions splits
 * the file into lines, skips blank lines and lines starting with '#', and hands each remaining
 * line's fields to ParseDefinition. It stops at the first bad line, with an error carrying the
 * path and the line number. Records appended before the failure stay in out.
 */
#include "tools/catalogs/DataDefinitions.h"

#include "editor/base/FileIo.h"
#include "editor/base/Text.h"

namespace bilvor::tools {
namespace {

bool ParseDefinition(const std::vector<std::string>& fields, TDataDefinition& definition, std::string& why) {
    if (fields.size() < 5 || fields.size() > 6) {
        why = "expected 5 or 6 tab-separated fields";
        return false;
    }
    // "structure" keeps the default Kind; any other word is rejected.
    if (fields[0] == "pkd")
        definition.Kind = TDataDefinition::TKind::Pkd;
    else if (fields[0] != "structure") {
        why = "unknown kind " + fields[0];
        return false;
    }
    definition.OutputFile = fields[1];
    definition.Section = fields[2];
    definition.SchemaFile = fields[3];
    definition.Path = Split(fields[4], '/');
    if (fields.size() == 6) {
        for (const std::string& option : Split(fields[5], ',')) {
            // A bare "-", or "remainder=" with no name, fails both size tests and is reported as
            // an unknown option. 10 is the length of "remainder=".
            if (StartsWith(option, "-") && option.size() > 1)
                definition.Excluded.push_back(option.substr(1));
            else if (StartsWith(option, "remainder=") && option.size() > 10)
                definition.Remainder = option.substr(10);
            else {
                why = "unknown option " + option;
                return false;
            }
        }
    }
    const bool pkd = definition.Kind == TDataDefinition::TKind::Pkd;
    // A PKD list needs exactly one path element. A structure needs a real section name, and "-" is
    // refused for it.
    if (definition.OutputFile.empty() || definition.SchemaFile.empty() || definition.Path.front().empty() ||
        (pkd ? definition.Path.size() != 1 : definition.Section.empty() || definition.Section == "-")) {
        why = pkd ? "a PKD list needs a file, a schema and one simple type name"
                  : "a structure needs a file, a section, a schema and a path";
        return false;
    }
    return true;
}

} // namespace

bool ReadDataDefinitions(const std::string& path, std::vector<TDataDefinition>& out, std::string& error) {
    const std::optional<std::string> bytes = ReadFileBytes(path, error);
    if (!bytes) {
        error = path + ": " + error;
        return false;
    }
    const std::vector<std::string> lines = SplitLines(*bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (Trim(lines[i]).empty() || StartsWith(lines[i], "#"))
            continue;
        TDataDefinition definition;
        // Line numbers are 1-based, counting blank and comment lines, so they match an editor's
        // numbering.
        definition.LineNumber = static_cast<int>(i + 1);
        std::string why;
        if (!ParseDefinition(Split(lines[i], '\t'), definition, why)) {
            error = path + ":" + std::to_string(i + 1) + ": " + why;
            return false;
        }
        out.push_back(std::move(definition));
    }
    return true;
}

} // namespace bilvor::tools
