/*
 * Drives the launcher's start window through its stacked pages, with a temporary folder as the
 * install root, an in-memory settings store, a recording shell and scripted prompts. The fixture
 * shows the window, keeps the prompts logged during construction in AtCreation and clears the log,
 * so each test sees only its own prompts. Statement writes a small statement header file and adds
 * it to the recent list, so the open and last-year pages have rows. Tests press buttons by caption
 * and check which program, verb, kind number and path the shell was asked to start.
 */
#include "launcher/ui/StartWindow.h"

#include "editor/base/FileIo.h"
#include "editor/shell/RecentFiles.h"

#include "FakePorts.h"
#include "TempFolder.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace bilvor {
namespace {

// When no button has the caption the test is marked failed but carries on, and the caller gets
// nullptr.
QPushButton* Button(QWidget* page, const QString& caption) {
    for (QPushButton* button : page->findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    ADD_FAILURE() << "no button " << caption.toStdString();
    return nullptr;
}

// Gathers label texts first and then button texts, so one containment check covers both.
QStringList Texts(QWidget* page) {
    QStringList texts;
    for (QLabel* label : page->findChildren<QLabel*>())
        texts << label->text();
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
        texts << button->text();
    return texts;
}

class StartWindow : public ::testing::Test {
protected:
    StartWindow()
        : Launcher(MicroEdition(), Folder.Root(), Settings, Shell, Prompts), Window(Launcher, Prompts) {
        Window.show();
        AtCreation = Prompts.Log;
        Prompts.Log.clear();
    }

    // Writes a header with the given version number, such as "104", and the company; lines end in
    // CRLF, and the current year is 2024 in every file.
    std::string Statement(const std::string& name, const std::string& version, const std::string& firma) {
        const std::string path = Folder.Path(name);
        EXPECT_TRUE(WriteFileAtomically(path, "[FileVersion=" + version +
                                                  "]\r\n[documentversion=Mikro]\r\n[Firma=" + firma +
                                                  "]\r\n[RokBiezacy=2024]\r\n")
                        .Ok());
        // Adding a file to the recent list puts it first, so the newest file written shows at the
        // top.
        AddRecentFile(Settings, path);
        return path;
    }
    QWidget* Page(TStartWindow::EPage page) const { return Window.Pages()->widget(page); }

    TTempFolder Folder;
    TMemorySettingsStore Settings;
    TRecordingShell Shell;
    TScriptedPrompts Prompts;
    TLauncher Launcher;
    TStartWindow Window;
    std::vector<TScriptedPrompts::TRecord> AtCreation;
};

TEST_F(StartWindow, PagesCarryTheirCaptions) {
    EXPECT_EQ(Window.windowTitle(), "Vardex J-Mikro");
    EXPECT_EQ(Window.Pages()->currentIndex(), TStartWindow::kStartPage);
    const QStringList expected[] = {
        {"Vardex J-Mikro", "Utwórz nowe sprawozdanie", "Otwórz sprawozdanie", "Informacje o programie",
         "Instrukcja"},
        {"Otwórz sprawozdanie", "Ostatnio używane pliki", "Otwórz zaznaczony plik z listy",
         "Otwórz plik z folderu...", "Powrót"},
        {"Utwórz nowe sprawozdania na podstawie ubiegłorocznego", "Ostatnio używane pliki",
         "Wykorzystaj zaznaczony plik z listy", "Wykorzystaj plik z folderu...", "Powrót"},
        {"Utwórz nowe sprawozdanie", "dla jednostek mikro", "dla jednostek małych", "standardowe",
         "dla organizacji pozarządowych (w tym fundacji i stowarzyszeń)", "Więcej informacji...",
         "Utwórz sprawozdanie", "Powrót"},
        {"Informacje o programie", "Wersja:", "Vardex J-Mikro 8.02.1", "Producent:", "Wykaz zmian", "Powrót"},
    };
    // Every one of the five pages also carries the version caption.
    for (int page = 0; page < 5; ++page) {
        const QStringList texts = Texts(Page(TStartWindow::EPage(page)));
        for (const QString& text : expected[page])
            EXPECT_TRUE(texts.contains(text)) << page << ": " << text.toStdString();
        EXPECT_TRUE(texts.contains("wersja 8.02.1")) << page;
    }
    EXPECT_FALSE(
        Button(Page(TStartWindow::kStartPage), "Utwórz nowe sprawozdanie\nna podstawie ubiegłorocznego")
            ->isVisibleTo(&Window))
        << "this edition has no last-year button";
    // The temporary root has no change list, so its absence is reported once at creation and the
    // window still opens.
    ASSERT_EQ(AtCreation.size(), 1u) << "the missing change list is reported and the window still opens";
    EXPECT_NE(AtCreation[0].Text.find("Wykaz zmian.txt"), std::string::npos);
    const QStringList header = {"Nazwa pliku", "Folder", "Firma", "Rok", "Rodzaj sprawozdania"};
    for (QTreeWidget* list : {Window.OpenList(), Window.LastYearList()})
        for (int column = 0; column < header.size(); ++column)
            EXPECT_EQ(list->headerItem()->text(column), header[column]);
}

TEST_F(StartWindow, OpenPageListsRecentFilesAndOpensTheSelectedOne) {
    const std::string older = Statement("stary.spfg4", "104", "Stara Sp. z o.o.");
    const std::string newer = Statement("nowy.spfg4", "104", "Nowa S.A.");
    Window.ShowPage(TStartWindow::kOpenPage);
    QTreeWidget* list = Window.OpenList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The folder column ends with a slash, and the kind column shows the kind read from the
    // documentversion line.
    const QStringList firstRow = {"nowy.spfg4", QString::fromStdString(Folder.Root() + "/"), "Nowa S.A.",
                                  "2024", "jednostka mikro"};
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(list->topLevelItem(0)->text(column), firstRow[column]) << column;
    EXPECT_EQ(list->topLevelItem(1)->text(2), "Stara Sp. z o.o.");

    QPushButton* open = Button(Page(TStartWindow::kOpenPage), "Otwórz zaznaczony plik z listy");
    EXPECT_FALSE(open->isEnabled()) << "nothing selected";
    list->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(open->isEnabled());
    open->click();
    // The editor is started with the open verb, kind 4 and the path of the selected row, row 1,
    // the older file.
    EXPECT_EQ(Shell.Started,
              (std::vector<TRecordingShell::TStart>{{Folder.Root() + "/mm/Bilvor", {"open", "4", older}}}));
    EXPECT_FALSE(Window.isVisible()) << "the window closes once the editor started";
}

TEST_F(StartWindow, ANewerFileIsRefusedAndTheWindowStays) {
    Statement("nowszy.spfg4", "105", "X");
    Window.ShowPage(TStartWindow::kOpenPage);
    Window.OpenList()->topLevelItem(0)->setSelected(true);
    Button(Page(TStartWindow::kOpenPage), "Otwórz zaznaczony plik z listy")->click();
    EXPECT_TRUE(Shell.Started.empty());
    ASSERT_EQ(Prompts.Log.size(), 1u);
    // Version 105 is newer than the current 104; the message shows them divided by 100, as 1.05
    // and 1.04, and nothing is started.
    EXPECT_NE(Prompts.Log[0].Text.find("(1.05) niż aktualnie używana (1.04)"), std::string::npos);
    EXPECT_TRUE(Window.isVisible());
}

TEST_F(StartWindow, AFailedStartKeepsTheWindowOpen) {
    // FailWith makes the shell's start fail; one message is shown and the window stays, and once
    // it is cleared the same click closes the window.
    Shell.FailWith = "No such file or directory";
    Button(Page(TStartWindow::kStartPage), "Utwórz nowe sprawozdanie")->click();
    EXPECT_EQ(Shell.Started,
              (std::vector<TRecordingShell::TStart>{{Folder.Root() + "/mm/Bilvor", {"new", "4"}}}));
    EXPECT_EQ(Prompts.Log.size(), 1u);
    EXPECT_TRUE(Window.isVisible());
    Shell.FailWith.clear();
    Button(Page(TStartWindow::kStartPage), "Utwórz nowe sprawozdanie")->click();
    EXPECT_FALSE(Window.isVisible());
}

TEST_F(StartWindow, OpeningFromAFolderUsesTheOpenDialog) {
    // The scripted prompts answer the open-file dialog with this statement's path.
    Prompts.Files = {Statement("z folderu.spfg4", "104", "Y")};
    Window.ShowPage(TStartWindow::kOpenPage);
    Button(Page(TStartWindow::kOpenPage), "Otwórz plik z folderu...")->click();
    ASSERT_EQ(Prompts.Log.size(), 1u);
    EXPECT_EQ(Prompts.Log[0].What, "open file");
    EXPECT_EQ(Prompts.Log[0].Dialog.Title, "Otwieranie");
    EXPECT_EQ(Prompts.Log[0].Dialog.AcceptLabel, "Otwórz");
    EXPECT_EQ(Shell.Started.size(), 1u);
    EXPECT_FALSE(Window.isVisible());
}

TEST_F(StartWindow, TheDisclaimerIsOneParagraph) {
    QStringList notes;
    for (QLabel* label : Page(TStartWindow::kInfoPage)->findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("Program jest jedynie pomocą")))
            notes << label->text();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_FALSE(notes[0].contains(u'\n')) << "the label wraps it; a forced break would cut the sentence";
    EXPECT_TRUE(notes[0].endsWith(QStringLiteral("obciążają składającego roczne sprawozdanie finansowe.")));
}

TEST(StartWindowGuide, InstrukcjaOpensTheDeliveredGuide) {
    // The start window of the build, in the folder above the editor, with the files delivered beside it.
    const std::string launcherFolder = FolderOf(BILVOR_EDITOR_DIR);
    TMemorySettingsStore settings;
    TRecordingShell shell;
    TScriptedPrompts prompts;
    TLauncher launcher(MicroEdition(), launcherFolder, settings, shell, prompts);
    TStartWindow window(launcher, prompts);
    window.show();
    prompts.Log.clear();
    Button(window.Pages()->widget(TStartWindow::kStartPage), "Instrukcja")->click();
    EXPECT_EQ(shell.Opened, std::vector<std::string>{launcherFolder + "/Instrukcja.html"});
    EXPECT_TRUE(prompts.Log.empty());
    std::string error;
    // The guide is read back from disk to check it is the delivered HTML page, not just a path.
    const std::string guide = ReadFileBytes(launcherFolder + "/Instrukcja.html", error).value_or("");
    EXPECT_NE(guide.find("<html lang=\"pl\">"), std::string::npos) << error;
    EXPECT_NE(guide.find("Dane ogólne"), std::string::npos);
}

TEST_F(StartWindow, KindPageShowsTheChosenKindsDescription) {
    Window.ShowPage(TStartWindow::kNewPage);
    QWidget* page = Page(TStartWindow::kNewPage);
    QPushButton* more = Button(page, "Więcej informacji...");
    // The kind's description is taken as the longest label on the page.
    auto description = [page] {
        QString longest;
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->text().size() > longest.size())
                longest = label->text();
        return longest.toStdString();
    };
    const auto radios = page->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 4);
    EXPECT_TRUE(radios[0]->isChecked()) << "the edition's preselected kind";
    for (int item = 0; item < 4; ++item) {
        radios[item]->click();
        EXPECT_EQ(description(), NewStatementKinds()[static_cast<std::size_t>(item)].Description) << item;
        // Only the first two kinds show the "Więcej informacji..." button.
        EXPECT_EQ(more->isVisibleTo(&Window), item < 2) << item;
    }
    // The fourth kind is still chosen after the loop, so the editor is started with kind 5.
    Button(page, "Utwórz sprawozdanie")->click();
    EXPECT_EQ(Shell.Started,
              (std::vector<TRecordingShell::TStart>{{Folder.Root() + "/mm/Bilvor", {"new", "5"}}}));
}

