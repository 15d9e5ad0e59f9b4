/*
 * Turns a workbook into the line-based document text, in a fixed order: header records, then one
 * block per sheet that is not removed with its cell records, then the export data, each line ended
 * by CR LF. TLineWriter appends everything to one string. Given a pass, it hands that string on in
 * pieces of about 64 KiB, always between cells, and stops at the first refusal. SaveDocumentFile
 * uses the pass to encode each piece to Windows-1250 and stream it into an atomic file write.
 * WriteDocumentText instead builds the whole text in room estimated beforehand, and
 * EncodeDocumentText converts it, naming the sheet and cell of an unencodable character.
 */
#include "editor/document/DocumentWriter.h"

#include "editor/base/Cp1250.h"
#include "editor/base/FileIo.h"
#include "editor/base/SystemError.h"
#include "editor/base/Text.h"
#include "editor/document/CellLook.h"
#include "editor/document/DocumentReader.h"

#include <charconv>
#include <functional>
#include <new>

namespace bilvor {
namespace {

// True when the text holds one of the characters; a plain loop, as the texts are short and
// find_first_of searches the set once for every character.
bool HoldsAny(std::string_view text, char a, char b, char c = '\r') {
    // With the default third character '\r', a two-character call such as HoldsLineBreak tests
    // only CR and LF.
    for (const char ch : text)
        if (ch == a || ch == b || ch == c)
            return true;
    return false;
}

bool HoldsLineBreak(std::string_view text) {
    return HoldsAny(text, '\r', '\n');
}

// A value written without escaping must still never break its line.
std::string OneLine(std::string_view text) {
    if (!HoldsLineBreak(text))
        return std::string(text);
    // CR LF pairs are replaced first, so a pair becomes one blank rather than two; "a\r\nb" gives
    // "a b".
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "\r\n", " "), "\r", " "), "\n", " ");
}

// A shown text is written as a content line; one that the reader would take for a record, a comment
// or a formula is left out (recalculation shows the amount again from Val).
bool ReadsBackAsShownText(std::string_view shown) {
    return ClassifyLine(shown) == ELineKind::Content && TrimView(shown).front() != '=';
}

// Appends records and lines, each ended by CR LF, to one buffer. With a pass, the buffer is handed
// on whenever it holds a piece, between cells, so that a piece always ends a line.
class TLineWriter {
public:
    // Takes the written text and empties it; false when the rest need not be written.
    using TPass = std::function<bool(std::string&)>;

    // Without a pass, PassPiece never hands anything on and the buffer keeps the whole text.
    explicit TLineWriter(std::string& out, TPass pass = {}) : Out(out), Pass(std::move(pass)) {}

    // The text written so far handed on when it fills a piece, or at the end; false once the pass
    // refused it.
    bool PassPiece(bool last = false) {
        // No call is made without a pass, after a refusal, or while the buffer is under kPiece and
        // this is not the last piece. With 70000 bytes written the pass is called; with 10000 it
        // waits unless last is set.
        if (!Pass || Stopped || (!last && Out.size() < kPiece))
            return !Stopped;
        // A refusal is final: every later PassPiece returns false without calling the pass.
        Stopped = !Pass(Out);
        return !Stopped;
    }
    bool Running() const { return !Stopped; }

