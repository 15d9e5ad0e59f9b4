#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// Result of a file operation: empty Error means success. Error holds the system's message.
struct TFileResult {
    std::string Error;
    bool Ok() const { return Error.empty(); }
};

// Reads a whole file as bytes. On failure returns nothing and sets error to the system's message.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string& error);

// Splits text into lines at CR LF or a lone LF; the line ends are not kept. A trailing line end
// does not produce an empty last line.
std::vector<std::string> SplitLines(std::string_view text);

// Joins lines, each followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// Writes bytes to path without ever destroying the previous file: the bytes go to a temporary file
// in the same folder, which is flushed and then renamed over path. When backupPath is given and
// path exists, the previous file is first kept under backupPath (replacing an older backup);
// a failure to make the backup is not an error. Missing folders are created.
TFileResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                const std::string& backupPath = {});

// Folder part of a path (before the last '/'), empty when there is none.
std::string FolderOf(const std::string& path);
// File name part of a path (after the last '/').
std::string FileNameOf(const std::string& path);
// The full path of a path that may be relative to the working folder; the path itself when the
// working folder cannot be told.
std::string AbsolutePath(const std::string& path);
// Path with its extension (from the last '.' of the file name) replaced; ext includes the dot.
std::string ReplaceExtension(const std::string& path, const std::string& ext);

} // namespace bilvor