TEST_F(StartWindow, DoubleClickOnALastYearRowCreatesFromIt) {
    const std::string path = Statement("ubiegly.spfg4", "104", "Z");
    Window.ShowPage(TStartWindow::kLastYearPage);
    QTreeWidget* list = Window.LastYearList();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // The double-click signal is emitted directly; it starts the editor with the create verb, kind
    // 4 and the row's path.
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_EQ(Shell.Started,
              (std::vector<TRecordingShell::TStart>{{Folder.Root() + "/mm/Bilvor", {"create", "4", path}}}));
}

TEST_F(StartWindow, ShowingAgainStartsOverAndListsAreRefilledWithoutSelection) {
    Statement("a.spfg4", "104", "A");
    Window.ShowPage(TStartWindow::kOpenPage);
    Window.OpenList()->topLevelItem(0)->setSelected(true);
    QPushButton* open = Button(Page(TStartWindow::kOpenPage), "Otwórz zaznaczony plik z listy");
    ASSERT_TRUE(open->isEnabled());
    // Added while the open page is shown, so it only appears once the page is shown again.
    Statement("b.spfg4", "104", "B");
    Button(Page(TStartWindow::kOpenPage), "Powrót")->click();
    EXPECT_EQ(Window.Pages()->currentIndex(), TStartWindow::kStartPage);
    Window.ShowPage(TStartWindow::kOpenPage);
    EXPECT_EQ(Window.OpenList()->topLevelItemCount(), 2) << "the list is read again";
    EXPECT_EQ(Window.OpenList()->topLevelItem(0)->text(2), "B");
    // Showing the page refills its list with nothing selected, which disables the open button
    // again.
    EXPECT_TRUE(Window.OpenList()->selectedItems().isEmpty());
    EXPECT_FALSE(open->isEnabled());

    Window.ShowPage(TStartWindow::kNewPage);
    Page(TStartWindow::kNewPage)->findChildren<QRadioButton*>()[3]->click();
    // Hiding and showing the window returns it to the start page and resets the chosen kind to the
    // preselected one, index 0.
    Window.hide();
    Window.show();
    EXPECT_EQ(Window.Pages()->currentIndex(), TStartWindow::kStartPage);
    EXPECT_EQ(Launcher.SelectedKind, 0) << "the preselected kind again";
    EXPECT_TRUE(Page(TStartWindow::kNewPage)->findChildren<QRadioButton*>()[0]->isChecked());
}

