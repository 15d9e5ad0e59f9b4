/*
 * Checks how the launcher reads a statement's header without opening it in the editor. ProbeFile
 * takes the file version and kind from fixed header lines, or reports why the file cannot be read,
 * and ReadFileList turns paths into the rows of the start window's file list. Every case first
 * writes its bytes into a temporary folder, so line endings, encodings and missing files pass
 * through real file reading.
 */
#include "launcher/FileProbe.h"

#include "editor/base/FileIo.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

TEST(FileProbe, ReadsVersionAndKindFromTheFirstTwoLines) {
    struct TCase {
        const char* Name;
        std::string Bytes;
        int Version;
        int Kind;
    };
    // The version is read only from the first line and the kind only from the second. A
    // documentversion on the third line gives kind 0, swapped lines give 0 for both, and a first
    // line without the version still leaves the kind. The value loses its last character, whatever
    // it is, so "[FileVersion=1040" yields 104. Keys match in any case. A line with no leading
    // bracket or no '=' yields 0 rather than an error, and so does an empty file.
    const TCase cases[] = {
        {"crlf.spfg4", "[FileVersion=104]\r\n[documentversion=Mikro]\r\n[Firma=A]\r\n", 104, 4},
        {"lf.spfg4", "[FileVersion=104]\n[documentversion=Mikro]\n", 104, 4},
        {"no-final-newline.spfg3", "[FileVersion=105]\r\n[documentversion=Male]", 105, 3},
        {"any-case.spfg5", "[FILEVERSION=103]\r\n[DocumentVersion=FIS]\r\n", 103, 5},
        {"duze.spfg1", "[FileVersion=104]\r\n[documentversion=Duze2016]\r\n", 104, 1},
        {"standardowe.spfg1", "[FileVersion=101]\r\n[documentversion=Standardowe]\r\n", 101, 1},
        {"stare.spf", "[FileVersion=100]\r\n[documentversion=StandardoweStare]\r\n", 100, 2},
        {"unknown-kind.spf", "[FileVersion=104]\r\n[documentversion=Inne]\r\n", 104, 0},
        {"no-documentversion.spf", "[FileVersion=104]\r\n[Firma=Spółka]\r\n[documentversion=Mikro]\r\n", 104,
         0},
        {"no-fileversion.spf", "[Firma=X]\r\n[documentversion=Mikro]\r\n", 0, 4},
        {"swapped.spf", "[documentversion=Mikro]\r\n[FileVersion=104]\r\n", 0, 0},
        {"no-bracket.spf", "FileVersion=104\r\ndocumentversion=Mikro\r\n", 0, 0},
        {"no-equals.spf", "[FileVersion]\r\n[documentversion]\r\n", 0, 0},
        {"last-char-dropped.spf", "[FileVersion=1040\r\n[documentversion=Mikro]\r\n", 104, 4},
        {"empty.spf", "", 0, 0},
        {"one-line.spf", "[FileVersion=99]", 99, 0},
    };
    TTempFolder folder;
    for (const TCase& c : cases) {
        ASSERT_TRUE(WriteFileAtomically(folder.Path(c.Name), c.Bytes).Ok());
        const TProbeResult result = ProbeFile(folder.Path(c.Name));
        ASSERT_TRUE(result.Probe) << c.Name << ": " << result.Error;
        EXPECT_EQ(result.Probe->FileVersion, c.Version) << c.Name;
        EXPECT_EQ(result.Probe->Kind, c.Kind) << c.Name;
    }
}

TEST(FileProbe, UnreadableFilesAndBadVersionsAreErrors) {
    struct TCase {
        const char* Name;
        const char* Bytes; // nullptr: no such file
        const char* ErrorPart;
    };
    // A value that is present but not a whole number is an error, unlike a line with no '=' at
    // all; 99999999999 is above 2147483647, the largest 32-bit int. The error is matched by a part
    // of its text only, and for the missing file nothing is written.
    const TCase cases[] = {
        {"missing.spfg4", nullptr, "Nie ma takiego pliku"},
        {"letters.spfg4", "[FileVersion=abc]\r\n[documentversion=Mikro]\r\n",
         "„abc” nie jest prawidłową liczbą"},
        {"empty-version.spfg4", "[FileVersion=]\r\n", "„” nie jest"},
        {"huge-version.spfg4", "[FileVersion=99999999999]\r\n", "99999999999"},
    };
    TTempFolder folder;
    for (const TCase& c : cases) {
        if (c.Bytes) {
            ASSERT_TRUE(WriteFileAtomically(folder.Path(c.Name), c.Bytes).Ok());
        }
        const TProbeResult result = ProbeFile(folder.Path(c.Name));
        EXPECT_FALSE(result.Probe) << c.Name;
        EXPECT_NE(result.Error.find(c.ErrorPart), std::string::npos) << c.Name << ": " << result.Error;
    }
    // The folder itself is probed to show that a directory gets its own message instead of being
    // read as an empty file.
    const TProbeResult folderResult = ProbeFile(folder.Root());
    EXPECT_FALSE(folderResult.Probe) << "a folder is not a statement";
    EXPECT_NE(folderResult.Error.find("To jest katalog"), std::string::npos) << folderResult.Error;
}

