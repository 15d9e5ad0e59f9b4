#pragma once

#include "editor/base/TProgress.h"
#include "editor/document/Workbook.h"
#include "editor/output/DrawingSurface.h"
#include "editor/output/PrintAmounts.h"
#include "editor/output/PrintJob.h"

#include <string>
#include <vector>

namespace bilvor {

// Who prepared and who signs the statement: the texts of the signature block.
struct TSignatureTexts {
    std::string Town;
    std::string Date; // "dd.mm.yyyy"
    std::string Bookkeeper;
    std::string Signatories; // one person a line
    std::string SignatoriesCaption;
    std::string BookkeeperCaption;
};

TSignatureTexts SignatureTextsOf(const GeneralData& general);

// The layout engine: fits a font size to every print job and draws the jobs one after another onto
// the pages of a drawing surface.
class TPrintQueue {
public:
    explicit TPrintQueue(TDrawingSurface& surface) : Surface(surface) {}

    // Settings of a layout pass.
    int EdgeRows = 3;
    bool SplitAllowed = true;
    bool NoteNumberColumn = true;
    int BaseFontSize = 10;
    std::string FontName = "Arial";
    bool SameSize = false;
    bool StampPlace = false;      // "drukuj miejsce na pieczątkę"
    bool LargeStampPlace = false; // "więcej miejsca na pieczątkę"
    TAmountPrinting Amounts;
    int LangID = 0;
    TSignatureTexts Signature;

    std::vector<TGridProperties> Jobs;
    int Y = 0;

    // Takes the layout settings from the stored print options.
    void ApplyOptions(const TPrintOptions& options, bool withGrosze);

    // Fits the font sizes, then draws every printed job. False when the progress was cancelled; the
    // pages are then incomplete.
    bool Layout(TProgress& progress);
    // The two halves of a layout pass.
    bool FitFontSizes(TProgress& progress);
    bool Render(TProgress& progress);

    // Measures of a job at its current font size, laid out for the orientation.
    void Measure(TGridProperties& job, EPageOrientation orientation);

    int AmountWidth = 0;
    int NoteNumberWidth = 0;
    int IndentStep = 0;
    int MinRowHeight = 0;

private:
    EPageOrientation OrientationFor(const TGridProperties& job) const;
    void MeasureColumns(TGridProperties& job, EPageOrientation orientation);
    void MeasureRows(TGridProperties& job);
    void MeasureBlocks(TGridProperties& job, EPageOrientation orientation);
    void FitWidth(TGridProperties& job);
    bool WantsOtherOrientation(const TGridProperties& job) const;
    void SetJobOrientation(const TGridProperties& job);
    void DrawRow(const TGridProperties& job, int row);
    void DrawTitle(const TGridProperties& job, bool continuation);
    void DrawComment(const TGridProperties& job);
    void DrawStampPlace(const TGridProperties& job);
    void DrawSignatureBlock(const TGridProperties& job);
    int MinimumFontSize() const;

    TDrawingSurface& Surface;
};

// Header (company name) and footer (page number from startPage) of the pages, in the print font.
void SetPageCaptions(TDrawingSurface& surface, const TWorkbook& workbook, const TPrintOptions& options);

} // namespace bilvor
