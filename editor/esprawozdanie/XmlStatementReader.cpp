/*
 * Imports a filed electronic financial statement, given as plain XML, a wariant 2 envelope or a
 * signed container, into a workbook loaded from the template of its statement kind. FindStatement
 * parses the bytes, Unwrap reaches the statement element and Recognise matches it to a schema
 * version and variant. TImporter then walks the statement's parts in document order, filling the
 * export data set from the header and introduction and placing positions and their amounts in the
 * sheets by their symbol paths, inserting rows for detail lines. After a full recalculation it
 * trims sums the filing left out and reports every filed figure that still differs from its
 * formula. Anything that cannot be placed goes into the import report instead of stopping the
 * import.
 */
#include "editor/esprawozdanie/XmlStatementReader.h"

#include "editor/base/FileIo.h"
#include "editor/base/TClock.h"
#include "editor/base/Text.h"
#include "editor/base/Utf8.h"
#include "editor/document/AmountColumns.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/StatementKind.h"
#include "editor/editing/ColumnOperations.h"
#include "editor/editing/RowHiding.h"
#include "editor/editing/RowOperations.h"
#include "editor/esprawozdanie/LegalBasis.h"
#include "editor/esprawozdanie/SchemaVariant.h"
#include "editor/esprawozdanie/SheetSection.h"
#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/esprawozdanie/XmlTree.h"
#include "editor/formula/FormulaEvaluator.h"
#include "editor/formula/NumberDisplay.h"
#include "editor/formula/Recalculation.h"
#include "editor/formula/ReferenceMaintenance.h"

#include <algorithm>
#include <map>
#include <set>

namespace bilvor {
namespace {

constexpr std::string_view kSignatureNamespace = "http://www.w3.org/2000/09/xmldsig#";
// Upper bound for one decoded attachment, 64 MiB (64 shifted left by 20 bits); Attachment reports
// it in MB by shifting back.
constexpr std::size_t kMaxAttachmentBytes = 64u << 20;
// The column whose cell properties carry each row's symbol (JPKsymb), its indent level and its
// type.
constexpr int kDescriptionColumn = 2;

bool IsSignature(const TXmlElement& e) {
    return e.Namespace == kSignatureNamespace;
}

// The qualifying properties of an advanced electronic signature (XAdES).
bool IsSignatureProperty(const TXmlElement& e) {
    return e.Namespace.rfind("http://uri.etsi.org/01903/", 0) == 0;
}

// Concatenates the untrimmed text of every child with that local name, in document order, so a
// value the filing splits over repeated elements is read whole; with no such child it is empty.
std::string Joined(const TXmlElement& parent, std::string_view localName) {
    std::string text;
    for (const TXmlElement& child : parent.Children)
        if (child.LocalName == localName)
            text += child.Text;
    return text;
}

// Trims the element's text; a null element gives an empty string, so callers may pass Child(...)
// without checking it.
std::string TextOf(const TXmlElement* e) {
    return e ? Trim(e->Text) : std::string();
}

// Accepts only exactly ten characters after trimming, with dashes at offsets 4 and 7, three
// parsable integer fields and a date IsValidDate accepts; anything else gives nullopt.
std::optional<TDate> IsoDate(std::string_view text) {
    text = TrimView(text);
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = ParseInteger(text.substr(0, 4));
    const auto month = ParseInteger(text.substr(5, 2));
    const auto day = ParseInteger(text.substr(8, 2));
    if (!year || !month || !day)
        return std::nullopt;
    const TDate date{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
    return IsValidDate(date) ? std::optional(date) : std::nullopt;
}

// Only the texts "true" and "1" count as yes; a missing element or any other text counts as no.
bool Yes(const TXmlElement* e) {
    const std::string text = TextOf(e);
    return text == "true" || text == "1";
}

// Prompts of the import's own row and column operations: nothing is asked, messages go to the report.
class TReportPrompts : public TPrompts {
public:
    explicit TReportPrompts(std::vector<std::string>& report) : Report(report) {}
    // Message titles and icons are dropped; only the text is kept, in the order the messages
    // arrive.
    void Message(const std::string&, const std::string& text, EIcon) override { Report.push_back(text); }
    // Every question takes the answer its caller offers as the default, so the row and column
    // operations run without a user.
    EAnswer Ask(const std::string&, const std::string&, EButtons, EAnswer defaultAnswer, EIcon) override {
        return defaultAnswer;
    }
    // No file is chosen in either dialog, so any step that would need a file gets nothing.
    std::optional<std::string> ChooseOpenFile(const TFileDialog&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const TFileDialog&) override { return std::nullopt; }

private:
    std::vector<std::string>& Report;
};

// A detail line is placed where the filing puts it, and joins the sums as the user's own would.
class TPlacingDialogs : public TRowDialogs {
public:
    // Set by InsertDetail just before each insertion; it decides whether the new row goes under
    // the anchor or beside it.
    bool Child = false;
    std::optional<TNewRowPlace> AskNewRowPlace(const TNewRowOffer&) override {
        // Each new row takes the place chosen through Child; the second field is always true here.
        return TNewRowPlace{Child, true};
    }
    // No formula updates are chosen; the sums that detail lines join are edited by JoinGroupSums
    // and LeaveOut instead.
    std::vector<TOpisZmiany> ChooseFormulaUpdates(const std::vector<TOpisZmiany>&) override { return {}; }
};

// Where the figures of one position element go.
struct TPlaced {
    std::string Sheet;
    int Row = -1;
};

// The rows of a sheet that carry symbols, by the path of symbols from their tree's root.
class TSheetIndex {
public:
    // Indexes the rows from firstRow down that carry a symbol. Each row's path is the chain of
    // symbols on the open levels above it, by indent: rows P (indent 1), A (2), B (3) give "/P",
    // "/P/A" and "/P/A/B".
    void Build(const TSheet& sheet, int firstRow) {
        Paths.clear();
        std::vector<int> rows;
        for (int row = firstRow; row < sheet.Rows(); ++row)
            if (const TCellProps* p = sheet.FindProps(kDescriptionColumn, row); p && !p->JPKsymb.empty())
                rows.push_back(row);
        // A tree may close with its root (a balance sheet's total below its positions): the root is
        // taken first, so that it heads its tree.
        std::vector<int> ordered;
        // runStart is where the current tree begins in ordered; runHeaded turns true once a root
        // is met before any rows of its tree, after which every later root is simply appended.
        std::size_t runStart = 0;
        bool runHeaded = false;
        for (const int row : rows) {
            if (sheet.FindProps(kDescriptionColumn, row)->Indent == 1) {
                // A root that arrives after rows of its tree moves in front of them: rows A
                // (indent 2), B (indent 2), R (indent 1) become R, A, B, giving paths "/R", "/R/A"
                // and "/R/B".
                if (!runHeaded && ordered.size() > runStart) {
                    ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(runStart), row);
                    runStart = ordered.size();
                } else {
                    runStart = ordered.size();
                    ordered.push_back(row);
                    runHeaded = true;
                }
            } else {
                ordered.push_back(row);
            }
        }
        std::vector<std::string> stack;
        for (const int row : ordered) {
            const TCellProps& p = *sheet.FindProps(kDescriptionColumn, row);
            // Indents below 1 count as level 1; resizing the stack drops the symbols of deeper
            // levels left from the previous row.
            const std::size_t level = static_cast<std::size_t>(std::max(1, p.Indent));
            stack.resize(level);
            stack[level - 1] = p.JPKsymb.Str();
            std::string path;
            for (const std::string& symbol : stack)
                path += "/" + symbol;
            // The map keeps the first row of a path that occurs twice (emplace does not
            // overwrite), while All keeps every row.
            Paths.emplace(path, row);
            All.emplace_back(path, row);
        }
    }
    // Every row with its path, duplicates included.
    const std::vector<std::pair<std::string, int>>& Rows() const { return All; }
    // Returns -1 when no indexed row has the path.
    int Find(const std::string& path) const {
        const auto it = Paths.find(path);
        return it == Paths.end() ? -1 : it->second;
    }

private:
    std::map<std::string, int> Paths;
    std::vector<std::pair<std::string, int>> All;
};

// The prefix match takes the numbered forms, such as PozycjaUszczegolawiajaca_1 or _2, as well as
// the plain name.
bool IsDetailName(std::string_view name) {
    return name.rfind("PozycjaUszczegolawiajaca", 0) == 0 || name == "Podpozycja" ||
           name == "PozycjaUzytkownika";
}

// A detail line that opens the list under its parent; the numbered ones from 2 follow a sibling.
bool DetailIsChild(std::string_view name) {
    return name == "PozycjaUszczegolawiajaca" || name == "PozycjaUszczegolawiajaca_1" ||
           name == "Podpozycja" || name == "PozycjaUzytkownika";
}

// The amount elements inside a position, read with it.
bool IsAmountPart(std::string_view name) {
    // NazwaPozycji is counted here as well, so a position's name is never taken for a child
    // position.
    return name == "KwotaA" || name == "KwotaB" || name == "KwotaB1" || name == "NazwaPozycji" ||
           name == "KwotyPozycji" || name == "Kwota" || name == "Kwoty" || name == "RB" || name == "RP";
}

class TImporter {
public:
    // The member initialisers run in the order the members are declared below, so the clock,
    // evaluator, prompts, recalculator, dialogs and undo list all exist before the objects that
    // are given them.
    TImporter(TXmlImport& out, const TSchemaVariantInfo& variant, const TSchemaVersion& version)
        : Out(out), Book(out.Workbook), V(variant), Version(version),
          Family(FamilyElements(variant.Family, version)), Clock(), Evaluator(Book, Clock),
          Prompts(out.Report), Recalculator(Book, Evaluator, Prompts, AutoRecalculate),
          Rows(Book, Prompts, Dialogs, Recalculator, Undo) {}

