#include "editor/base/FileIo.h"

#include "editor/base/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bilvor {
namespace {

// The message of a refused access, saying whether the folder or the file itself is protected.
std::string AccessDeniedText(const std::string& path, int access) {
    const std::string folder = FolderOf(path).empty() ? std::string(".") : FolderOf(path);
    const bool write = (access & W_OK) != 0;
    if (::access(folder.c_str(), X_OK | (write ? W_OK : 0)) != 0 && (errno == EACCES || errno == EPERM))
        return write ? "Brak uprawnień do zapisu w katalogu " + folder
                     : "Brak uprawnień do katalogu " + folder;
    return write ? "Brak uprawnień do zapisu tego pliku" : "Brak uprawnień do odczytu tego pliku";
}

std::string ErrorText(int error, const std::string& path, int access) {
    if (error == EACCES || error == EPERM)
        return AccessDeniedText(path, access);
    return SystemErrorText(error);
}

} // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::string& error) {
    return ReadFileHead(path, std::string::npos, error);
}

std::optional<std::string> ReadFileHead(const std::string& path, std::size_t maxBytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrorText(errno, path, R_OK);
        return std::nullopt;
    }
    struct stat info {};
    // A folder opens like a file on Linux and then reads as nothing.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        error = SystemErrorText(EISDIR);
        return std::nullopt;
    }
    std::string bytes;
    if (S_ISREG(info.st_mode))
        bytes.reserve(std::min<std::size_t>(maxBytes, static_cast<std::size_t>(info.st_size)));
    char buffer[65536];
    while (bytes.size() < maxBytes) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = ErrorText(errno, path, R_OK);
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        lines.emplace_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

std::string ReplaceExtension(const std::string& path, const std::string& ext) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

namespace {

// Temporary files of a save start with this; a save removes the ones its killed predecessors left.
constexpr std::string_view kTempPrefix = ".~bilvor-";

// The file a path names once symbolic links are followed (a dangling link names its target);
// a save replaces that file, never the link.
bool ResolveLinks(std::string& path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0)
            return true;
        target.resize(static_cast<std::size_t>(length));
        if (target.front() != '/' && !FolderOf(path).empty())
            target = FolderOf(path) + "/" + target;
        path = target;
    }
    return false;
}

std::string FolderOrCurrent(const std::string& path) {
    const std::string folder = FolderOf(path);
    return folder.empty() ? std::string(".") : folder;
}

std::string RandomSuffix() {
    static std::mt19937 generator{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix(8, 'a');
    for (char& c : suffix)
        c = kLetters[generator() % (sizeof kLetters - 1)];
    return suffix;
}

// A fixed-length name, whatever the length of the file's own name.
std::string TempName(const std::string& folder) {
    return folder + "/" + std::string(kTempPrefix) + std::to_string(::getpid()) + "-" + RandomSuffix();
}

int SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return result;
}

// Temporary files of saves that were killed: their process is gone and nobody holds their lock.
void RemoveLeftovers(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kTempPrefix, 0) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + kTempPrefix.size(), nullptr, 10);
        if (ProcessRunning(pid))
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

// A file being written before it is put in place. It has no name when the file system allows
// (so that a kill leaves nothing behind), else a temporary one; either way it is locked while open.
class TTempFile final : public TByteSink {
public:
    ~TTempFile() {
        if (Fd >= 0)
            ::close(Fd);
        if (!Name.empty())
            ::unlink(Name.c_str());
    }

