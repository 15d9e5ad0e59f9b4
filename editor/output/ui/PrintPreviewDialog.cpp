/*
 * Runs the print preview: a dialog whose tabs edit the workbook's print options and the page
 * setup, a page view with thumbnails, and the commands to print and to save a PDF. Control edits
 * go through OptionsEdited, paper edits through PaperChosen, and both end either in Regenerate,
 * which lays the whole surface out again, or in a repaint of the captions alone. The Loading flag
 * keeps controls filled by code from writing back into the options. RunPrintCommand prepares the
 * whole statement; RunSheetPrintPreview lays out one sheet with the first three tabs hidden.
 */
#include "editor/output/ui/PrintPreviewDialog.h"

#include "editor/base/Text.h"
#include "editor/document/BalanceCheck.h"
#include "editor/output/PrintCommand.h"
#include "editor/output/PrintJobs.h"
#include "editor/output/PrinterJobs.h"
#include "editor/output/ui/PagePainter.h"
#include "editor/output/ui/PdfOutput.h"
#include "editor/output/ui/SheetChoiceDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace bilvor {

namespace {

// Zoom 1.0 shows the page at its real size on screen; the buttons add or take kZoomStep.
constexpr double kMaxZoom = 16.0;
constexpr double kMinZoom = 0.1;
constexpr double kZoomStep = 0.1;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Sizes are truncated to whole pixels: a 21000 × 29700 page at 96 dpi and zoom 1 gives 21000 × 96
// / 2540 ≈ 793 by 1122 pixels, with the sides swapped when turned.
QSize PaperPixels(const TDrawingSurface& surface, EPageOrientation orientation, double pixelsPerUnit) {
    const int width = orientation == EPageOrientation::Portrait ? surface.PaperWidth : surface.PaperHeight;
    const int height = orientation == EPageOrientation::Portrait ? surface.PaperHeight : surface.PaperWidth;
    return {static_cast<int>(width * pixelsPerUnit), static_cast<int>(height * pixelsPerUnit)};
}

// A sheet of paper upright or turned, with lines of text on it: the orientation picture.
QIcon PageIcon(EPageOrientation orientation) {
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QRect paper =
        orientation == EPageOrientation::Portrait ? QRect(10, 3, 20, 34) : QRect(3, 10, 34, 20);
    painter.fillRect(paper, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(paper);
    // Text lines every 4 pixels, kept inside the paper by a few pixels on each side.
    for (int y = paper.top() + 5; y < paper.bottom() - 3; y += 4)
        painter.drawLine(paper.left() + 4, y, paper.right() - 4, y);
    return QIcon(pixmap);
}

// Four lines along the margins of a page of size pixels.
void DrawMarginLines(QPainter& painter, const TMargins& m, QSize size, double scale) {
    // Each line runs across the whole page; the distances are the margins converted with scale.
    painter.drawLine(QPointF(m.Left * scale, 0), QPointF(m.Left * scale, size.height()));
    painter.drawLine(QPointF(size.width() - m.Right * scale, 0),
                     QPointF(size.width() - m.Right * scale, size.height()));
    painter.drawLine(QPointF(0, m.Top * scale), QPointF(size.width(), m.Top * scale));
    painter.drawLine(QPointF(0, size.height() - m.Bottom * scale),
                     QPointF(size.width(), size.height() - m.Bottom * scale));
}

TMargins Millimetres(const QMarginsF& margins) {
    // Millimetres become hundredths, rounded: 4.233 mm gives 423.
    const auto units = [](double millimetres) { return static_cast<int>(std::lround(millimetres * 100)); };
    return {units(margins.left()), units(margins.top()), units(margins.right()), units(margins.bottom())};
}

} // namespace

// One page at the dialog's zoom, on white paper, with the margins dotted when they are to be shown.
class TPageView : public QWidget {
public:
    TPageView(TPrintPreviewDialog& dialog, const TPrintOptions& options) : Dialog(dialog), Options(options) {}

    // 2540 hundredths of a millimetre make an inch, so this is device pixels per unit at the
    // current zoom.
    double PixelsPerUnit() const { return Dialog.Zoom() * logicalDpiX() / 2540.0; }
    EPageOrientation Orientation() const {
        TDrawingSurface& surface = Dialog.Surface();
        // With no pages the surface's default orientation still gives the empty view a paper size.
        return surface.PageCount() == 0
                   ? surface.DefaultOrientation
                   : surface.Pages()[static_cast<std::size_t>(Dialog.CurrentPage())].Orientation;
    }
    void UpdateSize() { setFixedSize(PaperPixels(Dialog.Surface(), Orientation(), PixelsPerUnit())); }

protected:
    // The margins are drawn before the page so that text lies over the dotted lines; the printer's
    // margins show only while the margins are shown.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        TDrawingSurface& surface = Dialog.Surface();
        if (surface.PageCount() == 0)
            return;
        const double scale = PixelsPerUnit();
        if (Options.PrPokazMarginesy) {
            painter.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
            DrawMarginLines(painter, surface.MarginsInForce(), size(), scale);
            if (Options.PrPokazMarginesyDrukarki) {
                painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
                DrawMarginLines(painter, surface.PrinterMargins, size(), scale);
            }
        }
        PaintPage(painter, surface, Dialog.CurrentPage(), scale);
    }

private:
    TPrintPreviewDialog& Dialog;
    const TPrintOptions& Options;
};