    // The order matters: the unit must be set before amounts are parsed, the restated columns must
    // exist before Restated is read, and the recalculation must come after all parts and before
    // the sums are trimmed and the figures compared.
    void Run(const TXmlElement& root) {
        Out.Data = PrepareExportData(Book.General);
        // A statement in thousands carries no grosze; ShowAmountsInUnit then reformats the
        // template's own figures in that unit.
        Book.ZGroszami = !V.Thousands;
        ShowAmountsInUnit(Book);
        // The restated-data columns are switched on only when a KwotaB1 element occurs anywhere in
        // the filing.
        if (HasRestated(root)) {
            TColumnOperations columns(Book, Prompts, Recalculator, Undo);
            if (const std::optional<TKindInfo> kind = FindKind(Out.StatementKind))
                columns.ToggleRestatedColumns(*kind);
        }
        // Read after the toggle, so Amounts looks up the column set that now includes the restated
        // column.
        Restated = Book.Variables.Get("KolumnaPrzeksztalceniowa") == "TAK";
        for (const TXmlElement& part : root.Children) {
            if (IsSignature(part))
                continue;
            // A part is dispatched by its local name alone; the names come from the variant and
            // its family, and a name none of them has is reported.
            const std::string& name = part.LocalName;
            if (name == "Naglowek")
                Header(part);
            else if (name == Family.Introduction)
                Introduction(part);
            else if (name == V.Balance)
                Balance(part);
            else if (name == V.ProfitAndLoss)
                ProfitAndLoss(part);
            else if (name == V.ChangesInEquity)
                ChangesInEquity(part);
            else if (name == V.CashFlows)
                CashFlows(part);
            else if (name == Family.AdditionalInformation)
                AdditionalInformation(part);
            else
                Unplaced(part, "");
        }
        // The stored year and export data are written only after every part has filled Out.Data,
        // so the workbook keeps one consistent data set.
        Book.General.ZawszeDzienBiezacy = false;
        Out.Data.SavedYear = CurrentExportYear(Book.General);
        Book.ExportData = StoreExportData(Out.Data);
        SetStatementStructureVersion(Book, Out.Version);
        Recalculator.RecalculateUntilStable();
        LeaveOutSumsTheFilingLeavesOut();
        CompareComputed();
    }

private:
    // ----- the parts that cannot be placed --------------------------------------------------------

    void Unplaced(const TXmlElement& e, const std::string& where) {
        // Builds one report line: the element, its source line and, when given, the part it sits
        // in, followed by its filed amounts or, failing those, the first 80 UTF-8 characters of
        // its text.
        std::string line =
            "Nie przeniesiono elementu " + e.LocalName + " (linia " + std::to_string(e.Line) + ")";
        if (!where.empty())
            line += " w części " + where;
        std::string amounts;
        for (const char* name : {"KwotaA", "KwotaB", "KwotaB1", "RB", "RP"})
            if (const TXmlElement* a = e.Child(name); a && !Trim(a->Text).empty())
                amounts += std::string(amounts.empty() ? "" : ", ") + name + " " + Trim(a->Text);
        if (!amounts.empty())
            line += ": " + amounts;
        else if (!Trim(e.Text).empty())
            line += ": \"" + Utf8Substr(Trim(e.Text), 0, 80) + "\"";
        Out.Report.push_back(line + ".");
    }

    // Lists the children of the element that are none of the known ones.
    void UnplacedOthers(const TXmlElement& e, std::initializer_list<std::string_view> known) {
        // Signature elements are never reported, even when they are not in the known list.
        for (const TXmlElement& child : e.Children)
            if (!IsSignature(child) && std::find(known.begin(), known.end(), child.LocalName) == known.end())
                Unplaced(child, e.LocalName);
    }

    // Reads the child's date into the field; a child whose date cannot be read is listed, and the field
    // keeps what it had. Tells whether the date was read.
    bool DateInto(const TXmlElement& parent, const char* name, TDate& into) {
        // A missing child is not reported and returns false; only a child that is present but
        // holds no readable date is reported.
        const TXmlElement* child = parent.Child(name);
        if (!child)
            return false;
        const std::optional<TDate> date = IsoDate(child->Text);
        if (!date) {
            Unplaced(*child, parent.LocalName);
            return false;
        }
        into = *date;
        return true;
    }

    // ----- header and introduction ------------------------------------------------------------------

    void Header(const TXmlElement& header) {
        TExportDataSet& d = Out.Data;
        for (const TXmlElement& e : header.Children) {
            // Each child's text is tried as a date; a period or preparation date that cannot be
            // read falls through to the last branch and is reported.
            const auto date = IsoDate(e.Text);
            if (e.LocalName == "OkresOd" && date)
                d.PeriodStart = *date;
            else if (e.LocalName == "OkresDo" && date)
                d.PeriodEnd = *date;
            else if (e.LocalName == "DataSporzadzenia" && date)
                d.Prepared = *date;
            else if (e.LocalName != "KodSprawozdania" && e.LocalName != "WariantSprawozdania")
                Unplaced(e, "Naglowek");
        }
        // The current year follows the year in which the period ends.
        Book.General.RokBiezacy = d.PeriodEnd.Year;
        Book.General.DataSporzadzenia = DayNumberFromDate(d.Prepared);
        // The period counts as a calendar year only when it runs from the first of January to the
        // thirty-first of December of the end's year; any other period sets the workbook's
        // other-period fields and balance-sheet day.
        const bool calendarYear =
            d.PeriodStart == TDate{d.PeriodEnd.Year, 1, 1} && d.PeriodEnd == TDate{d.PeriodEnd.Year, 12, 31};
        if (!calendarYear) {
            Book.General.OkresInnyNizRok = true;
            Book.General.OkresBiezacy = FormatDate(d.PeriodStart) + " - " + FormatDate(d.PeriodEnd);
            Book.General.DzienBilansowyBiezacy = FormatDate(d.PeriodEnd);
        }
    }

    void Address(const TXmlElement& address, bool foreign) {
        TExportDataSet& d = Out.Data;
        // The three arrays run in parallel by index: each element name in names fills the field at
        // the same index in polish or abroad.
        std::string* const polish[] = {&d.Voivodeship, &d.County,   &d.Commune,  &d.Street,    &d.HouseNumber,
                                       &d.FlatNumber,  &d.Locality, &d.PostCode, &d.PostOffice};
        // A foreign address has no field for Wojewodztwo, Powiat, Gmina or Poczta, so those
        // children of a foreign address are reported.
        std::string* const abroad[] = {nullptr,
                                       nullptr,
                                       nullptr,
                                       &d.ForeignStreet,
                                       &d.ForeignHouseNumber,
                                       &d.ForeignFlatNumber,
                                       &d.ForeignLocality,
                                       &d.ForeignPostCode,
                                       nullptr};
        const char* const names[] = {"Wojewodztwo", "Powiat",      "Gmina",       "Ulica", "NrDomu",
                                     "NrLokalu",    "Miejscowosc", "KodPocztowy", "Poczta"};
        for (const TXmlElement& e : address.Children) {
            // The country code is kept only for a foreign address; in a Polish one it is skipped
            // without a report.
            if (e.LocalName == "KodKraju") {
                if (foreign)
                    d.ForeignCountry = e.Text;
                continue;
            }
            bool placed = false;
            // A name may be placed only when the chosen array has a field for it; otherwise the
            // child is reported.
            for (std::size_t i = 0; i < std::size(names); ++i)
                if (e.LocalName == names[i] && (foreign ? abroad[i] : polish[i])) {
                    *(foreign ? abroad[i] : polish[i]) = e.Text;
                    placed = true;
                }
            if (!placed)
                Unplaced(e, "adres");
        }
        if (foreign)
            d.ForeignAddress = true;
    }

