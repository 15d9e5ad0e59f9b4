/*
 * Tests the lock file kept beside a statement: its name and five-line content, how an existing
 * lock is judged busy or stale by host and process id, takeover on request, refusal from another
 * process, and lock names for long file names and symbolic links. Helpers fork short-lived
 * children to obtain ids of ended processes.
 */
#include "editor/base/FileLock.h"
#include "editor/base/FileIo.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace bilvor {
namespace {

std::string Read(const std::string& path) {
    std::string error;
    return ReadFileBytes(path, error).value_or("<" + error + ">");
}

std::string ThisHost() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// Returns the pid of a child already reaped, so no process of ours runs under it.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A child that has ended but is not collected yet, like a detached editor ended under a parent that
// never reaps; the destructor collects it.
struct TUnreapedProcess {
    pid_t Pid = ::fork();
    TUnreapedProcess() {
        if (Pid == 0)
            ::_exit(0);
        ::waitid(P_PID, static_cast<id_t>(Pid), nullptr, WEXITED | WNOWAIT);
    }
    ~TUnreapedProcess() { ::waitpid(Pid, nullptr, 0); }
};

TEST(FileLock, LockFileBesideTheStatementNamesUserAndHost) {
    TTempFolder folder;
    const std::string path = folder.Path("bilans.spfg4");
    // The lock sits in the statement's folder, named by the file name between ".~lock." and "#".
    EXPECT_EQ(TFileLock::LockPathOf(path), folder.Path(".~lock.bilans.spfg4#"));
    {
        TFileLock lock;
        ASSERT_EQ(lock.Acquire(path), TFileLock::EResult::Taken);
        const std::vector<std::string> lines = SplitLines(Read(TFileLock::LockPathOf(path)));
        // Lines: program name, a non-empty user, host, process id, and a fifth line not checked
        // here.
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0], "Bilvor");
        EXPECT_FALSE(lines[1].empty());
        EXPECT_EQ(lines[2], ThisHost());
        EXPECT_EQ(lines[3], std::to_string(::getpid()));
    }
    // Leaving the scope destroys the lock, which removes its file.
    EXPECT_FALSE(std::filesystem::exists(TFileLock::LockPathOf(path))) << "released when the holder ends";
}

TEST(FileLock, LockOfAnotherProgramIsBusyAndAStaleOneIsTakenOver) {
    TTempFolder folder;
    const std::string path = folder.Path("bilans.spfg4");
    const std::string lockPath = TFileLock::LockPathOf(path);
    const TUnreapedProcess unreaped;
    // Another host is busy whatever its pid; pid 1 on this host is running, so busy; an ended pid,
    // reaped or not, and an empty file are taken.
    struct {
        const char* Name;
        std::string Text;
        TFileLock::EResult Expected;
    } cases[] = {
        {"another computer", "Bilvor\nanna\nbiuro-2\n4242\n13.12.2026 08:15\n", TFileLock::EResult::Busy},
        {"a running program here", "Bilvor\nanna\n" + ThisHost() + "\n1\n13.12.2026 08:15\n",
         TFileLock::EResult::Busy},
        {"an ended program here",
         "Bilvor\nanna\n" + ThisHost() + "\n" + std::to_string(EndedProcess()) + "\nx\n",
         TFileLock::EResult::Taken},
        {"an ended program here not yet collected by its parent",
         "Bilvor\nanna\n" + ThisHost() + "\n" + std::to_string(unreaped.Pid) + "\nx\n",
         TFileLock::EResult::Taken},
        {"not a lock of ours", "", TFileLock::EResult::Taken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case overwrites the lock file with its own text before acquiring.
        std::ofstream(lockPath, std::ios::binary) << c.Text;
        TFileLock lock;
        TLockOwner owner;
        EXPECT_EQ(lock.Acquire(path, &owner), c.Expected);
        if (c.Expected == TFileLock::EResult::Busy) {
            EXPECT_EQ(owner.User, "anna");
            // The message gives path, user, host and the fifth line of the lock in parentheses.
            EXPECT_EQ(FileInUseMessage(path, owner),
                      "Plik " + path + " jest otwarty przez użytkownika anna na komputerze " + owner.Host +
                          " (od 13.12.2026 08:15).");
            EXPECT_EQ(Read(lockPath), c.Text) << "someone else's lock stays";
            // The third argument takes the lock even though it is held.
            EXPECT_EQ(lock.Acquire(path, nullptr, true), TFileLock::EResult::Taken)
                << "taken over on request";
        }
        // Whichever way it was taken, the lock now names this process.
        EXPECT_EQ(SplitLines(Read(lockPath)).at(3), std::to_string(::getpid()));
        lock.Release();
        EXPECT_FALSE(std::filesystem::exists(lockPath));
    }
}

TEST(FileLock, SecondHolderInAnotherProcessIsRefused) {
    TTempFolder folder;
    const std::string path = folder.Path("bilans.spfg4");
    TFileLock lock;
    ASSERT_EQ(lock.Acquire(path), TFileLock::EResult::Taken);
    const pid_t child = ::fork();
    if (child == 0) {
        // The parent still runs on this host, so the child sees the lock as busy; its Release must
        // leave the parent's lock file in place.
        TFileLock second;
        const bool busy = second.Acquire(path) == TFileLock::EResult::Busy;
        second.Release();
        ::_exit(busy ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(TFileLock::LockPathOf(path))) << "the refused one removes nothing";
}

TEST(FileLock, LongestNamesAndSymbolicLinksGetOneLockBesideTheFile) {
    TTempFolder folder;
    std::string name;
    for (int i = 0; i < 124; ++i)
        name += "ż";
    const std::string path = folder.Path(name + ".spfg4");
    TFileLock lock;
    ASSERT_EQ(lock.Acquire(path), TFileLock::EResult::Taken);
    // 124 ż take 248 bytes, so with ".spfg4" the name has 254; adding ".~lock." and "#" would give
    // 262, yet the lock name must stay within 255 bytes and still differ between the two
    // extensions.
    EXPECT_LE(FileNameOf(TFileLock::LockPathOf(path)).size(), 255u);
    EXPECT_NE(TFileLock::LockPathOf(path), TFileLock::LockPathOf(folder.Path(name + ".spfg3")));

    std::filesystem::create_directories(folder.Path("dane"));
    std::ofstream(folder.Path("dane/bilans.spfg4")) << "x";
    std::filesystem::create_symlink("dane/bilans.spfg4", folder.Path("skrot.spfg4"));
    // A symbolic link is locked beside its target, in the target's folder.
    EXPECT_EQ(TFileLock::LockPathOf(folder.Path("skrot.spfg4")), folder.Path("dane/.~lock.bilans.spfg4#"));
}

} // namespace
} // namespace bilvor
