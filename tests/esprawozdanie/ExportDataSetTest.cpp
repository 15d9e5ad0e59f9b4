/*
 * Tests how the export window's fields round-trip through a block of tagged lines.
 * PrepareExportData seeds a set from the general data, and StoreExportData writes one "#id" record
 * per line. RestoreExportData reads the block back for a current year, with an optional set shown
 * before and a predicate telling which attachment files exist. ValidateExportData lists messages
 * for a schema family, and SetExportDataField edits a stored block by "record.field" keys.
 */
#include "editor/esprawozdanie/ExportDataSet.h"
#include "editor/document/GeneralData.h"
#include "editor/esprawozdanie/TaggedLine.h"

#include <gtest/gtest.h>

#include <set>

namespace bilvor {
namespace {

// Reports every path as missing, so no restore or validation here depends on the real file system.
const auto kNoFiles = [](const std::string&) { return false; };

// The preparation date is March 31 of the next year, so General(2024) gives a Prepared of {2025,
// 3, 31}.
GeneralData General(int year) {
    GeneralData g;
    g.Firma = "Firma & Syn";
    g.RokBiezacy = year;
    g.wyborNIPKRS = "NIP";
    g.numerNIPKRS = "5260250274";
    g.DataSporzadzenia = DayNumberFromDate({year + 1, 3, 31});
    return g;
}

// Fills every kind of field, including CRLF inside texts, detail rows with one cell empty and an
// attachment without a path. PeriodStart of February 1 and CoveredEnd of November 30 differ from a
// full year, so a restore shows whether stored dates are kept.
TExportDataSet Filled(int year) {
    TExportDataSet d = PrepareExportData(General(year));
    d.SavedYear = year;
    d.SeatVoivodeship = "mazowieckie";
    d.SeatLocality = "Warszawa";
    d.Street = "Długa";
    d.HouseNumber = "1";
    d.ForeignAddress = true;
    d.ForeignCountry = "DE";
    d.PeriodStart = {year, 2, 1};
    d.CoveredEnd = {year, 11, 30};
    d.PkdLines = {"6920Z - DZIAŁALNOŚĆ", "7022Z - DORADZTWO"};
    d.DurationLimited = true;
    d.DurationToMode = 1;
    d.DurationToText = "do końca\r\nroku";
    d.GoingConcernYes = d.NoThreatNo = d.ThreatDescribed = true;
    d.ThreatDescription = "linia 1\r\nlinia 2";
    d.Merger = d.MergerAfter = true;
    d.MergerMethod = "nabycia";
    d.Simplifications = "uproszczenia";
    d.Policies = {"A\r\nA2", "B", "C", "D"};
    d.Details = {{"Nazwa", "Informacja\r\nciąg dalszy"}, {"", "tylko informacja"}, {"tylko nazwa", ""}};
    d.Attachments = {{"Opis", "/tmp/plik.pdf"}, {"Drugi", ""}};
    return d;
}

// The restore starts from the same general data, so equality shows every field comes back either
// from the block or from the same preparation.
TEST(ExportDataSetTest, StoredBlockRestoresEveryFieldExactly) {
    const TExportDataSet stored = Filled(2024);
    TExportDataSet restored = PrepareExportData(General(2024));
    RestoreExportData(StoreExportData(stored), 2024, restored, kNoFiles);
    EXPECT_EQ(restored, stored);
}

// Names come from each line's "#id" field. kodpkd repeats once per PKD line and infouszczeg once
// per detail row, as each of Filled's three rows has a non-empty cell. zalacznik repeats once per
// attachment, including the one without a path.
TEST(ExportDataSetTest, LinesFollowTheRecordOrderOfTheBlock) {
    std::vector<std::string> names;
    for (const std::string& line : StoreExportData(Filled(2024)))
        names.push_back(FieldValue(line, "#id"));
    const std::vector<std::string> expected = {
        "savedyear",        "danefirmy",   "adreszagr",   "datySF",      "kodpkd",
        "kodpkd",           "nipkrs",      "czastrwania", "dzialwybory", "polaczeniespolek",
        "uproszczeniamale", "zasady7a",    "zasady7b",    "zasady7c",    "zasady7d",
        "infouszczeg",      "infouszczeg", "infouszczeg", "zalacznik",   "zalacznik"};
    EXPECT_EQ(names, expected);
    // Record 3 is datySF, with values written "#name value" and dates as YYYY-MM-DD. datakoncsf
    // 2019-12-31 is Filled(2019)'s prepared period end. datasporzsf 2020-03-31 is the general
    // data's, and dataokresodsf 2019-01-01 is the prepared covered start.
    const std::string dates = StoreExportData(Filled(2019))[3];
    EXPECT_EQ(dates, "#id datySF\t#datapoczsf 2019-02-01\t#datakoncsf 2019-12-31\t#datasporzsf 2020-03-31\t"
                     "#dataokresodsf 2019-01-01\t#dataokresdosf 2019-11-30");
}

// No stored line may hold CR or LF. A tab inside a value becomes a space, and each lone LF or CR
// comes back as CRLF, so "a\tb\nc\rd" restores as "a b\r\nc\r\nd".
TEST(ExportDataSetTest, TabsAndLineBreaksOfAnyFieldCannotSplitTheRecord) {
    TExportDataSet d = Filled(2024);
    d.Street = "ul.\tDługa";
    d.Policies[0] = "a\tb\nc\rd";
    d.Details = {{"na\tzwa", "x"}};
    for (const std::string& line : StoreExportData(d))
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    TExportDataSet restored = PrepareExportData(General(2024));
    RestoreExportData(StoreExportData(d), 2024, restored, kNoFiles);
    EXPECT_EQ(restored.Street, "ul. Długa");
    EXPECT_EQ(restored.Policies[0], "a b\r\nc\r\nd");
    EXPECT_EQ(restored.Details.front().Name, "na zwa");
}

// A block holding only savedyear resets every other field to what PrepareExportData gives. That
// leaves one empty detail row and one attachment row with kFirstAttachmentDescription.
TEST(ExportDataSetTest, RestoringResetsWhatAnotherDocumentLeft) {
    TExportDataSet d = Filled(2024);
    RestoreExportData({"#id savedyear\t#zapisanyrok 2024"}, 2024, d, kNoFiles);
    EXPECT_EQ(d.CompanyName, "Firma & Syn"); // from the general data
    EXPECT_TRUE(d.SeatVoivodeship.empty());
    EXPECT_FALSE(d.ForeignAddress);
    EXPECT_TRUE(d.Simplifications.empty());
    EXPECT_TRUE(d.PkdLines.empty());
    EXPECT_EQ(d.Details, std::vector<TExportDetail>{{}});
    ASSERT_EQ(d.Attachments.size(), 1u);
    EXPECT_EQ(d.Attachments.front().Description, kFirstAttachmentDescription);
}

// Opened again on the same document, the window keeps what it showed for every record the block lacks;
// the PKD codes, the longer texts and both grids start again, and the general data's fields and the
// periods come from the general data.
TEST(ExportDataSetTest, ReopeningKeepsWhatTheBlockDoesNotHold) {
    TExportDataSet shown = Filled(2024);
    shown.CompanyName = "Inna nazwa";
    shown.PeriodStart = {2024, 5, 1};
    shown.LegalForm = "117";
    shown.AverageEmployment = "3,5";
    shown.Pkd2025Lines = {"4100A - ROBOTY"};
    TExportDataSet d = PrepareExportData(General(2024));
    // The fifth argument supplies fields for records the block lacks. Only danefirmy is stored
    // here, so its other fields, such as the locality, are cleared.
    RestoreExportData({"#id danefirmy\t#woj śląskie"}, 2024, d, kNoFiles, &shown);
    EXPECT_EQ(d.SeatVoivodeship, "śląskie") << "the block wins";
    EXPECT_EQ(d.SeatLocality, "") << "a field of a stored record is the record's";
    EXPECT_TRUE(d.ForeignAddress);
    EXPECT_EQ(d.ForeignCountry, "DE");
    EXPECT_TRUE(d.DurationLimited);
    EXPECT_EQ(d.DurationToMode, 1);
    EXPECT_TRUE(d.GoingConcernYes && d.NoThreatNo && d.ThreatDescribed && d.Merger && d.MergerAfter);
    EXPECT_EQ(d.Simplifications, "uproszczenia");
    EXPECT_EQ(d.LegalForm, "117");
    EXPECT_EQ(d.AverageEmployment, "3,5");
    EXPECT_TRUE(d.PkdLines.empty());
    EXPECT_TRUE(d.Pkd2025Lines.empty());
    EXPECT_TRUE(d.DurationToText.empty());
    EXPECT_TRUE(d.ThreatDescription.empty());
    EXPECT_TRUE(d.MergerMethod.empty());
    EXPECT_EQ(d.Policies, (std::array<std::string, 4>{}));
    EXPECT_EQ(d.Details, std::vector<TExportDetail>{{}});
    EXPECT_EQ(d.Attachments, (std::vector<TExportAttachment>{{kFirstAttachmentDescription, ""}}));
    EXPECT_EQ(d.CompanyName, "Firma & Syn");
    EXPECT_EQ(d.PeriodStart, (TDate{2024, 1, 1}));
    EXPECT_EQ(d.Prepared, (TDate{2025, 3, 31}));
}

// The -1 year is passed for a period other than a year. Each unreadable value falls back to its
// default while later fields and records are still read. "dwa tysiące" leaves SavedYear at -1,
// "TRUE " with its trailing space still reads as true, "20-01-01" leaves DurationFrom at its
// default, and "x" leaves mode 0.
TEST(ExportDataSetTest, UnreadableValuesTakeTheirDefaultsAndRestoringGoesOn) {
    TExportDataSet d = PrepareExportData(General(2020));
    RestoreExportData({"#id savedyear\t#zapisanyrok dwa tysiące", "#id datySF\t#datapoczsf 2020-13-45",
                       "#id czastrwania\t#czyograniczony TRUE \t#dataod 20-01-01\t#datadosposob x",
                       "#id danefirmy\t#woj śląskie"},
                      -1, d, kNoFiles);
    EXPECT_EQ(d.SavedYear, -1);
    EXPECT_EQ(d.PeriodStart, (TDate{2019, 1, 1}));
    EXPECT_TRUE(d.DurationLimited);
    EXPECT_EQ(d.DurationFrom, (TDate{2019, 1, 1}));
    EXPECT_EQ(d.DurationToMode, 0);
    EXPECT_EQ(d.SeatVoivodeship, "śląskie");
}

// A 2019 block restored for 2020 keeps its non-date records. The period and covered dates become
// the full year 2020.
TEST(ExportDataSetTest, DatesOfAnotherYearFollowTheCurrentYear) {
    const std::vector<std::string> block = StoreExportData(Filled(2019));
    TExportDataSet d = PrepareExportData(General(2020));
    RestoreExportData(block, 2020, d, kNoFiles);
    EXPECT_EQ(d.SeatVoivodeship, "mazowieckie");
    EXPECT_EQ(d.PkdLines.size(), 2u);
    EXPECT_EQ(d.PeriodStart, (TDate{2020, 1, 1}));
    EXPECT_EQ(d.CoveredStart, (TDate{2020, 1, 1}));
    EXPECT_EQ(d.PeriodEnd, (TDate{2020, 12, 31}));
    EXPECT_EQ(d.CoveredEnd, (TDate{2020, 12, 31}));
    EXPECT_EQ(d.Prepared, (TDate{2021, 3, 31})); // always the general data's
    // A statement of another period than a year keeps its stored dates.
    RestoreExportData(block, -1, d, kNoFiles);
    EXPECT_EQ(d.PeriodStart, (TDate{2019, 2, 1}));
}

// Rows with both cells empty are dropped wherever they stand, so 4 rows give 2 infouszczeg lines.
TEST(ExportDataSetTest, DetailRowsAreStoredUnlessBothCellsAreEmpty) {
    TExportDataSet d = Filled(2024);
    d.Details = {{"", ""}, {"nazwa", ""}, {"", ""}, {"", "informacja"}};
    int stored = 0;
    for (const std::string& line : StoreExportData(d))
        stored += FieldValue(line, "#id") == "infouszczeg";
    EXPECT_EQ(stored, 2);
}

// The existence check applies to the last row only. b.pdf exists, so an empty row follows, and
// a.pdf's absence adds nothing.
TEST(ExportDataSetTest, AnExistingLastAttachmentGetsAnEmptyRowBelowIt) {
    TExportDataSet d = Filled(2024);
    d.Attachments = {{"Opis", "/dane/a.pdf"}, {"Drugi", "/dane/b.pdf"}};
    const auto exists = [](const std::string& path) { return path == "/dane/b.pdf"; };
    TExportDataSet restored = PrepareExportData(General(2024));
    RestoreExportData(StoreExportData(d), 2024, restored, exists);
    ASSERT_EQ(restored.Attachments.size(), 3u);
    EXPECT_EQ(restored.Attachments[2], TExportAttachment{});
}

// Choice 0 means NIP, 1 means KRS and -1 means no choice, which points to the general data window.
// A NIP must be exactly 10 digits with no space and no leading 0. A KRS must be 10 digits, so a
// letter is refused. found keeps the last register message, and rfind(..., 0) == 0 checks the
// message begins with the expected text.
TEST(ExportDataSetTest, RegisterNumbersAreCheckedByTheirRules) {
    const std::string nip = "Nieprawidłowy numer NIP";
    const std::string krs = "Nieprawidłowy numer KRS";
    struct TCase {
        int Choice;
        std::string Number;
        std::string Message; // empty: no register message
    } cases[] = {{0, " 123456789", nip},
                 {0, "0123456789", nip},
                 {0, "1234567890", ""},
                 {0, "12345678901", nip},
                 {1, "0000123456", ""},
                 {1, "000012345a", krs},
                 {-1, "1234567890", "W okienku \"Dane ogólne\""}};
    for (const TCase& c : cases) {
        TExportDataSet d = Filled(2024);
        d.RegisterChoice = c.Choice;
        d.RegisterNumber = c.Number;
        std::string found;
        for (const std::string& m : ValidateExportData(d, TSchemaFamily::Small, kNoFiles))
            if (m.find("NIP") != std::string::npos || m.find("KRS") != std::string::npos ||
                m.find("Dane ogólne") != std::string::npos)
                found = m;
        if (c.Message.empty())
            EXPECT_TRUE(found.empty()) << c.Number << ": " << found;
        else
            EXPECT_EQ(found.rfind(c.Message, 0), 0u) << c.Number << ": " << found;
    }
}

// Messages are counted by their first 60 characters, so only distinct kinds are compared. The
// cleared PKD list, simplifications and policy D give the added counts per family over the
// Organisation baseline.
TEST(ExportDataSetTest, ValidationFollowsTheFamily) {
    TExportDataSet d = Filled(2024);
    d.Simplifications.clear();
    d.Policies[3].clear();
    d.PkdLines.clear();
    const auto messages = [&](TSchemaFamily family) {
        std::set<std::string> heads;
        for (const std::string& m : ValidateExportData(d, family, kNoFiles))
            heads.insert(m.substr(0, 60));
        return heads.size();
    };
    // Other entities: PKD, joint data and policy D; small: simplifications; micro: simplifications
    // too, as its schema requires them; organisations: none of these.
    const auto base = messages(TSchemaFamily::Organisation);
    EXPECT_EQ(messages(TSchemaFamily::Other), base + 3);
    EXPECT_EQ(messages(TSchemaFamily::Small), base + 1);
    EXPECT_EQ(messages(TSchemaFamily::Micro), base + 1);
}

// name55 has 51 characters, so with ".pdf" the file name is 55 characters long and is accepted,
// while 56 is refused. The rule looks only at the file name. It refuses a 1- or 2-letter
// extension, spaces and Polish letters, and accepts underscores, hyphens, digits and an upper-case
// extension.
TEST(ExportDataSetTest, AttachmentNamesFollowTheFileNameRule) {
    const std::string name55(51, 'a');
    struct TCase {
        std::string Path;
        bool Valid;
    } cases[] = {{"/x/a.pdf", true},
                 {"/x/ab.c", false},
                 {"/x/a.pd", false},
                 {"/x/" + name55 + ".pdf", true},
                 {"/x/" + name55 + "a.pdf", false},
                 {"/x/za łącznik.pdf", false},
                 {"/x/załącznik.pdf", false},
                 {"/x/plik 1.pdf", false},
                 {"/x/Plik_1-2.PDF", true}};
    for (const TCase& c : cases)
        EXPECT_EQ(IsValidAttachmentName(c.Path), c.Valid) << c.Path;

    // Even when every file exists, a bad name still gives a message, and it comes last.
    TExportDataSet d = Filled(2024);
    d.Attachments = {{"Opis", "/x/za łącznik.pdf"}};
    const auto all = [](const std::string&) { return true; };
    const auto messages = ValidateExportData(d, TSchemaFamily::Other, all);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("nazwa jest nieprawidłowa"), std::string::npos);
}

// Two rows without a description and three missing files produce one message each, and these two
// end the list in that order. An empty list instead ends with the message asking for at least one
// attachment.
TEST(ExportDataSetTest, AttachmentChecksReportEachFindingOnce) {
    TExportDataSet d = Filled(2024);
    d.Attachments = {{"", "/x/brak1.pdf"}, {"", "/x/brak2.pdf"}, {"Opis", "/x/zła nazwa.pdf"}};
    const auto messages = ValidateExportData(d, TSchemaFamily::Other, kNoFiles);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2],
              "W zakładce \"Dodatkowe informacje\" należy uzupełnić dane w kolumnie \"Opis\"");
    EXPECT_EQ(messages.back(), "W zakładce \"Dodatkowe informacje\" są wskazane pliki, które nie istnieją");
    d.Attachments.clear();
    EXPECT_EQ(ValidateExportData(d, TSchemaFamily::Other, kNoFiles).back(),
              "W zakładce \"Dodatkowe informacje\" należy dodać przynajmniej jeden załącznik");
}