TEST_F(StartWindow, MoreInformationOpensTheKindsDocument) {
    // The second kind's document, info_male.pdf, is looked for in the install root; opening it
    // asks nothing and leaves the window shown.
    ASSERT_TRUE(WriteFileAtomically(Folder.Path("info_male.pdf"), "%PDF-1.4").Ok());
    QWidget* page = Page(TStartWindow::kNewPage);
    Window.ShowPage(TStartWindow::kNewPage);
    page->findChildren<QRadioButton*>()[1]->click();
    Button(page, "Więcej informacji...")->click();
    EXPECT_EQ(Shell.Opened, std::vector<std::string>{Folder.Path("info_male.pdf")});
    EXPECT_TRUE(Prompts.Log.empty());
    EXPECT_TRUE(Window.isVisible());
}

TEST_F(StartWindow, AFileOnTheCommandLineIsOpenedAtOnce) {
    const std::string newer = Statement("nowszy.spfg4", "105", "X");
    // A file given on the command line is checked like a chosen one: the newer file is refused
    // with one message, and a valid one starts the editor with the open verb and hides the window.
    Window.OpenFromCommandLine(QString::fromStdString(newer));
    EXPECT_TRUE(Shell.Started.empty());
    EXPECT_EQ(Prompts.Log.size(), 1u);
    EXPECT_TRUE(Window.isVisible()) << "a refused file leaves the window open";
    const std::string path = Statement("dobry.spfg4", "104", "Y");
    Window.OpenFromCommandLine(QString::fromStdString(path));
    EXPECT_EQ(Shell.Started,
              (std::vector<TRecordingShell::TStart>{{Folder.Root() + "/mm/Bilvor", {"open", "4", path}}}));
    EXPECT_FALSE(Window.isVisible());
}

} // namespace
} // namespace bilvor
