/*
 * Tests ReadXmlDocument, which parses a whole UTF-8 text into a tree of TXmlElement with resolved
 * namespaces, decoded references and source line numbers, or fails with an error message. The
 * tests cover well-formedness and self-containment failures, the depth, size and element-count
 * bounds in TXmlLimits, and DecodeBase64 with its output limit.
 */
#include "editor/esprawozdanie/XmlTree.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

TEST(XmlTree, NamesResolveAgainstTheDeclarationsInForceAndReferencesAreReplaced) {
    // The BOM, the declaration and the comment before the root are all skipped. In Item's text the
    // entities, the two character references and the CDATA section are decoded into one string,
    // and the CDATA is kept literally.
    const std::string text =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!-- komentarz --><a:Root xmlns:a=\"urn:a\" xmlns=\"urn:d\">\n"
        "  <Item kod=\"x &amp; y\">Zażółć &lt;gęślą&gt; &#x4A;&#97;<![CDATA[<nie>]]></Item>\n"
        "  <b:Inner xmlns:b=\"urn:b\"><Deep/></b:Inner>\n"
        "  <a:Last/>\n"
        "</a:Root>";
    std::string error;
    const auto root = ReadXmlDocument(text, error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->LocalName, "Root");
    EXPECT_EQ(root->Namespace, "urn:a");
    ASSERT_EQ(root->Children.size(), 3u);
    const TXmlElement& item = root->Children[0];
    // Item has no prefix, so it takes the default namespace declared on the root.
    EXPECT_EQ(item.Namespace, "urn:d");
    EXPECT_EQ(item.Attribute("kod"), "x & y");
    EXPECT_EQ(item.Text, "Zażółć <gęślą> Ja<nie>");
    // Lines count from 1, and the BOM and declaration share the first line.
    EXPECT_EQ(item.Line, 3);
    // Child looks an element up by local name, so no prefix is given.
    const TXmlElement* inner = root->Child("Inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->Namespace, "urn:b");
    ASSERT_EQ(inner->Children.size(), 1u);
    EXPECT_EQ(inner->Children[0].Namespace, "urn:d") << "the default namespace reaches inside";
    EXPECT_EQ(root->Children[2].Namespace, "urn:a");
}

// Everything that is not a plain, self-contained UTF-8 document is refused with the line it stands on.
TEST(XmlTree, RefusesWhatIsNotASelfContainedWellFormedDocument) {
    // Only a fragment of each error is checked, such as "DTD" for any doctype or the line number
    // for a misplaced one.
    const struct {
        const char* Name;
        std::string Text;
        const char* Expected;
    } cases[] = {
        {"external entity", "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>", "DTD"},
        {"doctype inside", "<a>\n<!DOCTYPE a></a>", "linia 2"},
        {"unknown entity", "<a>&nbsp;</a>", "&nbsp;"},
        {"mismatched end", "<a><b></a></b>", "nie pasuje"},
        {"unclosed", "<a><b></b>", "niezakończony element a"},
        {"undeclared prefix", "<x:a/>", "prefiks"},
        {"text after root", "<a/>tekst", "po zakończeniu"},
        {"two roots", "<a/><b/>", "po zakończeniu"},
        {"other encoding", "<?xml version=\"1.0\" encoding=\"windows-1250\"?><a/>", "windows-1250"},
        {"utf-16", std::string("\xFF\xFE<\0a\0/\0>\0", 10), "UTF-16"},
        {"broken utf-8", "<a>\xC5</a>", "UTF-8"},
        {"control character", std::string("<a>\x01</a>"), "niedozwolony"},
        {"reference to a control character", "<a>&#1;</a>", "niedozwolonego"},
        {"duplicate attribute", "<a x=\"1\" x=\"2\"/>", "powtórzony"},
        {"unquoted attribute", "<a x=1/>", "cudzysłowie"},
        {"empty", "", "brak elementu"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadXmlDocument(c.Text, error)) << c.Name;
        EXPECT_NE(error.find(c.Expected), std::string::npos) << c.Name << ": " << error;
    }
}

TEST(XmlTree, LimitsBoundDepthSizeAndElementCount) {
    TXmlLimits limits;
    limits.MaxDepth = 50;
    std::string deep;
    for (int i = 0; i < 51; ++i)
        deep += "<a>";
    for (int i = 0; i < 51; ++i)
        deep += "</a>";
    std::string error;
    // MaxDepth 50 refuses 51 nested elements.
    EXPECT_FALSE(ReadXmlDocument(deep, error, limits));
    EXPECT_NE(error.find("zagnieżdżone"), std::string::npos) << error;
    // One level less is read, and a document far deeper than the program's stack would allow does not
    // crash the reader.
    EXPECT_TRUE(ReadXmlDocument(deep.substr(3, deep.size() - 7), error, limits)) << error;
    std::string veryDeep;
    for (int i = 0; i < 200000; ++i)
        veryDeep += "<a>";
    // 200000 unclosed opening tags under the default limits must end in a refusal rather than a
    // crash.
    EXPECT_FALSE(ReadXmlDocument(veryDeep, error));

    limits = {};
    limits.MaxBytes = 10;
    // The 17-byte text is over MaxBytes 10.
    EXPECT_FALSE(ReadXmlDocument("<a>0123456789</a>", error, limits));
    limits = {};
    limits.MaxElements = 3;
    // MaxElements counts the root: root plus three children is 4 and refused, root plus two is 3
    // and read.
    EXPECT_FALSE(ReadXmlDocument("<a><b/><b/><b/></a>", error, limits));
    EXPECT_TRUE(ReadXmlDocument("<a><b/><b/></a>", error, limits)) << error;
    // By default, a file of a few megabytes of empty elements is refused before it fills the memory.
    std::string many = "<a>";
    // One million empty children with the default limits must be refused with the element-count
    // message.
    for (int i = 0; i < 1'000'000; ++i)
        many += "<b/>";
    many += "</a>";
    EXPECT_FALSE(ReadXmlDocument(many, error));
    EXPECT_NE(error.find("zbyt wiele elementów"), std::string::npos) << error;
}

TEST(XmlTree, Base64DecodesWithinItsLimit) {
    // Whitespace and line breaks between groups are skipped, and the limit bounds the decoded
    // bytes, so "TWFu" with its 3 bytes fails a limit of 2. Padding inside a group, a short group,
    // a foreign character and triple padding are all refused.
    EXPECT_EQ(DecodeBase64("WmHFvMOzxYLEhw==", 100), "Zażółć");
    EXPECT_EQ(DecodeBase64("  TWFu\r\n TWE=\n", 100), "ManMa");
    EXPECT_EQ(DecodeBase64("", 100), "");
    EXPECT_FALSE(DecodeBase64("TWFu", 2)) << "over the limit";
    EXPECT_FALSE(DecodeBase64("TW=u", 100)) << "data after padding";
    EXPECT_FALSE(DecodeBase64("TWF", 100)) << "an incomplete group";
    EXPECT_FALSE(DecodeBase64("TW!u", 100)) << "outside the alphabet";
    EXPECT_FALSE(DecodeBase64("T===", 100)) << "too much padding";
}

} // namespace
} // namespace bilvor
