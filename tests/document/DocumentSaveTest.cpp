#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <signal.h>
#include <sys/resource.h>

namespace bilvor {
namespace {

const TDocumentHeader kHeader{104, "Mikro"};

std::string Read(const std::string& path) {
    std::string error;
    return ReadFileBytes(path, error).value_or("<" + error + ">");
}

// The bytes of the document written whole in memory, as the file held them before saves streamed.
std::string WholeBytes(const TWorkbook& workbook) {
    const TEncodedDocument encoded = EncodeDocumentText(WriteDocumentText(workbook, kHeader));
    EXPECT_TRUE(encoded.Ok()) << encoded.Error;
    return encoded.Bytes;
}

// Many pieces of Polish text, so that the file is handed on in many parts and every part holds
// characters that take two bytes before they are encoded; with a removed sheet and export data.
TWorkbook LargePolishWorkbook() {
    TWorkbook book;
    for (int s = 0; s < 12; ++s) {
        TSheet& sheet = book.AddSheet("Zażółć " + std::to_string(s));
        sheet.SetColumns(6);
        sheet.SetRows(400);
        for (int r = 2; r < sheet.Rows(); ++r)
            for (int c = 2; c < sheet.Columns(); ++c) {
                TCellProps& props = sheet.Props(c, r);
                props.Text1 = std::string(static_cast<std::size_t>(r % 7), 'x') + "Należności łącznie " +
                              std::to_string(r * c) + " zł";
                props.Indent = r % 3;
            }
        sheet.Removed = s == 5;
    }
    book.ExportData = {"Dane=żółw", "Druga=ĄĘ"};
    return book;
}

TEST(DocumentSave, SavedFileHoldsTheBytesOfTheWholeText) {
    TTempFolder folder;
    std::vector<std::pair<std::string, TWorkbook>> documents;
    for (const auto& [file, kind] : {std::pair{"empty1.spfg1", "1"},
                                     {"examples/przyklad1.spfg1", "1"},
                                     {"examples/przyklad3.spfg3", "3"},
                                     {"examples/przyklad4.spfg4", "4"},
                                     {"examples/przyklad5.spfg5", "5"}}) {
        TWorkbook book;
        const TLoadResult loaded = LoadDocumentFile(std::string(BILVOR_SOURCE_DIR "/data/") + file, book);
        ASSERT_TRUE(loaded.Ok()) << file << ": " << loaded.Error;
        PrepareLoadedWorkbook(book, kind);
        documents.emplace_back(file, std::move(book));
    }
    documents.emplace_back("generated", LargePolishWorkbook());
    documents.emplace_back("empty", TWorkbook());
    for (const auto& [name, book] : documents) {
        SCOPED_TRACE(name);
        const std::string path = folder.Path("doc.spfg1");
        const TDocumentSaveResult saved = SaveDocumentFile(path, book, kHeader);
        ASSERT_TRUE(saved.Ok()) << saved.Error;
        const std::string bytes = Read(path);
        EXPECT_GT(bytes.size(), name == "empty" ? 100u : 100000u);
        EXPECT_TRUE(bytes == WholeBytes(book)) << "the streamed file differs from the whole text";
    }
}

// A character the code page cannot hold is found after parts of the file were already written: the
// message is the one the whole text gives, and the file, its backup and the folder stay as they were.
TEST(DocumentSave, UnencodableTextLeavesTheOldFile) {
    TTempFolder folder;
    const std::string path = folder.Path("doc.spfg1");
    const std::string backup = folder.Path("doc.BAK");
    ASSERT_TRUE(WriteFileAtomically(path, "old file").Ok());
    ASSERT_TRUE(WriteFileAtomically(backup, "old backup").Ok());
    TWorkbook book = LargePolishWorkbook();
    book.Sheet(9).Props(3, 300).Text1 = "strzałka → w tekście";

    const TDocumentSaveResult saved = SaveDocumentFile(path, book, kHeader, backup);
    EXPECT_EQ(saved.Error, EncodeDocumentText(WriteDocumentText(book, kHeader)).Error);
    EXPECT_NE(saved.Error.find("(arkusz Zażółć 9, komórka C300)"), std::string::npos) << saved.Error;
    EXPECT_EQ(Read(path), "old file");
    EXPECT_EQ(Read(backup), "old backup");
    EXPECT_EQ(FileNames(folder.Root()), (std::vector<std::string>{"doc.BAK", "doc.spfg1"}));
}

// A write refused midway (the file size limit stands for a full disk): the save reports the system's
// message and the previous file and backup stay whole.
TEST(DocumentSave, WriteRefusedMidwayLeavesTheOldFile) {
    TTempFolder folder;
    const std::string path = folder.Path("doc.spfg1");
    const std::string backup = folder.Path("doc.BAK");
    ASSERT_TRUE(WriteFileAtomically(path, "old file").Ok());
    ASSERT_TRUE(WriteFileAtomically(backup, "old backup").Ok());
    const TWorkbook book = LargePolishWorkbook();

    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 200000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const TDocumentSaveResult refused = SaveDocumentFile(path, book, kHeader, backup);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(refused.Error, CannotSaveMessage(path, "Plik jest zbyt duży"));
    EXPECT_EQ(Read(path), "old file");
    EXPECT_EQ(Read(backup), "old backup");
    EXPECT_EQ(FileNames(folder.Root()), (std::vector<std::string>{"doc.BAK", "doc.spfg1"}));

    const TDocumentSaveResult written = SaveDocumentFile(path, book, kHeader, backup);
    ASSERT_TRUE(written.Ok()) << written.Error;
    EXPECT_TRUE(Read(path) == WholeBytes(book));
    EXPECT_EQ(Read(backup), "old file");
}

} // namespace
} // namespace bilvor
