/*
 * Checks how TWorkbookView and its pages turn a TWorkbook into a Qt grid: what TSheetModel reports
 * for each role, which widths, heights, spans and hidden rows TSheetView takes, what TCellDelegate
 * paints, and which sheets the tree lists. SmallWorkbook builds a three-sheet book in memory. The
 * fixture shows it in a 900 x 500 view and processes events, so the pages are laid out before any
 * test reads geometry or grabs pixels. Model indexes take (row, col), while the sheet's Props and
 * the Data helper take (col, row); both orders appear side by side.
 */
#include "editor/shell/ui/WorkbookView.h"
#include "editor/shell/ui/CellDelegate.h"
#include "editor/shell/ui/SheetModel.h"
#include "editor/shell/ui/SheetView.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Colour of the title cell's left border; the paint test expects it at the border's two pixels.
constexpr TColour kRed = ColourFromRgb(255, 0, 0);

// Three sheets: "Aktywa" with texts, an amount, a merged area, an indented row and a hidden row;
// "noty_d_zm", disabled as every such sheet; "RZiS_1", listed by its title.
std::unique_ptr<TWorkbook> SmallWorkbook() {
    auto book = std::make_unique<TWorkbook>();
    book->General.RokBiezacy = 2019;
    TSheet& sheet = book->AddSheet("Aktywa");
    sheet.SetColumns(7);
    // Aktywa gets 8 rows; the loop below gives 4 rows to each sheet that still has none, which
    // means the other two sheets.
    sheet.SetRows(8);
    book->AddSheet("noty_d_zm").SetColumns(4);
    book->AddSheet("RZiS_1").SetColumns(4);
    for (TSheet* each : {&sheet, book->FindSheet("noty_d_zm"), book->FindSheet("RZiS_1")})
        if (each->Rows() == 0)
            each->SetRows(4);
    book->PrepareSheets();
    // One width per column, seven in all. Column 0 is stored as 1, and the grid test expects
    // exactly 1.
    sheet.ColWidths = {1, 15, 200, 100, 100, 80, 15};
    sheet.RowHeights[2] = 30;
    // Contrast with RowsFitTheirTextsWhenASheetIsFirstShown, where LaidOut starts false and the
    // view fits the row heights itself.
    sheet.LaidOut = true; // shown with the heights as stored

    TCellProps& title = sheet.Props(2, 2);
    // With RokBiezacy set to 2019, the model shows this text as "Stan na 31.12.2019".
    title.Text1 = "Stan na {DZIENA}";
    title.Bold = true;
    title.Alignment = EAlignment::Centre;
    title.CellColor = kColourLightCream;
    // A left border 2 pixels wide: the paint test finds red at left and left + 1, and the fill at
    // left + 2.
    title.Left = {2, kRed};

    TCellProps& amount = sheet.Props(3, 2);
    // With this format, the stored text "1234567,89" is shown as "1 234 567,89", aligned right and
    // bottom.
    amount.CellFormat = 1;
    sheet.Cell(3, 2).Text = "1234567,89";

    // One merged area spanning columns 2–3 of row 3, with only column 2 as Base. The covered
    // cell's silver fill must not be painted: the whole area shows white.
    for (int col = 2; col <= 3; ++col) {
        TCellProps& props = sheet.Props(col, 3);
        props.Merged = true;
        props.Base = col == 2;
        props.MergLeft = 2;
        props.MergTop = 3;
        props.MergRight = 3;
        props.MergBottom = 3;
        props.CellColor = col == 2 ? kColourWhite : kColourSilver;
    }
    // The text is set on the base cell; the covered cell (3,3) reports an empty display text.
    sheet.SetText(2, 3, 0, "Razem");

    // Every column from 1 onward is flagged on row 4. The grid must then hide the row and give it
    // no height.
    for (int col = 1; col < sheet.Columns(); ++col)
        sheet.Props(col, 4).HiddenRow = true;
    sheet.Props(2, 4).Text1 = "ukryty wiersz";

    // The indent leaves the model's text and left-top alignment unchanged.
    TCellProps& indented = sheet.Props(2, 5);
    indented.Indent = 1;
    indented.Text1 = "A. Aktywa trwałe";
    return book;
}

