// The XML of every example statement, in every variant its sheets serve, checked against the
// official schemas and read back against the statement's cells.
#include "cli/XmlValidation.h"
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/document/AmountColumns.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"
#include "editor/editing/CellEdit.h"
#include "editor/editing/RowOperations.h"
#include "editor/esprawozdanie/SheetSection.h"
#include "editor/esprawozdanie/StructureCatalog.h"
#include "editor/esprawozdanie/StructureMigration.h"
#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/esprawozdanie/SymbolAssignment.h"
#include "editor/esprawozdanie/XmlDocumentWriter.h"
#include "editor/formula/NumberDisplay.h"
#include "editor/shell/StatementSetup.h"

#include "FakePorts.h"
#include "ScriptedRowDialogs.h"
#include "TempFolder.h"
#include "TestWorkbook.h"
#include "ThousandsView.h"
#include "editor/base/TClock.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <map>

namespace bilvor {
namespace {

// Loads each example statement, writes its XML in each schema version and variant, validates it
// against the schema folders with the command-line validator, and parses it back with libxml2 to
// compare elements with the sheet cells. Every write goes the same way: LoadExample reads and
// prepares the workbook, PrepareExport builds the export input, and WriteXmlDocument renders it
// for one TSchemaVersion. Tests that need the official schemas call REQUIRE_SCHEMAS first and skip
// when the 1-0 folder is absent. Later tests first change the workbook (added detail lines, a
// migration, stripped structure fields) and then run the same write and validate steps.
const std::string kXsdFolder = BILVOR_XSD_DIR;
const std::string kExamples = std::string(BILVOR_SOURCE_DIR) + "/data/examples";

// Only one file of the 1-0 folder is probed; the error_code overload returns false instead of
// throwing when the path cannot be checked.
bool SchemasPresent() {
    std::error_code error;
    return std::filesystem::is_regular_file(kXsdFolder + "/JednostkaInnaWZlotych(1)_v1-0.xsd", error);
}

// GTEST_SKIP returns from the enclosing test body, so the macro is written as the first statement
// of a test, before any workbook is loaded.
#define REQUIRE_SCHEMAS()                                                                                    \
    if (!SchemasPresent())                                                                                   \
    GTEST_SKIP() << "The official schemas are not in " << kXsdFolder << ": the XML cannot be validated"

// Variant goes to PrepareExport and FindSchemaVariant, Kind to PrepareLoadedWorkbook and
// PrepareExport, File is relative to kExamples, and Version chooses both the TSchemaVersion used
// for writing and the schema folder used for validating.
struct TExampleCase {
    int Variant;
    const char* Kind;
    const char* File;
    const char* Version = "1-0";
};

// The schema folder of each structure version, beside the repository.
std::string SchemaFolder(const std::string& version) {
    // Any version not listed here, "1-0" included, falls back to kXsdFolder.
    if (version == "1-2")
        return BILVOR_XSD_1_2_DIR;
    if (version == "1-3")
        return BILVOR_XSD_1_3_DIR;
    if (version == "w2")
        return BILVOR_XSD_W2_DIR;
    return kXsdFolder;
}

// A valid NIP for the examples, which name the unit by its KRS number only.
constexpr const char* kExampleNip = "5260250274";

// The example of the kind, in thousands when the variant says so: every amount shown as whole
// thousands, as a statement kept in thousands shows it.
TWorkbook LoadExample(const TExampleCase& c, bool thousands) {
    // A failed load is recorded with EXPECT rather than ASSERT, so the caller still gets a
    // workbook and later checks report their own failures. The workbook is prepared for its kind
    // before amounts are switched to thousands.
    TWorkbook wb;
    const TLoadResult result = LoadDocumentFile(kExamples + "/" + c.File, wb);
    EXPECT_TRUE(result.Ok()) << result.Error;
    PrepareLoadedWorkbook(wb, c.Kind);
    if (thousands)
        ShowAmountsInThousands(wb);
    return wb;
}

// Returns a default TXmlResult when PrepareExport refuses, so callers see the error through their
// own Ok() check. The input is copied so the NIP can be added for every version but 1-0;
// VersionsRefuseWhatTheyCannotHold shows that 1-2 refuses a statement without one.
// FindSchemaVersion is dereferenced directly, so Version must name a known version.
TXmlResult WriteExample(const TWorkbook& wb, const TExampleCase& c) {
    std::string error;
    const auto input = PrepareExport(wb, c.Kind, c.Variant, kExamples, error);
    EXPECT_TRUE(input) << error;
    if (!input)
        return {};
    TExportInput written = *input;
    if (std::string(c.Version) != "1-0")
        written.Data.Nip = kExampleNip;
    return WriteXmlDocument(written, *FindSchemaVersion(c.Version));
}

// The variant decides whether the example is loaded in thousands, so for each variant the sheets
// hold amounts in the form that variant exports.
TXmlResult WriteExample(const TExampleCase& c) {
    return WriteExample(LoadExample(c, FindSchemaVariant(c.Variant)->Thousands), c);
}

// The validator reads a path, so the text is written to a temporary file first; only the first
// validation message is shown on failure.
void ExpectValid(const std::string& text, const std::string& schemaFolder) {
    TTempFolder folder;
    const std::string path = folder.Path("sprawozdanie.xml");
    ASSERT_TRUE(WriteFileAtomically(path, text).Ok());
    const cli::TXmlValidation validation = cli::ValidateXmlFile(path, schemaFolder);
    EXPECT_TRUE(validation.Valid) << (validation.Messages.empty() ? "" : validation.Messages.front());
}

class XmlExportSchemaTest : public ::testing::TestWithParam<TExampleCase> {};

// A version whose schema folder is absent is skipped on its own, so a checkout with only the 1-0
// schemas still runs the AllRoots cases.
TEST_P(XmlExportSchemaTest, ExampleValidatesAgainstTheOfficialSchema) {
    REQUIRE_SCHEMAS();
    const std::string folderOfVersion = SchemaFolder(GetParam().Version);
    if (!std::filesystem::is_directory(folderOfVersion))
        GTEST_SKIP() << "The schemas of version " << GetParam().Version << " are not in " << folderOfVersion;
    // WriteExample prepares, writes and, for versions after 1-0, adds the example NIP; Ok() must
    // hold before validation can mean anything.
    const TXmlResult xml = WriteExample(GetParam());
    ASSERT_TRUE(xml.Ok()) << xml.Errors.front();
    ExpectValid(xml.FileBytes(), folderOfVersion);
}

// Each kind in złote and thousands; the small and micro kinds also on the sheets of other entities.
INSTANTIATE_TEST_SUITE_P(
    AllRoots, XmlExportSchemaTest,
    ::testing::Values(TExampleCase{100, "1", "przyklad1.spfg1"}, TExampleCase{200, "1", "przyklad1.spfg1"},
                      TExampleCase{3000, "3", "przyklad3.spfg3"}, TExampleCase{3200, "3", "przyklad3.spfg3"},
                      TExampleCase{3011, "1", "przyklad1.spfg1"}, TExampleCase{3211, "1", "przyklad1.spfg1"},
                      TExampleCase{4000, "4", "przyklad4.spfg4"}, TExampleCase{4200, "4", "przyklad4.spfg4"},
                      TExampleCase{4011, "1", "przyklad1.spfg1"}, TExampleCase{4211, "1", "przyklad1.spfg1"},
                      TExampleCase{5000, "5", "przyklad5.spfg5"}, TExampleCase{5200, "5", "przyklad5.spfg5"}),
    [](const auto& info) { return "Variant" + std::to_string(info.param.Variant); });

// The same examples in the later versions: 1-2 has all eight roots, 1-3 has no organisations' form.
INSTANTIATE_TEST_SUITE_P(
    Version12, XmlExportSchemaTest,
    ::testing::Values(
        TExampleCase{100, "1", "przyklad1.spfg1", "1-2"}, TExampleCase{200, "1", "przyklad1.spfg1", "1-2"},
        TExampleCase{3000, "3", "przyklad3.spfg3", "1-2"}, TExampleCase{3200, "3", "przyklad3.spfg3", "1-2"},
        TExampleCase{3011, "1", "przyklad1.spfg1", "1-2"}, TExampleCase{3211, "1", "przyklad1.spfg1", "1-2"},
        TExampleCase{4000, "4", "przyklad4.spfg4", "1-2"}, TExampleCase{4200, "4", "przyklad4.spfg4", "1-2"},
        TExampleCase{4011, "1", "przyklad1.spfg1", "1-2"}, TExampleCase{4211, "1", "przyklad1.spfg1", "1-2"},
        TExampleCase{5000, "5", "przyklad5.spfg5", "1-2"}, TExampleCase{5200, "5", "przyklad5.spfg5", "1-2"}),
    [](const auto& info) { return "Variant" + std::to_string(info.param.Variant); });
// Variants 5000 and 5200, the kind "5" examples, are left out of 1-3, because
// VersionsRefuseWhatTheyCannotHold shows that version refuses them.
INSTANTIATE_TEST_SUITE_P(Version13, XmlExportSchemaTest,
                         ::testing::Values(TExampleCase{100, "1", "przyklad1.spfg1", "1-3"},
                                           TExampleCase{200, "1", "przyklad1.spfg1", "1-3"},
                                           TExampleCase{3000, "3", "przyklad3.spfg3", "1-3"},
                                           TExampleCase{3200, "3", "przyklad3.spfg3", "1-3"},
                                           TExampleCase{3011, "1", "przyklad1.spfg1", "1-3"},
                                           TExampleCase{3211, "1", "przyklad1.spfg1", "1-3"},
                                           TExampleCase{4000, "4", "przyklad4.spfg4", "1-3"},
                                           TExampleCase{4200, "4", "przyklad4.spfg4", "1-3"},
                                           TExampleCase{4011, "1", "przyklad1.spfg1", "1-3"},
                                           TExampleCase{4211, "1", "przyklad1.spfg1", "1-3"}),
                         [](const auto& info) { return "Variant" + std::to_string(info.param.Variant); });

// Checks that the validator reports a schema violation rather than accepting any well-formed XML.
TEST(XmlExportTest, ValidatorRejectsARenamedElement) {
    REQUIRE_SCHEMAS();
    std::string text = WriteExample({100, "1", "przyklad1.spfg1"}).FileBytes();
    // The pattern ends in ">", so it changes "<jin:Aktywa_A>" and "</jin:Aktywa_A>" together and
    // leaves "<jin:Aktywa_A_I>" alone; the file stays well-formed and only the element name breaks
    // the schema.
    text = ReplaceAll(text, "jin:Aktywa_A>", "jin:Aktywa_Z>");
    TTempFolder folder;
    const std::string path = folder.Path("zmieniony.xml");
    ASSERT_TRUE(WriteFileAtomically(path, text).Ok());
    const cli::TXmlValidation validation = cli::ValidateXmlFile(path, kXsdFolder);
    EXPECT_FALSE(validation.Valid);
    ASSERT_FALSE(validation.Messages.empty());
    // rfind with position 0 tests that the message starts with "linia ", that is, that it locates
    // the error in the file.
    EXPECT_EQ(validation.Messages.front().rfind("linia ", 0), 0u) << validation.Messages.front();
}

// libxml2 keeps the name without its namespace prefix, so elements are matched by local name
// whatever prefix the writer used.
std::string LocalName(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

// Returns the first element child with that local name, skipping text and comment nodes. A null
// parent gives null, so nested calls such as Child(Child(a, x), y) return null instead of
// dereferencing a missing element.
const xmlNode* Child(const xmlNode* node, const std::string& name) {
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && LocalName(c) == name)
            return c;
    return nullptr;
}

// A missing node gives "(brak)", so an amount the writer left out shows as a visible mismatch in
// EXPECT_EQ. xmlNodeGetContent returns the concatenated text of all descendants in a buffer the
// caller must free with xmlFree.
std::string Content(const xmlNode* node) {
    if (!node)
        return "(brak)";
    xmlChar* text = xmlNodeGetContent(node);
    std::string out = reinterpret_cast<const char*>(text);
    xmlFree(text);
    return out;
}

// One balance element as read back: its local name, its depth below the Bilans element, and the
// text of its KwotaA and KwotaB.
struct TWrittenPosition {
    std::string Symbol;
    int Level;
    std::string Current, Previous;
};

// The positions under an element in document order, with their depth below it.
void Positions(const xmlNode* node, int level, std::vector<TWrittenPosition>& out) {
    for (const xmlNode* c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || LocalName(c).rfind("Kwot", 0) == 0 ||
            LocalName(c) == "NazwaPozycji")
            continue;
        const xmlNode* amounts = Child(c, "KwotyPozycji") ? Child(c, "KwotyPozycji") : c;
        out.push_back(
            {LocalName(c), level, Content(Child(amounts, "KwotaA")), Content(Child(amounts, "KwotaB"))});
        Positions(c, level + 1, out);
    }
}

// The balance sheet of the XML holds the positions of the statement's rows, in tree order with the
// total first, at their levels and with their amounts.
void ExpectBalanceFollowsRows(const std::string& text, const TWorkbook& wb) {
    // XML_PARSE_NONET stops the parser from fetching anything over the network while reading, and
    // the unique_ptr frees the document on every ASSERT exit.
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    ASSERT_TRUE(doc);
    const xmlNode* balance = Child(xmlDocGetRootElement(doc.get()), "Bilans");
    ASSERT_TRUE(balance);
    std::vector<TWrittenPosition> written;
    Positions(balance, 1, written);

    std::vector<TWrittenPosition> expected;
    // The expected list has the same order as the written one: for each sheet, the last position
    // row (the total) comes first, then the rows from kFirstPositionRow up to that row, with
    // Aktywa before Pasywa.
    for (const char* name : {"Aktywa", "Pasywa"}) {
        const TSheet& sheet = *wb.FindSheet(name);
        const TAmountColumns columns = *AmountColumns(name, false);
        const int last = LastPositionRow(sheet, TSheetSectionUse::Export);
        std::vector<int> rows = {last};
        for (int row = kFirstPositionRow; row < last; ++row)
            rows.push_back(row);
        for (const int row : rows) {
            // Column 2 holds the structure props, and every row in the range must have them
            // because the pointer is not checked. AmountFieldValue turns the shown amount text
            // into the text the XML carries, so the two can be compared as strings.
            const TCellProps& p = *sheet.FindProps(2, row);
            expected.push_back({p.JPKsymb, p.Indent, AmountFieldValue(sheet.Cell(columns.Current, row).Text),
                                AmountFieldValue(sheet.Cell(columns.Previous, row).Text)});
        }
    }
    // The sizes are asserted first so that the element-by-element loop below never reads past
    // either list; each message names the index or symbol at fault.
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].Symbol, expected[i].Symbol) << i;
        EXPECT_EQ(written[i].Level, expected[i].Level) << expected[i].Symbol;
        EXPECT_EQ(written[i].Current, expected[i].Current) << expected[i].Symbol;
        EXPECT_EQ(written[i].Previous, expected[i].Previous) << expected[i].Symbol;
    }
}

