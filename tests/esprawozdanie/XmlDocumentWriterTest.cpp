/*
 * Tests the XML writer for schema version "1-0", together with CutXmlText and the schema-variant
 * lookups. SetUp builds one valid TExportInput and each test changes a field of it before writing.
 * That input holds general data whose company name contains XML special characters, address
 * fields, four policies, an attachment file in a temporary folder and small position lists. Text()
 * renders the whole file and expects success, while Inside() slices the trimmed lines of one
 * element out of Write().Lines. A failure is checked by expecting empty Lines and an expected
 * fragment in one of the Errors.
 */
#include "editor/esprawozdanie/XmlDocumentWriter.h"
#include "editor/base/FileIo.h"
#include "editor/document/GeneralData.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bilvor {
namespace {

std::string Position(const std::string& symbol, int level, const std::string& type,
                     const std::string& a = "1.00", const std::string& b = "2.00",
                     const std::string& description = "Pozycja") {
    return "#kod " + symbol + "\t#lvl " + std::to_string(level) + "\t#opis " + description + "\t#typ " +
           type + "\t#nextSibl none\t#kwota1 " + a + "\t#kwota2 " + b;
}

// Builds an income-tax record with fixed RB and RP amounts. An empty basis makes the writer put a
// dash article, as TaxUserPositionWithoutLegalBasisWritesADashArticleOnly checks.
std::string TaxPosition(const std::string& symbol, int level, const std::string& type,
                        const std::string& basis = "") {
    return "#kod " + symbol + "\t#lvl " + std::to_string(level) + "\t#opis Podatek\t#typ " + type +
           "\t#nextSibl none\t#podstawa " + basis +
           "\t#RBkwotaA 1.00\t#RBkwotaB 0.00\t#RBkwotaC 1.00\t#RPkwotaA 2.00\t#RPkwotaB 0.00\t#RPkwotaC 2.00";
}

class XmlDocumentWriterTest : public ::testing::Test {
protected:
    // The attachment file is written before the input points at it, because the writer reads its
    // bytes and an empty file stops the conversion.
    void SetUp() override {
        WriteFileAtomically(Attachment, "zawartość");
        GeneralData g;
        // The quote, ampersand and both angle brackets let the escaping test show that only & and
        // < are replaced in element text.
        g.Firma = "Firma \"A\" & <B> > C";
        g.RokBiezacy = 2024;
        g.wyborNIPKRS = "KRS";
        g.numerNIPKRS = "0000123456";
        g.DataSporzadzenia = DayNumberFromDate({2025, 3, 31});
        TExportDataSet& d = In.Data;
        // PrepareExportData replaces the whole data set, so the fields below must be set after it
        // or they would be lost.
        d = PrepareExportData(g);
        d.SeatVoivodeship = d.SeatCounty = d.SeatCommune = d.SeatLocality = "x";
        d.Voivodeship = d.County = d.Commune = d.Locality = d.PostOffice = "y";
        d.HouseNumber = "1";
        d.PostCode = "00-001";
        d.PkdLines = {"6920Z - DZIAŁALNOŚĆ"};
        d.JointDataNo = d.GoingConcernYes = d.NoThreatYes = true;
        d.Simplifications = "u";
        d.Policies = {"a", "b", "c", "d"};
        d.Attachments = {{"Opis", Attachment}};
        // Variant 100 is what SchemaVariantOf("1", true) gives, and its report code
        // SprFinJednostkaInnaWZlotych is expected in the first test.
        In.Variant = 100;
        // A detail row sits under the type-"none" group Aktywa_A at level 3 and keeps the jin:
        // prefix. Another sits under the TPozycjaSprawozdania row Aktywa_A_I at level 4 and is
        // written as dtsf:.
        In.Lists.Assets = {Position("Aktywa", 1, "none"),
                           Position("Aktywa_A", 2, "none"),
                           Position("PozycjaUszczegolawiajaca_1", 3, "TKwotyPozycjiSprawozdania"),
                           Position("Aktywa_A_I", 3, "TPozycjaSprawozdania"),
                           Position("PozycjaUszczegolawiajaca", 4, "TKwotyPozycjiSprawozdania"),
                           Position("Aktywa_B", 2, "TPozycjaSprawozdania")};
        In.Lists.Liabilities = {Position("Pasywa", 1, "none")};
        In.Lists.CostOfSales = {Position("A", 1, "TPozycjaSprawozdania")};
        // The two user positions differ only in the legal basis: the empty one yields the dash
        // article, the other is split into Art 12, Ust 4, Pkt 3 and Lit a.
        In.Lists.IncomeTax = {TaxPosition("P_ID_1", 1, "TKwotaOkres"),
                              TaxPosition("P_ID_2", 1, "TPozycjaInformacjiDodatkowej"),
                              TaxPosition("PozycjaUzytkownika", 2, "TPozycjaUzytkownikaInformacjiDodatkowej"),
                              TaxPosition("PozycjaUzytkownika", 2, "TPozycjaUzytkownikaInformacjiDodatkowej",
                                          "art. 12 ust. 4 pkt 3 lit. a")};
    }