    void Line(std::string_view text) {
        Out += text;
        Out += "\r\n";
    }
    // A text on one line, its line breaks made blanks.
    void OneLineText(std::string_view text) {
        if (HoldsLineBreak(text))
            Line(OneLine(text));
        else
            Line(text);
    }
    void EscapedLine(std::string_view text) {
        // A tab escapes the text as well as a line break; text without any of them is written as
        // it stands.
        if (HoldsAny(text, '\r', '\n', '\t'))
            Line(EscapeValue(text));
        else
            Line(text);
    }
    void Record(std::string_view key, std::string_view value) {
        Out += '[';
        Out += key;
        Out += '=';
        // Only the value is checked for line breaks; the key is written as given.
        if (!HoldsLineBreak(value))
            Out += value;
        else
            Out += OneLine(value);
        Out += "]\r\n";
    }
    void Escaped(std::string_view key, std::string_view value) {
        if (HoldsAny(value, '\r', '\n', '\t'))
            Record(key, EscapeValue(value));
        else
            Record(key, value);
    }
    // "[Ref=Sheet;col;row]"
    void Dependent(const TReference& ref) {
        // A sheet name with a line break goes through Record, which flattens it. Otherwise the
        // line is appended piece by piece, without building temporary strings.
        if (HoldsLineBreak(ref.Sheet)) {
            Record("Ref", ref.Sheet + ";" + std::to_string(ref.Col) + ";" + std::to_string(ref.Row));
            return;
        }
        Out += "[Ref=";
        Out += ref.Sheet;
        Out += ';';
        AppendNumber(ref.Col);
        Out += ';';
        AppendNumber(ref.Row);
        Out += "]\r\n";
    }
    void Number(std::string_view key, long long value) {
        Out += '[';
        Out += key;
        Out += '=';
        AppendNumber(value);
        Out += "]\r\n";
    }
    // "[Cell=(col,row)]"
    void CellHeader(int col, int row) {
        Out += "[Cell=(";
        AppendNumber(col);
        Out += ',';
        AppendNumber(row);
        Out += ")]\r\n";
    }
    void Flag(std::string_view key, bool value) { Record(key, value ? "1" : "0"); }
    void SetFlag(std::string_view key, bool value) {
        if (value)
            Record(key, "1");
    }
    // "(1;15;769)": every value followed by ";", the last ";" replaced by ")".
    void List(std::string_view key, const std::vector<int>& values) {
        // {1, 15, 769} gives "(1;15;769)", and an empty list gives "()".
        std::string text = "(";
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                text += ';';
            text += std::to_string(values[i]);
        }
        text += ')';
        Record(key, text);
    }

private:
    void AppendNumber(long long value) {
        // A long long needs at most 20 characters (19 digits and a sign), so 24 always suffice and
        // to_chars cannot fail here.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        Out.append(digits, end);
    }

public:
    // A piece is handed on only after a whole cell is written, so the buffer can exceed kPiece by
    // one cell's text.
    static constexpr std::size_t kPiece = 64 * 1024;

private:
    std::string& Out;
    TPass Pass;
    bool Stopped = false;
};