    int Create(const std::string& folder) {
        Folder = folder;
        Fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (Fd < 0) {
            for (int attempt = 0; attempt < 100 && Fd < 0; ++attempt) {
                Name = TempName(folder);
                Fd = ::open(Name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
                if (Fd < 0 && errno != EEXIST) {
                    Name.clear();
                    return errno;
                }
            }
            if (Fd < 0) {
                Name.clear();
                return EEXIST;
            }
        }
        ::flock(Fd, LOCK_EX);
        return 0;
    }

    // Appends bytes to the file; the first failure is kept and later writes are skipped.
    void Write(std::string_view bytes) override {
        std::size_t written = 0;
        while (Error == 0 && written < bytes.size()) {
            const ssize_t n = ::write(Fd, bytes.data() + written, bytes.size() - written);
            if (n < 0) {
                if (errno != EINTR)
                    Error = errno;
                continue;
            }
            written += static_cast<std::size_t>(n);
        }
    }
    bool Failed() const override { return Error != 0; }

    // The error of the writes, else of giving the file its permissions and flushing it to the disk.
    int Finish(mode_t mode) {
        if (Error == 0 && (::fchmod(Fd, mode) != 0 || ::fsync(Fd) != 0))
            Error = errno;
        return Error;
    }

    // Puts the complete file in place of target, replacing it in one step.
    int Commit(const std::string& target) {
        if (Name.empty()) {
            const std::string self = "/proc/self/fd/" + std::to_string(Fd);
            for (int attempt = 0; attempt < 100 && Name.empty(); ++attempt) {
                const std::string name = TempName(Folder);
                if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                    Name = name;
                else if (errno != EEXIST)
                    return errno;
            }
            if (Name.empty())
                return EEXIST;
        }
        if (::rename(Name.c_str(), target.c_str()) != 0)
            return errno;
        Name.clear();
        return SyncFolder(Folder);
    }

private:
    int Fd = -1;
    int Error = 0;
    std::string Folder;
    std::string Name;
};

int WriteReplacing(const std::string& target, std::string_view bytes, mode_t mode) {
    TTempFile temp;
    if (const int error = temp.Create(FolderOrCurrent(target)))
        return error;
    temp.Write(bytes);
    if (const int error = temp.Finish(mode))
        return error;
    return temp.Commit(target);
}

// Keeps the file about to be replaced under backupPath, complete or not at all: a second name for
// the same file where the file system allows, else a copy written as safely as the document.
int MakeBackup(const std::string& target, const std::string& backupPath, mode_t mode) {
    const std::string name = TempName(FolderOrCurrent(backupPath));
    if (::link(target.c_str(), name.c_str()) == 0) {
        if (::rename(name.c_str(), backupPath.c_str()) != 0) {
            const int error = errno;
            ::unlink(name.c_str());
            return error;
        }
        return SyncFolder(FolderOrCurrent(backupPath));
    }
    std::string error;
    const auto previous = ReadFileBytes(target, error);
    if (!previous)
        return errno ? errno : EIO;
    return WriteReplacing(backupPath, *previous, mode);
}

} // namespace

TFileResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                const std::string& backupPath) {
    return WriteFileAtomically(
        path,
        [bytes](TByteSink& sink) {
            sink.Write(bytes);
            return std::string();
        },
        backupPath);
}

TFileResult WriteFileAtomically(const std::string& path, const TByteProducer& produce,
                                const std::string& backupPath) {
    namespace fs = std::filesystem;
    if (!path.empty() && path.back() == '/')
        return {SystemErrorText(EISDIR)};
    std::string target = path;
    if (!ResolveLinks(target))
        return {SystemErrorText(ELOOP)};
    const std::string folder = FolderOrCurrent(target);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return {ErrorText(ec.value(), target, W_OK)};
    struct stat previous {};
    const bool exists = ::stat(target.c_str(), &previous) == 0;
    mode_t mode;
    if (exists) {
        if (S_ISDIR(previous.st_mode))
            return {SystemErrorText(EISDIR)};
        // The permissions say the file is not to be changed; even an owner who could is asked to
        // change them first.
        if ((previous.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
            return {kReadOnlyFile};
        mode = previous.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    RemoveLeftovers(folder);
    TTempFile temp;
    if (const int error = temp.Create(folder))
        return {ErrorText(error, target, W_OK)};
    std::string refused = produce(temp);
    if (!temp.Failed() && !refused.empty())
        return {std::move(refused), true};
    if (const int error = temp.Finish(mode))
        return {ErrorText(error, target, W_OK)};
    if (exists && !backupPath.empty()) {
        std::string backupTarget = backupPath;
        ResolveLinks(backupTarget);
        struct stat backupInfo {};
        const bool sameFile = ::stat(backupTarget.c_str(), &backupInfo) == 0 &&
                              backupInfo.st_dev == previous.st_dev && backupInfo.st_ino == previous.st_ino;
        if (!sameFile) {
            if (FolderOrCurrent(backupTarget) != folder)
                RemoveLeftovers(FolderOrCurrent(backupTarget));
            if (const int error = MakeBackup(target, backupTarget, mode))
                return {"Nie można utworzyć kopii zapasowej " + backupPath + ": " +
                        ErrorText(error, backupTarget, W_OK) +
                        ". Poprzednia wersja pliku pozostała bez zmian."};
        }
    }
    if (const int error = temp.Commit(target))
        return {ErrorText(error, target, W_OK)};
    return {};
}

bool ProcessRunning(long pid) {
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM))
        return false;
    // A program that has ended but whose parent has not collected it (one started detached, whose
    // new parent never reaps) still answers kill(): its state in /proc tells.
    std::string error;
    const std::optional<std::string> stat =
        ReadFileHead("/proc/" + std::to_string(pid) + "/stat", 512, error);
    if (!stat)
        return true;
    const std::size_t end = stat->rfind(')');
    if (end == std::string::npos || end + 2 >= stat->size())
        return true;
    const char state = (*stat)[end + 2];
    return state != 'Z' && state != 'X';
}

std::string FollowLinks(const std::string& path) {
    std::string target = path;
    ResolveLinks(target);
    return target;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    std::error_code error;
    return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

} // namespace bilvor
