/*
 * Runs the command-line program's xml, validate, export-data, resave, new and create commands on
 * an example statement and checks their exit codes, their stderr messages and the files they
 * leave. Exit code 0 means written, 1 means refused because of the document's data, 2 means a bad
 * argument, and 3 means the input had lines that were skipped. Validation against the schema
 * folders is skipped when their catalog.xml is missing. WriteChangedExample makes a copy of the
 * example with edited text, so that a test can feed the commands a faulty statement.
 */
#include "editor/base/FileIo.h"

#include "RunProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace bilvor {
namespace {

const std::string kExample = BILVOR_SOURCE_DIR "/data/examples/przyklad1.spfg1";
const std::string kXsd = BILVOR_XSD_DIR;

TProgramResult Cli(const std::vector<std::string>& arguments) {
    return RunProgram(BILVOR_CLI, arguments);
}

bool Exists(const std::string& path) {
    std::error_code error;
    // The error_code overload makes an unreadable path count as missing instead of throwing.
    return std::filesystem::exists(path, error);
}

TEST(XmlCommand, ExampleExportsAndValidates) {
    TTempFolder folder;
    const std::string out = folder.Path("sprawozdanie.xml");
    const TProgramResult written = Cli({"xml", kExample, out});
    ASSERT_EQ(written.ExitCode, 0) << written.Err;
    std::string error;
    EXPECT_EQ(
        ReadFileBytes(out, error).value_or("").rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0),
        0u);
    if (!Exists(kXsd + "/catalog.xml"))
        GTEST_SKIP() << "The official schemas are not in " << kXsd << ": the XML cannot be validated";
    const TProgramResult validated = Cli({"validate", out, "--schemas", kXsd});
    EXPECT_EQ(validated.ExitCode, 0) << validated.Err;
}

TEST(XmlCommand, BadDataIsListedAndNothingIsWritten) {
    TTempFolder folder;
    const std::string out = folder.Path("sprawozdanie.xml");
    const std::string polish = folder.Path("załącznik 1.pdf");
    ASSERT_TRUE(WriteFileAtomically(polish, "x").Ok());
    // An empty voivodeship value and an attachment whose name has non-ASCII letters and a space
    // must both appear in the error list, and no XML may be written.
    const TProgramResult result =
        Cli({"xml", kExample, out, "--set", "danefirmy.woj=", "--set", "zalacznik.plik=" + polish});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_FALSE(Exists(out));
    EXPECT_NE(result.Err.find("Lista błędów"), std::string::npos);
    EXPECT_NE(result.Err.find("należy wypełnić pozycję \"Województwo\""), std::string::npos) << result.Err;
    EXPECT_NE(result.Err.find("nazwa jest nieprawidłowa"), std::string::npos) << result.Err;
}

TEST(XmlCommand, RefusesAVariantOfAnotherUnitOrKindAndUnknownFields) {
    TTempFolder folder;
    const std::string out = folder.Path("sprawozdanie.xml");
    // Variant 200 needs amounts in thousands, while the example is not kept in them, so it is
    // refused with exit 1. A field unknown to --set gives exit 2.
    const TProgramResult thousands = Cli({"xml", kExample, out, "--variant", "200"});
    EXPECT_EQ(thousands.ExitCode, 1);
    EXPECT_NE(thousands.Err.find("wymaga kwot w tysiącach złotych"), std::string::npos) << thousands.Err;
    EXPECT_EQ(Cli({"xml", kExample, out, "--variant", "4000"}).ExitCode, 1);
    EXPECT_EQ(Cli({"xml", kExample, out, "--set", "danefirmy.kolor=zielony"}).ExitCode, 2);
    EXPECT_FALSE(Exists(out));
}

TEST(XmlCommand, ExportDataPrintsTheStoredRecords) {
    const TProgramResult result = Cli({"export-data", kExample});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // The output must begin with the variant record, fields separated by tabs and the record ended
    // by a newline.
    EXPECT_EQ(result.Out.rfind("#id wariant\t#wariant 100\n", 0), 0u) << result.Out;
    EXPECT_NE(result.Out.find("\t#woj wielkopolskie\t"), std::string::npos);
    EXPECT_NE(result.Out.find("#id kodpkd\t#kod 6920Z"), std::string::npos);
}

