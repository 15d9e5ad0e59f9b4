#pragma once

#include "editor/base/PolishFormat.h"
#include "editor/esprawozdanie/SchemaVariant.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace bilvor {

struct GeneralData;

// One row of the detail entries: a name and its information.
struct TExportDetail {
    std::string Name;
    std::string Info;
    bool operator==(const TExportDetail&) const = default;
};

// One row of the attachments: a description and the full path of the file.
struct TExportAttachment {
    std::string Description;
    std::string Path;
    bool operator==(const TExportAttachment&) const = default;
};

// Caption of the first attachment row, the statement's additional information.
inline constexpr const char* kFirstAttachmentDescription = "Dodatkowe informacje i objaśnienia";

// The data of the electronic statement that no sheet holds. Texts are UTF-8, line breaks CR LF.
struct TExportDataSet {
    int SavedYear = -1; // the year the set was last stored for, -1 when never

    // Header: the period the statement is prepared for, the date of preparation.
    TDate PeriodStart, PeriodEnd, Prepared;
    std::string CompanyName;
    // The seat.
    std::string SeatVoivodeship, SeatCounty, SeatCommune, SeatLocality;
    // The address; the country is always "PL".
    std::string Voivodeship, County, Commune, Street, HouseNumber, FlatNumber, Locality, PostCode, PostOffice;
    bool ForeignAddress = false;
    std::string ForeignCountry, ForeignPostCode, ForeignLocality, ForeignStreet, ForeignHouseNumber,
        ForeignFlatNumber;
    // The period covered by the statement.
    TDate CoveredStart, CoveredEnd;

    std::vector<std::string> PkdLines; // "0111Z - …"
    int RegisterChoice = -1;           // 0 NIP, 1 KRS, -1 neither
    std::string RegisterNumber;
    // From structure 1-2 the NIP is required and the KRS number goes beside it; empty takes the
    // register number above when its choice is that register.
    std::string Nip, Krs;

    // Required from wariant 2: the legal form (a code of the list, or another form by name), the
    // average employment in full-time posts (two decimals at most) and whether the statement must be
    // audited (0 not answered, 1 yes, 2 no); PKD 2025 codes may stand beside those of PKD 2007.
    std::string LegalForm, OtherLegalForm, AverageEmployment;
    int AuditRequired = 0;
    std::vector<std::string> Pkd2025Lines; // "4100A - …"

    bool DurationLimited = false;
    TDate DurationFrom, DurationTo;
    int DurationToMode = 0; // 0 a date, 1 a description
    std::string DurationToText;

    bool JointDataYes = false, JointDataNo = false;
    bool GoingConcernYes = false, GoingConcernNo = false;
    bool NoThreatYes = false, NoThreatNo = false;
    bool ThreatDescribed = false;
    std::string ThreatDescription;

    bool Merger = false, MergerAfter = false, MergerBefore = false;
    std::string MergerMethod;

    std::string Simplifications;
    std::array<std::string, 4> Policies; // texts A to D

    std::vector<TExportDetail> Details = {{}};
    std::vector<TExportAttachment> Attachments = {{kFirstAttachmentDescription, {}}};

    bool operator==(const TExportDataSet&) const = default;
};

// A data set as the export starts it from the general data: company name, register number, date of
// preparation, and the calendar year of `RokBiezacy` as both periods.
TExportDataSet PrepareExportData(const GeneralData& general);

// The year stored data follows: `RokBiezacy`, or -1 for a statement of another period than a year.
int CurrentExportYear(const GeneralData& general);

// The export data block of the document: one tagged line per record. Tabs in any field become blanks
// and line breaks of every text "<CR:LF>", so that no value can split its record.
std::vector<std::string> StoreExportData(const TExportDataSet& data);

// Restores the stored block over a data set from PrepareExportData. Without lastShown everything but
// the general data's fields is first reset, so nothing of another document survives. With lastShown
// (what the window showed when it last closed on the same document) the PKD codes, the longer texts
// and both grids are reset, and every other field the block has no line for keeps its value from
// lastShown. An unreadable date becomes 1 January 2019, an unreadable number its default. When the
// current year differs from the stored year, the four period dates become that calendar year.
// fileExists tells whether an attachment path names a file: when the last one does, an empty
// attachment row follows it.
void RestoreExportData(const std::vector<std::string>& block, int currentYear, TExportDataSet& data,
                       const std::function<bool(const std::string&)>& fileExists,
                       const TExportDataSet* lastShown = nullptr);

// The checks that must pass before the XML is written, one message per failed check, in order.
// Wariant 2 has no post office, and its seat may be a foreign address alone.
std::vector<std::string> ValidateExportData(const TExportDataSet& data, TSchemaFamily family,
                                            const std::function<bool(const std::string&)>& fileExists,
                                            bool wariant2 = false);

// True when the file name (without its folder) has 5 to 55 characters, each a letter, a digit, "_",
// "." or "-".
bool IsValidAttachmentName(const std::string& path);

// Sets one stored field, "record.tag" (for example "danefirmy.woj" or "zasady7a.opis"), in the
// block, for batch use. Records of several lines ("kodpkd", "infouszczeg", "zalacznik") take a
// 1-based row after the record name: "zalacznik2.plik". A missing line is appended. False for a key
// of no known record and field.
bool SetExportDataField(std::vector<std::string>& block, const std::string& key, const std::string& value);

// Replaces every line of a record of PKD codes ("kodpkd", "pkd2025") by one line per non-empty value.
void SetExportDataList(std::vector<std::string>& block, const std::string& record,
                       const std::vector<std::string>& values);

// The codes of the legal forms wariant 2 lists.
const std::vector<std::string>& LegalFormCodes();

// The checks of the data wariant 2 adds, one message per failed check; family decides whether PKD
// codes are required.
std::vector<std::string> ValidateWariant2Data(const TExportDataSet& data, TSchemaFamily family);

// The NIP and the KRS number a statement of structure 1-2 or later names.
std::string ExportNip(const TExportDataSet& data);
std::string ExportKrs(const TExportDataSet& data);

// True when the path names an existing regular file.
bool ExportFileExists(const std::string& path);

} // namespace bilvor
