#include "editor/base/FileIo.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

TEST(FileIo, SplitsCrLfAndLoneLf) {
    EXPECT_EQ(SplitLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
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
    EXPECT_FALSE(ReadFileBytes(backup, error)) << "no backup before a previous file exists";
    ASSERT_TRUE(WriteFileAtomically(path, "second", backup).Ok());
    EXPECT_EQ(*ReadFileBytes(path, error), "second");
    EXPECT_EQ(*ReadFileBytes(backup, error), "first");
}

TEST(FileIo, WriteIntoAFileInPlaceOfAFolderFails) {
    TTempFolder folder;
    ASSERT_TRUE(WriteFileAtomically(folder.Path("plik"), "x").Ok());
    const TFileResult result = WriteFileAtomically(folder.Path("plik/doc.spfg3"), "y");
    EXPECT_FALSE(result.Ok());
    std::string error;
    EXPECT_EQ(*ReadFileBytes(folder.Path("plik"), error), "x");
}

TEST(FileIo, PathParts) {
    EXPECT_EQ(FolderOf("/a/b/c.spfg1"), "/a/b");
    EXPECT_EQ(FolderOf("c.spfg1"), "");
    EXPECT_EQ(FileNameOf("/a/b/c.spfg1"), "c.spfg1");
    EXPECT_EQ(ReplaceExtension("/a.b/c.spfg1", ".BAK"), "/a.b/c.BAK");
    EXPECT_EQ(ReplaceExtension("/a.b/c", ".BAK"), "/a.b/c.BAK");
}

} // namespace
} // namespace bilvor
