/*
 * Tests the export wizard's helpers. It covers the variant and header line for a schema code,
 * statement tabs from a variant and the user's choices, the tab chosen after a rebuild, and the
 * step machine over pages and tabs. It also covers the tree built from tagged statement lines,
 * editing of detail and attachment rows, attachment name checks, and export input prepared from an
 * example document.
 */
#include "editor/esprawozdanie/ExportWizard.h"
#include "editor/document/DocumentReader.h"
#include "editor/esprawozdanie/ExportDataSet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bilvor {
namespace {

TEST(ExportWizard, HeaderLineNamesTheVariantsCodes) {
    // Code "1" without the second flag maps to variant 200. With version "1-0" the header line
    // ends in wersjaSchemy 1-0E, after the system code with its variant number in parentheses.
    EXPECT_EQ(ExportHeaderLine(*FindSchemaVariant(SchemaVariantOf("1", false)), *FindSchemaVersion("1-0")),
              "KodSprawozdania: SprFinJednostkaInnaWTysiacach; kodSystemowy: SFJINT (1); wersjaSchemy: 1-0E");
    EXPECT_EQ(SchemaVariantOf("1", false), 200);
    // Variant 4000 with version "w2" gives the variant number 2 in the system code.
    const std::string w2 = ExportHeaderLine(*FindSchemaVariant(4000), *FindSchemaVersion("w2"));
    EXPECT_NE(w2.find(" (2); wersjaSchemy: "), std::string::npos) << w2;
}

// Reduces tabs to their captions so a whole list can be compared at once.
std::vector<std::string> Captions(const std::vector<TStatementTab>& tabs) {
    std::vector<std::string> captions;
    for (const TStatementTab& tab : tabs)
        captions.push_back(tab.Caption);
    return captions;
}

// The cases show the choices positionally. A first value of 0 gives RZiS kalkulacyjny and 1 gives
// porównawczy. The first flag adds the equity statement, the second the direct cash flow and the
// third the indirect one. Variants 4000 and 5000 give fixed tabs whatever the choices.
TEST(ExportWizard, StatementTabsFollowTheVariantAndTheChoices) {
    struct {
        int Variant;
        TStatementChoices Choices;
        std::vector<std::string> Tabs;
    } const cases[] = {
        {100,
         {0, true, false, true, false},
         {"Aktywa", "Pasywa", "RZiS kalkulacyjny", "Zestawienie zmian w kapitale", "RPP met. pośrednia"}},
        {100,
         {1, false, true, false, false},
         {"Aktywa", "Pasywa", "RZiS porównawczy", "RPP met. bezpośrednia"}},
        {4000, {0, false, false, false, false}, {"Bilans", "RZiS"}},
        {5000, {0, false, false, false, false}, {"Aktywa", "Pasywa", "RZiS"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Captions(StatementTabs(*FindSchemaVariant(c.Variant), c.Choices)), c.Tabs) << c.Variant;
}

// After a change of the choices the statement shown before stays shown; a tab that is gone gives way
// to the tab now in its place.
TEST(ExportWizard, RebuiltTabsKeepTheStatementShown) {
    // TabAfterRebuild takes the caption and index shown before plus the new tabs, and returns the
    // index to show.
    const TSchemaVariantInfo& full = *FindSchemaVariant(100);
    const auto indirect = StatementTabs(full, {0, true, false, true, false});
    const auto direct = StatementTabs(full, {0, true, true, false, false});
    const auto noEquity = StatementTabs(full, {1, false, true, false, false});
    // Index 4 is kept because the direct cash flow now stands where the indirect one stood.
    EXPECT_EQ(TabAfterRebuild("RPP met. pośrednia", 4, direct), 4);
    EXPECT_EQ(direct[4].Caption, "RPP met. bezpośrednia");
    EXPECT_EQ(TabAfterRebuild("RZiS kalkulacyjny", 2, noEquity), 2);
    EXPECT_EQ(TabAfterRebuild("Zestawienie zmian w kapitale", 3, noEquity), 3) << "the tab in its place";
    EXPECT_EQ(TabAfterRebuild("Pasywa", 1, indirect), 1);
    EXPECT_EQ(TabAfterRebuild("Aktywa", 0, indirect), 0);
}

// With three tabs, Back is hidden on the first page. From there four calls of Next reach Details,
// and entering Details resets the tab to 0. Next then walks the statement tabs 0 to 2 and then
// Attachments, and Back returns to tab 2. Three more calls of Back go tab 1, tab 0, then Details.
// Xml is the last page: Next is hidden there and leaves the page unchanged.
TEST(ExportWizard, StepsMoveThroughTheStatementTabs) {
    TExportWizardSteps steps;
    steps.Start(3);
    EXPECT_FALSE(steps.BackVisible());
    steps.SelectTab(2);
    for (int i = 0; i < 4; ++i)
        steps.Next();
    EXPECT_EQ(steps.Page(), TExportWizardSteps::Details);
    EXPECT_EQ(steps.Tab(), 0) << "entering the detail entries selects the first statement";
    steps.Next();
    EXPECT_EQ(steps.Page(), TExportWizardSteps::Statements);
    EXPECT_EQ(steps.Tab(), 0);
    steps.Next();
    steps.Next();
    EXPECT_EQ(steps.Tab(), 2);
    steps.Next();
    EXPECT_EQ(steps.Page(), TExportWizardSteps::Attachments);
    steps.Back();
    EXPECT_EQ(steps.Page(), TExportWizardSteps::Statements);
    EXPECT_EQ(steps.Tab(), 2) << "back from the attachments shows the last tab";
    steps.Back();
    steps.Back();
    steps.Back();
    EXPECT_EQ(steps.Page(), TExportWizardSteps::Details);
    steps.GoTo(TExportWizardSteps::IncomeTax);
    steps.Next();
    EXPECT_EQ(steps.Page(), TExportWizardSteps::Xml);
    EXPECT_FALSE(steps.NextVisible());
    steps.Next();
    EXPECT_EQ(steps.Page(), TExportWizardSteps::Xml);
}

// The returned node is the first level-1 line, A. B has level 2, so it hangs under A, giving A
// three children. An empty input gives no tree.
TEST(ExportWizard, TreeHangsEachLineUnderTheLastLineOneLevelUp) {
    const auto tree = StatementTree(
        {"#kod A\t#lvl 1", "#kod A_I\t#lvl 2", "#kod A_I_1\t#lvl 3", "#kod A_II\t#lvl 2", "#kod B\t#lvl 2"});
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->Children.size(), 3u);
    EXPECT_EQ(tree->Children[0].Children.size(), 1u);
    EXPECT_EQ(tree->Children[0].Children[0].Line, "#kod A_I_1\t#lvl 3");
    EXPECT_TRUE(tree->Children[1].Children.empty());
    EXPECT_FALSE(StatementTree({}));
}

// Deleting the last row moves the selection up. Deleting the only row leaves one empty row.
// Tidying drops rows whose cells are empty or only blank, so " " counts as empty, and leaves one
// empty row at the end.
TEST(ExportWizard, DetailRowsAreAddedDeletedAndTidied) {
    std::vector<TExportDetail> rows = {{"a", "1"}, {"b", "2"}};
    int selected = 1;
    DeleteDetailRow(rows, selected);
    EXPECT_EQ(rows, (std::vector<TExportDetail>{{"a", "1"}}));
    EXPECT_EQ(selected, 0) << "the selection moves up from the last row";
    DeleteDetailRow(rows, selected);
    EXPECT_EQ(rows, std::vector<TExportDetail>{{}}) << "the only row is emptied";
    rows = {{"a", "1"}, {}, {"", " "}, {"c", ""}};
    TidyDetailRows(rows);
    EXPECT_EQ(rows, (std::vector<TExportDetail>{{"a", "1"}, {"c", ""}, {}}));
    AddDetailRow(rows);
    EXPECT_EQ(rows.size(), 4u);
}

// The added row carries kNewAttachmentDescription and kNewAttachmentPrompt. Deleting row 0 while
// others remain removes nothing and gives no refusal. Deleting the only row gives
// kLastAttachmentRefusal and resets it to the first description and prompt. Validation then takes
// that prompt as a path that does not exist.
TEST(ExportWizard, TheOnlyAttachmentCannotBeDeletedAndItsPromptIsAMissingFile) {
    std::vector<TExportAttachment> rows = {{kFirstAttachmentDescription, "/tmp/info.pdf"}};
    AddAttachmentRow(rows);
    EXPECT_EQ(rows.back(), (TExportAttachment{kNewAttachmentDescription, kNewAttachmentPrompt}));
    EXPECT_FALSE(DeleteAttachmentRow(rows, 0)) << "row 1 is never deleted";
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_FALSE(DeleteAttachmentRow(rows, 1));
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(DeleteAttachmentRow(rows, 0), std::string(kLastAttachmentRefusal));
    EXPECT_EQ(rows, (std::vector<TExportAttachment>{{kFirstAttachmentDescription, kFirstAttachmentPrompt}}));
    TExportDataSet data;
    data.Attachments = rows;
    const auto messages =
        ValidateExportData(data, TSchemaFamily::Micro, [](const std::string&) { return false; });
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "W zakładce \"Dodatkowe informacje\" są wskazane pliki, które nie istnieją"),
              messages.end());
}

