// Filed statements read back: every example written in every version and variant it can be written
// in, read, and written again, compared element by element with an independent XML parser.
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/checks/CheckSummary.h"
#include "editor/document/AmountColumns.h"
#include "editor/document/DocumentReader.h"
#include "editor/editing/CellEdit.h"
#include "editor/editing/RowOperations.h"
#include "editor/esprawozdanie/ExportInput.h"
#include "editor/esprawozdanie/StructureMigration.h"
#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/esprawozdanie/XmlDocumentWriter.h"
#include "editor/esprawozdanie/XmlStatementReader.h"
#include "editor/formula/NumberDisplay.h"

#include "ScriptedRowDialogs.h"
#include "TempFolder.h"
#include "TestWorkbook.h"
#include "ThousandsView.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <map>
#include <memory>

namespace bilvor {
namespace {

// Round-trip tests for the XML filing reader. Each example workbook is exported for every schema
// version that publishes its variant, then imported, then exported again, and the two texts are
// compared with libxml2 by qualified element names, attributes, own texts and child order. The
// other tests edit a written filing as text to check several cases: unplaceable content is
// reported item by item, a non-statement is refused with one message, signed containers read like
// the plain filing, migrating 1-3 to w2 keeps every figure, checks run on an import, and user
// detail lines survive. Before an imported workbook is written again, its attachments are saved to
// a temporary folder.
const std::string kExamples = std::string(BILVOR_SOURCE_DIR) + "/data/examples";
const std::string kData = std::string(BILVOR_SOURCE_DIR) + "/data";
// Set in Export on a prepared export whose Nip is empty and whose RegisterChoice is nonzero, for
// every version except 1-0.
constexpr const char* kExampleNip = "5260250274";

// One example to write: the schema variant number, the statement kind passed to
// PrepareLoadedWorkbook and PrepareExport, the example file under kExamples, and the schema
// version name, which stays empty in the example table until AllWritableCases fills it.
struct TCase {
    int Variant;
    const char* Kind;
    const char* File;
    const char* Version;
};

// A load failure is recorded with EXPECT rather than ASSERT, so the test goes on with whatever the
// workbook holds. When the variant's schema entry has the Thousands flag, the amounts are switched
// to thousands before any export.
TWorkbook LoadExample(const TCase& c) {
    TWorkbook wb;
    const TLoadResult result = LoadDocumentFile(kExamples + "/" + c.File, wb);
    EXPECT_TRUE(result.Ok()) << result.Error;
    PrepareLoadedWorkbook(wb, c.Kind);
    if (FindSchemaVariant(c.Variant)->Thousands)
        ShowAmountsInThousands(wb);
    return wb;
}

// Returns nullopt, with PrepareExport's error recorded, when the export cannot be prepared.
// Otherwise it fills data the example leaves empty: Nip for versions other than 1-0 when a
// register choice is set, and, for w2 with an empty LegalForm, that field plus AverageEmployment,
// AuditRequired and Pkd2025Lines.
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

// An empty result means the export could not be prepared. A writer error is recorded through
// EXPECT with its first message. Callers guard with ASSERT_FALSE on the text.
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

// Returns a null TDoc when libxml2 cannot parse the text. XML_PARSE_NONET forbids network access
// while parsing. XML_PARSE_NOBLANKS drops whitespace-only text nodes, so indentation and line ends
// between elements never count as differences.
TDoc Parse(const std::string& text) {
    return TDoc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOBLANKS),
                xmlFreeDoc);
}

// Joins only the node's direct text and CDATA children, so text inside child elements is left out.
// For example <a> 1 <b>2</b> 3 </a> gives "1  3" after Trim.
std::string NodeText(const xmlNode* node) {
    std::string text;
    for (const xmlNode* c = node->children; c; c = c->next)
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
            text += reinterpret_cast<const char*>(c->content);
    return Trim(text);
}

// Joins the namespace URI and the local name with '|', so prefixes do not matter: jin:A and x:A
// bound to the same URI compare equal, and an element without a namespace gives "|A".
std::string QualifiedName(const xmlNode* node) {
    return std::string(node->ns ? reinterpret_cast<const char*>(node->ns->href) : "") + "|" +
           reinterpret_cast<const char*>(node->name);
}

