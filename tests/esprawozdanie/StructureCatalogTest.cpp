/*
 * Tests for TStructureCatalog and its helpers. WriteCatalog writes catalog files as Windows-1250
 * text with CRLF line ends, using Utf8ToCp1250 and WriteFileAtomically. Load reads such a file
 * back, and Section returns the entries between "[name]" and "[\name]" with a Found flag and an
 * error text. ParseStructureEntry and FormatStructureEntry convert one tab-separated entry line,
 * and the file-name helpers map a statement kind, with an optional schema version, to its catalog
 * files.
 */
#include "editor/esprawozdanie/StructureCatalog.h"

#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bilvor {
namespace {

std::string WriteCatalog(const TTempFolder& folder, const std::vector<std::string>& lines) {
    const std::string path = folder.Path("struktura.txt");
    const TEncodeResult encoded = Utf8ToCp1250(JoinLinesCrLf(lines));
    // EXPECT rather than ASSERT: a failed encoding or write is recorded, but the path is still
    // returned to the caller.
    EXPECT_TRUE(encoded.Ok());
    EXPECT_TRUE(WriteFileAtomically(path, encoded.Bytes).Ok());
    return path;
}

TEST(StructureCatalog, ReadsWindows1250SectionsIntoEntries) {
    TTempFolder folder;
    const std::string path = WriteCatalog(
        folder, {"tekst przed sekcją", "[Aktywa]", "Aktywa\t1\tAktywa razem\tnone\tnone",
                 "Aktywa_A_I\t3\tWartości niematerialne i prawne\tnone\tPozycjaUszczegolawiajaca_2",
                 "[\\Aktywa]", "[RZiS_1]", "A\t1\tPrzychody – w tym:\tnone\tnone", "[\\RZiS_1]"});
    std::string error;
    const auto catalog = TStructureCatalog::Load(path, error);
    ASSERT_TRUE(catalog) << error;
    // Text before the first section is kept in Lines and comes back as UTF-8, Polish letters
    // included.
    EXPECT_EQ(catalog->Lines().front(), "tekst przed sekcją");

    const TCatalogSection aktywa = catalog->Section("Aktywa");
    EXPECT_TRUE(aktywa.Found);
    EXPECT_TRUE(aktywa.Error.empty());
    // An entry's tab-separated fields are read in order: symbol, level, description, type and next
    // sibling.
    EXPECT_EQ(aktywa.Entries,
              (std::vector<TStructureEntry>{{"Aktywa", 1, "Aktywa razem", "none", "none"},
                                            {"Aktywa_A_I", 3, "Wartości niematerialne i prawne", "none",
                                             "PozycjaUszczegolawiajaca_2"}}));
    EXPECT_FALSE(catalog->Section("RZiS_1").Found) << "a single entry counts as an absent section";
    EXPECT_FALSE(catalog->Section("Pasywa").Found);
}

TEST(StructureCatalog, LevelThatIsNotANumberStopsAtThatEntry) {
    const TStructureCatalog catalog({"[Pasywa]", "Pasywa\t1\tPasywa razem\tnone\tnone",
                                     "Pasywa_A\tII\tKapitał\tnone\tnone", "Pasywa_B\t2\tZob.\tnone\tnone",
                                     "[\\Pasywa]"});
    const TCatalogSection section = catalog.Section("Pasywa");
    // Parsing stops at the entry whose level is "II". Error quotes that text, and only Pasywa,
    // read before it, is kept; Pasywa_B after it is not read.
    EXPECT_EQ(section.Error, "'II' nie jest poprawną liczbą całkowitą");
    ASSERT_EQ(section.Entries.size(), 1u);
    EXPECT_EQ(section.Entries[0].Symbol, "Pasywa");
}

TEST(StructureCatalog, EntryLineRoundTripsAndToleratesMissingFields) {
    const TStructureEntry entry{"Aktywa_A_I_2", 4, "Wartość firmy", "TPozycjaSprawozdania",
                                "PozycjaUszczegolawiajaca_3"};
    const std::string line = FormatStructureEntry(entry);
    EXPECT_EQ(line, "Aktywa_A_I_2\t4\tWartość firmy\tTPozycjaSprawozdania\tPozycjaUszczegolawiajaca_3");
    std::string error;
    EXPECT_EQ(ParseStructureEntry(line, error), entry);
    // A line with only symbol and level is accepted, and the missing description, type and next
    // sibling become empty.
    EXPECT_EQ(ParseStructureEntry("X\t2", error), (TStructureEntry{"X", 2, "", "", ""}));
    // Each of these is refused: a missing level, an empty level, a level with a decimal point, and
    // a level of eleven digits.
    for (const char* bad : {"X", "X\t\tOpis", "X\t2.0\tOpis", "X\t99999999999\tOpis"})
        EXPECT_FALSE(ParseStructureEntry(bad, error)) << bad;
}

TEST(StructureCatalog, MissingFileReportsTheSystemMessage) {
    TTempFolder folder;
    std::string error;
    EXPECT_FALSE(TStructureCatalog::Load(folder.Path("brak.txt"), error));
    // A file that does not exist gives no catalog and a non-empty error text.
    EXPECT_FALSE(error.empty());
}

TEST(StructureCatalog, FileNamesByKind) {
    struct {
        const char* Kind;
        const char* Assignment;
        const char* Direct;
    } cases[] = {
        {"1", "struktura_std_smb.txt", "struktura_std.txt"},
        {"311", "struktura_std_smb.txt", ""},
        {"411", "struktura_std_smb.txt", ""},
        {"3", "struktura_male.txt", "struktura_male.txt"},
        {"4", "struktura_mikro.txt", "struktura_mikro.txt"},
        {"5", "struktura_NGO.txt", "struktura_NGO.txt"},
        {"2", "", ""},
    };
    for (const auto& c : cases) {
        // Kind "1" has both files. Kinds "311" and "411" have only an assignment catalog, so their
        // direct name is empty, and kind "2" has neither.
        EXPECT_EQ(AssignmentCatalogFile(c.Kind), c.Assignment) << c.Kind;
        EXPECT_EQ(DirectAssignmentCatalogFile(c.Kind), c.Direct) << c.Kind;
    }
}

// Later versions have catalogs of their own; no version after 1-2 has a schema for organisations.
TEST(StructureCatalogFiles, EachVersionReadsItsOwnCatalogs) {
    const struct {
        const char* Kind;
        const char* Version;
        const char* Assignment;
        const char* Direct;
    } cases[] = {
        {"1", "1-2", "struktura_std_smb_1-2.txt", "struktura_std_1-2.txt"},
        {"411", "1-3", "struktura_std_smb_1-3.txt", ""},
        {"4", "w2", "struktura_mikro_w2.txt", "struktura_mikro_w2.txt"},
        {"5", "1-2", "struktura_NGO_1-2.txt", "struktura_NGO_1-2.txt"},
        {"5", "1-3", "", ""},
        {"5", "w2", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssignmentCatalogFile(c.Kind, c.Version), c.Assignment) << c.Kind << " " << c.Version;
        EXPECT_EQ(DirectAssignmentCatalogFile(c.Kind, c.Version), c.Direct) << c.Kind << " " << c.Version;
        // Each non-empty direct-assignment name must exist as a file in the data folder of the
        // source tree.
        if (*c.Direct)
            EXPECT_TRUE(std::filesystem::exists(std::string(BILVOR_SOURCE_DIR) + "/data/" + c.Direct))
                << c.Direct;
    }
}

} // namespace
} // namespace bilvor
