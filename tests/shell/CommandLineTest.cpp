/*
 * Checks the start-up helpers: ParseCommandLine, which reads the action, kind and path from the
 * arguments; ResolveDocumentPath, which places a bare file name in the editor folder;
 * StartWindowProgram, which finds the start window beside that folder; and the kind table behind
 * FindKind.
 */
#include "editor/shell/CommandLine.h"
#include "editor/document/StatementKind.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Open and create need a kind and a path, while new needs only a kind. Too few arguments end the
// program, and extra arguments are ignored. Action names are case-sensitive: an unknown one still
// yields its kind and path. A kind number is not checked against the table.
TEST(CommandLine, Parsing) {
    struct {
        std::vector<std::string> Arguments;
        ECommand Command;
        const char* Kind;
        const char* Path;
    } cases[] = {
        {{}, ECommand::EndProgram, "", ""},
        {{"open"}, ECommand::EndProgram, "", ""},
        {{"open", "4", "/dok/bilans 2024.spfg4"}, ECommand::Open, "4", "/dok/bilans 2024.spfg4"},
        {{"create", "3", "/dok/\"cudzysłów\".spfg3", "nadmiar"},
         ECommand::Create,
         "3",
         "/dok/\"cudzysłów\".spfg3"},
        {{"new", "5"}, ECommand::New, "5", ""},
        {{"Open", "4", "a.spfg4"}, ECommand::Unknown, "4", "a.spfg4"},
        {{"edit", "1"}, ECommand::Unknown, "1", ""},
        {{"new", "311"}, ECommand::New, "311", ""},
    };
    for (const auto& c : cases) {
        const TCommandLine line = ParseCommandLine(c.Arguments);
        EXPECT_EQ(line.Command, c.Command) << c.Arguments.size();
        EXPECT_EQ(line.StatementKind, c.Kind);
        EXPECT_EQ(line.Path, c.Path);
    }
}

TEST(CommandLine, PathsAndStartWindow) {
    // Only a name with no folder part is joined to the editor folder; any path with a slash is
    // kept exactly as given.
    EXPECT_EQ(ResolveDocumentPath("bilans.spfg3", "/opt/bilvor/mm"), "/opt/bilvor/mm/bilans.spfg3");
    EXPECT_EQ(ResolveDocumentPath(" /bilans.spfg3", "/opt/bilvor/mm"), "/opt/bilvor/mm/ /bilans.spfg3")
        << "a folder part of blanks is no folder";
    EXPECT_EQ(ResolveDocumentPath("/home/a/bilans.spfg3", "/opt/bilvor/mm"), "/home/a/bilans.spfg3");
    EXPECT_EQ(ResolveDocumentPath("/bilans.spfg3", "/opt/bilvor/mm"), "/bilans.spfg3");
    EXPECT_EQ(ResolveDocumentPath("dok/bilans.spfg3", "/opt/bilvor/mm"), "dok/bilans.spfg3");
    // The start window program lies in the parent of the editor folder, and a trailing slash on
    // the folder makes no difference.
    EXPECT_EQ(StartWindowProgram("/opt/bilvor/mm"), "/opt/bilvor/Bilvorstart");
    EXPECT_EQ(StartWindowProgram("/opt/bilvor/mm/"), "/opt/bilvor/Bilvorstart");
    EXPECT_EQ(StartWindowProgram("/mm"), "/Bilvorstart");
}

// FindKind returns null for a kind it does not know, while "411" is in the table with an empty
// title. The template test looks at the file name alone, not its folder, and is case-sensitive.
TEST(CommandLine, KindTable) {
    const TKindInfo micro = *FindKind("4");
    EXPECT_EQ(micro.KindTitle, "Vardex J-Mikro");
    EXPECT_EQ(micro.KindKey, "VardexJmikro");
    EXPECT_EQ(micro.Extension, "spfg4");
    EXPECT_EQ(micro.ComparativeSheet, "RZiS_1");
    EXPECT_EQ(micro.CostVariantSheet, "RZiS_2");
    EXPECT_EQ(FindKind("5")->KindWord, "dla oraganizacji pozarządowych");
    EXPECT_EQ(FindKind("411")->KindTitle, "");
    EXPECT_FALSE(FindKind("2"));
    EXPECT_TRUE(IsTemplateFileName("/a/empty4.spfg4"));
    EXPECT_FALSE(IsTemplateFileName("/empty/a.spfg4"));
    EXPECT_FALSE(IsTemplateFileName("/a/Empty4.spfg4"));
}

} // namespace
} // namespace bilvor
