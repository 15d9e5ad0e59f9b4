/*
 * Holds the fixed tables of e-Sprawozdanie schema revisions and variants, and derives from them
 * the names the XML writer needs: namespaces, schema file names and schema locations. Both tables
 * are function-local statics built on first use, so the references and pointers returned by the
 * lookups stay valid for the whole run. Each variant comes from one row of BuildVariants crossed
 * with złote and thousands, taking its root names from a TRoot and its statement elements from a
 * TStatementElements. Revisions flagged Wariant2 take their namespace and file name from Template
 * instead of from the variant's schema names.
 */
#include "editor/esprawozdanie/SchemaVariant.h"

#include <algorithm>
#include <optional>

namespace bilvor {

// Entry order matters: UnpublishedVariantMessage treats every entry before a revision as earlier,
// so a later revision goes at the end.
const std::vector<TSchemaVersion>& SchemaVersions() {
    static const std::string etd2016 =
        "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/";
    static const std::string sf2018 =
        "http://www.mf.gov.pl/schematy/SF/DefinicjeTypySprawozdaniaFinansowe/2018/07/09/";
    // Built from sf2018, which is an earlier static of the same function and so is already
    // initialised.
    static const std::string dtsf2018 = sf2018 + "DefinicjeTypySprawozdaniaFinansowe/";
    // The w2 Unpublished list names exactly the variants for which Template yields nothing: the
    // thousands forms of other and small entities, and both organisation variants.
    static const std::vector<TSchemaVersion> versions = {
        {.Name = "1-0",
         .WersjaSchemy = "1-0E",
         .KodSystemowySuffix = " (1)",
         .EtdNamespace = etd2016,
         .DtsfNamespace = dtsf2018,
         .StructureNamespaceBase = sf2018,
         .SchemaLocationBase = "https://www.mf.gov.pl/documents/764034/6464789/",
         .SchemaFileSuffix = "_v1-0.xsd",
         .NipAndKrs = false,
         .CashFlowHeadingAmounts = true,
         .Unpublished = {},
         .Wariant2 = false},
        {.Name = "1-2",
         .WersjaSchemy = "1-2",
         .KodSystemowySuffix = " (1)",
         .EtdNamespace = etd2016,
         .DtsfNamespace = dtsf2018,
         .StructureNamespaceBase = sf2018,
         .SchemaLocationBase = "https://www.gov.pl/documents/2034621/2182793/",
         .SchemaFileSuffix = "_v1-2.xsd",
         .NipAndKrs = true,
         .CashFlowHeadingAmounts = false,
         .Unpublished = {},
         .Wariant2 = false},
        // 1-3 keeps the types of 1-2 and moves only the roots and the unit structures.
        {.Name = "1-3",
         .WersjaSchemy = "1-3",
         .KodSystemowySuffix = " (1)",
         .EtdNamespace = etd2016,
         .DtsfNamespace = dtsf2018,
         .StructureNamespaceBase =
             "http://www.mf.gov.pl/schematy/SF/DefinicjeTypySprawozdaniaFinansowe/2025/01/01/",
         .SchemaLocationBase =
             "https://www.gov.pl/static/finanse/SF/DefinicjeTypySprawozdaniaFinansowe/2024/10/24/",
         .SchemaFileSuffix = "_v1-3.xsd",
         .NipAndKrs = true,
         .CashFlowHeadingAmounts = false,
         .Unpublished = {5000, 5200},
         .Wariant2 = false},
        {.Name = "w2",
         .WersjaSchemy = "1-0E",
         .KodSystemowySuffix = " (2)",
         .EtdNamespace = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/",
         .DtsfNamespace =
             "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2025/07/31/eD/StrukturyDanychSprFin/",
         .StructureNamespaceBase = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2025/07/31/eD/",
         .SchemaLocationBase = "http://crd.gov.pl/wzor/",
         .SchemaFileSuffix = "",
         .NipAndKrs = true,
         .CashFlowHeadingAmounts = false,
         .Unpublished = {200, 3200, 3211, 5000, 5200},
         .Wariant2 = true},
    };
    return versions;
}

// An exact, case-sensitive match on Name; the first match wins.
const TSchemaVersion* FindSchemaVersion(std::string_view name) {
    for (const TSchemaVersion& version : SchemaVersions())
        if (version.Name == name)
            return &version;
    return nullptr;
}

// A linear search of the revision's Unpublished list. Any variant number not listed, including an
// unknown one, counts as published.
bool VersionPublishes(const TSchemaVersion& version, int variant) {
    return std::find(version.Unpublished.begin(), version.Unpublished.end(), variant) ==
           version.Unpublished.end();
}

std::string UnpublishedVariantMessage(const TSchemaVersion& version, int variant) {
    if (VersionPublishes(version, variant))
        return {};
    // May be null for an unknown variant; the message then shows the number in place of the title.
    const TSchemaVariantInfo* info = FindSchemaVariant(variant);
    std::string earlier;
    // Walks the revisions in table order up to the given one, keeping the last one that publishes
    // the variant. For 1-3 and variant 5000, both 1-0 and 1-2 publish it, so the message names
    // 1-2.
    for (const TSchemaVersion& candidate : SchemaVersions()) {
        if (candidate.Name == version.Name)
            break;
        if (VersionPublishes(candidate, variant))
            earlier = candidate.Name;
    }
    // The wariant 2 revision is captioned as a variant; every other revision is captioned by its
    // name.
    const std::string caption = version.Name == "w2" ? "wariantu 2" : "wersji " + version.Name;
    return "Dla " + caption + " struktur e-sprawozdania nie opublikowano schematu dla formy \"" +
           (info ? info->Title : std::to_string(variant)) + "\". Sprawozdanie można zapisać w wersji " +
           earlier + ".";
}

namespace {

// One schema root in złote and in thousands: what the unit leaves alone and the names it changes.
struct TRoot {
    TSchemaFamily Family;
    std::string Element;
    // The structure prefixes the root declares, in declaration order; the micro root also declares
    // the small-entity prefix.
    std::vector<std::string> Prefixes;
    // Schema names feed the default namespace and file stems feed the schema file name; the two
    // differ only for the organisation root.
    std::string SchemaZl, SchemaTys, FileZl, FileTys;
    // Kod, with "WZlotych" or "WTysiacach" appended, becomes KodSprawozdania, and Title gets a
    // currency suffix.
    std::string Kod, SystemZl, SystemTys, HeaderPrefix, Title;
};

// The statement elements a variant writes inside its root.
struct TStatementElements {
    std::string Balance, ProfitAndLoss;
    // True when the profit and loss account holds a variant element; false for the micro and
    // organisation statements.
    bool VariantElement;
    std::string PositionPrefix, ChangesInEquity, CashFlows;
    // Whether a liabilities statement is written; false only for micro entities on their own
    // sheets.
    bool Liabilities;
};

// clang-format off
const TRoot kInna{TSchemaFamily::Other, "JednostkaInna", {"jin"}, "JednostkaInnaWZlotych", "JednostkaInnaWTysiacach",
    "JednostkaInnaWZlotych", "JednostkaInnaWTysiacach", "SprFinJednostkaInna", "SFJINZ", "SFJINT", "jin",
    "Sprawozdanie jednostki innej"};
const TRoot kMala{TSchemaFamily::Small, "JednostkaMala", {"jma", "jin"}, "JednostkaMalaWZlotych",
    "JednostkaMalaWTysiacach", "JednostkaMalaWZlotych", "JednostkaMalaWTysiacach", "SprFinJednostkaMala", "SFJMAZ",
    "SFJMAT", "jma", "Sprawozdanie jednostki małej"};
const TRoot kMikro{TSchemaFamily::Micro, "JednostkaMikro", {"jma", "jin", "jmi"}, "JednostkaMikroWZlotych",
    "JednostkaMikroWTysiacach", "JednostkaMikroWZlotych", "JednostkaMikroWTysiacach", "SprFinJednostkaMikro", "SFJMIZ",
    "SFJMIT", "jmi", "Sprawozdanie jednostki mikro"};
const TRoot kOp{TSchemaFamily::Organisation, "JednostkaOp", {"jop", "jin"}, "JednostkaOrganizacjiPozarzadowejWZlotych",
    "JednostkaOrganizacjiPozarzadowejWTysiacach", "JednostkaOpWZlotych", "JednostkaOpWTysiacach", "SprFinOp", "SFJOPZ",
    "SFJOPT", "jop", "Sprawozdanie jednostki o której mowa w art. 3 ust. 2 ustawy z dnia 24 kwietnia 2003 r. o "
    "działalności pożytku publicznego i o wolontariacie (...)"};

// The sets differ in the balance, profit-and-loss and position prefix. Outside this set, changes
// in equity always uses the other-entity element name.
const TStatementElements kInnaStatements{"Bilans", "RZiS", true, "jin:", "ZestZmianWKapitale", "RachPrzeplywow", true};
// Small and micro entities that lay out their statement on the sheets of other entities.
const TStatementElements kInnaInOtherRoot{"BilansJednostkaInna", "RZiSJednostkaInna", true, "jin:",
    "ZestZmianWKapitaleJednostkaInna", "RachPrzeplywowJednostkaInna", true};
const TStatementElements kMalaStatements{"BilansJednostkaMala", "RZiSJednostkaMala", true, "jma:",
    "ZestZmianWKapitaleJednostkaInna", "RachPrzeplywowJednostkaInna", true};
const TStatementElements kMikroStatements{"BilansJednostkaMikro", "RZiSJednostkaMikro", false, "jmi:",
    "ZestZmianWKapitaleJednostkaInna", "RachPrzeplywowJednostkaInna", false};
const TStatementElements kOpStatements{"BilansJednostkaOp", "RZiSJednostkaOp", false, "jop:",
    "ZestZmianWKapitaleJednostkaInna", "RachPrzeplywow", true};
// clang-format on

struct TVariantRow {
    // Variant numbers of the same root in złote and in thousands.
    int Zl, Tys;
    const TRoot& Root;
    // The statement kind whose sheets the variant reads; it is "1" for small and micro entities
    // laid out like other entities.
    const char* Kind;
    const TStatementElements& Statements;
};

std::vector<TSchemaVariantInfo> BuildVariants() {
    // Six rows, each giving a złote variant and then a thousands variant, for twelve in pairs. A
    // thousands number is its złote number plus 200, except for 100, whose thousands variant is
    // 200.
    const TVariantRow rows[] = {
        {100, 200, kInna, "1", kInnaStatements},     {3000, 3200, kMala, "3", kMalaStatements},
        {3011, 3211, kMala, "1", kInnaInOtherRoot},  {4000, 4200, kMikro, "4", kMikroStatements},
        {4011, 4211, kMikro, "1", kInnaInOtherRoot}, {5000, 5200, kOp, "5", kOpStatements},
    };
    std::vector<TSchemaVariantInfo> variants;
    for (const TVariantRow& row : rows)
        for (const bool thousands : {false, true}) {
            const TRoot& r = row.Root;
            const TStatementElements& s = row.Statements;
            TSchemaVariantInfo v;
            v.Variant = thousands ? row.Tys : row.Zl;
            v.Family = r.Family;
            v.Thousands = thousands;
            v.StatementKind = row.Kind;
            // For variant 200 this gives Root "JednostkaInnaWTys", SchemaName
            // "JednostkaInnaWTysiacach", KodSprawozdania "SprFinJednostkaInnaWTysiacach" and
            // KodSystemowy "SFJINT".
            v.Root = thousands ? r.Element + "WTys" : r.Element;
            v.StructurePrefixes = r.Prefixes;
            v.SchemaName = thousands ? r.SchemaTys : r.SchemaZl;
            v.SchemaFileStem = thousands ? r.FileTys : r.FileZl;
            v.KodSprawozdania = r.Kod + (thousands ? "WTysiacach" : "WZlotych");
            v.KodSystemowy = thousands ? r.SystemTys : r.SystemZl;
            v.HeaderPrefix = r.HeaderPrefix;
            v.Balance = s.Balance;
            v.ProfitAndLoss = s.ProfitAndLoss;
            v.ProfitAndLossVariantElement = s.VariantElement;
            v.PositionPrefix = s.PositionPrefix;
            v.ChangesInEquity = s.ChangesInEquity;
            v.CashFlows = s.CashFlows;
            // Changes in equity and cash flows use the "jin:" prefix in every variant.
            v.OtherPrefix = "jin:";
            v.WritesLiabilities = s.Liabilities;
            v.Title = r.Title + (thousands ? " w tysiącach złotych" : " w złotych");
            variants.push_back(v);
        }
    return variants;
}

} // namespace

const std::vector<TSchemaVariantInfo>& SchemaVariants() {
    static const std::vector<TSchemaVariantInfo> variants = BuildVariants();
    return variants;
}

// Kind "1" stands for other entities only when the family is Other; on small and micro roots it
// marks their in-other-root variants. For each of the twelve variants,
// SchemaVariantOf(VariantStatementKind(v), !v.Thousands) gives v.Variant back: 3211 yields "311"
// and then, in thousands, 3211.
std::string VariantStatementKind(const TSchemaVariantInfo& variant) {
    if (variant.StatementKind == "1" && variant.Family == TSchemaFamily::Small)
        return "311";
    if (variant.StatementKind == "1" && variant.Family == TSchemaFamily::Micro)
        return "411";
    return variant.StatementKind;
}

const TSchemaVariantInfo* FindSchemaVariant(int variant) {
    for (const TSchemaVariantInfo& info : SchemaVariants())
        if (info.Variant == variant)
            return &info;
    return nullptr;
}

// zGroszami selects the złote variant and otherwise the thousands one: "311" gives 3011 or 3211,
// and "1" gives 100 or 200. Matching is exact, so "01" or "3 " give 0.
int SchemaVariantOf(std::string_view statementKind, bool zGroszami) {
    const std::pair<std::string_view, int> kinds[] = {{"1", 100},  {"3", 3000},   {"311", 3011},
                                                      {"4", 4000}, {"411", 4011}, {"5", 5000}};
    for (const auto& [kind, variant] : kinds)
        if (kind == statementKind)
            return zGroszami ? variant : (variant == 100 ? 200 : variant + 200);
    return 0;
}

TFamilyElements FamilyElements(TSchemaFamily family, const TSchemaVersion& version) {
    switch (family) {
    case TSchemaFamily::Other:
        // 1-0 misspells the element; later versions correct it.
        return {"WprowadzenieDoSprawozdaniaFinansowego",
                version.Name == "1-0" ? "DodatkoweInformacjeIObjasnieniaJednstkaInna"
                                      : "DodatkoweInformacjeIObjasnieniaJednostkaInna",
                "DodatkoweInformacjeIObjasnienia"};
    case TSchemaFamily::Micro:
        return {"InformacjeOgolneJednostkaMikro", "InformacjeUzupelniajaceDoBilansuJednostkaMikro",
                "InformacjeUzupelniajaceDoBilansu"};
    case TSchemaFamily::Small:
        return {"WprowadzenieDoSprawozdaniaFinansowegoJednostkaMala",
                "DodatkoweInformacjeIObjasnieniaJednostkaMala", "DodatkoweInformacjeIObjasnienia"};
    case TSchemaFamily::Organisation:
        return {"WprowadzenieDoSprawozdaniaFinansowegoJednostkaOp", "InformacjaDodatkowaJednostkaOp",
                "InformacjaDodatkowa"};
    }
    // Reached only for a value outside the four families, and then every name is empty.
    return {};
}

namespace {

// The CRWDE template of a wariant 2 form: its date and number; nothing for a form not published.
std::optional<std::pair<std::string, std::string>> Template(const TSchemaVariantInfo& variant) {
    // Only the złote forms of other and small entities, which also covers small entities on
    // other-entity sheets, and both micro forms have a template. The pair holds the template's
    // date and its form number.
    if (variant.Family == TSchemaFamily::Other && !variant.Thousands)
        return std::pair{"2025/08/07", "13817"};
    if (variant.Family == TSchemaFamily::Small && !variant.Thousands)
        return std::pair{"2025/08/07", "13818"};
    if (variant.Family == TSchemaFamily::Micro)
        return variant.Thousands ? std::pair{"2025/08/11", "13819"} : std::pair{"2025/08/12", "13821"};
    return std::nullopt;
}

} // namespace

std::string SchemaFileName(const TSchemaVariantInfo& variant, const TSchemaVersion& version) {
    // Under wariant 2 the file is named after the template number, and the name is empty when the
    // form has no template. Earlier revisions join the stem, "(1)" and the revision suffix, as in
    // "JednostkaMalaWZlotych(1)_v1-2.xsd".
    if (version.Wariant2) {
        const auto found = Template(variant);
        return found ? found->second + "_schemat.xsd" : std::string();
    }
    return variant.SchemaFileStem + "(1)" + version.SchemaFileSuffix;
}

std::string DefaultNamespace(const TSchemaVariantInfo& variant, const TSchemaVersion& version) {
    // Under wariant 2 the namespace is the location base, the template date and the number, each
    // followed by "/", and it is empty without a template. Otherwise it is the revision's
    // structure base plus the schema name, so the organisation root uses its long schema name, not
    // its file stem.
    if (version.Wariant2) {
        const auto found = Template(variant);
        return found ? version.SchemaLocationBase + found->first + "/" + found->second + "/" : std::string();
    }
    return version.StructureNamespaceBase + variant.SchemaName;
}

std::string SchemaLocation(const TSchemaVariantInfo& variant, const TSchemaVersion& version) {
    // Under wariant 2 "schemat.xsd" is appended to the default namespace; other revisions add the
    // file name to the location base.
    if (version.Wariant2)
        return DefaultNamespace(variant, version) + "schemat.xsd";
    return version.SchemaLocationBase + SchemaFileName(variant, version);
}

std::string StructureNamespace(const TSchemaVersion& version, const std::string& structures) {
    // Only wariant 2 ends the namespace with "/", matching its base and its default namespaces.
    return version.StructureNamespaceBase + structures + (version.Wariant2 ? "/" : "");
}

} // namespace bilvor
