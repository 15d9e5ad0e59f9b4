/*
 * Holds two dialogs for notes. TNoteManagerDialog uses TNoteManager as its model. ShowEntries
 * rebuilds the list and its selection from Manager.Entries and Manager.Selected, SelectionChanged
 * copies the list's selection back, and ShowControls fills the move group and the info group from
 * Manager.Controls(). Its Single field is an entry index, or negative when there is none to show.
 * Edits to the titles and to the split box write straight into that entry. A move calls a manager
 * method and then rebuilds the list, and accept is refused while TitlesRefusal returns a message.
 * TNoteChoiceDialog shows one button per entry and records which one was clicked.
 */
#include "editor/editing/ui/NoteDialogs.h"

#include "editor/base/Text.h"
#include "editor/shell/ui/QtPorts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace bilvor {
namespace {

constexpr int kManagerWidth = 1086;
constexpr int kManagerHeight = 613;

// The model keeps CR LF line breaks; a one-line edit shows them as LF.
QString ToEditText(const std::string& text) {
    return ToQString(ReplaceAll(text, "\r\n", "\n"));
}

// CR LF is first collapsed to LF, so that pasted text which already holds CR LF is not doubled;
// then every LF is widened. For example, "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
std::string FromEditText(const QString& text) {
    return ReplaceAll(ReplaceAll(FromQString(text), "\r\n", "\n"), "\n", "\r\n");
}

} // namespace

TNoteManagerDialog::TNoteManagerDialog(TNoteManager& manager, TPrompts& prompts, std::string caption,
                                       QWidget* parent)
    : QDialog(parent), Manager(manager), Prompts(prompts), Caption(std::move(caption)),
      Notes(new QListWidget), Move(new QGroupBox), Top(new QPushButton(QStringLiteral("na początek"))),
      Up(new QPushButton(QStringLiteral("do góry"))), Down(new QPushButton(QStringLiteral("w dół"))),
      Bottom(new QPushButton(QStringLiteral("na koniec"))),
      Info(new QGroupBox(QStringLiteral("Informacje o nocie"))),
      SheetName(new QLabel), Titles{new QLineEdit, new QLineEdit, new QLineEdit}, Label(new QLabel),
      Split(new QCheckBox(QStringLiteral("zezwól na dzielenie noty między strony na wydruku"))) {
    setWindowTitle(QStringLiteral("Zarządzanie notami"));
    resize(kManagerWidth, kManagerHeight);
    Notes->setObjectName(QStringLiteral("Lista not"));
    // Several notes can be selected at once; the selection is mirrored into Manager.Selected by
    // SelectionChanged.
    Notes->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* moveLayout = new QVBoxLayout(Move);
    for (QPushButton* button : {Top, Up, Down, Bottom}) {
        // With autoDefault off, giving a move button focus does not make it the button that Enter
        // presses.
        button->setAutoDefault(false);
        moveLayout->addWidget(button);
    }
    moveLayout->addStretch();

    auto* titleGroup = new QGroupBox(QStringLiteral("Tytuł"));
    auto* titleLayout = new QFormLayout(titleGroup);
    // The order of the languages is the index into Titles and into each entry's Titles.
    const char* languages[] = {"polski", "angielski", "niemiecki"};
    for (int lang = 0; lang < 3; ++lang)
        titleLayout->addRow(QString::fromUtf8(languages[lang]), Titles[static_cast<std::size_t>(lang)]);
    auto* infoLayout = new QFormLayout(Info);
    SheetName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    infoLayout->addRow(QStringLiteral("Nazwa arkusza (używana w formułach):"), SheetName);
    infoLayout->addRow(titleGroup);
    infoLayout->addRow(QStringLiteral("Numer noty:"), Label);
    infoLayout->addRow(Split);

    auto* side = new QVBoxLayout;
    side->addWidget(Move);
    side->addWidget(Info);
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(Notes, 3);
    body->addLayout(side, 2);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &TNoteManagerDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only the user's changes reach SelectionChanged, because ShowEntries blocks the list's
    // signals while it rebuilds.
    connect(Notes, &QListWidget::itemSelectionChanged, this, &TNoteManagerDialog::SelectionChanged);
    connect(Top, &QPushButton::clicked, this, [this] { RunMove(&TNoteManager::MoveToTop); });
    connect(Up, &QPushButton::clicked, this, [this] { RunMove(&TNoteManager::MoveUp); });
    connect(Down, &QPushButton::clicked, this, [this] { RunMove(&TNoteManager::MoveDown); });
    connect(Bottom, &QPushButton::clicked, this, [this] { RunMove(&TNoteManager::MoveToBottom); });
    for (int lang = 0; lang < 3; ++lang)
        connect(Titles[static_cast<std::size_t>(lang)], &QLineEdit::textEdited, this,
                [this, lang](const QString& text) {
                    // With no single entry, the edit is ignored.
                    const int single = Manager.Controls().Single;
                    if (single < 0)
                        return;
                    TNotaInfo& entry = Manager.Entries[static_cast<std::size_t>(single)];
                    // Each keystroke writes into the manager's entry at once. textEdited is not
                    // raised by setText in ShowControls, so filling the fields does not write
                    // back.
                    entry.Titles[static_cast<std::size_t>(lang)] = FromEditText(text);
                    // The list shows the Polish title.
                    if (lang == 0)
                        Notes->item(single)->setText(ToQString(Manager.EntryText(single)));
                });
    connect(Split, &QCheckBox::clicked, this, [this](bool checked) {
        const int single = Manager.Controls().Single;
        // Like the titles, the flag goes straight into the single entry and is ignored when there
        // is none.
        if (single >= 0)
            Manager.Entries[static_cast<std::size_t>(single)].Splittable = checked;
    });
    ShowEntries();
}

