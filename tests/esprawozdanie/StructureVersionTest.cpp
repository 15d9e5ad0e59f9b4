// The structure version of a statement: the document variable, and the table that gives a fiscal
// year its version.
#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/document/Workbook.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Reading the version of a workbook without "WersjaStruktury" gives "1-0" and adds no entry, since
// Entries still holds only "KolumnaPrzeksztalceniowa:NIE". Only the setter writes the variable.
TEST(StructureVersion, FileWithoutTheVariableIsVersion10AndGainsItOnlyWhenSet) {
    TWorkbook workbook;
    workbook.Variables.Set("KolumnaPrzeksztalceniowa", "NIE");
    EXPECT_EQ(StatementStructureVersion(workbook), "1-0");
    EXPECT_EQ(workbook.Variables.Entries, (std::vector<std::string>{"KolumnaPrzeksztalceniowa:NIE"}));
    SetStatementStructureVersion(workbook, "1-3");
    EXPECT_EQ(StatementStructureVersion(workbook), "1-3");
    EXPECT_EQ(workbook.Variables.Get("WersjaStruktury"), "1-3");
}

TEST(StructureVersion, TheDeliveredTableGivesEachYearItsVersion) {
    std::string error;
    // Loads the table delivered in the source tree's data folder. The cases map 2010 to 2018 to
    // "1-0", 2019 to 2023 to "1-2", 2024 to "1-3" and 2025 on to "w2".
    const auto table = LoadStructureYearTable(std::string(BILVOR_SOURCE_DIR) + "/data", error);
    ASSERT_TRUE(table) << error;
    const std::pair<int, const char*> cases[] = {{2010, "1-0"}, {2018, "1-0"}, {2019, "1-2"}, {2023, "1-2"},
                                                 {2024, "1-3"}, {2025, "w2"},  {2031, "w2"}};
    for (const auto& [year, version] : cases)
        EXPECT_EQ(StructureVersionForYear(*table, year), version) << year;
}

TEST(StructureVersion, TableLinesThatCannotBeReadAreRefusedWithTheirNumber) {
    std::string error;
    // Comment lines, CRLF endings and blank lines are skipped, leaving two rows.
    const auto read = ParseStructureYearTable("# komentarz\r\n2019\t1-2\r\n\r\n2024\t1-3\r\n", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->Rows.size(), 2u);
    EXPECT_EQ(StructureVersionForYear(*read, 2018), "1-0") << "before the first row";
    // Each text breaks the table once: a repeated year, a year lower than the one before, the
    // version "1-1", a year that is no number, and a blank in place of the tab. Each error names
    // the line with "linia ".
    for (const char* text : {"2019\t1-2\r\n2019\t1-3\r\n", "2019\t1-2\r\n2018\t1-3\r\n", "2019\t1-1\r\n",
                             "rok\t1-2\r\n", "2019 1-2\r\n"}) {
        error.clear();
        EXPECT_FALSE(ParseStructureYearTable(text, error)) << text;
        EXPECT_NE(error.find("linia "), std::string::npos) << error;
    }
}

} // namespace
} // namespace bilvor