// Keys read "record.field", and fields are added to an empty block. A number after zalacznik
// counts attachments from 1, so zalacznik0 is refused, as are an unknown field or a key without a
// record. The value is stored as StoreExportData would store it, so "x\ty\r\nz" restores as "x
// y\r\nz".
TEST(ExportDataSetTest, BatchSettingsEditTheStoredBlock) {
    std::vector<std::string> block;
    EXPECT_TRUE(SetExportDataField(block, "danefirmy.woj", "pomorskie"));
    EXPECT_TRUE(SetExportDataField(block, "zalacznik2.plik", "b.pdf"));
    EXPECT_TRUE(SetExportDataField(block, "zasady7b.opis", "x\ty\r\nz"));
    EXPECT_FALSE(SetExportDataField(block, "danefirmy.nieznane", "1"));
    EXPECT_FALSE(SetExportDataField(block, "woj", "1"));
    EXPECT_FALSE(SetExportDataField(block, "zalacznik0.plik", "1"));
    TExportDataSet d = PrepareExportData(General(2024));
    RestoreExportData(block, 2024, d, kNoFiles);
    EXPECT_EQ(d.SeatVoivodeship, "pomorskie");
    ASSERT_EQ(d.Attachments.size(), 2u);
    EXPECT_EQ(d.Attachments[1].Path, "b.pdf");
    EXPECT_EQ(d.Policies[1], "x y\r\nz");
}

} // namespace
} // namespace bilvor