void TNoteManagerDialog::ShowEntries() {
    // Without the blocker, clear and setSelected would raise itemSelectionChanged and overwrite
    // Manager.Selected from a half-built list.
    const QSignalBlocker blocker(Notes);
    Notes->clear();
    for (int i = 0; i < static_cast<int>(Manager.Entries.size()); ++i) {
        auto* item = new QListWidgetItem(ToQString(Manager.EntryText(i)), Notes);
        // Manager.Selected is indexed in step with Manager.Entries.
        item->setSelected(Manager.Selected[static_cast<std::size_t>(i)]);
    }
    ShowControls();
}

void TNoteManagerDialog::SelectionChanged() {
    // The rows of the list match the manager's entries index for index, as ShowEntries built them.
    for (int i = 0; i < Notes->count(); ++i)
        Manager.Selected[static_cast<std::size_t>(i)] = Notes->item(i)->isSelected();
    ShowControls();
}

void TNoteManagerDialog::ShowControls() {
    const TNoteManagerControls controls = Manager.Controls();
    Move->setEnabled(controls.MoveEnabled);
    Move->setTitle(ToQString(controls.MoveCaption));
    Info->setEnabled(controls.Single >= 0);
    // The fields are blanked so that the values of an earlier entry do not linger in the disabled
    // group.
    if (controls.Single < 0) {
        SheetName->clear();
        for (QLineEdit* edit : Titles)
            edit->clear();
        Label->clear();
        Split->setChecked(false);
        return;
    }
    const TNotaInfo& entry = Manager.Entries[static_cast<std::size_t>(controls.Single)];
    SheetName->setText(ToQString(entry.Name));
    for (std::size_t lang = 0; lang < Titles.size(); ++lang)
        Titles[lang]->setText(ToEditText(entry.Titles[lang]));
    Label->setText(ToQString(entry.NoteLabel));
    Split->setChecked(entry.Splittable);
}

void TNoteManagerDialog::RunMove(void (TNoteManager::*move)()) {
    (Manager.*move)();
    ShowEntries();
    // The first entry selected stays in sight as it travels.
    for (int i = 0; i < Notes->count(); ++i)
        if (Notes->item(i)->isSelected()) {
            Notes->scrollToItem(Notes->item(i));
            break;
        }
}

void TNoteManagerDialog::accept() {
    // A refusal keeps the dialog open with its edits, so the titles can be corrected.
    if (const auto refusal = Manager.TitlesRefusal()) {
        Prompts.Message(Caption, *refusal, TPrompts::EIcon::Warning);
        return;
    }
    QDialog::accept();
}

TNoteChoiceDialog::TNoteChoiceDialog(const std::vector<std::string>& entries, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Wybór noty"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Wybierz notę, do której przejść")));
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        auto* button = new QPushButton(ToQString(entries[static_cast<std::size_t>(i)]));
        button->setAutoDefault(false);
        // A name no sheet has leaves its place empty.
        button->setEnabled(!entries[static_cast<std::size_t>(i)].empty());
        // i is captured by value, and ChosenEntry is set before accept, so Chosen() reads it once
        // exec returns.
        connect(button, &QPushButton::clicked, this, [this, i] {
            ChosenEntry = i;
            accept();
        });
        layout->addWidget(button);
        Entries.push_back(button);
    }
}

QPushButton* TNoteChoiceDialog::Entry(int entry) const {
    // An index outside the buttons gives nullptr.
    return entry >= 0 && entry < static_cast<int>(Entries.size()) ? Entries[static_cast<std::size_t>(entry)]
                                                                  : nullptr;
}

} // namespace bilvor