// CountSheets is given by the caller as the number of sheets actually written. Some records are
// conditional: documentversion and numerNIPKRS only when not empty, and wyborNIPKRS only when it
// holds "NIP" or "KRS".
void WriteHeader(TLineWriter& w, const TWorkbook& wb, const TDocumentHeader& header, int sheetCount) {
    const GeneralData& g = wb.General;
    w.Number("FileVersion", header.FileVersion);
    if (!header.DocumentVersion.empty())
        w.Record("documentversion", header.DocumentVersion);
    w.Record("ArkuszeFooter", wb.ArkuszeFooter);
    w.Record("ArkuszeHeader", wb.ArkuszeHeader);
    w.Record("NieDzielArkusza", wb.NieDzielArkusza);
    // Each roll-forward flag is written under the key at the same index of RollForwardKeys().
    for (std::size_t i = 0; i < wb.RollForwardFlags.size(); ++i)
        w.Record(RollForwardKeys()[i], wb.RollForwardFlags[i]);
    w.Number("CountSheets", sheetCount);
    w.Record("Miasto", g.Miasto);
    w.Record("Firma", g.Firma);
    if (!g.numerNIPKRS.empty())
        w.Record("numerNIPKRS", g.numerNIPKRS);
    if (g.wyborNIPKRS == "NIP" || g.wyborNIPKRS == "KRS")
        w.Record("wyborNIPKRS", g.wyborNIPKRS);
    w.Record("Osoba", g.Osoba);
    w.Escaped("PodpisSprzadzajacej", g.PodpisSprzadzajacej);
    w.Escaped("CzlonkowieZarzadu", g.CzlonkowieZarzadu);
    w.Escaped("PodpisCzlonkowieZarzadu", g.PodpisCzlonkowieZarzadu);
    w.Number("RokBiezacy", g.RokBiezacy);
    w.Number("DataSporzadzenia", g.DataSporzadzenia);
    w.Flag("OkresInnyNizRok", g.OkresInnyNizRok);
    // The four period records appear only when the period differs from a year.
    if (g.OkresInnyNizRok) {
        w.Record("OkresBiezacy", g.OkresBiezacy);
        w.Record("OkresUbiegly", g.OkresUbiegly);
        w.Record("DzienBilansowyBiezacy", g.DzienBilansowyBiezacy);
        w.Record("DzienBilansowyUbiegly", g.DzienBilansowyUbiegly);
    }
    w.Flag("SporzadzaNotePodatkowa", g.SporzadzaNotePodatkowa);
    w.Flag("ZawszeDzienBiezacy", g.ZawszeDzienBiezacy);
    w.Number("Podatek1", g.Podatek1);
    w.Number("Podatek2", g.Podatek2);
    w.Number("AFAkcje1", g.AFAkcje1);
    w.Number("AFAkcje2", g.AFAkcje2);
    w.Number("AFAkcje3", g.AFAkcje3);
    w.Number("AFBO", g.AFBO);
    w.Number("AFBZ", g.AFBZ);
    w.Number("LangID", wb.LangID);
    w.SetFlag("ColsProperties", wb.ColsProperties);
    // Each chosen note gets its own Chckd record, in order.
    for (const int item : wb.ChosenNotes)
        w.Number("Chckd", item);

    const TPrintOptions& p = wb.PrintOptions;
    w.Flag("ZGroszami", wb.ZGroszami);
    w.Number("PrPoczStr", p.PrPoczStr);
    w.Flag("PrDrukujNumer", p.PrDrukujNumer);
    w.Flag("PrDrukujNazwe", p.PrDrukujNazwe);
    w.Flag("PrDrukujPieczec", p.PrDrukujPieczec);
    w.Flag("PrDuzaPieczec", p.PrDuzaPieczec);
    w.Flag("PrDziel", p.PrDziel);
    w.Flag("PrSkrajne", p.PrSkrajne);
    w.Number("PrIleSkrajnych", p.PrIleSkrajnych);
    w.Record("PrNazwaCzcionki", p.PrNazwaCzcionki);
    w.Number("PrRozmiarCzionki", p.PrRozmiarCzionki);
    w.Flag("PrRozmiarTakiSam", p.PrRozmiarTakiSam);
    w.Flag("PrPelneZlote", p.PrPelneZlote);
    w.Flag("PrFormatKsiegowy", p.PrFormatKsiegowy);
    w.Flag("PrDrukujTysiace", p.PrDrukujTysiace);
    w.Number("PrMargLewy", p.PrMargLewy);
    w.Number("PrMargPrawy", p.PrMargPrawy);
    w.Number("PrMargGorny", p.PrMargGorny);
    w.Number("PrMargDolny", p.PrMargDolny);
    w.Flag("PrPokazMarginesy", p.PrPokazMarginesy);
    w.Flag("PrPokazMarginesyDrukarki", p.PrPokazMarginesyDrukarki);

    // Variables are written as stored, one Zmienna record per "name:value" entry.
    for (const std::string& entry : wb.Variables.Entries)
        w.Record("Zmienna", entry);
}

void WriteBorder(TLineWriter& w, const char* widthKey, const char* colourKey, const TBorder& border,
                 const std::string& look, int position) {
    // The look holds two marks per border: position for the width and position + 1 for the colour.
    // A '*' there means that record is written.
    if (look[position] == '*')
        w.Number(widthKey, border.Width);
    if (look[position + 1] == '*')
        w.Number(colourKey, border.Colour);
}

