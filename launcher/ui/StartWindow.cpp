/*
 * Builds the start window as a stack of pages (start, open, last year, new kind, info) and hands
 * every decision to TLauncher. Buttons and list rows call OpenFile, CreateFromLastYear or
 * CreateNew. Finish closes the window only when a program was started; otherwise the window stays
 * for another try. The two file lists are rebuilt from the recent-files list each time their page
 * is shown, and each row keeps its full path in item data. The kind radio group and its
 * description follow Launcher.SelectedKind through ShowKind, which is called wherever that value
 * may have changed.
 */
#include "launcher/ui/StartWindow.h"

#include "editor/shell/ui/QtPorts.h"

#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace bilvor {
namespace {

// This role holds each row's full path on column 0, because the visible columns split name and
// folder and sorting reorders the rows.
constexpr int kPathRole = Qt::UserRole;

QLabel* MakeHeading(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QTreeWidget* MakeFileList() {
    auto* list = new QTreeWidget;
    list->setHeaderLabels({QStringLiteral("Nazwa pliku"), QStringLiteral("Folder"), QStringLiteral("Firma"),
                           QStringLiteral("Rok"), QStringLiteral("Rodzaj sprawozdania")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    // The newest file stays at the top; a click on a column heading sorts by that column.
    QHeaderView* header = list->header();
    header->setSectionsClickable(true);
    QObject::connect(header, &QHeaderView::sectionClicked, list, [list, header](int column) {
        // A click on a different column, or on the current column while it is sorted descending,
        // sorts ascending; otherwise it sorts descending. Example: three clicks on "Rok" give
        // ascending, descending, ascending.
        const bool ascending =
            header->sortIndicatorSection() != column || header->sortIndicatorOrder() == Qt::DescendingOrder;
        const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, order);
        // Sorting happens only here. Otherwise rows keep the order in which FillLists adds them,
        // which is the recent-files order.
        list->sortItems(column, order);
    });
    return list;
}

} // namespace

TStartWindow::TStartWindow(TLauncher& launcher, TPrompts& prompts, QWidget* parent)
    : QMainWindow(parent), Launcher(launcher), Prompts(prompts) {
    setWindowTitle(ToQString(Launcher.Edition().ProductTitle));
    PageStack = new QStackedWidget;
    // ShowPage passes its EPage value straight to setCurrentIndex, so the order of these addWidget
    // calls must match those values. The list pages' first argument indexes Lists and
    // SelectedButtons: 0 is the open page and 1 the last-year page, which UseRow relies on.
    PageStack->addWidget(MakeStartPage());
    PageStack->addWidget(MakeListPage(0, QStringLiteral("Otwórz sprawozdanie"),
                                      QStringLiteral("Otwórz zaznaczony plik z listy"),
                                      QStringLiteral("Otwórz plik z folderu...")));
    PageStack->addWidget(MakeListPage(1,
                                      QStringLiteral("Utwórz nowe sprawozdania na podstawie ubiegłorocznego"),
                                      QStringLiteral("Wykorzystaj zaznaczony plik z listy"),
                                      QStringLiteral("Wykorzystaj plik z folderu...")));
    PageStack->addWidget(MakeNewPage());
    PageStack->addWidget(MakeInfoPage());
    setCentralWidget(PageStack);
    resize(900, 600);
}

void TStartWindow::OpenFromCommandLine(const QString& path) {
    Finish(Launcher.OpenFile(FromQString(path)));
}

void TStartWindow::ShowPage(EPage page) {
    // The lists are rebuilt on every visit, so files added by earlier attempts, or changed on
    // disk, are shown.
    if (page == kOpenPage || page == kLastYearPage)
        FillLists();
    PageStack->setCurrentIndex(page);
}

void TStartWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events sent by the window system, such as restoring a minimised window, keep the
    // current page and kind. Only the application's own show starts over at the start page with
    // the edition's preselected kind.
    if (event->spontaneous())
        return;
    Launcher.SelectedKind = Launcher.Edition().PreselectedKind;
    ShowKind();
    ShowPage(kStartPage);
}

QPushButton* TStartWindow::MakeButton(const QString& caption, const std::function<void()>& action) {
    auto* button = new QPushButton(caption);
    button->setMinimumHeight(40);
    // Passing this as the context ends the connection when the window is destroyed.
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

QPushButton* TStartWindow::MakeBackButton() {
    return MakeButton(QStringLiteral("Powrót"), [this] { ShowPage(kStartPage); });
}

QWidget* TStartWindow::MakePage(const QString& title, QWidget* content, const QList<QPushButton*>& buttons) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(MakeHeading(title));
    if (content)
        layout->addWidget(content, 1);
    auto* buttonRow = new QHBoxLayout;
    for (QPushButton* button : buttons)
        buttonRow->addWidget(button);
    buttonRow->addStretch(1);
    // The version label sits at the right end of every page's button row, after the stretch.
    auto* version = new QLabel(QStringLiteral("wersja ") + ToQString(Launcher.Edition().VersionText));
    buttonRow->addWidget(version);
    layout->addLayout(buttonRow);
    return page;
}

QWidget* TStartWindow::MakeStartPage() {
    auto* buttons = new QWidget;
    auto* column = new QVBoxLayout(buttons);
    column->addStretch(1);
    column->addWidget(MakeButton(QStringLiteral("Utwórz nowe sprawozdanie"), [this] { CreateNewAtOnce(); }));
    QPushButton* lastYear =
        MakeButton(QStringLiteral("Utwórz nowe sprawozdanie\nna podstawie ubiegłorocznego"),
                   [this] { ShowPage(kLastYearPage); });
    lastYear->setMinimumHeight(56);
    lastYear->setVisible(Launcher.Edition().OffersLastYear);
    column->addWidget(lastYear);
    column->addWidget(MakeButton(QStringLiteral("Otwórz sprawozdanie"), [this] { ShowPage(kOpenPage); }));
    column->addWidget(MakeButton(QStringLiteral("Informacje o programie"), [this] { ShowPage(kInfoPage); }));
    column->addWidget(
        MakeButton(QStringLiteral("Instrukcja"), [this] { Launcher.OpenDataFile(TLauncher::kManualFile); }));
    // With stretch 1 above and 2 below, the button column sits above the middle.
    column->addStretch(2);
    auto* centred = new QWidget;
    auto* row = new QHBoxLayout(centred);
    row->addStretch(1);
    buttons->setMinimumWidth(360);
    row->addWidget(buttons);
    row->addStretch(1);
    return MakePage(ToQString(Launcher.Edition().ProductTitle), centred, {});
}

QWidget* TStartWindow::MakeListPage(int list, const QString& title, const QString& openSelected,
                                    const QString& openFromFolder) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Ostatnio używane pliki")));
    Lists[list] = MakeFileList();
    layout->addWidget(Lists[list], 1);
    const bool open = list == 0;
    SelectedButtons[list] = MakeButton(openSelected, [this, list] {
        const QList<QTreeWidgetItem*> selected = Lists[list]->selectedItems();
        if (!selected.isEmpty())
            UseRow(list, selected.first());
    });
    // The button starts disabled; SelectionChanged enables it only while a row of its list is
    // selected.
    SelectedButtons[list]->setEnabled(false);
    connect(Lists[list], &QTreeWidget::itemSelectionChanged, this, &TStartWindow::SelectionChanged);
    connect(Lists[list], &QTreeWidget::itemDoubleClicked, this,
            [this, list](QTreeWidgetItem* item) { UseRow(list, item); });
    QPushButton* fromFolder =
        MakeButton(openFromFolder, [this, open] { open ? OpenFromFolder() : UseFromFolder(); });
    return MakePage(title, content, {SelectedButtons[list], fromFolder, MakeBackButton()});
}