// The first difference between two element trees: names with their namespaces, attributes, texts and
// children in order; empty when they are the same.
std::string Difference(const xmlNode* a, const xmlNode* b, const std::string& path) {
    // Names are compared before the path is extended, so a name mismatch is reported at the
    // parent's path with both qualified names.
    if (QualifiedName(a) != QualifiedName(b))
        return path + ": " + QualifiedName(a) + " / " + QualifiedName(b);
    // Paths in messages use local names only, starting from "" so the root reads "/Root".
    const std::string here = path + "/" + reinterpret_cast<const char*>(a->name);
    // Only the message cuts texts to 80 bytes; the comparison itself uses the full trimmed text.
    if (NodeText(a) != NodeText(b))
        return here + ": \"" + NodeText(a).substr(0, 80) + "\" / \"" + NodeText(b).substr(0, 80) + "\"";
    // Attributes are walked in pairs in document order, so the same attributes in another order
    // count as a difference. The loop runs while either list has items, and a list that ends first
    // means the counts differ. Attribute namespaces are not compared, only names and values.
    for (const xmlAttr *x = a->properties, *y = b->properties; x || y;
         x = x ? x->next : x, y = y ? y->next : y) {
        if (!x || !y)
            return here + ": different attributes";
        // xmlNodeGetContent returns a newly allocated copy of the attribute value. Both copies are
        // freed before the result is used, so the early return cannot leak them.
        xmlChar* vx = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(x));
        xmlChar* vy = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(y));
        const bool same = xmlStrEqual(x->name, y->name) && xmlStrEqual(vx, vy);
        xmlFree(vx);
        xmlFree(vy);
        if (!same)
            return here + ": attribute " + reinterpret_cast<const char*>(x->name);
    }
    // Skips text, comment and other non-element siblings, so only element children are compared,
    // pairwise and in order.
    const auto next = [](const xmlNode* n) {
        while (n && n->type != XML_ELEMENT_NODE)
            n = n->next;
        return n;
    };
    const xmlNode* x = next(a->children);
    const xmlNode* y = next(b->children);
    // Recursion stops at the first child pair that differs, so one call reports at most one
    // difference.
    for (; x && y; x = next(x->next), y = next(y->next))
        if (std::string d = Difference(x, y, here); !d.empty())
            return d;
    // After the common run of children, a leftover element on either side means one tree has more;
    // the message names the first extra child.
    if (x || y)
        return here + ": " + (x ? "the first has more, from " : "the second has more, from ") +
               reinterpret_cast<const char*>((x ? x : y)->name);
    return {};
}

// Returns "not parsed" when either text fails to parse, so a parse failure can never yield the
// empty string that callers take as equal.
std::string StructureDifference(const std::string& first, const std::string& second) {
    const TDoc a = Parse(first);
    const TDoc b = Parse(second);
    if (!a || !b)
        return "not parsed";
    return Difference(xmlDocGetRootElement(a.get()), xmlDocGetRootElement(b.get()), "");
}

// Templates are loaded from kData. A refusal gives nullopt with the reason in error.
std::optional<TXmlImport> Import(const std::string& text, std::string& error) {
    return ReadXmlStatement(text, TemplateFolderLoader(kData), error);
}

// Joins the import's report lines, each followed by a newline. The text is empty when nothing was
// reported, which the round-trip tests require.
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
    // The reader must recognise the same version and variant that the writer used.
    EXPECT_EQ(imported->Version, c.Version);
    EXPECT_EQ(imported->Variant, c.Variant);
    EXPECT_TRUE(imported->Report.empty()) << ReportOf(*imported);
    // The second export takes attachments from the folder it is given. The imported attachments
    // are therefore saved into a fresh temporary folder, and that folder is passed instead of
    // kExamples.
    TTempFolder folder;
    ASSERT_TRUE(SaveImportedAttachments(*imported, folder.Root(), error)) << error;
    // Written with the kind the reader found rather than c.Kind, so detecting the kind is part of
    // the round trip.
    const std::string second =
        WriteXml(imported->Workbook, imported->StatementKind, c.Variant, folder.Root(), c.Version);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(StructureDifference(first, second), "");
}

// Crosses the twelve example entries with every schema version and keeps only the pairs the
// version publishes. A variant that no version publishes yields no case.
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
                             // Test names may hold only letters, digits and underscores, so '-' in
                             // a version name becomes '_'. For example, variant 100 with version
                             // 1-2 gives Variant100_1_2.
                             return "Variant" + std::to_string(info.param.Variant) + "_" +
                                    ReplaceAll(info.param.Version, "-", "_");
                         });

// The example of other entities written in a version, as a filing of that version.
std::string ExampleFiling(const char* version, int variant = 100) {
    // Every call uses kind "1" and przyklad1.spfg1; only the version and the variant differ.
    const TCase c{variant, "1", "przyklad1.spfg1", version};
    return WriteXml(LoadExample(c), c.Kind, c.Variant, kExamples, c.Version);
}