// ChosenAttachmentRefusal applies the same limits as IsValidAttachmentName, 51 letters plus ".pdf"
// being accepted and 52 refused. A space in a directory name does not count.
// TypedAttachmentRefusal refuses only what the existence predicate rejects. XmlSavePath adds
// ".xml" unless the path already ends in it, in any case.
TEST(ExportWizard, AttachmentNamesFollowTheFileNameRule) {
    struct {
        const char* Path;
        bool Accepted;
    } const cases[] = {
        {"/dane/a.pdf", true},
        {"/dane/.pdf", false},
        {"/dane/abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxy.pdf", true},
        {"/dane/abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz.pdf", false},
        {"/dane/moje informacje.pdf", false},
        {"/dane/informacja_żółta.pdf", false},
        {"/moje dane/informacja-1.pdf", true},
    };
    for (const auto& c : cases) {
        const auto refusal = ChosenAttachmentRefusal(c.Path);
        EXPECT_EQ(!refusal, c.Accepted) << c.Path;
        if (refusal) {
            EXPECT_EQ(refusal->rfind("Nieprawidłowa nazwa pliku.", 0), 0u);
        }
    }
    EXPECT_EQ(TypedAttachmentRefusal("brak.pdf", [](const std::string&) { return false; }),
              "Plik brak.pdf nie istnieje lub nie jest to prawidłowa nazwa pliku");
    EXPECT_FALSE(TypedAttachmentRefusal("jest.pdf", [](const std::string&) { return true; }));
    EXPECT_EQ(XmlSavePath("/tmp/sprawozdanie"), "/tmp/sprawozdanie.xml");
    EXPECT_EQ(XmlSavePath("/tmp/sprawozdanie.XML"), "/tmp/sprawozdanie.XML");
}