TEST(FileProbe, FileListRowsComeFromTheHeaderLines) {
    TTempFolder folder;
    const std::string filler(5000, 'x');
    struct TFile {
        const char* Name;
        std::string Bytes;
    };
    // Firma and RokBiezacy are found in either order and after a 5000-character line. The value
    // keeps an inner '=' and drops only its last character, and the Windows-1250 bytes come out as
    // the UTF-8 the rows hold.
    const TFile files[] = {
        // "Spółka Łąka" and "Gdańsk" in Windows-1250.
        {"mikro.spfg4", "[FileVersion=104]\r\n[documentversion=Mikro]\r\n[Firma=Sp\xF3\xB3ka \xA3\xB9ka]\r\n"
                        "[RokBiezacy=2024]\r\n"},
        {"male.spfg3", "[FileVersion=104]\n[documentversion=Male]\n[RokBiezacy=2023]\n[Firma=Gda\xF1sk]\n"},
        {"duze.spfg1",
         "[FileVersion=104]\r\n[documentversion=Duze2016]\r\n[Firma=A=B]]\r\n[RokBiezacy=2022]\r\n"},
        {"ngo.spfg5",
         "[FileVersion=104]\r\n[documentversion=FiS]\r\n[Firma=Fundacja]\r\n[RokBiezacy=2024]\r\n"},
        {"stare.spf", "[FileVersion=100]\r\n[Firma=Stara]\r\n[RokBiezacy=2015]\r\n"},
        {"stare2.spf", "[FileVersion=100]\r\n[documentversion=StandardoweStare]\r\n"},
        {"late-header.spfg4", "[FileVersion=104]\r\n[documentversion=Mikro]\r\n" + filler +
                                  "\r\n[Firma=Na ko\xF1"
                                  "cu]\r\n"
                                  "[RokBiezacy=2021]\r\n"},
    };
    std::vector<std::string> paths;
    for (const TFile& file : files) {
        ASSERT_TRUE(WriteFileAtomically(folder.Path(file.Name), file.Bytes).Ok());
        paths.push_back(folder.Path(file.Name));
    }
    // A path that was never written is put between existing files; it has no row, and the rows
    // around it keep their order.
    paths.insert(paths.begin() + 2, folder.Path("deleted.spfg4"));
    const std::string f = folder.Root() + "/";
    // Each row holds the full path, the file name, the folder with a trailing slash, then entity,
    // year and kind text. A file without documentversion is shown under the old rules, and
    // stare2.spf, which has no Firma or RokBiezacy, gets empty fields and its documentversion text
    // as the kind.
    const std::vector<TFileListRow> expected = {
        {folder.Path("mikro.spfg4"), "mikro.spfg4", f, "Spółka Łąka", "2024", "jednostka mikro"},
        {folder.Path("male.spfg3"), "male.spfg3", f, "Gdańsk", "2023", "jednostka mała"},
        {folder.Path("duze.spfg1"), "duze.spfg1", f, "A=B]", "2022", "standardowe"},
        {folder.Path("ngo.spfg5"), "ngo.spfg5", f, "Fundacja", "2024", "org. pozarządowa"},
        {folder.Path("stare.spf"), "stare.spf", f, "Stara", "2015", "wg „starych” zasad"},
        {folder.Path("stare2.spf"), "stare2.spf", f, "", "", "StandardoweStare"},
        {folder.Path("late-header.spfg4"), "late-header.spfg4", f, "Na końcu", "2021", "jednostka mikro"},
    };
    EXPECT_EQ(ReadFileList(paths), expected);
}

} // namespace
} // namespace bilvor
