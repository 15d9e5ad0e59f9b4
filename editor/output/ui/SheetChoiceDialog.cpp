/*
 * Runs the modal "Wybór arkuszy" dialog over the enabled sheets of a workbook. The dialog reads
 * the Print or Export2Excel flag of each sheet to set its tick. On OK it writes the ticks back,
 * row by row, in the same order the rows were filled.
 */
#include "editor/output/ui/SheetChoiceDialog.h"

#include "editor/output/PrintCommand.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace bilvor {

bool ChooseSheets(QWidget* parent, TWorkbook& workbook, ESheetChoice choice, bool& changed) {
    changed = false;
    // flag returns a reference to the one member the choice selects, so the same lambda serves
    // both for setting the ticks and for writing them back after OK.
    const auto flag = [choice](TSheet& sheet) -> bool& {
        return choice == ESheetChoice::Print ? sheet.Print : sheet.Export2Excel;
    };
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SheetChoiceDialog"));
    dialog.setWindowTitle(QStringLiteral("Wybór arkuszy"));
    auto* box = new QVBoxLayout(&dialog);
    auto* list = new QListWidget;
    // Room for the titles of the notes, which are long.
    list->setMinimumWidth(520);
    // Row i of the list is always sheets[i], because disabled sheets are skipped when both are
    // filled.
    std::vector<TSheet*> sheets;
    for (const auto& sheet : workbook.Sheets) {
        if (!sheet->Enabled)
            continue;
        auto* item = new QListWidgetItem(QString::fromStdString(SheetChoiceCaption(workbook, *sheet)));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(flag(*sheet) ? Qt::Checked : Qt::Unchecked);
        list->addItem(item);
        sheets.push_back(sheet.get());
    }
    auto* all = new QPushButton(QStringLiteral("Zaznacz wszystko"));
    auto* none = new QPushButton(QStringLiteral("Odznacz wszystko"));
    // Both buttons set every row, so the user's ticks can be overwritten at once; nothing reaches
    // the sheets until OK.
    const auto tickAll = [list](Qt::CheckState state) {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(state);
    };
    QObject::connect(all, &QPushButton::clicked, &dialog, [=] { tickAll(Qt::Checked); });
    QObject::connect(none, &QPushButton::clicked, &dialog, [=] { tickAll(Qt::Unchecked); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(all);
    ticks->addWidget(none);
    box->addWidget(list);
    box->addLayout(ticks);
    box->addWidget(buttons);
    // Anuluj, the window's close button or Escape return false with changed still false and no
    // flag touched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const bool ticked = list->item(static_cast<int>(i))->checkState() == Qt::Checked;
        bool& marked = flag(*sheets[i]);
        // changed turns true once any row's tick differs from the flag it had, e.g. unticking one
        // of three printed sheets; confirming the same ticks leaves it false.
        changed = changed || marked != ticked;
        marked = ticked;
    }
    return true;
}

} // namespace bilvor
