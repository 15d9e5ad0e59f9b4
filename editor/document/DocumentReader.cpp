/*
 * Loads a statement document, a text file of "[key=value]" records and plain content lines, into a
 * TWorkbook. LoadDocumentFile reads the bytes and decodes them as UTF-8 or Windows-1250. It
 * rejects files whose declared grids would be too large before anything is built, then
 * ReadDocumentText feeds the lines in order to a TReader. The reader keeps the current sheet and
 * cell and sends each record through the key table to the workbook, sheet or cell handlers, while
 * content lines fill the current cell. Lines that cannot be read are collected by line index and
 * reported without stopping the load; running out of memory abandons the whole load.
 */
#include "editor/document/DocumentReader.h"

#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/base/SystemError.h"
#include "editor/base/Text.h"
#include "editor/base/Utf8.h"
#include "editor/document/CellLook.h"
#include "editor/formula/NormaliseFormulaLine.h"
#include "editor/formula/NumberDisplay.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <unordered_map>

namespace bilvor {
namespace {

// Grids larger than this cannot come from a statement; refusing them keeps a damaged file from
// exhausting memory.
constexpr int kMaxColumns = 1000;
// With kMaxColumns this bounds a single grid at 100 million cells; DocumentSizeError bounds all
// sheets together.
constexpr int kMaxRows = 100000;
// A cell's text stops growing from content lines once it is this long (in characters).
constexpr std::size_t kMaxAppendedText = 3600;
// In characters. A longer Sumator value is dropped and the cell keeps its earlier one.
constexpr std::size_t kMaxSumator = 999999;
// The progress window names the cell being read every this many cells.
constexpr int kCellsPerProgressText = 500;

// A line that cannot be read; the reader reports it and goes on.
struct TBadLine : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One value per kind of record. Several file keys can share a value ("GridName" and "Grid_Name"),
// and RollForward, PrintInt, PrintFlag and Spolka tell their fields apart by TKeyInfo::Index.
enum class EKey {
    GridName,
    CountSheets,
    Columns,
    Rows,
    ColWidths,
    RowHeights,
    MinColWidths,
    MaxColWidths,
    SheetComment,
    Enabled,
    Hidden,
    Usersheet,
    Print,
    Export2Excel,
    Cell,
    CellLook,
    CellColor,
    LeftWidth,
    LeftColor,
    TopWidth,
    TopColor,
    RightWidth,
    RightColor,
    BottomWidth,
    BottomColor,
    CellFormat,
    NoteSel,
    MergTop,
    MergBottom,
    MergLeft,
    MergRight,
    Indent,
    FixedIndent,
    Merged,
    Base,
    Fixed,
    PodstPr,
    HiddenRow,
    Times100,
    DoRound,
    CanAddCol,
    CanDelCol,
    ColType,
    Edit,
    CellBold,
    CellAlignment,
    Val,
    SavedFormula,
    JPKsymb,
    JPKtype,
    JPKnextsib,
    JPKpodstpraw,
    Sumator,
    Text1,
    Text2,
    Text3,
    Firma,
    Miasto,
    NumerNIPKRS,
    WyborNIPKRS,
    Osoba,
    PodpisSprzadzajacej,
    CzlonkowieZarzadu,
    PodpisCzlonkowieZarzadu,
    RokBiezacy,
    DataSporzadzenia,
    ZawszeDzienBiezacy,
    OkresInnyNizRok,
    OkresBiezacy,
    OkresUbiegly,
    DzienBilansowyBiezacy,
    DzienBilansowyUbiegly,
    SporzadzaNotePodatkowa,
    Podatek1,
    Podatek2,
    AFAkcje1,
    AFAkcje2,
    AFAkcje3,
    AFBO,
    AFBZ,
    Spolka,
    SpolkiNieobjeteKonsolidacja,
    LangID,
    ZGroszami,
    ColsProperties,
    Chckd,
    ArkuszeFooter,
    ArkuszeHeader,
    NieDzielArkusza,
    RollForward,
    PrintInt,
    PrintFlag,
    PrNazwaCzcionki,
    Zmienna,
    FileVersion,
    JPKDane,
};

struct TKeyInfo {
    EKey Key;
    int Index = 0; // which of several fields of the same kind
};

// Built once, on the first call, and shared afterwards. Keys match with exact case, and a key not
// in the table is ignored by Dispatch.
const std::unordered_map<std::string_view, TKeyInfo>& KeyTable() {
    static const auto table = [] {
        std::unordered_map<std::string_view, TKeyInfo> t = {
            {"GridName", {EKey::GridName}},
            {"Grid_Name", {EKey::GridName}},
            {"CountSheets", {EKey::CountSheets}},
            {"SheetsCount", {EKey::CountSheets}},
            {"Columns", {EKey::Columns}},
            {"Rows", {EKey::Rows}},
            {"ColWidths", {EKey::ColWidths}},
            {"RowHeights", {EKey::RowHeights}},
            {"MinColWidths", {EKey::MinColWidths}},
            {"MaxColWidths", {EKey::MaxColWidths}},
            {"SheetComment", {EKey::SheetComment}},
            {"Enabled", {EKey::Enabled}},
            {"Hidden", {EKey::Hidden}},
            {"Usersheet", {EKey::Usersheet}},
            {"Print", {EKey::Print}},
            {"Export2Excel", {EKey::Export2Excel}},
            {"Cell", {EKey::Cell}},
            {"CellLook", {EKey::CellLook}},
            {"CellColor", {EKey::CellColor}},
            {"CellLeftWidth", {EKey::LeftWidth}},
            {"CellLeftColor", {EKey::LeftColor}},
            {"CellTopWidth", {EKey::TopWidth}},
            {"CellTopColor", {EKey::TopColor}},
            {"CellRightWidth", {EKey::RightWidth}},
            {"CellRightColor", {EKey::RightColor}},
            {"CellBottomWidth", {EKey::BottomWidth}},
            {"CellBottomColor", {EKey::BottomColor}},
            {"CellFormat", {EKey::CellFormat}},
            {"NoteSel", {EKey::NoteSel}},
            {"MergTop", {EKey::MergTop}},
            {"MergBottom", {EKey::MergBottom}},
            {"MergLeft", {EKey::MergLeft}},
            {"MergRight", {EKey::MergRight}},
            {"Indent", {EKey::Indent}},
            {"FixedIndent", {EKey::FixedIndent}},
            {"Merged", {EKey::Merged}},
            {"Base", {EKey::Base}},
            {"Fixed", {EKey::Fixed}},
            {"PodstPr", {EKey::PodstPr}},
            {"HiddenRow", {EKey::HiddenRow}},
            {"Times100", {EKey::Times100}},
            {"DoRound", {EKey::DoRound}},
            {"CanAddCol", {EKey::CanAddCol}},
            {"CanDelCol", {EKey::CanDelCol}},
            {"ColType", {EKey::ColType}},
            {"Edit", {EKey::Edit}},
            {"CellBold", {EKey::CellBold}},
            {"CellAlignment", {EKey::CellAlignment}},
            {"Val", {EKey::Val}},
            {"SavedFormula", {EKey::SavedFormula}},
            {"JPKsymb", {EKey::JPKsymb}},
            {"JPKtype", {EKey::JPKtype}},
            {"JPKnextsib", {EKey::JPKnextsib}},
            {"JPKpodstpraw", {EKey::JPKpodstpraw}},
            {"Sumator", {EKey::Sumator}},
            {"Text1", {EKey::Text1}},
            {"Text2", {EKey::Text2}},
            {"Text3", {EKey::Text3}},
            {"Firma", {EKey::Firma}},
            {"Miasto", {EKey::Miasto}},
            {"numerNIPKRS", {EKey::NumerNIPKRS}},
            {"wyborNIPKRS", {EKey::WyborNIPKRS}},
            {"Osoba", {EKey::Osoba}},
            {"PodpisSprzadzajacej", {EKey::PodpisSprzadzajacej}},
            {"CzlonkowieZarzadu", {EKey::CzlonkowieZarzadu}},
            {"PodpisCzlonkowieZarzadu", {EKey::PodpisCzlonkowieZarzadu}},
            {"RokBiezacy", {EKey::RokBiezacy}},
            {"DataSporzadzenia", {EKey::DataSporzadzenia}},
            {"ZawszeDzienBiezacy", {EKey::ZawszeDzienBiezacy}},
            {"OkresInnyNizRok", {EKey::OkresInnyNizRok}},
            {"OkresBiezacy", {EKey::OkresBiezacy}},
            {"OkresUbiegly", {EKey::OkresUbiegly}},
            {"DzienBilansowyBiezacy", {EKey::DzienBilansowyBiezacy}},
            {"DzienBilansowyUbiegly", {EKey::DzienBilansowyUbiegly}},
            {"SporzadzaNotePodatkowa", {EKey::SporzadzaNotePodatkowa}},
            {"Podatek1", {EKey::Podatek1}},
            {"Podatek2", {EKey::Podatek2}},
            {"AFAkcje1", {EKey::AFAkcje1}},
            {"AFAkcje2", {EKey::AFAkcje2}},
            {"AFAkcje3", {EKey::AFAkcje3}},
            {"AFBO", {EKey::AFBO}},
            {"AFBZ", {EKey::AFBZ}},
            {"Spolka1", {EKey::Spolka, 0}},
            {"Spolka2", {EKey::Spolka, 1}},
            {"Spolka3", {EKey::Spolka, 2}},
            {"Spolka4", {EKey::Spolka, 3}},
            {"Spolka5", {EKey::Spolka, 4}},
            {"SpolkiNieobjeteKonsolidacja", {EKey::SpolkiNieobjeteKonsolidacja}},
            {"LangID", {EKey::LangID}},
            {"ZGroszami", {EKey::ZGroszami}},
            {"ColsProperties", {EKey::ColsProperties}},
            {"Chckd", {EKey::Chckd}},
            {"ArkuszeFooter", {EKey::ArkuszeFooter}},
            {"ArkuszeHeader", {EKey::ArkuszeHeader}},
            {"NieDzielArkusza", {EKey::NieDzielArkusza}},
            {"PrNazwaCzcionki", {EKey::PrNazwaCzcionki}},
            {"Zmienna", {EKey::Zmienna}},
            {"FileVersion", {EKey::FileVersion}},
            {"JPKDane", {EKey::JPKDane}},
        };
        // The position in RollForwardKeys becomes the index into RollForwardFlags. emplace does
        // not replace an existing key, so a name already in the table keeps its earlier meaning.
        for (std::size_t i = 0; i < RollForwardKeys().size(); ++i)
            t.emplace(RollForwardKeys()[i], TKeyInfo{EKey::RollForward, static_cast<int>(i)});
        // The order of these names must match the field order in PrintInt, because index i picks
        // the i-th field there.
        const char* const printInts[] = {"PrPoczStr",   "PrIleSkrajnych", "PrRozmiarCzionki", "PrMargLewy",
                                         "PrMargPrawy", "PrMargGorny",    "PrMargDolny"};
        for (int i = 0; i < 7; ++i)
            t.emplace(printInts[i], TKeyInfo{EKey::PrintInt, i});
        // Likewise, this order must match the field order in PrintFlag.
        const char* const printFlags[] = {"PrDrukujNumer",    "PrDrukujNazwe",    "PrDrukujPieczec",
                                          "PrDuzaPieczec",    "PrDziel",          "PrSkrajne",
                                          "PrRozmiarTakiSam", "PrPelneZlote",     "PrFormatKsiegowy",
                                          "PrDrukujTysiace",  "PrPokazMarginesy", "PrPokazMarginesyDrukarki"};
        for (int i = 0; i < 12; ++i)
            t.emplace(printFlags[i], TKeyInfo{EKey::PrintFlag, i});
        return t;
    }();
    return table;
}

// The index comes only from the table, 0 to 6.
int& PrintInt(TPrintOptions& p, int index) {
    int* fields[] = {&p.PrPoczStr,   &p.PrIleSkrajnych, &p.PrRozmiarCzionki, &p.PrMargLewy,
                     &p.PrMargPrawy, &p.PrMargGorny,    &p.PrMargDolny};
    return *fields[index];
}

bool& PrintFlag(TPrintOptions& p, int index) {
    bool* fields[] = {&p.PrDrukujNumer,    &p.PrDrukujNazwe,    &p.PrDrukujPieczec,
                      &p.PrDuzaPieczec,    &p.PrDziel,          &p.PrSkrajne,
                      &p.PrRozmiarTakiSam, &p.PrPelneZlote,     &p.PrFormatKsiegowy,
                      &p.PrDrukujTysiace,  &p.PrPokazMarginesy, &p.PrPokazMarginesyDrukarki};
    return *fields[index];
}

// Surrounding spaces are ignored. Anything else that is not an integer throws TBadLine, so the
// line is reported and the field keeps its value.
long long ToInteger(std::string_view text) {
    const auto value = ParseInteger(TrimView(text));
    if (!value)
        throw TBadLine("to nie jest liczba całkowita");
    return *value;
}

// Rejects values that do not fit 32 bits before narrowing, instead of letting them wrap.
int ToInt(std::string_view text) {
    const long long value = ToInteger(text);
    if (value < INT32_MIN || value > INT32_MAX)
        throw TBadLine("liczba poza zakresem");
    return static_cast<int>(value);
}

// Accepts 0 to maximum inclusive: with a maximum of 2, "3" and "-1" are reported.
int ToCount(std::string_view text, int maximum) {
    const int value = ToInt(text);
    if (value < 0 || value > maximum)
        throw TBadLine("liczba poza dopuszczalnym zakresem");
    return value;
}

// A day number, or a date written "dd.mm.yyyy" as older files have it.
long long ToDayNumber(std::string_view text) {
    // An integer is tried first, so "45000" is taken as a day number and only non-integers are
    // parsed as dates.
    if (const auto value = ParseInteger(TrimView(text)))
        return *value;
    if (const auto date = ParseDate(TrimView(text)))
        return DayNumberFromDate(*date);
    throw TBadLine("to nie jest data");
}

// "(1;15;769)" → {1, 15, 769}.
std::vector<int> ToList(std::string_view text) {
    // Cuts off the first and last characters without looking at them, and "()" or "( )" gives an
    // empty list. Each piece goes through ToInt, so one bad number rejects the whole list.
    if (text.size() < 2)
        throw TBadLine("to nie jest lista liczb");
    std::vector<int> values;
    const std::string_view inside = text.substr(1, text.size() - 2);
    if (TrimView(inside).empty())
        return values;
    for (const std::string& piece : Split(inside, ';'))
        values.push_back(ToInt(piece));
    return values;
}

// "[key=value]" → key and value; a record without "=" has an empty value.
std::pair<std::string_view, std::string_view> SplitRecord(std::string_view line) {
    // Expects a line already classified as a record. It splits at the first "=": "[Zmienna=a=b]"
    // gives key "Zmienna" and value "a=b".
    const std::string_view inside = line.substr(1, line.size() - 2);
    const std::size_t equals = inside.find('=');
    const std::string_view key = inside.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : inside.substr(equals + 1);
    return {key, value};
}

// Calls visit(line, index) for every line of the text, without its CR LF or LF.
template <typename Visit> void ForEachLine(std::string_view text, Visit visit) {
    int index = 0;
    std::size_t start = 0;
    // A final "\n" starts no extra empty line, while blank lines in the middle are visited.
    // "a\r\n\nb" gives "a" (0), "" (1), "b" (2).
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        visit(text.substr(start, stop - start), index++);
        start = end + 1;
    }
}

// "100000000" → "100 000 000".
std::string GroupedDigits(std::int64_t value) {
    std::string digits = std::to_string(value);
    // Spaces are inserted from the right, so the positions still to the left stay valid: for
    // 100000000 the loop inserts at 6, then 3, and stops at 0.
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ' ');
    return digits;
}