    void FirstItem(const TXmlElement& p1) {
        TExportDataSet& d = Out.Data;
        // The family decides the item names: in the Other family the register choice is P_1D and
        // the KRS number P_1E, in the others P_1C and P_1D.
        const bool other = V.Family == TSchemaFamily::Other;
        const std::string registerItem = other ? "P_1D" : "P_1C";
        const std::string krsItem = other ? "P_1E" : "P_1D";
        for (const TXmlElement& e : p1.Children) {
            if (e.LocalName == "P_1A") {
                UnplacedOthers(e, {"NazwaFirmy", "Siedziba"});
                if (const TXmlElement* seat = e.Child("Siedziba"))
                    UnplacedOthers(*seat,
                                   seat->Child("AdresPol") || seat->Child("AdresZagr")
                                       ? std::initializer_list<std::string_view>{"AdresPol", "AdresZagr"}
                                       : std::initializer_list<std::string_view>{"Wojewodztwo", "Powiat",
                                                                                 "Gmina", "Miejscowosc"});
                d.CompanyName = Joined(e, "NazwaFirmy");
                Book.General.Firma = d.CompanyName;
                if (const TXmlElement* seat = e.Child("Siedziba")) {
                    if (const TXmlElement* pol = seat->Child("AdresPol"))
                        Address(*pol, false);
                    else if (const TXmlElement* abroad = seat->Child("AdresZagr"))
                        Address(*abroad, true);
                    else {
                        d.SeatVoivodeship = Joined(*seat, "Wojewodztwo");
                        d.SeatCounty = Joined(*seat, "Powiat");
                        d.SeatCommune = Joined(*seat, "Gmina");
                        d.SeatLocality = Joined(*seat, "Miejscowosc");
                        Book.General.Miasto = d.SeatLocality;
                    }
                }
                // In wariant 2 the seat fields are copied from the address just read, the locality
                // falling back to the foreign one when the Polish locality is empty.
                if (Version.Wariant2) {
                    // The seat is the address now; the data set still keeps it apart.
                    d.SeatVoivodeship = d.Voivodeship;
                    d.SeatCounty = d.County;
                    d.SeatCommune = d.Commune;
                    d.SeatLocality = d.Locality.empty() ? d.ForeignLocality : d.Locality;
                    Book.General.Miasto = d.SeatLocality;
                }
            } else if (e.LocalName == "P_1B" && Version.Wariant2) {
                UnplacedOthers(e, {"FormaPrawna", "InneNazwa"});
                d.LegalForm = Joined(e, "FormaPrawna");
                d.OtherLegalForm = Joined(e, "InneNazwa");
            } else if (e.LocalName == "P_1B") {
                UnplacedOthers(e, {"Adres", "AdresPrzedsiebiorcyZagranicznego"});
                if (const TXmlElement* a = e.Child("Adres"))
                    Address(*a, false);
                if (const TXmlElement* a = e.Child("AdresPrzedsiebiorcyZagranicznego"))
                    Address(*a, true);
            } else if (e.LocalName == "P_1C" && other) {
                for (const TXmlElement& code : e.Children) {
                    // A KodPKD element counts as a PKD 2007 code before wariant 2 and as a PKD
                    // 2025 code in it; KodPKD2007 always counts as 2007.
                    if (code.LocalName == "KodPKD2007" || (code.LocalName == "KodPKD" && !Version.Wariant2))
                        d.PkdLines.push_back(code.Text);
                    else if (code.LocalName == "KodPKD")
                        d.Pkd2025Lines.push_back(code.Text);
                    else
                        Unplaced(code, "P_1C");
                }
            } else if (e.LocalName == registerItem && !Version.NipAndKrs) {
                const TXmlElement* nip = e.Child("NIP");
                const TXmlElement* krs = e.Child("KRS");
                d.RegisterChoice = nip ? 0 : krs ? 1 : -1;
                d.RegisterNumber = TextOf(nip ? nip : krs);
            } else if (e.LocalName == registerItem) {
                d.Nip = TextOf(&e);
            } else if (e.LocalName == krsItem && Version.NipAndKrs) {
                d.Krs = TextOf(&e);
            } else {
                Unplaced(e, "P_1");
            }
        }
        // With separate items a KRS number wins: choice 1 with the KRS number when one was filed,
        // otherwise choice 0 with the NIP.
        if (Version.NipAndKrs) {
            d.RegisterChoice = d.Krs.empty() ? 0 : 1;
            d.RegisterNumber = d.Krs.empty() ? d.Nip : d.Krs;
        }
        Book.General.numerNIPKRS = d.RegisterNumber;
        // The workbook keeps the choice as text; a choice of -1 leaves it empty.
        Book.General.wyborNIPKRS = d.RegisterChoice == 0 ? "NIP" : d.RegisterChoice == 1 ? "KRS" : "";
    }

    void Introduction(const TXmlElement& intro) {
        TExportDataSet& d = Out.Data;
        const bool other = V.Family == TSchemaFamily::Other;
        const bool organisation = V.Family == TSchemaFamily::Organisation;
        // The item names shift with the family. For Other, without wariant 2: going concern P_5,
        // policies P_7, details P_8. In wariant 2, employment P_8 and audit P_9 are inserted,
        // which pushes the details to P_10.
        const std::string concern = organisation ? "P_4" : "P_5";
        const std::string policy = other ? "P_7" : organisation ? "P_5" : "P_6";
        int next = other ? 8 : organisation ? 6 : 7;
        // Before wariant 2 these names are empty, so no child matches them.
        const std::string employment = Version.Wariant2 ? "P_" + std::to_string(next) : std::string();
        const std::string audit = Version.Wariant2 ? "P_" + std::to_string(next + 1) : std::string();
        if (Version.Wariant2)
            next += 2;
        const std::string detail = "P_" + std::to_string(next);
        // The details are cleared first, so a repeated introduction does not add to the lines of
        // an earlier one.
        d.Details.clear();
        for (const TXmlElement& e : intro.Children) {
            const std::string& name = e.LocalName;
            if (name == "P_1") {
                FirstItem(e);
            } else if (name == "P_2") {
                UnplacedOthers(e, {"DataOd", "DataDo", "DataDoOpis"});
                // P_2 always marks the duration as limited; an end date gives mode 0, while an end
                // given only as text gives mode 1 with that text.
                d.DurationLimited = true;
                DateInto(e, "DataOd", d.DurationFrom);
                if (DateInto(e, "DataDo", d.DurationTo)) {
                    d.DurationToMode = 0;
                } else if (const TXmlElement* text = e.Child("DataDoOpis")) {
                    d.DurationToMode = 1;
                    d.DurationToText = text->Text;
                }
            } else if (name == "P_3") {
                UnplacedOthers(e, {"DataOd", "DataDo"});
                DateInto(e, "DataOd", d.CoveredStart);
                DateInto(e, "DataDo", d.CoveredEnd);
            } else if (name == "P_4" && other) {
                d.JointDataYes = Yes(&e);
                d.JointDataNo = !d.JointDataYes;
            } else if (name == "P_4" && !organisation) {
                d.Simplifications = e.Text;
            } else if (name == concern) {
                // The child items are the item name with the letters A, B and C; each yes-or-no
                // pair of flags is set as opposites from the one filed value.
                UnplacedOthers(e, {concern + "A", concern + "B", concern + "C"});
                d.GoingConcernYes = Yes(e.Child(concern + "A"));
                d.GoingConcernNo = !d.GoingConcernYes;
                d.NoThreatYes = Yes(e.Child(concern + "B"));
                d.NoThreatNo = !d.NoThreatYes;
                d.ThreatDescription = Joined(e, concern + "C");
                d.ThreatDescribed = !Trim(d.ThreatDescription).empty();
            } else if (name == "P_6" && other) {
                UnplacedOthers(e, {"P_6A", "P_6B"});
                d.Merger = true;
                d.MergerAfter = Yes(e.Child("P_6A"));
                d.MergerBefore = !d.MergerAfter;
                d.MergerMethod = Joined(e, "P_6B");
            } else if (name == policy) {
                for (const TXmlElement& item : e.Children) {
                    // A child name one character longer than the item name indexes the policies by
                    // its last letter, so P_7C fills index 2. Any other length, a letter beyond
                    // the list or a character below 'A' (which wraps to a huge unsigned index)
                    // fails the check and is reported.
                    const std::size_t letter = item.LocalName.size() == policy.size() + 1
                                                   ? static_cast<std::size_t>(item.LocalName.back() - 'A')
                                                   : d.Policies.size();
                    if (item.LocalName.rfind(policy, 0) == 0 && letter < d.Policies.size())
                        d.Policies[letter] += item.Text;
                    else
                        Unplaced(item, policy);
                }
            } else if (name == employment) {
                // The decimal point of the average employment becomes a comma in the data set.
                d.AverageEmployment = ReplaceAll(Trim(e.Text), ".", ",");
            } else if (name == audit) {
                // Only the codes 1 and 2 are kept; any other text stores 0.
                d.AuditRequired = Trim(e.Text) == "1" ? 1 : Trim(e.Text) == "2" ? 2 : 0;
            } else if (name == detail) {
                UnplacedOthers(e, {"NazwaPozycji", "Opis"});
                d.Details.push_back({Joined(e, "NazwaPozycji"), Joined(e, "Opis")});
            } else {
                Unplaced(e, Family.Introduction);
            }
        }
        // The data set always keeps at least one detail line, left empty when the filing has none.
        if (d.Details.empty())
            d.Details.push_back({});
    }

