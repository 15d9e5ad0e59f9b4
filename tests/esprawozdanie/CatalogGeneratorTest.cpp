// The generator of the data files on a small schema that has the cases the official schemas show
// only here and there.
#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "tools/catalogs/DataGenerator.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Every test reads this schema, written in SetUp. Bilans nests extensions with
// PozycjaUszczegolawiajaca slots and a documentation text that breaks over two lines. RZiS ends in
// a choice between F and G. Podatek uses named local types. ZOdwolaniem, ZGrupa, BezOpisu,
// Powtorzenie and ZnakSpoza each carry one construct the generator refuses. Kody is a simple type
// whose enumerations are listed out of code order.
constexpr const char* kSchema = R"(<?xml version="1.0" encoding="UTF-8"?>
<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:dtsf="urn:dtsf" xmlns:x="urn:x" targetNamespace="urn:x">
  <xsd:complexType name="Bilans">
    <xsd:sequence>
      <xsd:element name="Aktywa">
        <xsd:annotation><xsd:documentation>Aktywa razem</xsd:documentation></xsd:annotation>
        <xsd:complexType><xsd:complexContent><xsd:extension base="dtsf:TKwotyPozycji"><xsd:sequence minOccurs="0">
          <xsd:element name="PozycjaUszczegolawiajaca_1" type="dtsf:TKwotyPozycjiSprawozdania"/>
          <xsd:element name="Aktywa_A" type="dtsf:TPozycjaSprawozdania">
            <xsd:annotation><xsd:documentation>Aktywa trwałe
		(w dwóch  liniach)</xsd:documentation></xsd:annotation>
          </xsd:element>
          <xsd:element name="PozycjaUszczegolawiajaca_2" type="dtsf:TKwotyPozycjiSprawozdania"/>
          <xsd:element name="Aktywa_B">
            <xsd:annotation><xsd:documentation>Aktywa obrotowe</xsd:documentation></xsd:annotation>
            <xsd:complexType><xsd:complexContent><xsd:extension base="dtsf:TKwotyPozycji"><xsd:sequence>
              <xsd:element name="Aktywa_B_1" type="dtsf:TPozycjaSprawozdania">
                <xsd:annotation><xsd:documentation>– zapasy</xsd:documentation></xsd:annotation>
              </xsd:element>
              <xsd:element name="PozycjaUszczegolawiajaca_2" type="dtsf:TKwotyPozycjiSprawozdania"/>
              <xsd:element name="Aktywa_B_2" type="dtsf:TKwotyPozycjiSprawozdania">
                <xsd:annotation><xsd:documentation>Należności</xsd:documentation></xsd:annotation>
              </xsd:element>
            </xsd:sequence></xsd:extension></xsd:complexContent></xsd:complexType>
          </xsd:element>
          <xsd:element name="PozycjaUszczegolawiajaca_3" type="dtsf:TKwotyPozycjiSprawozdania"/>
        </xsd:sequence></xsd:extension></xsd:complexContent></xsd:complexType>
      </xsd:element>
    </xsd:sequence>
  </xsd:complexType>
  <xsd:complexType name="RZiS">
    <xsd:sequence>
      <xsd:element name="A" type="dtsf:TPozycjaSprawozdania">
        <xsd:annotation><xsd:documentation>Przychody</xsd:documentation></xsd:annotation>
      </xsd:element>
      <xsd:element name="PozycjaUszczegolawiajaca_2" type="dtsf:TKwotyPozycjiSprawozdania"/>
      <xsd:choice>
        <xsd:element name="F" type="dtsf:TPozycjaSprawozdania">
          <xsd:annotation><xsd:documentation>Zysk netto</xsd:documentation></xsd:annotation>
        </xsd:element>
        <xsd:element name="G">
          <xsd:annotation><xsd:documentation>Wynik ogółem</xsd:documentation></xsd:annotation>
          <xsd:complexType><xsd:sequence>
            <xsd:element name="G_I" type="dtsf:TPozycjaSprawozdania">
              <xsd:annotation><xsd:documentation>Nadwyżka</xsd:documentation></xsd:annotation>
            </xsd:element>
            <xsd:element name="PozycjaUszczegolawiajaca_2" type="dtsf:TKwotyPozycjiSprawozdania"/>
          </xsd:sequence></xsd:complexType>
        </xsd:element>
      </xsd:choice>
    </xsd:sequence>
  </xsd:complexType>
  <xsd:complexType name="TGrupaPodatku">
    <xsd:sequence>
      <xsd:element name="Kwota" type="dtsf:TKwota"/>
      <xsd:element name="Pozostale" type="dtsf:TReszta">
        <xsd:annotation><xsd:documentation>Pozostałe</xsd:documentation></xsd:annotation>
      </xsd:element>
    </xsd:sequence>
  </xsd:complexType>
  <xsd:complexType name="TKwotaSama"><xsd:sequence><xsd:element name="RB" type="dtsf:TKwota"/></xsd:sequence></xsd:complexType>
  <xsd:complexType name="Podatek">
    <xsd:sequence>
      <xsd:element name="P_1" type="x:TKwotaSama"><xsd:annotation><xsd:documentation>A. Zysk</xsd:documentation></xsd:annotation></xsd:element>
      <xsd:element name="P_2" type="x:TGrupaPodatku"><xsd:annotation><xsd:documentation> B. Przychody</xsd:documentation></xsd:annotation></xsd:element>
    </xsd:sequence>
  </xsd:complexType>
  <xsd:complexType name="ZOdwolaniem"><xsd:sequence><xsd:element ref="x:Inny"/></xsd:sequence></xsd:complexType>
  <xsd:complexType name="ZGrupa"><xsd:sequence><xsd:group ref="x:Grupa"/></xsd:sequence></xsd:complexType>
  <xsd:complexType name="BezOpisu"><xsd:sequence><xsd:element name="A" type="dtsf:TPozycjaSprawozdania"/></xsd:sequence></xsd:complexType>
  <xsd:complexType name="Powtorzenie"><xsd:sequence>
    <xsd:element name="A" type="dtsf:TPozycjaSprawozdania"><xsd:annotation><xsd:documentation>Raz</xsd:documentation></xsd:annotation></xsd:element>
    <xsd:element name="A" type="dtsf:TPozycjaSprawozdania"><xsd:annotation><xsd:documentation>Dwa</xsd:documentation></xsd:annotation></xsd:element>
  </xsd:sequence></xsd:complexType>
  <xsd:complexType name="ZnakSpoza"><xsd:sequence>
    <xsd:element name="A" type="dtsf:TPozycjaSprawozdania"><xsd:annotation><xsd:documentation>Strzałka → w opisie</xsd:documentation></xsd:annotation></xsd:element>
  </xsd:sequence></xsd:complexType>
  <xsd:simpleType name="Kody">
    <xsd:restriction base="xsd:string">
      <xsd:enumeration value="0112Z"><xsd:annotation><xsd:documentation>UPRAWA RYŻU</xsd:documentation></xsd:annotation></xsd:enumeration>
      <xsd:enumeration value="0111Z"><xsd:annotation><xsd:documentation>UPRAWA ZBÓŻ</xsd:documentation></xsd:annotation></xsd:enumeration>
    </xsd:restriction>
  </xsd:simpleType>
