/*
 * Holds three Qt helpers for editing the sheet. TFormatPalette is a tool window whose buttons each
 * wrap one TCellFormatting call: Run asks the target source for the current sheet and selection at
 * click time, runs the call and emits Formatted when it changed something. Its radio buttons only
 * set the line kind kept in the shared TCellFormatting, which the border buttons then use.
 * TCellTextWindow edits a cell's text in a modal dialog, converting line endings both ways.
 * TSheetKeys watches key events across the application and turns formatting shortcuts typed in the
 * sheet into Pressed signals before menu shortcuts can take them.
 */
#include "editor/editing/ui/FormatPalette.h"

#include "editor/shell/ui/QtPorts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bilvor {

namespace {

using TCommand = std::function<TFormatResult(TCellFormatting&, TSheet&, const TCellSelection&)>;

// TColour holds red in its lowest byte, green in the next and blue in the third: 0x00FF8040 gives
// red 0x40, green 0x80, blue 0xFF.
QColor ToColour(TColour colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

} // namespace

TFormatPalette::TFormatPalette(TCellFormatting& formatting, TTargetSource target, QWidget* parent)
    : QDialog(parent, Qt::Tool), Formatting(formatting), Target(std::move(target)),
      LineKinds(new QButtonGroup(this)) {
    setWindowTitle(QStringLiteral("Formatowanie"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    // Each button runs its command through Run, so the command acts on whatever sheet and
    // selection are current when it is clicked, not when the palette was built.
    auto button = [this](QLayout* into, const QString& caption, const QString& hint, TCommand command) {
        auto* b = new QPushButton(caption);
        b->setToolTip(hint);
        b->setObjectName(hint);
        b->setFocusPolicy(Qt::NoFocus); // the sheet keeps the keyboard
        connect(b, &QPushButton::clicked, this, [this, command = std::move(command)] { Run(command); });
        into->addWidget(b);
        return b;
    };

    auto* frame = new QGroupBox(QStringLiteral("Ramka"));
    auto* frameLayout = new QVBoxLayout(frame);
    auto* kinds = new QGroupBox(QStringLiteral("Rodzaj linii"));
    auto* kindsLayout = new QHBoxLayout(kinds);
    // The radio ids are the enum values as ints, so idClicked casts them back; the initial check
    // follows the kind already in Formatting, so a new palette shows the kind chosen before.
    const std::pair<const char*, EBorderLine> lines[] = {
        {"czarna", EBorderLine::Black}, {"szara", EBorderLine::Grey}, {"brak linii", EBorderLine::None}};
    for (const auto& [caption, kind] : lines) {
        auto* radio = new QRadioButton(QString::fromUtf8(caption));
        radio->setObjectName(QString::fromUtf8(caption));
        radio->setChecked(kind == Formatting.LineKind);
        LineKinds->addButton(radio, static_cast<int>(kind));
        kindsLayout->addWidget(radio);
    }
    // Choosing a kind changes no cell; it only affects later border commands.
    connect(LineKinds, &QButtonGroup::idClicked, this,
            [this](int id) { Formatting.LineKind = static_cast<EBorderLine>(id); });
    frameLayout->addWidget(kinds);
    auto* sides = new QGridLayout;
    const std::tuple<const char*, const char*, EBorders> borders[] = {
        {"Góra", "górna krawędź", EBorders::Top},
        {"Dół", "dolna krawędź", EBorders::Bottom},
        {"Lewa", "lewa krawędź", EBorders::Left},
        {"Prawa", "prawa krawędź", EBorders::Right},
        {"Poziome", "poziome linie wewnątrz obszaru", EBorders::Horizontal},
        {"Pionowe", "pionowe linie wewnątrz obszaru", EBorders::Vertical},
        {"Wewnątrz", "linie wewnątrz obszaru", EBorders::Inside},
        {"Zewnętrzne", "obramowanie zewnętrzne", EBorders::Outside},
        {"Wszystkie", "wszystkie linie", EBorders::All},
    };
    // place lays the nine border buttons out three per row: place 4, "Poziome", goes to row 1,
    // column 1.
    int place = 0;
    for (const auto& [caption, hint, which] : borders) {
        auto* cell = new QHBoxLayout;
        button(cell, QString::fromUtf8(caption), QString::fromUtf8(hint),
               [which](TCellFormatting& f, TSheet& s, const TCellSelection& c) {
                   return f.Borders(s, c, which);
               });
        sides->addLayout(cell, place / 3, place % 3);
        ++place;
    }
    frameLayout->addLayout(sides);
    layout->addWidget(frame);

    auto* fills = new QGroupBox(QStringLiteral("Kolor tła"));
    auto* fillsLayout = new QHBoxLayout(fills);
    // The third value only colours the button face as a sample; the command itself gets the EFill.
    const std::tuple<const char*, EFill, TColour> colours[] = {
        {"Szary", EFill::Grey, kColourLightYellow},
        {"Jasny szary", EFill::LightGrey, kColourLightCream},
        {"inny", EFill::SheetColour, kColourGrid},
        {"Bialy", EFill::White, kColourWhite}};
    for (const auto& [caption, fill, colour] : colours) {
        QPushButton* b = button(
            fillsLayout, QString::fromUtf8(caption), QStringLiteral("Zmienia kolor tła"),
            [fill](TCellFormatting& f, TSheet& s, const TCellSelection& c) { return f.Fill(s, c, fill); });
        // The four fill buttons share one tooltip, so each takes its caption as object name
        // instead.
        b->setObjectName(QString::fromUtf8(caption));
        b->setStyleSheet(QStringLiteral("background-color: %1; color: black;").arg(ToColour(colour).name()));
    }
    layout->addWidget(fills);

    auto* row = new QHBoxLayout;
    auto* merging = new QGroupBox(QStringLiteral("Scalanie/rozłączanie komórek"));
    auto* mergingLayout = new QHBoxLayout(merging);
    button(mergingLayout, QStringLiteral("Scal"), QStringLiteral("Scal"),
           [](TCellFormatting& f, TSheet& s, const TCellSelection& c) { return f.Merge(s, c); });
    button(mergingLayout, QStringLiteral("Rozłącz"), QStringLiteral("Rozłącz"),
           [](TCellFormatting& f, TSheet& s, const TCellSelection& c) { return f.UnMerge(s, c); });
    row->addWidget(merging);
    auto* text = new QGroupBox(QStringLiteral("Tekst"));
    auto* textLayout = new QHBoxLayout(text);
    const std::tuple<const char*, const char*, EAlignment> alignments[] = {
        {"◧ Lewo", "Wyrównuje tekst do lewej", EAlignment::Left},
        {"▣ Środek", "Wyrównuje tekst do środka", EAlignment::Centre},
        {"◨ Prawo", "Wyrównuje tekst do prawej", EAlignment::Right}};
    for (const auto& [caption, hint, alignment] : alignments)
        button(textLayout, QString::fromUtf8(caption), QString::fromUtf8(hint),
               [alignment](TCellFormatting& f, TSheet& s, const TCellSelection& c) {
                   return f.Align(s, c, alignment);
               });
    QPushButton* bold =
        button(textLayout, QStringLiteral("B"), QStringLiteral("Włącza/wyłącza czcionkę pogrubioną"),
               [](TCellFormatting& f, TSheet& s, const TCellSelection& c) { return f.ToggleBold(s, c); });
    QFont boldFont = bold->font();
    boldFont.setBold(true);
    bold->setFont(boldFont);
    row->addWidget(text);
    layout->addLayout(row);

    auto* row2 = new QHBoxLayout;
    auto* indent = new QGroupBox(QStringLiteral("Wcięcie"));
    auto* indentLayout = new QHBoxLayout(indent);
    // The step is +1 to widen the indent and -1 to narrow it.
    button(indentLayout, QStringLiteral("Wcięcie +"), QStringLiteral("Zwiększa wcięcie tekstu"),
           [](TCellFormatting& f, TSheet& s, const TCellSelection& c) { return f.Indent(s, c, +1); });
    button(indentLayout, QStringLiteral("Wcięcie −"), QStringLiteral("Zmniejsza wcięcie tekstu"),
           [](TCellFormatting& f, TSheet& s, const TCellSelection& c) { return f.Indent(s, c, -1); });
    row2->addWidget(indent);
    auto* format = new QGroupBox(QStringLiteral("Format komórki"));
    auto* formatLayout = new QGridLayout(format);
    auto* formatRow1 = new QHBoxLayout;
    auto* formatRow2 = new QHBoxLayout;
    // SetNumberFormat takes false for text and true for number, as SetRounding takes true to round
    // and false not to.
    button(formatRow1, QStringLiteral("Tekst"), QStringLiteral("Tekst"),
           [](TCellFormatting& f, TSheet& s, const TCellSelection& c) {
               return f.SetNumberFormat(s, c, false);
           });
    button(
        formatRow1, QStringLiteral("Liczba"), QStringLiteral("Liczba"),
        [](TCellFormatting& f, TSheet& s, const TCellSelection& c) { return f.SetNumberFormat(s, c, true); });
    button(formatRow2, QStringLiteral("Zaokrąglaj"), QStringLiteral("Zaokrąglaj"),
           [](TCellFormatting& f, TSheet& s, const TCellSelection& c) { return f.SetRounding(s, c, true); });
    button(formatRow2, QStringLiteral("Nie zaokrąglaj"), QStringLiteral("Nie zaokrąglaj"),
           [](TCellFormatting& f, TSheet& s, const TCellSelection& c) { return f.SetRounding(s, c, false); });
    formatLayout->addLayout(formatRow1, 0, 0);
    formatLayout->addLayout(formatRow2, 1, 0);
    row2->addWidget(format);
    layout->addLayout(row2);

    auto* row3 = new QHBoxLayout;
    auto* columns = new QGroupBox(QStringLiteral("Szerokość kolumn"));
    auto* columnsLayout = new QHBoxLayout(columns);
    // The two width buttons call WidthLimits with the selection; their tooltips name Ctrl+Alt+V
    // and Ctrl+Alt+B, which TSheetKeys reports as NoteWidth and TextWidth.
    button(columnsLayout, QStringLiteral("Kolumna noty"),
           QStringLiteral("Kolumna numeru noty: szerokość od 50 do 50 przy dopasowaniu kolumn (Ctrl+Alt+V)"),
           [](TCellFormatting& f, TSheet& s, const TCellSelection& c) {
               return f.WidthLimits(s, c, EWidthLimits::Note);
           });
    button(columnsLayout, QStringLiteral("Kolumna tekstu"),
           QStringLiteral("Kolumna tekstu: szerokość co najmniej 200 przy dopasowaniu kolumn (Ctrl+Alt+B)"),
           [](TCellFormatting& f, TSheet& s, const TCellSelection& c) {
               return f.WidthLimits(s, c, EWidthLimits::Text);
           });
    row3->addWidget(columns);
    auto* printing = new QGroupBox(QStringLiteral("Drukowanie"));
    auto* printingLayout = new QHBoxLayout(printing);
    button(printingLayout, QStringLiteral("Nie drukuj"),
           QStringLiteral("Nie drukuj zaznaczonych komórek (ponownie: drukuj je)"),
           [](TCellFormatting& f, TSheet& s, const TCellSelection& c) { return f.ToggleNoPrint(s, c); });
    row3->addWidget(printing);
    layout->addLayout(row3);
}

void TFormatPalette::Run(
    const std::function<TFormatResult(TCellFormatting&, TSheet&, const TCellSelection&)>& command) {
    // No target, or one without a sheet, runs nothing; Formatted is emitted only when the command
    // reports a change, carrying its Modified flag.
    const std::optional<TFormatTarget> target = Target();
    if (!target || !target->Sheet)
        return;
    const TFormatResult result = command(Formatting, *target->Sheet, target->Selection);
    if (result.Changed)
        emit Formatted(target->Sheet, result.Modified);
}

void TFormatPalette::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events, sent by the window system such as when a minimised window comes back,
    // are ignored, so Shown and Closed follow the program's own show and hide calls.
    if (!event->spontaneous())
        emit Shown();
}

void TFormatPalette::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        emit Closed();
}

// A modal dialog for a cell's text, where plain Enter inserts a line break and Ctrl+Enter accepts.
TCellTextWindow::TCellTextWindow(QWidget* parent) : QDialog(parent), Text(new QPlainTextEdit) {
    setWindowTitle(QStringLiteral("Edytor komórki"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The filter on the edit sees Ctrl+Enter before the edit would insert a line break.
    Text->installEventFilter(this);
    resize(520, 300);
}

bool TCellTextWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both the main Return and the keypad Enter count; Ctrl only has to be among the
        // modifiers.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier)) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The cell keeps CRLF line ends while the editor works with LF: "a\r\nb" shows as two lines and
// comes back as "a\r\nb". Cancelling gives nothing, so the caller can tell it from an emptied
// text.
std::optional<std::string> TCellTextWindow::Run(const std::string& text) {
    Text->setPlainText(ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Text->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return FromQString(Text->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

TSheetKeys::TSheetKeys(std::function<bool(const QWidget*)> inSheet, QObject* parent)
    : QObject(parent), InSheet(std::move(inSheet)) {
    // Installed on the whole application, so key events reach the filter before the focused widget
    // handles them; InSheet decides which widgets count.
    qApp->installEventFilter(this);
}

std::optional<ESheetKey> TSheetKeys::KeyOf(const QKeyEvent& event) {
    // Only Ctrl, Alt, Shift and Meta are compared, so a keypad modifier does not matter, and the
    // match is exact: Ctrl+Shift+B gives nothing.
    const Qt::KeyboardModifiers mods =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (mods == Qt::ControlModifier) {
        switch (event.key()) {
        case Qt::Key_E:
            return ESheetKey::Centre;
        case Qt::Key_R:
            return ESheetKey::Right;
        case Qt::Key_L:
            return ESheetKey::Left;
        case Qt::Key_B:
            return ESheetKey::Bold;
        case Qt::Key_W:
            return ESheetKey::EditOrSelect;
        default:
            return std::nullopt;
        }
    }
    // Ctrl+Alt+V and Ctrl+Alt+B stand for the column width limits, apart from Ctrl+B, which is
    // bold.
    if (mods == (Qt::ControlModifier | Qt::AltModifier)) {
        if (event.key() == Qt::Key_V)
            return ESheetKey::NoteWidth;
        if (event.key() == Qt::Key_B)
            return ESheetKey::TextWidth;
    }
    return std::nullopt;
}

bool TSheetKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Qt sends ShortcutOverride before a key that may be a shortcut, then KeyPress; all other
    // events pass.
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    // Objects that are not widgets, and widgets outside the sheet, keep their keys.
    if (!widget || !InSheet(widget))
        return false;
    const std::optional<ESheetKey> key = KeyOf(*static_cast<QKeyEvent*>(event));
    if (!key)
        return false;
    // Taking the override keeps the menu's shortcut from firing; the key press then comes here.
    event->accept();
    // Pressed is emitted on KeyPress only, so one press emits once although both events are taken;
    // returning true keeps the key from the focused widget.
    if (type == QEvent::KeyPress)
        emit Pressed(*key);
    return true;
}

} // namespace bilvor