void WriteCell(TLineWriter& w, const TCell& cell, int col, int row) {
    const TCellProps* props = cell.Props.get();
    // A cell with neither properties nor text writes nothing, not even its header.
    if (!props && cell.Text.empty())
        return;
    w.CellHeader(col, row);
    // Without properties, only the header and the text flattened onto one line are written.
    if (!props) {
        w.OneLineText(cell.Text);
        return;
    }
    const TCellProps& p = *props;
    if (!p.JPKsymb.empty())
        w.Record("JPKsymb", p.JPKsymb);
    if (!p.JPKtype.empty())
        w.Record("JPKtype", p.JPKtype);
    if (!p.JPKnextsib.empty())
        w.Record("JPKnextsib", p.JPKnextsib);
    if (!p.JPKpodstpraw.empty())
        w.Record("JPKpodstpraw", p.JPKpodstpraw);
    // The look string written here decides which colour and border records follow: index 8 for the
    // cell colour, and 0, 2, 4 and 6 for the left, top, right and bottom borders.
    const std::string look = EncodeCellLook(p);
    w.Record("CellLook", look);
    if (look[8] == '*')
        w.Number("CellColor", p.CellColor);
    WriteBorder(w, "CellLeftWidth", "CellLeftColor", p.Left, look, 0);
    WriteBorder(w, "CellTopWidth", "CellTopColor", p.Top, look, 2);
    WriteBorder(w, "CellRightWidth", "CellRightColor", p.Right, look, 4);
    WriteBorder(w, "CellBottomWidth", "CellBottomColor", p.Bottom, look, 6);
    // Any other alignment writes no record.
    if (p.Alignment == EAlignment::Centre)
        w.Record("CellAlignment", "C");
    else if (p.Alignment == EAlignment::Right)
        w.Record("CellAlignment", "R");
    // The formula is a plain line, not a record; its line breaks become blanks.
    if (!p.Formula.empty())
        w.OneLineText(p.Formula);
    if (!p.Val.empty() && p.IsNumber())
        w.Escaped("Val", p.Val);
    if (!p.SavedFormula.empty())
        w.Record("SavedFormula", p.SavedFormula);
    // For a number, the shown text is kept only if it would read back as content and not as a
    // formula.
    if (p.IsNumber() && ReadsBackAsShownText(cell.Text))
        w.EscapedLine(cell.Text);
    // Texts are written only for cells that are neither numbers nor formulas.
    if (!p.IsNumber() && p.Formula.empty()) {
        if (!p.Text1.empty())
            w.Escaped("Text1", p.Text1);
        if (!p.Text2.empty())
            w.Escaped("Text2", p.Text2);
        if (!p.Text3.empty())
            w.Escaped("Text3", p.Text3);
    }
    if (!p.Sumator.empty())
        w.Escaped("Sumator", p.Sumator);
    if (p.CellFormat != 0)
        w.Number("CellFormat", p.CellFormat);
    if (p.Indent > 0)
        w.Number("Indent", p.Indent);
    // -1 is the value that writes no record.
    if (p.FixedIndent != -1)
        w.Number("FixedIndent", p.FixedIndent);
    if (p.NoteSel > 0)
        w.Number("NoteSel", p.NoteSel);
    // Only cells of row 1 carry the column records.
    if (row == 1) {
        w.Flag("CanAddCol", p.CanAddCol);
        w.Flag("CanDelCol", p.CanDelCol);
        // ColType is a single character written as a one-character value.
        w.Record("ColType", std::string_view(&p.ColType, 1));
    }
    w.SetFlag("Times100", p.Times100);
    w.SetFlag("DoRound", p.DoRound);
    w.SetFlag("Edit", p.Editable);
    w.SetFlag("HiddenRow", p.HiddenRow);
    // The merge bounds are written only for a merged cell.
    if (p.Merged) {
        w.Record("Merged", "1");
        w.SetFlag("Base", p.Base);
        w.Number("MergTop", p.MergTop);
        w.Number("MergBottom", p.MergBottom);
        w.Number("MergLeft", p.MergLeft);
        w.Number("MergRight", p.MergRight);
    }
    w.SetFlag("Fixed", p.Fixed);
    w.SetFlag("PodstPr", p.PodstPr);
    for (const TReference& ref : p.Dependents)
        w.Dependent(ref);
    w.SetFlag("CellBold", p.Bold);
}