TPrintPreviewDialog::TPrintPreviewDialog(TWorkbook& workbook, TPrompts& prompts, TShell& shell,
                                         bool showAmountUnits, TPageSetup& pageSetup, QWidget* parent)
    : QDialog(parent), Book(workbook), Prompts(prompts), Shell(shell),
      PageSurface(std::make_unique<TDrawingSurface>(Metrics)),
      Layout(std::make_unique<TPrintQueue>(*PageSurface)), Setup(pageSetup),
      Printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setWindowTitle(QStringLiteral("Drukowanie"));
    setMinimumSize(800, 661);
    resize(1200, 900);
    auto* left = new QVBoxLayout;
    Tabs = new QTabWidget;
    Tabs->addTab(BuildContentTab(showAmountUnits), QStringLiteral("Treść"));
    Tabs->addTab(BuildFontTab(), QStringLiteral("Czcionka"));
    Tabs->addTab(BuildLayoutTab(), QStringLiteral("Układ"));
    Tabs->addTab(BuildPrinterTab(), QStringLiteral("Drukarka"));
    left->addWidget(Tabs);
    AutoRegenerate = new QCheckBox(QStringLiteral("Generuj podgląd wydruku po każdej zmianie parametrów"));
    AutoRegenerate->setChecked(true);
    RegenerateNow = new QPushButton(QStringLiteral("Generuj podgląd wydruku"));
    auto* pdf = new QPushButton(QStringLiteral("Zapisz jako PDF..."));
    LpiNumber = new QSpinBox;
    LpiNumber->setRange(kMinLpi, kMaxLpi);
    // A saved lpi outside the spin box's range is brought into it before it is shown.
    LpiNumber->setValue(std::clamp(Setup.Lpi, kMinLpi, kMaxLpi));
    LpiNumber->setToolTip(
        QStringLiteral("Parametr lpi wpływa na rozmiar strony w pliku PDF. Domyślna wartość 96 "
                       "jest optymalna dla formatu A4."));
    auto* pdfRow = new QHBoxLayout;
    pdfRow->addWidget(pdf, 1);
    pdfRow->addWidget(LpiNumber);
    pdfRow->addWidget(new QLabel(QStringLiteral("lpi")));
    PrintButton = new QPushButton(QStringLiteral("Drukuj"));
    auto* close = new QPushButton(QStringLiteral("Zamknij"));
    left->addWidget(AutoRegenerate);
    left->addWidget(RegenerateNow);
    left->addLayout(pdfRow);
    left->addWidget(PrintButton);
    left->addStretch();
    left->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(BuildPreviewPanel(), 1);

    connect(AutoRegenerate, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(RegenerateNow, &QPushButton::clicked, this, [this] { Regenerate(); });
    connect(pdf, &QPushButton::clicked, this, [this] { SaveAsPdf(); });
    connect(LpiNumber, &QSpinBox::valueChanged, this, [this](int lpi) {
        // Stored in the page setup the caller owns, so the value outlasts the dialog.
        Setup.Lpi = lpi;
        if (AutoRegenerate->isChecked())
            Regenerate();
    });
    connect(PrintButton, &QPushButton::clicked, this, [this] { Print(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Controls are filled before the enabled states are set, as UpdateEnabled reads the checked
    // boxes.
    LoadControls();
    UpdateEnabled();
}

TPrintPreviewDialog::~TPrintPreviewDialog() = default;

QWidget* TPrintPreviewDialog::BuildContentTab(bool showAmountUnits) {
    auto* tab = new QWidget;
    auto* box = new QVBoxLayout(tab);
    PageNumbers = new QCheckBox(QStringLiteral("drukuj numer strony"));
    StartPageLabel = new QLabel(QStringLiteral("Początkowy numer strony:"));
    StartPage = new QSpinBox;
    StartPage->setRange(1, 9999);
    CompanyName = new QCheckBox(QStringLiteral("drukuj nazwę firmy"));
    StampPlace = new QCheckBox(QStringLiteral("drukuj miejsce na pieczątkę"));
    LargeStamp = new QCheckBox(QStringLiteral("więcej miejsca na pieczątkę"));
    LargeStamp->setToolTip(QStringLiteral("wybranie tej opcji obniża wykropkowane miejsce na pieczątkę"));
    auto* amounts = new QGroupBox(QStringLiteral("Kwoty"));
    auto* amountsBox = new QVBoxLayout(amounts);
    Accounting = new QCheckBox(QStringLiteral("Format księgowy"));
    WholeZloty = new QCheckBox(QStringLiteral("Wydruk w pełnych złotych"));
    Thousands = new QCheckBox(QStringLiteral("Wydruk w tysiącach złotych"));
    WholeZloty->setVisible(showAmountUnits);
    Thousands->setVisible(showAmountUnits);
    amountsBox->addWidget(Accounting);
    amountsBox->addWidget(WholeZloty);
    amountsBox->addWidget(Thousands);
    auto* sheets = new QPushButton(QStringLiteral("Wybór arkuszy do wydrukowania..."));
    auto* start = new QHBoxLayout;
    start->addWidget(StartPageLabel);
    start->addWidget(StartPage);
    box->addWidget(PageNumbers);
    box->addLayout(start);
    box->addWidget(CompanyName);
    box->addWidget(StampPlace);
    box->addWidget(LargeStamp);
    box->addWidget(amounts);
    box->addWidget(sheets);
    box->addStretch();

    // Header and footer change at once, without a new layout.
    connect(PageNumbers, &QCheckBox::toggled, this, [this] { OptionsEdited(false); });
    connect(StartPage, &QSpinBox::valueChanged, this, [this] { OptionsEdited(false); });
    connect(CompanyName, &QCheckBox::toggled, this, [this] { OptionsEdited(false); });
    // These change the table layout, so they ask for a full regeneration.
    for (QCheckBox* check : {StampPlace, LargeStamp, Accounting, WholeZloty, Thousands})
        connect(check, &QCheckBox::toggled, this, [this] { OptionsEdited(true); });
    connect(sheets, &QPushButton::clicked, this, [this] { ChooseSheets(); });
    return tab;
}

QWidget* TPrintPreviewDialog::BuildFontTab() {
    auto* tab = new QWidget;
    auto* box = new QVBoxLayout(tab);
    auto* group = new QGroupBox(QStringLiteral("Czcionka"));
    auto* form = new QFormLayout(group);
    FontName = new QFontComboBox;
    FontName->setFontFilters(QFontComboBox::ScalableFonts);
    FontSize = new QSpinBox;
    // Font sizes from 2 to 20.
    FontSize->setRange(2, 20);
    // The character set has no meaning for the fonts here; the number is kept as the form has it.
    Charset = new QSpinBox;
    Charset->setRange(0, 255);
    Charset->setValue(1);
    SameSize = new QCheckBox(QStringLiteral("rozmiar czcionki taki sam dla wszystkich tabel"));
    form->addRow(FontName);
    form->addRow(QStringLiteral("Rozmiar czcionki:"), FontSize);
    form->addRow(QStringLiteral("Charset:"), Charset);
    form->addRow(SameSize);
    box->addWidget(group);
    box->addStretch();
    connect(FontName, &QFontComboBox::currentFontChanged, this, [this] { OptionsEdited(true); });
    connect(FontSize, &QSpinBox::valueChanged, this, [this] { OptionsEdited(true); });
    connect(SameSize, &QCheckBox::toggled, this, [this] { OptionsEdited(true); });
    return tab;
}

QWidget* TPrintPreviewDialog::BuildLayoutTab() {
    auto* tab = new QWidget;
    auto* box = new QVBoxLayout(tab);
    auto* group = new QGroupBox(QStringLiteral("Dzielenie arkuszy między strony"));
    auto* inner = new QVBoxLayout(group);
    SplitCheck = new QCheckBox(QStringLiteral("pozwalaj na dzielenie arkuszy między strony"));
    EdgeRowsCheck = new QCheckBox(QStringLiteral("minimalna liczba skrajnych wierszy"));
    EdgeRowsNumber = new QSpinBox;
    EdgeRowsNumber->setRange(0, 50);
    auto* help = new QToolButton;
    help->setText(QStringLiteral("?"));
    auto* edge = new QHBoxLayout;
    edge->addWidget(EdgeRowsCheck);
    edge->addWidget(EdgeRowsNumber);
    edge->addWidget(help);
    inner->addWidget(SplitCheck);
    inner->addLayout(edge);
    box->addWidget(group);
    box->addStretch();
    connect(SplitCheck, &QCheckBox::toggled, this, [this] { OptionsEdited(true); });
    connect(EdgeRowsCheck, &QCheckBox::toggled, this, [this] { OptionsEdited(true); });
    connect(EdgeRowsNumber, &QSpinBox::valueChanged, this, [this] { OptionsEdited(true); });
    connect(help, &QToolButton::clicked, this, [this] {
        const QString hint = QStringLiteral(
            "Tu określa się ile co najmniej wierszy tabeli będzie przeniesionych\n"
            "na następną stronę jeśli tabela nie zmieści się w całości na jednej stronie.\n"
            "Jeśli np. okaże się, że ostatni wiersz tabeli nie mieści się na dole strony\n"
            "i musi być wydrukowany na następnej, a \u201eminimalna liczba skrajnych wierszy\u201d\n"
            "jest określona na 3, wówczas na następną stronę zostaną przeniesione 3 wiersze tabeli\n"
            "- ma to znaczenie jedynie dla estetyki wydruku.");
        // The hint stays for 100000 ms, long enough to read, just below the spin box.
        QToolTip::showText(EdgeRowsNumber->mapToGlobal(QPoint(0, EdgeRowsNumber->height())), hint,
                           EdgeRowsNumber, {}, 100000);
    });
    return tab;
}

QWidget* TPrintPreviewDialog::BuildPrinterTab() {
    auto* tab = new QWidget;
    auto* box = new QVBoxLayout(tab);
    auto* margins = new QPushButton(QStringLiteral("Ustawienia marginesów..."));
    auto* printer = new QPushButton(QStringLiteral("Ustawienia drukarki..."));
    SendAll = new QCheckBox(QStringLiteral("Wyślij wszystkie strony naraz"));
    SendAll->setChecked(true);

    auto* page = new QFormLayout;
    OrientationGroup = new QButtonGroup(tab);
    auto* pictures = new QHBoxLayout;
    const std::pair<EPageOrientation, const char*> orientations[] = {
        {EPageOrientation::Portrait, "pionowa"}, {EPageOrientation::Landscape, "pozioma"}};
    for (const auto& [orientation, hint] : orientations) {
        auto* picture = new QToolButton;
        picture->setCheckable(true);
        picture->setIcon(PageIcon(orientation));
        picture->setIconSize(QSize(40, 40));
        picture->setToolTip(QString::fromUtf8(hint));
        picture->setChecked(orientation == Setup.Orientation);
        // Ids 0 for portrait and 1 for landscape; the click handler and PrinterSetup rely on them.
        OrientationGroup->addButton(picture, orientation == EPageOrientation::Portrait ? 0 : 1);
        pictures->addWidget(picture);
    }
    pictures->addStretch();
    page->addRow(QStringLiteral("Orientacja:"), pictures);
    PaperList = new QComboBox;
    for (const TPaperSize& size : PaperSizes())
        PaperList->addItem(QString::fromUtf8(size.Name));
    // Selects the saved paper if its name is in the list.
    PaperList->setCurrentText(Q(Setup.Paper));
    page->addRow(QStringLiteral("Rozmiar kartki:"), PaperList);
    PaperWidthMm = new QSpinBox;
    PaperHeightMm = new QSpinBox;
    for (QSpinBox* side : {PaperWidthMm, PaperHeightMm}) {
        side->setRange(50, 1000);
        side->setSuffix(QStringLiteral(" mm"));
    }
    // The custom sizes are kept in hundredths of a millimetre; integer division gives whole
    // millimetres.
    PaperWidthMm->setValue(Setup.CustomWidth / 100);
    PaperHeightMm->setValue(Setup.CustomHeight / 100);
    page->addRow(QStringLiteral("Szerokość:"), PaperWidthMm);
    page->addRow(QStringLiteral("Wysokość:"), PaperHeightMm);
    box->addLayout(page);
    connect(OrientationGroup, &QButtonGroup::idClicked, this, [this](int id) {
        Setup.Orientation = id == 1 ? EPageOrientation::Landscape : EPageOrientation::Portrait;
        if (AutoRegenerate->isChecked())
            Regenerate();
    });
    // Connected after the initial values are set, so building the tab does not run PaperChosen.
    connect(PaperList, &QComboBox::currentIndexChanged, this, [this] { PaperChosen(); });
    // editingFinished rather than valueChanged, so typing a number does not check the paper after
    // every digit.
    for (QSpinBox* side : {PaperWidthMm, PaperHeightMm})
        connect(side, &QSpinBox::editingFinished, this, [this] { PaperChosen(); });

    box->addWidget(margins);
    box->addWidget(printer);
    box->addWidget(SendAll);
    box->addStretch();
    connect(margins, &QPushButton::clicked, this, [this] { MarginsDialog(); });
    connect(printer, &QPushButton::clicked, this, [this] { PrinterSetup(); });
    connect(SendAll, &QCheckBox::toggled, this, [this](bool on) { SendAllAtOnce = on; });
    return tab;
}

QWidget* TPrintPreviewDialog::BuildPreviewPanel() {
    auto* panel = new QWidget;
    auto* box = new QVBoxLayout(panel);
    auto* navigator = new QHBoxLayout;
    // Every navigator button is a tool button with a hint, connected to its action and added in
    // the order of the calls.
    const auto button = [&](const QString& text, const QString& hint, auto action) {
        auto* tool = new QToolButton;
        tool->setText(text);
        tool->setToolTip(hint);
        connect(tool, &QToolButton::clicked, this, action);
        navigator->addWidget(tool);
    };
    button(QStringLiteral("|<"), QStringLiteral("Przejdź do pierwszej strony"), [this] { ShowPage(0); });
    button(QStringLiteral("<"), QStringLiteral("Przejdź do poprzedniej strony"),
           [this] { ShowPage(Current - 1); });
    button(QStringLiteral(">"), QStringLiteral("Przejdź do następnej strony"),
           [this] { ShowPage(Current + 1); });
    button(QStringLiteral(">|"), QStringLiteral("Przejdź do ostatniej strony"),
           [this] { ShowPage(PageSurface->PageCount() - 1); });
    button(QStringLiteral("✕"), QStringLiteral("Usuń stronę"), [this] { DeleteCurrentPage(); });
    button(QStringLiteral("+"), QStringLiteral("Powiększ"), [this] { SetZoom(ZoomFactor + kZoomStep); });
    button(QStringLiteral("-"), QStringLiteral("Pomniejsz"), [this] { SetZoom(ZoomFactor - kZoomStep); });
    button(QStringLiteral("1:1"), QStringLiteral("Wyświetl stronę w rzeczywistej wielkości"),
           [this] { SetZoom(1.0); });
    button(QStringLiteral("↔"), QStringLiteral("Dopasuj do szerokości strony"),
           [this] { FitZoom(true, false); });
    button(QStringLiteral("↕"), QStringLiteral("Dopasuj do wysokości strony"),
           [this] { FitZoom(false, true); });
    button(QStringLiteral("□"), QStringLiteral("Wyświetl całą stronę"), [this] { FitZoom(true, true); });
    PageLabel = new QLabel;
    navigator->addWidget(PageLabel);
    navigator->addStretch();
    box->addLayout(navigator);
    auto* pages = new QHBoxLayout;
    Thumbnails = new QListWidget;
    Thumbnails->setViewMode(QListView::IconMode);
    Thumbnails->setFlow(QListView::TopToBottom);
    Thumbnails->setWrapping(false);
    Thumbnails->setIconSize(QSize(90, 128));
    Thumbnails->setFixedWidth(130);
    Thumbnails->setMovement(QListView::Static);
    // ShowPage blocks the list's signals while it selects the row, so this runs only for the
    // user's own clicks.
    connect(Thumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != Current)
            ShowPage(row);
    });
    // The view reads the options live at every paint, so margin display flags take effect on the
    // next repaint.
    View = new TPageView(*this, Book.PrintOptions);
    Scroll = new QScrollArea;
    Scroll->setWidget(View);
    Scroll->setAlignment(Qt::AlignCenter);
    Scroll->setBackgroundRole(QPalette::Dark);
    pages->addWidget(Thumbnails);
    pages->addWidget(Scroll, 1);
    box->addLayout(pages, 1);
    return panel;
}

void TPrintPreviewDialog::LoadControls() {
    // Set while controls are filled so their change signals do not write back into the options.
    Loading = true;
    const TPrintOptions& o = Book.PrintOptions;
    PageNumbers->setChecked(o.PrDrukujNumer);
    StartPage->setValue(o.PrPoczStr);
    CompanyName->setChecked(o.PrDrukujNazwe);
    StampPlace->setChecked(o.PrDrukujPieczec);
    LargeStamp->setChecked(o.PrDuzaPieczec);
    Accounting->setChecked(o.PrFormatKsiegowy);
    WholeZloty->setChecked(o.PrPelneZlote);
    Thousands->setChecked(o.PrDrukujTysiace);
    FontName->setCurrentFont(QFont(Q(o.PrNazwaCzcionki)));
    FontSize->setValue(o.PrRozmiarCzionki);
    SameSize->setChecked(o.PrRozmiarTakiSam);
    SplitCheck->setChecked(o.PrDziel);
    EdgeRowsCheck->setChecked(o.PrSkrajne);
    EdgeRowsNumber->setValue(o.PrIleSkrajnych);
    Loading = false;
}

void TPrintPreviewDialog::UpdateEnabled() {
    EdgeRowsCheck->setEnabled(SplitCheck->isChecked());
    EdgeRowsNumber->setEnabled(SplitCheck->isChecked());
    StartPage->setEnabled(PageNumbers->isChecked());
    StartPageLabel->setEnabled(PageNumbers->isChecked());
    LargeStamp->setEnabled(StampPlace->isChecked());
    RegenerateNow->setEnabled(!AutoRegenerate->isChecked());
    // The width and height fields are used only for the custom paper.
    const bool custom = PaperList->currentText() == QString::fromUtf8(kCustomPaper);
    PaperWidthMm->setEnabled(custom);
    PaperHeightMm->setEnabled(custom);
}

QWidget* TPrintPreviewDialog::PageView() const {
    return View;
}

void TPrintPreviewDialog::PaperChosen() {
    TPageSetup chosen = Setup;
    chosen.Paper = PaperList->currentText().toStdString();
    chosen.CustomWidth = PaperWidthMm->value() * 100;
    chosen.CustomHeight = PaperHeightMm->value() * 100;
    // A trial surface with the current margins tells whether the new paper leaves room before
    // anything is changed.
    TDrawingSurface trial(Metrics);
    trial.Margins = PageSurface->Margins;
    trial.PrinterMargins = PageSurface->PrinterMargins;
    ApplyPageSetup(chosen, trial);
    if (!trial.HasRoom()) {
        Prompts.Message("Drukowanie", kNoRoomOnPaper, TPrompts::EIcon::Warning);
        // On refusal the previous paper is put back with the list's signals blocked; the spin
        // boxes react only to editingFinished, so setValue does not call back here.
        const QSignalBlocker block(PaperList);
        PaperList->setCurrentText(Q(Setup.Paper));
        PaperWidthMm->setValue(Setup.CustomWidth / 100);
        PaperHeightMm->setValue(Setup.CustomHeight / 100);
        UpdateEnabled();
        return;
    }
    // The name alone misses a new custom size, so the resulting paper sides are compared as well.
    const bool changed = chosen.Paper != Setup.Paper || trial.PaperWidth != PageSurface->PaperWidth ||
                         trial.PaperHeight != PageSurface->PaperHeight;
    Setup = chosen;
    UpdateEnabled();
    if (changed && AutoRegenerate->isChecked())
        Regenerate();
}

void TPrintPreviewDialog::ApplyPage() {
    ApplyPageSetup(Setup, *PageSurface);
    // The printer gets the paper before its minimum margins are read, as those depend on the
    // paper.
    Printer->setPageSize(PaperPageSize(*PageSurface));
    QPageLayout layout = Printer->pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    // Read in millimetres and stored in hundredths, like the rest of the surface.
    PageSurface->PrinterMargins = Millimetres(layout.minimumMargins());
}

void TPrintPreviewDialog::DeleteCurrentPage() {
    if (PageSurface->PageCount() == 0)
        return;
    PageSurface->DeletePage(Current);
    RefreshThumbnails();
    // ShowPage clamps Current, so deleting the last page shows the new last one.
    ShowPage(Current);
}

void TPrintPreviewDialog::UpdateCaptions() {
    SetPageCaptions(*PageSurface, Book, Book.PrintOptions);
    PageSurface->CaptionFont = Layout->FontName;
    if (SheetOnly)
        PageSurface->Header.Visible = false;
}

void TPrintPreviewDialog::OptionsEdited(bool needsLayout) {
    // Runs even while loading, so enabled states follow controls set by code.
    UpdateEnabled();
    if (Loading)
        return;
    TPrintOptions& o = Book.PrintOptions;
    const TPrintOptions before = o;
    o.PrDrukujNumer = PageNumbers->isChecked();
    o.PrPoczStr = StartPage->value();
    o.PrDrukujNazwe = CompanyName->isChecked();
    o.PrDrukujPieczec = StampPlace->isChecked();
    o.PrDuzaPieczec = LargeStamp->isChecked();
    o.PrFormatKsiegowy = Accounting->isChecked();
    o.PrPelneZlote = WholeZloty->isChecked();
    o.PrDrukujTysiace = Thousands->isChecked();
    o.PrNazwaCzcionki = FontName->currentFont().family().toStdString();
    o.PrRozmiarCzionki = FontSize->value();
    o.PrRozmiarTakiSam = SameSize->isChecked();
    o.PrDziel = SplitCheck->isChecked();
    o.PrSkrajne = EdgeRowsCheck->isChecked();
    o.PrIleSkrajnych = EdgeRowsNumber->value();
    // Set on every edit the user makes, even one that leaves the values as they were.
    Changed = true;
    if (needsLayout) {
        if (AutoRegenerate->isChecked())
            Regenerate();
        return;
    }
    // Only captions change here: they are rebuilt and the view and thumbnails repainted without a
    // new layout.
    UpdateCaptions();
    View->update();
    RefreshThumbnails();
}

bool TPrintPreviewDialog::Prepare(const std::string& programFolder, bool noteNumberColumn,
                                  std::string& error) {
    return PreparePrint(Book, programFolder, noteNumberColumn, *Layout, *PageSurface, error);
}

void TPrintPreviewDialog::PrepareSheet(const TSheet& sheet) {
    SheetOnly = true;
    // Tabs 0 to 2 edit statement options; only the printer tab stays for a single sheet.
    for (int tab = 0; tab < 3; ++tab)
        Tabs->setTabVisible(tab, false);
    Tabs->setCurrentIndex(3);
    Loading = true;
    // Splitting is switched on under Loading, so the workbook's options keep their own value.
    SplitCheck->setChecked(true);
    Loading = false;
    UpdateEnabled();
    Layout->Jobs = {WholeSheetJob(Book, sheet)};
    Layout->NoteNumberColumn = false;
    Layout->LangID = Book.LangID;
    Layout->Y = 0;
    UpdateCaptions();
}

void TPrintPreviewDialog::Regenerate() {
    const int remembered = Current;
    PrintButton->setEnabled(false);
    Layout->ApplyOptions(Book.PrintOptions, Book.ZGroszami);
    // ApplyOptions would take the splitting from the options, so a single sheet forces it back on
    // afterwards.
    if (SheetOnly)
        Layout->SplitAllowed = true;
    // Captions and the page setup are applied before Layout, which lays out onto the surface they
    // prepare.
    UpdateCaptions();
    ApplyPage();
    TNullProgress progress;
    Layout->Layout(progress);
    // With one size for all tables the layout may choose another base size; it is copied back
    // under Loading so it does not count as a user edit.
    if (Book.PrintOptions.PrRozmiarTakiSam && FontSize->value() != Layout->BaseFontSize) {
        Loading = true;
        FontSize->setValue(Layout->BaseFontSize);
        Book.PrintOptions.PrRozmiarCzionki = Layout->BaseFontSize;
        Loading = false;
    }
    RefreshThumbnails();
    // The remembered page is kept if it still exists: page 5 of a layout that now has 3 pages
    // shows page 3; with no pages -1 becomes 0 in ShowPage.
    ShowPage(std::min(remembered, PageSurface->PageCount() - 1));
    PrintButton->setEnabled(true);
}

void TPrintPreviewDialog::RefreshThumbnails() {
    const QSignalBlocker block(Thumbnails);
    Thumbnails->clear();
    // The longer paper side becomes 128 pixels: a 21000 × 29700 page gives 128 / 29700 and a
    // portrait thumbnail of about 90 × 128, the list's icon size.
    const double scale = 128.0 / std::max(PageSurface->PaperWidth, PageSurface->PaperHeight);
    for (int page = 0; page < PageSurface->PageCount(); ++page) {
        const QSize size = PaperPixels(
            *PageSurface, PageSurface->Pages()[static_cast<std::size_t>(page)].Orientation, scale);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintPage(painter, *PageSurface, page, scale);
        painter.end();
        Thumbnails->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString::number(page + 1)));
    }
    // Signals are still blocked here, so selecting the row does not call ShowPage.
    Thumbnails->setCurrentRow(Current);
}