// At most this many characters of a bad line are shown in its message.
constexpr std::size_t kShownLineLength = 200;

// A single-pass reader: ReadLine must be called for each line in file order, then Finish once.
// Most records act on the sheet and cell set by earlier records.
class TReader {
public:
    TReader(TWorkbook& workbook, TReadReport& report, TProgress* progress)
        : Wb(workbook), Report(report), Progress(progress) {}

    // The line and its index are kept for the Val record, whose amount is checked only later.
    void ReadLine(std::string_view line, int index) {
        LineIndex = index;
        Line = line;
        try {
            Dispatch(line);
        } catch (const TBadLine& bad) {
            AddLineError(index, line, bad.what());
        } catch (const std::bad_alloc&) {
            throw; // not a fault of the line: the whole load fails with its own message
        } catch (const std::exception&) {
            AddLineError(index, line, "nieczytelny zapis");
        }
    }

    // Closes the last cell and sheet the same way NewSheet and SetCell close earlier ones.
    void Finish() {
        CheckAmount();
        LeaveCell();
        FinishSheet();
        // CheckAmount adds an amount's error only when a later cell begins, after errors of later
        // lines may already be stored. Sorting by line index puts them back in file order, and the
        // stable sort keeps the order of several errors on one line.
        std::stable_sort(Errors.begin(), Errors.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& error : Errors)
            Report.LineErrors.push_back(std::move(error.second));
        // At most one of these problems is reported. Only missing sheets mark the file damaged: a
        // header declaring 5 sheets with 3 read names the third sheet as possibly incomplete.
        // Without a count record DeclaredSheets stays -1 and none of the three applies.
        const int sheets = Wb.SheetCount();
        if (sheets > 0 && HeaderBeforeCount)
            Report.Problems.push_back(
                "Plik jest uszkodzony: nagłówki arkuszy występują przed liczbą arkuszy. "
                "Wczytano wszystkie arkusze, które udało się odczytać (" +
                std::to_string(sheets) + ").");
        else if (DeclaredSheets >= 0 && sheets > DeclaredSheets)
            Report.Problems.push_back("Plik jest uszkodzony: zawiera więcej arkuszy (" +
                                      std::to_string(sheets) + ") niż podaje jego nagłówek (" +
                                      std::to_string(DeclaredSheets) + "). Wczytano wszystkie arkusze.");
        else if (sheets > 0 && sheets < DeclaredSheets) {
            Report.Damaged = true;
            Report.Problems.push_back(
                "Plik jest uszkodzony: brakuje jego końca. Nagłówek podaje liczbę arkuszy " +
                std::to_string(DeclaredSheets) + ", a w pliku jest ich " + std::to_string(sheets) +
                "; brakujące arkusze następowały po arkuszu „" + Wb.Sheet(sheets - 1).Name +
                "”, który także może być niepełny.");
        }
    }

private:
    // Blank and comment lines do nothing. Records with unknown keys are passed over without an
    // error, and every other line is content of the current cell, trimmed.
    void Dispatch(std::string_view raw) {
        const std::string_view line = TrimView(raw);
        const ELineKind kind = ClassifyLine(line);
        if (kind == ELineKind::Blank || kind == ELineKind::Comment)
            return;
        if (kind == ELineKind::Record) {
            const auto [key, value] = SplitRecord(line);
            const auto& table = KeyTable();
            const auto found = table.find(key);
            if (found != table.end())
                Record(found->second, value);
            return;
        }
        ContentLine(line);
    }

