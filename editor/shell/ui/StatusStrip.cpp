/*
 * Builds the strip above the sheets: a bold company label that takes the spare width, then the
 * error count and the balance, formula and lock icons at the right. Icons are drawn at run time as
 * coloured discs with a sign. SetIcons keeps the state it shows in Shown, and the click handlers
 * read Shown when clicked, so a click reports the text for the state on screen. Clear, also run by
 * the constructor, hides every icon until SetIcons or SetCheckErrors shows them again.
 */
#include "editor/shell/ui/StatusStrip.h"

#include "editor/checks/CheckSummary.h"
#include "editor/shell/ui/QtPorts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace bilvor {
namespace {

constexpr int kIconSize = 16;

// A round badge with a sign, drawn rather than loaded so that it needs no theme.
QIcon Badge(const QColor& colour, const QString& sign) {
    // The transparent fill leaves the corners outside the disc clear; a new QPixmap starts with
    // undefined content.
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(0, 0, kIconSize, kIconSize);
    QFont font = painter.font();
    font.setBold(true);
    // An 11-pixel bold sign fits inside the 16-pixel disc with room to spare.
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, kIconSize, kIconSize), Qt::AlignCenter, sign);
    return QIcon(pixmap);
}

// Flat tool buttons with a fixed 16-pixel icon area, used for the lock, balance and formula icons;
// the error count is built apart because it shows text only.
QToolButton* IconButton() {
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setIconSize(QSize(kIconSize, kIconSize));
    return button;
}

} // namespace

TStatusStrip::TStatusStrip(QWidget* parent)
    : QWidget(parent), Company(new QLabel), Lock(IconButton()), Balance(IconButton()), Formula(IconButton()),
      Check(new QToolButton) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    Company->setAlignment(Qt::AlignCenter);
    QFont font = Company->font();
    font.setBold(true);
    Company->setFont(font);
    QPalette colours = Company->palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Company->setPalette(colours);
    // Stretch 1 gives the name all free width, so with centred alignment it sits in the middle of
    // the spare room while the buttons keep their size.
    layout->addWidget(Company, 1);
    layout->addWidget(Check);
    layout->addWidget(Balance);
    layout->addWidget(Formula);
    layout->addWidget(Lock);
    // The balance badge never changes; SetIcons only shows or hides it.
    Balance->setIcon(Badge(QColor(200, 120, 0), QStringLiteral("≠")));
    Balance->setToolTip(ToQString(kUnbalancedHint));
    Check->setAutoRaise(true);
    Check->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QPalette red = Check->palette();
    red.setColor(QPalette::ButtonText, QColor(180, 0, 0));
    Check->setPalette(red);
    connect(Check, &QToolButton::clicked, this, &TStatusStrip::CheckClicked);
    // The lambdas read Shown at click time, so the message matches the last SetIcons call.
    connect(Lock, &QToolButton::clicked, this,
            [this] { emit IconClicked(ToQString(LockIconText(Shown.Locked).Click)); });
    connect(Formula, &QToolButton::clicked, this,
            [this] { emit IconClicked(ToQString(FormulaUpdateIconText(Shown.FormulaAutoUpdate).Click)); });
    // Starts in the no-document state with every button hidden.
    Clear();
}

void TStatusStrip::SetCompany(const std::string& name) {
    Company->setText(ToQString(name));
}

void TStatusStrip::SetIcons(const TStatusIcons& icons) {
    Shown = icons;
    // Locked gives a red badge, otherwise a green one; the tooltip comes from the same
    // LockIconText call as the click message.
    Lock->setIcon(icons.Locked ? Badge(QColor(180, 0, 0), QStringLiteral("Z"))
                               : Badge(QColor(0, 130, 0), "O"));
    Lock->setToolTip(ToQString(LockIconText(icons.Locked).Hint));
    Formula->setIcon(icons.FormulaAutoUpdate ? Badge(QColor(0, 90, 170), QStringLiteral("F"))
                                             : Badge(QColor(120, 120, 120), QStringLiteral("F")));
    Formula->setToolTip(ToQString(FormulaUpdateIconText(icons.FormulaAutoUpdate).Hint));
    // Balance appears only while Unbalanced is set; lock and formula are shown on every call,
    // undoing Clear.
    Balance->setVisible(icons.Unbalanced);
    Lock->show();
    Formula->show();
}

void TStatusStrip::SetCheckErrors(int errors, const std::string& summary) {
    Check->setText(ToQString(ErrorCountText(errors)));
    Check->setToolTip(ToQString(summary));
    // A count of zero or less hides the button while its text and tooltip stay set.
    Check->setVisible(errors > 0);
}

void TStatusStrip::Clear() {
    Company->clear();
    // Resetting Shown makes Icons() report the default state after Clear.
    Shown = {};
    Check->hide();
    Lock->hide();
    Formula->hide();
    Balance->hide();
}

} // namespace bilvor