QWidget* TStartWindow::MakeNewPage() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(QStringLiteral("Wybierz rodzaj sprawozdania, które chcesz utworzyć"));
    auto* radios = new QVBoxLayout(group);
    KindGroup = new QButtonGroup(this);
    const auto& kinds = NewStatementKinds();
    for (std::size_t item = 0; item < kinds.size(); ++item) {
        auto* radio = new QRadioButton(ToQString(kinds[item].Caption));
        // Each button's id equals its item's index in NewStatementKinds, so idClicked hands the
        // index straight to SelectedKind and ShowKind finds the button by that index.
        KindGroup->addButton(radio, static_cast<int>(item));
        radios->addWidget(radio);
    }
    connect(KindGroup, &QButtonGroup::idClicked, this, [this](int item) {
        Launcher.SelectedKind = item;
        ShowKind();
    });
    layout->addWidget(group);
    KindDescription = new QLabel;
    KindDescription->setWordWrap(true);
    layout->addWidget(KindDescription);
    MoreInformation = MakeButton(QStringLiteral("Więcej informacji..."), [this] {
        // The button is hidden when InfoFile is empty, but the selected kind is still checked
        // here, since none may be chosen.
        if (const TNewStatementKind* kind = Launcher.SelectedNewKind())
            Launcher.OpenDataFile(kind->InfoFile);
    });
    auto* moreRow = new QHBoxLayout;
    moreRow->addWidget(MoreInformation);
    moreRow->addStretch(1);
    layout->addLayout(moreRow);
    layout->addStretch(1);
    return MakePage(
        QStringLiteral("Utwórz nowe sprawozdanie"), content,
        {MakeButton(QStringLiteral("Utwórz sprawozdanie"), [this] { Finish(Launcher.CreateNew()); }),
         MakeBackButton()});
}

