/*
 * Moves the structure fields between the export data set, the editable field set and the stored
 * export block. It also loads the PKD and legal-form code lists and checks the fields against what
 * a schema version shows. EachField lists every field pair once and serves both directions.
 * WriteStructureFields compares the fields before and after an edit and writes only the keys that
 * changed. StructureFieldsRefusal returns the first failed check, in a fixed order. It checks NIP
 * and KRS only when the version shows registers, and it checks the address, form, employment,
 * audit and PKD fields only when Wariant2 is shown.
 */
#include "editor/esprawozdanie/StructureFields.h"

#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/base/Utf8.h"
#include "editor/document/RegisterNumber.h"
#include "editor/esprawozdanie/ExportDataSet.h"

#include <algorithm>
#include <tuple>

namespace bilvor {
namespace {

// Only ASCII digits pass, and empty text fails.
bool Digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The stored key of every single field, as `bilvor-cli xml --set` names it.
struct TFieldKey {
    const char* Key;
    // A member pointer lets WriteStructureFields compare and store each text field with one loop.
    // The audit flag and the two PKD lists are not in the table and are handled one by one.
    std::string TStructureFields::*Field;
};
constexpr TFieldKey kTextKeys[] = {
    {"nip.nip", &TStructureFields::Nip},
    {"nip.krs", &TStructureFields::Krs},
    {"danefirmy.adrwoj", &TStructureFields::Voivodeship},
    {"danefirmy.adrpowiat", &TStructureFields::County},
    {"danefirmy.adrgmina", &TStructureFields::Commune},
    {"danefirmy.adrulica", &TStructureFields::Street},
    {"danefirmy.adrdom", &TStructureFields::HouseNumber},
    {"danefirmy.adrlokal", &TStructureFields::FlatNumber},
    {"danefirmy.adrmiasto", &TStructureFields::Locality},
    {"danefirmy.adrkod", &TStructureFields::PostCode},
    {"wariant2.formaprawna", &TStructureFields::LegalForm},
    {"wariant2.formainna", &TStructureFields::OtherLegalForm},
    {"wariant2.zatrudnienie", &TStructureFields::AverageEmployment},
};

std::string Named(const char* field, const std::string& rest) {
    return std::string("Pole „") + field + "”: " + rest;
}

// The refusal of a text longer than the schema holds.
std::optional<std::string> TooLong(const std::string& text, std::size_t most, const char* field) {
    // The length is counted in UTF-8 characters after trimming, so a Polish letter counts as one.
    // A 36-character commune name passes the limit of 36.
    if (Utf8Length(Trim(text)) <= most)
        return std::nullopt;
    return Named(field, "tekst może mieć najwyżej " + std::to_string(most) + " znaków.");
}

std::optional<std::string> PkdRefusal(const std::vector<std::string>& lines, const TCodeList& list,
                                      const char* field, const char* classification) {
    // Blank lines are skipped. The first line whose code is not in the list is refused, and its
    // code is quoted in the message.
    for (const std::string& line : lines) {
        if (Trim(line).empty())
            continue;
        if (!list.Find(CodeOfLine(line)))
            return Named(field, "„" + CodeOfLine(line) + "” nie jest kodem podklasy " + classification +
                                    "; wybierz kod z listy.");
    }
    return std::nullopt;
}

} // namespace

TSchemaFamily StatementFamily(std::string_view statementKind) {
    // A statement kind whose variant is unknown falls into TSchemaFamily::Other.
    const TSchemaVariantInfo* info = FindSchemaVariant(SchemaVariantOf(statementKind, true));
    return info ? info->Family : TSchemaFamily::Other;
}

TStructureFieldsShown StructureFieldsShown(std::string_view version, TSchemaFamily family) {
    const TSchemaVersion* schema = FindSchemaVersion(version);
    TStructureFieldsShown shown;
    shown.Registers = schema && schema->NipAndKrs;
    shown.Wariant2 = schema && schema->Wariant2;
    // PKD codes are shown only together with Wariant2 and only for the Other family. An unknown
    // version shows nothing, since every flag stays false.
    shown.Pkd = shown.Wariant2 && family == TSchemaFamily::Other;
    return shown;
}

namespace {

// The data set's field of each field, in one place for both directions.
template <typename Data, typename Fields, typename Copy>
void EachField(Data& data, Fields& fields, Copy copy) {
    copy(data.Nip, fields.Nip);
    copy(data.Krs, fields.Krs);
    copy(data.Voivodeship, fields.Voivodeship);
    copy(data.County, fields.County);
    copy(data.Commune, fields.Commune);
    copy(data.Street, fields.Street);
    copy(data.HouseNumber, fields.HouseNumber);
    copy(data.FlatNumber, fields.FlatNumber);
    copy(data.Locality, fields.Locality);
    copy(data.PostCode, fields.PostCode);
    copy(data.LegalForm, fields.LegalForm);
    copy(data.OtherLegalForm, fields.OtherLegalForm);
    copy(data.AverageEmployment, fields.AverageEmployment);
    copy(data.AuditRequired, fields.AuditRequired);
    copy(data.PkdLines, fields.PkdLines);
    copy(data.Pkd2025Lines, fields.Pkd2025Lines);
}

} // namespace

TStructureFields StructureFieldsOf(const TExportDataSet& data) {
    TStructureFields fields;
    // The same EachField order serves both directions. Here each lambda gets the data set's field
    // first and copies it into the field set.
    EachField(data, fields, [](const auto& from, auto& to) { to = from; });
    return fields;
}

void ApplyStructureFields(TExportDataSet& data, const TStructureFields& fields) {
    EachField(data, fields, [](auto& to, const auto& from) { to = from; });
}

TStructureFields ReadStructureFields(const std::vector<std::string>& exportBlock) {
    TExportDataSet data;
    // Only the structure fields are taken from the restored data set, and the rest is discarded.
    RestoreExportData(exportBlock, -1, data, [](const std::string&) { return false; });
    return StructureFieldsOf(data);
}

void WriteStructureFields(std::vector<std::string>& exportBlock, const TStructureFields& before,
                          const TStructureFields& after) {
    // Only keys whose value changed are written, so an unchanged field is not added to a block
    // that lacks it.
    for (const TFieldKey& key : kTextKeys)
        if (before.*key.Field != after.*key.Field)
            SetExportDataField(exportBlock, key.Key, after.*key.Field);
    if (before.AuditRequired != after.AuditRequired)
        SetExportDataField(exportBlock, "wariant2.badanie", std::to_string(after.AuditRequired));
    if (before.PkdLines != after.PkdLines)
        SetExportDataList(exportBlock, "kodpkd", after.PkdLines);
    if (before.Pkd2025Lines != after.Pkd2025Lines)
        SetExportDataList(exportBlock, "pkd2025", after.Pkd2025Lines);
}

std::string CodeOfLine(std::string_view line) {
    // The code is the text before the first " - ", trimmed. "01.11.Z - Uprawa" gives "01.11.Z". A
    // line without " - " gives the whole line, trimmed.
    const std::size_t dash = line.find(" - ");
    return Trim(line.substr(0, dash));
}

const std::string* TCodeList::Find(std::string_view code) const {
    // The wanted code is trimmed and uppercased, then compared exactly with each line's code. The
    // first match is returned as a pointer into Lines, and empty input gives nullptr.
    const std::string wanted = ToUpper(Trim(code));
    if (wanted.empty())
        return nullptr;
    for (const std::string& line : Lines)
        if (CodeOfLine(line) == wanted)
            return &line;
    return nullptr;
}

std::optional<TCodeList> LoadCodeList(const std::string& folder, const char* file, std::string& error) {
    const std::optional<std::string> bytes = ReadFileBytes(folder + "/" + file, error);
    if (!bytes)
        return std::nullopt;
    TCodeList list;
    // Blank lines are dropped and the kept lines are stored trimmed. A file with no kept line is
    // refused with its own message.
    for (const std::string& line : Split(Cp1250ToUtf8(*bytes), '\n'))
        if (!Trim(line).empty())
            list.Lines.push_back(Trim(line));
    if (list.Lines.empty()) {
        error = "Plik " + folder + "/" + file + " nie zawiera żadnej pozycji.";
        return std::nullopt;
    }
    return list;
}

std::optional<TStructureCodeLists> LoadStructureCodeLists(const std::string& folder, std::string& error) {
    TStructureCodeLists lists;
    // The lists load in this order. The first failure returns with its error, and the lists after
    // it are not loaded.
    for (const auto& [list, file] : {std::pair{&lists.Pkd2007, kPkd2007Wariant2File},
                                     {&lists.Pkd2025, kPkd2025File},
                                     {&lists.LegalForms, kLegalFormsFile}}) {
        std::optional<TCodeList> loaded = LoadCodeList(folder, file, error);
        if (!loaded)
            return std::nullopt;
        *list = std::move(*loaded);
    }
    return lists;
}

bool IsValidEmployment(std::string_view text) {
    // A comma counts as the decimal point. "12,5" gives whole part "12" and fraction "5", which
    // pass. "12." fails on its empty fraction and ".5" fails on its empty whole part. Without a
    // point the fraction is "0". A minus sign fails as a non-digit, and the limits are 14 whole
    // digits and 2 decimals.
    const std::string number = ReplaceAll(Trim(text), ",", ".");
    const std::size_t point = number.find('.');
    const std::string whole = number.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string("0") : number.substr(point + 1);
    return Digits(whole) && whole.size() <= 14 && Digits(fraction) && fraction.size() <= 2;
}

std::optional<std::string> StructureFieldsRefusal(const TStructureFields& f, std::string_view version,
                                                  TSchemaFamily family, const TStructureCodeLists& lists) {
    const TStructureFieldsShown shown = StructureFieldsShown(version, family);
    if (shown.Registers) {
        const std::string nip = Trim(f.Nip);
        // An empty NIP or KRS passes. Only a number that has been entered is checked.
        if (!nip.empty() && !IsValidNip(nip))
            return Named("NIP",
                         "numer NIP ma 10 cyfr, z których ostatnia jest cyfrą kontrolną; wpisany numer "
                         "„" +
                             nip + "” jest nieprawidłowy.");
        const std::string krs = Trim(f.Krs);
        if (!krs.empty() && (krs.size() != 10 || !Digits(krs)))
            return Named("KRS", "numer KRS ma dokładnie 10 cyfr (np. 0000123456); wpisany numer „" + krs +
                                    "” jest nieprawidłowy.");
    }
    if (!shown.Wariant2)
        return std::nullopt;
    // The limits are the schema's field lengths, checked in this order, and the first field over
    // its limit is returned.
    for (const auto& [text, most, field] : {std::tuple{&f.Voivodeship, 36u, "Województwo"},
                                            {&f.County, 36u, "Powiat"},
                                            {&f.Commune, 36u, "Gmina"},
                                            {&f.Street, 65u, "Ulica"},
                                            {&f.HouseNumber, 9u, "Nr domu"},
                                            {&f.FlatNumber, 10u, "Nr lokalu"},
                                            {&f.Locality, 56u, "Miejscowość"},
                                            {&f.PostCode, 8u, "Kod pocztowy"},
                                            {&f.OtherLegalForm, 200u, "Inna forma prawna"}})
        if (auto refusal = TooLong(*text, most, field))
            return refusal;
    const std::string form = Trim(f.LegalForm);
    // The legal form must match the code part of a line in the legal-forms list.
    if (!form.empty() && !lists.LegalForms.Find(form))
        return Named("Forma prawna", "„" + form + "” nie jest kodem z listy form prawnych.");
    if (!Trim(f.AverageEmployment).empty() && !IsValidEmployment(f.AverageEmployment))
        return Named(
            "Średnioroczne zatrudnienie",
            "„" + Trim(f.AverageEmployment) +
                "” nie jest liczbą nieujemną z co najwyżej dwoma miejscami po przecinku (np. 12,5).");
    // Any value from 0 to 2 passes.
    if (f.AuditRequired < 0 || f.AuditRequired > 2)
        return Named("Badanie przez biegłego rewidenta", "wybierz „tak” albo „nie”.");
    // The PKD 2007 lines are checked before the PKD 2025 lines, and only while PKD is shown.
    if (shown.Pkd) {
        if (auto refusal = PkdRefusal(f.PkdLines, lists.Pkd2007, "PKD 2007", "PKD 2007"))
            return refusal;
        if (auto refusal = PkdRefusal(f.Pkd2025Lines, lists.Pkd2025, "PKD 2025", "PKD 2025"))
            return refusal;
    }
    return std::nullopt;
}

} // namespace bilvor
