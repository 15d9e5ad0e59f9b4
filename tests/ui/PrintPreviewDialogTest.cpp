/*
 * Exercises the print preview dialog and the column width dialog through their widgets, with
 * scripted prompts and a recording shell answering for the user and the system. Each preview test
 * builds a TPreview, which loads an example workbook, prepares it for its kind, constructs the
 * dialog, calls Prepare and then Regenerate, so the surface already holds laid-out pages when the
 * test begins. Tests then change controls and check both the dialog's state and the options
 * written back into the workbook's print options or the page setup. The last test drives the
 * column width dialog against a small sheet built in code.
 */
#include "editor/output/ui/PrintPreviewDialog.h"
#include "editor/document/DocumentReader.h"
#include "editor/output/ui/ColumnWidthDialog.h"

#include "FakePorts.h"
#include "TempFolder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <filesystem>

namespace bilvor {
namespace {

// Both the example files and the data folder handed to Prepare live under this folder, fixed at
// build time by BILVOR_SOURCE_DIR.
const std::string kData = BILVOR_SOURCE_DIR "/data";

// Book, Prompts, Shell and Setup are declared before Dialog, so they are built before it is
// constructed with them and destroyed after it.
struct TPreview {
    TWorkbook Book;
    TScriptedPrompts Prompts;
    TRecordingShell Shell;
    TPageSetup Setup;
    std::unique_ptr<TPrintPreviewDialog> Dialog;