</xsd:schema>
)";

// Each test gets its own temporary folder holding test.xsd, so definition lines can name the
// schema as test.xsd. A name that is not there, such as brak.xsd, fails to read.
class CatalogGenerator : public ::testing::Test {
protected:
    // This is an ASSERT in SetUp, so a schema that cannot be written stops the test before any
    // generation runs on it.
    void SetUp() override { ASSERT_TRUE(WriteFileAtomically(Folder.Path("test.xsd"), kSchema).Ok()); }

    // Runs the two stages in order, and GenerateDataFiles runs only when ReadDataDefinitions
    // succeeds. On a parse failure the result is default-constructed and the message is left in
    // error, so callers check error first and the result second.
    tools::TGenerationResult Generate(const std::string& definitionLines, std::string& error) {
        const std::string path = Folder.Path("definitions.txt");
        EXPECT_TRUE(WriteFileAtomically(path, "# test\n" + definitionLines).Ok());
        std::vector<tools::TDataDefinition> definitions;
        if (!tools::ReadDataDefinitions(path, definitions, error))
            return {};
        return tools::GenerateDataFiles(definitions, Folder.Root());
    }

    // Holds test.xsd and definitions.txt, and each call of Generate writes definitions.txt again.
    TTempFolder Folder;
};

TEST_F(CatalogGenerator, WritesSectionsDepthFirstWithLevelsTypesAndSlots) {
    std::string error;
    const tools::TGenerationResult result =
        Generate("structure\tkatalog.txt\tAktywa\ttest.xsd\tBilans/Aktywa\n"
                 "structure\tkatalog.txt\tRZiS_1\ttest.xsd\tRZiS/*\t-G\n"
                 "structure\tkatalog.txt\tRZiS_2\ttest.xsd\tRZiS/*\t-F\n"
                 "structure\tpodatek.txt\tark_podatk\ttest.xsd\tPodatek/*\tremainder=Pozostale\n"
                 "pkd\tkody.txt\t-\ttest.xsd\tKody\n",
                 error);
    // An empty error shows that every line parsed, so any failure after this point comes from
    // generation.
    ASSERT_EQ(error, "");
    ASSERT_TRUE(result.Ok()) << result.Error;
    // Files come in order of first appearance in the definitions: katalog.txt, then podatek.txt,
    // then kody.txt.
    ASSERT_EQ(result.Files.size(), 3u);

    EXPECT_EQ(result.Files[0].Name, "katalog.txt");
    // Rows read code, level, documentation, type and slot, in Windows-1250 with CRLF, inside
    // [name] and [\name]. The two-line documentation collapses its break and tabs into one space
    // but keeps the inner double space. The type loses its namespace prefix and reads none when
    // anonymous. The slot is the PozycjaUszczegolawiajaca element right after a position in its
    // parent's sequence, yet at level 1 it stays none even when one follows, as A in RZiS shows.
    EXPECT_EQ(
        Cp1250ToUtf8(result.Files[0].Bytes),
        "[Aktywa]\r\n"
        "Aktywa\t1\tAktywa razem\tnone\tnone\r\n"
        "Aktywa_A\t2\tAktywa trwałe (w dwóch  liniach)\tTPozycjaSprawozdania\tPozycjaUszczegolawiajaca_2\r\n"
        "Aktywa_B\t2\tAktywa obrotowe\tnone\tPozycjaUszczegolawiajaca_3\r\n"
        "Aktywa_B_1\t3\t– zapasy\tTPozycjaSprawozdania\tPozycjaUszczegolawiajaca_2\r\n"
        "Aktywa_B_2\t3\tNależności\tTKwotyPozycjiSprawozdania\tnone\r\n"
        "[\\Aktywa]\r\n"
        "[RZiS_1]\r\n"
        "A\t1\tPrzychody\tTPozycjaSprawozdania\tnone\r\n"
        "F\t1\tZysk netto\tTPozycjaSprawozdania\tnone\r\n"
        "[\\RZiS_1]\r\n"
        "[RZiS_2]\r\n"
        "A\t1\tPrzychody\tTPozycjaSprawozdania\tnone\r\n"
        "G\t1\tWynik ogółem\tnone\tnone\r\n"
        "G_I\t2\tNadwyżka\tTPozycjaSprawozdania\tPozycjaUszczegolawiajaca_2\r\n"
        "[\\RZiS_2]\r\n");
    // Named types are expanded below their element. Kwota and RB, both of type dtsf:TKwota, do not
    // appear. The leading space of " B. Przychody" is trimmed. The element named by remainder=
    // gets forbidden in the slot column.
    EXPECT_EQ(Cp1250ToUtf8(result.Files[1].Bytes), "[ark_podatk]\r\n"
                                                   "P_1\t1\tA. Zysk\tTKwotaSama\tnone\r\n"
                                                   "P_2\t1\tB. Przychody\tTGrupaPodatku\tnone\r\n"
                                                   "Pozostale\t2\tPozostałe\tTReszta\tforbidden\r\n"
                                                   "[\\ark_podatk]\r\n");
    // Compared as raw Windows-1250 bytes. Entries are sorted by code, so 0111Z comes before 0112Z
    // although the schema lists 0112Z first. Each entry reads as code, " - ", documentation, CRLF.
    EXPECT_EQ(result.Files[2].Bytes, "0111Z - UPRAWA ZB\xD3\xAF\r\n0112Z - UPRAWA RY\xAF"
                                     "U\r\n");

    // A second run with only the katalog.txt lines rewrites definitions.txt in the same folder.
    std::string again;
    const tools::TGenerationResult second =
        Generate("structure\tkatalog.txt\tAktywa\ttest.xsd\tBilans/Aktywa\n"
                 "structure\tkatalog.txt\tRZiS_1\ttest.xsd\tRZiS/*\t-G\n"
                 "structure\tkatalog.txt\tRZiS_2\ttest.xsd\tRZiS/*\t-F\n",
                 again);
    ASSERT_TRUE(second.Ok());
    // The output is compared byte for byte, so any ordering that depends on more than the input
    // (for example hash iteration) would fail here.
    EXPECT_EQ(second.Files[0].Bytes, result.Files[0].Bytes) << "the same input gives the same bytes";
}