QWidget* TStartWindow::MakeInfoPage() {
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    const TEdition& edition = Launcher.Edition();
    grid->addWidget(new QLabel(QStringLiteral("Wersja:")), 0, 0);
    grid->addWidget(new QLabel(ToQString(edition.ProductTitle + " " + edition.VersionText)), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Producent:")), 1, 0);
    auto* maker = new QLabel(QStringLiteral("Olvena"));
    QFont makerFont = maker->font();
    makerFont.setBold(true);
    makerFont.setPointSizeF(makerFont.pointSizeF() * 1.4);
    maker->setFont(makerFont);
    grid->addWidget(maker, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Wykaz zmian")), 2, 0, Qt::AlignTop);
    // The change list is read once, when the window is built. An unreadable file reports its error
    // at that point and leaves the box empty.
    auto* changes = new QPlainTextEdit(ToQString(Launcher.ChangeList()));
    changes->setReadOnly(true);
    grid->addWidget(changes, 2, 1);
    auto* note = new QLabel(QStringLiteral(
        "Program jest jedynie pomocą przy sporządzaniu dokumentów sprawozdania finansowego i nie zwalnia od "
        "obowiązku sprawdzenia wyliczeń, ponieważ konsekwencje błędnego wypełnienia obciążają "
        "składającego roczne sprawozdanie finansowe."));
    note->setWordWrap(true);
    grid->addWidget(note, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    return MakePage(QStringLiteral("Informacje o programie"), content, {MakeBackButton()});
}

void TStartWindow::FillLists() {
    const std::vector<TFileListRow> rows = Launcher.FileList();
    for (QTreeWidget* list : Lists) {
        list->clear();
        // Rows come back in recent-files order, so a sort indicator left over from an earlier sort
        // would mislabel them.
        list->header()->setSortIndicatorShown(false);
        for (const TFileListRow& row : rows) {
            auto* item =
                new QTreeWidgetItem({ToQString(row.FileName), ToQString(row.Folder), ToQString(row.Firma),
                                     ToQString(row.Rok), ToQString(row.KindText)});
            item->setData(0, kPathRole, ToQString(row.Path));
            list->addTopLevelItem(item);
        }
        // No row stays selected, so both use buttons start out disabled.
        list->clearSelection();
        list->setCurrentItem(nullptr);
        for (int column = 0; column < list->columnCount(); ++column)
            list->resizeColumnToContents(column);
    }
    // This is called once for both lists instead of relying on whatever signals the clearing
    // emitted.
    SelectionChanged();
}

void TStartWindow::SelectionChanged() {
    for (int list = 0; list < 2; ++list)
        SelectedButtons[list]->setEnabled(!Lists[list]->selectedItems().isEmpty());
}

void TStartWindow::ShowKind() {
    const TNewStatementKind* kind = Launcher.SelectedNewKind();
    if (kind) {
        // A non-null kind means SelectedKind is in range, and ids equal indexes, so the button
        // exists.
        KindGroup->button(*Launcher.SelectedKind)->setChecked(true);
    } else if (QAbstractButton* checked = KindGroup->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted briefly. This empties the group when no valid kind is selected.
        KindGroup->setExclusive(false);
        checked->setChecked(false);
        KindGroup->setExclusive(true);
    }
    KindDescription->setText(kind ? ToQString(kind->Description) : QString());
    MoreInformation->setVisible(kind && !kind->InfoFile.empty());
}

void TStartWindow::Finish(bool started) {
    // The user may have been sent to another kind (a statement under the old rules becomes "standardowe").
    ShowKind();
    // On failure the launcher has already told the user, so the window stays open.
    if (started)
        close();
}

bool TStartWindow::ShiftAndCtrlHeld() const {
    const Qt::KeyboardModifiers held =
        QGuiApplication::queryKeyboardModifiers() | QGuiApplication::keyboardModifiers();
    return held.testFlag(Qt::ShiftModifier) && held.testFlag(Qt::ControlModifier);
}

void TStartWindow::CreateNewAtOnce() {
    if (Launcher.Edition().ChoosesKind) {
        ShowPage(kNewPage);
        return;
    }
    // The kind is reset each time, so a kind chosen earlier on the kind page, or left by the
    // last-year fallback, is not used.
    Launcher.SelectedKind = Launcher.Edition().PreselectedKind;
    Finish(Launcher.CreateNew());
}

void TStartWindow::UseRow(int list, QTreeWidgetItem* item) {
    // The keys are read first, at the moment the row is used.
    const bool shiftAndCtrl = ShiftAndCtrlHeld();
    const std::string path = FromQString(item->data(0, kPathRole).toString());
    Finish(list == 0 ? Launcher.OpenFile(path) : Launcher.CreateFromLastYear(path, shiftAndCtrl));
}

void TStartWindow::OpenFromFolder() {
    if (const auto path = Prompts.ChooseOpenFile(Launcher.OpenDialog()))
        Finish(Launcher.OpenFile(*path));
}

void TStartWindow::UseFromFolder() {
    // The keys are read before the dialog opens, so the keys held at the button click count, not
    // those held when the dialog closes.
    const bool shiftAndCtrl = ShiftAndCtrlHeld();
    if (const auto path = Prompts.ChooseOpenFile(Launcher.LastYearDialog()))
        Finish(Launcher.CreateFromLastYear(*path, shiftAndCtrl));
}

} // namespace bilvor