    TSheet& CurrentSheet() {
        if (!Sheet)
            throw TBadLine("zapis przed nagłówkiem pierwszego arkusza");
        return *Sheet;
    }

    // Properties of the current cell; nothing when the cell was already reported as outside the grid.
    TCellProps* CurrentProps() {
        TSheet& sheet = CurrentSheet();
        // The skip test comes first so that records of a cell already reported outside the grid
        // raise no further errors. Col < 0 means no cell record has appeared yet in the file,
        // since the cell is not reset per sheet.
        if (SkipCell)
            return nullptr;
        if (Col < 0)
            throw TBadLine("zapis przed pierwszą komórką arkusza");
        if (!sheet.Contains(Col, Row))
            throw TBadLine("komórka poza siatką arkusza");
        return &sheet.Props(Col, Row);
    }

    void ContentLine(std::string_view line) {
        TCellProps* props = CurrentProps();
        if (!props)
            return;
        TCell& cell = Sheet->Cell(Col, Row);
        // The line is never empty here, because blank lines are filtered out in Dispatch.
        const bool formula = line.front() == '=';
        // A formula arriving for a cell that already has text clears Times100 and DoRound. Formula
        // lines replace the formula and never touch the text.
        if (formula) {
            if (!cell.Text.empty()) {
                props->Times100 = false;
                props->DoRound = false;
            }
            props->Formula = NormaliseFormulaLine(line, Sheet->Name);
        } else if (cell.Text.empty()) {
            // The first content line becomes the text and Text1. Later lines are unescaped and
            // joined with CR LF. Joining stops once the text reaches kMaxAppendedText characters,
            // so the last line joined may carry it past: 3599 characters plus a 100-character line
            // gives 3701, and later lines are dropped.
            cell.Text = line;
            props->Text1 = line;
        } else if (Utf8Length(cell.Text) < kMaxAppendedText) {
            cell.Text += "\r\n";
            cell.Text += UnescapeValue(line);
            props->Text1 = cell.Text;
        }
    }

