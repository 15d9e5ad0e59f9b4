/*
 * Tests the options dialog: which check boxes and group boxes it shows by caption, that the
 * auto-save minutes follow their check box, that State gives back what SetState put in, and what
 * RunOptionsDialog writes to the settings store, the workbook variables and the session on OK or
 * on Cancel. Tests that go through RunOptionsDialog queue their answers on a zero-delay timer
 * first, because that call blocks in the dialog's modal loop and the timer fires inside it. Check
 * boxes are always found by their exact caption, so a caption changed in the dialog fails these
 * tests.
 */
#include "editor/shell/ui/OptionsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// Exact text match, embedded line break included; when no box has the caption it records a
// non-fatal failure and returns null.
QCheckBox* Box(const QDialog& dialog, const QString& caption) {
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->text() == caption)
            return box;
    ADD_FAILURE() << "no check box " << caption.toStdString();
    return nullptr;
}

TEST(OptionsDialog, ShowsEveryFieldWithItsCaption) {
    TOptionsDialog dialog;
    // The second argument says whether a document is open; with false, the document's own options
    // are disabled.
    dialog.SetState(TOptionsState{}, true);
    EXPECT_EQ(dialog.windowTitle(), "Opcje");
    const QString shown[] = {"Przeliczaj formuły automatycznie",
                             "Nie sprawdzaj poprawności formuł przy edycji",
                             "Drukuj kolumnę za rok ubiegły",
                             "Drukuj kolumnę z numerami not",
                             "Drukuj [w zł] lub [w tys. zł] przy tytułach not",
                             "Pokazuj ostrzeżenie przed edycją komórki",
                             "Pokazuj ostrzeżenie przed usunięciem wiersza",
                             "Zapisuj plik automatycznie co"};
    // isVisibleTo judges against the dialog itself, so the check works without the dialog ever
    // being shown.
    for (const QString& caption : shown)
        EXPECT_TRUE(Box(dialog, caption)->isVisibleTo(&dialog)) << caption.toStdString();
    // Options of commands the editor does not have are not offered.
    const QString hidden[] = {
        "Nie drukuj informacji pod notami",
        "Pozwalaj na automatyczne wprowadzanie \npoprawek do formuł podczas otwierania pliku",
        "Automatycznie dopasuj szerokości kolumn"};
    // These boxes exist as widgets and are only kept hidden.
    for (const QString& caption : hidden)
        EXPECT_FALSE(Box(dialog, caption)->isVisibleTo(&dialog)) << caption.toStdString();
    QStringList groups;
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        groups << group->title();
    for (const char* title : {"Przeliczanie formuł", "Automatyczna zmiana formuł", "Edycja formuł", "Widok",
                              "Drukowanie kolumn", "Drukowanie informacji"})
        EXPECT_TRUE(groups.contains(QString::fromUtf8(title))) << title;
}

TEST(OptionsDialog, MinutesAreEditableOnlyWhileAutoSaveIsTicked) {
    TOptionsDialog dialog;
    dialog.SetState(TOptionsState{}, true);
    EXPECT_FALSE(dialog.AutoSaveMinutes()->isEnabled());
    // Defaults: 15 minutes in a range of 5 to 999, and disabled because automatic saving starts
    // unticked.
    EXPECT_EQ(dialog.AutoSaveMinutes()->value(), 15);
    EXPECT_EQ(dialog.AutoSaveMinutes()->minimum(), 5);
    EXPECT_EQ(dialog.AutoSaveMinutes()->maximum(), 999);
    dialog.AutoSaveBox()->setChecked(true);
    EXPECT_TRUE(dialog.AutoSaveMinutes()->isEnabled());
    dialog.AutoSaveBox()->setChecked(false);
    EXPECT_FALSE(dialog.AutoSaveMinutes()->isEnabled());
}

TEST(OptionsDialog, GivesBackWhatItWasFilledWith) {
    TOptionsState changed;
    changed.PrintNoteNumbers = false;
    changed.ShowWarning = false;
    changed.AutoSave = true;
    changed.AutoSavePeriod = 45;
    changed.FormulaAutoUpdate = false;
    changed.NoInfoUnderNotes = true;
    changed.InfoInThousands = true;
    changed.Session = {false, false, true};
    // Each state, the default and one with many fields changed, must come back equal through a
    // fresh dialog, which needs an equality operator on TOptionsState.
    for (const TOptionsState& state : {TOptionsState{}, changed}) {
        TOptionsDialog dialog;
        dialog.SetState(state, true);
        EXPECT_EQ(dialog.State(), state);
    }
}

