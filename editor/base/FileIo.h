#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// Result of a file operation: empty Error means success. Error holds the system's message, or the
// reason a producer of the bytes gave up (FromProducer).
struct TFileResult {
    std::string Error;
    bool FromProducer = false;
    bool Ok() const { return Error.empty(); }
};

// Takes a file's bytes piece by piece as they are produced.
class TByteSink {
public:
    virtual void Write(std::string_view bytes) = 0;
    // True once a write has failed: the rest is not written and need not be produced.
    virtual bool Failed() const = 0;

protected:
    ~TByteSink() = default;
};

// Gives a file's bytes to the sink; returns an empty text when all were given, else why it gave up.
using TByteProducer = std::function<std::string(TByteSink&)>;

// Reads a whole file as bytes. On failure returns nothing and sets error to the system's message
// (for a refused access, whether the folder or the file is protected).
std::optional<std::string> ReadFileBytes(const std::string& path, std::string& error);
// Reads at most the first maxBytes of a file, as ReadFileBytes.
std::optional<std::string> ReadFileHead(const std::string& path, std::size_t maxBytes, std::string& error);

// Splits text into lines at CR LF or a lone LF; the line ends are not kept. A trailing line end
// does not produce an empty last line.
std::vector<std::string> SplitLines(std::string_view text);

// Joins lines, each followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// Why a save refuses a file whose permissions forbid writing.
inline constexpr const char* kReadOnlyFile =
    "Plik jest tylko do odczytu. Zapisz go pod inną nazwą albo zmień jego uprawnienia.";

// Writes bytes to path without ever destroying the previous file: the bytes go to a temporary file
// in the same folder (unnamed where the file system allows), which is flushed and then renamed over
// path; the folder is flushed after the rename. A symbolic link is followed: its target is replaced
// and the link stays. A file that may not be written is refused (kReadOnlyFile). When backupPath is
// given and path exists, the previous file is first kept under backupPath in one step, so that
// backupPath always holds a complete file; when that fails, nothing is written and the failure is
// the error. Temporary files left by killed saves in the folder are removed. Missing folders are
// created.
TFileResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                const std::string& backupPath = {});
// The same with the bytes written to the temporary file as produce gives them, so that a large file
// is never held whole in memory. When produce gives up, the file and its backup stay as they were
// and the result is its reason (FromProducer).
TFileResult WriteFileAtomically(const std::string& path, const TByteProducer& produce,
                                const std::string& backupPath = {});

// The file a path names once symbolic links are followed (a dangling link names its target).
std::string FollowLinks(const std::string& path);

// True when a process of this computer has that id (temporary and lock files name their program).
bool ProcessRunning(long pid);

// True when both paths name one file (followed through links; by name when it does not exist yet).
bool SameFile(const std::string& a, const std::string& b);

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
