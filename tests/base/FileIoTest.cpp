/*
 * Tests the file helpers: line splitting and joining, atomic writes that keep a backup of the
 * previous file, and the messages they give for a full disk, a file size limit, a read-only file,
 * a folder in place of a file and refused permissions. It also covers removal of temporary files
 * left by killed saves, reads of a file's head and path helpers. Some tests mount a small tmpfs or
 * drop to another user and need root for that; one forks saves and kills them at random moments to
 * check that file and backup are always a whole version.
 */
#include "editor/base/FileIo.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bilvor {
namespace {

std::string Read(const std::string& path) {
    std::string error;
    // A failed read yields the error in angle brackets, so it shows up in the compared text
    // instead of stopping the test.
    return ReadFileBytes(path, error).value_or("<" + error + ">");
}

void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Fills a file system up to about `left` free bytes.
void FillUpTo(const std::string& folder, long left) {
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string block(1024, 'f');
    // Each pass flushes first so statvfs sees what was written, then adds 1 KiB while more than
    // left bytes are free; at most 2^20 blocks are added.
    for (int i = 0; i < 1 << 20; ++i) {
        struct statvfs info {};
        filler.flush();
        if (::statvfs(folder.c_str(), &info) != 0 || static_cast<long>(info.f_bavail * info.f_bsize) <= left)
            break;
        filler << block;
    }
}

// A small tmpfs mounted for one test; Ok() is false where the test may not mount one.
class TSmallFileSystem {
public:
    explicit TSmallFileSystem(const std::string& folder, const char* size) : Folder(folder) {
        std::filesystem::create_directories(folder);
        // Mounting is tried only as root; Mounted stays false otherwise so the destructor unmounts
        // nothing.
        Mounted = ::geteuid() == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size) == 0;
    }
    ~TSmallFileSystem() {
        // A lazy detach succeeds even if files on the tmpfs are still open.
        if (Mounted)
            ::umount2(Folder.c_str(), MNT_DETACH);
    }
    bool Ok() const { return Mounted; }

private:
    std::string Folder;
    bool Mounted = false;
};

