#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// A published revision of the e-Sprawozdanie schemas: the namespaces and header values that change
// from one revision to the next. A later revision is one more entry of SchemaVersions().
struct TSchemaVersion {
    std::string Name;               // "1-0"
    std::string WersjaSchemy;       // attribute of KodSprawozdania
    std::string KodSystemowySuffix; // " (1)" after the system code
    std::string EtdNamespace;
    std::string DtsfNamespace;
    std::string StructureNamespaceBase; // + "JednostkaInnaStruktury", + the schema name of a root
    std::string SchemaLocationBase;     // + the schema file of a root
    std::string SchemaFileSuffix;       // + after "(1)" in the schema file name
    // From 1-2: the introduction names the unit by its NIP, with the KRS number beside it, and the
    // headings of the cash-flow activities hold no amounts of their own.
    bool NipAndKrs = false;
    bool CashFlowHeadingAmounts = true;
    std::vector<int> Unpublished; // variants no schema of the revision exists for
    // Wariant 2: each form a CRWDE template of its own, the statement inside its envelope (Dokument,
    // OpisDokumentu, DaneDokumentu, TrescDokumentu), yes and no as 1 and 2, and the introduction of
    // 2025 (legal form, the seat's address in P_1A, employment and audit, renumbered detail items).
    bool Wariant2 = false;
};

const std::vector<TSchemaVersion>& SchemaVersions();
// The revision of that name; nullptr when the program does not write it.
const TSchemaVersion* FindSchemaVersion(std::string_view name);
// True when the revision has a schema for the variant.
bool VersionPublishes(const TSchemaVersion& version, int variant);
// The refusal of a variant the revision has no schema for, naming the latest earlier revision that
// has one; empty when the revision has it.
std::string UnpublishedVariantMessage(const TSchemaVersion& version, int variant);

// `SchemaFamily`: 1 other entities, 5 small, 4 micro, 6 non-governmental organisations.
enum class TSchemaFamily { Other = 1, Micro = 4, Small = 5, Organisation = 6 };

// The root and the statement elements of one `SchemaVariant`.
struct TSchemaVariantInfo {
    int Variant = 0;
    TSchemaFamily Family = TSchemaFamily::Other;
    bool Thousands = false;
    std::string StatementKind;                  // the kind whose sheets the variant reads: "1", "3", "4", "5"
    std::string Root;                           // document element
    std::vector<std::string> StructurePrefixes; // declared in this order ("jin", "jma", …)
    std::string SchemaName;                     // default namespace = structure namespace base + SchemaName
    std::string SchemaFileStem; // "JednostkaInnaWZlotych" → "JednostkaInnaWZlotych(1)_v1-0.xsd"
    std::string KodSprawozdania;
    std::string KodSystemowy; // without the revision suffix: "SFJINZ"
    std::string HeaderPrefix;
    std::string Balance;
    std::string ProfitAndLoss;
    bool ProfitAndLossVariantElement = true; // RZiSKalk / RZiSPor inside the profit and loss element
    std::string PositionPrefix;              // of the balance sheet and the profit and loss account
    std::string ChangesInEquity;
    std::string CashFlows;
    std::string OtherPrefix; // of changes in equity and cash flows
    bool WritesLiabilities = true;
    std::string Title; // heading of the readable summary
};

// The eight schema roots in their twelve variants.
const std::vector<TSchemaVariantInfo>& SchemaVariants();
// nullptr for an unknown variant number.
const TSchemaVariantInfo* FindSchemaVariant(int variant);
// The statement kind of a variant, whose rules decide the income-tax note: a small or micro entity on
// the sheets of other entities is "311" or "411".
std::string VariantStatementKind(const TSchemaVariantInfo& variant);
// The variant of a statement kind ("1", "3", "311", "4", "411", "5") in złote or thousands; 0 for
// other kinds.
int SchemaVariantOf(std::string_view statementKind, bool zGroszami);

// Element names of a family: introduction, additional information and one attachment.
struct TFamilyElements {
    std::string Introduction;
    std::string AdditionalInformation;
    std::string Attachment;
};
TFamilyElements FamilyElements(TSchemaFamily family, const TSchemaVersion& version);

std::string SchemaFileName(const TSchemaVariantInfo& variant, const TSchemaVersion& version);
std::string DefaultNamespace(const TSchemaVariantInfo& variant, const TSchemaVersion& version);
// The published address of the root schema, for xsi:schemaLocation.
std::string SchemaLocation(const TSchemaVariantInfo& variant, const TSchemaVersion& version);
// The namespace of a unit's structures ("JednostkaInnaStruktury" …) in the revision.
std::string StructureNamespace(const TSchemaVersion& version, const std::string& structures);

} // namespace bilvor