// The block opens with three comment lines, then the sheet records and the declared column and row
// counts and size lists, then its cells.
void WriteSheet(TLineWriter& w, const TSheet& sheet) {
    w.Line(";");
    w.Line("; ---------------------------------------------------------");
    w.Line(";");
    w.Record("Grid_Name", sheet.Name);
    w.Flag("Enabled", sheet.Enabled);
    w.Flag("Hidden", sheet.Hidden);
    w.Flag("Usersheet", sheet.Usersheet);
    w.Flag("Print", sheet.Print);
    w.Flag("Export2Excel", sheet.Export2Excel);
    w.Number("Columns", sheet.Columns());
    w.Number("Rows", sheet.Rows());
    w.List("ColWidths", sheet.ColWidths);
    w.List("RowHeights", sheet.RowHeights);
    w.List("MinColWidths", sheet.MinColWidths);
    w.List("MaxColWidths", sheet.MaxColWidths);
    if (!sheet.SheetComment.empty())
        w.Escaped("SheetComment", sheet.SheetComment);
    // Counting starts at 1, so cells of row 0 and column 0 are never written.
    for (int row = 1; row < sheet.Rows(); ++row)
        for (int col = 1; col < sheet.Columns(); ++col) {
            WriteCell(w, sheet.Cell(col, row), col, row);
            // Testing after each cell keeps every piece ending on a line end. Once the pass
            // refuses, the rest of the sheet is skipped.
            if (!w.PassPiece())
                return;
        }
}

// About as much as the written text takes or more, so that a large document is not copied while it
// grows: a copy would hold it twice, while room reserved and never written costs no memory.
std::size_t RoomForText(const TWorkbook& workbook) {
    // Starts at 16384, then adds 1024 + 64 × (columns + rows) per sheet. A 10 × 20 sheet adds 1024
    // + 64 × 30 = 2944 before its cells.
    std::size_t room = 16384;
    for (const auto& sheet : workbook.Sheets) {
        room += 1024 + 64 * static_cast<std::size_t>(sheet->Columns() + sheet->Rows());
        for (int row = 1; row < sheet->Rows(); ++row)
            for (int col = 1; col < sheet->Columns(); ++col) {
                const TCell& cell = sheet->Cell(col, row);
                room += 32 + 2 * cell.Text.size();
                // Fields are counted only when Props owns its object; otherwise 32 is added for a
                // present one and 0 for none.
                if (!cell.Props.Owned()) {
                    room += cell.Props ? 32 : 0;
                    continue;
                }
                // Texts count twice, for their escapes.
                const TCellProps& p = *cell.Props;
                room +=
                    320 + 2 * (p.Val.size() + p.Text1.size() + p.Text2.Str().size() + p.Text3.Str().size() +
                               p.Formula.size() + p.Sumator.Str().size() + p.SavedFormula.Str().size());
                room += p.JPKsymb.Str().size() + p.JPKtype.Str().size() + p.JPKnextsib.Str().size() +
                        p.JPKpodstpraw.Str().size();
                for (const TReference& ref : p.Dependents)
                    room += 48 + ref.Sheet.size();
            }
    }
    for (const std::string& line : workbook.ExportData)
        room += 16 + 2 * line.size();
    return room;
}

void WriteDocument(TLineWriter& w, const TWorkbook& workbook, const TDocumentHeader& header) {
    // Removed sheets are counted out first, so CountSheets matches the number of sheet blocks
    // written.
    int written = 0;
    for (const auto& sheet : workbook.Sheets)
        written += sheet->Removed ? 0 : 1;
    WriteHeader(w, workbook, header, written);
    for (const auto& sheet : workbook.Sheets)
        if (!sheet->Removed && w.PassPiece())
            WriteSheet(w, *sheet);
    for (const std::string& line : workbook.ExportData)
        if (w.Running())
            w.Escaped("JPKDane", line);
    // The last piece is handed on whatever its size; without a pass this does nothing.
    w.PassPiece(true);
}

} // namespace

std::string WriteDocumentText(const TWorkbook& workbook, const TDocumentHeader& header) {
    std::string out;
    out.reserve(RoomForText(workbook));
    TLineWriter w(out);
    WriteDocument(w, workbook, header);
    return out;
}