void TPrintPreviewDialog::ShowPage(int page) {
    const int count = PageSurface->PageCount();
    // With no pages Current is 0; otherwise it is clamped to the pages there are.
    Current = count == 0 ? 0 : std::clamp(page, 0, count - 1);
    View->UpdateSize();
    View->update();
    PageLabel->setText(count == 0 ? QString() : QStringLiteral("Strona %1 z %2").arg(Current + 1).arg(count));
    const QSignalBlocker block(Thumbnails);
    Thumbnails->setCurrentRow(Current);
}

void TPrintPreviewDialog::SetZoom(double zoom) {
    // Clamped, so repeated steps stop at kMinZoom and kMaxZoom.
    ZoomFactor = std::clamp(zoom, kMinZoom, kMaxZoom);
    View->UpdateSize();
    View->update();
}

void TPrintPreviewDialog::FitZoom(bool width, bool height) {
    // The page is measured at zoom 1, so the ratio to the room is the zoom itself: 796 pixels of
    // room for a 793-pixel page give about 1.004.
    const QSize page = PaperPixels(*PageSurface, View->Orientation(), logicalDpiX() / 2540.0);
    // Four pixels are taken off so the fitted page does not make scroll bars appear.
    const QSize room = Scroll->viewport()->size() - QSize(4, 4);
    double zoom = kMaxZoom;
    if (width)
        zoom = std::min(zoom, static_cast<double>(room.width()) / page.width());
    if (height)
        zoom = std::min(zoom, static_cast<double>(room.height()) / page.height());
    SetZoom(zoom);
}