TEST(OptionsDialog, ConfirmingStoresTheSettingsAndTheDocumentOptions) {
    TMemorySettingsStore store;
    // The section name given here is the first half of every store key checked below.
    TSettings settings(store, "VardexJmikro");
    TWorkbook workbook;
    TSessionOptions session;
    // Answer the dialog as a user would: untick the row warning, tick automatic saving, press OK.
    QStringList shownTicked;
    bool minutesEnabled = true;
    int minutesShown = 0;
    // Finds the dialog among visible top-level widgets, records which shown boxes are ticked and
    // the minutes before changing anything, then answers and presses OK.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<TOptionsDialog*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                if (box->isChecked() && box->isVisibleTo(dialog))
                    shownTicked << box->text();
            minutesEnabled = dialog->AutoSaveMinutes()->isEnabled();
            minutesShown = dialog->AutoSaveMinutes()->value();
            Box(*dialog, "Pokazuj ostrzeżenie przed usunięciem wiersza")->setChecked(false);
            dialog->AutoSaveBox()->setChecked(true);
            dialog->AutoSaveMinutes()->setValue(30);
            Box(*dialog, "Drukuj kolumnę za rok ubiegły")->setChecked(false);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "OK")
                    button->click();
        }
    });
    // Blocks until the timer's answers close the dialog.
    const TOptionsEffects effects = RunOptionsDialog(nullptr, settings, &workbook, session);
    shownTicked.sort();
    EXPECT_EQ(shownTicked, QStringList({"Drukuj kolumnę z numerami not", "Drukuj kolumnę za rok ubiegły",
                                        "Pokazuj ostrzeżenie przed edycją komórki",
                                        "Pokazuj ostrzeżenie przed usunięciem wiersza",
                                        "Przeliczaj formuły automatycznie"}))
        << "with nothing stored: both warnings on, automatic saving off";
    EXPECT_FALSE(minutesEnabled);
    EXPECT_EQ(minutesShown, 15);
    // Settings are stored as the strings "tak" and "nie"; the untouched edit warning is written
    // too, not only the changed values.
    EXPECT_EQ(store.Values.at({"VardexJmikro", "ShowWarningRowDelete"}), "nie");
    EXPECT_EQ(store.Values.at({"VardexJmikro", "ShowWarning"}), "tak");
    EXPECT_EQ(store.Values.at({"VardexJmikro", "AutoSave"}), "tak");
    EXPECT_EQ(store.Values.at({"VardexJmikro", "AutoSavePeriod"}), "30");
    // The document's own option lands in the workbook's variables as "NIE", and unticking that
    // column reports changed column types.
    EXPECT_EQ(workbook.Variables.Get("DrukujKolumnyZaRokUbiegly"), "NIE");
    EXPECT_TRUE(effects.ColumnTypesChanged);
}

TEST(OptionsDialog, CancelStoresNothing) {
    TMemorySettingsStore store;
    TSettings settings(store, "VardexJmikro");
    TWorkbook workbook;
    TSessionOptions session;
    // Here the modal widget is used directly; it is the options dialog while RunOptionsDialog
    // runs.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->AutoSaveBox()->setChecked(true);
        Box(*dialog, "Przeliczaj formuły automatycznie")->setChecked(false);
        QPushButton* cancel = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "Anuluj")
                cancel = button;
        // Without a Cancel button the dialog is still rejected, so RunOptionsDialog returns and
        // the test cannot hang.
        if (cancel) {
            cancel->click();
        } else {
            ADD_FAILURE() << "no button Anuluj";
            dialog->reject();
        }
    });
    const TOptionsEffects effects = RunOptionsDialog(nullptr, settings, &workbook, session);
    // Both changes made before Cancel must vanish: the store stays empty, automatic recalculation
    // stays on, and the workbook variable equals a new workbook's.
    EXPECT_TRUE(store.Values.empty());
    EXPECT_TRUE(session.AutoRecalculate);
    EXPECT_FALSE(effects.DocumentChanged || effects.ColumnTypesChanged || effects.RefreshSheets);
    EXPECT_EQ(workbook.Variables.Get("FormulaAutoUpdate"), TWorkbook().Variables.Get("FormulaAutoUpdate"));
}

TEST(OptionsDialog, WithoutADocumentItsOptionsCannotBeChanged) {
    TOptionsDialog dialog;
    dialog.SetState(TOptionsState{}, false);
    // With no document, the options kept in the document are disabled, while the user's own
    // warnings stay editable.
    EXPECT_FALSE(Box(dialog, "Drukuj kolumnę za rok ubiegły")->isEnabled());
    EXPECT_FALSE(Box(dialog, "Drukuj [w zł] lub [w tys. zł] przy tytułach not")->isEnabled());
    EXPECT_TRUE(Box(dialog, "Pokazuj ostrzeżenie przed edycją komórki")->isEnabled());
    // The user's own setting, for every statement of the kind.
    EXPECT_TRUE(Box(dialog, "Drukuj kolumnę z numerami not")->isEnabled());
}

} // namespace
} // namespace bilvor
