/*
 * Lays the print jobs out on the pages of a drawing surface. Layout runs FitFontSizes and then
 * Render; either stops with false when the progress is cancelled. FitFontSizes shrinks each job's
 * font until its stretch column is wider than one amount column. Printed jobs that will not be
 * split are then shrunk until the whole job fits one page. Render walks the jobs in order with the
 * shared vertical position Y, measures each job again at its font and orientation, starts pages,
 * and draws the stamp place, title, rows, comment and signature block. MeasureColumns sets
 * AmountWidth, IndentStep and MinRowHeight, which the row measuring and drawing then read, so a
 * job is always measured before it is drawn.
 */
#include "editor/output/PrintQueue.h"

#include "editor/base/PolishFormat.h"
#include "editor/base/Text.h"
#include "editor/output/CellText.h"
#include "editor/output/ScreenCell.h"

#include <algorithm>
#include <cmath>

namespace bilvor {
namespace {

// Each new page starts Y here. Page fitting also subtracts this gap from the page height.
constexpr int kTopGap = 250;           // first line of a page below the top of the area
// Space left in place of the title on a continuation page of a job without one.
constexpr int kContinuationGap = 1000; // rows of a continuation page without a title
constexpr int kSmallFontSize = 6;
// No font is shrunk below this size, and ApplyOptions clamps the base size to it as well.
constexpr int kMinimumFontSize = 2;

// Language 1 is English and 2 is German; any other id falls back to Polish.
const char* Localised(int lang, const char* polish, const char* english, const char* german) {
    return lang == 1 ? english : lang == 2 ? german : polish;
}

// A zero or negative count gives an empty string.
std::string Dots(int count) {
    return std::string(static_cast<std::size_t>(std::max(count, 0)), '.');
}

// std::lround rounds halves away from zero, for example 2.5 to 3.
int Round(double value) {
    return static_cast<int>(std::lround(value));
}

bool IsWykazNot(const TGridProperties& job) {
    return ToUpper(job.Sheet->Name) == "WYKAZ_NOT";
}

} // namespace

TSignatureTexts SignatureTextsOf(const GeneralData& general) {
    TSignatureTexts texts;
    texts.Town = general.Miasto;
    // A day number of 0 or less leaves the date empty.
    texts.Date = general.DataSporzadzenia > 0 ? FormatDate(DateFromDayNumber(general.DataSporzadzenia)) : "";
    texts.Bookkeeper = general.Osoba;
    texts.Signatories = general.CzlonkowieZarzadu;
    texts.SignatoriesCaption = general.PodpisCzlonkowieZarzadu;
    texts.BookkeeperCaption = general.PodpisSprzadzajacej;
    return texts;
}

void SetPageCaptions(TDrawingSurface& surface, const TWorkbook& workbook, const TPrintOptions& options) {
    surface.Margins = {options.PrMargLewy * 100, options.PrMargGorny * 100, options.PrMargPrawy * 100,
                       options.PrMargDolny * 100};
    surface.CaptionFont = options.PrNazwaCzcionki;
    surface.Header = {{}, workbook.General.Firma, {}, options.PrDrukujNazwe};
    const char* page = Localised(workbook.LangID, "Strona {PAGE+", "Page {PAGE+", "die Seite {PAGE+");
    // The page field adds the starting page number minus one. For example, PrPoczStr 3 gives
    // "{PAGE+2}".
    surface.Footer = {{}, page + std::to_string(options.PrPoczStr - 1) + "}", {}, options.PrDrukujNumer};
}

void TPrintQueue::ApplyOptions(const TPrintOptions& options, bool withGrosze) {
    // Edge rows are kept together only when enabled, and are clamped to 0..50.
    EdgeRows = options.PrSkrajne ? std::clamp(options.PrIleSkrajnych, 0, 50) : 0;
    SplitAllowed = options.PrDziel;
    // The base size is clamped to 2..20. An empty font name falls back to Arial.
    BaseFontSize = std::clamp(options.PrRozmiarCzionki, kMinimumFontSize, 20);
    FontName = options.PrNazwaCzcionki.empty() ? std::string("Arial") : options.PrNazwaCzcionki;
    SameSize = options.PrRozmiarTakiSam;
    StampPlace = options.PrDrukujPieczec;
    LargeStampPlace = options.PrDuzaPieczec;
    Amounts = {withGrosze, options.PrDrukujTysiace, options.PrPelneZlote, options.PrFormatKsiegowy};
}

EPageOrientation TPrintQueue::OrientationFor(const TGridProperties& job) const {
    switch (job.Orientation) {
    case EJobOrientation::Portrait:
        return EPageOrientation::Portrait;
    case EJobOrientation::Landscape:
        return EPageOrientation::Landscape;
    default:
        return Surface.DefaultOrientation;
    }
}

// Derives every width from sample strings in the job's font. The note-number width is "Nota" plus
// a fifth of it plus the inset; a 500-wide "Nota" gives 600 plus the inset. MinRowHeight is the
// height of one line plus 10.
void TPrintQueue::MeasureColumns(TGridProperties& job, EPageOrientation orientation) {
    Surface.Font = {FontName, job.FontSize, EFontStyle::Normal};
    const int inset = Surface.Inset;
    const int available = Surface.AvailableWidth(orientation);
    AmountWidth = Surface.TextWidth("99 999 999 999,99") + inset;
    const int nota = Surface.TextWidth("Nota");
    NoteNumberWidth = nota + nota / 5 + inset;
    IndentStep = Surface.TextWidth("AA") + inset;
    MinRowHeight = Surface.BoxHeight("Ay", available) + 10;

    job.ColumnWidths.assign(static_cast<std::size_t>(job.ColCount), 0);
    for (int col = 0; col < job.ColCount; ++col) {
        int& width = job.ColumnWidths[static_cast<std::size_t>(col)];
        switch (job.ColumnKinds[static_cast<std::size_t>(col)]) {
        case EColumnKind::Stretch:
            // Only the job's stretch column takes the rest of the page: on the list of notes that is
            // the titles' column, and column B there holds only the marks of the notes in use.
            width = col == job.StretchColumn ? available : 0;
            break;
        case EColumnKind::Amount:
            width = AmountWidth;
            break;
        case EColumnKind::NoteNumber:
            width = NoteNumberColumn ? NoteNumberWidth : 0;
            break;
        case EColumnKind::DoubleAmount:
            width = 2 * AmountWidth;
            break;
        case EColumnKind::Hidden:
            width = 0;
            break;
        }
    }
    // The stretch column gets what the others leave. For example, 10000 available with four amount
    // columns of 2000 leaves 2000, and the result can drop to zero or below. Any other
    // stretch-kind column stays 0 wide.
    if (job.StretchColumn < job.ColCount) {
        int others = 0;
        for (int col = 0; col < job.ColCount; ++col)
            if (col != job.StretchColumn)
                others += job.ColumnWidths[static_cast<std::size_t>(col)];
        job.ColumnWidths[static_cast<std::size_t>(job.StretchColumn)] = available - others;
    }
    // Positions are cumulative left edges from 0. A zero-width column shares its position with the
    // column after it.
    job.ColumnPositions.assign(static_cast<std::size_t>(job.ColCount), 0);
    for (int col = 1; col < job.ColCount; ++col)
        job.ColumnPositions[static_cast<std::size_t>(col)] =
            job.ColumnPositions[static_cast<std::size_t>(col) - 1] +
            job.ColumnWidths[static_cast<std::size_t>(col) - 1];
}

// Works in two passes. The first pass sizes each row from its cells that are neither merged nor
// covered. The second pass adds to each merged area's top row whatever the area's text needs
// beyond the rows it spans. RowsHeight is the sum of the results.
void TPrintQueue::MeasureRows(TGridProperties& job) {
    const bool wykaz = IsWykazNot(job);
    const TSheet& sheet = *job.Sheet;
    job.RowHeights.assign(static_cast<std::size_t>(job.RowCount), 0);
    const auto textHeight = [&](const TPrintCell& cell, int width, bool bothStyles) {
        // The indent is Indent × IndentStep, and the text is measured in the width left after it.
        const int indent = cell.Props ? cell.Props->Indent * IndentStep : 0;
        // An indented text is measured as it is drawn: its numbering stands in the indent.
        const std::string text = indent > 0 ? SplitNumbering(cell.Text).Text : cell.Text;
        const bool bold = cell.Props && cell.Props->Bold;
        Surface.Font.Style = bold ? EFontStyle::Bold : EFontStyle::Normal;
        int height = Surface.BoxHeight(text, width - indent);
        // A bold cell measured with bothStyles is also measured in normal style, and the larger
        // height wins. The style is reset to normal afterwards, so later measurements are not
        // bold.
        if (bothStyles && bold) {
            Surface.Font.Style = EFontStyle::Normal;
            height = std::max(height, Surface.BoxHeight(text, width - indent));
        }
        Surface.Font.Style = EFontStyle::Normal;
        return height;
    };
    for (int row = 0; row < job.RowCount; ++row) {
        const bool hidden = job.HiddenRow(row);
        const int sheetRow = job.FirstRow + row;
        const TCellProps* listed = wykaz ? sheet.FindProps(2, sheetRow) : nullptr;
        // On WYKAZ_NOT, a row whose column-2 cell lacks NoteSel 1 collapses to height 0. The
        // sheet's second- and third-to-last rows are exempt.
        const bool unlisted = wykaz && (!listed || listed->NoteSel != 1) && sheetRow != sheet.Rows() - 2 &&
                              sheetRow != sheet.Rows() - 3;
        int& height = job.RowHeights[static_cast<std::size_t>(row)];
        for (int col = 0; col < job.ColCount; ++col) {
            const TPrintCell& cell = job.At(col, row);
            const int width = job.ColumnWidths[static_cast<std::size_t>(col)];
            // Merged top-left cells are left to the second pass. Covered cells and zero-width
            // columns add nothing.
            if (cell.Covered || !cell.Area.Empty || width <= 0)
                continue;
            // Amount formats 1 and 2 take exactly one line. A non-printable cell still keeps
            // MinRowHeight, while hidden and unlisted rows take 0.
            int h = MinRowHeight;
            if (hidden || unlisted)
                h = 0;
            else if (cell.Props && (cell.Props->CellFormat == 1 || cell.Props->CellFormat == 2))
                h = MinRowHeight;
            else if (cell.Printable)
                h = textHeight(cell, width, true);
            // Heights start at 0, so a row whose cells are all skipped stays 0 after this pass.
            height = std::max(height, h);
        }
    }
    for (int row = 0; row < job.RowCount; ++row) {
        const bool hidden = job.HiddenRow(row);
        int& height = job.RowHeights[static_cast<std::size_t>(row)];
        // The shortfall goes onto the current row, which is the area's top. For example, an area
        // over two rows of 300 whose text needs 900 grows its top row by 300. Hidden rows get no
        // addition.
        for (int col = 0; col < job.ColCount && !hidden; ++col) {
            const TPrintCell& cell = job.At(col, row);
            if (cell.Covered || cell.Area.Empty || job.ColumnWidths[static_cast<std::size_t>(col)] <= 0)
                continue;
            int width = 0;
            for (int c = cell.Area.Left; c <= cell.Area.Right; ++c)
                width += std::max(job.ColumnWidths[static_cast<std::size_t>(c)], 0);
            int areaHeight = 0;
            for (int r = cell.Area.Top; r <= cell.Area.Bottom; ++r)
                areaHeight += job.RowHeights[static_cast<std::size_t>(r)];
            const int needed = cell.Printable ? textHeight(cell, width, false) : 0;
            if (areaHeight < needed)
                height += needed - areaHeight;
        }
        // Visible rows outside WYKAZ_NOT get at least one line. Hidden rows and WYKAZ_NOT rows can
        // stay at 0.
        if (!wykaz && !hidden)
            height = std::max(height, MinRowHeight);
    }
    job.RowsHeight = 0;
    for (const int height : job.RowHeights)
        job.RowsHeight += height;
}

// The title is measured in bold with a leading blank line, plus 50 and half the inset. The comment
// is measured with its localised label. FirstPart and LastPart are the heights that must fit on
// the first and last page when the job is split. FirstPart is the stamp and title plus the first
// EdgeRows rows; LastPart is the last EdgeRows rows plus the comment and signature. For example, a
// stamp of 2500, a title of 600 and two rows of 300 give FirstPart 3700. A job that will not be
// split, or that has fewer than 2 × EdgeRows rows, is one part as tall as the whole.
void TPrintQueue::MeasureBlocks(TGridProperties& job, EPageOrientation orientation) {
    const int available = Surface.AvailableWidth(orientation);
    const int inset = Surface.Inset;
    Surface.Font.Style = EFontStyle::Bold;
    job.TitleHeight =
        Trim(job.Title).empty() ? 0 : Surface.BoxHeight("\r\n" + job.Title, available) + 50 + inset / 2;
    Surface.Font.Style = EFontStyle::Normal;
    job.CommentLabel = Localised(LangID, "Komentarz:", "Remarks:", "Kommentar:");
    job.CommentHeight = Trim(job.Comment).empty()
                            ? 0
                            : Surface.BoxHeight("\r\n" + job.CommentLabel + "\r\n" + job.Comment, available);
    job.TotalHeight =
        job.StampSpace + job.TitleHeight + job.RowsHeight + job.CommentHeight + job.SignatureSpace;
    if (job.Splittable && SplitAllowed && job.RowCount >= 2 * EdgeRows) {
        job.FirstPart = job.StampSpace + job.TitleHeight;
        job.LastPart = job.CommentHeight + job.SignatureSpace;
        for (int row = 0; row < EdgeRows; ++row) {
            job.FirstPart += job.RowHeights[static_cast<std::size_t>(row)];
            job.LastPart += job.RowHeights[static_cast<std::size_t>(job.RowCount - 1 - row)];
        }
    } else {
        job.FirstPart = job.LastPart = job.TotalHeight;
    }
}

// The order is required: rows need the column widths and IndentStep, and blocks need RowsHeight.
void TPrintQueue::Measure(TGridProperties& job, EPageOrientation orientation) {
    MeasureColumns(job, orientation);
    MeasureRows(job);
    MeasureBlocks(job, orientation);
}

// Only the columns are measured here, from BaseFontSize down, one step per pass. The loop stops
// once the stretch column is wider than an amount column or the size reaches 2.
void TPrintQueue::FitWidth(TGridProperties& job) {
    job.FontSize = BaseFontSize;
    while (true) {
        MeasureColumns(job, OrientationFor(job));
        const int stretch = job.StretchColumn < job.ColCount
                                ? job.ColumnWidths[static_cast<std::size_t>(job.StretchColumn)]
                                : 0;
        if (stretch > AmountWidth || job.FontSize <= kMinimumFontSize)
            break;
        --job.FontSize;
    }
    job.WidthFittedSize = job.FontSize;
}

// The first pass fits every job's width. The second pass fits the height of printed jobs that will
// not be split, starting from the width-fitted size, until TotalHeight fits within the page height
// less kTopGap or the size reaches 2. The second pass shows progress only when splitting is off.
// HeightFittedSize is set only for jobs fitted in the second pass.
bool TPrintQueue::FitFontSizes(TProgress& progress) {
    Surface.Clear();
    Surface.CaptionFont = FontName;
    Surface.Font = {FontName, BaseFontSize, EFontStyle::Normal};
    const int count = static_cast<int>(Jobs.size());
    for (int i = 0; i < count; ++i) {
        progress.SetText(0, "Obliczam rozmiary czcionek (" + std::to_string(i + 1) + "/" +
                                std::to_string(count) + ")");
        progress.Step(i);
        if (progress.Cancelled())
            return false;
        FitWidth(Jobs[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < count; ++i) {
        TGridProperties& job = Jobs[static_cast<std::size_t>(i)];
        if (!job.Printed || (SplitAllowed && job.Splittable))
            continue;
        if (!SplitAllowed) {
            progress.SetText(0, "Obliczam rozmiary czcionek (" + std::to_string(i + 1) + "/" +
                                    std::to_string(count) + ")");
            progress.Step(i);
        }
        if (progress.Cancelled())
            return false;
        const EPageOrientation orientation = OrientationFor(job);
        while (true) {
            Measure(job, orientation);
            if (job.TotalHeight <= Surface.AvailableHeight(orientation) - kTopGap ||
                job.FontSize <= kMinimumFontSize)
                break;
            --job.FontSize;
        }
        job.HeightFittedSize = job.FontSize;
    }
    // The smallest size is taken over all jobs, unprinted ones included, and also becomes the new
    // base size.
    if (SameSize && !Jobs.empty()) {
        int smallest = BaseFontSize;
        for (const TGridProperties& job : Jobs)
            smallest = std::min(smallest, job.FontSize);
        for (TGridProperties& job : Jobs)
            job.FontSize = smallest;
        BaseFontSize = smallest;
    }
    return true;
}

// True only when a job asks for an explicit orientation that differs from the surface's current
// one.
bool TPrintQueue::WantsOtherOrientation(const TGridProperties& job) const {
    return (job.Orientation == EJobOrientation::Portrait &&
            Surface.Orientation() == EPageOrientation::Landscape) ||
           (job.Orientation == EJobOrientation::Landscape &&
            Surface.Orientation() == EPageOrientation::Portrait);
}

void TPrintQueue::SetJobOrientation(const TGridProperties& job) {
    if (job.Orientation != EJobOrientation::Page)
        Surface.SetOrientation(OrientationFor(job));
}

// Y carries over from job to job. afterNoteList forces a new page for the first printed job after
// WYKAZ_NOT, even across unprinted jobs in between.
bool TPrintQueue::Render(TProgress& progress) {
    Y = 0;
    const int count = static_cast<int>(Jobs.size());
    int firstPrinted = -1;
    for (int i = 0; i < count && firstPrinted < 0; ++i)
        if (Jobs[static_cast<std::size_t>(i)].Printed)
            firstPrinted = i;
    bool afterNoteList = false;
    for (int i = 0; i < count; ++i) {
        TGridProperties& job = Jobs[static_cast<std::size_t>(i)];
        progress.SetText(0, "Przygotowuję podgląd wydruku (arkusz " + std::to_string(i + 1) + "/" +
                                std::to_string(count) + ")");
        progress.Step(i);
        if (progress.Cancelled())
            return false;
        // True only for the first printed job itself.
        job.FirstPrinted = i <= firstPrinted && job.Printed;
        Y = std::max(Y, kTopGap);
        const bool newPage = job.NewPage || afterNoteList;
        if (!job.Printed) {
            afterNoteList = afterNoteList || IsWykazNot(job);
            continue;
        }
        afterNoteList = IsWykazNot(job);
        const bool first = i == firstPrinted;
        // A page break is made only when something is already on the page. The first printed job
        // reuses the current page.
        if (newPage && Y > kTopGap) {
            if (!first)
                Surface.NewPage();
            Y = kTopGap;
        }
        if (WantsOtherOrientation(job)) {
            // A page that has nothing on it yet takes the orientation without a new page.
            if (!first && Y > kTopGap)
                Surface.NewPage();
            Y = kTopGap;
            SetJobOrientation(job);
        }
        Measure(job, OrientationFor(job));
        // A job is moved to a fresh page when it does not fit below Y, or when its first part does
        // not fit if it will be split. An empty page is kept even when the job overflows it.
        const int bottom = Surface.AvailableHeight() - kTopGap;
        const bool splitting = job.Splittable && SplitAllowed;
        if (Y > kTopGap &&
            ((!splitting && job.TotalHeight + Y > bottom) || (splitting && job.FirstPart + Y > bottom))) {
            Surface.NewPage();
            SetJobOrientation(job);
            Y = kTopGap;
        }
        if (job.StampSpace > 0)
            DrawStampPlace(job);
        if (job.TitleHeight > 0)
            DrawTitle(job, false);
        else if (Y > 0)
            Y += 2 * MinRowHeight;
        const int edge = splitting ? EdgeRows : 0;
        for (int row = 0; row < job.RowCount; ++row) {
            if (progress.Cancelled())
                return false;
            const int height = job.RowHeights[static_cast<std::size_t>(row)];
            const int available = Surface.AvailableHeight();
            // Before the last EdgeRows rows, a break comes before any row that overflows the page.
            // At the first of those rows, the break comes if the whole LastPart does not fit,
            // which keeps the tail, comment and signature together. When the job is not being
            // split, it never breaks here.
            const bool due = splitting && ((row < job.RowCount - edge && height + Y > available) ||
                                           (row == job.RowCount - edge && job.LastPart + Y > available));
            if (due) {
                Surface.NewPage();
                Y = kTopGap;
                SetJobOrientation(job);
                if (!Trim(job.Title).empty())
                    DrawTitle(job, true);
                else
                    Y += kContinuationGap;
                // Repeats the job's first rows, but never more rows than have already been drawn.
                // For example, RepeatedRows 3 at row 2 repeats rows 0 and 1.
                for (int repeated = 0; repeated < std::min(job.RepeatedRows, row); ++repeated)
                    DrawRow(job, repeated);
            }
            DrawRow(job, row);
        }
        if (job.CommentHeight > 0)
            DrawComment(job);
        if (job.SignatureSpace > 0) {
            DrawSignatureBlock(job);
            // Setting Y to the page height makes the next printed job fail its fit test and start
            // a new page.
            Y = Surface.AvailableHeight();
        }
    }
    // With no printed job, the empty last page is dropped.
    if (firstPrinted < 0)
        Surface.DropEmptyLastPage();
    return true;
}

bool TPrintQueue::Layout(TProgress& progress) {
    // Render runs only when the font fitting was not cancelled.
    return FitFontSizes(progress) && Render(progress);
}

void TPrintQueue::DrawRow(const TGridProperties& job, int row) {
    const int height = job.RowHeights[static_cast<std::size_t>(row)];
    // A zero-height row draws nothing, not even a page-break marker.
    if (height == 0)
        return;
    const int inset = Surface.Inset;
    // Sheet rows 1 to 3 print the plain text.
    const bool heading = job.FirstRow + row <= 3;
    for (int col = 0; col < job.ColCount; ++col) {
        const int width = job.ColumnWidths[static_cast<std::size_t>(col)];
        if (width <= 0)
            continue;
        const TPrintCell& cell = job.At(col, row);
        std::string text = cell.Printable ? (heading ? cell.PlainText : cell.Text) : std::string();
        // The marker is tested before the Covered check. It starts a page at Y 0, skips the rest
        // of the row, and leaves Y unadvanced by the row.
        if (text == "<<newpage>>") {
            Surface.NewPage();
            SetJobOrientation(job);
            Y = 0;
            return;
        }
        if (cell.Covered)
            continue;
        // Cells without properties are drawn with the default properties.
        const TCellProps& props = cell.Props ? *cell.Props : DefaultCellProps();
        int left = job.ColumnPositions[static_cast<std::size_t>(col)];
        int right = left + width;
        int bottom = Y + height;
        TMergeRange edges{job.FirstCol + col, job.FirstRow + row, job.FirstCol + col, job.FirstRow + row,
                          false};
        // A merged area's box spans all its columns and rows from the current Y. The edges switch
        // to sheet coordinates for the border lookups.
        if (!cell.Area.Empty) {
            left = job.ColumnPositions[static_cast<std::size_t>(cell.Area.Left)];
            right = left;
            for (int c = cell.Area.Left; c <= cell.Area.Right; ++c)
                right += std::max(job.ColumnWidths[static_cast<std::size_t>(c)], 0);
            bottom = Y;
            for (int r = cell.Area.Top; r <= cell.Area.Bottom; ++r)
                bottom += job.RowHeights[static_cast<std::size_t>(r)];
            edges = {job.FirstCol + cell.Area.Left, job.FirstRow + cell.Area.Top,
                     job.FirstCol + cell.Area.Right, job.FirstRow + cell.Area.Bottom, false};
        }
        EAlignment horizontal = props.Alignment;
        EVerticalAlignment vertical = EVerticalAlignment::Top;
        // Formats 1 and 3 align right and bottom, and format 2 aligns to the centre both ways.
        if (props.CellFormat == 1 || props.CellFormat == 3) {
            horizontal = EAlignment::Right;
            vertical = EVerticalAlignment::Bottom;
        } else if (props.CellFormat == 2) {
            horizontal = EAlignment::Centre;
            vertical = EVerticalAlignment::Centre;
        }
        // An amount marked not to be printed stays empty instead of becoming a zero.
        if (cell.Printable && (props.CellFormat == 1 || props.CellFormat == 2))
            text = PrintedAmount(text, props.CellFormat, Amounts);
        // Ratio sheets centre every cell vertically and rule the first column under each fifth job
        // row, that is rows 4, 9 and so on.
        if (job.RatioSheet)
            vertical = EVerticalAlignment::Centre;
        int textLeft = left;
        std::string numbering;
        // The numbering is drawn right-aligned inside the indent, and the text starts after it.
        if (props.Indent > 0) {
            textLeft = left + props.Indent * IndentStep;
            TNumberedText split = SplitNumbering(text);
            numbering = std::move(split.Numbering);
            text = std::move(split.Text);
        }
        const TSheet& sheet = *job.Sheet;
        // Each side is drawn when AreaBorder reports a positive width for that side of the cell or
        // area.
        if (AreaBorder(sheet, edges, &TCellProps::Left).Width > 0)
            Surface.Line(left, Y, left, bottom);
        if (AreaBorder(sheet, edges, &TCellProps::Right).Width > 0)
            Surface.Line(right, Y, right, bottom);
        if (AreaBorder(sheet, edges, &TCellProps::Top).Width > 0)
            Surface.Line(left, Y, right, Y);
        if (AreaBorder(sheet, edges, &TCellProps::Bottom).Width > 0 ||
            (job.RatioSheet && col == 0 && row % 5 == 4))
            Surface.Line(left, bottom, right, bottom);
        // Save and Restore keep the style change inside this cell.
        Surface.Save();
        Surface.Font.Style = props.Bold ? EFontStyle::Bold : EFontStyle::Normal;
        if (!numbering.empty())
            Surface.TextBox(numbering, EAlignment::Right, EVerticalAlignment::Top, left, Y - inset / 2,
                            textLeft, bottom);
        if (!text.empty())
            Surface.TextBox(text, horizontal, vertical, textLeft, Y - inset / 2, right, bottom);
        Surface.Restore();
    }
    Y += height;
}

// A continuation title is set in italic with a localised suffix and aligned to the bottom. A first
// title is set in bold with the same leading blank line that MeasureBlocks measured. Both span the
// full width from Y + 1, and Y advances by TitleHeight + 1.
void TPrintQueue::DrawTitle(const TGridProperties& job, bool continuation) {
    Surface.Save();
    Surface.Font.Style = continuation ? EFontStyle::Italic : EFontStyle::Bold;
    const std::string text =
        continuation
            ? job.Title + Localised(LangID, " - ciąg dalszy z poprzedniej strony",
                                    " - continuation from previous page", " - die Fortsetzung der Vorseite")
            : "\r\n" + job.Title;
    Surface.TextBox(text, EAlignment::Left,
                    continuation ? EVerticalAlignment::Bottom : EVerticalAlignment::Top, 0, Y + 1,
                    Surface.AvailableWidth(), Y + 1 + job.TitleHeight);
    Y += job.TitleHeight + 1;
    Surface.Restore();
}

// Draws the label and comment as measured in MeasureBlocks and advances Y by CommentHeight + 1.
void TPrintQueue::DrawComment(const TGridProperties& job) {
    Surface.Save();
    Surface.Font.Style = EFontStyle::Normal;
    Surface.TextBox("\r\n" + job.CommentLabel + "\r\n" + job.Comment, EAlignment::Left,
                    EVerticalAlignment::Top, 0, Y + 1, Surface.AvailableWidth(), Y + 1 + job.CommentHeight);
    Y += job.CommentHeight + 1;
    Surface.Restore();
}

void TPrintQueue::DrawStampPlace(const TGridProperties& job) {
    // With the stamp place turned off, nothing is drawn and Y is not advanced.
    if (!StampPlace)
        return;
    // The box height is the stamp space less the top margin, and at least 500. For example, 2500
    // with a margin of 1000 gives 1500, and the large stamp place raises that to 2500.
    int x = std::max(job.StampSpace - Surface.TopMargin(), 500);
    Surface.Save();
    Surface.Font.Size = kSmallFontSize;
    Surface.Font.Style = EFontStyle::Normal;
    // The dotted line is about 6000 wide in small type. The box is placed at the top of the area
    // rather than at Y.
    const std::string dots = Dots(6000 / std::max(Surface.TextWidth("."), 1));
    const int dotsWidth = Surface.TextWidth(dots);
    const std::string text =
        dots + "\r\n" + Localised(LangID, "(pieczątka jednostki)", "(entity stamp)", "") + "\r\n ";
    if (LargeStampPlace && x > 1000)
        x += 1000;
    // The box holds the dotted line on one line inside its inset.
    Surface.TextBox(text, EAlignment::Centre, EVerticalAlignment::Bottom, 0, 0, dotsWidth + 2 * Surface.Inset,
                    x);
    Y += x;
    Surface.Restore();
}

// The first band holds "prepared", the town dots, "on" and the date dots. The town and date are
// raised 0.2 of a line above their dots, with captions below. The second band puts the bookkeeper
// on the left, L wide, and the signatories on the right, max(S, L) wide. Y itself is not advanced
// here; Render sets it.
void TPrintQueue::DrawSignatureBlock(const TGridProperties& job) {
    const int G = job.SignatureSpace;
    const int available = Surface.AvailableHeight();
    const int A = Surface.AvailableWidth();
    Surface.Save();
    const TPrintFont jobFont{FontName, job.FontSize, EFontStyle::Normal};
    const TPrintFont smallFont{FontName, std::min(kSmallFontSize, job.FontSize), EFontStyle::Normal};
    const auto inJobFont = [&] { Surface.Font = jobFont; };
    const auto inSmallFont = [&] { Surface.Font = smallFont; };

    inJobFont();
    // The town and date boxes are at least 3000 wide, or their text plus 1000 if wider, and the
    // town box is also at least its small caption. The 100 added after the dots are counted leaves
    // the dotted lines slightly narrower than their boxes.
    int T = std::max(Surface.TextWidth(Signature.Town) + 1000, 3000);
    int D = std::max(Surface.TextWidth(Signature.Date) + 1000, 3000);
    inSmallFont();
    T = std::max(T, Surface.TextWidth(".  (miejscowosc)  ."));
    const int S = std::max(Surface.TextWidth("(nazwisko i imie, podpis kierownika jednostki") + 1000, 5000);
    int s1 = Surface.TextWidth("Sporządzono ");
    int s2 = Surface.TextWidth("dnia ");
    const int h = Surface.TextHeight();
    const int d = std::max(Surface.TextWidth("."), 1);
    const std::string townDots = Dots(T / d);
    const std::string dateDots = Dots(D / d);
    T += 100;
    D += 100;
    s1 += 100;
    s2 += 100;

    // Past two thirds of the page, the block is anchored to the page bottom. For example, with a
    // 27000 page, G 2500 and Y 20000 (above 18000), Y1 is 24500 and B1 is 25750.
    const int Y1 = Y > available * 2 / 3 ? available - G : Y;
    const int B1 = Y1 + G / 2;
    Surface.TextBox(Localised(LangID, "Sporządzono", "Prepared", "Angefertigt"), EAlignment::Left,
                    EVerticalAlignment::Bottom, 0, Y1, s1, B1);
    Surface.TextBox(townDots, EAlignment::Centre, EVerticalAlignment::Bottom, s1, Y1, s1 + T, B1);
    Surface.TextBox("dnia", EAlignment::Left, EVerticalAlignment::Bottom, s1 + T, Y1, s1 + T + s2, B1);
    Surface.TextBox(dateDots, EAlignment::Centre, EVerticalAlignment::Bottom, s1 + T + s2, Y1,
                    s1 + T + s2 + D, B1);
    const int raised = B1 - Round(0.2 * h);
    inJobFont();
    Surface.TextBox(Signature.Town, EAlignment::Centre, EVerticalAlignment::Bottom, s1, Y1, s1 + T, raised);
    Surface.TextBox(Signature.Date, EAlignment::Centre, EVerticalAlignment::Bottom, s1 + T + s2, Y1,
                    s1 + T + s2 + D, raised);
    inSmallFont();
    Surface.TextBox(Localised(LangID, "(miejscowość)", "(place)", "(der Ort)"), EAlignment::Centre,
                    EVerticalAlignment::Top, s1, raised, s1 + T, B1 + Round(1.5 * h));
    Surface.TextBox(Localised(LangID, "(data)", "(date)", "(das Datum)"), EAlignment::Centre,
                    EVerticalAlignment::Top, s1 + T + s2, raised, s1 + T + s2 + D, B1 + Round(1.5 * h));

    const int Y2 = B1;
    const int B2 = Y2 + G / 2;
    const int L = s1 + T + s2 + D;
    // A dotted line fills its box inside the inset, so that it never wraps.
    const int inset2 = 2 * Surface.Inset;
    Surface.TextBox(Dots((L - inset2) / d), EAlignment::Centre, EVerticalAlignment::Bottom, 0, Y2, L, B2 - h);
    Surface.TextBox(Signature.BookkeeperCaption, EAlignment::Centre, EVerticalAlignment::Top, 0,
                    B2 - Round(1.2 * h), L, B2 + 2 * h);
    inJobFont();
    Surface.TextBox(Signature.Bookkeeper, EAlignment::Centre, EVerticalAlignment::Bottom, 0, Y2, L,
                    B2 - Round(1.2 * h));

    const int R = std::max(S, L);
    inSmallFont();
    Surface.TextBox(Dots((R - inset2) / d), EAlignment::Centre, EVerticalAlignment::Bottom, A - R, Y2, A,
                    B2 - h);
    Surface.TextBox(Signature.SignatoriesCaption, EAlignment::Centre, EVerticalAlignment::Bottom, A - R, Y2,
                    A, B2);
    inJobFont();
    // The box reaches up to five lines above the band and is bottom-aligned, so a list of several
    // names grows upward, above the caption.
    Surface.TextBox(Signature.Signatories + "\r\n", EAlignment::Left, EVerticalAlignment::Bottom, A - R,
                    Y2 - 5 * h, A, B2 - Round(1.2 * h));
    Surface.Restore();
}

} // namespace bilvor
