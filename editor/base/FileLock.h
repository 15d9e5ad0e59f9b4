#pragma once

#include <string>

namespace bilvor {

// Who holds the lock of a statement, as its lock file says.
struct TLockOwner {
    std::string User;
    std::string Host;
    long Pid = 0;
    std::string Since; // "dd.mm.yyyy hh:mm"
};

// The lock of an open statement: a small file beside it (".~lock.NAME#", as office programs keep
// theirs) naming the user, the computer and the program holding it. It is advisory: it tells a
// second editor or a batch save that the statement is in use.
class TFileLock {
public:
    enum class EResult {
        Taken,      // the lock is held by this object
        Busy,       // another program holds it; owner says who
        Unavailable // no lock file can be made (a read-only folder): nobody can save there either
    };

    TFileLock() = default;
    ~TFileLock() { Release(); }
    TFileLock(TFileLock&& other) noexcept;
    TFileLock& operator=(TFileLock&& other) noexcept;
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Takes the lock of the statement at path (symbolic links followed). A lock left by a program
    // of this computer that has ended is stale and taken over; takeOver takes over any lock (the
    // user has said the other holder is gone).
    EResult Acquire(const std::string& path, TLockOwner* owner = nullptr, bool takeOver = false);
    // Removes the lock file when this object holds it.
    void Release();
    bool Held() const { return !LockPath.empty(); }
    // The statement whose lock is held; empty when none.
    const std::string& Path() const { return FilePath; }

    // The lock file of a statement.
    static std::string LockPathOf(const std::string& path);

private:
    std::string FilePath;
    std::string LockPath;
};

// "Plik X jest otwarty przez użytkownika U na komputerze H (od D)."
std::string FileInUseMessage(const std::string& path, const TLockOwner& owner);

} // namespace bilvor