// The written XML is compared with a fresh load of the same example, so the check covers only what
// the writer took from the cells.
TEST(XmlExportTest, AmountsAndTreeFollowTheStatementRows) {
    const TExampleCase example{100, "1", "przyklad1.spfg1"};
    ExpectBalanceFollowsRows(WriteExample(example).FileBytes(), LoadExample(example, false));
}

// Detail lines added under a group, under a leaf and beside a group's sub-position stay a valid
// statement: each is the schema's element for its place, named and with its amounts, and the sums
// above take them in.
TEST(XmlExportTest, DetailLinesAddedToTheBalanceSheetAreSchemaElements) {
    // Row numbers 12, 13 and 7 are asserted first because the added list below depends on those
    // symbols being at those rows.
    REQUIRE_SCHEMAS();
    const TExampleCase example{100, "1", "przyklad1.spfg1"};
    TTestWorkbook t;
    t.Book = LoadExample(example, false);
    TWorkbook& wb = t.Book;
    t.Recalculator.RecalculateUntilStable();
    TScriptedRowDialogs dialogs;
    TUndoList undo;
    TRowOperations rows{wb, t.Prompts, dialogs, t.Recalculator, undo};
    TSheet& assets = *wb.FindSheet("Aktywa");
    ASSERT_EQ(assets.FindProps(2, 12)->JPKsymb, "Aktywa_A_II_1");
    ASSERT_EQ(assets.FindProps(2, 13)->JPKsymb, "Aktywa_A_II_1_A");
    ASSERT_EQ(assets.FindProps(2, 7)->JPKsymb, "Aktywa_A_I_1");
    const int last = LastPositionRow(assets, TSheetSectionUse::Export);
    const std::string totalBefore = assets.FindProps(4, last)->Val;

    struct TAdded {
        int After;
        bool Child;
        const char* Symbol;
        const char* Text;
        const char* Amount;
    };
    // From the bottom up, so that each row stays where the list says.
    const TAdded added[] = {{13, false, "PozycjaUszczegolawiajaca_2", "– w tym budynek biurowy", "1000,00"},
                            {12, true, "PozycjaUszczegolawiajaca_1", "– w tym grunty & działki", "234,56"},
                            {7, true, "PozycjaUszczegolawiajaca", "– w tym projekt B+R", "50,00"}};
    for (const TAdded& a : added) {
        SCOPED_TRACE(a.Symbol);
        // The scripted dialog answers AddRow's question about where to put the row; one answer is
        // queued per row added.
        dialogs.Places.push_back(TNewRowPlace{a.Child, true});
        const int row = rows.AddRow("Aktywa", a.After);
        ASSERT_EQ(row, a.After + 1);
        EXPECT_EQ(assets.FindProps(2, row)->JPKsymb, a.Symbol);
        assets.Props(2, row).Text1 = a.Text;
        // The new row is expected to show "0,00" before typing. The edit is followed by an
        // explicit recalculation chain from that cell so the sums above take in the amount before
        // the next row is added.
        TCellEditResult typed = CommitTypedText(wb, assets, 4, row, "0,00", a.Amount, undo, t.Recalculator);
        ASSERT_TRUE(typed.Changed) << typed.Refusal;
        t.Recalculator.StartChain();
        t.Recalculator.RecalculateCell(assets, 4, row);
    }
    // No prompt may appear, which means none of the additions or edits was refused or queried.
    EXPECT_TRUE(t.Prompts.Log.empty());
    // The leaf takes its detail as an amount of its own; the group and its sub-position sum theirs.
    EXPECT_EQ(assets.FindProps(4, LastPositionRow(assets, TSheetSectionUse::Export))->Val,
              std::to_string(std::stoll(totalBefore) + 100000 + 23456));

    std::string error;
    const auto input = PrepareExport(wb, example.Kind, example.Variant, kExamples, error);
    ASSERT_TRUE(input) << error;
    const TXmlResult xml = WriteXmlDocument(*input, *FindSchemaVersion("1-0"));
    ASSERT_TRUE(xml.Ok()) << xml.Errors.front();
    const std::string text = xml.FileBytes();
    // The trailing ">" matches the element tags, so "PozycjaUszczegolawiajaca>" is not satisfied
    // by the other two symbols.
    for (const char* symbol :
         {"PozycjaUszczegolawiajaca_1>", "PozycjaUszczegolawiajaca_2>", "PozycjaUszczegolawiajaca>"})
        EXPECT_NE(text.find(symbol), std::string::npos) << symbol;
    // The ampersand typed into the name must reach the file escaped as "&amp;".
    EXPECT_NE(text.find("– w tym grunty &amp; działki"), std::string::npos);
    TTempFolder folder;
    const std::string path = folder.Path("szczegoly.xml");
    ASSERT_TRUE(WriteFileAtomically(path, text).Ok());
    const cli::TXmlValidation validation = cli::ValidateXmlFile(path, kXsdFolder);
    EXPECT_TRUE(validation.Valid) << (validation.Messages.empty() ? "" : validation.Messages.front());
    // The same tree and amounts check as for the unchanged example, now including the three added
    // rows and the sums that changed.
    ExpectBalanceFollowsRows(text, wb);
}