TEST(FileIo, SplitsCrLfAndLoneLf) {
    EXPECT_EQ(SplitLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    // A trailing CRLF adds no empty last line, empty input gives no lines, and joining puts CRLF
    // after every line, the last one included.
    EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitLines(""), std::vector<std::string>{});
    EXPECT_EQ(JoinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(FileIo, AtomicWriteKeepsBackupOfPreviousFile) {
    TTempFolder folder;
    const std::string path = folder.Path("doc.spfg3");
    const std::string backup = folder.Path("doc.BAK");
    ASSERT_TRUE(WriteFileAtomically(path, "first", backup).Ok());
    std::string error;
    // The first write of a path has no previous file, so no backup is made.
    EXPECT_FALSE(ReadFileBytes(backup, error)) << "no backup before a previous file exists";
    ASSERT_TRUE(WriteFileAtomically(path, "second", backup).Ok());
    EXPECT_EQ(*ReadFileBytes(path, error), "second");
    EXPECT_EQ(*ReadFileBytes(backup, error), "first");
}

TEST(FileIo, WriteIntoAFileInPlaceOfAFolderFails) {
    TTempFolder folder;
    ASSERT_TRUE(WriteFileAtomically(folder.Path("plik"), "x").Ok());
    // The parent in this path is a regular file; the write must fail and leave that file
    // untouched.
    const TFileResult result = WriteFileAtomically(folder.Path("plik/doc.spfg3"), "y");
    EXPECT_FALSE(result.Ok());
    std::string error;
    EXPECT_EQ(*ReadFileBytes(folder.Path("plik"), error), "x");
}

TEST(FileIo, BackupOnAFullFileSystemIsCompleteAndOldOneKeptOnFailure) {
    TTempFolder folder;
    TSmallFileSystem disk(folder.Path("disk"), "size=256k");
    if (!disk.Ok())
        GTEST_SKIP()
            << "no tmpfs can be mounted here (needs root); the injected write failure below covers it";
    const std::string path = folder.Path("disk/doc.spfg4");
    const std::string backup = folder.Path("disk/doc.BAK");
    // With about 90000 bytes free, a 60000-byte new file fits but another 60000-byte copy of the
    // old one beside it would not, yet the backup must still hold all of v2.
    const std::string v2(60000, '2');
    Put(backup, "v1");
    Put(path, v2);
    FillUpTo(folder.Path("disk"), 90000);
    // Room for the new file, not for a copy of the old one beside it.
    const TFileResult saved = WriteFileAtomically(path, std::string(60000, '3'), backup);
    ASSERT_TRUE(saved.Ok()) << saved.Error;
    EXPECT_EQ(Read(path), std::string(60000, '3'));
    EXPECT_EQ(Read(backup), v2) << "the backup is the whole previous file";

    // No room for the new file at all: nothing changes, nothing is left behind.
    const TFileResult full = WriteFileAtomically(path, std::string(200000, '4'), backup);
    EXPECT_EQ(full.Error, "Brak miejsca na dysku");
    EXPECT_EQ(Read(path), std::string(60000, '3'));
    EXPECT_EQ(Read(backup), v2);
    EXPECT_EQ(FileNames(folder.Path("disk")), (std::vector<std::string>{"doc.BAK", "doc.spfg4", "filler"}));

    // A backup on another file system is a copy; when it does not fit, the save is refused and the
    // older backup stays whole.
    const std::string otherBackup = folder.Path("disk/other.BAK");
    Put(otherBackup, "older backup");
    // The file lies outside the tmpfs while its backup is on it, so the 200000-byte old version
    // would have to be copied there and cannot fit.
    const std::string outside = folder.Path("big.spfg4");
    Put(outside, std::string(200000, 'b'));
    const TFileResult refused = WriteFileAtomically(outside, "new", otherBackup);
    EXPECT_EQ(refused.Error, "Nie można utworzyć kopii zapasowej " + otherBackup +
                                 ": Brak miejsca na dysku. Poprzednia wersja pliku pozostała bez zmian.");
    EXPECT_EQ(Read(outside), std::string(200000, 'b'));
    EXPECT_EQ(Read(otherBackup), "older backup");
    EXPECT_EQ(FileNames(folder.Path("disk")),
              (std::vector<std::string>{"doc.BAK", "doc.spfg4", "filler", "other.BAK"}));
}

// A write failure injected through the file size limit: a backup that had to be copied in place
// came out cut short and the save still reported success.
TEST(FileIo, BackupUnderAWriteLimitIsCompleteOrNotMade) {
    TTempFolder folder;
    const std::string path = folder.Path("doc.spfg4");
    const std::string previous(50000, 'p');
    Put(path, previous);
    Put(folder.Path("doc.BAK"), "old backup");
    // Lies outside the test folder, so it is removed at the end of the test by hand.
    const std::string shm = "/dev/shm/" + FileNameOf(folder.Root()) + ".BAK";
    Put(shm, "older backup elsewhere");
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the
    // test process.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // The 20000-byte limit is below the 50000-byte previous file but above "new"; 30000 bytes
    // exceed it.
    limited.rlim_cur = 20000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Order matters: this runs while the file still holds the 50000-byte version, so its copy to
    // shm breaks the limit; the small save then makes that version the in-folder backup; the large
    // save fails and leaves "new".
    const TFileResult copied = WriteFileAtomically(path, "newer", shm);
    const TFileResult small = WriteFileAtomically(path, "new", folder.Path("doc.BAK"));
    const TFileResult large = WriteFileAtomically(path, std::string(30000, 'x'), folder.Path("doc.BAK"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(small.Ok()) << small.Error;
    EXPECT_EQ(Read(folder.Path("doc.BAK")), previous);
    EXPECT_EQ(copied.Error, "Nie można utworzyć kopii zapasowej " + shm +
                                ": Plik jest zbyt duży. Poprzednia wersja pliku pozostała bez zmian.");
    EXPECT_EQ(Read(shm), "older backup elsewhere");
    EXPECT_EQ(large.Error, "Plik jest zbyt duży");
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(FileNames(folder.Root()), (std::vector<std::string>{"doc.BAK", "doc.spfg4"}));
    std::filesystem::remove(shm);
}

TEST(FileIo, SaveThroughASymbolicLinkReplacesItsTarget) {
    TTempFolder folder;
    std::filesystem::create_directories(folder.Path("real"));
    Put(folder.Path("real/doc.spfg4"), "old");
    std::filesystem::create_symlink("real/doc.spfg4", folder.Path("link.spfg4"));
    ASSERT_TRUE(WriteFileAtomically(folder.Path("link.spfg4"), "new", folder.Path("link.BAK")).Ok());
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link.spfg4")));
    EXPECT_EQ(Read(folder.Path("real/doc.spfg4")), "new");
    EXPECT_EQ(Read(folder.Path("link.BAK")), "old");
}

TEST(FileIo, ReadOnlyFileIsRefused) {
    TTempFolder folder;
    const std::string path = folder.Path("doc.spfg4");
    Put(path, "old");
    ::chmod(path.c_str(), 0444);
    const TFileResult result = WriteFileAtomically(path, "new", folder.Path("doc.BAK"));
    EXPECT_EQ(result.Error, kReadOnlyFile);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(FileNames(folder.Root()), std::vector<std::string>{"doc.spfg4"});
}

TEST(FileIo, LongestFileNamesCanBeSaved) {
    TTempFolder folder;
    // Each ą takes two bytes in UTF-8: 121*2+6 = 248 and 124*2+6 = 254.
    for (int letters : {121, 124}) { // 248 and 254 bytes with the extension
        std::string name;
        for (int i = 0; i < letters; ++i)
            name += "ą";
        const std::string path = folder.Path(name + ".spfg4");
        ASSERT_TRUE(WriteFileAtomically(path, "first", ReplaceExtension(path, ".BAK")).Ok()) << letters;
        const TFileResult second = WriteFileAtomically(path, "second", ReplaceExtension(path, ".BAK"));
        EXPECT_TRUE(second.Ok()) << second.Error;
        EXPECT_EQ(Read(path), "second");
        EXPECT_EQ(Read(ReplaceExtension(path, ".BAK")), "first");
    }
}

TEST(FileIo, SaveRemovesTemporaryFilesOfKilledSavesOnly) {
    TTempFolder folder;
    // The child ends at once and is reaped, so its pid names a process that no longer runs.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // Temporary names carry the saving process's pid; the dead pid's file must go and the one with
    // this process's pid must stay.
    const std::string dead = ".~bilvor-" + std::to_string(child) + "-abcdefgh";
    const std::string running = ".~bilvor-" + std::to_string(::getpid()) + "-abcdefgh";
    Put(folder.Path(dead), "left by a killed save");
    Put(folder.Path(running), "being written");
    ASSERT_TRUE(WriteFileAtomically(folder.Path("doc.spfg4"), "x", folder.Path("doc.BAK")).Ok());
    EXPECT_EQ(FileNames(folder.Root()), (std::vector<std::string>{running, "doc.spfg4"}));
}

TEST(FileIo, FolderGivenAsTheFileIsRefused) {
    TTempFolder folder;
    // Both a path ending in a slash and an existing folder are refused, and neither creates a
    // folder named nowy.
    for (const std::string& path : {folder.Path("nowy/"), folder.Root()}) {
        EXPECT_EQ(WriteFileAtomically(path, "x").Error, "To jest katalog, a nie plik") << path;
        EXPECT_FALSE(std::filesystem::exists(folder.Path("nowy")));
    }
    std::string error;
    EXPECT_FALSE(ReadFileBytes(folder.Root(), error));
    EXPECT_EQ(error, "To jest katalog, a nie plik");
}

// Runs f as an unprivileged user (in a child when the test runs as root) and returns what it says.
std::string AsUnprivilegedUser(const std::function<std::string()>& f) {
    // A test not run as root already has no special rights, so f runs in this process.
    if (::geteuid() != 0)
        return f();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "<no pipe>";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // The group is dropped before the user, because after setuid the process may no longer
        // change its group; on failure the child writes nothing.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        const std::string said = f();
        if (::write(pipeEnds[1], said.data(), said.size()) < 0)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    // Reading stops at end of file, which comes once the child exits; the parent closed its own
    // write end first, or it would never come.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    return said;
}

TEST(FileIo, RefusedAccessSaysWhetherFolderOrFileIsProtected) {
    TTempFolder folder;
    ::chmod(folder.Root().c_str(), 0755);
    std::filesystem::create_directories(folder.Path("closed"));
    std::filesystem::create_directories(folder.Path("readonly"));
    Put(folder.Path("secret.spfg4"), "x");
    Put(folder.Path("closed/doc.spfg4"), "x");
    Put(folder.Path("readonly/doc.spfg4"), "x");
    ::chmod(folder.Path("secret.spfg4").c_str(), 0600);
    ::chmod(folder.Path("closed").c_str(), 0700);
    ::chmod(folder.Path("readonly").c_str(), 0755);
    ::chmod(folder.Path("readonly/doc.spfg4").c_str(), 0666);
    // Expected in order: a file with mode 0600 cannot be read; a folder with mode 0700 cannot be
    // entered; in a 0755 folder neither replacing a 0666 file nor creating a new one is allowed,
    // since an atomic write needs to write in the folder.
    const std::string said = AsUnprivilegedUser([&] {
        std::string error, all;
        ReadFileBytes(folder.Path("secret.spfg4"), error);
        all += error + "\n";
        ReadFileBytes(folder.Path("closed/doc.spfg4"), error);
        all += error + "\n";
        all += WriteFileAtomically(folder.Path("readonly/doc.spfg4"), "y").Error + "\n";
        all += WriteFileAtomically(folder.Path("readonly/nowy.spfg4"), "y").Error + "\n";
        return all;
    });
    EXPECT_EQ(said, "Brak uprawnień do odczytu tego pliku\n"
                    "Brak uprawnień do katalogu " +
                        folder.Path("closed") +
                        "\n"
                        "Brak uprawnień do zapisu w katalogu " +
                        folder.Path("readonly") +
                        "\n"
                        "Brak uprawnień do zapisu w katalogu " +
                        folder.Path("readonly") + "\n");
}

TEST(FileIo, HeadReadsOnlyTheBytesAskedFor) {
    TTempFolder folder;
    Put(folder.Path("a"), "abcdef");
    std::string error;
    // A count beyond the file's size returns the whole file.
    EXPECT_EQ(ReadFileHead(folder.Path("a"), 4, error), "abcd");
    EXPECT_EQ(ReadFileHead(folder.Path("a"), 100, error), "abcdef");
}

// Saves killed at random moments: the file is always one whole version, the backup too, and the
// temporary files of killed saves are gone after the next save.
TEST(FileIo, KillDuringSaveLeavesOldOrNewVersion) {
    TTempFolder folder;
    const std::string path = folder.Path("doc.spfg4");
    const std::string backup = folder.Path("doc.BAK");
    // Three sizes, 1 MiB, 1 MiB plus one byte and 1.5 MiB, so a cut-short file matches none of
    // them.
    const std::string versions[] = {std::string(1 << 20, 'a'), std::string(1 << 20, 'b') + "b",
                                    std::string(3 << 19, 'c')};
    ASSERT_TRUE(WriteFileAtomically(path, versions[0], backup).Ok());
    ASSERT_TRUE(WriteFileAtomically(path, versions[1], backup).Ok());
    const auto isVersion = [&](const std::string& bytes) {
        return std::find(std::begin(versions), std::end(versions), bytes) != std::end(versions);
    };
    const auto start = std::chrono::steady_clock::now();
    // The timed save sets the range in which the kills land.
    ASSERT_TRUE(WriteFileAtomically(path, versions[2], backup).Ok());
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    std::mt19937 random(12345);
    int killedMidway = 0;
    // The kills come within about one save's time; on a loaded machine saves take longer or shorter
    // than the one measured, so the window follows the saves that outran it, and more rounds are run
    // until enough saves were cut short.
    long long window = saveTime * 3 / 2 + 1;
    // At least 150 rounds, and up to 1500 while no more than 50 saves were killed midway.
    for (int kill = 0; kill < 150 || (killedMidway <= 50 && kill < 1500); ++kill) {
        const std::string before = Read(path);
        // Cycling through the versions makes the next one usually differ from what the file holds.
        const std::string& next = versions[kill % 3];
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(WriteFileAtomically(path, next, backup).Ok() ? 0 : 1);
        ::usleep(static_cast<useconds_t>(random() % window));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        killedMidway += WIFSIGNALED(status);
        if (!WIFSIGNALED(status))
            window = std::max(1LL, window * 3 / 4);
        const std::string after = Read(path);
        // A killed or finished save leaves either the whole old version or the whole new one.
        ASSERT_TRUE(after == before || after == next) << "kill " << kill;
        ASSERT_TRUE(isVersion(Read(backup))) << "kill " << kill;
    }
    EXPECT_GT(killedMidway, 50) << "the kills came too late to test anything";
    // A save in this process removes temporary files of killed children, leaving only file and
    // backup.
    ASSERT_TRUE(WriteFileAtomically(path, versions[0], backup).Ok());
    EXPECT_EQ(FileNames(folder.Root()), (std::vector<std::string>{"doc.BAK", "doc.spfg4"}));
}

TEST(FileIo, PathParts) {
    EXPECT_EQ(FolderOf("/a/b/c.spfg1"), "/a/b");
    // A bare name has an empty folder; a dot in a folder name is not taken for an extension, and a
    // name without an extension gets one appended.
    EXPECT_EQ(FolderOf("c.spfg1"), "");
    EXPECT_EQ(FileNameOf("/a/b/c.spfg1"), "c.spfg1");
    EXPECT_EQ(ReplaceExtension("/a.b/c.spfg1", ".BAK"), "/a.b/c.BAK");
    EXPECT_EQ(ReplaceExtension("/a.b/c", ".BAK"), "/a.b/c.BAK");
}

} // namespace
} // namespace bilvor