class WorkbookViewTest : public testing::Test {
protected:
    void SetUp() override {
        Book = SmallWorkbook();
        View.resize(900, 500);
        View.Show(*Book, "4");
        View.show();
        // Lets the shown view lay out its pages before the tests read geometry.
        QApplication::processEvents();
        Page = View.Page(0);
        ASSERT_NE(Page, nullptr);
        Model = Page->SheetModel();
    }
    // Swaps the (col, row) arguments into the model's index(row, col).
    QVariant Data(int col, int row, int role) const { return Model->data(Model->index(row, col), role); }

    std::unique_ptr<TWorkbook> Book;
    TWorkbookView View;
    TSheetView* Page = nullptr;
    TSheetModel* Model = nullptr;
};

TEST_F(WorkbookViewTest, ModelReportsTextsAlignmentFillsAndFonts) {
    struct {
        int Col, Row;
        QString Text;
        Qt::Alignment Alignment;
        bool Bold;
    } cases[] = {
        {2, 2, QStringLiteral("Stan na 31.12.2019"), Qt::AlignHCenter | Qt::AlignTop, true},
        {3, 2, QStringLiteral("1 234 567,89"), Qt::AlignRight | Qt::AlignBottom, false},
        {2, 3, QStringLiteral("Razem"), Qt::AlignLeft | Qt::AlignTop, false},
        {3, 3, QString(), Qt::AlignLeft | Qt::AlignTop, false},
        {2, 5, QStringLiteral("A. Aktywa trwałe"), Qt::AlignLeft | Qt::AlignTop, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Data(c.Col, c.Row, Qt::DisplayRole).toString(), c.Text) << c.Col << "," << c.Row;
        EXPECT_EQ(Data(c.Col, c.Row, Qt::TextAlignmentRole).value<Qt::Alignment>(), c.Alignment)
            << c.Col << "," << c.Row;
        EXPECT_EQ(Data(c.Col, c.Row, Qt::FontRole).value<QFont>().bold(), c.Bold) << c.Col << "," << c.Row;
    }
    // The title's kColourLightCream reports as 0xFCF1DC. Cell (4,2) has no fill of its own, yet it
    // reports a different cream.
    EXPECT_EQ(Data(2, 2, Qt::BackgroundRole).value<QColor>(), QColor(0xFC, 0xF1, 0xDC));
    EXPECT_EQ(Data(4, 2, Qt::BackgroundRole).value<QColor>(), QColor(0xFD, 0xF7, 0xEA));
    EXPECT_TRUE(Data(3, 1, Qt::FontRole).value<QFont>().italic());
    EXPECT_EQ(Model->rowCount(), 8);
    EXPECT_EQ(Model->columnCount(), 7);
    // index(2, 2) is row 2, column 2, the title; display cells are not editable.
    EXPECT_FALSE(Model->flags(Model->index(2, 2)).testFlag(Qt::ItemIsEditable));
}

TEST_F(WorkbookViewTest, GridTakesWidthsHeightsSpansAndHiddenRows) {
    EXPECT_EQ(Page->columnWidth(2), 200);
    EXPECT_EQ(Page->columnWidth(1), 15);
    // Column 0 and row 0 keep their stored size of 1 and are not widened to any minimum.
    EXPECT_EQ(Page->columnWidth(0), 1);
    EXPECT_EQ(Page->rowHeight(0), 1);
    EXPECT_EQ(Page->rowHeight(2), 30);
    // Row 3 has no stored height, so the view uses the default.
    EXPECT_EQ(Page->rowHeight(3), TSheet::kDefaultRowHeight);
    // Spans are queried at (row, col). The merged base at (3, 2) covers two columns and one row;
    // the title at (2, 2) covers one column.
    EXPECT_EQ(Page->columnSpan(3, 2), 2);
    EXPECT_EQ(Page->rowSpan(3, 2), 1);
    EXPECT_EQ(Page->columnSpan(2, 2), 1);
    EXPECT_TRUE(Page->isRowHidden(4));
    EXPECT_FALSE(Page->isRowHidden(5));
    // The hidden row 4 takes no space, so row 5 starts exactly where row 3 ends.
    EXPECT_EQ(Page->rowViewportPosition(5), Page->rowViewportPosition(3) + Page->rowHeight(3));
}

