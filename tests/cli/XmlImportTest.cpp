// Filed statements read back: every example written in every version and variant it can be written
// in, read, and written again, compared element by element with an independent XML parser.
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/checks/CheckSummary.h"
#include "editor/document/DocumentReader.h"
#include "editor/esprawozdanie/ExportInput.h"
#include "editor/esprawozdanie/StructureMigration.h"
#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/esprawozdanie/XmlDocumentWriter.h"
#include "editor/esprawozdanie/XmlStatementReader.h"
#include "editor/formula/NumberDisplay.h"

#include "TempFolder.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <memory>

namespace bilvor {
namespace {

const std::string kExamples = std::string(BILVOR_SOURCE_DIR) + "/data/examples";
const std::string kData = std::string(BILVOR_SOURCE_DIR) + "/data";
constexpr const char* kExampleNip = "5260250274";

struct TCase {
    int Variant;
    const char* Kind;
    const char* File;
    const char* Version;
};

TWorkbook LoadExample(const TCase& c) {
    TWorkbook wb;
    const TLoadResult result = LoadDocumentFile(kExamples + "/" + c.File, wb);
    EXPECT_TRUE(result.Ok()) << result.Error;
    PrepareLoadedWorkbook(wb, c.Kind);
    if (FindSchemaVariant(c.Variant)->Thousands) {
        wb.ZGroszami = false;
        for (auto& sheet : wb.Sheets)
            for (int row = 0; row < sheet->Rows(); ++row)
                for (int col = 0; col < sheet->Columns(); ++col)
                    if (const TCellProps* p = sheet->FindProps(col, row);
                        p && p->IsNumber() && !p->Val.empty())
                        if (auto shown = AmountShownText(p->Val, false))
                            sheet->Cell(col, row).Text = *shown;
    }
    return wb;
}

std::optional<TExportInput> Export(const TWorkbook& wb, const std::string& kind, int variant,
                                   const std::string& folder, const std::string& version) {
    std::string error;
    std::optional<TExportInput> input = PrepareExport(wb, kind, variant, folder, error);
    EXPECT_TRUE(input) << error;
    if (input && version != "1-0" && input->Data.Nip.empty() && input->Data.RegisterChoice != 0)
        input->Data.Nip = kExampleNip;
    if (input && version == "w2" && input->Data.LegalForm.empty()) {
        input->Data.LegalForm = "17";
        input->Data.AverageEmployment = "12,5";
        input->Data.AuditRequired = 2;
        input->Data.Pkd2025Lines = {"4100A"};
    }
    return input;
}

std::string WriteXml(const TWorkbook& wb, const std::string& kind, int variant, const std::string& folder,
                     const std::string& version) {
    const std::optional<TExportInput> input = Export(wb, kind, variant, folder, version);
    if (!input)
        return {};
    const TXmlResult xml = WriteXmlDocument(*input, *FindSchemaVersion(version));
    EXPECT_TRUE(xml.Ok()) << (xml.Errors.empty() ? "" : xml.Errors.front());
    return xml.FileBytes();
}

using TDoc = std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)>;

TDoc Parse(const std::string& text) {
    return TDoc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOBLANKS),
                xmlFreeDoc);
}

std::string NodeText(const xmlNode* node) {
    std::string text;
    for (const xmlNode* c = node->children; c; c = c->next)
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
            text += reinterpret_cast<const char*>(c->content);
    return Trim(text);
}

std::string QualifiedName(const xmlNode* node) {
    return std::string(node->ns ? reinterpret_cast<const char*>(node->ns->href) : "") + "|" +
           reinterpret_cast<const char*>(node->name);
}