    // Writes afresh from In on every call, so a test may change In between calls; version "1-0" is
    // dereferenced unchecked and must exist.
    TXmlResult Write() const { return WriteXmlDocument(In, *FindSchemaVersion("1-0")); }

    std::string Text() const {
        const TXmlResult result = Write();
        // Only the first error is shown, but the bytes are returned anyway so the later
        // expectations still run and report.
        EXPECT_TRUE(result.Ok()) << (result.Errors.empty() ? "" : result.Errors.front());
        return result.FileBytes();
    }

    // The lines between the opening and the closing tag of the first element of that name, trimmed.
    std::vector<std::string> Inside(const std::string& element) const {
        std::vector<std::string> inside;
        bool in = false;
        for (const std::string& line : Write().Lines) {
            // Only leading tabs are stripped, so the comparisons below depend on the writer
            // indenting with tabs.
            const std::string trimmed = line.substr(line.find_first_not_of('\t'));
            // The scan stops at the first closing tag of that name, and the opening tag itself is
            // never pushed because `in` is set only after the push check.
            if (trimmed == "</" + element + ">")
                break;
            if (in)
                inside.push_back(trimmed);
            in = in || trimmed == "<" + element + ">";
        }
        return inside;
    }

    // Folder is declared before Attachment because Attachment's initializer calls Folder.Path and
    // members are initialized in declaration order.
    TTempFolder Folder;
    std::string Attachment = Folder.Path("zalacznik.pdf");
    TExportInput In;
};

TEST_F(XmlDocumentWriterTest, FileIsUtf8WithoutBomWithCrLfLines) {
    const std::string text = Text();
    // rfind with position 0 returns 0 only for a prefix match, so no byte-order mark or blank may
    // stand before the declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<JednostkaInna ", 0), 0u);
    // Equal counts of LF and CR are taken to mean every line ends in CRLF.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
    EXPECT_NE(text.find("\t\t<jin:KodSprawozdania kodSystemowy=\"SFJINZ (1)\" wersjaSchemy=\"1-0E\">"
                        "SprFinJednostkaInnaWZlotych</jin:KodSprawozdania>\r\n"),
              std::string::npos);
    // The attachment's bytes appear as one base64 text, and Nazwa holds only the file name, not
    // its folder.
    EXPECT_NE(text.find("<dtsf:Zawartosc>emF3YXJ0b8WbxIc=</dtsf:Zawartosc>"), std::string::npos);
    EXPECT_NE(text.find("<dtsf:Nazwa>zalacznik.pdf</dtsf:Nazwa>"), std::string::npos);
}

TEST_F(XmlDocumentWriterTest, TextsAreEscapedAndIllegalCharactersDropped) {
    // The literal is split because a hex escape would otherwise swallow the following hex digits,
    // turning "\x01b" into one character. The writer drops 0x01 and 0x1F and keeps the letters,
    // giving "abc".
    In.Data.Policies[0] = "a\x01"
                          "b\x1F"
                          "c";
    const std::string text = Text();
    // The quotes and the > are kept as they are, and only & and < become entities.
    EXPECT_NE(text.find("<dtsf:NazwaFirmy>Firma \"A\" &amp; &lt;B> > C</dtsf:NazwaFirmy>"),
              std::string::npos);
    EXPECT_NE(text.find("<P_7A>abc</P_7A>"), std::string::npos);
}

TEST_F(XmlDocumentWriterTest, AddressWithoutStreetAndFlatWritesTheHouseNumberOnly) {
    // SetUp sets no street or flat number, so neither element may appear and the house number
    // stands alone.
    const std::vector<std::string> address = Inside("dtsf:Adres");
    EXPECT_EQ(std::count_if(address.begin(), address.end(),
                            [](const std::string& l) { return l.find("etd:Ulica") != std::string::npos; }),
              0);
    EXPECT_EQ(std::count_if(address.begin(), address.end(),
                            [](const std::string& l) { return l.find("etd:NrLokalu") != std::string::npos; }),
              0);
    EXPECT_NE(std::find(address.begin(), address.end(), "<etd:NrDomu>1</etd:NrDomu>"), address.end());
}

TEST_F(XmlDocumentWriterTest, LongPolicyTextIsSplitAtTheLineBreakThenAtTheLastBlank) {
    // 98 letters plus CRLF make exactly 100 bytes, and then words fill the text up to 4000 bytes.
    // The first P_7A piece must end right after the line break.
    std::string text(98, 'a');
    text += "\r\n";
    while (text.size() < 4000)
        text += "slowo ";
    text.resize(4000);
    In.Data.Policies[0] = text;
    // A piece that holds a line break is split over two lines of the text.
    std::string joined;
    // Joining Lines with CRLF rebuilds the text, so a piece that spans two output lines compares
    // whole.
    for (const std::string& line : Write().Lines)
        joined += line + "\r\n";
    const std::size_t first = joined.find("<P_7A>");
    const std::size_t firstEnd = joined.find("</P_7A>", first);
    EXPECT_EQ(joined.substr(first + 6, firstEnd - first - 6), text.substr(0, 100));
    const std::string rest = text.substr(100);
    // The rest is 3900 bytes, long enough to need a second cut.
    ASSERT_GT(rest.size(), 3450u);
    // The second piece runs up to and including the last blank at or before index 3448, so no word
    // is broken.
    const std::size_t blank = rest.rfind(' ', 3448);
    const std::size_t second = joined.find("<P_7A>", firstEnd);
    EXPECT_EQ(joined.substr(second + 6, joined.find("</P_7A>", second) - second - 6),
              rest.substr(0, blank + 1));
}

TEST_F(XmlDocumentWriterTest, ThreatDescriptionIsCutAt3490BytesAndNeverInsideACharacter) {
    // 3490 bytes pass unchanged, and 3491 bytes are cut back to 3490.
    In.Data.ThreatDescription = std::string(3490, 'x');
    EXPECT_NE(Text().find("<P_5C>" + std::string(3490, 'x') + "</P_5C>"), std::string::npos);
    In.Data.ThreatDescription = std::string(3491, 'x');
    EXPECT_NE(Text().find("<P_5C>" + std::string(3490, 'x') + "</P_5C>"), std::string::npos);
    // "a" followed by 2000 two-byte "ż" gives 4001 bytes. A cut at 3490 would split a "ż" in half,
    // so the writer keeps 3489 bytes: "a" and 1744 whole letters.
    std::string polish = "a";
    for (int i = 0; i < 2000; ++i)
        polish += "ż";
    In.Data.ThreatDescription = polish;
    EXPECT_NE(Text().find("<P_5C>" + polish.substr(0, 3489) + "</P_5C>"), std::string::npos);
}

// In "abc&amp;d" a 5-byte cut would fall inside the entity at bytes 3 to 7, so it backs off to
// "abc"; 8 bytes fit the entity whole. In "aż" 2 bytes would halve "ż", and a text under the limit
// stays as it is.
TEST(XmlTextCutTest, CutKeepsCharactersAndEntitiesWhole) {
    EXPECT_EQ(CutXmlText("abc&amp;d", 5), "abc");
    EXPECT_EQ(CutXmlText("abc&amp;d", 8), "abc&amp;");
    EXPECT_EQ(CutXmlText("aż", 2), "a");
    EXPECT_EQ(CutXmlText("ab", 5), "ab");
}

TEST_F(XmlDocumentWriterTest, DetailEntriesNeedANameAndTheFirstRowDecides) {
    // The nameless middle entry is dropped while the named ones around it are written. In the
    // second list the nameless first entry suppresses the whole P_8 block, even though a named
    // entry follows it.
    In.Data.Details = {{"Pierwsza", "info"}, {"", "bez nazwy"}, {"Trzecia", ""}};
    std::string text = Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
    EXPECT_NE(text.find("<dtsf:NazwaPozycji>Pierwsza</dtsf:NazwaPozycji>"), std::string::npos);
    EXPECT_NE(text.find("<dtsf:NazwaPozycji>Trzecia</dtsf:NazwaPozycji>"), std::string::npos);
    EXPECT_EQ(text.find("bez nazwy"), std::string::npos);
    In.Data.Details = {{"", "x"}, {"Druga", "y"}};
    EXPECT_EQ(Text().find("<P_8>"), std::string::npos);
}

TEST_F(XmlDocumentWriterTest, DetailPositionTakesTheStructurePrefixOnlyUnderAGroup) {
    const std::vector<std::string> balance = Inside("Bilans");
    // Each position writes KwotaA and KwotaB before its children and its closing tag, and Pasywa
    // follows only after Aktywa is closed.
    const std::vector<std::string> expected = {"<jin:Aktywa>",
                                               "<dtsf:KwotaA>1.00</dtsf:KwotaA>",
                                               "<dtsf:KwotaB>2.00</dtsf:KwotaB>",
                                               "<jin:Aktywa_A>",
                                               "<dtsf:KwotaA>1.00</dtsf:KwotaA>",
                                               "<dtsf:KwotaB>2.00</dtsf:KwotaB>",
                                               "<jin:PozycjaUszczegolawiajaca_1>",
                                               "<dtsf:NazwaPozycji>Pozycja</dtsf:NazwaPozycji>",
                                               "<dtsf:KwotyPozycji>",
                                               "<dtsf:KwotaA>1.00</dtsf:KwotaA>",
                                               "<dtsf:KwotaB>2.00</dtsf:KwotaB>",
                                               "</dtsf:KwotyPozycji>",
                                               "</jin:PozycjaUszczegolawiajaca_1>",
                                               "<jin:Aktywa_A_I>",
                                               "<dtsf:KwotaA>1.00</dtsf:KwotaA>",
                                               "<dtsf:KwotaB>2.00</dtsf:KwotaB>",
                                               "<dtsf:PozycjaUszczegolawiajaca>",
                                               "<dtsf:NazwaPozycji>Pozycja</dtsf:NazwaPozycji>",
                                               "<dtsf:KwotyPozycji>",
                                               "<dtsf:KwotaA>1.00</dtsf:KwotaA>",
                                               "<dtsf:KwotaB>2.00</dtsf:KwotaB>",
                                               "</dtsf:KwotyPozycji>",
                                               "</dtsf:PozycjaUszczegolawiajaca>",
                                               "</jin:Aktywa_A_I>",
                                               "</jin:Aktywa_A>",
                                               "<jin:Aktywa_B>",
                                               "<dtsf:KwotaA>1.00</dtsf:KwotaA>",
                                               "<dtsf:KwotaB>2.00</dtsf:KwotaB>",
                                               "</jin:Aktywa_B>",
                                               "</jin:Aktywa>",
                                               "<jin:Pasywa>",
                                               "<dtsf:KwotaA>1.00</dtsf:KwotaA>",
                                               "<dtsf:KwotaB>2.00</dtsf:KwotaB>",
                                               "</jin:Pasywa>"};
    EXPECT_EQ(balance, expected);
}

TEST_F(XmlDocumentWriterTest, TaxUserPositionWithoutLegalBasisWritesADashArticleOnly) {
    const std::vector<std::string> tax = Inside("InformacjaDodatkowaDotyczacaPodatkuDochodowego");
    // Each expected line is counted within the tax block alone, so the two user positions must
    // each produce exactly one of their articles.
    const auto count = [&](const std::string& text) { return std::count(tax.begin(), tax.end(), text); };
    EXPECT_EQ(count("<dtsf:Art>-</dtsf:Art>"), 1);
    EXPECT_EQ(count("<dtsf:Art>12</dtsf:Art>"), 1);
    EXPECT_EQ(count("<dtsf:Ust>4</dtsf:Ust>"), 1);
    EXPECT_EQ(count("<dtsf:Pkt>3</dtsf:Pkt>"), 1);
    EXPECT_EQ(count("<dtsf:Lit>a</dtsf:Lit>"), 1);
    EXPECT_EQ(count("<dtsf:P_ID_1>"), 1);
    EXPECT_EQ(count("<dtsf:RB>1.00</dtsf:RB>"), 1);
}

TEST_F(XmlDocumentWriterTest, MicroVariantWritesTheAssetsListAndTheAccountDirectly) {
    // In the micro variant 4000 the whole balance comes from Assets, which holds Aktywa and Pasywa
    // at level 1, so the Liabilities row must not appear. Element names take the jmi: prefix, and
    // no income-tax block is written.
    In.Variant = 4000;
    In.Lists.Assets = {Position("Aktywa", 1, "none"), Position("Aktywa_A", 2, "TPozycjaSprawozdania"),
                       Position("Pasywa", 1, "none")};
    In.Lists.Liabilities = {Position("Niewidoczne", 1, "none")};
    const std::vector<std::string> balance = Inside("BilansJednostkaMikro");
    EXPECT_EQ(balance.front(), "<jmi:Aktywa>");
    EXPECT_NE(std::find(balance.begin(), balance.end(), "<jmi:Pasywa>"), balance.end());
    EXPECT_EQ(std::find(balance.begin(), balance.end(), "<jmi:Niewidoczne>"), balance.end());
    EXPECT_EQ(Inside("RZiSJednostkaMikro").front(), "<jmi:A>");
    EXPECT_EQ(Text().find("InformacjaDodatkowaDotyczacaPodatkuDochodowego"), std::string::npos);
}

// Each case spoils its own copy of the fixture input. Any error must leave Lines empty and put a
// matching fragment into Errors.
TEST_F(XmlDocumentWriterTest, BadDataGivesErrorsAndNoText) {
    struct TCase {
        const char* Name;
        void (*Spoil)(TExportInput&);
        const char* Message;
    } cases[] = {
        {"symbol with <", [](TExportInput& in) { in.Lists.Assets[1] = Position("Aktywa<A", 2, "none"); },
         "nie jest prawidłową nazwą elementu XML"},
        {"failed amount", [](TExportInput& in) { in.Lists.Assets[1] = Position("Aktywa_A", 2, "none", "–"); },
         "nie jest prawidłową kwotą"},
        {"grosze in thousands",
         [](TExportInput& in) {
             // Variant 200 reports in thousands, so "12" is accepted and "12.50" with grosze is
             // refused.
             in.Variant = 200;
             in.Lists.Assets = {Position("Aktywa", 1, "none", "12", "12.50")};
         },
         "\"12.50\" nie jest prawidłową kwotą w tysiącach"},
        {"empty amount",
         [](TExportInput& in) { in.Lists.Assets[3] = Position("Aktywa_A_I", 3, "TPozycjaSprawozdania", ""); },
         "brak kwoty za rok bieżący lub ubiegły"},
        {"empty liabilities", [](TExportInput& in) { in.Lists.Liabilities.clear(); }, "\"Pasywa\""},
        {"missing NIP",
         [](TExportInput& in) {
             // Register choice 0 with no number makes the error name the NIP.
             in.Data.RegisterChoice = 0;
             in.Data.RegisterNumber.clear();
         },
         "Nieprawidłowy numer NIP"},
        {"attachment with blanks",
         [](TExportInput& in) {
             // The file is really created in the same folder, so the blank in its name is the only
             // thing at fault.
             const std::string path = FolderOf(in.Data.Attachments[0].Path) + "/za łącznik.pdf";
             WriteFileAtomically(path, "x");
             in.Data.Attachments[0].Path = path;
         },
         "nazwa jest nieprawidłowa"},
    };
    for (const TCase& c : cases) {
        // The copy keeps each case independent of the ones before it.
        TExportInput spoilt = In;
        c.Spoil(spoilt);
        const TXmlResult result = WriteXmlDocument(spoilt, *FindSchemaVersion("1-0"));
        EXPECT_TRUE(result.Lines.empty()) << c.Name;
        const bool found = std::any_of(result.Errors.begin(), result.Errors.end(), [&](const std::string& e) {
            return e.find(c.Message) != std::string::npos;
        });
        EXPECT_TRUE(found) << c.Name << ": " << (result.Errors.empty() ? "no error" : result.Errors.front());
    }
}

TEST_F(XmlDocumentWriterTest, AnEmptyAttachmentStopsTheConversion) {
    // The empty attachment overwrites the file SetUp wrote, and the last error must start with the
    // general failure message.
    WriteFileAtomically(Attachment, "");
    const TXmlResult result = Write();
    EXPECT_TRUE(result.Lines.empty());
    ASSERT_FALSE(result.Errors.empty());
    EXPECT_EQ(result.Errors.back().rfind("Nie udało się przygotować pliku w formacie XML.", 0), 0u);
}

TEST(SchemaVariantTest, KindsAndUnitsGiveTheirVariants) {
    // Pins the variant numbers for a few report kinds and unit choices. Variant 200 is checked for
    // its two codes, and the schema file name for variant 5200 with version "1-0".
    EXPECT_EQ(SchemaVariantOf("1", true), 100);
    EXPECT_EQ(SchemaVariantOf("1", false), 200);
    EXPECT_EQ(SchemaVariantOf("311", false), 3211);
    EXPECT_EQ(SchemaVariantOf("4", true), 4000);
    EXPECT_EQ(SchemaVariantOf("5", false), 5200);
    const TSchemaVariantInfo& v = *FindSchemaVariant(200);
    EXPECT_EQ(v.KodSprawozdania, "SprFinJednostkaInnaWTysiacach");
    EXPECT_EQ(v.KodSystemowy, "SFJINT");
    EXPECT_EQ(SchemaFileName(*FindSchemaVariant(5200), *FindSchemaVersion("1-0")),
              "JednostkaOpWTysiacach(1)_v1-0.xsd");
}

} // namespace
} // namespace bilvor