void TPrintPreviewDialog::ChooseSheets() {
    bool changed = false;
    if (bilvor::ChooseSheets(this, Book, ESheetChoice::Print, changed)) {
        Changed = Changed || changed;
        // Each job's printed flag is taken again from its sheet after the choice.
        for (TGridProperties& job : Layout->Jobs)
            job.Printed = job.Sheet->Print;
    }
    // The layout is regenerated even if the choice was cancelled.
    Regenerate();
}

void TPrintPreviewDialog::MarginsDialog() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Opcje podglądu drukowania"));
    auto* group = new QGroupBox(QStringLiteral("Marginesy"));
    auto* form = new QFormLayout(group);
    TPrintOptions& o = Book.PrintOptions;
    QSpinBox* fields[4];
    const char* captions[] = {"Górny", "Lewy", "Prawy", "Dolny"};
    // The options keep the margins in whole millimetres, in the order of the captions: top, left,
    // right, bottom.
    int* values[] = {&o.PrMargGorny, &o.PrMargLewy, &o.PrMargPrawy, &o.PrMargDolny};
    for (int i = 0; i < 4; ++i) {
        fields[i] = new QSpinBox;
        fields[i]->setRange(0, 100);
        fields[i]->setSuffix(QStringLiteral(" mm"));
        fields[i]->setValue(*values[i]);
        form->addRow(QString::fromUtf8(captions[i]), fields[i]);
    }
    auto* usePrinter = new QCheckBox(QStringLiteral("użyj marginesów drukarki"));
    auto* showMargins = new QCheckBox(QStringLiteral("pokazuj marginesy"));
    auto* showPrinter = new QCheckBox(QStringLiteral("pokazuj marginesy drukarki"));
    usePrinter->setChecked(Setup.UsePrinterMargins);
    showMargins->setChecked(o.PrPokazMarginesy);
    showPrinter->setChecked(o.PrPokazMarginesyDrukarki);
    showPrinter->setEnabled(o.PrPokazMarginesy);
    // The printer's margins replace the four fields while they are used.
    const auto enableFields = [fields](bool printerMargins) {
        for (QSpinBox* field : fields)
            field->setEnabled(!printerMargins);
    };
    enableFields(Setup.UsePrinterMargins);
    connect(usePrinter, &QCheckBox::toggled, &dialog, enableFields);
    connect(showMargins, &QCheckBox::toggled, showPrinter, &QWidget::setEnabled);
    form->addRow(usePrinter);
    form->addRow(showMargins);
    form->addRow(showPrinter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    const auto chosenMargins = [&] {
        // TMargins takes left, top, right, bottom, hence fields 1, 0, 2, 3, converted to
        // hundredths of a millimetre.
        return usePrinter->isChecked() ? PageSurface->PrinterMargins
                                       : TMargins{fields[1]->value() * 100, fields[0]->value() * 100,
                                                  fields[2]->value() * 100, fields[3]->value() * 100};
    };
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // The dialog closes only when the paper leaves room inside the chosen margins; otherwise
        // it stays open with the warning.
        if (PaperHasRoom(PageSurface->PaperWidth, PageSurface->PaperHeight, chosenMargins()))
            dialog.accept();
        else
            Prompts.Message("Opcje podglądu drukowania", kNoRoomOnPaper, TPrompts::EIcon::Warning);
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* box = new QVBoxLayout(&dialog);
    box->addWidget(group);
    box->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Using the printer's margins lives in the page setup, so it counts for a new layout but not
    // for Changed.
    bool marginsChanged = Setup.UsePrinterMargins != usePrinter->isChecked();
    Setup.UsePrinterMargins = usePrinter->isChecked();
    for (int i = 0; i < 4; ++i) {
        marginsChanged = marginsChanged || *values[i] != fields[i]->value();
        Changed = Changed || *values[i] != fields[i]->value();
        *values[i] = fields[i]->value();
    }
    Changed = Changed || o.PrPokazMarginesy != showMargins->isChecked() ||
              o.PrPokazMarginesyDrukarki != showPrinter->isChecked();
    o.PrPokazMarginesy = showMargins->isChecked();
    o.PrPokazMarginesyDrukarki = showPrinter->isChecked();
    // Only a margin change needs a new layout; the display flags need just a repaint.
    if (marginsChanged && AutoRegenerate->isChecked())
        Regenerate();
    else
        View->update();
}

