/*
 * Turns the export data and the statement lists of tagged lines into the lines of an e-statement
 * XML file for one schema variant and version. WriteXmlDocument looks up the variant, refuses
 * unknown or unpublished ones and hands over to TWriter. Its Write first gathers every validation
 * error and writes nothing while there are any. It then emits the header, introduction, statements
 * and additional information in that order, each line indented with tabs through Line. In wariant
 * 2 the statement sits inside a Dokument envelope, and Nesting shifts every inner line two tabs
 * deeper.
 */
#include "editor/esprawozdanie/XmlDocumentWriter.h"

#include "editor/base/FileIo.h"
#include "editor/base/Text.h"
#include "editor/base/Utf8.h"
#include "editor/esprawozdanie/LegalBasis.h"
#include "editor/esprawozdanie/TaggedLine.h"

#include <algorithm>
#include <cstdio>

namespace bilvor {
namespace {

constexpr const char* kProgramComment = "<!-- Plik wygenerowany z programu Bilvor 1.04 -->";
// Caps the tabs of one line so that deep position trees cannot widen the indent without bound;
// kMaxLevel is the highest #lvl that CheckList accepts.
constexpr std::size_t kMaxIndent = 40;
constexpr int kMaxLevel = 40;

// The code points XML 1.0 allows. XmlEscape drops every other one, for example control characters
// below 0x20 other than tab, line feed and carriage return.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Writes the year-month-day form with zero padding. For example, year 2023, month 3 and day 7 give
// "2023-03-07".
std::string XmlDate(const TDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

// Standard Base64 with '=' padding. Each three bytes become four characters, a last single byte
// becomes two characters and "==", and a last pair becomes three characters and "=". For example,
// 4 bytes give 8 characters, which is exactly what the reserve computes.
std::string Base64(std::string_view bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += two ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// A symbol becomes an element name as it stands, so it must be one.
bool IsXmlName(std::string_view symbol) {
    // Only ASCII is accepted: a letter or underscore first, and letters, digits, underscores, dots
    // and hyphens after it. A colon is refused because WritePositions adds the namespace prefix
    // itself.
    if (symbol.empty())
        return false;
    for (std::size_t i = 0; i < symbol.size(); ++i) {
        const char c = symbol[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool other = (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!letter && (i == 0 || !other))
            return false;
    }
    return true;
}

// An amount of the unit: whole thousands, or złote with at most two decimals.
bool IsAmount(std::string_view amount, bool thousands) {
    // One leading minus is allowed; "-" alone leaves an empty whole part and fails.
    if (!amount.empty() && amount[0] == '-')
        amount.remove_prefix(1);
    const std::size_t point = amount.find('.');
    const std::string_view whole = amount.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : amount.substr(point + 1);
    const auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Whole thousands allow 13 digits and złote allow 16. For example, "1234.5" passes for złote
    // but fails in thousands, and "12." fails in both because its fraction is empty.
    if (whole.empty() || !digits(whole) || whole.size() > (thousands ? 13u : 16u))
        return false;
    if (point == std::string_view::npos)
        return true;
    return !thousands && !fraction.empty() && fraction.size() <= 2 && digits(fraction);
}

// Statement positions carry up to three amounts. Income-tax positions carry three parts for the
// current year (RB) and three for the previous year (RP).
const char* const kStatementAmountTags[] = {"#kwota1", "#kwota2", "#kwota3"};
const char* const kTaxAmountTags[] = {"#RBkwotaA", "#RBkwotaB", "#RBkwotaC",
                                      "#RPkwotaA", "#RPkwotaB", "#RPkwotaC"};

// Pairs a list with its display name so that CheckList can report each error against the statement
// it belongs to.
struct TListToWrite {
    const std::vector<std::string>* List;
    std::string Name; // for the messages
};

// Holds references to the input, its data set, the version and the variant, so it must not outlive
// them. Result gathers both the output lines and the errors and is returned by value.
class TWriter {
public:
    TWriter(const TExportInput& input, const TSchemaVersion& version, const TSchemaVariantInfo& variant)
        : In(input), D(input.Data), Version(version), V(variant),
          Family(FamilyElements(variant.Family, version)) {}

    TXmlResult Write() {
        // Every check runs before anything is written, so the user sees all the errors at once.
        // The lists are checked only for the statements that this variant and these choices write.
        Result.Errors = ValidateExportData(D, V.Family, ExportFileExists, Version.Wariant2);
        if (Version.NipAndKrs) {
            // The NIP must be exactly ten ASCII digits. The KRS number may be empty, but when
            // given it must also have ten digits.
            const auto tenDigits = [](const std::string& number) {
                return number.size() == 10 &&
                       std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
            };
            if (!tenDigits(ExportNip(D)))
                Result.Errors.push_back(
                    "Od wersji 1-2 struktury e-sprawozdania wymagany jest numer NIP jednostki "
                    "(dziesięć cyfr); podaj go w danych e-sprawozdania.");
            if (const std::string krs = ExportKrs(D); !krs.empty() && !tenDigits(krs))
                Result.Errors.push_back("Numer KRS jednostki musi składać się z dziesięciu cyfr.");
        }
        if (Version.Wariant2)
            for (std::string& message : ValidateWariant2Data(D, V.Family))
                Result.Errors.push_back(std::move(message));
        // The same list selection drives both these checks and what Statements and
        // AdditionalInformation later write.
        for (const TListToWrite& list : ListsToWrite())
            CheckList(list);
        if (!Result.Errors.empty())
            return Result;
        Line(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        Line(0, RootOpening());
        Line(0, kProgramComment);
        if (Version.Wariant2) {
            // The envelope's description and data are the registry's; the statement is its content.
            Line(1, "<OpisDokumentu/>");
            Line(1, "<DaneDokumentu/>");
            Line(1, "<TrescDokumentu format=\"text/xml\" kodowanie=\"XML\">");
            // The root is opened at depth 2 before Nesting is set, so it sits at two tabs, and
            // Header and everything after it land two tabs deeper than without the envelope.
            Open(2, V.Root);
            Nesting = 2;
        }
        Header();
        Introduction();
        Statements();
        // A failed attachment throws away the lines written so far, so the caller gets errors and
        // no partial file.
        if (!AdditionalInformation()) {
            Result.Lines.clear();
            Result.Errors.push_back(
                "Nie udało się przygotować pliku w formacie XML. Sprawdź czy istnieją wszystkie "
                "pliki załączników dodanych na zakładce \"Dodatkowe informacje\" oraz czy nie są "
                "aktualnie otwarte w innym programie.");
            return Result;
        }
        // Depth 0 plus Nesting closes the root at the same indent it was opened at: two tabs in
        // wariant 2, none otherwise.
        Line(0, "</" + V.Root + ">");
        if (Version.Wariant2) {
            // Nesting is reset first so that the envelope closes at its own depths.
            Nesting = 0;
            Line(1, "</TrescDokumentu>");
            Line(0, "</Dokument>");
        }
        return Result;
    }

private:
    // The lists the variant writes, with the choices applied.
    std::vector<TListToWrite> ListsToWrite() const {
        const TStatementLists& l = In.Lists;
        // Variants that do not write liabilities have a single balance list, which the messages
        // call "Bilans".
        std::vector<TListToWrite> lists = {{&l.Assets, V.WritesLiabilities ? "Aktywa" : "Bilans"}};
        if (V.WritesLiabilities)
            lists.push_back({&l.Liabilities, "Pasywa"});
        // Without a variant element the profit-and-loss list is always the cost-of-sales one. With
        // it, choice 0 selects cost of sales here and any other value selects the comparative
        // list.
        if (!V.ProfitAndLossVariantElement || In.Choices.ProfitAndLossVariant == 0)
            lists.push_back({&l.CostOfSales, V.ProfitAndLossVariantElement
                                                 ? "Rachunek zysków i strat (wariant "
                                                   "kalkulacyjny)"
                                                 : "Rachunek zysków i strat"});
        else
            lists.push_back({&l.Comparative, "Rachunek zysków i strat (wariant porównawczy)"});
        if (In.Choices.ChangesInEquity)
            lists.push_back({&l.ChangesInEquity, "Zestawienie zmian w kapitale (funduszu) własnym"});
        if (In.Choices.CashFlowDirect)
            lists.push_back({&l.CashFlowDirect, "Rachunek przepływów pieniężnych (metoda bezpośrednia)"});
        if (In.Choices.CashFlowIndirect)
            lists.push_back({&l.CashFlowIndirect, "Rachunek przepływów pieniężnych (metoda pośrednia)"});
        if (WritesIncomeTax())
            lists.push_back({&l.IncomeTax, "Rozliczenie różnicy pomiędzy podstawą opodatkowania podatkiem "
                                           "dochodowym a wynikiem finansowym (zyskiem, stratą) brutto"});
        return lists;
    }

    // The Other family always writes the income-tax list; the other families write it only when
    // the note is chosen.
    bool WritesIncomeTax() const { return V.Family == TSchemaFamily::Other || In.Choices.IncomeTaxNote; }

    void CheckList(const TListToWrite& list) {
        // An empty list gives one error for the whole statement and skips the per-line checks.
        if (list.List->empty()) {
            Result.Errors.push_back(
                "Sprawozdanie \"" + list.Name +
                "\" nie zawiera żadnej pozycji z symbolem struktury e-sprawozdania, a musi "
                "zostać zapisane w pliku XML");
            return;
        }
        for (const std::string& line : *list.List) {
            // Every message names the list and the position's description, so the user can find
            // the row.
            const std::string where = list.Name + ", pozycja \"" + FieldValue(line, "#opis") + "\"";
            const std::string symbol = FieldValue(line, "#kod");
            if (!IsXmlName(symbol))
                Result.Errors.push_back(where + ": symbol \"" + symbol +
                                        "\" nie jest prawidłową nazwą elementu XML");
            const auto level = ParseInteger(FieldValue(line, "#lvl"));
            if (!level || *level < 1 || *level > kMaxLevel)
                Result.Errors.push_back(where + ": nieprawidłowy poziom pozycji \"" +
                                        FieldValue(line, "#lvl") + "\"");
            // The income-tax list is recognised by its address. Its lines are checked against the
            // RB/RP tags and are exempt from the two-year amount requirement.
            const bool tax = list.List == &In.Lists.IncomeTax;
            // Both years' amounts are required by the schema; an empty cell would drop the element.
            const std::string type = FieldValue(line, "#typ");
            const bool carriesAmounts =
                type == "TPozycjaSprawozdania" || type == "none" || type == "TKwotyPozycjiSprawozdania";
            if (!tax && carriesAmounts &&
                (FieldValue(line, "#kwota1").empty() || FieldValue(line, "#kwota2").empty()))
                Result.Errors.push_back(where + ": brak kwoty za rok bieżący lub ubiegły");
            // Each amount tag of the list's kind is checked only when it is filled; empty amounts
            // are simply left out of the file.
            for (const char* tag :
                 tax ? std::vector<const char*>(std::begin(kTaxAmountTags), std::end(kTaxAmountTags))
                     : std::vector<const char*>(std::begin(kStatementAmountTags),
                                                std::end(kStatementAmountTags))) {
                const std::string amount = FieldValue(line, tag);
                if (!amount.empty() && !IsAmount(amount, V.Thousands))
                    Result.Errors.push_back(where + ": \"" + amount + "\" nie jest prawidłową kwotą " +
                                            (V.Thousands
                                                 ? "w tysiącach złotych (liczbą całkowitą)"
                                                 : "w złotych (liczbą z co najwyżej dwoma miejscami po "
                                                   "przecinku)"));
            }
        }
    }

    void Line(std::size_t depth, std::string_view text) {
        // The indent is the depth plus the envelope's Nesting, capped at kMaxIndent tabs.
        std::string line(std::min(depth + Nesting, kMaxIndent), '\t');
        line += text;
        Result.Lines.push_back(std::move(line));
    }
    void Open(std::size_t depth, const std::string& name) { Line(depth, "<" + name + ">"); }
    void Close(std::size_t depth, const std::string& name) { Line(depth, "</" + name + ">"); }
    // An element with a value already in XML form.
    void Value(std::size_t depth, const std::string& name, std::string_view value) {
        Line(depth, "<" + name + ">" + std::string(value) + "</" + name + ">");
    }
    void Text(std::size_t depth, const std::string& name, std::string_view text) {
        Value(depth, name, XmlEscape(text));
    }
    // Yes and no: true and false until wariant 2, 1 and 2 in it.
    void Flag(std::size_t depth, const std::string& name, bool value) {
        Value(depth, name, Version.Wariant2 ? (value ? "1" : "2") : (value ? "true" : "false"));
    }
    void Date(std::size_t depth, const std::string& name, const TDate& date) {
        Value(depth, name, XmlDate(date));
    }
    void CutElement(std::size_t depth, std::string_view text, std::size_t limit, const std::string& name) {
        // The text is escaped before it is cut, so the limit counts escaped bytes. An empty result
        // writes no element at all.
        const std::string cut = CutXmlText(XmlEscape(text), limit);
        if (!cut.empty())
            Value(depth, name, cut);
    }
    // Writes the escaped text as consecutive elements of the same name, each at most limit bytes.
    void SplitElement(std::size_t depth, std::string_view text, std::size_t limit, const std::string& name) {
        std::string rest = XmlEscape(text);
        while (rest.size() > limit) {
            // Searching back from limit - 2 keeps the blank at or before limit - 2, so a piece
            // ending just after the blank has at most limit - 1 bytes.
            const std::size_t blank = limit >= 2 ? rest.rfind(' ', limit - 2) : std::string::npos;
            const std::size_t lineEnd = rest.find("\r\n");
            std::size_t cut;
            // A CRLF that comes no later than the blank wins and stays at the end of its piece.
            // Otherwise the blank is used, then a CRLF that fits, and last a cut at the limit that
            // keeps characters and entities whole. For example, with limit 10, "aaaa bbbbbbbbbb"
            // becomes "aaaa " and "bbbbbbbbbb".
            if (lineEnd != std::string::npos && blank != std::string::npos && lineEnd <= blank)
                cut = lineEnd + 2;
            else if (blank != std::string::npos)
                cut = blank + 1;
            else if (lineEnd != std::string::npos && lineEnd + 2 <= limit)
                cut = lineEnd + 2;
            else
                cut = std::max<std::size_t>(1, CutXmlText(rest, limit).size());
            Value(depth, name, rest.substr(0, cut));
            rest.erase(0, cut);
        }
        if (!rest.empty())
            Value(depth, name, rest);
    }

    std::string RootOpening() const {
        // In wariant 2 the namespace declarations go on the Dokument envelope, not on the
        // statement root.
        const std::string root = Version.Wariant2 ? "Dokument" : V.Root;
        std::string tag = "<" + root + " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:etd=\"" +
                          Version.EtdNamespace + "\" xmlns:dtsf=\"" + Version.DtsfNamespace + "\"";
        const std::pair<const char*, const char*> structures[] = {{"jin", "JednostkaInnaStruktury"},
                                                                  {"jma", "JednostkaMalaStruktury"},
                                                                  {"jmi", "JednostkaMikroStruktury"},
                                                                  {"jop", "JednostkaOpStruktury"}};
        // Only the structure prefixes the variant uses are declared, each bound to its structure's
        // namespace for this version. Prefixes not in the table are skipped.
        for (const std::string& prefix : V.StructurePrefixes)
            for (const auto& [p, name] : structures)
                if (prefix == p)
                    tag += " xmlns:" + prefix + "=\"" + StructureNamespace(Version, name) + "\"";
        const std::string ns = DefaultNamespace(V, Version);
        tag += " xmlns=\"" + ns +
               "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" + ns + " " +
               SchemaLocation(V, Version) + "\"> ";
        return tag;
    }

    void Header() {
        Open(1, "Naglowek");
        Date(2, "dtsf:OkresOd", D.PeriodStart);
        Date(2, "dtsf:OkresDo", D.PeriodEnd);
        Date(2, "dtsf:DataSporzadzenia", D.Prepared);
        const std::string p = V.HeaderPrefix + ":";
        // The system code is the variant's code followed by the version's suffix, and the schema
        // version is an attribute of this element.
        Line(2, "<" + p + "KodSprawozdania kodSystemowy=\"" + V.KodSystemowy + Version.KodSystemowySuffix +
                    "\" wersjaSchemy=\"" + Version.WersjaSchemy + "\">" + V.KodSprawozdania + "</" + p +
                    "KodSprawozdania>");
        Value(2, p + "WariantSprawozdania", Version.Wariant2 ? "2" : "1");
        Close(1, "Naglowek");
    }

    void Address() {
        Open(3, "P_1A");
        Text(4, "dtsf:NazwaFirmy", D.CompanyName);
        Open(4, "dtsf:Siedziba");
        Text(5, "dtsf:Wojewodztwo", D.SeatVoivodeship);
        Text(5, "dtsf:Powiat", D.SeatCounty);
        Text(5, "dtsf:Gmina", D.SeatCommune);
        Text(5, "dtsf:Miejscowosc", D.SeatLocality);
        Close(4, "dtsf:Siedziba");
        Close(3, "P_1A");
        Open(3, "P_1B");
        // From 1-2 the address has element types of its own in the statement types.
        const std::string a = Version.NipAndKrs ? "dtsf:" : "etd:";
        Open(4, "dtsf:Adres");
        Value(5, a + "KodKraju", "PL");
        Text(5, a + "Wojewodztwo", D.Voivodeship);
        Text(5, a + "Powiat", D.County);
        Text(5, a + "Gmina", D.Commune);
        // Street and flat number are left out when empty. Voivodeship, county, commune, house
        // number, locality and post details are written even when empty.
        if (!D.Street.empty())
            Text(5, a + "Ulica", D.Street);
        Text(5, a + "NrDomu", D.HouseNumber);
        if (!D.FlatNumber.empty())
            Text(5, a + "NrLokalu", D.FlatNumber);
        Text(5, a + "Miejscowosc", D.Locality);
        Text(5, a + "KodPocztowy", D.PostCode);
        Text(5, a + "Poczta", D.PostOffice);
        Close(4, "dtsf:Adres");
        if (D.ForeignAddress) {
            Open(4, "dtsf:AdresPrzedsiebiorcyZagranicznego");
            Text(5, a + "KodKraju", D.ForeignCountry);
            if (!D.ForeignPostCode.empty())
                Text(5, a + "KodPocztowy", D.ForeignPostCode);
            Text(5, a + "Miejscowosc", D.ForeignLocality);
            // The foreign street, house number and flat number are each written only when filled.
            for (const auto& [name, value] : {std::pair{a + "Ulica", &D.ForeignStreet},
                                              {a + "NrDomu", &D.ForeignHouseNumber},
                                              {a + "NrLokalu", &D.ForeignFlatNumber}})
                if (!value->empty())
                    Text(5, name, *value);
            Close(4, "dtsf:AdresPrzedsiebiorcyZagranicznego");
        }
        Close(3, "P_1B");
    }

    // Wariant 2: the seat is the full address, Polish or foreign, and P_1B is the legal form.
    void SeatAndLegalForm() {
        Open(3, "P_1A");
        Text(4, "dtsf:NazwaFirmy", D.CompanyName);
        Open(4, "dtsf:Siedziba");
        // The address counts as foreign only when the foreign flag is set and the Polish
        // voivodeship is blank. A filled voivodeship keeps the Polish address even with the flag
        // set.
        const bool foreign = D.ForeignAddress && Trim(D.Voivodeship).empty();
        const std::string address = foreign ? "dtsf:AdresZagr" : "dtsf:AdresPol";
        Open(5, address);
        // An optional element is skipped when its value is blank after trimming; a filled one is
        // written untrimmed.
        const auto optional = [&](const char* name, const std::string& value) {
            if (!Trim(value).empty())
                Text(6, name, value);
        };
        if (foreign) {
            Text(6, "dtsf:KodKraju", D.ForeignCountry);
            optional("dtsf:KodPocztowy", D.ForeignPostCode);
            Text(6, "dtsf:Miejscowosc", D.ForeignLocality);
            optional("dtsf:Ulica", D.ForeignStreet);
            optional("dtsf:NrDomu", D.ForeignHouseNumber);
            optional("dtsf:NrLokalu", D.ForeignFlatNumber);
        } else {
            Value(6, "dtsf:KodKraju", "PL");
            Text(6, "dtsf:Wojewodztwo", D.Voivodeship);
            Text(6, "dtsf:Powiat", D.County);
            Text(6, "dtsf:Gmina", D.Commune);
            optional("dtsf:Ulica", D.Street);
            Text(6, "dtsf:NrDomu", D.HouseNumber);
            optional("dtsf:NrLokalu", D.FlatNumber);
            Text(6, "dtsf:Miejscowosc", D.Locality);
            Text(6, "dtsf:KodPocztowy", D.PostCode);
        }
        Close(5, address);
        Close(4, "dtsf:Siedziba");
        Close(3, "P_1A");
        Open(3, "P_1B");
        // A named legal form wins. Otherwise "InneWybor" marks another form, whose trimmed name is
        // cut to 200 escaped bytes and left out when empty.
        if (!Trim(D.LegalForm).empty()) {
            Text(4, "FormaPrawna", Trim(D.LegalForm));
        } else {
            Value(4, "InneWybor", "1");
            CutElement(4, Trim(D.OtherLegalForm), 200, "InneNazwa");
        }
        Close(3, "P_1B");
    }

    // PKD 2007 codes; in wariant 2 under their own element, with the PKD 2025 codes beside them.
    void PkdCodes() {
        Open(3, "P_1C");
        // Blank lines are skipped, and each code is trimmed and cut to its first five characters.
        const auto codes = [&](const std::vector<std::string>& lines, const char* element) {
            for (const std::string& pkd : lines)
                if (!Trim(pkd).empty())
                    Text(4, element, Utf8Substr(Trim(pkd), 0, 5));
        };
        codes(D.PkdLines, Version.Wariant2 ? "dtsf:KodPKD2007" : "dtsf:KodPKD");
        if (Version.Wariant2)
            codes(D.Pkd2025Lines, "dtsf:KodPKD");
        Close(3, "P_1C");
    }

    // 1-0 names the unit by one register number; later versions by the NIP, with the KRS number beside it.
    void Register(const std::string& element, const std::string& krsElement) {
        // From 1-2 the register element holds the NIP directly, and the KRS number follows in its
        // own element only when given. Before that, the element wraps a single number, written as
        // NIP when RegisterChoice is 0 and as KRS otherwise.
        if (Version.NipAndKrs) {
            Text(3, element, ExportNip(D));
            if (const std::string krs = ExportKrs(D); !krs.empty())
                Text(3, krsElement, krs);
            return;
        }
        Open(3, element);
        Text(4, D.RegisterChoice == 0 ? "dtsf:NIP" : "dtsf:KRS", D.RegisterNumber);
        Close(3, element);
    }

    void Introduction() {
        // The element numbers shift with the family. Other has PKD codes, the register at P_1D, a
        // joint-data flag, going concern at P_5, a merger item and policies at P_7. Organisation
        // has going concern at P_4 and policies at P_5. The remaining families have
        // simplifications at P_4, going concern at P_5 and policies at P_6.
        const bool other = V.Family == TSchemaFamily::Other;
        const bool organisation = V.Family == TSchemaFamily::Organisation;
        Open(1, Family.Introduction);
        Open(2, "P_1");
        if (Version.Wariant2)
            SeatAndLegalForm();
        else
            Address();
        if (other) {
            PkdCodes();
            Register("P_1D", "P_1E");
        } else {
            Register("P_1C", "P_1D");
        }
        Close(2, "P_1");
        // P_2 appears only for a limited duration. Its end is a date when DurationToMode is 0 and
        // a free text otherwise.
        if (D.DurationLimited) {
            Open(2, "P_2");
            Date(3, "dtsf:DataOd", D.DurationFrom);
            if (D.DurationToMode == 0)
                Date(3, "dtsf:DataDo", D.DurationTo);
            else
                Text(3, "dtsf:DataDoOpis", D.DurationToText);
            Close(2, "P_2");
        }
        Open(2, "P_3");
        Date(3, "dtsf:DataOd", D.CoveredStart);
        Date(3, "dtsf:DataDo", D.CoveredEnd);
        Close(2, "P_3");
        // Other writes a yes/no flag as P_4. The families other than Organisation write the
        // simplifications text, cut to 3000 bytes. Organisation writes no P_4 here because that
        // number is its going-concern item.
        if (other)
            Flag(2, "P_4", D.JointDataYes);
        else if (!organisation)
            CutElement(2, D.Simplifications, 3000, "P_4");
        const std::string concern = organisation ? "P_4" : "P_5";
        Open(2, concern);
        Flag(3, concern + "A", D.GoingConcernYes);
        Flag(3, concern + "B", D.NoThreatYes);
        // Organisation writes the threat description only when it is not blank. The other families
        // always pass it to CutElement, which omits it only when the escaped text is empty.
        if (!organisation || !Trim(D.ThreatDescription).empty())
            CutElement(3, D.ThreatDescription, 3490, concern + "C");
        Close(2, concern);
        // The merger item is written only for Other, and only when at least one of the two merger
        // flags is set.
        if (other && (D.MergerAfter || D.MergerBefore)) {
            Open(2, "P_6");
            Flag(3, "P_6A", D.MergerAfter);
            Text(3, "P_6B", D.MergerMethod);
            Close(2, "P_6");
        }
        const std::string policy = other ? "P_7" : organisation ? "P_5" : "P_6";
        Open(2, policy);
        // From 1-2 every form has four items, the last ("pozostałe") optional.
        const int items = Version.NipAndKrs || other ? 4 : 3;
        for (int i = 0; i < items; ++i)
            SplitElement(3, D.Policies[static_cast<std::size_t>(i)], 3450,
                         policy + static_cast<char>('A' + i));
        Close(2, policy);
        // For example, an Other unit in wariant 2 writes employment as P_8, the audit answer as
        // P_9 and its detail items as P_10.
        int next = other ? 8 : organisation ? 6 : 7;
        if (Version.Wariant2) {
            // Employment and the audit question come before the detail items, which move on by two.
            Value(2, "P_" + std::to_string(next), ReplaceAll(Trim(D.AverageEmployment), ",", "."));
            Value(2, "P_" + std::to_string(next + 1), D.AuditRequired == 1 ? "1" : "2");
            next += 2;
        }
        const std::string detail = "P_" + std::to_string(next);
        // Details are written only when the first row has a name, and later nameless rows are
        // skipped. Each row's info, when present, is split into pieces of 3450 bytes.
        if (!D.Details.empty() && !D.Details.front().Name.empty())
            for (const TExportDetail& row : D.Details) {
                if (row.Name.empty())
                    continue;
                Open(2, detail);
                CutElement(3, row.Name, 249, "dtsf:NazwaPozycji");
                if (!row.Info.empty())
                    SplitElement(3, row.Info, 3450, "dtsf:Opis");
                Close(2, detail);
            }
        Close(1, Family.Introduction);
    }

    void Statements() {
        const TStatementLists& l = In.Lists;
        // Balance and profit-and-loss positions use the position prefix, while changes in equity
        // and cash flows use the other prefix.
        Open(1, V.Balance);
        WritePositions(2, 0, V.PositionPrefix, l.Assets);
        if (V.WritesLiabilities)
            WritePositions(2, 0, V.PositionPrefix, l.Liabilities);
        Close(1, V.Balance);
        Open(1, V.ProfitAndLoss);
        if (V.ProfitAndLossVariantElement) {
            // Choice 1 selects the comparative list here, and any other value the cost-of-sales
            // list.
            const bool comparative = In.Choices.ProfitAndLossVariant == 1;
            const std::string element = V.PositionPrefix + (comparative ? "RZiSPor" : "RZiSKalk");
            Open(2, element);
            WritePositions(3, 0, V.PositionPrefix, comparative ? l.Comparative : l.CostOfSales);
            Close(2, element);
        } else {
            WritePositions(2, 0, V.PositionPrefix, l.CostOfSales);
        }
        Close(1, V.ProfitAndLoss);
        if (In.Choices.ChangesInEquity) {
            Open(1, V.ChangesInEquity);
            WritePositions(2, 0, V.OtherPrefix, l.ChangesInEquity);
            Close(1, V.ChangesInEquity);
        }
        if (In.Choices.CashFlowDirect || In.Choices.CashFlowIndirect) {
            Open(1, V.CashFlows);
            const bool direct = In.Choices.CashFlowDirect;
            const std::string element = V.OtherPrefix + (direct ? "PrzeplywyBezp" : "PrzeplywyPosr");
            Open(2, element);
            // When the version gives the headings no amounts, the level-1 A, B and C headings of
            // the cash-flow list get none. The flag is cleared right after, so no other list is
            // affected.
            HeadingsWithoutAmounts = !Version.CashFlowHeadingAmounts;
            WritePositions(3, 0, V.OtherPrefix, direct ? l.CashFlowDirect : l.CashFlowIndirect);
            HeadingsWithoutAmounts = false;
            Close(2, element);
            Close(1, V.CashFlows);
        }
    }

    bool AdditionalInformation() {
        Open(1, Family.AdditionalInformation);
        for (std::size_t row = 0; row < D.Attachments.size(); ++row) {
            const TExportAttachment& a = D.Attachments[row];
            // The first attachment row is always written, even without a description; later rows
            // need one.
            if (row > 0 && Trim(a.Description).empty())
                continue;
            Open(2, Family.Attachment);
            CutElement(3, a.Description, 3450, "dtsf:Opis");
            const std::string path = Trim(a.Path);
            // A path that does not exist writes the attachment with its description only. An
            // existing file must be readable and non-empty, or the whole write fails.
            if (ExportFileExists(path)) {
                std::string error;
                const std::optional<std::string> bytes = ReadFileBytes(path, error);
                if (!bytes) {
                    Result.Errors.push_back(
                        "Nieudana próba załączenia pliku " + path +
                        ". Sprawdź czy plik istnieje oraz czy nie jest aktualnie otwarty w "
                        "innym programie.");
                    return false;
                }
                if (bytes->empty())
                    return false;
                Open(3, "dtsf:Plik");
                Value(4, "dtsf:Nazwa", FileNameOf(path));
                // The file's bytes are embedded as Base64 on a single line.
                Value(4, "dtsf:Zawartosc", Base64(*bytes));
                Close(3, "dtsf:Plik");
            }
            Close(2, Family.Attachment);
        }
        if (WritesIncomeTax()) {
            Open(2, "InformacjaDodatkowaDotyczacaPodatkuDochodowego");
            // Income-tax positions always use the "jin:" prefix, whatever the variant's own
            // prefixes are.
            WritePositions(3, 0, "jin:", In.Lists.IncomeTax);
            Close(2, "InformacjaDodatkowaDotyczacaPodatkuDochodowego");
        }
        Close(1, Family.AdditionalInformation);
        return true;
    }

    // The tree of a list: levels, first children and next siblings as the indent gives them.
    struct TTree {
        std::vector<int> Levels;
        explicit TTree(const std::vector<std::string>& list) {
            for (const std::string& line : list)
                Levels.push_back(static_cast<int>(ParseInteger(FieldValue(line, "#lvl")).value_or(0)));
        }
        std::size_t Size() const { return Levels.size(); }
        // A first child must follow its parent directly and be exactly one level deeper. For
        // example, levels 1, 3 give no child, so the level-3 line is never reached.
        std::optional<std::size_t> FirstChild(std::size_t i) const {
            if (i + 1 < Size() && Levels[i + 1] == Levels[i] + 1)
                return i + 1;
            return std::nullopt;
        }
        std::optional<std::size_t> NextSibling(std::size_t i) const {
            for (std::size_t j = i + 1; j < Size() && Levels[j] >= Levels[i]; ++j)
                if (Levels[j] == Levels[i])
                    return j;
            return std::nullopt;
        }
        // The parent is the nearest earlier line exactly one level up.
        std::optional<std::size_t> Parent(std::size_t i) const {
            for (std::size_t j = i; j-- > 0;)
                if (Levels[j] == Levels[i] - 1)
                    return j;
            return std::nullopt;
        }
    };

    void Amounts(std::size_t depth, const std::string& line, const char* const (&tags)[3],
                 const char* const (&names)[3]) {
        // The three tags map by position onto the three element names, and an amount with an empty
        // value is left out.
        for (int k = 0; k < 3; ++k) {
            const std::string amount = FieldValue(line, tags[k]);
            if (!amount.empty())
                Value(depth, names[k], amount);
        }
    }

    void WritePositions(std::size_t depth, std::size_t start, const std::string& prefix,
                        const std::vector<std::string>& list) {
        if (start < list.size())
            WritePositions(depth, start, prefix, list, TTree(list));
    }

    void WritePositions(std::size_t depth, std::size_t start, const std::string& prefix,
                        const std::vector<std::string>& list, const TTree& tree) {
        // Statement positions name their third amount KwotaB1, while additional-information
        // positions name their three parts A, B and C.
        static const char* const kStatementNames[] = {"dtsf:KwotaA", "dtsf:KwotaB", "dtsf:KwotaB1"};
        static const char* const kParts[] = {"dtsf:KwotaA", "dtsf:KwotaB", "dtsf:KwotaC"};
        static const char* const kCurrent[] = {"#RBkwotaA", "#RBkwotaB", "#RBkwotaC"};
        static const char* const kPrevious[] = {"#RPkwotaA", "#RPkwotaB", "#RPkwotaC"};
        const auto children = [&](std::size_t i, std::size_t childDepth) {
            if (const auto child = tree.FirstChild(i))
                WritePositions(childDepth, *child, prefix, list, tree);
        };
        // Each pass writes one position and, recursively one level deeper, its children, then
        // moves to its next sibling until there is none.
        std::optional<std::size_t> position = start;
        while (position) {
            const std::size_t i = *position;
            const std::string& line = list[i];
            const std::string type = FieldValue(line, "#typ");
            const std::string symbol = FieldValue(line, "#kod");
            std::string element;
            // Plain positions and groups ("none") become elements named by the prefix and the
            // symbol.
            if (type == "TPozycjaSprawozdania" || type == "none") {
                element = prefix + symbol;
                Open(depth, element);
                const bool heading = HeadingsWithoutAmounts && tree.Levels[i] == 1 &&
                                     (symbol == "A" || symbol == "B" || symbol == "C");
                if (!heading)
                    Amounts(depth + 1, line, kStatementAmountTags, kStatementNames);
            } else if (type == "TKwotyPozycjiSprawozdania") {
                // A detail amount row under a group takes the list prefix up to its colon;
                // otherwise it takes dtsf. For example, the prefix "jin:" gives "jin:" + symbol.
                const auto parent = tree.Parent(i);
                const bool underGroup = parent && FieldValue(list[*parent], "#typ") == "none";
                element =
                    (underGroup ? prefix.substr(0, prefix.find(':')) : std::string("dtsf")) + ":" + symbol;
                Open(depth, element);
                Text(depth + 1, "dtsf:NazwaPozycji", FieldValue(line, "#opis"));
                Open(depth + 1, "dtsf:KwotyPozycji");
                Amounts(depth + 2, line, kStatementAmountTags, kStatementNames);
                Close(depth + 1, "dtsf:KwotyPozycji");
            } else if (type == "TKwotaOkres") {
                element = "dtsf:" + symbol;
                Open(depth, element);
                // Only the A amounts of the two years are written, as RB and RP.
                for (const auto& [tag, name] : {std::pair{"#RBkwotaA", "dtsf:RB"}, {"#RPkwotaA", "dtsf:RP"}})
                    if (const std::string amount = FieldValue(line, tag); !amount.empty())
                        Value(depth + 1, name, amount);
            } else if (type == "TPozycjaInformacjiDodatkowej" || type == "TPozycjaInformacjiDodatkowej2") {
                element = "dtsf:" + symbol;
                Open(depth, element);
                Open(depth + 1, "dtsf:Kwota");
                YearAmounts(depth + 2, line, "dtsf:RB", kCurrent, kParts);
                YearAmounts(depth + 2, line, "dtsf:RP", kPrevious, kParts);
                Close(depth + 1, "dtsf:Kwota");
            } else if (type == "TPozycjaUzytkownikaInformacjiDodatkowej") {
                element = "dtsf:" + symbol;
                Open(depth, element);
                Text(depth + 1, "dtsf:NazwaPozycji", FieldValue(line, "#opis"));
                Open(depth + 1, "dtsf:Kwoty");
                Open(depth + 2, "dtsf:RB");
                YearAmounts(depth + 3, line, "dtsf:Kwota", kCurrent, kParts);
                // The article element is always written, with "-" when the basis yields none.
                // Paragraph, point and letter are added only when present.
                const TLegalBasisParts basis = LegalBasisParts(FieldValue(line, "#podstawa"));
                Open(depth + 3, "dtsf:PodstawaPrawna");
                Text(depth + 4, "dtsf:Art", basis.Article.empty() ? "-" : basis.Article);
                for (const auto& [name, part] : {std::pair{"dtsf:Ust", &basis.Paragraph},
                                                 {"dtsf:Pkt", &basis.Point},
                                                 {"dtsf:Lit", &basis.Letter}})
                    if (!part->empty())
                        Text(depth + 4, name, *part);
                Close(depth + 3, "dtsf:PodstawaPrawna");
                Close(depth + 2, "dtsf:RB");
                // Only the current year carries the legal basis; the previous year's amounts
                // follow it without one.
                YearAmounts(depth + 2, line, "dtsf:RP", kPrevious, kParts);
                Close(depth + 1, "dtsf:Kwoty");
            } else if (type == "TKwotaOkresInformacjiDodatkowej") {
                element = "dtsf:" + symbol;
                Open(depth, element);
                YearAmounts(depth + 1, line, "dtsf:RB", kCurrent, kParts);
                YearAmounts(depth + 1, line, "dtsf:RP", kPrevious, kParts);
                // The children go inside Podpozycja. Because the function returns right after, no
                // later sibling of this line is written at this level.
                if (tree.FirstChild(i)) {
                    Open(depth + 1, "dtsf:Podpozycja");
                    children(i, depth + 2);
                    Close(depth + 1, "dtsf:Podpozycja");
                }
                Close(depth, element);
                return; // the remainder line closes its group
            } else {
                // An unknown type ends the level: neither this line nor its later siblings are
                // written.
                return;
            }
            children(i, depth + 1);
            Close(depth, element);
            // Control returns to the caller once no sibling remains, and the caller then closes
            // the parent element.
            position = tree.NextSibling(i);
        }
    }

    void YearAmounts(std::size_t depth, const std::string& line, const std::string& element,
                     const char* const (&tags)[3], const char* const (&names)[3]) {
        Open(depth, element);
        Amounts(depth + 1, line, tags, names);
        Close(depth, element);
    }

    const TExportInput& In;
    const TExportDataSet& D;
    const TSchemaVersion& Version;
    const TSchemaVariantInfo& V;
    const TFamilyElements Family;
    bool HeadingsWithoutAmounts = false; // the activities' headings of a cash-flow statement from 1-2
    std::size_t Nesting = 0;             // levels of the envelope around the statement
    TXmlResult Result;
};

} // namespace

std::string TXmlResult::FileBytes() const {
    // The lines are joined with CRLF.
    return JoinLinesCrLf(Lines);
}

// Ampersands and less-than signs become entities. Other characters, '>' and quotes included, are
// copied as they stand, and code points that XML does not allow are dropped.
std::string XmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t begin = pos;
        const char32_t c = NextCodePoint(text, pos);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (IsXmlChar(c))
            out.append(text.substr(begin, pos - begin));
    }
    return out;
}

// Cuts already escaped text to at most limit bytes without splitting a UTF-8 character or an
// entity.
std::string CutXmlText(std::string_view escaped, std::size_t limit) {
    if (escaped.size() <= limit)
        return std::string(escaped);
    std::size_t end = limit;
    // Steps back over continuation bytes so that the cut falls on a character start. For example,
    // with limit 5 in "abcdę…", where ę takes bytes 4 and 5, the cut ends at 4.
    while (end > 0 && (static_cast<unsigned char>(escaped[end]) & 0xC0) == 0x80)
        --end;
    // An '&' before the cut whose ';' lies at or past it starts an entity that would be split, so
    // the cut moves in front of it. For example, "ab&amp;" with limit 4 gives "ab".
    const std::size_t amp = escaped.rfind('&', end == 0 ? 0 : end - 1);
    if (amp != std::string_view::npos && amp < end && escaped.find(';', amp) >= end)
        end = amp;
    return std::string(escaped.substr(0, end));
}

TXmlResult WriteXmlDocument(const TExportInput& input, const TSchemaVersion& version) {
    const TSchemaVariantInfo* variant = FindSchemaVariant(input.Variant);
    // Unknown variants, and variants not published for this version, fail with a single message
    // and no lines.
    if (!variant) {
        TXmlResult result;
        result.Errors.push_back("Nieznany wariant sprawozdania " + std::to_string(input.Variant) + ".");
        return result;
    }
    if (const std::string refusal = UnpublishedVariantMessage(version, input.Variant); !refusal.empty()) {
        TXmlResult result;
        result.Errors.push_back(refusal);
        return result;
    }
    return TWriter(input, version, *variant).Write();
}

} // namespace bilvor