TEncodedDocument EncodeDocumentText(const std::string& text) {
    // Only when conversion fails is the text scanned again for the message.
    TEncodeResult encoded = Utf8ToCp1250(text);
    if (encoded.Ok())
        return {std::move(encoded.Bytes), {}};
    // Name the first place that holds such a character, so that the user can find and mend it.
    std::string sheet;
    std::string cell;
    // Tracks the latest sheet and cell headers up to the first line that does not fit. A header
    // that itself fails is taken as the current place.
    for (const std::string& line : SplitLines(text)) {
        if (StartsWith(line, "[Grid_Name=")) {
            // Strips "[Grid_Name=" and the closing "]": "[Grid_Name=Bilans]" gives "Bilans". The
            // cell is cleared so that a cell of an earlier sheet is never named.
            sheet = line.substr(11, line.size() - 12);
            cell.clear();
        } else if (StartsWith(line, "[Cell=(")) {
            // "[Cell=(3,5)]" has 12 characters, and substr(7, 3) gives "3,5".
            cell = line.substr(7, line.size() - 9);
        }
        if (!FitsCp1250(line))
            break;
    }
    std::string where;
    // A character in the header records, before any sheet, names no place.
    if (!sheet.empty()) {
        where = " (arkusz " + sheet;
        if (!cell.empty()) {
            const auto comma = cell.find(',');
            where += ", komórka " + ColumnLetters(std::stoi(cell.substr(0, comma))) + cell.substr(comma + 1);
        }
        where += ")";
    }
    return {{},
            "Dokumentu nie można zapisać: znaków \"" + encoded.Unencodable +
                "\" nie da się zapisać w stronie kodowej Windows-1250" + where +
                ". Zmień te teksty i zapisz dokument ponownie."};
}

TDocumentSaveResult SaveDocumentFile(const std::string& path, const TWorkbook& workbook,
                                     const TDocumentHeader& header, const std::string& backupPath) {
    // The producer's returned text is its error for the user; empty means the whole document was
    // given to the sink.
    const auto produce = [&](TByteSink& sink) -> std::string {
        try {
            bool unencodable = false;
            std::string piece;
            // Twice kPiece, since a piece can run past kPiece by one cell before it is handed on.
            piece.reserve(2 * TLineWriter::kPiece);
            TLineWriter w(piece, [&](std::string& text) {
                // Each piece is encoded on its own. This works because a piece always ends a line,
                // so no character is split between pieces.
                TEncodeResult encoded = Utf8ToCp1250InPlace(std::move(text));
                unencodable = !encoded.Ok();
                if (!unencodable)
                    sink.Write(encoded.Bytes);
                // The encoded bytes go back into the buffer and are cleared, keeping their
                // capacity for the next piece.
                text = std::move(encoded.Bytes);
                text.clear();
                // Returning false stops the writer, so nothing more is produced after an
                // unencodable character or a failed sink.
                return !unencodable && !sink.Failed();
            });
            WriteDocument(w, workbook, header);
            if (!unencodable)
                return {};
            // Rare: the whole text is written again to find the place the message names.
            piece = {};
            return EncodeDocumentText(WriteDocumentText(workbook, header)).Error;
        } catch (const std::bad_alloc&) {
            return OutOfMemoryMessage("zapisać dokument");
        }
    };
    const TFileResult written = WriteFileAtomically(path, produce, backupPath);
    if (written.Ok())
        return {};
    // A producer error is already worded for the user; any other error of the file system is
    // wrapped with the path.
    return {written.FromProducer ? written.Error : CannotSaveMessage(path, written.Error)};
}

std::string DamagedFileKeptMessage(const std::string& path) {
    return "Plik " + path +
           " jest uszkodzony: brakuje jego części. Zapisz wczytaną treść pod nową nazwą, a uszkodzony plik "
           "pozostanie bez zmian.";
}

std::string CannotSaveMessage(const std::string& path, const std::string& systemMessage) {
    return "Nie można zapisać pliku " + path + ":\n" + systemMessage;
}

} // namespace bilvor