// A form a version publishes no schema for is refused, naming the version that has one; a statement
// of 1-2 or later cannot go without the NIP the introduction now requires.
TEST(XmlExportTest, VersionsRefuseWhatTheyCannotHold) {
    // One prepared input is written in three versions, so any difference between the results comes
    // from the version alone.
    const TWorkbook wb = LoadExample({5000, "5", "przyklad5.spfg5"}, false);
    std::string error;
    const auto input = PrepareExport(wb, "5", 5000, kExamples, error);
    ASSERT_TRUE(input) << error;
    // A refused form gives exactly one error and no lines, and the error names both the refusing
    // version and the version that can write it.
    const TXmlResult refused = WriteXmlDocument(*input, *FindSchemaVersion("1-3"));
    ASSERT_EQ(refused.Errors.size(), 1u);
    EXPECT_NE(refused.Errors.front().find("wersji 1-3"), std::string::npos) << refused.Errors.front();
    EXPECT_NE(refused.Errors.front().find("można zapisać w wersji 1-2"), std::string::npos)
        << refused.Errors.front();
    EXPECT_TRUE(refused.Lines.empty());

    // The same kind "5" input, which carries no NIP here, fails in 1-2 because of it but is
    // written in 1-0.
    const TXmlResult withoutNip = WriteXmlDocument(*input, *FindSchemaVersion("1-2"));
    ASSERT_FALSE(withoutNip.Ok());
    EXPECT_NE(withoutNip.Errors.front().find("NIP"), std::string::npos) << withoutNip.Errors.front();
    EXPECT_TRUE(WriteXmlDocument(*input, *FindSchemaVersion("1-0")).Ok()) << "1-0 takes the KRS number alone";
}

