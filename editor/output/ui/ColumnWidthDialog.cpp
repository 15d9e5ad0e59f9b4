/*
 * Lets the user pick one of five print-width kinds for a column of a sheet and writes the choice
 * to it. The constructor builds one radio button per caption, the button id being the index into
 * kColumnPrintKinds, and checks the one matching the column's current kind. Every click goes
 * through Chosen, which asks ColumnPrintKindRefusal and, on a refusal, puts the check back, so
 * Previous holds the last accepted index. RunColumnWidthCommand runs the dialog, applies Kind()
 * and reports whether the kind or the stored width changed.
 */
#include "editor/output/ui/ColumnWidthDialog.h"

#include "editor/output/ColumnPrintWidth.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

namespace bilvor {

TColumnWidthDialog::TColumnWidthDialog(const TSheet& sheet, int col, TPrompts& prompts, QWidget* parent)
    : QDialog(parent), Column(col), Prompts(prompts) {
    setWindowTitle(QStringLiteral("Szerokość kolumny na wydruku"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(new QLabel(QStringLiteral("Kolumna ") + QString::fromStdString(ColumnLetters(col))));
    const char* captions[] = {
        "zmienna",
        "kwota (szerokość kolumny taka, aby zmieściły się w niej kwoty)",
        "numer noty (połowa szerokości kolumny na kwoty)",
        "podwójna kwota (podwójna szerokość kolumny na kwoty)",
        "nie drukuje się",
    };
    Group = new QButtonGroup(this);
    const char current = ColumnPrintKind(sheet, col);
    // If no kind matches the column's current one, no button starts checked and Previous stays 0.
    for (int i = 0; i < static_cast<int>(std::size(captions)); ++i) {
        auto* choice = new QRadioButton(QString::fromUtf8(captions[i]));
        Group->addButton(choice, i);
        box->addWidget(choice);
        if (kColumnPrintKinds[i] == current) {
            choice->setChecked(true);
            Previous = i;
        }
    }
    box->addWidget(new QLabel(QStringLiteral("Uwaga: zmiany szerokości kolumn\ndotyczą tylko wydruku.")));
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(buttons);
    connect(Group, &QButtonGroup::idClicked, this, [this](int index) { Chosen(index); });
}

char TColumnWidthDialog::Kind() const {
    const int index = Group->checkedId();
    // checkedId is -1 while nothing is checked, as when the current kind matched none of the
    // buttons; the last accepted index is used then.
    return index >= 0 ? kColumnPrintKinds[index] : kColumnPrintKinds[Previous];
}

void TColumnWidthDialog::Chosen(int index) {
    const std::string refusal = ColumnPrintKindRefusal(Column, kColumnPrintKinds[index]);
    if (refusal.empty()) {
        Previous = index;
        return;
    }
    Prompts.Message(windowTitle().toStdString(), refusal, TPrompts::EIcon::Warning);
    // Column B can only stretch; any other column keeps what it had.
    Group->button(Column == 2 ? 0 : Previous)->setChecked(true);
    // Read back from the group, so Previous follows the button actually checked after the revert.
    Previous = Group->checkedId();
}

bool RunColumnWidthCommand(QWidget* parent, TSheet& sheet, int col, TPrompts& prompts) {
    TColumnWidthDialog dialog(sheet, col, prompts, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const auto width = [&] {
        return col < static_cast<int>(sheet.ColWidths.size()) ? sheet.ColWidths[static_cast<std::size_t>(col)]
                                                              : 0;
    };
    // Captured before SetColumnPrintKind; a column with no properties in row 1 counts as kind '0'.
    const char before = sheet.FindProps(col, 1) ? sheet.FindProps(col, 1)->ColType : '0';
    // A column past the end of ColWidths counts as width 0, both before and after.
    const int widthBefore = width();
    SetColumnPrintKind(sheet, col, dialog.Kind());
    // The width is compared as well as the kind, so a change to either one is reported.
    return before != dialog.Kind() || widthBefore != width();
}

} // namespace bilvor