    // ----- attachments and the tax note -----------------------------------------------------------------

    void AdditionalInformation(const TXmlElement& info) {
        TExportDataSet& d = Out.Data;
        // Cleared first, so the attachment numbers used for replacement names start at 1 with this
        // part.
        d.Attachments.clear();
        for (const TXmlElement& e : info.Children) {
            if (e.LocalName == Family.Attachment) {
                UnplacedOthers(e, {"Opis", "Plik"});
                TExportAttachment row{Joined(e, "Opis"), {}};
                if (const TXmlElement* file = e.Child("Plik"))
                    row.Path = Attachment(*file, d.Attachments.size() + 1);
                d.Attachments.push_back(std::move(row));
            } else if (e.LocalName == "InformacjaDodatkowaDotyczacaPodatkuDochodowego") {
                Book.General.SporzadzaNotePodatkowa = true;
                Section(e, "ark_podatk", kFirstTaxNoteRow);
            } else {
                Unplaced(e, Family.AdditionalInformation);
            }
        }
        // With no attachment filed, one row with the default description is kept.
        if (d.Attachments.empty())
            d.Attachments.push_back({kFirstAttachmentDescription, {}});
        // Outside the Other family, an absent tax note element switches the tax note off.
        if (V.Family != TSchemaFamily::Other && !info.Child("InformacjaDodatkowaDotyczacaPodatkuDochodowego"))
            Book.General.SporzadzaNotePodatkowa = false;
    }

    // The file's name in the data set; empty when its content cannot be decoded.
    std::string Attachment(const TXmlElement& file, std::size_t number) {
        std::string name = TextOf(file.Child("Nazwa"));
        // Every Zawartosc child's text is joined before decoding, so content split over several
        // elements decodes as one.
        const std::optional<std::string> bytes = DecodeBase64(Joined(file, "Zawartosc"), kMaxAttachmentBytes);
        if (!bytes) {
            Out.Report.push_back("Nie odczytano załącznika \"" + name + "\" (linia " +
                                 std::to_string(file.Line) +
                                 "): zawartość nie jest poprawnie zakodowana (base64) albo przekracza " +
                                 std::to_string(kMaxAttachmentBytes >> 20) + " MB.");
            return {};
        }
        // A name already given to an earlier attachment of this import counts as taken.
        bool taken = false;
        for (const TImportedAttachment& a : Out.Attachments)
            taken = taken || a.FileName == name;
        if (!IsValidAttachmentName(name) || taken) {
            // The replacement name numbers the attachment by its position in the data set's list,
            // so the third attachment gets zalacznik_3.bin.
            const std::string replaced = "zalacznik_" + std::to_string(number) + ".bin";
            Out.Report.push_back("Załącznik \"" + name + "\" zapisano pod nazwą " + replaced +
                                 ", bo jego nazwa nie jest dopuszczalną nazwą pliku lub się powtarza.");
            name = replaced;
        }
        Out.Attachments.push_back({name, *bytes});
        return name;
    }

    // ----- the statements -------------------------------------------------------------------------------

    void EnableOnly(const std::vector<std::string>& sheets, const std::string& chosen) {
        // Of the listed sheets only the chosen one ends up enabled; names the workbook lacks are
        // skipped.
        for (const std::string& name : sheets)
            if (TSheet* sheet = Book.FindSheet(name))
                sheet->Enabled = name == chosen;
    }

    void Balance(const TXmlElement& balance) {
        // Statement kind 4 keeps its balance sheet on one sheet, read like any other section.
        if (V.StatementKind == "4") {
            Section(balance, "Bilans", kFirstPositionRow);
            return;
        }
        // The two sides of the balance sheet are sheets of their own; each is its tree's root.
        for (const TXmlElement& side : balance.Children) {
            if (side.LocalName == "Aktywa" || side.LocalName == "Pasywa") {
                // Each side is wrapped in a copy element named like the balance, holding a copy of
                // that side only, so its paths start with the side's name, such as "/Aktywa/...".
                TXmlElement wrapper;
                wrapper.LocalName = balance.LocalName;
                wrapper.Line = balance.Line;
                wrapper.Children.push_back(side);
                Section(wrapper, side.LocalName, kFirstPositionRow);
            } else if (!IsSignature(side)) {
                Unplaced(side, balance.LocalName);
            }
        }
    }

    void ProfitAndLoss(const TXmlElement& account) {
        if (!V.ProfitAndLossVariantElement) {
            if (V.StatementKind == "4") {
                // The account of an entity with or without business activity: the sheet whose rows
                // take more of the filing's positions.
                const std::string sheet =
                    Matches(account, "RZiS_2") > Matches(account, "RZiS_1") ? "RZiS_2" : "RZiS_1";
                EnableOnly({"RZiS_1", "RZiS_2"}, sheet);
                Section(account, sheet, kFirstPositionRow);
            } else {
                Section(account, "RZiS_k", kFirstPositionRow);
            }
            return;
        }
        // A statement shows one method: a second one would be read into a sheet left out of it.
        bool placed = false;
        for (const TXmlElement& method : account.Children) {
            // Only the first method element found is read; every later one, of either method, is
            // reported.
            if (!placed && (method.LocalName == "RZiSKalk" || method.LocalName == "RZiSPor")) {
                placed = true;
                const std::string sheet = method.LocalName == "RZiSKalk" ? "RZiS_k" : "RZiS_p";
                EnableOnly({"RZiS_k", "RZiS_p"}, sheet);
                Section(method, sheet, kFirstPositionRow);
            } else {
                Unplaced(method, account.LocalName);
            }
        }
    }

    void ChangesInEquity(const TXmlElement& changes) {
        // The changes-in-equity sheet is enabled whenever the filing has this part.
        if (TSheet* sheet = Book.FindSheet("Zestawienie_zm"))
            sheet->Enabled = true;
        Section(changes, "Zestawienie_zm", kFirstPositionRow);
    }

    void CashFlows(const TXmlElement& flows) {
        bool placed = false;
        for (const TXmlElement& method : flows.Children) {
            // As with the profit and loss account, only the first method is read and the other
            // sheet of the pair is disabled.
            if (!placed && (method.LocalName == "PrzeplywyBezp" || method.LocalName == "PrzeplywyPosr")) {
                placed = true;
                const std::string sheet =
                    method.LocalName == "PrzeplywyBezp" ? "Przeplywy_mb" : "Przeplywy_mp";
                EnableOnly({"Przeplywy_mb", "Przeplywy_mp"}, sheet);
                Section(method, sheet, kFirstPositionRow);
            } else {
                Unplaced(method, flows.LocalName);
            }
        }
    }