// Version 1-2 writes the NIP and the KRS number as their own fields and declares itself in the
// header; the headings of the cash-flow activities carry no amounts.
TEST(XmlExportTest, Version12HeaderRegisterAndCashFlowHeadings) {
    // The default NIP is added by WriteExample because the version is not 1-0; the KRS number
    // checked here is the one the example carries.
    const std::string text = WriteExample({100, "1", "przyklad1.spfg1", "1-2"}).FileBytes();
    EXPECT_NE(text.find("kodSystemowy=\"SFJINZ (1)\" wersjaSchemy=\"1-2\""), std::string::npos);
    EXPECT_NE(text.find("<P_1D>5260250274</P_1D>"), std::string::npos);
    EXPECT_NE(text.find("<P_1E>0000123456</P_1E>"), std::string::npos);
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    ASSERT_TRUE(doc);
    const xmlNode* flows = Child(xmlDocGetRootElement(doc.get()), "RachPrzeplywow");
    ASSERT_TRUE(flows);
    // Whichever cash-flow method element the example writes is the one inspected.
    const xmlNode* method =
        Child(flows, "PrzeplywyPosr") ? Child(flows, "PrzeplywyPosr") : Child(flows, "PrzeplywyBezp");
    ASSERT_TRUE(method);
    // The activity headings A, B and C must exist but carry no KwotaA, while D keeps its amounts.
    for (const char* heading : {"A", "B", "C"}) {
        ASSERT_TRUE(Child(method, heading)) << heading;
        EXPECT_FALSE(Child(Child(method, heading), "KwotaA")) << heading;
    }
    ASSERT_TRUE(Child(method, "D"));
    EXPECT_TRUE(Child(Child(method, "D"), "KwotaA"));
}