    // The previous cell's amount, the cell itself and the sheet are closed before the new sheet
    // becomes current. Col and Row are kept, so a record before the first cell record applies to
    // the same position in the new sheet.
    void NewSheet(std::string_view value) {
        CheckAmount();
        LeaveCell();
        FinishSheet();
        if (!CountSeen)
            HeaderBeforeCount = true;
        // "Grid_Aktywa" and "Aktywa" both name the sheet "Aktywa".
        const std::string name(StartsWith(value, "Grid_") ? value.substr(5) : value);
        Sheet = &Wb.AddSheet(name);
        SkipCell = false;
        if (Progress) {
            Progress->SetText(1, "Arkusz: " + name);
            Progress->Step(Wb.SheetCount());
        }
    }

    // A narrow column keeps its width as its maximum once the sheet's widths are all read, whether or
    // not the file lists the maxima: otherwise a file without them would read back differently after
    // its first save.
    void FinishSheet() {
        if (!Sheet)
            return;
        // Runs once per sheet, after all of its width records: a column 15 wide gets a maximum of
        // 15 even when a MaxColWidths record said otherwise.
        for (int c = 0; c < Sheet->Columns(); ++c)
            if (Sheet->ColWidths[c] < 20)
                Sheet->MaxColWidths[c] = Sheet->ColWidths[c];
    }

    void SetColumns(TSheet& sheet, int columns) {
        sheet.SetColumns(columns);
        // Resets the limits of every column from 1 up, so MinColWidths or MaxColWidths records
        // read before a later Columns record, or before a ColWidths record that widens the grid,
        // are overwritten.
        for (int c = 1; c < columns; ++c) {
            sheet.MinColWidths[c] = 0;
            sheet.MaxColWidths[c] = 1000;
        }
    }

    // The value has the form "(col,row)", with the brackets cut off without being looked at.
    void SetCell(std::string_view value) {
        TSheet& sheet = CurrentSheet();
        // The previous cell is closed before the address is parsed, so it is closed even when this
        // address is bad.
        CheckAmount();
        LeaveCell();
        if (value.size() < 2)
            throw TBadLine("to nie jest adres komórki");
        const std::string_view inside = value.substr(1, value.size() - 2);
        const std::size_t comma = inside.find(',');
        if (comma == std::string_view::npos)
            throw TBadLine("to nie jest adres komórki");
        Col = ToInt(inside.substr(0, comma));
        Row = ToInt(inside.substr(comma + 1));
        SkipCell = false;
        if (!sheet.Contains(Col, Row)) {
            // Reported once here; the records of this cell are then passed over.
            SkipCell = true;
            throw TBadLine("komórka poza siatką arkusza");
        }
        // Counts only cells inside the grid: the text is updated at the 500th, 1000th and so on.
        if (Progress && ++CellsRead % kCellsPerProgressText == 0) {
            Progress->SetText(1, "Arkusz: " + sheet.Name + ", komórka " + ColumnLetters(Col) +
                                     std::to_string(Row));
            Progress->Step(Wb.SheetCount());
        }
    }

    // Most cells of a document change none of the default properties; they share one copy of them.
    void LeaveCell() {
        // Runs only when the position lies inside the current sheet's grid.
        if (Sheet && Sheet->Contains(Col, Row))
            Sheet->Cell(Col, Row).Props.Share();
    }

    static std::string RepairText1(std::string_view value) {
        std::string text(value);
        // The search starts at position 1, so text beginning with either pattern is left as it is.
        // A repeated Text1 record run into the value is cut off from where it starts, and the rest
        // is unescaped.
        const std::size_t typo = text.find("współkontorli", 1);
        if (typo != std::string::npos)
            text.replace(typo, std::string_view("współkontorli").size(), "współkontroli");
        const std::size_t doubled = text.find("<:CRLF:>[Text1=", 1);
        if (doubled != std::string::npos)
            text.resize(doubled);
        return UnescapeValue(text);
    }

    void Record(const TKeyInfo& info, std::string_view value);
    void SheetRecord(EKey key, std::string_view value);
    void CellRecord(EKey key, std::string_view value, TCellProps& p);

    // The line index is kept with the message so that Finish can restore file order.
    void AddLineError(int index, std::string_view line, std::string_view reason) {
        Errors.emplace_back(index, LineErrorText(index, line, reason));
    }