    // How many positions of the element a sheet has rows for.
    int Matches(const TXmlElement& section, const std::string& sheetName) {
        // -1 when the sheet is missing, below the 0 any present sheet can score.
        const TSheet* sheet = Book.FindSheet(sheetName);
        if (!sheet)
            return -1;
        TSheetIndex index;
        index.Build(*sheet, kFirstPositionRow);
        int count = 0;
        // Walks every nested position below the section, skipping amount and detail elements, and
        // counts each path for which the sheet has a row.
        const std::function<void(const TXmlElement&, const std::string&)> walk =
            [&](const TXmlElement& e, const std::string& path) {
                for (const TXmlElement& child : e.Children)
                    if (!IsAmountPart(child.LocalName) && !IsDetailName(child.LocalName)) {
                        const std::string p = path + "/" + child.LocalName;
                        if (index.Find(p) >= 0)
                            ++count;
                        walk(child, p);
                    }
            };
        walk(section, "");
        return count;
    }

    // The state of one section's placing: the index is rebuilt lazily, on the next lookup after a
    // row insertion marks it stale.
    struct TSectionState {
        TSheet* Sheet = nullptr;
        int FirstRow = 0;
        TSheetIndex Index;
        bool Stale = true;
        std::string Where;
        // Filled by Children as positions and detail lines are placed; Section later hides the
        // indexed rows whose path is not in it.
        std::set<std::string> Filed; // the paths the filing has
        int Find(const std::string& path) {
            if (Stale)
                Index.Build(*Sheet, FirstRow);
            Stale = false;
            return Index.Find(path);
        }
    };

    void Section(const TXmlElement& section, const std::string& sheetName, int firstRow) {
        TSectionState state;
        state.Sheet = Book.FindSheet(sheetName);
        state.FirstRow = firstRow;
        state.Where = section.LocalName;
        // With no such sheet in the workbook, each child of the section is reported and nothing is
        // placed.
        if (!state.Sheet) {
            for (const TXmlElement& child : section.Children)
                Unplaced(child, section.LocalName);
            return;
        }
        Children(state, section, "", -1);
        // Positions the filing leaves out stay out, as the rows hidden when it was written.
        state.Find("");
        for (const auto& [path, row] : state.Index.Rows())
            if (!state.Filed.count(path) && !RowHidden(*state.Sheet, row))
                HideRow(*state.Sheet, row);
    }

    void Children(TSectionState& s, const TXmlElement& parent, const std::string& path, int parentRow) {
        int previousRow = parentRow;
        int lastDetail = -1;
        for (const TXmlElement& child : parent.Children) {
            // Amount elements are skipped only inside a position; at the section's top level no
            // position has been placed yet, so such an element is looked up and, failing that,
            // reported.
            if (IsSignature(child) || (parentRow >= 0 && IsAmountPart(child.LocalName)))
                continue;
            int row;
            if (IsDetailName(child.LocalName)) {
                // A detail line needs a placed parent row; at the section's top level it is
                // reported.
                if (parentRow < 0) {
                    Unplaced(child, s.Where);
                    continue;
                }
                // The first line of a list goes under its parent, the next after the last one; a
                // numbered line from 2 follows the position before it.
                const bool opensList = DetailIsChild(child.LocalName);
                // The first list-opening line goes under the parent; a later one follows the last
                // list-opening line; a numbered line from _2 follows the row placed just before
                // it.
                const bool asChild = opensList && lastDetail < 0;
                row = InsertDetail(s, child,
                                   asChild     ? parentRow
                                   : opensList ? lastDetail
                                               : previousRow,
                                   asChild);
                // A failed insertion has already been reported; the element's children are then
                // skipped with it.
                if (row < 0)
                    continue;
                if (opensList)
                    lastDetail = row;
                s.Filed.insert(path + "/" + child.LocalName);
                Children(s, child, path + "/" + child.LocalName, row);
            } else {
                const std::string childPath = path + "/" + child.LocalName;
                // Finds the row through the lazily rebuilt index.
                row = s.Find(childPath);
                // A position filed twice has one row: the second would overwrite the first unseen.
                if (row < 0 || s.Filed.count(childPath)) {
                    Unplaced(child, s.Where);
                    continue;
                }
                s.Filed.insert(childPath);
                // A row hidden in the template is shown again, since the filing has the position.
                if (RowHidden(*s.Sheet, row))
                    ShowRow(*s.Sheet, row);
                Amounts(s, child, row);
                Children(s, child, childPath, row);
            }
            previousRow = row;
        }
    }

    int InsertDetail(TSectionState& s, const TXmlElement& e, int anchor, bool child) {
        // Read by TPlacingDialogs during InsertRowAfterJPK, so it must be set before that call.
        Dialogs.Child = child;
        // With no anchor row, the returned 0 falls into the failure branch below.
        const int row = anchor >= 0 ? Rows.InsertRowAfterJPK(s.Sheet->Name, anchor) : 0;
        // Any insertion, even a failed one, marks the index stale, so the next lookup rebuilds it.
        s.Stale = true;
        if (row <= 0) {
            Unplaced(e, s.Where);
            return -1;
        }
        // Rows already placed below the new one move down with it.
        for (TFiled& f : Filed)
            if (f.Sheet == s.Sheet && f.Row >= row)
                ++f.Row;
        for (TJoined& j : JoinedLines) {
            if (j.Sheet == s.Sheet && j.Target >= row)
                ++j.Target;
            if (j.Sheet == s.Sheet && j.Added >= row)
                ++j.Added;
        }
        // A line inserted as a child joins the sums of its anchor; a line inserted beside one
        // joins those of the parent the sheet gives the new row.
        const int target = child ? anchor : ParentRow(*s.Sheet, row);
        if (e.LocalName == "PozycjaUzytkownika")
            JoinGroupSums(*s.Sheet, ParentRow(*s.Sheet, row), row);
        if (target >= 0)
            JoinedLines.push_back({s.Sheet, target, row});
        TCellProps& description = s.Sheet->Props(kDescriptionColumn, row);
        // The row operations may give the new row another symbol than the filed one, which is then
        // reported.
        if (description.JPKsymb != e.LocalName)
            Out.Report.push_back("Wiersz szczegółowy " + e.LocalName + " (linia " + std::to_string(e.Line) +
                                 ") wstawiono jako " + description.JPKsymb.Str() +
                                 ", jak pozwala struktura.");
        // The position name goes both into the description properties and into the shown cell
        // text.
        std::string name = Joined(e, "NazwaPozycji");
        description.Text1 = name;
        s.Sheet->Cell(kDescriptionColumn, row).Text = name;
        Amounts(s, e, row);
        return row;
    }

    // The figures of a tax-note group are its lines' sum: the user's line joins the group's sums, as
    // the filing counts it in.
    void JoinGroupSums(TSheet& sheet, int group, int added) {
        // Only rows of the two tax-note position types qualify; any other row, or no row (group
        // below 0), is left as it is.
        const TCellProps* description = group >= 0 ? sheet.FindProps(kDescriptionColumn, group) : nullptr;
        if (!description || (description->JPKtype != "TPozycjaInformacjiDodatkowej" &&
                             description->JPKtype != "TPozycjaInformacjiDodatkowej2"))
            return;
        // Columns 4 to 9, where the sheet has them: the three parts for the current year and the
        // three for the previous one.
        for (int col = 4; col <= 9 && col < sheet.Columns(); ++col) {
            const TCellProps* props = sheet.FindProps(col, group);
            if (!props || props->Formula.empty())
                continue;
            // The term that reads the added line's cell in the same column, such as
            // Range('ark_podatk!E12') when ColumnLetters gives E for that column and the line is
            // row 12.
            const std::string term =
                "Range('" + sheet.Name + "!" + ColumnLetters(col) + std::to_string(added) + "')";
            // The total of the parts ("razem") reads the group's own cells, not its lines.
            if (props->Formula.find("'" + sheet.Name + "!" + ColumnLetters(col + 1) + std::to_string(group) +
                                    "'") != std::string::npos)
                continue;
            // The term is appended only once, so inserting the same line again does not double it.
            if (props->Formula.find(term) == std::string::npos)
                SetCellFormula(Book, Recalculator, sheet.Name, ColumnLetters(col),
                               props->Formula + "+" + term, group);
        }
    }