// Each line here is well formed, so reading succeeds and error stays empty. Generation must then
// fail with the expected text and produce no files at all. The failures covered are element refs
// and groups, undocumented or repeated elements, and a character with no Windows-1250 code,
// reported with the output file's name. The rest are unknown types or elements, excluding every
// child, an unreadable schema, and a pkd line naming a complex type.
TEST_F(CatalogGenerator, RefusesWhatWouldLoseOrGarblePositions) {
    struct {
        const char* Definition;
        const char* Message;
    } cases[] = {
        {"structure\tk.txt\tX\ttest.xsd\tZOdwolaniem/*", "element reference x:Inny on line"},
        {"structure\tk.txt\tX\ttest.xsd\tZGrupa/*", "schema construct group on line"},
        {"structure\tk.txt\tX\ttest.xsd\tBezOpisu/*", "element A has no documentation"},
        {"structure\tk.txt\tX\ttest.xsd\tPowtorzenie/*", "element A occurs twice"},
        {"structure\tk.txt\tX\ttest.xsd\tZnakSpoza/*", "k.txt: characters outside Windows-1250: →"},
        {"structure\tk.txt\tX\ttest.xsd\tBrak/*", "type Brak not found"},
        {"structure\tk.txt\tX\ttest.xsd\tBilans/Pasywa", "element Pasywa not found"},
        {"structure\tk.txt\tX\ttest.xsd\tRZiS/*\t-A,-F,-G", "no positions"},
        {"structure\tk.txt\tX\tbrak.xsd\tBilans/*", "cannot read"},
        {"pkd\tk.txt\t-\ttest.xsd\tBilans", "simple type Bilans not found"},
    };
    // Each case runs alone in the same fixture folder, as definitions.txt is rewritten per call.
    for (const auto& c : cases) {
        std::string error;
        const tools::TGenerationResult result = Generate(std::string(c.Definition) + "\n", error);
        EXPECT_EQ(error, "") << c.Definition;
        // A substring match lets the message carry extra context, such as a line number, around
        // the expected text.
        EXPECT_NE(result.Error.find(c.Message), std::string::npos) << c.Definition << "\n" << result.Error;
        EXPECT_TRUE(result.Files.empty()) << c.Definition;
    }
}

// These lines fail at the reading stage, before any schema is opened. The cases are an unknown
// kind, four fields, an unknown option, "-" as a structure's section name, and a pkd path with a
// slash.
TEST_F(CatalogGenerator, BadDefinitionLinesNameTheirLine) {
    struct {
        const char* Line;
        const char* Message;
    } cases[] = {
        {"catalog\tk.txt\tX\ttest.xsd\tBilans/*", ":2: unknown kind catalog"},
        {"structure\tk.txt\tX\ttest.xsd", ":2: expected 5 or 6 tab-separated fields"},
        {"structure\tk.txt\tX\ttest.xsd\tBilans/*\tbez=G", ":2: unknown option bez=G"},
        {"structure\tk.txt\t-\ttest.xsd\tBilans/*", ":2: a structure needs"},
        {"pkd\tk.txt\t-\ttest.xsd\tKody/Inne", ":2: a PKD list needs"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The result is ignored, because only the reading error is under test.
        Generate(std::string(c.Line) + "\n", error);
        EXPECT_NE(error.find(c.Message), std::string::npos) << c.Line << "\n" << error;
    }
}

} // namespace
} // namespace bilvor
