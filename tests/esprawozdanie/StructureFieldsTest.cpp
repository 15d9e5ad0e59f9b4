/*
 * Tests for the company fields of the structure. LoadStructureCodeLists reads the PKD 2007, PKD
 * 2025 and legal-form lists from the data folder. StructureFieldsShown and StatementFamily decide
 * which field groups a schema version asks for, and StructureFieldsRefusal checks filled fields
 * against a version. ReadStructureFields and WriteStructureFields move the fields between a block
 * of tagged lines and TStructureFields.
 */
#include "editor/esprawozdanie/StructureFields.h"
#include "editor/esprawozdanie/ExportDataSet.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

const std::string kDataFolder = std::string(BILVOR_SOURCE_DIR) + "/data";

TStructureCodeLists Lists() {
    std::string error;
    const auto lists = LoadStructureCodeLists(kDataFolder, error);
    EXPECT_TRUE(lists) << error;
    // After a failed load, which is recorded, the test continues with empty lists.
    return lists.value_or(TStructureCodeLists{});
}

TEST(StructureFields, ListsAreReadFromTheProgramsData) {
    const TStructureCodeLists lists = Lists();
    ASSERT_NE(lists.Pkd2025.Find("4100A"), nullptr);
    // Find takes a code and returns the full "code - name" line.
    EXPECT_EQ(*lists.Pkd2025.Find("4100A"),
              "4100A - ROBOTY BUDOWLANE ZWIĄZANE ZE WZNOSZENIEM BUDYNKÓW MIESZKALNYCH");
    EXPECT_EQ(lists.Pkd2025.Find("6920Z"), nullptr) << "6920Z is split in PKD 2025";
    EXPECT_NE(lists.Pkd2007.Find("6920Z"), nullptr);
    EXPECT_EQ(lists.Pkd2007.Find("9329Z"), nullptr) << "wariant 2 lists 9329A and 9329B instead";
    ASSERT_NE(lists.LegalForms.Find("17"), nullptr);
    EXPECT_EQ(*lists.LegalForms.Find("17"), "17 - spółka z ograniczoną odpowiedzialnością (kod 17)");
    EXPECT_NE(lists.LegalForms.Find("76A"), nullptr);
    std::string error;
    // A list file that does not exist gives no list and a non-empty error.
    EXPECT_FALSE(LoadCodeList(kDataFolder, "brak_takiego_pliku.txt", error));
    EXPECT_FALSE(error.empty());
}

TEST(StructureFields, EachVersionAsksForItsGroups) {
    struct {
        const char* Version;
        TSchemaFamily Family;
        TStructureFieldsShown Shown;
    } const cases[] = {
        {"1-0", TSchemaFamily::Other, {false, false, false}},
        {"1-2", TSchemaFamily::Other, {true, false, false}},
        {"1-3", TSchemaFamily::Micro, {true, false, false}},
        {"w2", TSchemaFamily::Other, {true, true, true}},
        {"w2", TSchemaFamily::Micro, {true, true, false}},
        {"w2", TSchemaFamily::Small, {true, true, false}},
    };
    // Version "1-0" asks for no group, "1-2" and "1-3" ask for the first group only, and "w2" asks
    // for all three for Other but leaves out the third for Micro and Small.
    for (const auto& c : cases)
        EXPECT_EQ(StructureFieldsShown(c.Version, c.Family), c.Shown) << c.Version;
    // Kind "1" maps to Other, "411" to Micro and "311" to Small.
    EXPECT_EQ(StatementFamily("1"), TSchemaFamily::Other);
    EXPECT_EQ(StatementFamily("411"), TSchemaFamily::Micro);
    EXPECT_EQ(StatementFamily("311"), TSchemaFamily::Small);
}