// The text with the first amount of the element's own (KwotaA) replaced.
std::string WithAmount(std::string text, const std::string& element, const std::string& amount) {
    // Replaces the first KwotaA that follows the element's opening tag, whichever element that
    // KwotaA belongs to. For example, WithAmount(f, "jin:Aktywa_A_I_1", "12,50") rewrites the text
    // between the next <dtsf:KwotaA> and its closing tag.
    const std::size_t at = text.find("<" + element + ">");
    const std::size_t open = text.find("<dtsf:KwotaA>", at);
    const std::size_t close = text.find("</dtsf:KwotaA>", open);
    EXPECT_NE(at, std::string::npos) << element;
    // A missing element records a failure and returns the text unchanged. In
    // WhatCannotBePlacedIsListedItemByItem, the ASSERT_NE against the untouched filing then stops
    // that case.
    if (at == std::string::npos)
        return text;
    const std::size_t start = open + std::string("<dtsf:KwotaA>").size();
    return text.replace(start, close - start, amount);
}

// What a filing holds that has no place in the statement is each listed, with the line it stands on
// and its amounts, and everything else still arrives.
TEST(XmlImport, WhatCannotBePlacedIsListedItemByItem) {
    // Every case is a text edit of this one 1-0 filing. ReplaceAll changes every occurrence of its
    // anchor, not just the first.
    const std::string filing = ExampleFiling("1-0");
    // Name goes into SCOPED_TRACE, and Expected is a piece of text that must occur in the import
    // report.
    const struct {
        const char* Name;
        std::string Text;
        const char* Expected;
    } cases[] = {
        {"position unknown to the template",
         ReplaceAll(
             filing, "<jin:Aktywa_A_I>",
             "<jin:Aktywa_A_X><dtsf:KwotaA>5.00</dtsf:KwotaA><dtsf:KwotaB>6.00</dtsf:KwotaB></jin:Aktywa_A_X>"
             "<jin:Aktywa_A_I>"),
         "Aktywa_A_X (linia "},
        {"its amounts named",
         ReplaceAll(filing, "<jin:Aktywa_A_I>",
                    "<jin:Aktywa_A_X><dtsf:KwotaA>5.00</dtsf:KwotaA></jin:Aktywa_A_X><jin:Aktywa_A_I>"),
         "KwotaA 5.00"},
        {"position filed twice",
         ReplaceAll(filing, "<jin:Aktywa_A_I_1>",
                    "<jin:Aktywa_A_I_1><dtsf:KwotaA>7.00</dtsf:KwotaA><dtsf:KwotaB>8.00</dtsf:KwotaB>"
                    "</jin:Aktywa_A_I_1><jin:Aktywa_A_I_1>"),
         "Nie przeniesiono elementu Aktywa_A_I_1 (linia "},
        {"second method of the income statement",
         ReplaceAll(filing, "</jin:RZiSPor>",
                    "</jin:RZiSPor><jin:RZiSKalk><jin:A><dtsf:KwotaA>9.00</dtsf:KwotaA>"
                    "<dtsf:KwotaB>0.00</dtsf:KwotaB></jin:A></jin:RZiSKalk>"),
         "Nie przeniesiono elementu RZiSKalk (linia "},
        {"second method of the cash flows",
         ReplaceAll(filing, "</jin:PrzeplywyPosr>", "</jin:PrzeplywyPosr><jin:PrzeplywyBezp/>"),
         "Nie przeniesiono elementu PrzeplywyBezp (linia "},
        {"introduction item", ReplaceAll(filing, "<P_3>", "<P_99>tekst spoza struktury</P_99><P_3>"),
         "P_99 (linia "},
        {"item of the entity's name", ReplaceAll(filing, "</P_1A>", "<Dodatek>x</Dodatek></P_1A>"),
         "Nie przeniesiono elementu Dodatek (linia "},
        {"header item", ReplaceAll(filing, "</Naglowek>", "<Inny>x</Inny></Naglowek>"), "Inny"},
        {"item of the period covered", ReplaceAll(filing, "</P_3>", "<Dodatek>x</Dodatek></P_3>"),
         ") w części P_3: \"x\""},
        {"date that cannot be read",
         ReplaceAll(filing, "<dtsf:DataDo>2025-12-31</dtsf:DataDo>", "<dtsf:DataDo>31.12.2025</dtsf:DataDo>"),
         ") w części P_3: \"31.12.2025\""},
        {"item of the going-concern answers", ReplaceAll(filing, "</P_5>", "<P_5D>x</P_5D></P_5>"),
         ") w części P_5: \"x\""},
        {"item of an attachment",
         ReplaceAll(filing, "</DodatkoweInformacjeIObjasnienia>",
                    "<Uwagi>x</Uwagi></DodatkoweInformacjeIObjasnienia>"),
         ") w części DodatkoweInformacjeIObjasnienia: \"x\""},
        {"amount that is not one", WithAmount(filing, "jin:Aktywa_A_I_1", "12,50"),
         "nie jest prawidłową kwotą"},
        {"amount finer than grosze", WithAmount(filing, "jin:Aktywa_A_I_1", "12.345"),
         "zaokrąglono do 12,35: sprawozdanie podaje kwoty w złotych z groszami"},
        {"fraction of a thousand", WithAmount(ExampleFiling("1-0", 200), "jin:Aktywa_A_I_1", "20.5"),
         "zaokrąglono do 21: sprawozdanie podaje kwoty w pełnych tysiącach złotych"},
        {"total that its parts do not give", WithAmount(filing, "jin:Aktywa_A", "1.00"), "z formuły wynika"},
        {"attachment that cannot be decoded", ReplaceAll(filing, "<dtsf:Zawartosc>", "<dtsf:Zawartosc>!!"),
         "Nie odczytano załącznika"},
        {"statement part of another form", ReplaceAll(filing, "</Bilans>", "</Bilans><BilansJednostkaMala/>"),
         "BilansJednostkaMala"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A case whose anchor is absent would leave the filing unchanged and test nothing, so it
        // stops here.
        ASSERT_NE(c.Text, filing);
        std::string error;
        const std::optional<TXmlImport> imported = Import(c.Text, error);
        // Each edited filing must still import; what cannot be placed goes into the report instead
        // of causing a refusal.
        ASSERT_TRUE(imported) << error;
        const std::string report = ReportOf(*imported);
        // For example, "amount finer than grosze" writes 12.345 and expects the report to say it
        // was rounded to 12,35. In the variant 200 filing, 20.5 is expected to be rounded to 21.
        EXPECT_NE(report.find(c.Expected), std::string::npos) << report;
        // The same text must appear in XmlImportReportText as well as in the raw Report lines.
        EXPECT_NE(XmlImportReportText(*imported).find(c.Expected), std::string::npos);
    }
}

// A file that is no statement gets one message, and nothing is read from outside the file.
TEST(XmlImport, WhatIsNoStatementIsRefusedWithOneMessage) {
    const std::string filing = ExampleFiling("1-2");
    // Seven inputs: empty text, text that is not XML, another form's root, an unknown
    // wersjaSchemy, a changed statement namespace, a body preceded by a DOCTYPE declaring an
    // external SYSTEM entity, and a filing cut in half. The DOCTYPE case drops the filing's XML
    // declaration so that the declaration comes first.
    const std::string cases[] = {
        "",
        "nie jest to XML",
        "<JPK xmlns=\"http://jpk.mf.gov.pl/wzor/2022/02/17/02171/\"><Naglowek/></JPK>",
        ReplaceAll(filing, "wersjaSchemy=\"1-2\"", "wersjaSchemy=\"9-9\""),
        ReplaceAll(filing, "DefinicjeTypySprawozdaniaFinansowe/2018/07/09/JednostkaInnaWZlotych",
                   "DefinicjeTypySprawozdaniaFinansowe/2018/07/09/Inny"),
        "<!DOCTYPE x [<!ENTITY e SYSTEM \"http://example.com/\">]>" +
            filing.substr(filing.find("<JednostkaInna")),
        filing.substr(0, filing.size() / 2),
    };
    for (const std::string& text : cases) {
        std::string error;
        EXPECT_FALSE(Import(text, error)) << text.substr(0, 60);
        // rfind with position 0 is a prefix test: error must begin with kNotAStatementMessage, and
        // further text may follow it.
        EXPECT_EQ(error.rfind(kNotAStatementMessage, 0), 0u) << error;
    }
}

// The signed forms: the statement inside a signed container, as its content or in base64, and a
// statement that carries its signature inside, read as the unsigned statement (nothing is signed here).
TEST(XmlImport, SignedFilesAreReadLikeTheUnsignedOne) {
    for (const char* version : {"1-3", "w2"}) {
        SCOPED_TRACE(version);
        const std::string filing = ExampleFiling(version);
        // The filing without its XML declaration, so it can sit inside another element.
        const std::string body = filing.substr(filing.find("?>") + 2);
        // The signature parts the reader has to step over: SignedInfo referencing Object-1,
        // SignatureValue, KeyInfo with a certificate, and a XAdES properties object.
        const std::string signature =
            "<ds:SignedInfo><ds:CanonicalizationMethod "
            "Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
            "<ds:Reference URI=\"#Object-1\"><ds:DigestValue>AAAA</ds:DigestValue></ds:Reference>"
            "</ds:SignedInfo><ds:SignatureValue>AAAA</ds:SignatureValue>"
            "<ds:KeyInfo><ds:X509Data><ds:X509Certificate>AAAA</ds:X509Certificate></ds:X509Data></"
            "ds:KeyInfo>"
            "<ds:Object><xades:QualifyingProperties xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\" "
            "Target=\"#Signature-1\"><xades:SignedProperties Id=\"SignedProperties-1\"/>"
            "</xades:QualifyingProperties></ds:Object>";
        // An XML declaration with CRLF, then a ds:Signature root, which wraps the statement in the
        // first two forms.
        const std::string open = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ds:Signature "
                                 "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"Signature-1\">";
        std::string base64;
        {
            // Standard base64 of the whole filing, declaration included. Each 3 bytes become 4
            // characters, and a final short group is padded with '='.
            static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            for (std::size_t i = 0; i < filing.size(); i += 3) {
                // Packs up to three bytes into 24 bits, first byte highest; bytes past the end
                // stay zero.
                unsigned v = static_cast<unsigned char>(filing[i]) << 16;
                if (i + 1 < filing.size())
                    v |= static_cast<unsigned char>(filing[i + 1]) << 8;
                if (i + 2 < filing.size())
                    v |= static_cast<unsigned char>(filing[i + 2]);
                base64 += alphabet[v >> 18];
                base64 += alphabet[(v >> 12) & 63];
                // With one byte left, the last two characters are '='; with two bytes left, only
                // the last one is.
                base64 += i + 1 < filing.size() ? alphabet[(v >> 6) & 63] : '=';
                base64 += i + 2 < filing.size() ? alphabet[v & 63] : '=';
                // True for the groups starting at bytes 54, 111, 168 and so on, the 19th group of
                // each line. So a CRLF follows every 57 bytes, giving lines of 76 characters.
                if (i % 57 == 54)
                    base64 += "\r\n";
            }
        }
        // The root's closing tag: the text from the last "</" to the end. The third form inserts
        // the signature just before it.
        const std::string closing = filing.substr(filing.rfind("</"));
        // Three forms: the statement as XML content of Object-1; the statement in base64 inside
        // Object-1 with the xmldsig base64 Encoding; and the statement carrying a ds:Signature as
        // its last child.
        const std::string forms[] = {
            open + signature + "<ds:Object Id=\"Object-1\">" + body + "</ds:Object></ds:Signature>",
            open + signature +
                "<ds:Object Id=\"Object-1\" MimeType=\"text/xml\" "
                "Encoding=\"http://www.w3.org/2000/09/xmldsig#base64\">" +
                base64 + "</ds:Object></ds:Signature>",
            filing.substr(0, filing.rfind("</")) +
                "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">" + signature +
                "</ds:Signature>" + closing,
        };
        std::string error;
        // The plain filing is imported first and serves as the reference for Data.
        const std::optional<TXmlImport> unsigned_ = Import(filing, error);
        ASSERT_TRUE(unsigned_) << error;
        for (const std::string& signedText : forms) {
            std::optional<TXmlImport> imported = Import(signedText, error);
            ASSERT_TRUE(imported) << error;
            EXPECT_EQ(imported->Version, version);
            EXPECT_TRUE(imported->Report.empty()) << ReportOf(*imported);
            // Filing data must equal the plain import's. The workbook is compared by writing it
            // again and diffing against the plain filing, using kind "1" and variant 100 as
            // ExampleFiling does.
            EXPECT_EQ(imported->Data, unsigned_->Data);
            TTempFolder folder;
            ASSERT_TRUE(SaveImportedAttachments(*imported, folder.Root(), error)) << error;
            EXPECT_EQ(
                StructureDifference(filing, WriteXml(imported->Workbook, "1", 100, folder.Root(), version)),
                "");
        }
    }
}

// The figures of every statement of a filing, by the path of local names (namespaces differ between
// versions): position, amount element, value.
void Figures(const xmlNode* node, const std::string& path, std::map<std::string, std::string>& out) {
    // Recurses through element children, extending the path with local names. An amount element
    // (KwotaA, KwotaB, KwotaB1, RB, RP or KwotaC) is recorded only when its sole child is a
    // nonempty text node; otherwise it is searched like any other element. Equal paths overwrite
    // each other, so the last value wins.
    for (const xmlNode* c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        const std::string name = reinterpret_cast<const char*>(c->name);
        const std::string here = path + "/" + name;
        if (name == "KwotaA" || name == "KwotaB" || name == "KwotaB1" || name == "RB" || name == "RP" ||
            name == "KwotaC")
            if (!NodeText(c).empty() && !c->children->next && c->children->type == XML_TEXT_NODE) {
                out[here] = NodeText(c);
                continue;
            }
        Figures(c, here, out);
    }
}

// Keys start at the statement part's name. Naglowek and parts whose names begin with Wprowadzenie
// are skipped. A parse failure is recorded and gives an empty map.
std::map<std::string, std::string> StatementFigures(const std::string& text) {
    std::map<std::string, std::string> figures;
    const TDoc doc = Parse(text);
    EXPECT_TRUE(doc);
    if (!doc)
        return figures;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    // Under a Dokument wrapper, root becomes the last element child of TrescDokumentu, so the
    // paths start at the statement inside.
    if (std::string(reinterpret_cast<const char*>(root->name)) == "Dokument")
        for (const xmlNode* c = root->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE &&
                std::string(reinterpret_cast<const char*>(c->name)) == "TrescDokumentu")
                for (const xmlNode* s = c->children; s; s = s->next)
                    if (s->type == XML_ELEMENT_NODE)
                        root = s;
    for (const xmlNode* part = root->children; part; part = part->next)
        if (part->type == XML_ELEMENT_NODE &&
            std::string(reinterpret_cast<const char*>(part->name)) != "Naglowek" &&
            std::string(reinterpret_cast<const char*>(part->name)).rfind("Wprowadzenie", 0) != 0)
            Figures(part, reinterpret_cast<const char*>(part->name), figures);
    return figures;
}

// A filing of 1-3 read and written in wariant 2, the version of the next year: the change of version
// is reported item by item, and every figure of the statements arrives where it stood.
TEST(XmlImport, AFiling13WrittenInWariant2KeepsEveryAmount) {
    const std::string filing = ExampleFiling("1-3");
    std::string error;
    std::optional<TXmlImport> imported = Import(filing, error);
    ASSERT_TRUE(imported) << error;
    ASSERT_EQ(imported->Version, "1-3");
    // Migrates the imported workbook in place to w2. The report text must mention the old version,
    // wariant 2 and each listed subject.
    const TMigrationReport report = MigrateStructure(imported->Workbook, "1", "w2", kData);
    const std::string text = MigrationReportText(report);
    for (const char* expected : {"1-3", "wariant 2", "forma prawna", "zatrudnienie", "badania", "Poczta"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(StatementStructureVersion(imported->Workbook), "w2");
    TTempFolder folder;
    ASSERT_TRUE(SaveImportedAttachments(*imported, folder.Root(), error)) << error;
    // Written as w2 with kind "1" and variant 100, matching the 1-3 example.
    const std::string next = WriteXml(imported->Workbook, "1", 100, folder.Root(), "w2");
    ASSERT_FALSE(next.empty());
    const auto before = StatementFigures(filing);
    const auto after = StatementFigures(next);
    // Requiring more than 100 figures keeps the comparison from passing because StatementFigures
    // found nothing.
    ASSERT_GT(before.size(), 100u);
    // Every figure of the 1-3 filing must sit at the same local-name path with the same value in
    // w2. The size check after the loop then rules out any figures w2 gained.
    for (const auto& [path, value] : before) {
        const auto found = after.find(path);
        if (found == after.end())
            ADD_FAILURE() << path << " " << value << " is missing from wariant 2";
        else
            EXPECT_EQ(found->second, value) << path;
    }
    EXPECT_EQ(after.size(), before.size());
}

// An imported statement is checked as any other: a filing whose parts do not give its totals shows the
// gap in the import's report and in the checks (assets against liabilities).
TEST(XmlImport, ChecksRunOnAnImportedStatementAndShowItsGaps) {
    const std::string filing = ExampleFiling("1-2");
    std::string error;
    const std::optional<TXmlImport> sound = Import(filing, error);
    ASSERT_TRUE(sound) << error;
    TCheckOptions options;
    // FilingData is off, so only the statement itself is checked, and the unedited filing must
    // give no errors.
    options.FilingData = false;
    EXPECT_EQ(CountErrors(CheckStatement(sound->Workbook, sound->StatementKind, options)), 0);

    // Writing 123456.78 into the first amount of Aktywa_A_I_1 breaks the totals above it. The
    // report must then contain "(Aktywa)", and the checks must raise an Error under rule "bilans".
    const std::optional<TXmlImport> gap = Import(WithAmount(filing, "jin:Aktywa_A_I_1", "123456.78"), error);
    ASSERT_TRUE(gap) << error;
    EXPECT_NE(ReportOf(*gap).find("(Aktywa)"), std::string::npos) << ReportOf(*gap);
    const std::vector<TCheckFinding> findings = CheckStatement(gap->Workbook, gap->StatementKind, options);
    bool balance = false;
    for (const TCheckFinding& finding : findings)
        balance = balance || (finding.Severity == ECheckSeverity::Error && finding.Rule == "bilans");
    EXPECT_TRUE(balance) << "assets no longer equal liabilities";
}

// The user's detail lines: the statement's row with its position, where it hangs, its name and every
// amount, with the figures of the position it hangs under.
bool IsUserDetail(const std::string& symbol) {
    // The prefix match covers PozycjaUszczegolawiajaca and numbered forms such as
    // PozycjaUszczegolawiajaca_1; the other two symbols must match exactly.
    return symbol.rfind("PozycjaUszczegolawiajaca", 0) == 0 || symbol == "Podpozycja" ||
           symbol == "PozycjaUzytkownika";
}

// Lines follow the order of the sheets given, then row order, so comparing two vectors also
// compares the order of the lines. Column 2 holds each row's symbol and name.
std::vector<std::string> DetailLines(const TWorkbook& wb, const char* const sheets[], std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) {
        const TSheet* sheet = wb.FindSheet(sheets[i]);
        EXPECT_NE(sheet, nullptr) << sheets[i];
        if (!sheet)
            continue;
        // AmountColumns gives the first current-year and previous-year columns and the column
        // count per year. figures lists the current year first, writes '-' for an empty value, and
        // skips cells without properties.
        const TAmountColumns columns = *AmountColumns(sheet->Name, false);
        const auto figures = [&](int row) {
            std::string text;
            for (int year : {columns.Current, columns.Previous})
                for (int k = 0; k < columns.Count; ++k)
                    if (const TCellProps* p = sheet->FindProps(year + k, row))
                        text += " " + (p->Val.empty() ? std::string("-") : p->Val);
            return text;
        };
        for (int row = 0; row < sheet->Rows(); ++row) {
            const TCellProps* p = sheet->FindProps(2, row);
            if (!p || !IsUserDetail(p->JPKsymb.Str()))
                continue;
            std::string path;
            // Builds the symbols of every ancestor from the top down, following ParentRow until it
            // returns a negative row.
            for (int up = ParentRow(*sheet, row); up >= 0; up = ParentRow(*sheet, up))
                path = "/" + sheet->FindProps(2, up)->JPKsymb.Str() + path;
            const int parent = ParentRow(*sheet, row);
            // Each line holds the sheet, the ancestor path, the symbol, the quoted name and the
            // row's amounts, then the parent's amounts, or " brak" when the row has no parent.
            lines.push_back(sheet->Name + path + " " + p->JPKsymb.Str() + " \"" + p->Text1 + "\"" +
                            figures(row) + " | pozycja nadrzędna" +
                            (parent >= 0 ? figures(parent) : std::string(" brak")));
        }
    }
    return lines;
}

// Detail lines added as a user adds them, under groups, under leaves, beside a group's position and
// under another detail line, in the balance sheet, the income statement and the tax note: every
// version that writes them reads them back under the same position, with the same names, amounts and
// order, the sums above unchanged, and writes them again as the same elements.
class XmlDetailLinesTest : public ::testing::TestWithParam<int> {};

TEST_P(XmlDetailLinesTest, AddedByTheUserComeBackUnderTheirPositions) {
    const TCase example{GetParam(), "1", "przyklad1.spfg1", ""};
    TTestWorkbook t;
    t.Book = LoadExample(example);
    TWorkbook& wb = t.Book;
    // Totals are settled before any row is added, so each later recalculation starts from stable
    // sums.
    t.Recalculator.RecalculateUntilStable();
    TScriptedRowDialogs dialogs;
    TUndoList undo;
    // AddRow asks its placement question through dialogs, which answers from the Places queue.
    TRowOperations rows{wb, t.Prompts, dialogs, t.Recalculator, undo};

    // After is the row the new line follows, and Below is the symbol that row must hold. Child and
    // Sum are the placement answers, and Amount is typed into Column.
    struct TAdded {
        const char* Sheet;
        int After;
        const char* Below; // the position the line is placed against, as the template has it
        bool Child;
        bool Sum; // "dodawany wiersz wchodzi w zakres sumowania"
        const char* Name;
        int Column;
        const char* Amount;
    };
    // From the bottom of each sheet up, so that each row stays where the list says.
    const TAdded added[] = {
        {"Aktywa", 13, "Aktywa_A_II_1_A", false, true, "– w tym budynek biurowy", 4, "1000,00"},
        {"Aktywa", 12, "Aktywa_A_II_1", true, true, "– w tym grunty & działki", 4, "234,56"},
        {"Aktywa", 7, "Aktywa_A_I_1", true, true, "– w tym projekt B+R", 4, "50,00"},
        {"Pasywa", 26, "Pasywa_B_II", true, false, "– w tym kredyt inwestycyjny", 4, "250,00"},
        {"Pasywa", 18, "Pasywa_B_I", true, true, "Rezerwa na naprawy gwarancyjne", 5, "700,00"},
        {"RZiS_p", 27, "D_IV", false, true, "Odszkodowania <od ubezpieczyciela>", 4, "420,10"},
        {"RZiS_p", 20, "B_VII", true, true, "– w tym podróże służbowe", 4, "300,00"},
        {"RZiS_p", 21, "PozycjaUszczegolawiajaca", false, true, "– w tym szkolenia", 5, "125,00"},
        {"RZiS_p", 21, "PozycjaUszczegolawiajaca", true, true, "– w tym zagraniczne", 4, "80,00"},
        {"ark_podatk", 8, "P_ID_2", true, true, "Dywidendy zwolnione", 5, "900,00"},
        {"ark_podatk", 9, "PozycjaUzytkownika", false, true, "Zwrot podatku", 6, "15,00"},
    };
    // The two RZiS_p entries at row 21 target the detail line that the entry after row 20 has just
    // added, which the check on Below confirms.
    for (const TAdded& a : added) {
        SCOPED_TRACE(std::string(a.Sheet) + " " + a.Name);
        TSheet& sheet = *wb.FindSheet(a.Sheet);
        // Stops at once when a row no longer holds the expected symbol, since every later entry
        // counts on these row numbers.
        ASSERT_EQ(sheet.FindProps(2, a.After)->JPKsymb, a.Below);
        // No placement answer is queued for child lines on ark_podatk; every other addition queues
        // one TNewRowPlace.
        if (std::string_view(a.Sheet) != "ark_podatk" || !a.Child)
            dialogs.Places.push_back(TNewRowPlace{a.Child, a.Sum});
        const int row = rows.AddRow(a.Sheet, a.After);
        // The new row must lie below After and carry a user-detail symbol.
        ASSERT_GT(row, a.After);
        ASSERT_TRUE(IsUserDetail(sheet.FindProps(2, row)->JPKsymb.Str()))
            << sheet.FindProps(2, row)->JPKsymb.Str();
        // The name goes into Text1, which DetailLines reads, and into the cell's displayed text.
        sheet.Props(2, row).Text1 = a.Name;
        sheet.Cell(2, row).Text = a.Name;
        // Typed through CommitTypedText with the cell's current text as the old value, so the edit
        // goes through undo and the recalculator like a user's entry.
        const TCellEditResult typed = CommitTypedText(
            wb, sheet, a.Column, row, sheet.Cell(a.Column, row).Text, a.Amount, undo, t.Recalculator);
        ASSERT_TRUE(typed.Changed) << typed.Refusal;
        t.Recalculator.RecalculateUntilStable();
    }
    // None of the additions or edits may have raised a prompt.
    EXPECT_TRUE(t.Prompts.Log.empty());
    const char* const sheets[] = {"Aktywa", "Pasywa", "RZiS_p", "ark_podatk"};
    const std::vector<std::string> expected = DetailLines(wb, sheets, std::size(sheets));
    // The example's own line of the tax note and the ten added.
    ASSERT_EQ(expected.size(), std::size(added) + 1) << ::testing::PrintToString(expected);

    for (const TSchemaVersion& version : SchemaVersions()) {
        if (!VersionPublishes(version, example.Variant))
            continue;
        SCOPED_TRACE(version.Name);
        const std::string first = WriteXml(wb, example.Kind, example.Variant, kExamples, version.Name);
        ASSERT_FALSE(first.empty());
        // The written text must contain each kind of detail element. It must also contain the name
        // with '<' escaped as &lt;.
        for (const char* element : {"PozycjaUszczegolawiajaca>", "PozycjaUszczegolawiajaca_1>",
                                    "PozycjaUszczegolawiajaca_2>", "Podpozycja>", "Odszkodowania &lt;od"})
            EXPECT_NE(first.find(element), std::string::npos) << element;
        std::string error;
        std::optional<TXmlImport> imported = Import(first, error);
        ASSERT_TRUE(imported) << error;
        EXPECT_TRUE(imported->Report.empty()) << ReportOf(*imported);
        // After import, the detail lines must match exactly: positions, names, amounts, parents'
        // figures and order.
        EXPECT_EQ(DetailLines(imported->Workbook, sheets, std::size(sheets)), expected);
        TTempFolder folder;
        ASSERT_TRUE(SaveImportedAttachments(*imported, folder.Root(), error)) << error;
        const std::string second = WriteXml(imported->Workbook, imported->StatementKind, example.Variant,
                                            folder.Root(), version.Name);
        // Writing the imported workbook again must give the same elements and values as the first
        // filing of this version.
        EXPECT_EQ(StructureDifference(first, second), "");
    }
}

// In złote and in thousands.
INSTANTIATE_TEST_SUITE_P(BothUnits, XmlDetailLinesTest, ::testing::Values(100, 200),
                         [](const auto& info) { return "Variant" + std::to_string(info.param); });

} // namespace
} // namespace bilvor
