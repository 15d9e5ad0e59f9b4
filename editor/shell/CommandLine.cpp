/*
 * Turns the editor's command line into an action, a statement kind and a path, and derives paths
 * from the editor's folder: where a document named without a folder lives, and where the start
 * window program is.
 */
#include "editor/shell/CommandLine.h"

#include "editor/base/FileIo.h"
#include "editor/base/Text.h"

namespace bilvor {

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    TCommandLine line;
    // With fewer than two arguments every field keeps its default, so Command stays EndProgram.
    if (arguments.size() < 2)
        return line;
    const std::string& action = arguments[0];
    line.Command = action == "open"     ? ECommand::Open
                   : action == "create" ? ECommand::Create
                   : action == "new"    ? ECommand::New
                                        : ECommand::Unknown;
    line.StatementKind = arguments[1];
    if (arguments.size() >= 3)
        line.Path = arguments[2];
    return line;
}

std::string ResolveDocumentPath(const std::string& path, const std::string& editorFolder) {
    if (!path.empty() && path.front() == '/')
        return path;
    // A path with a folder part that is not blank is returned unchanged.
    if (!Trim(FolderOf(path)).empty())
        return path;
    // E.g. "x.dok" with editor folder "/opt/ed" gives "/opt/ed/x.dok".
    return editorFolder + "/" + path;
}

std::string StartWindowProgram(const std::string& editorFolder) {
    std::string folder = editorFolder;
    // Trailing slashes are dropped first, so that the parent is taken of the folder itself and not
    // of an empty last part.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string parent = FolderOf(folder);
    // A relative folder with no parent part puts the start program in the current folder.
    if (parent.empty() && !StartsWith(folder, "/"))
        return "./Bilvorstart";
    return parent + "/Bilvorstart";
}

} // namespace bilvor
