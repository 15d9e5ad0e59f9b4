/*
 * Keeps the export data set of the e-report as a block of tagged text lines and reads it back. It
 * also prepares that data from the general data and validates it before export. SingleRecords and
 * ListRecords are tables that map each record name and tag to a field of TExportDataSet through a
 * pointer variant. StoreExportData, RestoreExportData and SetExportDataField all walk these
 * tables, so a field added to a table is stored, restored and settable by key. Each line is "#id
 * name" followed by tab-separated "#tag value" pairs. Texts escape tabs and line breaks so that a
 * value never splits its line or the block.
 */
#include "editor/esprawozdanie/ExportDataSet.h"

#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/base/Utf8.h"
#include "editor/document/GeneralData.h"
#include "editor/esprawozdanie/StructureFields.h"
#include "editor/esprawozdanie/TaggedLine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <variant>

namespace bilvor {
namespace {

using TFieldRef = std::variant<std::string*, bool*, TDate*, int*>;

// One stored field: its tag, where it lives in the data set, whether restoring reads it back (the
// general data's values are stored for reference only) and its default when the stored number cannot
// be read.
struct TFieldDef {
    // Tag written before the value on the record line. It is also the key FieldValue looks up when
    // restoring.
    const char* Tag;
    // Returns a pointer into the data set it is given. The pointer is valid only while that data
    // set lives.
    TFieldRef (*Ref)(TExportDataSet&);
    bool Restored = true;
    int DefaultNumber = 0;
};

struct TRecordDef {
    const char* Name;
    std::vector<TFieldDef> Fields;
};

// The records of one line each, in the order they are stored; the PKD lines follow "datySF", the
// detail and attachment lines close the block.
const std::vector<TRecordDef>& SingleRecords() {
    // Built once on first use. The order here is the order of the lines StoreExportData writes.
    static const std::vector<TRecordDef> records = {
        {"savedyear",
         {{"#zapisanyrok", [](TExportDataSet& d) -> TFieldRef { return &d.SavedYear; }, true, -1}}},
        {"danefirmy",
         {
             {"#nazwafirmy", [](TExportDataSet& d) -> TFieldRef { return &d.CompanyName; }, false},
             {"#woj", [](TExportDataSet& d) -> TFieldRef { return &d.SeatVoivodeship; }},
             {"#powiat", [](TExportDataSet& d) -> TFieldRef { return &d.SeatCounty; }},
             {"#gmina", [](TExportDataSet& d) -> TFieldRef { return &d.SeatCommune; }},
             {"#miasto", [](TExportDataSet& d) -> TFieldRef { return &d.SeatLocality; }},
             {"#adrwoj", [](TExportDataSet& d) -> TFieldRef { return &d.Voivodeship; }},
             {"#adrpowiat", [](TExportDataSet& d) -> TFieldRef { return &d.County; }},
             {"#adrgmina", [](TExportDataSet& d) -> TFieldRef { return &d.Commune; }},
             {"#adrulica", [](TExportDataSet& d) -> TFieldRef { return &d.Street; }},
             {"#adrdom", [](TExportDataSet& d) -> TFieldRef { return &d.HouseNumber; }},
             {"#adrlokal", [](TExportDataSet& d) -> TFieldRef { return &d.FlatNumber; }},
             {"#adrmiasto", [](TExportDataSet& d) -> TFieldRef { return &d.Locality; }},
             {"#adrkod", [](TExportDataSet& d) -> TFieldRef { return &d.PostCode; }},
             {"#adrpoczta", [](TExportDataSet& d) -> TFieldRef { return &d.PostOffice; }},
         }},
        {"adreszagr",
         {
             {"#zagrzaznacz", [](TExportDataSet& d) -> TFieldRef { return &d.ForeignAddress; }},
             {"#zagrkodkraju", [](TExportDataSet& d) -> TFieldRef { return &d.ForeignCountry; }},
             {"#zagrkodpocztowy", [](TExportDataSet& d) -> TFieldRef { return &d.ForeignPostCode; }},
             {"#zagrmiasto", [](TExportDataSet& d) -> TFieldRef { return &d.ForeignLocality; }},
             {"#zagrulica", [](TExportDataSet& d) -> TFieldRef { return &d.ForeignStreet; }},
             {"#zagrdom", [](TExportDataSet& d) -> TFieldRef { return &d.ForeignHouseNumber; }},
             {"#zagrlokal", [](TExportDataSet& d) -> TFieldRef { return &d.ForeignFlatNumber; }},
         }},
        {"datySF",
         {
             {"#datapoczsf", [](TExportDataSet& d) -> TFieldRef { return &d.PeriodStart; }},
             {"#datakoncsf", [](TExportDataSet& d) -> TFieldRef { return &d.PeriodEnd; }},
             {"#datasporzsf", [](TExportDataSet& d) -> TFieldRef { return &d.Prepared; }, false},
             {"#dataokresodsf", [](TExportDataSet& d) -> TFieldRef { return &d.CoveredStart; }},
             {"#dataokresdosf", [](TExportDataSet& d) -> TFieldRef { return &d.CoveredEnd; }},
         }},
        {"nipkrs",
         {
             {"#choice", [](TExportDataSet& d) -> TFieldRef { return &d.RegisterChoice; }, false, -1},
             {"#text", [](TExportDataSet& d) -> TFieldRef { return &d.RegisterNumber; }, false},
         }},
        {"nip",
         {
             {"#nip", [](TExportDataSet& d) -> TFieldRef { return &d.Nip; }},
             {"#krs", [](TExportDataSet& d) -> TFieldRef { return &d.Krs; }},
         }},
        {"wariant2",
         {
             {"#formaprawna", [](TExportDataSet& d) -> TFieldRef { return &d.LegalForm; }},
             {"#formainna", [](TExportDataSet& d) -> TFieldRef { return &d.OtherLegalForm; }},
             {"#zatrudnienie", [](TExportDataSet& d) -> TFieldRef { return &d.AverageEmployment; }},
             {"#badanie", [](TExportDataSet& d) -> TFieldRef { return &d.AuditRequired; }},
         }},
        {"czastrwania",
         {
             {"#czyograniczony", [](TExportDataSet& d) -> TFieldRef { return &d.DurationLimited; }},
             {"#dataod", [](TExportDataSet& d) -> TFieldRef { return &d.DurationFrom; }},
             {"#datado", [](TExportDataSet& d) -> TFieldRef { return &d.DurationTo; }},
             {"#datadoopis", [](TExportDataSet& d) -> TFieldRef { return &d.DurationToText; }},
             {"#datadosposob", [](TExportDataSet& d) -> TFieldRef { return &d.DurationToMode; }},
         }},
        {"dzialwybory",
         {
             {"#danelacznetak", [](TExportDataSet& d) -> TFieldRef { return &d.JointDataYes; }},
             {"#danelacznenie", [](TExportDataSet& d) -> TFieldRef { return &d.JointDataNo; }},
             {"#kont01tak", [](TExportDataSet& d) -> TFieldRef { return &d.GoingConcernYes; }},
             {"#kont01nie", [](TExportDataSet& d) -> TFieldRef { return &d.GoingConcernNo; }},
             {"#kont02tak", [](TExportDataSet& d) -> TFieldRef { return &d.NoThreatYes; }},
             {"#kont02nie", [](TExportDataSet& d) -> TFieldRef { return &d.NoThreatNo; }},
             {"#czyopis", [](TExportDataSet& d) -> TFieldRef { return &d.ThreatDescribed; }},
             {"#opis", [](TExportDataSet& d) -> TFieldRef { return &d.ThreatDescription; }},
         }},
        {"polaczeniespolek",
         {
             {"#polaczenietaknie", [](TExportDataSet& d) -> TFieldRef { return &d.Merger; }},
             {"#tak", [](TExportDataSet& d) -> TFieldRef { return &d.MergerAfter; }},
             {"#nie", [](TExportDataSet& d) -> TFieldRef { return &d.MergerBefore; }},
             {"#opis", [](TExportDataSet& d) -> TFieldRef { return &d.MergerMethod; }},
         }},
        {"uproszczeniamale",
         {{"#uproszczeniaopis", [](TExportDataSet& d) -> TFieldRef { return &d.Simplifications; }}}},
        {"zasady7a", {{"#opis", [](TExportDataSet& d) -> TFieldRef { return &d.Policies[0]; }}}},
        {"zasady7b", {{"#opis", [](TExportDataSet& d) -> TFieldRef { return &d.Policies[1]; }}}},
        {"zasady7c", {{"#opis", [](TExportDataSet& d) -> TFieldRef { return &d.Policies[2]; }}}},
        {"zasady7d", {{"#opis", [](TExportDataSet& d) -> TFieldRef { return &d.Policies[3]; }}}},
    };
    // The savedyear record must stay first, because RestoreExportData reaches its field through
    // front().
    return records;
}

// Tags of the records of several lines.
struct TListRecord {
    const char* Name;
    std::vector<const char*> Tags;
};
// Records of several lines, each line one list row. SetExportDataField takes these names with an
// optional row number appended.
const std::vector<TListRecord>& ListRecords() {
    static const std::vector<TListRecord> records = {{"kodpkd", {"#kod"}},
                                                     {"pkd2025", {"#kod"}},
                                                     {"infouszczeg", {"#nazwa", "#info"}},
                                                     {"zalacznik", {"#opis", "#plik"}}};
    return records;
}

constexpr const char* kStoredLineBreak = "<CR:LF>";
const TDate kUnreadableDate{2019, 1, 1};

// A stored text: a tab would split the record, a line break the block.
std::string StoredText(std::string_view text) {
    // Every tab becomes a space. Every CR, LF or CRLF pair becomes one marker. For example,
    // "a\r\nb\tc" is stored as "a<CR:LF>b c".
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t')
            out += ' ';
        else if (c == '\r' || c == '\n') {
            out += kStoredLineBreak;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else
            out += c;
    }
    return out;
}

std::string RestoredText(std::string_view stored) {
    // Each marker becomes CRLF, so a stored lone LF comes back as CRLF.
    return ReplaceAll(stored, kStoredLineBreak, "\r\n");
}

std::string StoredDate(const TDate& date) {
    char text[16];
    // Writes the date as zero-padded YYYY-MM-DD, which RestoredDate parses back.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

TDate RestoredDate(std::string_view text) {
    // Needs at least 10 characters with dashes at positions 4 and 7. Anything after the tenth
    // character is ignored. Any failure returns the one fixed fallback date.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return kUnreadableDate;
    const auto year = ParseInteger(text.substr(0, 4));
    const auto month = ParseInteger(text.substr(5, 2));
    const auto day = ParseInteger(text.substr(8, 2));
    if (!year || !month || !day)
        return kUnreadableDate;
    const TDate date{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
    // A date that parses but does not exist, such as month 13, also falls back.
    return IsValidDate(date) ? date : kUnreadableDate;
}

std::string Field(std::string_view tag, std::string_view value) {
    // One field as it appears on a record line: a tab, the tag, a space and then the value.
    return "\t" + std::string(tag) + " " + std::string(value);
}

std::string StoredValue(const TFieldRef& ref) {
    struct {
        std::string operator()(std::string* s) const { return StoredText(*s); }
        // Booleans are stored as the words true and false. Restore accepts them in any case and
        // with surrounding spaces.
        std::string operator()(bool* b) const { return *b ? "true" : "false"; }
        std::string operator()(TDate* d) const { return StoredDate(*d); }
        std::string operator()(int* i) const { return std::to_string(*i); }
    } visitor;
    return std::visit(visitor, ref);
}

void Restore(const TFieldRef& ref, const std::string& value, int defaultNumber) {
    struct {
        const std::string& Value;
        int Default;
        void operator()(std::string* s) const { *s = RestoredText(Value); }
        void operator()(bool* b) const { *b = ToLower(Trim(Value)) == "true"; }
        void operator()(TDate* d) const { *d = RestoredDate(Value); }
        void operator()(int* i) const {
            const auto number = ParseInteger(Trim(Value));
            *i = number && *number >= -1000000 && *number <= 1000000 ? static_cast<int>(*number) : Default;
        }
    } visitor{value, defaultNumber};
    std::visit(visitor, ref);
}

std::string RecordLine(const char* name) {
    return std::string("#id ") + name;
}

std::size_t Length(std::string_view text) {
    // Counts UTF-8 characters after trimming, not bytes.
    return Utf8Length(Trim(text));
}

bool LengthWithin(std::string_view text, std::size_t most) {
    const std::size_t length = Length(text);
    // Requires 1 to most characters, so blank text fails. For example, a four-letter name with two
    // non-ASCII letters counts 4 and fits a limit of 4.
    return length >= 1 && length <= most;
}

bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

bool ExportFileExists(const std::string& path) {
    std::error_code error;
    // An empty path is false without a filesystem call. The error_code overload reports a failure
    // as false instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

int CurrentExportYear(const GeneralData& general) {
    // -1 marks a reporting period that is not the calendar year. RestoreExportData then leaves the
    // stored periods alone.
    return general.OkresInnyNizRok ? -1 : general.RokBiezacy;
}

const std::vector<std::string>& LegalFormCodes() {
    static const std::vector<std::string> codes = {
        "FR", "48", "FI", "79", "73", "PA", "24", "80", "76A", "76B", "39", "40", "42", "16", "19",
        "22", "18", "20", "21", "15", "17", "55", "00", "34",  "26",  "85", "74", "72", "OG"};
    return codes;
}

std::vector<std::string> ValidateWariant2Data(const TExportDataSet& d, TSchemaFamily family) {
    std::vector<std::string> messages;
    const std::string form = Trim(d.LegalForm);
    const auto& codes = LegalFormCodes();
    // With no code, the name of another form must be 1 to 200 characters. With a code, it must be
    // one of LegalFormCodes exactly, after trimming.
    if (form.empty() ? !LengthWithin(d.OtherLegalForm, 200)
                     : std::find(codes.begin(), codes.end(), form) == codes.end())
        messages.push_back(
            "Wariant 2 wymaga formy prawnej jednostki: kodu z listy form prawnych albo nazwy innej "
            "formy (do 200 znaków).");
    if (!IsValidEmployment(d.AverageEmployment))
        messages.push_back(
            "Wariant 2 wymaga średniorocznego zatrudnienia w przeliczeniu na pełne etaty: liczby "
            "nieujemnej z co najwyżej dwoma miejscami po przecinku.");
    if (d.AuditRequired != 1 && d.AuditRequired != 2)
        messages.push_back("Wariant 2 wymaga odpowiedzi, czy sprawozdanie podlega obowiązkowi badania przez "
                           "biegłego rewidenta.");
    bool pkd = false;
    // Lines in either PKD list count toward having a PKD code. The 9329Z check applies only to the
    // first list.
    for (const auto* lines : {&d.PkdLines, &d.Pkd2025Lines})
        for (const std::string& line : *lines) {
            pkd = pkd || !Trim(line).empty();
            if (lines == &d.PkdLines && StartsWith(Trim(line), "9329Z"))
                messages.push_back(
                    "Kod PKD 2007 9329Z został w wariancie 2 podzielony na 9329A i 9329B; wybierz "
                    "jeden z nich.");
        }
    // Missing PKD codes are reported only for the Other schema family.
    if (family == TSchemaFamily::Other && !pkd)
        messages.push_back("Należy podać przynajmniej jeden kod PKD podstawowej działalności jednostki.");
    return messages;
}

std::string ExportNip(const TExportDataSet& data) {
    // A filled Nip field wins. Otherwise the register number is used only when the register choice
    // is NIP (0). ExportKrs follows the same rule with KRS (1).
    return !Trim(data.Nip).empty()    ? Trim(data.Nip)
           : data.RegisterChoice == 0 ? Trim(data.RegisterNumber)
                                      : "";
}

std::string ExportKrs(const TExportDataSet& data) {
    return !Trim(data.Krs).empty()    ? Trim(data.Krs)
           : data.RegisterChoice == 1 ? Trim(data.RegisterNumber)
                                      : "";
}

TExportDataSet PrepareExportData(const GeneralData& general) {
    TExportDataSet data;
    data.CompanyName = general.Firma;
    data.RegisterNumber = general.numerNIPKRS;
    // Maps the general data's choice to 0 for NIP, 1 for KRS and -1 for anything else.
    // ValidateExportData reports -1.
    data.RegisterChoice = general.wyborNIPKRS == "NIP" ? 0 : general.wyborNIPKRS == "KRS" ? 1 : -1;
    data.Prepared = DateFromDayNumber(general.DataSporzadzenia);
    // Both period pairs span the whole current year. The duration of activity copies them as its
    // starting value.
    data.PeriodStart = data.CoveredStart = {general.RokBiezacy, 1, 1};
    data.PeriodEnd = data.CoveredEnd = {general.RokBiezacy, 12, 31};
    data.DurationFrom = data.PeriodStart;
    data.DurationTo = data.PeriodEnd;
    return data;
}

std::vector<std::string> StoreExportData(const TExportDataSet& stored) {
    // Works on a copy, because the field pointers of the tables need a non-const data set.
    TExportDataSet data = stored;
    std::vector<std::string> lines;
    for (const TRecordDef& record : SingleRecords()) {
        // Blocks stored before these records existed stay as they were until their data is given.
        if (std::string_view(record.Name) == "nip" && data.Nip.empty() && data.Krs.empty())
            continue;
        if (std::string_view(record.Name) == "wariant2" && data.LegalForm.empty() &&
            data.OtherLegalForm.empty() && data.AverageEmployment.empty() && data.AuditRequired == 0)
            continue;
        std::string line = RecordLine(record.Name);
        for (const TFieldDef& field : record.Fields)
            line += Field(field.Tag, StoredValue(field.Ref(data)));
        lines.push_back(line);
        // PKD 2007 lines and then PKD 2025 lines go right after the periods record.
        // SetExportDataList uses the same place for new lists.
        if (std::string_view(record.Name) == "datySF")
            for (const std::string& pkd : data.PkdLines)
                lines.push_back(RecordLine("kodpkd") + Field("#kod", StoredText(pkd)));
        if (std::string_view(record.Name) == "datySF")
            for (const std::string& pkd : data.Pkd2025Lines)
                lines.push_back(RecordLine("pkd2025") + Field("#kod", StoredText(pkd)));
    }
    for (const TExportDetail& detail : data.Details)
        if (!detail.Name.empty() || !detail.Info.empty())
            lines.push_back(RecordLine("infouszczeg") + Field("#nazwa", StoredText(detail.Name)) +
                            Field("#info", StoredText(detail.Info)));
    // Every attachment row is stored, including empty ones, with its description and path trimmed.
    for (const TExportAttachment& attachment : data.Attachments)
        lines.push_back(RecordLine("zalacznik") + Field("#opis", StoredText(Trim(attachment.Description))) +
                        Field("#plik", StoredText(Trim(attachment.Path))));
    return lines;
}

void RestoreExportData(const std::vector<std::string>& block, int currentYear, TExportDataSet& data,
                       const std::function<bool(const std::string&)>& fileExists,
                       const TExportDataSet* lastShown) {
    TExportDataSet fresh;
    // With lastShown, the data starts from the last shown set but drops its per-document lists and
    // texts. Without it, the data starts from defaults and keeps only the current duration dates.
    if (lastShown) {
        fresh = *lastShown;
        fresh.PkdLines.clear();
        fresh.Pkd2025Lines.clear();
        fresh.DurationToText.clear();
        fresh.ThreatDescription.clear();
        fresh.MergerMethod.clear();
        fresh.Policies = {};
        fresh.Details = TExportDataSet{}.Details;
        fresh.Attachments = TExportDataSet{}.Attachments;
    } else {
        fresh.DurationFrom = data.DurationFrom;
        fresh.DurationTo = data.DurationTo;
    }
    // The general-data fields and periods always come from the incoming data. The fields marked
    // not restored keep these values whatever the block holds.
    fresh.CompanyName = data.CompanyName;
    fresh.RegisterChoice = data.RegisterChoice;
    fresh.RegisterNumber = data.RegisterNumber;
    fresh.Prepared = data.Prepared;
    fresh.PeriodStart = data.PeriodStart;
    fresh.PeriodEnd = data.PeriodEnd;
    fresh.CoveredStart = data.CoveredStart;
    fresh.CoveredEnd = data.CoveredEnd;
    data = fresh;
    // An empty block leaves the data built so far with no further changes. The fixes that follow
    // the loop are skipped.
    if (block.empty())
        return;

    bool firstAttachment = true;
    for (const std::string& line : block) {
        const std::string name = FieldValue(line, "#id");
        if (name == "kodpkd") {
            data.PkdLines.push_back(RestoredText(FieldValue(line, "#kod")));
        } else if (name == "pkd2025") {
            data.Pkd2025Lines.push_back(RestoredText(FieldValue(line, "#kod")));
        } else if (name == "infouszczeg") {
            const TExportDetail detail{RestoredText(FieldValue(line, "#nazwa")),
                                       RestoredText(FieldValue(line, "#info"))};
            // A restored detail fills the first detail still equal to a default one, and only
            // appends once none is left.
            auto empty = std::find(data.Details.begin(), data.Details.end(), TExportDetail{});
            if (empty != data.Details.end())
                *empty = detail;
            else
                data.Details.push_back(detail);
        } else if (name == "zalacznik") {
            const TExportAttachment attachment{RestoredText(FieldValue(line, "#opis")),
                                               RestoredText(FieldValue(line, "#plik"))};
            // The first stored attachment overwrites the first row already present. Later ones
            // append.
            if (firstAttachment)
                data.Attachments.front() = attachment;
            else
                data.Attachments.push_back(attachment);
            firstAttachment = false;
        } else if (name == "savedyear") {
            // Handled apart from the generic loop so that a missing #zapisanyrok keeps the current
            // value instead of becoming -1.
            if (!FieldValue(line, "#zapisanyrok").empty())
                Restore(SingleRecords().front().Fields.front().Ref(data), FieldValue(line, "#zapisanyrok"),
                        -1);
        } else {
            for (const TRecordDef& record : SingleRecords()) {
                if (name != record.Name)
                    continue;
                for (const TFieldDef& field : record.Fields)
                    if (field.Restored)
                        Restore(field.Ref(data), FieldValue(line, field.Tag), field.DefaultNumber);
            }
        }
    }
    // Any mode other than 0 or 1 is reset to 0.
    if (data.DurationToMode != 0 && data.DurationToMode != 1)
        data.DurationToMode = 0;
    // When the last attachment row names an existing file, an empty row is appended after it.
    if (fileExists(Trim(data.Attachments.back().Path)))
        data.Attachments.push_back({});
    // A block saved for another year gets periods spanning the full current year. For example,
    // saved year Y-1 and current year Y give Y-01-01 to Y-12-31.
    if (currentYear != -1 && currentYear != data.SavedYear) {
        data.PeriodStart = data.CoveredStart = {currentYear, 1, 1};
        data.PeriodEnd = data.CoveredEnd = {currentYear, 12, 31};
    }
}

bool IsValidAttachmentName(const std::string& path) {
    const std::string name = FileNameOf(path);
    // Length is counted in bytes of the file name alone, 5 to 55. Only ASCII letters, digits, '_',
    // '.' and '-' pass.
    if (name.size() < 5 || name.size() > 55)
        return false;
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '.' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

std::vector<std::string> ValidateExportData(const TExportDataSet& d, TSchemaFamily family,
                                            const std::function<bool(const std::string&)>& fileExists,
                                            bool wariant2) {
    std::vector<std::string> messages;
    const auto check = [&](bool ok, const std::string& message) {
        if (!ok)
            messages.push_back(message);
    };
    const std::string header = "W zakładce \"Nagłówek i dane firmy\" w polu ";
    const std::string seat = header + "\"Siedziba albo miejsce zamieszkania\" należy wypełnić pozycję ";
    const std::string address = header + "\"Adres\" należy wypełnić pozycję ";
    const std::string foreign = header +
                                "\"Siedziba i adres przedsiębiorcy zagranicznego - wypełnia oddział (zakład) "
                                "przedsiębiorcy zagranicznego\" należy wypełnić pozycję ";
    // Wariant 2 writes the seat as the address, Polish or foreign, and has no post office.
    const bool foreignSeat = wariant2 && d.ForeignAddress && Trim(d.Voivodeship).empty();
    if (!foreignSeat) {
        check(LengthWithin(d.SeatVoivodeship, 36), seat + "\"Województwo\"");
        check(LengthWithin(d.SeatCounty, 36), seat + "\"Powiat\"");
        check(LengthWithin(d.SeatCommune, 36), seat + "\"Gmina\"");
        check(LengthWithin(d.SeatLocality, 56), seat + "\"Miejscowość\"");
        check(LengthWithin(d.Voivodeship, 36), address + "\"Województwo\"");
        check(LengthWithin(d.County, 36), address + "\"Powiat\"");
        check(LengthWithin(d.Commune, 36), address + "\"Gmina\"");
        check(LengthWithin(d.HouseNumber, 36), address + "\"Nr domu\"");
        check(LengthWithin(d.Locality, 56), address + "\"Miejscowość\"");
        check(LengthWithin(d.PostCode, 8), address + "\"Kod pocztowy\"");
    }
    // The post office is required only outside variant 2, even when foreignSeat holds.
    if (!wariant2)
        check(LengthWithin(d.PostOffice, 56), address + "\"Poczta\"");
    if (d.ForeignAddress) {
        check(LengthWithin(d.ForeignCountry, 2), foreign + "\"Kod kraju\"");
        check(LengthWithin(d.ForeignLocality, 56), foreign + "\"Miejscowość\"");
    }
    // For Other only the first PKD line is checked. A blank first line fails even if later lines
    // are filled.
    if (family == TSchemaFamily::Other)
        check(
            !d.PkdLines.empty() && !Trim(d.PkdLines.front()).empty(),
            "W zakładce \"Działalność (1)\" w polu \"Podstawowy przedmiot działalności jednostki (kod PKD)\" "
            "należy wskazać przynajmniej jeden podstawowy przedmiot działalności jednostki");
    check(d.RegisterChoice == 0 || d.RegisterChoice == 1,
          "W okienku \"Dane ogólne\" (dostępnym z poziomu menu głównego) należy uzupełnić pozycję dotyczącą "
          "numeru we właściwym rejestrze sądowym albo ewidencji");
    // A NIP must be exactly 10 ASCII digits not starting with 0. A KRS number only needs 10
    // digits.
    if (d.RegisterChoice == 0)
        check(
            d.RegisterNumber.size() == 10 && AllDigits(d.RegisterNumber) && d.RegisterNumber[0] != '0',
            "Nieprawidłowy numer NIP. Numer powinien składać się z dziesięciu cyfr, pierwsza z nich musi być "
            "różna od zera, nie są dopuszczalne inne znaki poza cyframi");
    if (d.RegisterChoice == 1)
        check(
            d.RegisterNumber.size() == 10 && AllDigits(d.RegisterNumber),
            "Nieprawidłowy numer KRS. Numer powinien składać się z dziesięciu cyfr, nie są dopuszczalne inne "
            "znaki poza cyframi");
    if (d.DurationLimited && d.DurationToMode == 1)
        check(
            LengthWithin(d.DurationToText, 3500),
            "W zakładce \"Działalność (1)\" w polu \"Czas trwania działalności jednostki jest ograniczony\" "
            "należy wypełnić opis daty kończącej czas trwania działalności jednostki");
    if (family == TSchemaFamily::Other)
        check(d.JointDataYes || d.JointDataNo, "W zakładce \"Działalność (2)\" w należy wskazać, czy "
                                               "sprawozdanie finansowe zawiera dane łączne");
    if (family == TSchemaFamily::Small)
        check(LengthWithin(d.Simplifications, 3500),
              "W zakładce \"Działalność (2)\" należy wypełnić pole \"Wskazanie zastosowanych uproszczen "
              "przewidzianych dla jednostek małych\"");
    // The micro schema requires the simplifications as much as the small one does.
    if (family == TSchemaFamily::Micro)
        check(LengthWithin(d.Simplifications, 3500),
              "W zakładce \"Działalność (2)\" należy wypełnić pole \"Wskazanie zastosowanych zasad "
              "rachunkowości "
              "przewidzianych dla jednostek mikro z wyszczególnieniem wybranych uproszczeń\"");
    check(d.GoingConcernYes || d.GoingConcernNo,
          "W zakładce \"Działalność (2)\" w należy wskazać, czy sprawozdanie finansowe zostało sporządzone "
          "przy "
          "założeniu kontynuowania działalności gospodarczej przez jednostkę w dającej się przewidzieć "
          "przyszłości");
    check(d.NoThreatYes || d.NoThreatNo,
          "W zakładce \"Działalność (2)\" w należy wskazać, czy czy nie istnieją okoliczności wskazujące na "
          "zagrożenie kontynuowania przez nią działalności");
    if (d.ThreatDescribed)
        check(LengthWithin(d.ThreatDescription, 3500), "W zakładce \"Działalność (2)\" należy wypełnić pole "
                                                       "\"Opis okoliczności wskazujących na zagrożenie "
                                                       "kontynuowania działalności\"");
    if (d.Merger) {
        check(d.MergerAfter || d.MergerBefore,
              "W zakładce \"Działalność (2)\" wybrano opcję, że sprawozdanie finansowe jest sporządzane za "
              "okres, "
              "w ciągu którego nastąpiło połączenie spółek, w związku z tym należy wskazać, czy jest ono "
              "sporządzane po połączeniu spółek czy przed połączeniem spółek");
        check(
            LengthWithin(d.MergerMethod, 3500),
            "W zakładce \"Działalność (2)\" należy wypełnić pole \"Wskazanie zastosowanej metody rozliczenia "
            "połączenia (nabycia, łączenia udziałów)\"");
    }
    // The number of policy texts that must be filled depends on the schema family: four for Other,
    // three for Small and none otherwise.
    const int policies = family == TSchemaFamily::Other ? 4 : family == TSchemaFamily::Small ? 3 : 0;
    bool policiesFilled = true;
    for (int i = 0; i < policies; ++i)
        policiesFilled = policiesFilled && Length(d.Policies[static_cast<std::size_t>(i)]) >= 1;
    check(policiesFilled, "W zakładce \"Zasady (polityka) rachunkowości\" należy wypełnić wszystkie pola");

    const std::string attachments = "W zakładce \"Dodatkowe informacje\" ";
    // Validation stops here when there are no attachment rows, so the attachment checks below
    // never see an empty list.
    if (d.Attachments.empty()) {
        messages.push_back(attachments + "należy dodać przynajmniej jeden załącznik");
        return messages;
    }
    // The first row needs a description even without a file. Other rows need one only when they
    // name a file.
    bool descriptionMissing = Trim(d.Attachments.front().Description).empty();
    bool fileMissing = false, nameWrong = false;
    for (const TExportAttachment& row : d.Attachments) {
        const std::string path = Trim(row.Path);
        if (!path.empty() && Trim(row.Description).empty())
            descriptionMissing = true;
        if (path.empty())
            continue;
        if (!fileExists(path))
            fileMissing = true;
        else if (!fileMissing && !IsValidAttachmentName(path))
            nameWrong = true;
    }
    check(!descriptionMissing, attachments + "należy uzupełnić dane w kolumnie \"Opis\"");
    check(!fileMissing, attachments + "są wskazane pliki, które nie istnieją");
    check(!nameWrong,
          attachments +
              "są wskazane pliki, których nazwa jest nieprawidłowa. W nazwie załączników w szczególności "
              "nie mogą występować spacje oraz polskie litery. Jedyne dopuszczalne znaki to małe i wielkie "
              "litery, cyfry oraz znak podkreślenia i myślnik.");
    return messages;
}

// The key is "record.tag", where a list record may carry a row number from 1 to 1000. For example,
// "pkd20252.kod" sets #kod in the second pkd2025 line, and "kodpkd.kod" sets the first kodpkd
// line. It returns false for a key with no dot, a bad row number or a tag the record does not
// have.
bool SetExportDataField(std::vector<std::string>& block, const std::string& key, const std::string& value) {
    const std::size_t dot = key.find('.');
    if (dot == std::string::npos)
        return false;
    std::string record = key.substr(0, dot);
    const std::string tag = "#" + key.substr(dot + 1);
    std::size_t row = 1;
    bool known = false;
    for (const TListRecord& list : ListRecords()) {
        if (!StartsWith(record, list.Name))
            continue;
        const std::string number = record.substr(std::string_view(list.Name).size());
        const auto parsed = number.empty() ? std::optional<long long>(1) : ParseInteger(number);
        if (!parsed || *parsed < 1 || *parsed > 1000)
            return false;
        for (const char* listTag : list.Tags)
            known = known || tag == listTag;
        record = list.Name;
        row = static_cast<std::size_t>(*parsed);
    }
    for (const TRecordDef& single : SingleRecords())
        if (record == single.Name)
            for (const TFieldDef& field : single.Fields)
                known = known || tag == field.Tag;
    if (!known)
        return false;
    std::size_t seen = 0;
    for (std::string& line : block)
        if (FieldValue(line, "#id") == record && ++seen == row) {
            line = SetFieldValue(line, tag, StoredText(value));
            return true;
        }
    // Missing rows are appended at the end of the block as lines holding only #id. For example,
    // with one kodpkd line, "kodpkd3.kod" adds two lines and sets #kod only in the last.
    for (; seen < row; ++seen)
        block.push_back(RecordLine(record.c_str()));
    block.back() = SetFieldValue(block.back(), tag, StoredText(value));
    return true;
}

// Replaces every line of the record with one #kod line per non-blank value, trimmed. For example,
// values {B, " ", C} give two lines.
void SetExportDataList(std::vector<std::string>& block, const std::string& record,
                       const std::vector<std::string>& values) {
    std::vector<std::string> lines;
    for (const std::string& value : values)
        if (!Trim(value).empty())
            lines.push_back(RecordLine(record.c_str()) + Field("#kod", StoredText(Trim(value))));
    // The new lines take the place of the old ones, else they follow the periods' record as a stored
    // block has them, else they close the block.
    auto at = std::find_if(block.begin(), block.end(),
                           [&](const std::string& line) { return FieldValue(line, "#id") == record; });
    std::size_t place = static_cast<std::size_t>(at - block.begin());
    if (at == block.end()) {
        const auto periods = std::find_if(block.begin(), block.end(), [](const std::string& line) {
            return FieldValue(line, "#id") == "datySF";
        });
        place = periods == block.end() ? block.size() : static_cast<std::size_t>(periods - block.begin()) + 1;
    }
    std::vector<std::string> kept;
    // Copies the block while dropping the old lines of the record. The new lines go in before the
    // element at place, so an old list is replaced where it stood.
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (i == place)
            kept.insert(kept.end(), lines.begin(), lines.end());
        if (FieldValue(block[i], "#id") != record)
            kept.push_back(block[i]);
    }
    // When place is the end of the block, no index matched in the loop, so the new lines are
    // appended here.
    if (place >= block.size())
        kept.insert(kept.end(), lines.begin(), lines.end());
    block = std::move(kept);
}

} // namespace bilvor