TEST_F(WorkbookViewTest, DelegatePaintsFillsBordersAndMergedAreas) {
    // Without a selection, the selection highlight cannot cover the fills in the grab.
    Page->clearSelection();
    const QImage image = Page->viewport()->grab().toImage();
    const QRect title = Page->visualRect(Model->index(2, 2));
    const int middle = title.center().y();
    const QColor cream(0xFC, 0xF1, 0xDC);
    EXPECT_EQ(image.pixelColor(title.left(), middle), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(title.left() + 1, middle), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(title.left() + 2, middle), cream);
    EXPECT_EQ(image.pixelColor(title.right() - 3, title.top() + 2), cream);
    EXPECT_EQ(image.pixelColor(title.right(), middle), cream); // no right border was set

    const QRect merged = Page->visualRect(Model->index(3, 2));
    // 300 is the sum of the widths of columns 2 and 3, which are 200 and 100.
    EXPECT_EQ(merged.width(), 300);
    // The covered cell's own silver fill is not drawn: the whole area has the first cell's white.
    EXPECT_EQ(image.pixelColor(merged.left() + 250, merged.center().y()), QColor(Qt::white));

    // The amount is drawn on one line at the bottom right of its cell.
    const QRect amount = Page->visualRect(Model->index(2, 3));
    // Each bound starts at the opposite edge, so any dark pixel (lightness below 100) moves it. If
    // nothing is drawn, inkRight stays at the left edge and the first check fails.
    int inkLeft = amount.right();
    int inkRight = amount.left();
    int inkTop = amount.bottom();
    for (int y = amount.top(); y <= amount.bottom(); ++y)
        for (int x = amount.left(); x <= amount.right(); ++x)
            if (image.pixelColor(x, y).lightness() < 100) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y);
            }
    // The ink ends within 6 px of the right edge and starts more than 10 px from the left. Its top
    // lies more than 8 px below the top of the 30 px row, so the amount sits on one line at the
    // bottom.
    EXPECT_GE(inkRight, amount.right() - 6);
    EXPECT_GT(inkLeft, amount.left() + 10);
    EXPECT_GT(inkTop, amount.top() + 8);
}

// The delegate's drawing of cell (col, row) of the page in a 120 x 40 picture, with the focus or not.
QImage PaintedCell(const TSheetView& page, int col, int row, bool focused) {
    // The gray background shows whatever the delegate leaves unpainted. Selected is always set,
    // and focus is added on request.
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.font = page.font();
    option.widget = &page;
    option.state = QStyle::State_Enabled | QStyle::State_Selected;
    if (focused)
        option.state |= QStyle::State_HasFocus;
    // A separate delegate paints straight from the page's model, without the view's own painting.
    TCellDelegate delegate;
    const QAbstractItemModel* model = page.model();
    delegate.paint(&painter, option, model->index(row, col));
    return image;
}