    // ----- amounts -------------------------------------------------------------------------------------

    void Amounts(TSectionState& s, const TXmlElement& e, int row) {
        const TSheet& sheet = *s.Sheet;
        if (sheet.Name == "ark_podatk") {
            TaxAmounts(s, e, row);
            return;
        }
        // The amount columns depend on the sheet and on whether the restated column is on.
        const TAmountColumns columns = *AmountColumns(sheet.Name, Restated);
        // Amounts are read from KwotyPozycji when present, otherwise straight from the position.
        const TXmlElement& holder = e.Child("KwotyPozycji") ? *e.Child("KwotyPozycji") : e;
        Put(s, row, columns.Current, holder.Child("KwotaA"), e);
        Put(s, row, columns.Previous, holder.Child("KwotaB"), e);
        // A restated amount whose sheet has no restated column is reported rather than placed.
        if (const TXmlElement* restated = holder.Child("KwotaB1")) {
            if (columns.Restated >= 0)
                Put(s, row, columns.Restated, restated, e);
            else
                Out.Report.push_back("Nie przeniesiono kwoty KwotaB1 " + Trim(restated->Text) + " pozycji " +
                                     e.LocalName + " (linia " + std::to_string(restated->Line) +
                                     "): arkusz " + sheet.Name + " nie ma kolumny danych przekształconych.");
        }
    }

    void TaxAmounts(TSectionState& s, const TXmlElement& e, int row) {
        // Puts KwotaA, KwotaB and KwotaC of the holder into three adjacent columns from
        // firstColumn; a null holder places nothing.
        const auto parts = [&](const TXmlElement* holder, int firstColumn) {
            if (!holder)
                return;
            for (int k = 0; k < 3; ++k)
                Put(s, row, firstColumn + k, holder->Child(std::string("Kwota") + static_cast<char>('A' + k)),
                    e);
        };
        // Current-year parts go into columns 4 to 6, previous-year parts into columns 7 to 9,
        // whichever of the three layouts the position uses.
        if (const TXmlElement* kwota = e.Child("Kwota")) {
            parts(kwota->Child("RB"), 4);
            parts(kwota->Child("RP"), 7);
        } else if (const TXmlElement* kwoty = e.Child("Kwoty")) {
            const TXmlElement* current = kwoty->Child("RB");
            parts(current ? current->Child("Kwota") : nullptr, 4);
            parts(kwoty->Child("RP"), 7);
            if (const TXmlElement* basis = current ? current->Child("PodstawaPrawna") : nullptr) {
                // Builds the legal basis text in column 3, such as "art. 15 ust. 1 pkt 2" from Art
                // 15, Ust 1 and Pkt 2; any part missing is left out.
                std::string text = "art. " + TextOf(basis->Child("Art"));
                for (const auto& [name, word] :
                     {std::pair{"Ust", " ust. "}, {"Pkt", " pkt "}, {"Lit", " lit. "}})
                    if (const TXmlElement* part = basis->Child(name))
                        text += word + TextOf(part);
                s.Sheet->Props(3, row).Text1 = text;
                s.Sheet->Cell(3, row).Text = text;
            }
        } else if (e.Child("RB") && e.Child("RB")->Children.empty()) {
            // A year's total alone: where the total is the sum of its parts, it is taken as income
            // from other sources than capital gains, the part every entity has.
            const auto total = [&](int col) {
                // A total cell with a formula sums its parts, so the figure goes two columns
                // further into the third part's cell; without a formula it goes into the total
                // cell itself.
                const TCellProps* props = s.Sheet->FindProps(col, row);
                return props && !props->Formula.empty() ? col + 2 : col;
            };
            Put(s, row, total(4), e.Child("RB"), e);
            Put(s, row, total(7), e.Child("RP"), e);
        } else {
            parts(e.Child("RB"), 4);
            parts(e.Child("RP"), 7);
        }
    }

    // Puts a filed amount into its cell; a cell with a formula keeps it, and the filed figure is
    // compared with the computed one once the statement has been recalculated.
    void Put(TSectionState& s, int row, int col, const TXmlElement* amount, const TXmlElement& position) {
        if (!amount)
            return;
        TSheet& sheet = *s.Sheet;
        const std::string text = Trim(amount->Text);
        // An amount with a comma is rejected; otherwise the decimal point becomes a comma before
        // parsing in the workbook's unit, so "1234.50" is parsed as "1234,50".
        const std::optional<TCanonicalAmount> value =
            text.find(',') == std::string::npos ? CanonicalAmount(ReplaceAll(text, ".", ","), Book.ZGroszami)
                                                : std::nullopt;
        const TCellProps* props = sheet.Contains(col, row) ? sheet.FindProps(col, row) : nullptr;
        // An unreadable amount, or no numeric cell at that place, is reported, and the message
        // tells which of the two applies.
        if (!value || !props || !props->IsNumber()) {
            Out.Report.push_back("Nie przeniesiono kwoty " + amount->LocalName + " \"" +
                                 Utf8Substr(text, 0, 40) + "\" pozycji " + position.LocalName + " (linia " +
                                 std::to_string(amount->Line) + ")" +
                                 (value ? ": brak komórki kwoty w arkuszu " + sheet.Name + "."
                                        : ": nie jest prawidłową kwotą."));
            return;
        }
        // The figure is still placed after this report, as the parsed and shown value.
        if (FinerThanUnit(text))
            Out.Report.push_back(
                "Kwotę " + amount->LocalName + " \"" + text + "\" pozycji " + position.LocalName +
                " (linia " + std::to_string(amount->Line) + ") zaokrąglono do " + value->Shown +
                (Book.ZGroszami ? ": sprawozdanie podaje kwoty w złotych z groszami."
                                : ": sprawozdanie podaje kwoty w pełnych tysiącach złotych."));
        // A formula cell keeps its formula; the filed figure is kept for LeaveOut and
        // CompareComputed instead.
        if (!props->Formula.empty()) {
            Filed.push_back({&sheet, row, col, value->Val, position.LocalName});
            return;
        }
        TCellProps& cell = sheet.Props(col, row);
        cell.Val = value->Val;
        sheet.Cell(col, row).Text = value->Shown;
    }

    // A detail line joins its parent's sums as the user's own does by default, but the user may have
    // left it out ("w tym" lines). Where the parent's filed figure is what the sums give without the
    // lines added under it, and not with them, the lines leave its sums again, so that the statement
    // keeps the figures filed. The deepest parents are settled first, as the totals above read them.
    void LeaveOutSumsTheFilingLeavesOut() {
        // Each distinct sheet and target row that detail lines joined, in first-seen order.
        std::vector<std::pair<TSheet*, int>> targets;
        for (const TJoined& j : JoinedLines)
            if (std::find(targets.begin(), targets.end(), std::pair{j.Sheet, j.Target}) == targets.end())
                targets.emplace_back(j.Sheet, j.Target);
        const auto level = [](const std::pair<TSheet*, int>& t) {
            const TCellProps* p = t.first->FindProps(kDescriptionColumn, t.second);
            return p ? p->Indent : 0;
        };
        // Deeper indents come first; the stable sort keeps the first-seen order within one level.
        std::stable_sort(targets.begin(), targets.end(),
                         [&](const auto& a, const auto& b) { return level(a) > level(b); });
        for (const auto& [sheet, target] : targets) {
            std::vector<int> added;
            for (const TJoined& j : JoinedLines)
                if (j.Sheet == sheet && j.Target == target)
                    added.push_back(j.Added);
            // A recalculation after each change lets the totals above the target read its new
            // figures before they are checked.
            if (LeaveOut(*sheet, target, added))
                Recalculator.RecalculateUntilStable();
        }
    }