void TPrintPreviewDialog::PrinterSetup() {
    // The printer gets the dialog's current paper and orientation before its own setup dialog
    // shows them.
    ApplyPage();
    Printer->setPageOrientation(Setup.Orientation == EPageOrientation::Landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
    QPageSetupDialog dialog(Printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The paper and the orientation chosen for the printer become the dialog's.
    const QSizeF millimetres = Printer->pageLayout().pageSize().size(QPageSize::Millimeter);
    const int width = static_cast<int>(std::lround(millimetres.width() * 100));
    const int height = static_cast<int>(std::lround(millimetres.height() * 100));
    const auto known = std::find_if(PaperSizes().begin(), PaperSizes().end(), [&](const TPaperSize& size) {
        // A known paper matches when both sides lie within 1 mm (100 units): 210.2 × 297.1 mm
        // gives 21020 × 29710 and matches a 21000 × 29700 paper.
        return std::abs(size.Width - width) <= 100 && std::abs(size.Height - height) <= 100;
    });
    {
        // Signals are blocked so the paper is checked once, by PaperChosen below, after the sizes
        // are filled too.
        const QSignalBlocker blockPaper(PaperList);
        if (known != PaperSizes().end()) {
            PaperList->setCurrentText(QString::fromUtf8(known->Name));
        } else {
            PaperList->setCurrentText(QString::fromUtf8(kCustomPaper));
            PaperWidthMm->setValue(width / 100);
            PaperHeightMm->setValue(height / 100);
        }
    }
    const bool landscape = Printer->pageLayout().orientation() == QPageLayout::Landscape;
    OrientationGroup->button(landscape ? 1 : 0)->setChecked(true);
    Setup.Orientation = landscape ? EPageOrientation::Landscape : EPageOrientation::Portrait;
    // PaperChosen may refuse the printer's paper and put the previous one back.
    PaperChosen();
    if (AutoRegenerate->isChecked())
        Regenerate();
}

void TPrintPreviewDialog::SaveAsPdf() {
    if (PageSurface->PageCount() == 0)
        return;
    TPrompts::TFileDialog request;
    request.Title = "Zapisz jako PDF";
    request.Filter = "Plik w formacie PDF|*.pdf";
    request.DefaultExtension = "pdf";
    request.OverwritePrompt = true;
    const std::optional<std::string> path = Prompts.ChooseSaveFile(request);
    if (!path)
        return;
    std::string error;
    // The title names the company from the workbook's general data.
    if (!WritePdf(*PageSurface, *path, "Sprawozdanie finansowe – " + Book.General.Firma, error)) {
        Prompts.Message("Drukowanie", "Nie można zapisać pliku " + *path + ": " + error,
                        TPrompts::EIcon::Error);
        return;
    }
    if (!Shell.OpenWithDefaultApplication(*path, error))
        Prompts.Message("Drukowanie", "Plik " + *path + " zapisano, ale nie można go otworzyć: " + error,
                        TPrompts::EIcon::Warning);
}

void TPrintPreviewDialog::Print() {
    const int count = PageSurface->PageCount();
    if (count == 0)
        return;
    QPrinter& printer = *Printer;
    // Full page puts the painter's origin at the paper's corner, as PaintPage expects.
    printer.setFullPage(true);
    printer.setPageSize(PaperPageSize(*PageSurface));
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setMinMax(1, count);
    // The page range starts at page 1 to 1.
    printer.setFromTo(1, 1);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int first = 1;
    int last = count;
    // A selection and the current page both mean the page shown in the preview.
    if (printer.printRange() == QPrinter::Selection || printer.printRange() == QPrinter::CurrentPage)
        first = last = Current + 1;
    else if (printer.printRange() == QPrinter::PageRange)
        first = printer.fromPage(), last = printer.toPage();
    const int copies = printer.copyCount();
    const bool collate = printer.collateCopies();
    // The printer makes one copy; the copies and their collation are laid out as jobs by
    // PlanPrinterJobs.
    printer.setCopyCount(1);
    const std::vector<TPrinterJob> jobs = PlanPrinterJobs(first, last, copies, collate, SendAllAtOnce,
                                                          "Sprawozdanie finansowe – " + Book.General.Firma);
    for (const TPrinterJob& job : jobs) {
        printer.setDocName(Q(job.Title));
        // Job pages are numbered from 1, the surface's pages from 0.
        const auto orientation = [&](int page) {
            return PageSurface->Pages()[static_cast<std::size_t>(page - 1)].Orientation ==
                           EPageOrientation::Landscape
                       ? QPageLayout::Landscape
                       : QPageLayout::Portrait;
        };
        printer.setPageOrientation(orientation(job.Pages.front()));
        QPainter painter;
        // Each job is its own print document; if one cannot begin, the remaining jobs are dropped.
        if (!painter.begin(&printer)) {
            Prompts.Message("Drukowanie", "Nie można rozpocząć drukowania.", TPrompts::EIcon::Error);
            return;
        }
        for (std::size_t i = 0; i < job.Pages.size(); ++i) {
            if (i > 0) {
                printer.setPageOrientation(orientation(job.Pages[i]));
                printer.newPage();
            }
            PaintPage(painter, *PageSurface, job.Pages[i] - 1, printer.resolution() / 2540.0);
        }
        painter.end();
    }
}

bool RunPrintCommand(QWidget* parent, TWorkbook& workbook, const std::string& statementKind,
                     const std::string& kindTitle, const std::string& programFolder, bool noteNumberColumn,
                     TPageSetup& pageSetup, TPrompts& prompts, TShell& shell, bool warnUnbalanced) {
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    // The whole-zloty and thousands boxes are shown only when Shift and Ctrl are both held as the
    // command starts.
    const bool showAmountUnits = (QGuiApplication::queryKeyboardModifiers() & both) == both;
    const TBalanceCheck balance = CheckBalance(workbook, statementKind);
    if (warnUnbalanced && !balance.Balanced())
        prompts.Message("Uwaga", Trim(balance.Result()), TPrompts::EIcon::Warning);
    const auto columnB = [](const TSheet& sheet) {
        const TCellProps* props = sheet.FindProps(2, 1);
        return props ? props->ColType : '0';
    };
    std::vector<char> columnTypes;
    // Column B's type of every sheet is taken before preparation, so a change made by Prepare is
    // reported too.
    for (const auto& sheet : workbook.Sheets)
        columnTypes.push_back(columnB(*sheet));
    TPrintPreviewDialog dialog(workbook, prompts, shell, showAmountUnits, pageSetup, parent);
    std::string error;
    const bool prepared = dialog.Prepare(programFolder, noteNumberColumn, error);
    bool changed = false;
    for (std::size_t i = 0; i < workbook.Sheets.size(); ++i)
        changed = changed || columnB(*workbook.Sheets[i]) != columnTypes[i];
    if (!prepared) {
        prompts.Message(kindTitle, error, TPrompts::EIcon::Error);
        return changed;
    }
    // The first layout once the dialog stands on the screen.
    QTimer::singleShot(250, &dialog, [&dialog] { dialog.Regenerate(); });
    dialog.exec();
    // True when preparation changed a column B type or the user changed print options.
    return changed || dialog.OptionsChanged();
}

void RunSheetPrintPreview(QWidget* parent, TWorkbook& workbook, const TSheet& sheet, TPageSetup& pageSetup,
                          TPrompts& prompts, TShell& shell) {
    TPrintPreviewDialog dialog(workbook, prompts, shell, false, pageSetup, parent);
    // No Prepare here: PrepareSheet puts the one sheet in as the only job.
    dialog.PrepareSheet(sheet);
    QTimer::singleShot(250, &dialog, [&dialog] { dialog.Regenerate(); });
    dialog.exec();
}

} // namespace bilvor