// A micro entity that reports its overall result in block G, carried to 1-3 where F alone remains: G's
// figures become F's, the parts G_I and G_II are reported with their amounts and not written, and the
// statement validates against the schema of 1-3.
TEST(XmlExportTest, MicroResultInBlockGCarriedTo13IsReportedAndKept) {
    REQUIRE_SCHEMAS();
    const TExampleCase example{4000, "4", "przyklad4.spfg4", "1-3"};
    TWorkbook wb = LoadExample(example, false);
    // RZiS_1 is switched off and RZiS_2 on, so the statement exports the form whose result block
    // is G.
    wb.FindSheet("RZiS_1")->Enabled = false;
    TSheet& account = *wb.FindSheet("RZiS_2");
    account.Enabled = true;
    // A fixed clock and its own recalculator with automatic recalculation make the result of the
    // formulas independent of the day the test runs.
    TFixedClock clock{TDate{2025, 3, 15}};
    TScriptedPrompts prompts;
    TFormulaEvaluator evaluator{wb, clock};
    bool autoRecalculate = true;
    TRecalculator recalculator{wb, evaluator, prompts, autoRecalculate};
    TUndoList undo;
    const TAmountColumns columns = *AmountColumns("RZiS_2", false);
    // Returns the first position row whose column 2 symbol matches. A missing symbol records a
    // failure and returns row 0, so the test goes on and reports further mismatches.
    const auto rowOf = [&](const char* symbol) {
        for (int row = kFirstPositionRow; row < account.Rows(); ++row)
            if (const TCellProps* p = account.FindProps(2, row); p && p->JPKsymb == symbol)
                return row;
        ADD_FAILURE() << symbol;
        return 0;
    };
    // Revenue over costs this year, costs over revenue the year before.
    const struct {
        const char* Symbol;
        int Column;
        const char* Amount;
    } typed[] = {{"A", columns.Current, "12000,00"},
                 {"B_IV", columns.Current, "9500,50"},
                 {"A", columns.Previous, "3000,00"},
                 {"B_IV", columns.Previous, "4200,00"}};
    for (const auto& t : typed) {
        const int row = rowOf(t.Symbol);
        const TCellEditResult result = CommitTypedText(
            wb, account, t.Column, row, account.Cell(t.Column, row).Text, t.Amount, undo, recalculator);
        ASSERT_TRUE(result.Changed) << t.Symbol << " " << result.Refusal;
    }
    recalculator.RecalculateUntilStable();
    const int g = rowOf("G"), surplus = rowOf("G_I"), deficit = rowOf("G_II");
    const std::string current = AmountFieldValue(account.Cell(columns.Current, g).Text);
    const std::string previous = AmountFieldValue(account.Cell(columns.Previous, g).Text);
    ASSERT_EQ(current, "2499.50");
    ASSERT_EQ(previous, "-1200.00");
    // The shown texts of the surplus (current year) and the deficit (previous year) are captured
    // before migration so the report can be checked against them.
    const std::string surplusShown = account.Cell(columns.Current, surplus).Text;
    const std::string deficitShown = account.Cell(columns.Previous, deficit).Text;

    const TMigrationReport report =
        MigrateStructure(wb, "4", "1-3", std::string(BILVOR_SOURCE_DIR) + "/data");
    EXPECT_EQ(StatementStructureVersion(wb), "1-3");
    // True when some report line starts with the sheet and symbol prefix and also contains the
    // shown amount anywhere after it.
    const auto reported = [&](const std::string& start, const std::string& amount) {
        for (const std::string& line : report.Lines)
            if (line.rfind(start, 0) == 0 && line.find(amount) != std::string::npos)
                return true;
        return false;
    };
    // The G line is searched for the G row's text read after migration; the next check confirms
    // that the figures stay on the sheet.
    EXPECT_TRUE(reported("RZiS_2, G:", account.Cell(columns.Current, g).Text)) << MigrationReportText(report);
    EXPECT_TRUE(reported("RZiS_2, G_I:", surplusShown)) << MigrationReportText(report);
    EXPECT_TRUE(reported("RZiS_2, G_II:", deficitShown)) << MigrationReportText(report);
    // The row that was G keeps its place but now carries the symbol F.
    EXPECT_EQ(account.FindProps(2, g)->JPKsymb, "F");
    EXPECT_EQ(account.Cell(columns.Current, surplus).Text, surplusShown) << "figures stay on the sheet";

    const TXmlResult xml = WriteExample(wb, example);
    ASSERT_TRUE(xml.Ok()) << xml.Errors.front();
    const std::string text = xml.FileBytes();
    // "jmi:G" as a substring also covers G_I and G_II, so none of the three blocks may appear in
    // the file.
    EXPECT_EQ(text.find("jmi:G"), std::string::npos);
    EXPECT_NE(text.find("<jmi:F>"), std::string::npos);
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    ASSERT_TRUE(doc);
    // F must hold exactly G's pre-migration figures, 2499.50 and -1200.00.
    const xmlNode* result = Child(Child(xmlDocGetRootElement(doc.get()), "RZiSJednostkaMikro"), "F");
    EXPECT_EQ(Content(Child(result, "KwotaA")), current);
    EXPECT_EQ(Content(Child(result, "KwotaB")), previous);
    ExpectValid(text, SchemaFolder("1-3"));
}

// The data wariant 2 adds, as a statement of 2025 would give it.
void FillWariant2Data(TExportDataSet& data) {
    data.LegalForm = "17";
    data.AverageEmployment = "12,5";
    data.AuditRequired = 2;
    data.Pkd2025Lines = {"4100A - ROBOTY BUDOWLANE ZWIĄZANE ZE WZNOSZENIEM BUDYNKÓW MIESZKALNYCH"};
}

