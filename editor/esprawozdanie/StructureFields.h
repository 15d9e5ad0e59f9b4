#pragma once

#include "editor/esprawozdanie/SchemaVariant.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// The data of the electronic statement that the later structure versions need and that no sheet
// holds: from 1-2 the NIP and the KRS number each in its own field; from wariant 2 the seat's full
// address (P_1A), the legal form, the average employment, whether the statement is audited and the
// PKD codes of 2025 beside those of 2007. They live in the document's export data block, where
// `bilvor-cli xml --set` puts them too.
struct TStructureFields {
    std::string Nip, Krs;
    std::string Voivodeship, County, Commune, Street, HouseNumber, FlatNumber, Locality, PostCode;
    std::string LegalForm, OtherLegalForm, AverageEmployment;
    int AuditRequired = 0;                           // 0 not answered, 1 yes, 2 no
    std::vector<std::string> PkdLines, Pkd2025Lines; // "CODE - NAME"
    bool operator==(const TStructureFields&) const = default;
};

// Which groups of fields a structure version asks for.
struct TStructureFieldsShown {
    bool Registers = false; // NIP and KRS apart
    bool Wariant2 = false;  // address, legal form, employment, audit
    bool Pkd = false;       // PKD 2007 and 2025 (only the full form lists the activity)
    bool operator==(const TStructureFieldsShown&) const = default;
};
TStructureFieldsShown StructureFieldsShown(std::string_view version, TSchemaFamily family);

// The family of the forms a statement kind is written in (the kind's own variant in złote).
TSchemaFamily StatementFamily(std::string_view statementKind);

TStructureFields ReadStructureFields(const std::vector<std::string>& exportBlock);
// The fields as a data set holds them, and the data set with the fields put in.
TStructureFields StructureFieldsOf(const struct TExportDataSet& data);
void ApplyStructureFields(struct TExportDataSet& data, const TStructureFields& fields);
// Writes into the block the fields that differ between before and after, field by field; a block
// whose fields did not change stays as it was, byte for byte.
void WriteStructureFields(std::vector<std::string>& exportBlock, const TStructureFields& before,
                          const TStructureFields& after);

// A list of the program's data: lines "CODE - NAME" in UTF-8.
struct TCodeList {
    std::vector<std::string> Lines;
    // The line of the code (the text before " - "), nullptr when the list has none.
    const std::string* Find(std::string_view code) const;
};
// The code of a line: its text before " - ", trimmed.
std::string CodeOfLine(std::string_view line);

inline constexpr const char* kPkd2007File = "kody_pkd.txt";
inline constexpr const char* kPkd2007Wariant2File = "kody_pkd_w2.txt";
inline constexpr const char* kPkd2025File = "kody_pkd_2025.txt";
inline constexpr const char* kLegalFormsFile = "formy_prawne_w2.txt";

// Reads a list file of the data folder (Windows-1250); nothing, with the reason in error, when it
// cannot be read or holds no line.
std::optional<TCodeList> LoadCodeList(const std::string& folder, const char* file, std::string& error);

// The lists the fields are chosen from: PKD 2007 as wariant 2 lists it (with 9329Z split), PKD 2025 and
// the legal forms.
struct TStructureCodeLists {
    TCodeList Pkd2007, Pkd2025, LegalForms;
};
std::optional<TStructureCodeLists> LoadStructureCodeLists(const std::string& folder, std::string& error);

// The first refusal of a field that is filled but wrong for the version, as a Polish message naming
// the field; nothing when every filled field is accepted. Empty fields are not refused here: the
// export asks for what the form requires.
std::optional<std::string> StructureFieldsRefusal(const TStructureFields& fields, std::string_view version,
                                                  TSchemaFamily family, const TStructureCodeLists& lists);

// True for a non-negative number with at most two decimals (comma or point), as the average
// employment is given.
bool IsValidEmployment(std::string_view text);

} // namespace bilvor