TEST_F(WorkbookViewTest, FocusedCellIsFramedInRedAndNotesListMarkersAreDrawn) {
    const QColor navy(0, 0, 128);
    const QColor cream(0xFC, 0xF1, 0xDC);
    const QImage focused = PaintedCell(*Page, 2, 2, true);
    // The red frame is tested at the top edge (60, 1) and the right edge (118, 20) of the 120 x 40
    // picture.
    EXPECT_EQ(focused.pixelColor(60, 1), QColor(Qt::red));
    EXPECT_EQ(focused.pixelColor(118, 20), QColor(Qt::red));
    EXPECT_EQ(focused.pixelColor(60, 35), cream) << "the focused cell keeps its own fill";
    const QImage selected = PaintedCell(*Page, 2, 2, false);
    // Without focus, the same cell shows the navy selection fill instead of its cream.
    EXPECT_EQ(selected.pixelColor(60, 35), navy);
    EXPECT_NE(selected.pixelColor(60, 1), QColor(Qt::red));
    EXPECT_NE(selected.pixelColor(118, 20), QColor(Qt::red));

    // A marker is not framed: its cell shows as selected, with the box at its left edge.
    std::vector<QImage> markers;
    for (const int noteSel : {1, 2}) {
        // The props change after the view was built; the picture is expected to follow them.
        Book->Sheet(0).Props(2, 6).NoteSel = noteSel;
        const QImage marker = PaintedCell(*Page, 2, 6, true);
        EXPECT_EQ(marker.pixelColor(1, 1), navy) << noteSel;
        EXPECT_EQ(marker.pixelColor(100, 20), navy) << noteSel;
        int drawn = 0;
        // Counts the non-navy pixels in the left 20-pixel strip; more than 20 means a box was
        // drawn there.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 20; ++x)
                drawn += marker.pixelColor(x, y) != navy;
        EXPECT_GT(drawn, 20) << noteSel;
        // The two strips are kept so the states can be compared with each other.
        markers.push_back(marker.copy(0, 0, 20, 40));
    }
    EXPECT_NE(markers[0], markers[1]) << "a used note is ticked, a left-out one is not";
}

TEST_F(WorkbookViewTest, FormulaCellsHintTheirFormula) {
    TSheet& sheet = Book->Sheet(0);
    sheet.Props(3, 6).Formula = "=RANGE('nota_7!D5')";
    sheet.Props(3, 6).Hint = "=RANGE('nota_2!D5')";
    sheet.Props(2, 3).Hint = "=ROKA";
    // The tooltip shows Hint, not Formula. The covered cell (3,3) reports its base (2,3)'s hint,
    // and a cell with neither gives an invalid QVariant.
    EXPECT_EQ(Data(3, 6, Qt::ToolTipRole).toString(), QStringLiteral("=RANGE('nota_2!D5')"));
    EXPECT_EQ(Data(3, 3, Qt::ToolTipRole).toString(), QStringLiteral("=ROKA")) << "a merged area's base";
    EXPECT_FALSE(Data(2, 5, Qt::ToolTipRole).isValid());
}

TEST_F(WorkbookViewTest, VisibleSheetsFollowTheFlagsAndAPendingTitleIsSelected) {
    ASSERT_TRUE(View.GoToSheetNumber(2));
    Book->FindSheet("noty_d_zm")->Enabled = true;
    // Enabling noty_d_zm adds a third node and enables its page, and the current sheet stays 2.
    View.UpdateVisibleSheets();
    EXPECT_EQ(View.SheetNodeCount(), 3);
    EXPECT_TRUE(View.Page(1)->isEnabled());
    EXPECT_EQ(View.CurrentSheet(), 2) << "the sheet shown stays";

    Book->FindSheet("RZiS_1")->Enabled = false;
    // RZiS_1 is current while it loses its node, so the view falls back to sheet 0.
    View.UpdateVisibleSheets();
    EXPECT_EQ(View.SheetNodeCount(), 2);
    EXPECT_FALSE(View.Page(2)->isEnabled());
    EXPECT_EQ(View.CurrentSheet(), 0) << "a sheet without a node cannot stay shown";

    // The pending title matches "noty_d_zm" despite the different case. It is used by this one
    // update and no longer applies at the next RebuildList.
    View.SetPendingTitle("NOTY_D_ZM");
    View.UpdateVisibleSheets();
    EXPECT_EQ(View.CurrentSheet(), 1);
    View.RebuildList();
    EXPECT_EQ(View.CurrentSheet(), 0) << "the pending title is used once";

    Book->FindSheet("RZiS_1")->Enabled = true;
    // The pending title also selects its sheet when the update rebuilds a tree of three nodes.
    View.SetPendingTitle("noty_d_zm");
    View.UpdateVisibleSheets();
    EXPECT_EQ(View.SheetNodeCount(), 3);
    EXPECT_EQ(View.CurrentSheet(), 1) << "the rebuilt tree selects the pending title";
}