    // True when a sum of the row was given back the form without the added rows.
    bool LeaveOut(TSheet& sheet, int target, const std::vector<int>& added) {
        bool changed = false;
        // Only filed figures of this row whose computed value differs from the filed one are
        // considered.
        for (const TFiled& f : Filed) {
            if (f.Sheet != &sheet || f.Row != target)
                continue;
            const TCellProps* props = sheet.FindProps(f.Col, target);
            if (!props || props->Val == f.Val)
                continue;
            std::string formula = props->Formula;
            long long lines = 0;
            for (const int row : added) {
                const std::string term =
                    "+Range('" + sheet.Name + "!" + ColumnLetters(f.Col) + std::to_string(row) + "')";
                const std::size_t at = formula.find(term);
                const TCellProps* line = sheet.FindProps(f.Col, row);
                // An empty line cell counts as 0; a value that is not an integer leaves its term
                // in the formula.
                const std::optional<long long> value =
                    line ? (line->Val.empty() ? std::optional(0LL) : ParseInteger(line->Val)) : std::nullopt;
                if (at == std::string::npos || !value)
                    continue;
                formula.erase(at, term.size());
                lines += *value;
            }
            const std::optional<long long> computed = ParseInteger(props->Val);
            const std::optional<long long> filed = ParseInteger(f.Val);
            // The shortened formula is kept only when the computed value minus the removed lines
            // equals the filed figure: computed 150 with removed lines of 50 against a filed 100
            // drops the terms, while a filed 120 keeps the formula unchanged.
            if (formula == props->Formula || !computed || !filed || *computed - lines != *filed)
                continue;
            SetCellFormula(Book, Recalculator, sheet.Name, ColumnLetters(f.Col), formula, target);
            changed = true;
        }
        return changed;
    }

    // True when the filed text has digits below the statement's unit: beyond grosze, or any fraction
    // of a thousand in a statement in thousands.
    bool FinerThanUnit(std::string_view text) const {
        const std::size_t dot = text.find('.');
        if (dot == std::string_view::npos)
            return false;
        // The digits after the point beyond the unit: two are allowed with grosze and none in
        // thousands. With grosze "12.345" leaves "5" and "12.30" leaves nothing; in thousands
        // "12.5" leaves "5".
        const std::string_view below = text.substr(std::min(text.size(), dot + 1 + (Book.ZGroszami ? 2 : 0)));
        // Trailing zeros below the unit do not count, so "12.300" with grosze is not reported.
        return below.find_first_of("123456789") != std::string_view::npos;
    }

    void CompareComputed() {
        // Runs after the sums were trimmed and recalculated, so only figures still at odds with
        // their formula are reported.
        for (const TFiled& f : Filed) {
            const TCellProps* props = f.Sheet->FindProps(f.Col, f.Row);
            if (!props || props->Val == f.Val)
                continue;
            // The filed figure is shown in the workbook's unit, or as stored when it cannot be
            // formatted.
            const std::string filed = AmountShownText(f.Val, Book.ZGroszami).value_or(f.Val);
            Out.Report.push_back("Arkusz " + f.Sheet->Name + ", wiersz " + std::to_string(f.Row) + " (" +
                                 f.Symbol + "): w pliku " + filed + ", z formuły wynika " +
                                 f.Sheet->Cell(f.Col, f.Row).Text + ".");
        }
    }

    static bool HasRestated(const TXmlElement& e) {
        // Searches the whole subtree depth first and stops at the first KwotaB1.
        if (e.LocalName == "KwotaB1")
            return true;
        for (const TXmlElement& child : e.Children)
            if (HasRestated(child))
                return true;
        return false;
    }

    // A filed figure that met a formula cell; Row moves with rows inserted above it, and Symbol
    // names the position in the report.
    struct TFiled {
        TSheet* Sheet;
        int Row, Col;
        std::string Val;
        std::string Symbol;
    };
    // A detail line added to the sums of the row it belongs to.
    struct TJoined {
        // Target is the row whose sums the line joined and Added the line's row; both move with
        // later insertions.
        TSheet* Sheet;
        int Target, Added;
    };