// Wariant 2 for the four forms it is published in (each in every variant that writes it), inside the
// template's envelope; every other form is refused, naming the version that can be written.
TEST(XmlExportTest, Wariant2WritesItsFourFormsAndRefusesTheOthers) {
    // The written cases include 4200 and 4211 but not 200, 3200 or 3211, which appear below among
    // the refused ones.
    REQUIRE_SCHEMAS();
    const std::string schemas = SchemaFolder("w2");
    if (!std::filesystem::is_directory(schemas))
        GTEST_SKIP() << "The schemas of wariant 2 are not in " << schemas;
    const TExampleCase written[] = {
        {100, "1", "przyklad1.spfg1", "w2"},  {3000, "3", "przyklad3.spfg3", "w2"},
        {3011, "1", "przyklad1.spfg1", "w2"}, {4000, "4", "przyklad4.spfg4", "w2"},
        {4011, "1", "przyklad1.spfg1", "w2"}, {4200, "4", "przyklad4.spfg4", "w2"},
        {4211, "1", "przyklad1.spfg1", "w2"},
    };
    for (const TExampleCase& c : written) {
        SCOPED_TRACE(c.Variant);
        const TWorkbook wb = LoadExample(c, FindSchemaVariant(c.Variant)->Thousands);
        std::string error;
        auto input = PrepareExport(wb, c.Kind, c.Variant, kExamples, error);
        ASSERT_TRUE(input) << error;
        // The NIP is set directly because WriteExample is not used for these cases.
        input->Data.Nip = kExampleNip;
        // Written before FillWariant2Data, the same input must fail with one error per missing
        // field.
        const TXmlResult missing = WriteXmlDocument(*input, *FindSchemaVersion("w2"));
        EXPECT_EQ(missing.Errors.size(), 3u) << "no legal form, employment or audit answer: "
                                             << (missing.Errors.empty() ? "" : missing.Errors.front());
        FillWariant2Data(input->Data);
        const TXmlResult xml = WriteXmlDocument(*input, *FindSchemaVersion("w2"));
        ASSERT_TRUE(xml.Ok()) << xml.Errors.front();
        const std::string text = xml.FileBytes();
        EXPECT_NE(text.find("wersjaSchemy=\"1-0E\""), std::string::npos);
        // The header checks that the envelope declares schema version "1-0E" and that the system
        // code ends in " (2)".
        EXPECT_NE(text.find(" (2)\" wersjaSchemy"), std::string::npos);
        EXPECT_NE(text.find("<FormaPrawna>17</FormaPrawna>"), std::string::npos);
        // The average employment typed with a decimal comma ("12,5") must be written with a
        // decimal point.
        EXPECT_NE(text.find(">12.5</P_"), std::string::npos);
        ExpectValid(text, schemas);
    }
    const std::pair<TExampleCase, const char*> refused[] = {
        {{200, "1", "przyklad1.spfg1", "w2"}, "1-3"},  {{3200, "3", "przyklad3.spfg3", "w2"}, "1-3"},
        {{3211, "1", "przyklad1.spfg1", "w2"}, "1-3"}, {{5000, "5", "przyklad5.spfg5", "w2"}, "1-2"},
        {{5200, "5", "przyklad5.spfg5", "w2"}, "1-2"},
    };
    for (const auto& [c, version] : refused) {
        // WriteExample adds the NIP for w2, so the only error left is the refusal of the form,
        // which names the version to use instead.
        const TXmlResult xml = WriteExample(c);
        ASSERT_EQ(xml.Errors.size(), 1u) << c.Variant;
        EXPECT_NE(xml.Errors.front().find("wariantu 2"), std::string::npos) << xml.Errors.front();
        EXPECT_NE(xml.Errors.front().find(std::string("można zapisać w wersji ") + version),
                  std::string::npos)
            << xml.Errors.front();
    }
}