TEST(WorkbookView, RowsFitTheirTextsWhenASheetIsFirstShown) {
    TWorkbook book;
    TSheet& sheet = book.AddSheet("Pasywa");
    sheet.SetColumns(5);
    sheet.SetRows(5);
    book.PrepareSheets();
    sheet.ColWidths = {1, 15, 120, 80, 15};
    const std::string longText =
        "Zobowiązania z tytułu dostaw i usług, o okresie wymagalności do 12 miesięcy";
    sheet.Props(2, 2).Text1 = longText;
    sheet.Props(2, 3).Text1 = "Razem";
    sheet.RowHeights[3] = 60;

    TWorkbookView view;
    view.Show(book, "4");
    const TSheetView* page = view.Page(0);
    const QFontMetrics metrics(page->font());
    // The text is measured in the 120 px column less 4 px. The fitted row is expected to be that
    // height plus 4.
    const int needed =
        metrics.boundingRect(QRect(0, 0, 120 - 4, 10000), Qt::TextWordWrap, QString::fromStdString(longText))
            .height();
    // Makes sure the text really wraps past two lines, so the fitted height differs from the
    // default.
    EXPECT_GT(needed, 2 * metrics.height());
    EXPECT_EQ(page->rowHeight(2), needed + 4);
    // Row 3's stored 60 is replaced even though it holds the short "Razem": the expected height is
    // kDefaultRowHeight − 4.
    EXPECT_EQ(page->rowHeight(3), TSheet::kDefaultRowHeight - 4);
    // The fitted height is written back into the sheet, and LaidOut is set.
    EXPECT_EQ(sheet.RowHeights[2], needed + 4);
    EXPECT_TRUE(sheet.LaidOut);
}

TEST_F(WorkbookViewTest, SheetTreeHoldsEnabledSheetsAndSwitchesPages) {
    // Two nodes, because noty_d_zm is disabled. RZiS_1 is captioned with its full title, not its
    // name.
    ASSERT_EQ(View.SheetNodeCount(), 2);
    EXPECT_EQ(View.NodeCaption(1), QStringLiteral("Aktywa"));
    EXPECT_EQ(
        View.NodeCaption(2),
        QStringLiteral("Rachunek zysków i strat (dla jednostek mikro prowadzących działalność gospodarczą)"));
    EXPECT_EQ(View.CurrentSheet(), 0);
    EXPECT_TRUE(View.GoToSheetNumber(2));
    EXPECT_EQ(View.CurrentSheet(), 2);
    // GoToSheet on the disabled sheet 1 fails and leaves the current sheet unchanged.
    EXPECT_FALSE(View.GoToSheet(1));
    EXPECT_EQ(View.CurrentSheet(), 2);
    EXPECT_TRUE(View.GoToSheet(0));
    EXPECT_EQ(View.CurrentSheet(), 0);
    EXPECT_FALSE(View.Page(1)->isEnabled());
    EXPECT_TRUE(View.Page(2)->isEnabled());

    // Clear drops every node and page, and the current sheet becomes −1.
    View.Clear();
    EXPECT_EQ(View.SheetNodeCount(), 0);
    EXPECT_EQ(View.CurrentSheet(), -1);
    EXPECT_EQ(View.Page(0), nullptr);
}

} // namespace
} // namespace bilvor
