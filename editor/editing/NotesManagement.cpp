/*
 * Handles note sheets, whose names start with "nota_": it reads their numbers, reorders them in
 * the note manager, turns a user sheet into a note and reads note names out of NRNOTY formulas.
 * TNoteManager copies each note's titles, label and split permission into Entries when it is built
 * and touches the workbook again only in Apply. Apply writes back the split list and the titles,
 * then moves the note sheets. Both Apply and MakeNoteFromSheet end with the same three calls in
 * the same order: LinkSheets, RenumberNotes, then RefreshTextCells.
 */
#include "editor/editing/NotesManagement.h"

#include "editor/base/Cp1250.h"
#include "editor/base/Text.h"
#include "editor/document/SheetList.h"
#include "editor/editing/CellEdit.h"

#include <algorithm>
#include <cctype>

namespace bilvor {

// Several titles are written as adjacent string literals, which the compiler joins into one
// string; each entry's index comes only from its position in this order.
const std::array<const char*, 44> kNotesSelectionTexts = {
    "Struktura rzeczowa i terytorialna przychodów ze sprzedaży towarów i produktów",
    "Struktura rzeczowa (wg rodzajów działalności) przychodów ze sprzedaży",
    "Koszt wytworzenia środków trwałych w budowie, środków trwałych na własne potrzeby",
    "Dane o kosztach rodzajowych i rozliczenie kręgu kosztów",
    "Pozostałe przychody operacyjne",
    "Pozostałe koszty operacyjne",
    "Wysokość i wyjaśnienie przyczyn odpisów aktualizujacych środki trwałe",
    "Wysokość odpisów aktualizujących wartość zapasów, o których mowa w art. 34 ust. 5. ustawy",
    "Informacje o przychodach, kosztach i wynikach działalności zaniechanej w roku obrotowym lub "
    "przewidzianej do "
    "zaprzestania w roku następnym",
    "Przychody finansowe",
    "Koszty finansowe",
    "Zyski i straty nadzwyczajne oraz podatek dochodowy  od wyniku na operacjach nadzwyczajnych",
    "Rozliczenie głównych pozycji różniących podstawę opodatkowania podatkiem dochodowym od wyniku "
    "finansowego "
    "(zysku, straty) brutto",
    "Zmiana stanu aktywów  z tytułu odroczonego podatku dochodowego",
    "Zmiana stanu rezerwy  z tytułu odroczonego podatku dochodowego",
    "Zmiany w wartościach niematerialnych i prawnych",
    "Zmiany w środkach trwałych",
    "Wartość nie amortyzowanych (umarzanych) przez jednostkę środków trwałych, używanych na podstawie umów "
    "najmu, "
    "dzierżawy, lub innych umów",
    "Poniesione  w ostatnim roku i planowane na nastepny rok nakłady na niefinansowe aktywa trwałe, w tym na "
    "ochronę środowiska",
    "Zmiany w należnościach długoterminowych",
    "Zmiany w inwestycjach długoterminowych",
    "Zapasy",
    "Struktura należności krótkoterminowych (nota dowolna)",
    "Zmiany w inwestycjach krótkoterminowych",
    "Środki pieniężne  i inne aktywa piniężne",
    "Wykaz czynnych i biernych rozliczeń międzyokresowych",
    "Stan rezerw",
    "Odpisy aktualizujące wartość aktywów",
    "Proponowany podział zysku netto (pokrycie straty)",
    "Zobowiązania długoterminowe - struktura czasowa",
    "Struktura zobowiązań krótkoterminowych (poza funduszami specjalnymi) (nota dowolna)",
    "Zobowiązania zabezpieczone na majątku jednostki",
    "Zobowiązania warunkowe",
    "Zobowiązania wobec budżetu państwa lub gminy  z tytułu uzyskania prawa własności budynków i budowli",
    "Struktura środków pieniężnych do sprawozdania z przepływu środków pieniężnych",
    " nformacje o wspólnych przedsięwzięciach (które nie podlegają  konsolidacji)",
    "Transakcje ze spółkami powiązanymi kapitałowo, które nie są objęte skonsolidowanym sprawozdaniem "
    "finansowym",
    "Przeciętne w roku obrotowym zatrudnienie w grupach zawodowych",
    "Wynagrodzenia, łącznie z wynagrodzeniem z zysku, wypłacone członkom zarządu i organów nadzorczych "
    "spółek "
    "kapitałowych",
    "Pożyczki i świadczenia udzielone członkom zarządu i organów  nadzorczych spółek kapitałowych",
    "Kursy przyjęte do wyceny poszczególnych pozycji bilansu oraz rachunku zysków i strat, wyrażonych w "
    "walutach "
    "obcych",
    "Wynagrodzenia biegłego rewidenta lub podmiotu uprawnionego do badania sprawozdań finansowych, wypłacone "
    "lub "
    "należne za rok obrotowy",
    "Charakter i cel gospodarczy zawartych umów nieuwzględnionych w bilansie w zakresie niezbędnym do oceny "
    "ich "
    "wpływu na sytuację majątkową, finansową i wynik",
    "Istotne transakcje zawarte przez jednostkę na innych warunkach niż rynkowe z jednostkami powiązanymi "
    "oraz "
    "innymi wymienionymi w ust. 4 pkt.2) załącznika nr 1",
};

namespace {

// Cell (2, 3) holds a note's title in each language, and cell (2, 2) holds its heading, such as
// "Nota 4".
constexpr int kTitleCol = 2;
constexpr int kTitleRow = 3;
constexpr int kHeadingRow = 2;
constexpr std::size_t kPrefixLength = 5; // "nota_"
constexpr std::size_t kChoicesShown = 6;

std::string Title(const TSheet& sheet, int lang) {
    return sheet.Contains(kTitleCol, kTitleRow) ? sheet.DisplayText(kTitleCol, kTitleRow, lang)
                                                : std::string();
}

// The entries of NieDzielArkusza, each a grid name followed by "#".
bool InNotSplitList(const std::string& list, const std::string& name) {
    const std::vector<std::string> entries = Split(ToLower(list), '#');
    return std::find(entries.begin(), entries.end(), ToLower(name)) != entries.end();
}

// Every reference to the sheet by its former name, in RANGE references and NRNOTY lists, names it anew.
std::string RenamedInFormula(const std::string& formula, const std::string& from, const std::string& to) {
    std::string result;
    // The search runs on an upper-case copy so that the name matches in any case, while the text
    // that is copied comes from the original formula.
    const std::string upper = ToUpper(formula);
    const std::string wanted = ToUpper(from);
    std::size_t copied = 0;
    for (std::size_t at = upper.find(wanted); at != std::string::npos; at = upper.find(wanted, at + 1)) {
        const char before = at > 0 ? formula[at - 1] : '\0';
        const std::size_t end = at + wanted.size();
        const char after = end < formula.size() ? formula[end] : '\0';
        // Example: from "arkusz1" to "nota_7" turns "=NRNOTY(Arkusz1,nota_2)" into
        // "=NRNOTY(nota_7,nota_2)" and "'Arkusz1'!B4" into "'nota_7'!B4"; in "Arkusz10" the next
        // character is "0", so that text stays.
        const bool reference = before == '\'' && after == '!';
        const bool listed = (before == '(' || before == ',') && (after == ',' || after == ')');
        if (!reference && !listed)
            continue;
        result += formula.substr(copied, at - copied) + to;
        copied = end;
    }
    return result + formula.substr(copied);
}

// The number of a label "Nota 12": the text after its blank.
std::string LabelNumber(const std::string& label) {
    const std::size_t blank = label.rfind(' ');
    return blank == std::string::npos ? std::string() : label.substr(blank + 1);
}

// The notes numbered again in their new order. A heading "Nota 4" (one word and the note's former
// number, in any language) would go on naming the place the note left: it takes the new number.
void RenumberNotes(TWorkbook& workbook) {
    // The labels are saved before NumberNotes replaces them, so that each sheet's former number
    // can be compared with its new one.
    std::vector<std::string> former;
    for (const auto& sheet : workbook.Sheets)
        former.push_back(sheet->NoteLabel);
    workbook.NumberNotes();
    for (std::size_t i = 0; i < workbook.Sheets.size(); ++i) {
        TSheet& sheet = *workbook.Sheets[i];
        const std::string was = LabelNumber(former[i]);
        const std::string now = LabelNumber(sheet.NoteLabel);
        TCellProps* heading =
            sheet.Contains(kTitleCol, kHeadingRow) ? sheet.OwnProps(kTitleCol, kHeadingRow) : nullptr;
        // A sheet keeps its heading when its number did not change or it had none, or when its
        // heading cell holds a formula or has no properties of its own.
        if (!IsNoteSheet(sheet.Name) || was.empty() || was == now || !heading || !heading->Formula.empty())
            continue;
        for (int lang = 0; lang < 3; ++lang) {
            const std::string& text = heading->Text(lang);
            const std::size_t blank = text.find(' ');
            // The text after the first blank must be exactly the former number: "Note 4" becomes
            // "Note 6" when note 4 is now note 6, but "Nota nr 4" stays as it is; blank > 0 leaves
            // out text that starts with a blank.
            if (blank > 0 && blank != std::string::npos && text.substr(blank + 1) == was)
                heading->SetText(lang, text.substr(0, blank + 1) + now);
        }
    }
}

} // namespace

bool IsNoteSheet(const std::string& name) {
    return IsNoteName(name);
}

std::optional<int> NoteNumberByName(const std::string& name) {
    // A name of five characters or fewer has nothing after the prefix.
    if (name.size() <= kPrefixLength)
        return std::nullopt;
    std::string number = name.substr(kPrefixLength);
    // At most one trailing non-digit is dropped: "nota_12a" gives 12, while "nota_1ab" leaves "1a"
    // and gives nothing.
    if (!std::isdigit(static_cast<unsigned char>(number.back())))
        number.pop_back();
    if (number.empty() || !std::all_of(number.begin(), number.end(),
                                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    const std::optional<long long> value = ParseInteger(number);
    // The cap keeps the value within int for the cast below, and it keeps MaxNoteNumber + 1 from
    // overflowing.
    if (!value || *value > 1'000'000)
        return std::nullopt;
    return static_cast<int>(*value);
}

int MaxNoteNumber(const TWorkbook& workbook) {
    int highest = -1;
    for (const auto& sheet : workbook.Sheets)
        if (IsNoteSheet(sheet->Name))
            highest = std::max(highest, NoteNumberByName(sheet->Name).value_or(-1));
    return highest;
}

TNoteManager::TNoteManager(TWorkbook& workbook) : Book(workbook) {
    // Runs before the loop, which copies each sheet's ReferencedSheets into its entry.
    RecomputeReferencedSheets(Book);
    for (int index = 0; index < Book.SheetCount(); ++index) {
        const TSheet& sheet = Book.Sheet(index);
        if (!IsNoteSheet(sheet.Name))
            continue;
        TNotaInfo entry;
        // Index is the sheet's position at this moment; Apply reads the sheet at that position and
        // gathers these positions as the places the notes may fill.
        entry.Index = index;
        entry.Name = sheet.Name;
        for (int lang = 0; lang < 3; ++lang)
            entry.Titles[lang] = Title(sheet, lang);
        entry.NoteLabel = sheet.NoteLabel;
        entry.ReferencedSheets = sheet.ReferencedSheets;
        entry.Usersheet = sheet.Usersheet;
        entry.Splittable = !InNotSplitList(Book.NieDzielArkusza, sheet.Name);
        Entries.push_back(std::move(entry));
    }
    Selected.assign(Entries.size(), false);
}

std::string TNoteManager::EntryText(int entry) const {
    const TNotaInfo& info = Entries.at(static_cast<std::size_t>(entry));
    return (info.NoteLabel == "Nota 0" ? std::string("Nota   ") : info.NoteLabel) + " - " + info.Titles[0];
}

TNoteManagerControls TNoteManager::Controls() const {
    TNoteManagerControls controls;
    const auto count = std::count(Selected.begin(), Selected.end(), true);
    controls.MoveEnabled = count > 0;
    controls.MoveCaption = count == 0   ? "Przesuń"
                           : count == 1 ? "Przesuń zaznaczoną notę"
                                        : "Przesuń zaznaczone noty";
    if (count == 1)
        controls.Single =
            static_cast<int>(std::find(Selected.begin(), Selected.end(), true) - Selected.begin());
    return controls;
}

std::optional<std::string> TNoteManager::TitlesRefusal() const {
    std::string all;
    for (const TNotaInfo& entry : Entries)
        for (const std::string& title : entry.Titles)
            all += title;
    // The titles of all entries in all languages are encoded together in one conversion, so a
    // single character the code page lacks refuses the whole set.
    const TEncodeResult encoded = Utf8ToCp1250(all);
    if (encoded.Ok())
        return std::nullopt;
    return UnencodableTextMessage(encoded.Unencodable);
}

void TNoteManager::MoveUp() {
    // With the first entry selected nothing moves, so a selection that already reaches the top
    // keeps its gaps.
    if (Selected.empty() || Selected.front())
        return;
    // Scanning downward, each swap leaves an unselected entry at i, so a selected one at i + 1
    // moves as well: selected C and D in a, b, C, D give a, C, D, b.
    for (std::size_t i = 1; i < Entries.size(); ++i)
        if (Selected[i] && !Selected[i - 1]) {
            std::swap(Entries[i], Entries[i - 1]);
            // The elements of vector<bool> are proxy references; its static swap exchanges the two
            // bits.
            std::vector<bool>::swap(Selected[i], Selected[i - 1]);
        }
}

void TNoteManager::MoveDown() {
    if (Selected.empty() || Selected.back())
        return;
    for (std::size_t i = Entries.size() - 1; i > 0; --i)
        if (Selected[i - 1] && !Selected[i]) {
            std::swap(Entries[i], Entries[i - 1]);
            std::vector<bool>::swap(Selected[i], Selected[i - 1]);
        }
}

void TNoteManager::MoveToTop() {
    // The size + 1 calls are more than the steps any entry can need; once the first selected entry
    // stands at the top, MoveUp does nothing.
    for (std::size_t n = 0; n <= Entries.size(); ++n)
        MoveUp();
}

void TNoteManager::MoveToBottom() {
    for (std::size_t n = 0; n <= Entries.size(); ++n)
        MoveDown();
}

bool TNoteManager::Apply() {
    std::string notSplit;
    // The list is rebuilt in the list's order, each name lowered and followed by "#", so
    // reordering the entries alone also counts as a change.
    for (const TNotaInfo& entry : Entries)
        if (!entry.Splittable)
            notSplit += ToLower(entry.Name) + "#";
    bool changed = Book.NieDzielArkusza != notSplit;
    Book.NieDzielArkusza = notSplit;
    for (const TNotaInfo& entry : Entries) {
        TSheet& sheet = Book.Sheet(entry.Index);
        for (int lang = 0; lang < 3; ++lang)
            if (sheet.Contains(kTitleCol, kTitleRow) && entry.Titles[lang] != Title(sheet, lang)) {
                sheet.SetText(kTitleCol, kTitleRow, lang, entry.Titles[lang]);
                changed = true;
            }
    }
    // The notes take the places the notes had, in the list's order; sheets between them stay put.
    std::vector<int> places;
    for (const TNotaInfo& entry : Entries)
        places.push_back(entry.Index);
    // Example: notes at sheets 1, 3 and 4, listed as the one from 4, then 1, then 3, give places
    // 1, 3 and 4. Sheet 4 goes to 1, sheet 1 to 3 and sheet 3 to 4, while sheets 0 and 2 stay put.
    std::sort(places.begin(), places.end());
    std::vector<std::unique_ptr<TSheet>> moved(Entries.size());
    // Every note sheet is taken out before any is put back, so that no sheet is overwritten before
    // it has been moved.
    for (std::size_t i = 0; i < Entries.size(); ++i)
        moved[i] = std::move(Book.Sheets[static_cast<std::size_t>(Entries[i].Index)]);
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        Book.Sheets[static_cast<std::size_t>(places[i])] = std::move(moved[i]);
        changed = changed || Entries[i].Index != places[i];
        // Entries take the new positions, so a further Apply starts from the order now in the
        // workbook.
        Entries[i].Index = places[i];
    }
    Book.LinkSheets();
    RenumberNotes(Book);
    Book.RefreshTextCells();
    return changed;
}

int MakeNoteFromSheet(TWorkbook& workbook, int sheetIndex) {
    int lastNote = -1;
    // Scanning from the end finds the last note sheet other than the one being converted.
    for (int index = workbook.SheetCount() - 1; index >= 0 && lastNote < 0; --index)
        if (index != sheetIndex && IsNoteSheet(workbook.Sheet(index).Name))
            lastNote = index;
    const std::string former = workbook.Sheet(sheetIndex).Name;
    // With notes up to nota_5 the new name is nota_6; with no note sheet MaxNoteNumber gives -1
    // and the name is nota_0.
    const std::string name = "nota_" + std::to_string(MaxNoteNumber(workbook) + 1);
    // Formulas are rewritten before RenameSheet, in the own cell properties of every sheet, both
    // the live formula and the saved one.
    for (auto& sheet : workbook.Sheets)
        for (int row = 0; row < sheet->Rows(); ++row)
            for (int col = 0; col < sheet->Columns(); ++col)
                if (TCellProps* props = sheet->OwnProps(col, row)) {
                    if (!props->Formula.empty())
                        props->Formula = RenamedInFormula(props->Formula, former, name);
                    if (!props->SavedFormula.empty())
                        props->SavedFormula = RenamedInFormula(props->SavedFormula.Str(), former, name);
                }
    workbook.RenameSheet(sheetIndex, name);
    workbook.Sheet(sheetIndex).Usersheet = false;
    // When the last note lies after the sheet, erasing the sheet shifts that note down by one, so
    // inserting at lastNote lands right after it: sheet 2 with last note 5 ends at 5, behind the
    // note that now stands at 4.
    int target = lastNote < 0 ? sheetIndex : (lastNote < sheetIndex ? lastNote + 1 : lastNote);
    auto sheet = std::move(workbook.Sheets[static_cast<std::size_t>(sheetIndex)]);
    workbook.Sheets.erase(workbook.Sheets.begin() + sheetIndex);
    workbook.Sheets.insert(workbook.Sheets.begin() + target, std::move(sheet));
    workbook.LinkSheets();
    RenumberNotes(workbook);
    workbook.RefreshTextCells();
    return target;
}

std::vector<std::string> NoteReferenceNames(const std::string& formula) {
    const std::string upper = ToUpper(formula);
    // The prefix matches in any case; a formula without "(" names nothing.
    if (!StartsWith(upper, "=NRNOTY") || formula.find('(') == std::string::npos)
        return {};
    // The text after the first "(" loses its last character, the call's closing parenthesis:
    // "=NRNOTY(nota_1, nota_3)" gives nota_1 and nota_3 once trimmed.
    std::string list = formula.substr(formula.find('(') + 1);
    if (!list.empty())
        list.pop_back();
    std::vector<std::string> names;
    for (const std::string& name : Split(list, ','))
        names.push_back(Trim(name));
    return names;
}

std::vector<std::string> NoteChoiceEntries(const TWorkbook& workbook, const std::vector<std::string>& names) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < names.size() && i < kChoicesShown; ++i) {
        const int index = workbook.SheetIndex(names[i]);
        // A name that no sheet has still takes its place, with an empty text, so the entries line
        // up with the first six names.
        entries.push_back(index < 0 ? std::string() : workbook.Sheet(index).NoteLabel);
    }
    return entries;
}

} // namespace bilvor