    // The amount of a cell is known to be one only once the cell's format has been read (it comes
    // after the value), so the value is checked when the next cell begins.
    void CheckAmount() {
        if (!Amount.Sheet)
            return;
        TSheet& sheet = *Amount.Sheet;
        // Cleared first, so the value is checked only once whatever happens next.
        Amount.Sheet = nullptr;
        // The position may have left the grid since the Val record, so it is tested again.
        TCellProps* props =
            sheet.Contains(Amount.Col, Amount.Row) ? &sheet.Props(Amount.Col, Amount.Row) : nullptr;
        // A formula that failed is stored with a dash; recalculation replaces it.
        if (!props || !props->IsNumber() || props->Val.empty() || props->Val == "\xE2\x80\x93" ||
            AmountShownText(props->Val, true))
            return;
        // A value that parses as a number but does not fit the cell is told apart from one that is
        // not a number. The message carries the Val line's index and text, not those of the
        // current line.
        Errors.emplace_back(Amount.Index, LineErrorText(Amount.Index, Amount.Line,
                                                        ParseLocalNumber(props->Val)
                                                            ? "kwota poza zakresem, jaki może przyjąć komórka"
                                                            : "to nie jest kwota"));
        // The rejected amount is not kept in the workbook.
        props->Val.clear();
    }

    // A Val record that still waits for the next cell to begin before it is checked.
    struct TAmountRecord {
        TSheet* Sheet = nullptr;
        int Col = 0;
        int Row = 0;
        int Index = 0;
        // A copy of at most one character more than LineErrorText shows, enough for it to see the
        // line is longer and add "…".
        std::string Line; // as the message shows it
    };

    TWorkbook& Wb;
    TReadReport& Report;
    TProgress* Progress;
    int CellsRead = 0;
    // Pairs of a line index and a ready message, sorted in Finish.
    std::vector<std::pair<int, std::string>> Errors;
    TAmountRecord Amount;
    int LineIndex = 0;
    std::string_view Line;
    // Points into Wb; null until the first sheet record, and all sheet and cell records before it
    // are reported.
    TSheet* Sheet = nullptr;
    // The current cell is kept across sheets, as older files rely on.
    int Col = -1;
    int Row = -1;
    // Set for a cell reported outside the grid, until the next cell or sheet record.
    bool SkipCell = false;
    bool CountSeen = false;
    bool HeaderBeforeCount = false;
    // -1 when the file has no count record.
    int DeclaredSheets = -1;
};

// Records that belong to the whole workbook are handled here, wherever they stand in the file. Any
// other key falls through to SheetRecord and from there to CellRecord.
void TReader::Record(const TKeyInfo& info, std::string_view value) {
    GeneralData& g = Wb.General;
    switch (info.Key) {
    case EKey::GridName:
        NewSheet(value);
        return;
    case EKey::CountSheets:
        CountSeen = true;
        DeclaredSheets = ToInt(value);
        return;
    case EKey::Firma:
        g.Firma = value;
        return;
    case EKey::Miasto:
        g.Miasto = value;
        return;
    case EKey::NumerNIPKRS:
        g.numerNIPKRS = value;
        return;
    case EKey::WyborNIPKRS:
        // Any other value leaves the previous choice.
        if (value == "NIP" || value == "KRS")
            g.wyborNIPKRS = value;
        return;
    case EKey::Osoba:
        g.Osoba = value;
        return;
    case EKey::PodpisSprzadzajacej:
        g.PodpisSprzadzajacej = UnescapeValue(value);
        return;
    case EKey::CzlonkowieZarzadu:
        g.CzlonkowieZarzadu = UnescapeValue(value);
        return;
    case EKey::PodpisCzlonkowieZarzadu:
        g.PodpisCzlonkowieZarzadu = UnescapeValue(value);
        return;
    case EKey::RokBiezacy:
        g.RokBiezacy = ToInt(value);
        return;
    case EKey::DataSporzadzenia:
        g.DataSporzadzenia = ToDayNumber(value);
        return;
    case EKey::ZawszeDzienBiezacy:
        g.ZawszeDzienBiezacy = value == "1";
        return;
    case EKey::OkresInnyNizRok:
        g.OkresInnyNizRok = value == "1";
        // "0" clears the period fields. A period record that comes after it in the file sets its
        // field again.
        if (!g.OkresInnyNizRok) {
            g.OkresBiezacy.clear();
            g.OkresUbiegly.clear();
            g.DzienBilansowyBiezacy.clear();
            g.DzienBilansowyUbiegly.clear();
        }
        return;
    case EKey::OkresBiezacy:
        g.OkresBiezacy = value;
        return;
    case EKey::OkresUbiegly:
        g.OkresUbiegly = value;
        return;
    case EKey::DzienBilansowyBiezacy:
        g.DzienBilansowyBiezacy = value;
        return;
    case EKey::DzienBilansowyUbiegly:
        g.DzienBilansowyUbiegly = value;
        return;
    case EKey::SporzadzaNotePodatkowa:
        g.SporzadzaNotePodatkowa = value == "1";
        return;
    case EKey::Podatek1:
        g.Podatek1 = ToInt(value);
        return;
    case EKey::Podatek2:
        g.Podatek2 = ToInt(value);
        return;
    case EKey::AFAkcje1:
        g.AFAkcje1 = ToInt(value);
        return;
    case EKey::AFAkcje2:
        g.AFAkcje2 = ToInt(value);
        return;
    case EKey::AFAkcje3:
        g.AFAkcje3 = ToInt(value);
        return;
    case EKey::AFBO:
        g.AFBO = ToDayNumber(value);
        return;
    case EKey::AFBZ:
        g.AFBZ = ToDayNumber(value);
        return;
    case EKey::Spolka:
        g.Spolka[static_cast<std::size_t>(info.Index)] = value;
        return;
    case EKey::SpolkiNieobjeteKonsolidacja:
        // Unlike the other numbers, a bad value becomes 0 without a reported error.
        g.SpolkiNieobjeteKonsolidacja = static_cast<int>(ParseInteger(TrimView(value)).value_or(0));
        return;
    case EKey::LangID:
        // Only 0, 1 and 2 are accepted.
        Wb.LangID = ToCount(value, 2);
        return;
    case EKey::ZGroszami:
        Wb.ZGroszami = value == "1";
        return;
    case EKey::ColsProperties:
        // The record's presence alone sets the flag; its value is not read.
        Wb.ColsProperties = true;
        return;
    case EKey::Chckd:
        // Each record adds one note number, and a repeated number is kept once.
        Wb.ChosenNotes.insert(ToInt(value));
        return;
    case EKey::ArkuszeFooter:
        Wb.ArkuszeFooter = ToLower(value);
        return;
    case EKey::ArkuszeHeader:
        Wb.ArkuszeHeader = ToLower(value);
        return;
    case EKey::NieDzielArkusza:
        Wb.NieDzielArkusza = ToLower(value);
        return;
    case EKey::RollForward:
        Wb.RollForwardFlags[static_cast<std::size_t>(info.Index)] = ToLower(value);
        return;
    case EKey::PrintInt:
        PrintInt(Wb.PrintOptions, info.Index) = ToInt(value);
        return;
    case EKey::PrintFlag:
        PrintFlag(Wb.PrintOptions, info.Index) = value == "1";
        return;
    case EKey::PrNazwaCzcionki:
        Wb.PrintOptions.PrNazwaCzcionki = value;
        return;
    case EKey::Zmienna: {
        // Split at the first colon, so the value may hold more: "Nazwa:a:b" gives name "Nazwa" and
        // value "a:b".
        const std::size_t colon = value.find(':');
        if (colon == std::string_view::npos)
            throw TBadLine("brak dwukropka między nazwą a wartością zmiennej");
        Wb.Variables.Set(std::string(value.substr(0, colon)), std::string(value.substr(colon + 1)));
        return;
    }
    case EKey::FileVersion:
        Wb.FileVersion = ToInt(value);
        return;
    case EKey::JPKDane:
        Wb.ExportData.push_back(UnescapeValue(value));
        return;
    default:
        break;
    }
    SheetRecord(info.Key, value);
}