// The example changed by change, written into the folder under name with the attachment it names
// relative to its own folder; returns its path.
std::string WriteChangedExample(const TTempFolder& folder, const std::string& name,
                                const std::function<void(std::string&)>& change) {
    std::string error;
    // A failed read leaves text empty, and the expectation below reports the read error.
    std::string text = ReadFileBytes(kExample, error).value_or("");
    EXPECT_FALSE(text.empty()) << error;
    change(text);
    const std::string path = folder.Path(name);
    EXPECT_TRUE(WriteFileAtomically(path, text).Ok());
    // The example names its attachment relative to its own folder, so the attachment is copied
    // beside the changed copy.
    std::filesystem::copy_file(BILVOR_SOURCE_DIR "/data/examples/informacja_dodatkowa.txt",
                               folder.Path("informacja_dodatkowa.txt"));
    return path;
}

// A statement read with skipped lines still exports, but ends as every command does after bad input.
TEST(XmlCommand, SkippedLinesOfTheStatementEndWithExitCode3) {
    TTempFolder folder;
    const std::string in = WriteChangedExample(folder, "zle.spfg1", [](std::string& text) {
        // The inserted line goes right after the end of the line that holds the first "[Cell=(":
        // find("\r\n") + 2 points at the start of the next line.
        const std::size_t cell = text.find("[Cell=(");
        ASSERT_NE(cell, std::string::npos);
        text.insert(text.find("\r\n", cell) + 2, "[Indent=x]\r\n");
    });

    const TProgramResult xml = Cli({"xml", in, folder.Path("sprawozdanie.xml")});
    EXPECT_EQ(xml.ExitCode, 3) << xml.Err;
    EXPECT_NE(xml.Err.find("[Indent=x]"), std::string::npos) << xml.Err;
    EXPECT_TRUE(Exists(folder.Path("sprawozdanie.xml")));
    // export-data reads the same faulty file and ends with exit code 3 as well.
    EXPECT_EQ(Cli({"export-data", in}).ExitCode, 3);
}

// Figures that disagree do not stop the export, but are told on stderr before anyone files them.
TEST(XmlCommand, ErrorsOfTheStatementChecksAreToldAndTheXmlIsStillWritten) {
    TTempFolder folder;
    const std::string in = WriteChangedExample(folder, "bledne.spfg1", [](std::string& text) {
        // The searched text is 25 characters long: 14 for "[Val=34500000]", 2 for CRLF and 9 for
        // "345000,00". The replacement has the same length, so the stored value and the shown text
        // both change by 1000.
        const std::size_t total = text.find("[Val=34500000]\r\n345000,00");
        ASSERT_NE(total, std::string::npos);
        text.replace(total, 25, "[Val=34600000]\r\n346000,00");
    });

    const TProgramResult xml = Cli({"xml", in, folder.Path("sprawozdanie.xml")});
    EXPECT_EQ(xml.ExitCode, 0) << xml.Err;
    EXPECT_TRUE(Exists(folder.Path("sprawozdanie.xml")));
    EXPECT_NE(xml.Err.find("Ostrzeżenie: sprawdzenie sprawozdania wykazało 2 błędy:\n"), std::string::npos)
        << xml.Err;
    EXPECT_NE(
        xml.Err.find("\nAktywa!D5: Kwota pozycji „A. Aktywa trwałe” (rok bieżący) 346000,00 różni się od "
                     "sumy pozycji podrzędnych 345000,00 o 1000,00.\n"),
        std::string::npos)
        << xml.Err;
    // The unchanged example must give no warning at all, so the message above comes only from the
    // edit.
    EXPECT_EQ(Cli({"xml", kExample, folder.Path("przyklad.xml")}).Err, "");
}

TEST(XmlCommand, ValidateReportsAFolderWithoutTheSchemas) {
    TTempFolder folder;
    const std::string out = folder.Path("sprawozdanie.xml");
    ASSERT_EQ(Cli({"xml", kExample, out}).ExitCode, 0);
    // The temporary folder has no schemas, so validation must fail with exit 1 instead of passing
    // silently.
    const TProgramResult result = Cli({"validate", out, "--schemas", folder.Root()});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("Nie znaleziono schematu"), std::string::npos) << result.Err;
}

std::string FileText(const std::string& path) {
    std::string error;
    return ReadFileBytes(path, error).value_or("");
}

