/*
 * Tests the recent-files list kept in the shared settings group as keys RecentlyOpened0 to
 * RecentlyOpened98. AddRecentFile puts a new path on top and keeps a listed one in place. It drops
 * entries whose files no longer exist and rewrites the keys from 0 without gaps. ReadRecentFiles
 * only reads, trimming and dropping empty or repeated entries. A fixture supplies a temporary
 * folder for real files and an in-memory store.
 */
#include "editor/shell/RecentFiles.h"

#include "editor/base/FileIo.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bilvor {
namespace {

// "<absent>" distinguishes a missing key from one stored as an empty string.
std::string Entry(const TSettingsStore& store, int n) {
    return store.ReadOr(kRecentFilesGroup, "RecentlyOpened" + std::to_string(n), "<absent>");
}

class RecentFiles : public ::testing::Test {
protected:
    // Creates a real file because adding drops paths whose files do not exist; a failed write
    // fails the test at the helper.
    std::string MakeFile(const std::string& name) {
        const std::string path = Folder.Path(name);
        EXPECT_TRUE(WriteFileAtomically(path, "[FileVersion=104]\r\n").Ok());
        return path;
    }
    TTempFolder Folder;
    TMemorySettingsStore Store;
};

TEST_F(RecentFiles, NewPathsGoToTheTopAndListedOnesKeepTheirPlace) {
    const std::string a = MakeFile("a.spfg4");
    const std::string b = MakeFile("b.spfg3");
    const std::string c = MakeFile("c.spfg1");
    AddRecentFile(Store, a);
    AddRecentFile(Store, b);
    EXPECT_EQ(ReadRecentFiles(Store), (std::vector<std::string>{b, a})) << "two saves: newest first";
    AddRecentFile(Store, a);
    EXPECT_EQ(ReadRecentFiles(Store), (std::vector<std::string>{b, a})) << "a listed path keeps its place";
    AddRecentFile(Store, c);
    EXPECT_EQ(ReadRecentFiles(Store), (std::vector<std::string>{c, b, a}));
}

// Deleting the file between adds shows that pruning happens only when the list is written, not
// when it is read.
TEST_F(RecentFiles, DeletedFilesDisappearAtTheNextAdd) {
    const std::string a = MakeFile("a.spfg4");
    const std::string gone = MakeFile("usunięty.spfg4");
    AddRecentFile(Store, a);
    AddRecentFile(Store, gone);
    std::filesystem::remove(gone);
    EXPECT_EQ(ReadRecentFiles(Store), (std::vector<std::string>{gone, a})) << "reading alone changes nothing";
    const std::string b = MakeFile("b.spfg4");
    AddRecentFile(Store, b);
    EXPECT_EQ(ReadRecentFiles(Store), (std::vector<std::string>{b, a}));
}

// Entries 0 to 98 are empty and the only path sits at 99, outside the list. After one add, the
// path must be at 0 and be the store's only key.
TEST_F(RecentFiles, WritesOnlyTheListedPathsAndRemovesEmptyAndStaleEntries) {
    const std::string a = MakeFile("a.spfg4");
    for (int n = 0; n < 99; ++n)
        Store.Write(kRecentFilesGroup, "RecentlyOpened" + std::to_string(n), "");
    Store.Write(kRecentFilesGroup, "RecentlyOpened99", a);
    AddRecentFile(Store, a);
    EXPECT_EQ(Entry(Store, 0), a);
    for (int n = 1; n <= 99; ++n)
        ASSERT_EQ(Entry(Store, n), "<absent>") << n;
    EXPECT_EQ(Store.Values.size(), 1u) << "no empty keys in the settings file";
}

// Fills all 99 slots with 0 to 98; adding one more pushes out "98.spfg4", leaving "97.spfg4" last.
TEST_F(RecentFiles, TheOldestPathFallsOffBeyondNinetyNine) {
    for (int n = 0; n < 99; ++n)
        Store.Write(kRecentFilesGroup, "RecentlyOpened" + std::to_string(n),
                    MakeFile(std::to_string(n) + ".spfg4"));
    const std::string newest = MakeFile("nowy.spfg4");
    AddRecentFile(Store, newest);
    const std::vector<std::string> paths = ReadRecentFiles(Store);
    ASSERT_EQ(paths.size(), 99u);
    EXPECT_EQ(paths.front(), newest);
    EXPECT_EQ(paths.back(), Folder.Path("97.spfg4"));
}

// The trimmed entry 0 and entry 2 are the same path, so the path is listed once. "A.spfg4" stays
// separate because comparison keeps case.
TEST_F(RecentFiles, ReadingTrimsAndSkipsEmptyAndRepeatedEntries) {
    const std::string a = MakeFile("a.spfg4");
    const std::string upper = MakeFile("A.spfg4");
    Store.Write(kRecentFilesGroup, "RecentlyOpened0", "  " + a + " ");
    Store.Write(kRecentFilesGroup, "RecentlyOpened1", "");
    Store.Write(kRecentFilesGroup, "RecentlyOpened2", a);
    Store.Write(kRecentFilesGroup, "RecentlyOpened3", upper);
    Store.Write(kRecentFilesGroup, "RecentlyOpened99", "/beyond/the/list.spfg4");
    Store.Write("VardexJin", "RecentlyOpened4", "/other/group.spfg1");
    EXPECT_EQ(ReadRecentFiles(Store), (std::vector<std::string>{a, upper}))
        << "Linux names differ by case; only the shared group's 99 entries count";
}

} // namespace
} // namespace bilvor