// Every record here needs a current sheet.
void TReader::SheetRecord(EKey key, std::string_view value) {
    switch (key) {
    case EKey::Columns:
        SetColumns(CurrentSheet(), ToCount(value, kMaxColumns));
        return;
    case EKey::Rows:
        CurrentSheet().SetRows(ToCount(value, kMaxRows));
        return;
    case EKey::ColWidths: {
        TSheet& sheet = CurrentSheet();
        // The list may widen the grid: 7 widths for a 5-column sheet make it 7 columns wide. Fewer
        // widths than columns leave the rest as they were.
        const std::vector<int> widths = ToList(value);
        // The list's length is checked against the limit before the grid grows.
        if (static_cast<int>(widths.size()) > sheet.Columns()) {
            if (widths.size() > static_cast<std::size_t>(kMaxColumns))
                throw TBadLine("zbyt wiele kolumn");
            SetColumns(sheet, static_cast<int>(widths.size()));
        }
        std::copy(widths.begin(), widths.end(), sheet.ColWidths.begin());
        return;
    }
    case EKey::RowHeights:
    case EKey::MinColWidths:
    case EKey::MaxColWidths: {
        TSheet& sheet = CurrentSheet();
        std::vector<int>& target = key == EKey::RowHeights     ? sheet.RowHeights
                                   : key == EKey::MinColWidths ? sheet.MinColWidths
                                                               : sheet.MaxColWidths;
        const std::vector<int> values = ToList(value);
        // Values beyond the grid's size are dropped, and missing ones leave the tail as it was.
        std::copy_n(values.begin(), std::min(values.size(), target.size()), target.begin());
        return;
    }
    case EKey::SheetComment:
        CurrentSheet().SheetComment = UnescapeValue(value);
        return;
    case EKey::Enabled:
        // Only "0" disables a sheet; any other value leaves the flag as it was.
        if (value == "0")
            CurrentSheet().Enabled = false;
        return;
    case EKey::Hidden:
        CurrentSheet().Hidden = value == "1";
        return;
    case EKey::Usersheet:
        CurrentSheet().Usersheet = value == "1";
        return;
    case EKey::Print:
        CurrentSheet().Print = value == "1";
        return;
    case EKey::Export2Excel:
        CurrentSheet().Export2Excel = value == "1";
        return;
    case EKey::Cell:
        SetCell(value);
        return;
    default:
        break;
    }
    // The remaining keys describe the current cell. They are passed over silently when that cell
    // lies outside the grid.
    if (TCellProps* props = CurrentProps())
        CellRecord(key, value, *props);
}

// Records of one cell apply in file order, so a single border or colour record that follows
// CellLook overrides what the look code set.
void TReader::CellRecord(EKey key, std::string_view value, TCellProps& p) {
    switch (key) {
    case EKey::CellLook:
        DecodeCellLook(value, p);
        return;
    case EKey::CellColor:
        p.CellColor = static_cast<TColour>(ToInteger(value));
        return;
    case EKey::LeftWidth:
        p.Left.Width = ToInt(value);
        return;
    case EKey::LeftColor:
        p.Left.Colour = static_cast<TColour>(ToInteger(value));
        return;
    case EKey::TopWidth:
        p.Top.Width = ToInt(value);
        return;
    case EKey::TopColor:
        p.Top.Colour = static_cast<TColour>(ToInteger(value));
        return;
    case EKey::RightWidth:
        p.Right.Width = ToInt(value);
        return;
    case EKey::RightColor:
        p.Right.Colour = static_cast<TColour>(ToInteger(value));
        return;
    case EKey::BottomWidth:
        p.Bottom.Width = ToInt(value);
        return;
    case EKey::BottomColor:
        p.Bottom.Colour = static_cast<TColour>(ToInteger(value));
        return;
    case EKey::CellFormat:
        p.CellFormat = ToInt(value);
        return;
    case EKey::NoteSel:
        p.NoteSel = ToInt(value);
        return;
    case EKey::MergTop:
        p.MergTop = ToInt(value);
        return;
    case EKey::MergBottom:
        p.MergBottom = ToInt(value);
        return;
    case EKey::MergLeft:
        p.MergLeft = ToInt(value);
        return;
    case EKey::MergRight:
        p.MergRight = ToInt(value);
        return;
    case EKey::Indent:
        p.Indent = ToInt(value);
        return;
    case EKey::FixedIndent:
        p.FixedIndent = ToInt(value);
        return;
    case EKey::Merged:
        p.Merged = value == "1";
        return;
    case EKey::Base:
        p.Base = value == "1";
        return;
    case EKey::Fixed:
        p.Fixed = value == "1";
        return;
    case EKey::PodstPr:
        p.PodstPr = value == "1";
        return;
    case EKey::HiddenRow:
        p.HiddenRow = value == "1";
        return;
    case EKey::Times100:
        p.Times100 = value == "1";
        return;
    case EKey::DoRound:
        p.DoRound = value == "1";
        return;
    case EKey::CanAddCol:
        p.CanAddCol = value == "1";
        return;
    case EKey::CanDelCol:
        p.CanDelCol = value == "1";
        return;
    case EKey::ColType:
        if (value.empty())
            throw TBadLine("brak typu kolumny");
        // Only the first character is kept.
        p.ColType = value.front();
        return;
    case EKey::Edit:
        // These flags are only ever set, so "0" leaves them as they were.
        if (value == "1")
            p.Editable = true;
        return;
    case EKey::CellBold:
        if (value == "1")
            p.Bold = true;
        return;
    case EKey::CellAlignment:
        // Any value other than "C" or "R" leaves the alignment as it was.
        if (value == "C")
            p.Alignment = EAlignment::Centre;
        else if (value == "R")
            p.Alignment = EAlignment::Right;
        return;
    case EKey::Val:
        p.Val = UnescapeValue(value);
        // The amount is checked only when the next cell begins, because the cell's format comes
        // after its value.
        Amount = {Sheet, Col, Row, LineIndex, Utf8Substr(Line, 0, kShownLineLength + 1)};
        return;
    case EKey::SavedFormula:
        p.SavedFormula = NormaliseFormulaLine(value, Sheet->Name);
        return;
    case EKey::JPKsymb:
        p.JPKsymb = value;
        return;
    case EKey::JPKtype:
        p.JPKtype = value;
        return;
    case EKey::JPKnextsib:
        p.JPKnextsib = value;
        return;
    case EKey::JPKpodstpraw:
        p.JPKpodstpraw = value;
        return;
    case EKey::Sumator:
        // An over-long value is dropped without an error.
        if (Utf8Length(value) <= kMaxSumator)
            p.Sumator = UnescapeValue(value);
        return;
    case EKey::Text1:
        // Text1 is repaired before it is stored, unlike the other texts, which are only unescaped.
        p.Text1 = RepairText1(value);
        return;
    case EKey::Text2:
        p.Text2 = UnescapeValue(value);
        return;
    case EKey::Text3:
        p.Text3 = UnescapeValue(value);
        return;
    default:
        return;
    }
}

} // namespace