    // The defaults load the kind-1 example; tests on another example must pass its kind too, as
    // the kind-4 tests do.
    explicit TPreview(const std::string& example = "przyklad1.spfg1", const std::string& kind = "1") {
        // A failed load is reported but construction carries on, so later checks in the test may
        // fail as well.
        EXPECT_TRUE(LoadDocumentFile(kData + "/examples/" + example, Book).Ok());
        PrepareLoadedWorkbook(Book, kind);
        Dialog = std::make_unique<TPrintPreviewDialog>(Book, Prompts, Shell, false, Setup);
        std::string error;
        // Prepare reports its reason through error, which is streamed so a failure explains
        // itself.
        EXPECT_TRUE(Dialog->Prepare(kData, true, error)) << error;
        Dialog->Regenerate();
    }
    // Returns the caption texts of one page in drawing order; the tests read the last one as the
    // page-number footer.
    std::vector<std::string> Captions(int page) {
        std::vector<std::string> texts;
        for (const TTextOp& text : Dialog->Surface().CaptionTexts(page))
            texts.push_back(text.Text);
        return texts;
    }
};

// Unchecking the split box disables both edge row controls, clears PrDziel in the workbook's print
// options and marks the options changed; checking it enables them again.
TEST(PrintPreviewDialog, SplittingControlsTheEdgeRowControls) {
    TPreview preview;
    TPrintPreviewDialog& dialog = *preview.Dialog;
    EXPECT_TRUE(dialog.EdgeRowsBox()->isEnabled());
    dialog.SplitBox()->setChecked(false);
    EXPECT_FALSE(dialog.EdgeRowsBox()->isEnabled());
    EXPECT_FALSE(dialog.EdgeRowsSpin()->isEnabled());
    EXPECT_FALSE(preview.Book.PrintOptions.PrDziel);
    EXPECT_TRUE(dialog.OptionsChanged());
    dialog.SplitBox()->setChecked(true);
    EXPECT_TRUE(dialog.EdgeRowsBox()->isEnabled());
    EXPECT_TRUE(dialog.EdgeRowsSpin()->isEnabled());
}

TEST(PrintPreviewDialog, StartPageNumberChangesTheFooterWithoutANewLayout) {
    TPreview preview;
    TPrintPreviewDialog& dialog = *preview.Dialog;
    // The address of the page storage is kept so the test can tell whether a new layout replaced
    // the pages.
    const TPrintPage* pages = dialog.Surface().Pages().data();
    EXPECT_EQ(preview.Captions(0).back(), "Strona 1");
    dialog.StartPageSpin()->setValue(5);
    EXPECT_EQ(preview.Captions(0).back(), "Strona 5");
    EXPECT_EQ(preview.Captions(1).back(), "Strona 6");
    // The same storage after the change shows the start number was applied to the footers without
    // laying the pages out again: page 0 reads 5 and page 1 reads 6.
    EXPECT_EQ(dialog.Surface().Pages().data(), pages);
    EXPECT_EQ(preview.Book.PrintOptions.PrPoczStr, 5);
}

TEST(PrintPreviewDialog, RegenerationKeepsThePageShownOrTheLastOne) {
    TPreview preview;
    TPrintPreviewDialog& dialog = *preview.Dialog;
    ASSERT_GT(dialog.Surface().PageCount(), 4);
    dialog.ShowPage(3);
    dialog.Regenerate();
    EXPECT_EQ(dialog.CurrentPage(), 3);
    // Leaves only the job for the "Pasywa" sheet printed, so the next layout has just two pages
    // and the shown page 3 no longer exists.
    for (TGridProperties& job : dialog.Queue().Jobs)
        job.Printed = job.Sheet->Name == "Pasywa";
    dialog.Regenerate();
    ASSERT_EQ(dialog.Surface().PageCount(), 2);
    // With pages 0 and 1 left, the shown page falls back to the last one, index 1.
    EXPECT_EQ(dialog.CurrentPage(), 1);
}

TEST(PrintPreviewDialog, OptionsWaitForTheButtonWhenRegeneratingIsOff) {
    TPreview preview;
    TPrintPreviewDialog& dialog = *preview.Dialog;
    // While automatic regeneration is on, the button is disabled because every change lays the
    // pages out at once.
    EXPECT_FALSE(dialog.RegenerateButton()->isEnabled());
    dialog.AutoRegenerateBox()->setChecked(false);
    EXPECT_TRUE(dialog.RegenerateButton()->isEnabled());
    const int pages = dialog.Surface().PageCount();
    dialog.SplitBox()->setChecked(false); // each sheet on its own pages, shrunk to fit
    // The count is unchanged because nothing is laid out until the button is clicked.
    EXPECT_EQ(dialog.Surface().PageCount(), pages);
    dialog.RegenerateButton()->click();
    EXPECT_NE(dialog.Surface().PageCount(), pages);
}

TEST(PrintPreviewDialog, PdfIsWrittenWhereTheUserSaysAndOpened) {
    TPreview preview("przyklad4.spfg4", "4");
    TTempFolder folder;
    const std::string path = folder.Path("bilans.pdf");
    // The scripted prompts answer the next file dialog with this path.
    preview.Prompts.Files.push_back(path);
    preview.Dialog->SaveAsPdf();
    ASSERT_EQ(preview.Prompts.Log.size(), 1u);
    EXPECT_EQ(preview.Prompts.Log[0].Dialog.Filter, "Plik w formacie PDF|*.pdf");
    EXPECT_EQ(preview.Prompts.Log[0].Dialog.DefaultExtension, "pdf");
    // More than 1000 bytes shows that page content was written, not just an empty file.
    EXPECT_TRUE(std::filesystem::file_size(path) > 1000);
    EXPECT_EQ(preview.Shell.Opened, (std::vector<std::string>{path}));

    preview.Prompts.Files.push_back(std::nullopt); // cancelled: nothing written, nothing opened
    preview.Dialog->SaveAsPdf();
    // A cancelled dialog adds no second entry to the shell's opened list.
    EXPECT_EQ(preview.Shell.Opened.size(), 1u);
}

TEST(PrintPreviewDialog, PaperOrientationAndLpiLayThePagesOutAnew) {
    TPreview preview;
    TPrintPreviewDialog& dialog = *preview.Dialog;
    const int pages = dialog.Surface().PageCount();
    EXPECT_EQ(dialog.PaperBox()->currentText(), "A4");
    dialog.PaperBox()->setCurrentText("A3");
    // 29700 by 42000 is A3's 297 by 420 mm, so the surface measures paper in hundredths of a
    // millimetre.
    EXPECT_EQ(dialog.Surface().PaperWidth, 29700);
    EXPECT_EQ(dialog.Surface().PaperHeight, 42000);
    EXPECT_EQ(preview.Setup.Paper, "A3");
    // Larger paper holds at least as much per page, so the page count can only stay or fall.
    EXPECT_LE(dialog.Surface().PageCount(), pages);

    // The picture turns the pages of the sheets that do not set their own orientation.
    dialog.Queue().Jobs.front().Orientation = EJobOrientation::Page;
    // Button 1 is landscape and button 0 portrait; only the jobs set to follow the page take the
    // new orientation.
    dialog.OrientationButtons()->button(1)->click();
    EXPECT_EQ(preview.Setup.Orientation, EPageOrientation::Landscape);
    EXPECT_EQ(dialog.Surface().Pages().front().Orientation, EPageOrientation::Landscape);
    // A job with its own portrait setting keeps it after a new layout even though the setup is
    // landscape.
    dialog.Queue().Jobs.front().Orientation = EJobOrientation::Portrait;
    dialog.Regenerate();
    EXPECT_EQ(dialog.Surface().Pages().front().Orientation, EPageOrientation::Portrait);

    dialog.PaperBox()->setCurrentText("A4");
    dialog.OrientationButtons()->button(0)->click();
    // Back on A4 portrait, raising the Lpi value to 192 fits more rows on each page, giving fewer
    // pages than at the start.
    dialog.LpiSpin()->setValue(192);
    EXPECT_EQ(preview.Setup.Lpi, 192);
    EXPECT_LT(dialog.Surface().PageCount(), pages);
}

TEST(PrintPreviewDialog, DeletedPageLeavesThePreviewUntilTheNextLayout) {
    TPreview preview;
    TPrintPreviewDialog& dialog = *preview.Dialog;
    const int pages = dialog.Surface().PageCount();
    ASSERT_GT(pages, 3);
    dialog.ShowPage(pages - 1);
    // Deleting the last page moves the current page to the new last one, and the next Regenerate
    // brings the deleted page back.
    dialog.DeleteCurrentPage();
    EXPECT_EQ(dialog.Surface().PageCount(), pages - 1);
    EXPECT_EQ(dialog.CurrentPage(), pages - 2);
    dialog.Regenerate();
    EXPECT_EQ(dialog.Surface().PageCount(), pages);
}

TEST(PrintPreviewDialog, PrinterMarginsAreDrawnInRedWhileTheyAreShown) {
    TPreview preview("przyklad4.spfg4", "4");
    TPrintPreviewDialog& dialog = *preview.Dialog;
    // Puts each printer margin 3000 units in from its paper edge.
    dialog.Surface().PrinterMargins = {3000, 3000, 3000, 3000};
    const auto redAt = [&](bool shown) {
        preview.Book.PrintOptions.PrPokazMarginesyDrukarki = shown;
        // No Regenerate is called, so the picture reflects the option as read when the page is
        // painted.
        const QImage page = dialog.PageView()->grab().toImage();
        // Converts paper units to pixels; if the grab were 840 pixels wide on paper 21000 wide,
        // the scale is 0.04 and the left margin falls at pixel 120.
        const double scale = static_cast<double>(page.width()) / dialog.Surface().PaperWidth;
        const int x = static_cast<int>(3000 * scale);
        int red = 0;
        // Samples three pixel columns around the margin line over 20 rows starting a third of the
        // way down, counting strongly red pixels.
        for (int dx = -1; dx <= 1; ++dx)
            for (int y = page.height() / 3; y < page.height() / 3 + 20; ++y) {
                const QColor colour = page.pixelColor(x + dx, y);
                red += colour.red() > 200 && colour.green() < 100 && colour.blue() < 100;
            }
        return red;
    };
    EXPECT_GT(redAt(true), 0);
    EXPECT_EQ(redAt(false), 0);
}

// Column 2 is B; a refused choice shows a message and leaves the kind as it was, while an allowed
// one changes it without a message.
TEST(ColumnWidthDialog, OnlyColumnBStretchesAndARefusedChoiceGoesBack) {
    TWorkbook book;
    TSheet& sheet = book.AddSheet("nota_01");
    sheet.SetColumns(6);
    sheet.SetRows(6);
    // Props takes the column first and the row second.
    sheet.Props(2, 1).ColType = 't';
    sheet.Props(3, 1).ColType = '#';
    TScriptedPrompts prompts;
    TColumnWidthDialog columnB(sheet, 2, prompts);
    EXPECT_EQ(columnB.windowTitle(), "Szerokość kolumny na wydruku");
    EXPECT_EQ(columnB.Kind(), 't');
    columnB.Choices()->button(1)->click();
    ASSERT_EQ(prompts.Log.size(), 1u);
    EXPECT_EQ(prompts.Log[0].Text, "Kolumna B musi mieć szerokość zmienną");
    EXPECT_EQ(columnB.Kind(), 't');

    TColumnWidthDialog columnC(sheet, 3, prompts);
    EXPECT_EQ(columnC.Kind(), '#');
    // Button 0 is the variable width choice, which only column B may take.
    columnC.Choices()->button(0)->click();
    ASSERT_EQ(prompts.Log.size(), 2u);
    EXPECT_EQ(prompts.Log[1].Text, "Kolumna inna niż B nie może mieć szerokości zmiennej");
    EXPECT_EQ(columnC.Kind(), '#');
    columnC.Choices()->button(2)->click();
    EXPECT_EQ(columnC.Kind(), 'n');
    EXPECT_EQ(prompts.Log.size(), 2u);
}

} // namespace
} // namespace bilvor