// The first difference between two element trees: names with their namespaces, attributes, texts and
// children in order; empty when they are the same.
std::string Difference(const xmlNode* a, const xmlNode* b, const std::string& path) {
    if (QualifiedName(a) != QualifiedName(b))
        return path + ": " + QualifiedName(a) + " / " + QualifiedName(b);
    const std::string here = path + "/" + reinterpret_cast<const char*>(a->name);
    if (NodeText(a) != NodeText(b))
        return here + ": \"" + NodeText(a).substr(0, 80) + "\" / \"" + NodeText(b).substr(0, 80) + "\"";
    for (const xmlAttr *x = a->properties, *y = b->properties; x || y;
         x = x ? x->next : x, y = y ? y->next : y) {
        if (!x || !y)
            return here + ": different attributes";
        xmlChar* vx = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(x));
        xmlChar* vy = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(y));
        const bool same = xmlStrEqual(x->name, y->name) && xmlStrEqual(vx, vy);
        xmlFree(vx);
        xmlFree(vy);
        if (!same)
            return here + ": attribute " + reinterpret_cast<const char*>(x->name);
    }
    const auto next = [](const xmlNode* n) {
        while (n && n->type != XML_ELEMENT_NODE)
            n = n->next;
        return n;
    };
    const xmlNode* x = next(a->children);
    const xmlNode* y = next(b->children);
    for (; x && y; x = next(x->next), y = next(y->next))
        if (std::string d = Difference(x, y, here); !d.empty())
            return d;
    if (x || y)
        return here + ": " + (x ? "the first has more, from " : "the second has more, from ") +
               reinterpret_cast<const char*>((x ? x : y)->name);
    return {};
}

std::string StructureDifference(const std::string& first, const std::string& second) {
    const TDoc a = Parse(first);
    const TDoc b = Parse(second);
    if (!a || !b)
        return "not parsed";
    return Difference(xmlDocGetRootElement(a.get()), xmlDocGetRootElement(b.get()), "");
}

std::optional<TXmlImport> Import(const std::string& text, std::string& error) {
    return ReadXmlStatement(text, TemplateFolderLoader(kData), error);
}

std::string ReportOf(const TXmlImport& imported) {
    std::string text;
    for (const std::string& line : imported.Report)
        text += line + "\n";
    return text;
}

class XmlRoundTripTest : public ::testing::TestWithParam<TCase> {};

TEST_P(XmlRoundTripTest, ReadAndWrittenAgainGivesTheSameElementsAndValues) {
    const TCase c = GetParam();
    const std::string first = WriteXml(LoadExample(c), c.Kind, c.Variant, kExamples, c.Version);
    ASSERT_FALSE(first.empty());
    std::string error;
    std::optional<TXmlImport> imported = Import(first, error);
    ASSERT_TRUE(imported) << error;
    EXPECT_EQ(imported->Version, c.Version);
    EXPECT_EQ(imported->Variant, c.Variant);
    EXPECT_TRUE(imported->Report.empty()) << ReportOf(*imported);
    TTempFolder folder;
    ASSERT_TRUE(SaveImportedAttachments(*imported, folder.Root(), error)) << error;
    const std::string second =
        WriteXml(imported->Workbook, imported->StatementKind, c.Variant, folder.Root(), c.Version);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(StructureDifference(first, second), "");
}

std::vector<TCase> AllWritableCases() {
    const TCase examples[] = {{100, "1", "przyklad1.spfg1", ""},  {200, "1", "przyklad1.spfg1", ""},
                              {3000, "3", "przyklad3.spfg3", ""}, {3200, "3", "przyklad3.spfg3", ""},
                              {3011, "1", "przyklad1.spfg1", ""}, {3211, "1", "przyklad1.spfg1", ""},
                              {4000, "4", "przyklad4.spfg4", ""}, {4200, "4", "przyklad4.spfg4", ""},
                              {4011, "1", "przyklad1.spfg1", ""}, {4211, "1", "przyklad1.spfg1", ""},
                              {5000, "5", "przyklad5.spfg5", ""}, {5200, "5", "przyklad5.spfg5", ""}};
    std::vector<TCase> cases;
    for (const TSchemaVersion& version : SchemaVersions())
        for (TCase c : examples)
            if (VersionPublishes(version, c.Variant)) {
                c.Version = version.Name.c_str();
                cases.push_back(c);
            }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryExampleVersionAndVariant, XmlRoundTripTest,
                         ::testing::ValuesIn(AllWritableCases()), [](const auto& info) {
                             return "Variant" + std::to_string(info.param.Variant) + "_" +
                                    ReplaceAll(info.param.Version, "-", "_");
                         });

} // namespace
} // namespace bilvor