ELineKind ClassifyLine(std::string_view line) {
    line = TrimView(line);
    if (line.empty())
        return ELineKind::Blank;
    if (line.front() == ';')
        return ELineKind::Comment;
    // "[=x]" is content, not a record. "[]" is a record with an empty key, which the key table
    // does not know.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']' && line[1] != '=')
        return ELineKind::Record;
    return ELineKind::Content;
}

// Counts both spellings anywhere in the text, including inside cell texts. The two patterns cannot
// match at the same place, so no header is counted twice.
int CountSheetHeaders(std::string_view text) {
    int count = 0;
    for (const std::string_view header : {std::string_view("[Grid_Name="), std::string_view("[GridName=")})
        for (std::size_t pos = text.find(header); pos != std::string_view::npos;
             pos = text.find(header, pos + 1))
            ++count;
    return count;
}

std::string LineErrorText(int index, std::string_view line, std::string_view reason) {
    std::string shown;
    std::size_t characters = 0;
    std::size_t pos = 0;
    while (pos < line.size() && characters < kShownLineLength) {
        const std::size_t start = pos;
        const char32_t cp = NextCodePoint(line, pos);
        ++characters;
        // Control characters are shown as hex: a tab (0x09) becomes "\x09" and 0x7F becomes
        // "\x7F".
        if (cp < 0x20 || cp == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[cp >> 4];
            shown += kHex[cp & 15];
        } else {
            shown.append(line.substr(start, pos - start));
        }
    }
    // The ellipsis marks that more than 200 characters of the line were left out.
    if (pos < line.size())
        shown += "…";
    return "Błąd w linii " + std::to_string(index) + ": " + shown + " – " + std::string(reason);
}

TReadReport ReadDocumentText(std::string_view text, TWorkbook& workbook, TProgress* progress) {
    TReadReport report;
    // A NUL byte has no place in a statement; kept, it would be written back into the file.
    std::string withoutNul;
    // The NUL bytes are removed before any line is split, so line indexes count the text without
    // them.
    if (const std::size_t nuls = std::count(text.begin(), text.end(), '\0')) {
        withoutNul.assign(text);
        std::erase(withoutNul, '\0');
        text = withoutNul;
        report.Notes.push_back(
            "Pominięto znaki NUL (bajty zerowe) zapisane w pliku: " + std::to_string(nuls) + ".");
    }
    TReader reader(workbook, report, progress);
    // Whether the text ends with a line end; only a text that does not can end in a cut record.
    const bool ended = !text.empty() && text.back() == '\n';
    ForEachLine(text, [&](std::string_view line, int index) {
        // Every line of a saved statement ends with a line end: a record without its closing
        // bracket at the very end is what remains of a file cut short, not a text.
        const bool last = line.data() + line.size() + 1 >= text.data() + text.size();
        const std::string_view trimmed = last ? TrimView(line) : line;
        // Example: a text ending "…\n[Val=12" with no line end gives a last line that starts with
        // "[" but is not a record. It is reported, the file is marked damaged, and the line is
        // skipped.
        if (last && !ended && StartsWith(trimmed, "[") && ClassifyLine(trimmed) != ELineKind::Record) {
            report.Damaged = true;
            report.Problems.push_back("Plik jest uszkodzony: urywa się w połowie zapisu w linii " +
                                      std::to_string(index) + " („" +
                                      Utf8Substr(trimmed, 0, kShownLineLength) +
                                      "”); dalsza część pliku nie istnieje. Ten zapis pominięto.");
            return;
        }
        reader.ReadLine(line, index);
    });
    reader.Finish();
    return report;
}

