#include "editor/base/FileLock.h"

#include "editor/base/FileIo.h"
#include "editor/base/Text.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace bilvor {
namespace {

constexpr std::string_view kPrefix = ".~lock.";
constexpr std::size_t kMaxName = 255;

std::string UserName() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return entry->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : std::to_string(::getuid());
}

std::string HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "?";
    return name;
}

std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local);
    return text;
}

// One line per field; a user or host name holds no line end.
std::string LockText() {
    return "Bilvor\n" + UserName() + "\n" + HostName() + "\n" + std::to_string(::getpid()) + "\n" + Now() +
           "\n";
}

bool ParseLock(const std::string& text, TLockOwner& owner) {
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.size() < 5 || lines[0] != "Bilvor")
        return false;
    const auto pid = ParseInteger(lines[3]);
    if (!pid)
        return false;
    owner = {lines[1], lines[2], static_cast<long>(*pid), lines[4]};
    return true;
}

// Makes the lock file complete in one step (a second name for a finished file), so that nobody
// reads a half-written one; where the file system has no such names, creates it exclusively.
int CreateLockFile(const std::string& lockPath, const std::string& text) {
    const std::string temp = lockPath + "." + std::to_string(::getpid());
    const std::string tempPath =
        temp.size() - FolderOf(temp).size() <= kMaxName + 1
            ? temp
            : FolderOf(lockPath) + "/" + std::string(kPrefix) + std::to_string(::getpid());
    const int fd = ::open(tempPath.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    int result = written ? 0 : EIO;
    if (result == 0 && ::link(tempPath.c_str(), lockPath.c_str()) != 0) {
        result = errno;
        if (result != EEXIST) {
            const int exclusive = ::open(lockPath.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            result = exclusive < 0 ? errno : 0;
            if (exclusive >= 0) {
                result = ::write(exclusive, text.data(), text.size()) == static_cast<ssize_t>(text.size())
                             ? 0
                             : EIO;
                ::close(exclusive);
            }
        }
    }
    ::unlink(tempPath.c_str());
    return result;
}

} // namespace

TFileLock::TFileLock(TFileLock&& other) noexcept
    : FilePath(std::exchange(other.FilePath, {})), LockPath(std::exchange(other.LockPath, {})) {}

TFileLock& TFileLock::operator=(TFileLock&& other) noexcept {
    if (this != &other) {
        Release();
        FilePath = std::exchange(other.FilePath, {});
        LockPath = std::exchange(other.LockPath, {});
    }
    return *this;
}

std::string TFileLock::LockPathOf(const std::string& path) {
    const std::string target = FollowLinks(path);
    const std::string folder = FolderOf(target);
    std::string name = std::string(kPrefix) + FileNameOf(target) + "#";
    // The longest file names leave no room for the prefix: such a name is shortened and made
    // distinct by a digest of the whole name.
    if (name.size() > kMaxName) {
        const std::size_t digest = std::hash<std::string>{}(FileNameOf(target));
        const std::string tail = "~" + std::to_string(digest) + "#";
        std::string head = name.substr(0, kMaxName - tail.size());
        while (!head.empty() && (static_cast<unsigned char>(head.back()) & 0xC0) == 0x80)
            head.pop_back();
        if (!head.empty() && static_cast<unsigned char>(head.back()) >= 0xC0)
            head.pop_back();
        name = head + tail;
    }
    return folder.empty() ? name : folder + "/" + name;
}

TFileLock::EResult TFileLock::Acquire(const std::string& path, TLockOwner* owner, bool takeOver) {
    Release();
    const std::string lockPath = LockPathOf(path);
    const std::string text = LockText();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int error = CreateLockFile(lockPath, text);
        if (error == 0) {
            FilePath = path;
            LockPath = lockPath;
            return EResult::Taken;
        }
        if (error != EEXIST)
            return EResult::Unavailable;
        std::string readError;
        TLockOwner found;
        const bool known = ParseLock(ReadFileHead(lockPath, 4096, readError).value_or(""), found);
        // A lock of this computer whose program has ended, or one no program of ours wrote, is stale.
        const bool stale = !known || (found.Host == HostName() && !ProcessRunning(found.Pid));
        if (!stale && !takeOver) {
            if (owner)
                *owner = found;
            return EResult::Busy;
        }
        ::unlink(lockPath.c_str());
    }
    return EResult::Unavailable;
}

void TFileLock::Release() {
    if (LockPath.empty())
        return;
    // Only a lock that is still ours is removed: another editor may have taken it over.
    std::string error;
    TLockOwner found;
    if (ParseLock(ReadFileHead(LockPath, 4096, error).value_or(""), found) && found.Host == HostName() &&
        found.Pid == ::getpid())
        ::unlink(LockPath.c_str());
    LockPath.clear();
    FilePath.clear();
}

std::string FileInUseMessage(const std::string& path, const TLockOwner& owner) {
    return "Plik " + path + " jest otwarty przez użytkownika " + owner.User + " na komputerze " + owner.Host +
           " (od " + owner.Since + ").";
}

} // namespace bilvor