// Filled fields are checked against the version; empty ones are left to the export.
TEST(StructureFields, FilledButWrongFieldsAreRefusedNamingTheField) {
    const TStructureCodeLists lists = Lists();
    struct TCase {
        const char* Version;
        void (*Fill)(TStructureFields&);
        const char* Refusal; // empty: accepted
    } const cases[] = {
        {"w2", [](TStructureFields&) {}, ""},
        {"w2",
         [](TStructureFields& f) {
             f.Nip = "5260250274";
             f.Krs = "0000123456";
             f.LegalForm = "17";
             // A comma decimal such as "12,5" is accepted, as are "0" and "3.25". A negative
             // number, "1,234" and words are refused.
             f.AverageEmployment = "12,5";
             f.AuditRequired = 2;
             f.PkdLines = {"6920Z - DZIAŁALNOŚĆ RACHUNKOWO-KSIĘGOWA; DORADZTWO PODATKOWE"};
             f.Pkd2025Lines = {"6920A - DZIAŁALNOŚĆ RACHUNKOWO-KSIĘGOWA"};
             f.PostCode = "00-950";
         },
         ""},
        {"w2", [](TStructureFields& f) { f.AverageEmployment = "0"; }, ""},
        {"w2", [](TStructureFields& f) { f.AverageEmployment = "3.25"; }, ""},
        {"w2", [](TStructureFields& f) { f.AverageEmployment = "-1"; }, "Pole „Średnioroczne zatrudnienie”"},
        {"w2", [](TStructureFields& f) { f.AverageEmployment = "1,234"; },
         "Pole „Średnioroczne zatrudnienie”"},
        {"w2", [](TStructureFields& f) { f.AverageEmployment = "dwanaście"; },
         "Pole „Średnioroczne zatrudnienie”"},
        {"w2", [](TStructureFields& f) { f.Pkd2025Lines = {"6920Z"}; }, "Pole „PKD 2025”: „6920Z”"},
        {"w2", [](TStructureFields& f) { f.PkdLines = {"9329Z - POZOSTAŁA"}; }, "Pole „PKD 2007”: „9329Z”"},
        {"w2", [](TStructureFields& f) { f.LegalForm = "XX"; }, "Pole „Forma prawna”: „XX”"},
        {"w2", [](TStructureFields& f) { f.Nip = "1234567890"; }, "Pole „NIP”"},
        {"w2", [](TStructureFields& f) { f.Krs = "12345"; }, "Pole „KRS”"},
        {"w2", [](TStructureFields& f) { f.PostCode = "123456789"; }, "Pole „Kod pocztowy”"},
        {"w2", [](TStructureFields& f) { f.AuditRequired = 3; }, "Pole „Badanie przez biegłego rewidenta”"},
        {"1-3", [](TStructureFields& f) { f.Nip = "1234567890"; }, "Pole „NIP”"},
        // A version that does not write a field does not refuse it.
        {"1-3", [](TStructureFields& f) { f.AverageEmployment = "-1"; }, ""},
        {"1-0", [](TStructureFields& f) { f.Nip = "1234567890"; }, ""},
    };
    for (const TCase& c : cases) {
        TStructureFields fields;
        c.Fill(fields);
        // Every case is checked with the Other family and the real lists.
        const auto refusal = StructureFieldsRefusal(fields, c.Version, TSchemaFamily::Other, lists);
        if (std::string(c.Refusal).empty()) {
            EXPECT_FALSE(refusal) << c.Version << ": " << refusal.value_or("");
        } else {
            ASSERT_TRUE(refusal) << c.Version << " " << c.Refusal;
            // rfind with position 0 makes this a prefix check: the refusal must start with the
            // expected text, and any text after it is not compared.
            EXPECT_EQ(refusal->rfind(c.Refusal, 0), 0u) << *refusal;
        }
    }
}

// Only the fields that changed are written, where `bilvor-cli xml --set` writes them; the PKD lists
// replace their own lines and nothing else.
TEST(StructureFields, WritingTouchesOnlyTheChangedFields) {
    const std::vector<std::string> stored = {
        "#id savedyear\t#zapisanyrok 2024",
        "#id danefirmy\t#nazwafirmy Firma\t#woj mazowieckie\t#adrwoj mazowieckie\t#adrkod 00-950",
        "#id datySF\t#datapoczsf 2024-01-01",
        "#id kodpkd\t#kod 6920Z - STARY",
        "#id kodpkd\t#kod 7022Z - DRUGI",
        "#id zalacznik\t#opis Dodatkowe informacje i objaśnienia\t#plik info.pdf",
    };
    std::vector<std::string> block = stored;
    const TStructureFields before = ReadStructureFields(block);
    EXPECT_EQ(before.Voivodeship, "mazowieckie");
    EXPECT_EQ(before.PkdLines.size(), 2u);
    // Writing with equal before and after values must leave the stored lines exactly as they were.
    WriteStructureFields(block, before, before);
    EXPECT_EQ(block, stored) << "nothing changed, nothing written";

    TStructureFields after = before;
    after.PkdLines = {"4110Z - NOWY"};
    after.Pkd2025Lines = {"4100A - ROBOTY", "4100B - ROBOTY"};
    after.AverageEmployment = "7";
    after.AuditRequired = 1;
    after.Street = "Prosta\t1";
    after.Krs = "0000123456";
    // The street is added to the danefirmy line, and its tab becomes a blank. The pkd2025 lines go
    // in just before the kodpkd lines, which are replaced in place. New nip and wariant2 lines are
    // added at the end.
    WriteStructureFields(block, before, after);
    const std::vector<std::string> expected = {
        "#id savedyear\t#zapisanyrok 2024",
        "#id danefirmy\t#nazwafirmy Firma\t#woj mazowieckie\t#adrwoj mazowieckie\t#adrkod 00-950\t#adrulica "
        "Prosta 1",
        "#id datySF\t#datapoczsf 2024-01-01",
        "#id pkd2025\t#kod 4100A - ROBOTY",
        "#id pkd2025\t#kod 4100B - ROBOTY",
        "#id kodpkd\t#kod 4110Z - NOWY",
        "#id zalacznik\t#opis Dodatkowe informacje i objaśnienia\t#plik info.pdf",
        "#id nip\t#krs 0000123456",
        "#id wariant2\t#zatrudnienie 7\t#badanie 1",
    };
    EXPECT_EQ(block, expected);
    // The stored street holds a blank where the tab was, so the expected value is changed to match
    // before the read-back is compared.
    after.Street = "Prosta 1";
    EXPECT_EQ(ReadStructureFields(block), after);

    TStructureFields cleared = after;
    cleared.PkdLines.clear();
    // Clearing PkdLines removes the kodpkd lines and leaves the pkd2025 lines untouched.
    WriteStructureFields(block, after, cleared);
    EXPECT_TRUE(ReadStructureFields(block).PkdLines.empty());
    EXPECT_EQ(ReadStructureFields(block).Pkd2025Lines, after.Pkd2025Lines);
}

} // namespace
} // namespace bilvor