// The micro entity's profit and loss account is that of "RZiS_1" when both boxes are ticked, that of
// "RZiS_2" when only the cost-of-sales box is.
TEST(ExportWizard, MicroProfitAndLossFollowsTheTickedAccount) {
    // Loads the example document from the source tree, and PrepareSheets runs before the sheets
    // are looked up and toggled.
    TWorkbook book;
    ASSERT_TRUE(LoadDocumentFile(BILVOR_SOURCE_DIR "/data/examples/przyklad4.spfg4", book).Ok());
    book.PrepareSheets();
    const auto account = [&](bool first, bool second) {
        book.FindSheet("RZiS_1")->Enabled = first;
        book.FindSheet("RZiS_2")->Enabled = second;
        std::string error;
        // The schema code "4" selects the micro entity, and the returned input is empty when
        // preparation fails, with the reason in error.
        const auto input = PrepareExport(book, "4", 0, "", error);
        EXPECT_TRUE(input) << error;
        return input ? input->Lists.CostOfSales : std::vector<std::string>{};
    };
    const std::vector<std::string> business = account(true, false);
    const std::vector<std::string> other = account(false, true);
    ASSERT_FALSE(business.empty());
    ASSERT_FALSE(other.empty());
    EXPECT_NE(business, other);
    // With both sheets enabled the list equals the business one, so RZiS_1 is taken first.
    EXPECT_EQ(account(true, true), business);
}

} // namespace
} // namespace bilvor
