#pragma once

#include "editor/base/TPrompts.h"
#include "editor/base/TShell.h"
#include "editor/document/Workbook.h"
#include "editor/output/DrawingSurface.h"
#include "editor/output/PrintQueue.h"
#include "editor/output/ui/QtFontMetrics.h"

#include <QDialog>

#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QPrinter;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;

namespace bilvor {

class TPageView;

// The dialog "Drukowanie": the laid-out pages, the print options of the document, printing and
// writing the pages as a PDF file. The options are the document's: every change is written into its
// print options (OptionsChanged tells the caller to mark the document changed).
class TPrintPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // showAmountUnits: the command was given with Shift and Ctrl held, which shows the options of
    // amounts in whole złoty and in thousands. pageSetup: paper, orientation, lpi and the choice of
    // margins, kept by the caller from one print command to the next.
    TPrintPreviewDialog(TWorkbook& workbook, TPrompts& prompts, TShell& shell, bool showAmountUnits,
                        TPageSetup& pageSetup, QWidget* parent = nullptr);
    ~TPrintPreviewDialog() override;

    // Builds the print jobs from the print-range table of the program's folder; false, with the
    // reason in error, when the table cannot be read. noteNumberColumn: "Drukuj kolumnę z numerami
    // not" of the settings.
    bool Prepare(const std::string& programFolder, bool noteNumberColumn, std::string& error);
    // Prepares the printout of one whole sheet instead (the readable version of the XML): the tabs
    // "Treść", "Czcionka" and "Układ" hidden, splitting between pages allowed, no header.
    void PrepareSheet(const TSheet& sheet);

    // A layout pass with the options as the controls show them. The page shown stays the same, or
    // becomes the last one when there are fewer pages now.
    void Regenerate();
    // Writes the pages to a PDF file chosen by the user, then opens it with the default application.
    void SaveAsPdf();
    void Print();
    void ChooseSheets();
    // "Usuń stronę": the page shown leaves the preview, the printout and the PDF until the next
    // layout.
    void DeleteCurrentPage();

    TDrawingSurface& Surface() { return *PageSurface; }
    TPrintQueue& Queue() { return *Layout; }
    int CurrentPage() const { return Current; }
    void ShowPage(int page);
    double Zoom() const { return ZoomFactor; }
    bool OptionsChanged() const { return Changed; }
    QTabWidget* OptionTabs() const { return Tabs; }

    // Controls, named for tests.
    QCheckBox* SplitBox() const { return SplitCheck; }
    QCheckBox* EdgeRowsBox() const { return EdgeRowsCheck; }
    QSpinBox* EdgeRowsSpin() const { return EdgeRowsNumber; }
    QSpinBox* StartPageSpin() const { return StartPage; }
    QCheckBox* AutoRegenerateBox() const { return AutoRegenerate; }
    QPushButton* RegenerateButton() const { return RegenerateNow; }
    QComboBox* PaperBox() const { return PaperList; }
    QSpinBox* LpiSpin() const { return LpiNumber; }
    // The orientation picture: button 0 upright, 1 turned.
    QButtonGroup* OrientationButtons() const { return OrientationGroup; }
    QWidget* PageView() const;

private:
    QWidget* BuildContentTab(bool showAmountUnits);
    QWidget* BuildFontTab();
    QWidget* BuildLayoutTab();
    QWidget* BuildPrinterTab();
    QWidget* BuildPreviewPanel();
    void LoadControls();
    // The controls into the document's options; then a new layout when regenerating is on.
    void OptionsEdited(bool needsLayout);
    void UpdateEnabled();
    void UpdateCaptions();
    void SetZoom(double zoom);
    void FitZoom(bool width, bool height);
    void MarginsDialog();
    void PrinterSetup();
    void PaperChosen();
    // The page settings into the surface, with the printer's margins for the paper.
    void ApplyPage();
    void RefreshThumbnails();

    TWorkbook& Book;
    TPrompts& Prompts;
    TShell& Shell;
    TQtFontMetrics Metrics;
    std::unique_ptr<TDrawingSurface> PageSurface;
    std::unique_ptr<TPrintQueue> Layout;
    int Current = 0;
    double ZoomFactor = 0.65;
    bool Changed = false;
    bool Loading = false;
    bool SendAllAtOnce = true;
    bool SheetOnly = false;
    TPageSetup& Setup;
    std::unique_ptr<QPrinter> Printer;

    QTabWidget* Tabs = nullptr;
    QCheckBox* PageNumbers = nullptr;
    QSpinBox* StartPage = nullptr;
    QLabel* StartPageLabel = nullptr;
    QCheckBox* CompanyName = nullptr;
    QCheckBox* StampPlace = nullptr;
    QCheckBox* LargeStamp = nullptr;
    QCheckBox* Accounting = nullptr;
    QCheckBox* WholeZloty = nullptr;
    QCheckBox* Thousands = nullptr;
    QFontComboBox* FontName = nullptr;
    QSpinBox* FontSize = nullptr;
    QSpinBox* Charset = nullptr;
    QCheckBox* SameSize = nullptr;
    QCheckBox* SplitCheck = nullptr;
    QCheckBox* EdgeRowsCheck = nullptr;
    QSpinBox* EdgeRowsNumber = nullptr;
    QCheckBox* SendAll = nullptr;
    QComboBox* PaperList = nullptr;
    QSpinBox* PaperWidthMm = nullptr;
    QSpinBox* PaperHeightMm = nullptr;
    QButtonGroup* OrientationGroup = nullptr;
    QSpinBox* LpiNumber = nullptr;
    QCheckBox* AutoRegenerate = nullptr;
    QPushButton* RegenerateNow = nullptr;
    QPushButton* PrintButton = nullptr;
    QLabel* PageLabel = nullptr;
    QListWidget* Thumbnails = nullptr;
    QScrollArea* Scroll = nullptr;
    TPageView* View = nullptr;
};

// The command "Drukuj..." on a recalculated workbook: the balance check (its warnings shown unless
// the caller has told the user already, the command goes on), then the dialog "Drukowanie", modal,
// with its first layout once it is shown.
// True when the document changed (print options, sheets ticked for printing, column B's print width).
bool RunPrintCommand(QWidget* parent, TWorkbook& workbook, const std::string& statementKind,
                     const std::string& kindTitle, const std::string& programFolder, bool noteNumberColumn,
                     TPageSetup& pageSetup, TPrompts& prompts, TShell& shell, bool warnUnbalanced = true);

// The dialog "Drukowanie" on one whole sheet (PrepareSheet), modal, with its first layout once it is
// shown.
void RunSheetPrintPreview(QWidget* parent, TWorkbook& workbook, const TSheet& sheet, TPageSetup& pageSetup,
                          TPrompts& prompts, TShell& shell);

} // namespace bilvor