// Adds up columns × rows for each sheet, using the largest Columns, Rows and ColWidths counts
// after its sheet record; records before the first sheet are ignored. For example, 10 × 100 for
// one sheet and 8 × 50 for the next gives 1400.
std::int64_t DeclaredCells(std::string_view text) {
    // The reader sizes a grid only from these records, so the largest counts of each sheet bound it.
    std::int64_t total = 0;
    bool inSheet = false;
    std::int64_t columns = 0;
    std::int64_t rows = 0;
    ForEachLine(text, [&](std::string_view raw, int) {
        const std::string_view line = TrimView(raw);
        // The records that size a grid, told apart without the key table: this runs over every line.
        if (line.size() < 2 || line.front() != '[' || line.back() != ']' || line[1] == '=')
            return;
        // Every sizing key begins with one of these; the cell records, most of the file, do not.
        const std::string_view start = line.substr(1, 2);
        // Only the second and third characters are compared, which is cheaper than splitting every
        // record.
        if (start != "Gr" && start != "Co" && start != "Ro")
            return;
        const auto [key, value] = SplitRecord(line);
        EKey sizing;
        if (key == "Grid_Name" || key == "GridName")
            sizing = EKey::GridName;
        else if (key == "Columns")
            sizing = EKey::Columns;
        else if (key == "Rows")
            sizing = EKey::Rows;
        else if (key == "ColWidths")
            sizing = EKey::ColWidths;
        else
            return;
        try {
            switch (sizing) {
            case EKey::GridName:
                // Closes the previous sheet; before the first sheet both counts are 0 and add
                // nothing.
                total += columns * rows;
                inSheet = true;
                columns = rows = 0;
                break;
            case EKey::Columns:
                if (inSheet)
                    columns = std::max<std::int64_t>(columns, ToCount(value, kMaxColumns));
                break;
            case EKey::Rows:
                if (inSheet)
                    rows = std::max<std::int64_t>(rows, ToCount(value, kMaxRows));
                break;
            case EKey::ColWidths:
                // A list longer than kMaxColumns is left out here, as SheetRecord rejects it and
                // does not resize the grid.
                if (const std::size_t widths = ToList(value).size();
                    inSheet && widths <= static_cast<std::size_t>(kMaxColumns))
                    columns = std::max<std::int64_t>(columns, static_cast<std::int64_t>(widths));
                break;
            default:
                break;
            }
        } catch (const TBadLine&) {
            // The reader refuses the line too and leaves the grid as it is.
        }
    });
    return total + columns * rows;
}

// Empty when the count is within kMaxDocumentCells; the count is shown grouped, such as "100 000
// 000".
std::string DocumentSizeError(const std::string& path, std::int64_t declaredCells) {
    if (declaredCells <= kMaxDocumentCells)
        return {};
    return "Pliku " + path + " nie wczytano: jego arkusze mają łącznie " + GroupedDigits(declaredCells) +
           " komórek, a program mieści najwyżej " + GroupedDigits(kMaxDocumentCells) +
           " komórek we wszystkich arkuszach. Plik jest prawdopodobnie uszkodzony.";
}

// Run after a successful read, and only after it. It ends with "KolumnaPrzeksztalceniowa" always
// "TAK" or "NIE": a missing value, or one such as "tak", becomes "NIE".
void PrepareLoadedWorkbook(TWorkbook& workbook, const std::string& statementKind) {
    constexpr const char* kRestated = "KolumnaPrzeksztalceniowa";
    // A kind-1 balance sheet of 7 columns has no room for restated data, whatever the variable says.
    const TSheet* assets = workbook.FindSheet("Aktywa");
    // For kind "1" with a 7-column "Aktywa" sheet, "TAK" is changed to "NIE" before PrepareSheets
    // runs.
    if (statementKind == "1" && workbook.Variables.Get(kRestated) == "TAK" && assets &&
        assets->Columns() == 7)
        workbook.Variables.Set(kRestated, "NIE");
    // Sheets are prepared and their column types applied before the notes are numbered and the
    // text cells refreshed.
    workbook.PrepareSheets();
    for (auto& sheet : workbook.Sheets)
        sheet->ApplyColumnTypes();
    workbook.NumberNotes();
    workbook.RefreshTextCells();
    if (workbook.Variables.Get(kRestated) != "TAK")
        workbook.Variables.Set(kRestated, "NIE");
}

namespace {

// True for text that decodes as UTF-8 and holds at least one character beyond ASCII: a Windows-1250
// file with Polish letters practically never does.
bool LooksLikeUtf8(std::string_view bytes) {
    bool beyondAscii = false;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t start = pos;
        const char32_t cp = NextCodePoint(bytes, pos);
        // A bad sequence decodes to the replacement character. Only when the bytes are not that
        // character's own encoding is the text taken as not UTF-8. Pure ASCII returns false and
        // goes through the Windows-1250 conversion.
        if (cp == kReplacementChar && bytes.substr(start, 3) != "\xEF\xBF\xBD")
            return false;
        beyondAscii = beyondAscii || cp >= 0x80;
    }
    return beyondAscii;
}

TLoadResult ReadDocumentFile(const std::string& path, TWorkbook& workbook, TProgress* progress,
                             const std::string& progressText) {
    TLoadResult result;
    std::string error;
    auto bytes = ReadFileBytes(path, error);
    if (!bytes) {
        result.Error = "Nie można otworzyć pliku " + path + ":\n" + error;
        return result;
    }
    std::string_view raw = *bytes;
    // The byte order mark is dropped only from text taken as UTF-8.
    const bool utf8 = LooksLikeUtf8(raw);
    if (utf8 && StartsWith(raw, "\xEF\xBB\xBF"))
        raw.remove_prefix(3);
    const std::string text = utf8 ? std::string(raw) : Cp1250ToUtf8(raw);
    // A large file is not held twice while its sheets are read.
    bytes.reset();
    // The declared size is checked before any sheet is built, so an oversized file allocates
    // nothing for its grids.
    result.Error = DocumentSizeError(path, DeclaredCells(text));
    if (!result.Ok())
        return result;
    if (progress)
        progress->Start("Otwieranie", progressText, CountSheetHeaders(text));
    result.Report = ReadDocumentText(text, workbook, progress);
    if (progress)
        progress->Finish();
    // Saving an empty workbook over such a file would destroy whatever it holds. Such a file is not a
    // statement at all, so its lines are not reported one by one.
    if (workbook.SheetCount() == 0) {
        // The report is cleared so that only the error is shown.
        result.Report = {};
        result.Error = "Plik " + path + " nie zawiera arkuszy sprawozdania.";
        return result;
    }
    // The encoding note goes first among the notes.
    if (utf8)
        result.Report.Notes.insert(
            result.Report.Notes.begin(),
            "Plik jest zapisany w kodowaniu UTF-8, a nie Windows-1250; odczytano go jako "
            "UTF-8. Przy zapisie zostanie zapisany w Windows-1250.");
    return result;
}

} // namespace

// A std::bad_alloc from any step of the load reaches this point, as TReader rethrows it.
TLoadResult LoadDocumentFile(const std::string& path, TWorkbook& workbook, TProgress* progress,
                             const std::string& progressText) {
    try {
        return ReadDocumentFile(path, workbook, progress, progressText);
    } catch (const std::bad_alloc&) {
        // The workbook is emptied so that no half-read document remains, and the progress window
        // is closed.
        workbook.Clear();
        if (progress)
            progress->Finish();
        TLoadResult result;
        result.Error = OutOfMemoryMessage("otworzyć plik " + path);
        return result;
    }
}

} // namespace bilvor
