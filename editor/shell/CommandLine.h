#pragma once

#include <string>
#include <vector>

namespace bilvor {

// The action named by the editor's command line: open KIND PATH, create KIND PATH, new KIND.
enum class ECommand {
    EndProgram, // fewer than two arguments: the editor ends at once
    Open,
    Create,
    New,
    Unknown, // any other first word: nothing is loaded and the window stays empty
};

struct TCommandLine {
    ECommand Command = ECommand::EndProgram;
    std::string StatementKind; // second argument, unchanged
    std::string Path;          // third argument as given; empty when missing
};

// Parses the arguments after the program name. The action words are compared exactly; arguments
// after the third are not used.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// A path without a folder part is taken from the editor's own folder.
std::string ResolveDocumentPath(const std::string& path, const std::string& editorFolder);

// The start window program, which lives in the parent folder of the editor's folder.
std::string StartWindowProgram(const std::string& editorFolder);

} // namespace bilvor
