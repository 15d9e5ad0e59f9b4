#include "editor/output/ui/PrintPreviewDialog.h"
#include "editor/document/DocumentReader.h"

#include "FakePorts.h"
#include "TempFolder.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <filesystem>

namespace bilvor {
namespace {

const std::string kData = BILVOR_SOURCE_DIR "/data";

struct TPreview {
    TWorkbook Book;
    TScriptedPrompts Prompts;
    TRecordingShell Shell;
    std::unique_ptr<TPrintPreviewDialog> Dialog;

    explicit TPreview(const std::string& example = "przyklad1.spfg1", const std::string& kind = "1") {
        EXPECT_TRUE(LoadDocumentFile(kData + "/examples/" + example, Book).Ok());
        PrepareLoadedWorkbook(Book, kind);
        Dialog = std::make_unique<TPrintPreviewDialog>(Book, Prompts, Shell, false);
        std::string error;
        EXPECT_TRUE(Dialog->Prepare(kData, error)) << error;
        Dialog->Regenerate();
    }
    std::vector<std::string> Captions(int page) {
        std::vector<std::string> texts;
        for (const TTextOp& text : Dialog->Surface().CaptionTexts(page))
            texts.push_back(text.Text);
        return texts;
    }
};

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
    const TPrintPage* pages = dialog.Surface().Pages().data();
    EXPECT_EQ(preview.Captions(0).back(), "Strona 1");
    dialog.StartPageSpin()->setValue(5);
    EXPECT_EQ(preview.Captions(0).back(), "Strona 5");
    EXPECT_EQ(preview.Captions(1).back(), "Strona 6");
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
    for (TGridProperties& job : dialog.Queue().Jobs)
        job.Printed = job.Sheet->Name == "Pasywa";
    dialog.Regenerate();
    ASSERT_EQ(dialog.Surface().PageCount(), 2);
    EXPECT_EQ(dialog.CurrentPage(), 1);
}

TEST(PrintPreviewDialog, OptionsWaitForTheButtonWhenRegeneratingIsOff) {
    TPreview preview;
    TPrintPreviewDialog& dialog = *preview.Dialog;
    EXPECT_FALSE(dialog.RegenerateButton()->isEnabled());
    dialog.AutoRegenerateBox()->setChecked(false);
    EXPECT_TRUE(dialog.RegenerateButton()->isEnabled());
    const int pages = dialog.Surface().PageCount();
    dialog.SplitBox()->setChecked(false); // each sheet on its own pages, shrunk to fit
    EXPECT_EQ(dialog.Surface().PageCount(), pages);
    dialog.RegenerateButton()->click();
    EXPECT_NE(dialog.Surface().PageCount(), pages);
}

TEST(PrintPreviewDialog, PdfIsWrittenWhereTheUserSaysAndOpened) {
    TPreview preview("przyklad4.spfg4", "4");
    TTempFolder folder;
    const std::string path = folder.Path("bilans.pdf");
    preview.Prompts.Files.push_back(path);
    preview.Dialog->SaveAsPdf();
    ASSERT_EQ(preview.Prompts.Log.size(), 1u);
    EXPECT_EQ(preview.Prompts.Log[0].Dialog.Filter, "Plik w formacie PDF|*.pdf");
    EXPECT_EQ(preview.Prompts.Log[0].Dialog.DefaultExtension, "pdf");
    EXPECT_TRUE(std::filesystem::file_size(path) > 1000);
    EXPECT_EQ(preview.Shell.Opened, (std::vector<std::string>{path}));

    preview.Prompts.Files.push_back(std::nullopt); // cancelled: nothing written, nothing opened
    preview.Dialog->SaveAsPdf();
    EXPECT_EQ(preview.Shell.Opened.size(), 1u);
}

} // namespace
} // namespace bilvor