// The example of 2025, made in 1-0, carried to wariant 2: every changed line is reported, and with
// the data wariant 2 asks for the statement validates.
TEST(XmlExportTest, Statement10CarriedToWariant2ValidatesAndReportsEachChange) {
    REQUIRE_SCHEMAS();
    const TExampleCase example{100, "1", "przyklad1.spfg1", "w2"};
    TWorkbook wb = LoadExample(example, false);
    // The kind "1" example, first loaded without thousands, is carried to w2 using the catalog
    // folder under data.
    const TMigrationReport report = MigrateStructure(wb, "1", "w2", std::string(BILVOR_SOURCE_DIR) + "/data");
    const std::string text = MigrationReportText(report);
    // Each fragment must appear somewhere in the report text: relabelled positions, a heading, the
    // policies item, the KRS number, and the data w2 asks for (legal form, employment, audit, and
    // an address field).
    for (const char* expected :
         {"RZiS_p, A_IV: opis", "RZiS_p, B_VIII: opis", "RZiS_k, A: opis", "RZiS_k, B_II: opis",
          "Przeplywy_mp, A: nagłówek", "Zasady (polityka) rachunkowości, punkt A", "numer KRS: 0000123456",
          "forma prawna", "zatrudnienie", "badania", "Poczta"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    const TSheet& sales = *wb.FindSheet("RZiS_p");
    bool relabelled = false;
    // The flag keeps the result of the last row carrying A_IV; EndsWith allows any prefix before
    // the new name.
    for (int row = kFirstPositionRow; row < sales.Rows(); ++row)
        if (const TCellProps* p = sales.FindProps(2, row); p && p->JPKsymb == "A_IV")
            relabelled = EndsWith(p->Text1, "Przychody netto ze sprzedaży towarów");
    EXPECT_TRUE(relabelled);
    std::string error;
    auto input = PrepareExport(wb, "1", 100, kExamples, error);
    ASSERT_TRUE(input) << error;
    EXPECT_EQ(input->Data.Krs, "0000123456");
    // Index 3 is the fourth policies item, where the migration places the general description from
    // 1-0.
    EXPECT_NE(input->Data.Policies[3], "") << "the general description of 1-0 is kept as the last item";
    input->Data.Nip = kExampleNip;
    FillWariant2Data(input->Data);
    // The version is read back from the workbook, so the write uses the version the migration
    // recorded.
    const TXmlResult xml = WriteXmlDocument(*input, *FindSchemaVersion(StatementStructureVersion(wb)));
    ASSERT_TRUE(xml.Ok()) << xml.Errors.front();
    ExpectValid(xml.FileBytes(), SchemaFolder("w2"));
}

// The data wariant 2 asks for, given in "Dane ogólne", is kept in the document (also through a save
// and a load) and reaches the export data set and a file that validates.
TEST(XmlExportTest, Wariant2DataOfTheGeneralDataReachesTheDataSetAndAValidFile) {
    REQUIRE_SCHEMAS();
    const std::string schemas = SchemaFolder("w2");
    if (!std::filesystem::is_directory(schemas))
        GTEST_SKIP() << "The schemas of wariant 2 are not in " << schemas;
    const std::string data = std::string(BILVOR_SOURCE_DIR) + "/data";
    TTestWorkbook t;
    // The workbook is loaded without LoadExample so that the setup below can be built on top of
    // the test's own recalculator and prompts.
    ASSERT_TRUE(LoadDocumentFile(kExamples + "/przyklad1.spfg1", t.Book).Ok());
    PrepareLoadedWorkbook(t.Book, "1");
    const TKindInfo kind = *FindKind("1");
    TUndoList undo;
    TColumnOperations columns{t.Book, t.Prompts, t.Recalculator, undo};
    TStatementSetup setup{t.Book, kind, t.Prompts, t.Recalculator, columns};
    setup.SetCatalogFolder(data);
    std::string error;
    // The PKD lists are loaded from the data folder; the codes looked up below are dereferenced
    // directly, so they must exist in those lists.
    const auto lists = LoadStructureCodeLists(data, error);
    ASSERT_TRUE(lists) << error;

    TGeneralDataAnswers answers = ReadGeneralDataAnswers(t.Book, kind);
    answers.StructureVersion = "w2";
    TStructureFields& f = answers.Structure;
    f.Nip = kExampleNip;
    f.LegalForm = "17";
    f.AverageEmployment = "12,5";
    f.AuditRequired = 1;
    f.Street = "Nowa";
    f.HouseNumber = "7";
    f.PostCode = "00-123";
    f.PkdLines = {*lists->Pkd2007.Find("6920Z")};
    f.Pkd2025Lines = {*lists->Pkd2025.Find("6920A"), *lists->Pkd2025.Find("6920B")};
    // StructureFieldsRefusal returns no refusal for these answers, so ApplyAnswers below is not
    // expected to refuse anything.
    ASSERT_FALSE(StructureFieldsRefusal(f, "w2", TSchemaFamily::Other, *lists));
    // Applying the answers with the structure version set to w2 carries the statement to w2, as
    // the next check shows.
    setup.ApplyAnswers(answers);
    EXPECT_EQ(StatementStructureVersion(t.Book), "w2");
    // Carrying the example to wariant 2 moved its KRS number into its own field; the rest is the form's.
    TStructureFields kept = f;
    kept.Krs = "0000123456";
    EXPECT_EQ(ReadGeneralDataAnswers(t.Book, kind).Structure, kept);

    TWorkbook reloaded;
    // A round trip through the document text checks that the structure fields are stored with the
    // document and not only in memory.
    ReadDocumentText(WriteDocumentText(t.Book, {}), reloaded);
    EXPECT_EQ(ReadStructureFields(reloaded.ExportData), kept) << "saved with the document";

    // Variant 0 is passed here; the export data must still carry every typed field unchanged.
    auto input = PrepareExport(t.Book, "1", 0, kExamples, error);
    ASSERT_TRUE(input) << error;
    EXPECT_EQ(input->Data.LegalForm, "17");
    EXPECT_EQ(input->Data.AverageEmployment, "12,5");
    EXPECT_EQ(input->Data.AuditRequired, 1);
    EXPECT_EQ(input->Data.Street, "Nowa");
    EXPECT_EQ(input->Data.PkdLines, f.PkdLines);
    EXPECT_EQ(input->Data.Pkd2025Lines, f.Pkd2025Lines);
    EXPECT_EQ(ExportNip(input->Data), kExampleNip);
    const TXmlResult xml = WriteXmlDocument(*input, *FindSchemaVersion("w2"));
    ASSERT_TRUE(xml.Ok()) << xml.Errors.front();
    const std::string text = xml.FileBytes();
    // Each fragment checks a field in its written form: the employment with a decimal point, the
    // PKD codes in their own elements, the address, and the NIP and KRS number.
    for (const char* expected :
         {"<FormaPrawna>17</FormaPrawna>", ">12.5</P_", "<dtsf:KodPKD2007>6920Z</dtsf:KodPKD2007>",
          "<dtsf:KodPKD>6920A</dtsf:KodPKD>", "<dtsf:KodPKD>6920B</dtsf:KodPKD>",
          "<dtsf:Ulica>Nowa</dtsf:Ulica>", "<dtsf:KodPocztowy>00-123</dtsf:KodPocztowy>", "5260250274</P_1D>",
          "0000123456</P_1E>"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    ExpectValid(text, schemas);
}

// The four structure values of one description cell, compared with the defaulted operator==; Level
// is the cell's Indent.
struct TStructureFields {
    std::string Symbol, Type, NextSibling;
    int Level = 0;
    bool operator==(const TStructureFields&) const = default;
};

// The structure fields of the description cells of the sheets the assignment writes, row by row.
std::map<std::string, std::vector<TStructureFields>> StatementStructure(const TWorkbook& wb,
                                                                        const std::string& kind) {
    std::map<std::string, std::vector<TStructureFields>> fields;
    for (const std::string& name : AssignmentSheetNames(kind))
        if (const TSheet* sheet = wb.FindSheet(name))
            for (int row = 0; row < sheet->Rows(); ++row) {
                const TCellProps* p = sheet->FindProps(2, row);
                fields[name].push_back(
                    p ? TStructureFields{p->JPKsymb.Str(), p->JPKtype.Str(), p->JPKnextsib.Str(), p->Indent}
                      : TStructureFields{});
            }
    return fields;
}

class AssignmentOfAStrippedExample : public ::testing::TestWithParam<TExampleCase> {};

// An example whose statement sheets lost every structure field gets them back from the automatic
// assignment, row by row as the example carries them, and its XML is again a valid statement.
TEST_P(AssignmentOfAStrippedExample, GetsTheExamplesSymbolsBackAndValidates) {
    REQUIRE_SCHEMAS();
    const TExampleCase& c = GetParam();
    TTestWorkbook t;
    t.Book = LoadExample(c, false);
    TWorkbook& wb = t.Book;
    const auto expected = StatementStructure(wb, c.Kind);
    // An empty map would make every later comparison pass without checking anything.
    ASSERT_FALSE(expected.empty());
    // The micro entity's balance sheet closes each of its two trees with the tree's total, which
    // only the total's level tells from a position; its levels stay.
    const bool stripLevels = std::string(c.Kind) != "4";
    // Only cells that carry a symbol, a fixed indent or a nonzero indent are touched, so Props,
    // which returns a writable cell, is used on those rows alone.
    for (const auto& [name, rows] : expected) {
        TSheet& sheet = *wb.FindSheet(name);
        for (int row = 0; row < sheet.Rows(); ++row)
            if (const TCellProps* found = sheet.FindProps(2, row);
                found && (!found->JPKsymb.empty() || found->FixedIndent != -1 || found->Indent != 0)) {
                TCellProps& p = sheet.Props(2, row);
                p.JPKsymb.clear();
                p.JPKtype.clear();
                p.JPKnextsib.clear();
                p.FixedIndent = -1;
                if (stripLevels)
                    p.Indent = 0;
            }
    }
    // The stripped structure must differ from the original, or the assignment below would have
    // nothing to restore.
    ASSERT_NE(StatementStructure(wb, c.Kind), expected);

    t.Recalculator.RecalculateUntilStable();
    TScriptedRowDialogs dialogs;
    TUndoList undo;
    TRowOperations rowOperations{wb, t.Prompts, dialogs, t.Recalculator, undo};
    // The catalog file is chosen by kind. The callback lets the assignment insert a missing
    // position through the row operations and receive the new row.
    const TAutomaticAssignment result = AssignSymbolsAutomatically(
        wb, c.Kind, std::string(BILVOR_SOURCE_DIR) + "/data/" + AssignmentCatalogFile(c.Kind),
        [&rowOperations](TSheet& sheet, int row) {
            return rowOperations.InsertRowAfter(sheet.Name, row, true);
        });
    ASSERT_TRUE(result.Written) << result.Error << (result.Errors.empty() ? "" : result.Errors.front());
    // Every symbol the assignment could not match counts as a failure, since the example lacks no
    // position.
    for (const std::string& line : result.Unmatched)
        ADD_FAILURE() << line;

    const auto assigned = StatementStructure(wb, c.Kind);
    for (const auto& [name, rows] : expected) {
        SCOPED_TRACE(name);
        const std::vector<TStructureFields>& now = assigned.at(name);
        // Equal row counts mean no row was inserted or lost, so the row-by-row comparison lines
        // up.
        ASSERT_EQ(now.size(), rows.size());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            EXPECT_EQ(now[row].Symbol, rows[row].Symbol) << "row " << row;
            EXPECT_EQ(now[row].Type, rows[row].Type) << "row " << row;
            EXPECT_EQ(now[row].NextSibling, rows[row].NextSibling) << "row " << row;
            EXPECT_EQ(now[row].Level, rows[row].Level) << "row " << row;
        }
    }
    const TXmlResult xml = WriteExample(wb, c);
    ASSERT_TRUE(xml.Ok()) << xml.Errors.front();
    ExpectValid(xml.FileBytes(), kXsdFolder);
}

// A balance sheet that lost one of its positions gets it back, at its place, with the catalog's
// name, and the statement is again a valid XML once its amounts are typed.
TEST(AssignmentOfAStrippedExample, APositionTheSheetLacksIsInsertedWithTheCatalogsName) {
    REQUIRE_SCHEMAS();
    // The kind "3" example loses the Aktywa_A_II_2 row; the loop stops at the first match.
    const TExampleCase c{3000, "3", "przyklad3.spfg3"};
    TTestWorkbook t;
    t.Book = LoadExample(c, false);
    TWorkbook& wb = t.Book;
    const auto expected = StatementStructure(wb, c.Kind);
    t.Recalculator.RecalculateUntilStable();
    TScriptedRowDialogs dialogs;
    TUndoList undo;
    TRowOperations rowOperations{wb, t.Prompts, dialogs, t.Recalculator, undo};
    TSheet& assets = *wb.FindSheet("Aktywa");
    int lost = -1;
    for (int row = kFirstPositionRow; row < assets.Rows() && lost < 0; ++row)
        if (assets.FindProps(2, row) && assets.FindProps(2, row)->JPKsymb == "Aktywa_A_II_2")
            lost = row;
    ASSERT_GT(lost, 0);
    // The row is deleted through the row operations so that formulas and rows below follow the
    // deletion.
    ASSERT_TRUE(rowOperations.DeleteRow("Aktywa", lost, true, TRowDeletion{true, false}));
    // Symbols, types, next siblings and fixed indents are cleared on every row that still has a
    // symbol, while indents are kept.
    for (int row = 0; row < assets.Rows(); ++row)
        if (const TCellProps* found = assets.FindProps(2, row); found && !found->JPKsymb.empty()) {
            TCellProps& p = assets.Props(2, row);
            p.JPKsymb.clear();
            p.JPKtype.clear();
            p.JPKnextsib.clear();
            p.FixedIndent = -1;
        }

    const TAutomaticAssignment result = AssignSymbolsAutomatically(
        wb, c.Kind, std::string(BILVOR_SOURCE_DIR) + "/data/" + AssignmentCatalogFile(c.Kind),
        [&rowOperations](TSheet& sheet, int row) {
            return rowOperations.InsertRowAfter(sheet.Name, row, true);
        });
    ASSERT_TRUE(result.Written) << result.Error;
    // The deleted position is the one unmatched line, and it is inserted back at the same row, so
    // the structure equals the original example's again.
    ASSERT_EQ(result.Unmatched.size(), 1u);
    EXPECT_NE(result.Unmatched[0].find("Aktywa_A_II_2"), std::string::npos) << result.Unmatched[0];
    EXPECT_EQ(StatementStructure(wb, c.Kind), expected) << "every row where the example has it";
    // The reinserted row's description is the name from the catalog.
    EXPECT_EQ(assets.DisplayText(2, lost, 0), "– środki trwałe w budowie");

    // The new position's amounts are the user's to type; until then the figures above stand.
    const TAmountColumns columns = *AmountColumns("Aktywa", false);
    // The new row starts with empty amount cells, so "" is the old text; typing "0,00" in both
    // years makes the figures above unchanged and the XML complete.
    for (const int col : {columns.Current, columns.Previous}) {
        TCellEditResult typed = CommitTypedText(wb, assets, col, lost, "", "0,00", undo, t.Recalculator);
        ASSERT_TRUE(typed.Changed) << typed.Refusal;
    }
    t.Recalculator.RecalculateUntilStable();
    const TXmlResult xml = WriteExample(wb, c);
    ASSERT_TRUE(xml.Ok()) << xml.Errors.front();
    ExpectValid(xml.FileBytes(), kXsdFolder);
}

// Test names use the kind, one example per kind.
INSTANTIATE_TEST_SUITE_P(EachKind, AssignmentOfAStrippedExample,
                         ::testing::Values(TExampleCase{100, "1", "przyklad1.spfg1"},
                                           TExampleCase{3000, "3", "przyklad3.spfg3"},
                                           TExampleCase{4000, "4", "przyklad4.spfg4"},
                                           TExampleCase{5000, "5", "przyklad5.spfg5"}),
                         [](const auto& info) { return "Kind" + std::string(info.param.Kind); });

} // namespace
} // namespace bilvor