// A file made before structure versions existed keeps no version, saves as it came and exports in 1-0
// exactly as when the version is named; another version is written on request and validates.
TEST(XmlCommand, StatementWithoutAVersionExportsIn10AndOtherVersionsOnRequest) {
    TTempFolder folder;
    ASSERT_EQ(Cli({"resave", kExample, folder.Path("kopia.spfg1")}).ExitCode, 0);
    // A resaved copy must not gain a WersjaStruktury entry.
    EXPECT_EQ(FileText(folder.Path("kopia.spfg1")).find("WersjaStruktury"), std::string::npos);
    ASSERT_EQ(Cli({"xml", kExample, folder.Path("domyslna.xml")}).ExitCode, 0);
    ASSERT_EQ(Cli({"xml", kExample, folder.Path("wersja10.xml"), "--structure", "1-0"}).ExitCode, 0);
    const std::string byDefault = FileText(folder.Path("domyslna.xml"));
    // The default export and the one with --structure 1-0 must be identical byte for byte.
    EXPECT_EQ(byDefault, FileText(folder.Path("wersja10.xml")));
    EXPECT_NE(byDefault.find("wersjaSchemy=\"1-0E\""), std::string::npos);

    // An unknown structure is a usage error with exit 2, while 1-3 without a NIP is refused for
    // its data with exit 1.
    EXPECT_EQ(Cli({"xml", kExample, folder.Path("x.xml"), "--structure", "2-0"}).ExitCode, 2);
    const TProgramResult withoutNip = Cli({"xml", kExample, folder.Path("x.xml"), "--structure", "1-3"});
    EXPECT_EQ(withoutNip.ExitCode, 1);
    EXPECT_NE(withoutNip.Err.find("NIP"), std::string::npos) << withoutNip.Err;
    const std::string out = folder.Path("wersja13.xml");
    const TProgramResult written =
        Cli({"xml", kExample, out, "--structure", "1-3", "--set", "nip.nip=5260250274"});
    ASSERT_EQ(written.ExitCode, 0) << written.Err;
    EXPECT_NE(FileText(out).find("wersjaSchemy=\"1-3\""), std::string::npos);
    const std::string schemas = BILVOR_XSD_1_3_DIR;
    if (!Exists(schemas + "/catalog.xml"))
        GTEST_SKIP() << "The schemas of 1-3 are not in " << schemas << ": the XML cannot be validated";
    const TProgramResult validated = Cli({"validate", out, "--schemas", schemas});
    EXPECT_EQ(validated.ExitCode, 0) << validated.Err;
}

// A new statement and a new period take the version of their year from the table beside the program,
// unless one is set; carrying the statement to it is reported.
TEST(XmlCommand, NewStatementsTakeTheVersionOfTheirYear) {
    TTempFolder folder;
    const struct {
        std::vector<std::string> Settings;
        const char* Version;
    } cases[] = {
        {{"--set", "RokBiezacy=2018"}, nullptr},
        {{"--set", "RokBiezacy=2021"}, "1-2"},
        {{"--set", "RokBiezacy=2024"}, "1-3"},
        {{"--set", "RokBiezacy=2024", "--set", "WersjaStruktury=1-2"}, "1-2"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"new", "1", folder.Path("nowe.spfg1")};
        arguments.insert(arguments.end(), c.Settings.begin(), c.Settings.end());
        const TProgramResult made = Cli(arguments);
        ASSERT_EQ(made.ExitCode, 0) << made.Err;
        const std::string text = FileText(folder.Path("nowe.spfg1"));
        if (c.Version)
            EXPECT_NE(text.find(std::string("WersjaStruktury:") + c.Version), std::string::npos) << c.Version;
        else
            EXPECT_EQ(text.find("WersjaStruktury"), std::string::npos);
    }
    // 1-1 is refused as a usage error, even though it is set explicitly.
    EXPECT_EQ(Cli({"new", "1", folder.Path("nowe.spfg1"), "--set", "WersjaStruktury=1-1"}).ExitCode, 2);

    // Last year's example (1-0, 2025) carried into 2026 takes that year's version.
    const TProgramResult next = Cli({"create", "1", kExample, folder.Path("nastepny.spfg1")});
    ASSERT_EQ(next.ExitCode, 0) << next.Err;
    EXPECT_NE(FileText(folder.Path("nastepny.spfg1")).find("WersjaStruktury:w2"), std::string::npos);
    EXPECT_NE(next.Err.find("Struktura e-sprawozdania: 1-0 -> w2"), std::string::npos) << next.Err;
    EXPECT_NE(next.Err.find("RZiS_k, A_II: opis"), std::string::npos) << next.Err;
    EXPECT_NE(next.Err.find("Wprowadzenie, numer KRS: 0000123456"), std::string::npos) << next.Err;
}

} // namespace
} // namespace bilvor