    // Declaration order is construction order: Clock before Evaluator, Prompts and AutoRecalculate
    // before Recalculator, and Dialogs and Undo before Rows, each being handed to the one that
    // follows.
    TXmlImport& Out;
    TWorkbook& Book;
    const TSchemaVariantInfo& V;
    const TSchemaVersion& Version;
    const TFamilyElements Family;
    TSystemClock Clock;
    TFormulaEvaluator Evaluator;
    TReportPrompts Prompts;
    bool AutoRecalculate = true;
    TRecalculator Recalculator;
    TPlacingDialogs Dialogs;
    TUndoList Undo;
    TRowOperations Rows;
    bool Restated = false;
    std::vector<TFiled> Filed;
    std::vector<TJoined> JoinedLines;
};

// ----- recognising the filing --------------------------------------------------------------------------

// The statement inside a wariant 2 envelope or a signed container: the element in the signature's
// object, or the document its base64 content holds (read into inner); nullptr when there is none.
const TXmlElement* Unwrap(const TXmlElement& root, std::optional<TXmlElement>& inner, std::string& error,
                          int depth = 0) {
    // At most three levels of wrapping are followed; anything deeper gives no statement.
    if (depth > 2)
        return nullptr;
    if (root.LocalName == "Dokument") {
        // The statement of an envelope is the first child of TrescDokumentu; an empty or missing
        // content gives none.
        const TXmlElement* content = root.Child("TrescDokumentu");
        return content && !content->Children.empty() ? &content->Children.front() : nullptr;
    }
    if (!IsSignature(root))
        return &root;
    // The signature's objects in document order; the statement is the content of the one that holds
    // neither the signature's own elements nor its qualifying properties.
    std::vector<const TXmlElement*> pending = {&root};
    while (!pending.empty()) {
        const TXmlElement* e = pending.back();
        pending.pop_back();
        if (e->LocalName == "Object" && IsSignature(*e)) {
            // The first child of an Object that is neither a signature element nor a qualifying
            // property is taken as the statement, unwrapped further if it is itself wrapped.
            for (const TXmlElement& inside : e->Children)
                if (!IsSignature(inside) && !IsSignatureProperty(inside))
                    return Unwrap(inside, inner, error, depth + 1);
            const std::string text = Trim(e->Text);
            // Only a text-only Object is decoded, and only while inner is still empty, so a single
            // embedded document is read.
            if (text.empty() || !e->Children.empty() || inner)
                continue;
            const std::optional<std::string> bytes = DecodeBase64(text, TXmlLimits{}.MaxBytes);
            if (!bytes)
                continue;
            // The parse error, if any, goes to error, and the search stops there without trying
            // later objects.
            inner = ReadXmlDocument(*bytes, error);
            return inner ? Unwrap(*inner, inner, error, depth + 1) : nullptr;
        }
        for (auto child = e->Children.rbegin(); child != e->Children.rend(); ++child)
            pending.push_back(&*child);
    }
    return nullptr;
}

struct TRecognised {
    const TSchemaVariantInfo* Variant = nullptr;
    const TSchemaVersion* Version = nullptr;
};

// Matches the statement to a schema version and variant. For an earlier (non-wariant 2) version
// the header's schema version must equal the version's own, except that version 1-0 also accepts
// the text "1-0"; the root name and namespace must then match the variant.
TRecognised Recognise(const TXmlElement& statement, bool enveloped) {
    const TXmlElement* header = statement.Child("Naglowek");
    const TXmlElement* code = header ? header->Child("KodSprawozdania") : nullptr;
    const std::string schemaVersion = code ? Trim(code->Attribute("wersjaSchemy")) : std::string();
    TRecognised fallback;
    for (const TSchemaVersion& version : SchemaVersions()) {
        // 1-0 and 1-2 share their namespaces; only the header tells them apart.
        if (version.Wariant2 != enveloped)
            continue;
        if (!version.Wariant2 && schemaVersion != version.WersjaSchemy &&
            !(version.Name == "1-0" && schemaVersion == "1-0"))
            continue;
        for (const TSchemaVariantInfo& variant : SchemaVariants()) {
            if (variant.Root != statement.LocalName ||
                statement.Namespace != DefaultNamespace(variant, version))
                continue;
            // The small and micro entities on the sheets of other entities name their balance sheet so.
            if (statement.Child(variant.Balance))
                return {&variant, &version};
            // Without a match on the balance element, the first candidate whose kind is not "1" or
            // whose family is Other is kept; with none of these the result stays empty.
            if (!fallback.Variant && variant.StatementKind != "1")
                fallback = {&variant, &version};
            if (!fallback.Variant && variant.Family == TSchemaFamily::Other)
                fallback = {&variant, &version};
        }
    }
    return fallback;
}

// The statement a filing holds and what it is; nullptr, with the one message in error, when the
// bytes are no statement. document and inner keep the elements the statement points into.
const TXmlElement* FindStatement(std::string_view bytes, std::optional<TXmlElement>& document,
                                 std::optional<TXmlElement>& inner, TRecognised& recognised,
                                 std::string& error) {
    std::string readError;
    document = ReadXmlDocument(bytes, readError);
    if (!document) {
        error = std::string(kNotAStatementMessage) + " Błąd odczytu XML: " + readError;
        return nullptr;
    }
    std::string innerError;
    const TXmlElement* statement = Unwrap(*document, inner, innerError);
    // A statement counts as enveloped when an envelope was unwrapped, either outside or inside a
    // signature, or when its namespace has the wariant 2 prefix.
    const bool enveloped =
        statement && (document->LocalName == "Dokument" || (inner && inner->LocalName == "Dokument") ||
                      statement->Namespace.rfind("http://crd.gov.pl/wzor/", 0) == 0);
    recognised = statement ? Recognise(*statement, enveloped) : TRecognised{};
    if (!recognised.Variant) {
        error = kNotAStatementMessage;
        // The embedded document's read error is added only when there was one.
        if (!innerError.empty())
            error += " Błąd odczytu XML: " + innerError;
        return nullptr;
    }
    return statement;
}

// The file's bytes, at most the reader's size limit.
std::optional<std::string> ReadFilingBytes(const std::string& path, std::string& error) {
    const std::size_t limit = TXmlLimits{}.MaxBytes;
    // One byte more than the limit is read, so a larger file is told apart from one of exactly the
    // limit.
    std::optional<std::string> bytes = ReadFileHead(path, limit + 1, error);
    if (bytes && bytes->size() > limit) {
        error = std::string(kNotAStatementMessage) + " Plik jest większy niż " + std::to_string(limit >> 20) +
                " MB.";
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<TXmlImport> ReadXmlStatement(std::string_view bytes, const TTemplateLoader& loadTemplate,
                                           std::string& error) {
    std::optional<TXmlElement> document;
    std::optional<TXmlElement> inner;
    TRecognised recognised;
    const TXmlElement* statement = FindStatement(bytes, document, inner, recognised, error);
    if (!statement)
        return std::nullopt;
    TXmlImport result;
    // The template is loaded only after the filing is recognised, because the variant's statement
    // kind chooses it.
    result.Version = recognised.Version->Name;
    result.Variant = recognised.Variant->Variant;
    result.StatementKind = VariantStatementKind(*recognised.Variant);
    std::string templateError;
    if (!loadTemplate(recognised.Variant->StatementKind, result.Workbook, templateError)) {
        error = "Nie można wczytać szablonu sprawozdania: " + templateError;
        return std::nullopt;
    }
    // Only running out of memory is turned into an error message here; the importer itself records
    // every other problem in the report.
    try {
        TImporter(result, *recognised.Variant, *recognised.Version).Run(*statement);
    } catch (const std::bad_alloc&) {
        error = "Za mało pamięci, by wczytać sprawozdanie.";
        return std::nullopt;
    }
    return result;
}

void ShowAmountsInUnit(TWorkbook& workbook) {
    // The shown text of each numeric cell with a value is reformatted; whether hundredths are
    // shown depends on the workbook's unit and on the sheet.
    for (auto& sheet : workbook.Sheets)
        for (int row = 0; row < sheet->Rows(); ++row)
            for (int col = 0; col < sheet->Columns(); ++col)
                if (const TCellProps* p = sheet->FindProps(col, row); p && p->IsNumber() && !p->Val.empty())
                    if (const auto shown =
                            AmountShownText(p->Val, ShowsHundredths(workbook.ZGroszami, sheet->Name)))
                        sheet->Cell(col, row).Text = *shown;
}

bool IsXmlStatementFile(const std::string& path) {
    // The extension check ignores case, so ".XML" and ".Xades" also count.
    const std::string lower = ToLower(path);
    return EndsWith(lower, ".xml") || EndsWith(lower, ".xades");
}

TTemplateLoader TemplateFolderLoader(const std::string& folder) {
    // The folder is captured by value, so the loader outlives the caller's string.
    return [folder](const std::string& kind, TWorkbook& workbook, std::string& error) {
        const std::string path = folder + "/" + TemplateFileName(kind);
        const TLoadResult loaded = LoadDocumentFile(path, workbook);
        if (!loaded.Ok()) {
            // The path stands in the message when the load gives no error text.
            error = loaded.Error.empty() ? path : loaded.Error;
            return false;
        }
        // Runs only after a successful load.
        PrepareLoadedWorkbook(workbook, kind);
        return true;
    };
}

std::optional<TXmlImport> ReadXmlStatementFile(const std::string& path, const TTemplateLoader& loadTemplate,
                                               std::string& error) {
    const std::optional<std::string> bytes = ReadFilingBytes(path, error);
    return bytes ? ReadXmlStatement(*bytes, loadTemplate, error) : std::nullopt;
}

std::optional<std::string> FiledXmlStatementKind(const std::string& path, std::string& error) {
    const std::optional<TFiledXmlSummary> summary = FiledXmlSummary(path, error);
    return summary ? std::optional<std::string>(summary->Kind) : std::nullopt;
}

std::optional<TFiledXmlSummary> FiledXmlSummary(const std::string& path, std::string& error) {
    const std::optional<std::string> bytes = ReadFilingBytes(path, error);
    std::optional<TXmlElement> document;
    std::optional<TXmlElement> inner;
    TRecognised recognised;
    // Reads the same bytes and recognition as an import, without loading a template.
    const TXmlElement* statement =
        bytes ? FindStatement(*bytes, document, inner, recognised, error) : nullptr;
    if (!statement)
        return std::nullopt;
    TFiledXmlSummary summary{recognised.Variant->StatementKind, {}, {}};
    // The year is left empty when the period end is missing or unreadable.
    if (const TXmlElement* header = statement->Child("Naglowek"))
        if (const auto end = IsoDate(TextOf(header->Child("OkresDo"))))
            summary.Year = std::to_string(end->Year);
    // The entity's name stands in the introduction, whose element's name differs from form to form.
    for (const TXmlElement& part : statement->Children)
        if (const TXmlElement* first = part.Child("P_1"))
            if (const TXmlElement* name = first->Child("P_1A"))
                summary.Company = Trim(Joined(*name, "NazwaFirmy"));
    return summary;
}

bool SaveImportedAttachments(TXmlImport& imported, const std::string& folder, std::string& error) {
    for (TImportedAttachment& attachment : imported.Attachments) {
        const std::string original = attachment.FileName;
        std::string name = original;
        // Looks for a free name: a path with no file is taken, and a file with the same bytes is
        // reused and written again. Any other file moves on to base_n.ext from the original name,
        // so "raport.pdf" becomes "raport_1.pdf", then "raport_2.pdf", and a name without a dot
        // gets just "_n".
        for (int n = 1;; ++n) {
            std::string existingError;
            const std::string path = folder + "/" + name;
            if (!ExportFileExists(path))
                break;
            if (const auto existing = ReadFileBytes(path, existingError);
                existing && *existing == attachment.Bytes)
                break;
            const std::size_t dot = original.rfind('.');
            name = (dot == std::string::npos ? original : original.substr(0, dot)) + "_" + std::to_string(n) +
                   (dot == std::string::npos ? std::string() : original.substr(dot));
        }
        const TFileResult written = WriteFileAtomically(folder + "/" + name, attachment.Bytes);
        // Stops at the first failed write; the attachments already written stay on disk.
        if (!written.Ok()) {
            error = "Nie można zapisać załącznika " + folder + "/" + name + ": " + written.Error;
            return false;
        }
        if (name != original) {
            // Data-set rows that named the attachment by its original name follow the new name.
            for (TExportAttachment& row : imported.Data.Attachments)
                if (row.Path == original)
                    row.Path = name;
            imported.Report.push_back("Załącznik " + original + " zapisano jako " + name +
                                      ", bo plik o tej nazwie już istnieje.");
        }
        attachment.FileName = name;
    }
    // The export data is stored again, so the workbook keeps the final file names.
    imported.Workbook.ExportData = StoreExportData(imported.Data);
    return true;
}

std::string XmlImportReportText(const TXmlImport& imported) {
    // An empty report gives an empty text, with no heading.
    if (imported.Report.empty())
        return {};
    std::string text =
        "Uwagi do wczytanego pliku XML (czego nie przeniesiono do sprawozdania i co się w nim nie zgadza):";
    for (const std::string& line : imported.Report)
        text += "\n" + line;
    return text;
}

} // namespace bilvor
