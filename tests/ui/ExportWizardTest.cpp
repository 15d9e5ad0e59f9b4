#include "editor/document/DocumentReader.h"
#include "editor/esprawozdanie/PrintableSummary.h"
#include "editor/esprawozdanie/StructureVersion.h"
#include "editor/esprawozdanie/ui/ExportWizardDialog.h"
#include "editor/esprawozdanie/ui/InfoWindow.h"
#include "editor/esprawozdanie/ui/PkdDialog.h"
#include "editor/esprawozdanie/ui/StructureFieldsPanel.h"
#include "editor/output/ui/PrintPreviewDialog.h"

#include "ExampleWindow.h"
#include "FakePorts.h"
#include "TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace bilvor {
namespace {

const std::string kExamples = BILVOR_SOURCE_DIR "/data/examples";

struct TWizardFixture {
    explicit TWizardFixture(const std::string& kind) : Kind(kind) {
        const TLoadResult loaded = LoadDocumentFile(kExamples + "/przyklad" + kind + ".spfg" + kind, Book);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error;
        Book.PrepareSheets();
    }
    bool Start(TShell* shell = nullptr, TPageSetup* pageSetup = nullptr) {
        TExportWizardContext context;
        context.Workbook = &Book;
        context.StatementKind = Kind;
        context.DocumentFolder = kExamples;
        context.DataFolder = BILVOR_SOURCE_DIR "/data";
        context.Shell = shell;
        context.PageSetup = pageSetup;
        std::string error;
        const bool started = Wizard.Start(context, error);
        EXPECT_TRUE(started) << error;
        return started;
    }
    std::string Kind;
    TWorkbook Book;
    TScriptedPrompts Prompts;
    TJPKexport Wizard{Prompts};
};

// Runs act on the first modal window of the type T that opens while trigger runs, once.
template <typename T> void OnModal(const std::function<void(T*)>& act, const std::function<void()>& trigger) {
    bool done = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget()); modal && !done) {
            done = true;
            act(modal);
        }
    });
    watch.start(20);
    trigger();
    EXPECT_TRUE(done) << "no window of the expected type opened";
}

std::vector<std::string> Texts(const QListWidget* list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

QStringList TabCaptions(QTabWidget* tabs) {
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    return captions;
}

// The micro example through every page: the header line, the moves of "Dalej >>" (the statement tabs
// one by one), a missing field listed on the XML page instead of the XML, and the file saved once it is
// given.
TEST(ExportWizard, MicroStatementPageByPageToTheSavedFile) {
    TWizardFixture f("4");
    ASSERT_TRUE(f.Start());
    EXPECT_EQ(f.Wizard.windowTitle(), "Sprawozdanie finansowe - przygotowanie danych do formatu XML");
    EXPECT_EQ(f.Wizard.HeaderLine()->text(),
              "KodSprawozdania: SprFinJednostkaMikroWZlotych; kodSystemowy: SFJMIZ (1); wersjaSchemy: 1-0E");
    EXPECT_EQ(TabCaptions(f.Wizard.Pages()),
              (QStringList{"Nagłówek i dane firmy", "Działalność (1)", "Działalność (2)",
                           "Zasady (polityka) rachunkowości", "Informacja uszczegóławiająca", "Sprawozdanie",
                           "Dodatkowe informacje", "Informacja dot. podatku dochodowego", "XML"}));
    EXPECT_EQ(TabCaptions(f.Wizard.StatementPages()), (QStringList{"Bilans", "RZiS"}));
    EXPECT_FALSE(f.Wizard.BackButton()->isVisibleTo(&f.Wizard));
    const std::vector<std::pair<int, int>> steps = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0},
                                                    {5, 1}, {6, 1}, {7, 1}, {8, 1}};
    for (const auto& [page, tab] : steps) {
        f.Wizard.NextButton()->click();
        EXPECT_EQ(f.Wizard.Pages()->currentIndex(), page);
        if (page == 5)
            EXPECT_EQ(f.Wizard.StatementPages()->currentIndex(), tab);
    }
    EXPECT_FALSE(f.Wizard.NextButton()->isVisibleTo(&f.Wizard));
    EXPECT_EQ(f.Wizard.XmlCaption()->text(), "Podgląd sprawozdania w formacie XML")
        << f.Wizard.XmlText()->toPlainText().toStdString();
    EXPECT_TRUE(f.Wizard.XmlText()->toPlainText().contains("<jma:KodSprawozdania") ||
                f.Wizard.XmlText()->toPlainText().contains("KodSprawozdania"));

    // A required field emptied: the page lists it and offers no save.
    f.Wizard.Pages()->setCurrentIndex(0);
    const QString town = f.Wizard.Field("adres.Miejscowość")->text();
    f.Wizard.Field("adres.Miejscowość")->clear();
    f.Wizard.Pages()->setCurrentIndex(8);
    EXPECT_EQ(f.Wizard.XmlCaption()->text(), "Lista błędów");
    EXPECT_TRUE(
        f.Wizard.XmlText()->toPlainText().contains("\"Adres\" należy wypełnić pozycję \"Miejscowość\""))
        << f.Wizard.XmlText()->toPlainText().toStdString();
    EXPECT_FALSE(f.Wizard.SaveButton()->isVisibleTo(&f.Wizard));

    f.Wizard.Pages()->setCurrentIndex(0);
    f.Wizard.Field("adres.Miejscowość")->setText(town);
    f.Wizard.Pages()->setCurrentIndex(8);
    ASSERT_TRUE(f.Wizard.Xml().Ok());
    EXPECT_TRUE(f.Wizard.SaveButton()->isVisibleTo(&f.Wizard));
    TTempFolder folder;
    f.Prompts.Files = {folder.Path("sprawozdanie")};
    f.Wizard.SaveButton()->click();
    std::ifstream saved(folder.Path("sprawozdanie.xml"), std::ios::binary);
    ASSERT_TRUE(saved) << "saved with the extension added";
    const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, f.Wizard.Xml().FileBytes());
}

// "OK" stores the pages in the document; "Anuluj" asks first and stores nothing.
TEST(ExportWizard, OkStoresTheDataAndCancelAsksFirst) {
    TWizardFixture f("4");
    ASSERT_TRUE(f.Start());
    const std::vector<std::string> stored = f.Book.ExportData;
    f.Wizard.Field("adres.Ulica")->setText("Nowa");
    f.Prompts.Answers = {TPrompts::EAnswer::No};
    f.Wizard.CancelButton()->click();
    EXPECT_EQ(f.Prompts.Log.back().Text, "Czy na pewno chcesz zamknąć okienko bez zapisywania zmian?");
    EXPECT_EQ(f.Prompts.Log.back().Default, TPrompts::EAnswer::No);
    EXPECT_EQ(f.Book.ExportData, stored);
    f.Wizard.OkButton()->click();
    EXPECT_EQ(f.Wizard.result(), QDialog::Accepted);
    EXPECT_EQ(ReadStructureFields(f.Book.ExportData).Street, "Nowa");
}

// Both cash-flow methods ticked: only the indirect one is checked; checking the direct one unchecks it
// and its tab takes the other's place.
TEST(ExportWizard, CashFlowMethodsExcludeEachOther) {
    TWizardFixture f("1");
    f.Book.FindSheet("Przeplywy_mb")->Enabled = true;
    f.Book.FindSheet("Przeplywy_mp")->Enabled = true;
    ASSERT_TRUE(f.Start());
    EXPECT_TRUE(f.Wizard.IndirectCashFlowBox()->isChecked());
    EXPECT_FALSE(f.Wizard.DirectCashFlowBox()->isChecked());
    EXPECT_TRUE(f.Wizard.DirectCashFlowBox()->isEnabled() && f.Wizard.IndirectCashFlowBox()->isEnabled());
    const QStringList before = TabCaptions(f.Wizard.StatementPages());
    EXPECT_EQ(before.back(), "RPP met. pośrednia");
    f.Wizard.StatementPages()->setCurrentIndex(before.size() - 1);
    f.Wizard.DirectCashFlowBox()->setChecked(true);
    EXPECT_FALSE(f.Wizard.IndirectCashFlowBox()->isChecked());
    const QStringList after = TabCaptions(f.Wizard.StatementPages());
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.back(), "RPP met. bezpośrednia");
    EXPECT_EQ(f.Wizard.StatementPages()->currentIndex(), after.size() - 1) << "the cash flow stays shown";
}

// A statement choice can be changed in the wizard only where the general data ticks both of its boxes;
// whether the changes in equity are prepared is the general data's alone.
TEST(ExportWizard, ChoicesAreOpenOnlyWhereTheGeneralDataTicksBoth) {
    struct {
        bool Comparative, CostOfSales, Direct, Indirect;
        bool VariantOpen, CashFlowOpen;
        int Variant;
    } const cases[] = {
        {true, true, true, true, true, true, 1},
        {true, false, false, true, false, false, 1},
        {false, true, true, false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Comparative << c.CostOfSales << c.Direct << c.Indirect);
        TWizardFixture f("1");
        f.Book.FindSheet("RZiS_p")->Enabled = c.Comparative;
        f.Book.FindSheet("RZiS_k")->Enabled = c.CostOfSales;
        f.Book.FindSheet("Przeplywy_mb")->Enabled = c.Direct;
        f.Book.FindSheet("Przeplywy_mp")->Enabled = c.Indirect;
        ASSERT_TRUE(f.Start());
        EXPECT_EQ(f.Wizard.ProfitVariantBox()->isEnabled(), c.VariantOpen);
        EXPECT_EQ(f.Wizard.ProfitVariantBox()->currentText(),
                  c.Variant == 1 ? "RZiS porównawczy" : "RZiS kalkulacyjny");
        EXPECT_EQ(f.Wizard.DirectCashFlowBox()->isEnabled(), c.CashFlowOpen);
        EXPECT_EQ(f.Wizard.IndirectCashFlowBox()->isEnabled(), c.CashFlowOpen);
        EXPECT_FALSE(f.Wizard.EquityBox()->isEnabled());
    }
}

// Every field takes no more than its limit: the texts of the page "Nagłówek i dane firmy" as typed,
// the two descriptions also when a longer text is pasted.
TEST(ExportWizard, FieldsTakeNoMoreThanTheirLimits) {
    TWizardFixture f("1");
    ASSERT_TRUE(f.Start());
    const std::pair<const char*, int> fields[] = {
        {"siedziba.Województwo", 36}, {"siedziba.Powiat", 36},   {"siedziba.Gmina", 36},
        {"siedziba.Miejscowość", 56}, {"adres.Województwo", 36}, {"adres.Powiat", 36},
        {"adres.Gmina", 36},          {"adres.Ulica", 65},       {"adres.Nr domu", 9},
        {"adres.Nr lokalu", 10},      {"adres.Miejscowość", 56}, {"adres.Kod pocztowy", 8},
        {"adres.Poczta", 56},         {"zagr.Kod kraju", 2},     {"zagr.Kod pocztowy", 8},
        {"zagr.Miejscowość", 56},     {"zagr.Ulica", 65},        {"zagr.Nr domu", 8},
        {"zagr.Nr lokalu", 8},
    };
    for (const auto& [key, limit] : fields) {
        QLineEdit* field = f.Wizard.Field(QString::fromUtf8(key));
        ASSERT_TRUE(field) << key;
        EXPECT_EQ(field->maxLength(), limit) << key;
    }
    const std::pair<QPlainTextEdit*, int> boxes[] = {{f.Wizard.DurationTextBox(), 3499},
                                                     {f.Wizard.ThreatTextBox(), 3500}};
    for (const auto& [box, limit] : boxes) {
        box->setPlainText(QString(limit + 100, QLatin1Char('x')));
        EXPECT_EQ(box->toPlainText().size(), limit);
    }
}

// The only attachment row cannot go: the message, and the prompt left in "Plik".
TEST(ExportWizard, OnlyAttachmentIsKeptWithItsPrompt) {
    TWizardFixture f("4");
    ASSERT_TRUE(f.Start());
    QTableWidget* grid = f.Wizard.AttachmentGrid();
    while (grid->rowCount() > 1) {
        grid->setCurrentCell(grid->rowCount() - 1, 0);
        for (QPushButton* button : f.Wizard.findChildren<QPushButton*>())
            if (button->text() == "Usuń załącznik")
                button->click();
    }
    grid->setCurrentCell(0, 0);
    for (QPushButton* button : f.Wizard.findChildren<QPushButton*>())
        if (button->text() == "Usuń załącznik")
            button->click();
    EXPECT_EQ(f.Prompts.Log.back().Text, "Musi pozostać przynajmniej jeden załącznik.");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 1)->text(), "Kliknij tutaj aby dodać plik");
    f.Prompts.Files = {std::string("/tmp/moje dane.pdf")};
    f.Wizard.ChooseAttachment(0);
    EXPECT_TRUE(f.Prompts.Log.back().Text.rfind("Nieprawidłowa nazwa pliku.", 0) == 0)
        << f.Prompts.Log.back().Text;
    EXPECT_EQ(grid->item(0, 1)->text(), "Kliknij tutaj aby dodać plik");
    f.Wizard.Pages()->setCurrentIndex(8);
    EXPECT_TRUE(f.Wizard.XmlText()->toPlainText().contains("są wskazane pliki, które nie istnieją"));
}

// The structure version can be changed in the wizard: the statement is carried over, the report shown,
// and the wariant 2 fields appear on "Działalność (1)".
TEST(ExportWizard, VersionChosenInTheWizardCarriesTheStatementOver) {
    TWizardFixture f("4");
    ASSERT_TRUE(f.Start());
    TStructureFieldsPanel* panel = f.Wizard.StructurePanel();
    EXPECT_FALSE(panel->Wariant2Group()->isVisibleTo(&f.Wizard));
    f.Prompts.Answers = {TPrompts::EAnswer::Yes};
    f.Wizard.VersionBox()->setCurrentIndex(f.Wizard.VersionBox()->findData(QStringLiteral("w2")));
    EXPECT_EQ(StatementStructureVersion(f.Book), "w2");
    EXPECT_TRUE(f.Wizard.HeaderLine()->text().contains(" (2); wersjaSchemy:"))
        << f.Wizard.HeaderLine()->text().toStdString();
    f.Wizard.Pages()->setCurrentIndex(1);
    EXPECT_TRUE(panel->Wariant2Group()->isVisibleTo(&f.Wizard));
    EXPECT_FALSE(panel->PkdGroup()->isVisibleTo(&f.Wizard)) << "the micro form lists no activity";
    f.Wizard.Pages()->setCurrentIndex(8);
    EXPECT_EQ(f.Wizard.XmlCaption()->text(), "Lista błędów");
    EXPECT_TRUE(f.Wizard.XmlText()->toPlainText().contains("formy prawnej"));
}

// A failed formula on an exported row stops the command before the wizard, naming the cell.
TEST(ExportWizard, FailedFormulaOnAnExportedRowIsRefusedBeforeTheWizard) {
    TExampleWindow w;
    w.Book().FindSheet("RZiS_p")->Props(4, 45).Val = "\xE2\x80\x93";
    w.Book().FindSheet("RZiS_p")->Cell(4, 45).Text = "\xE2\x80\x93";
    QString shown;
    bool wizardOpened = false;
    // Whatever opens modally is read and closed as soon as it is there.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* info = qobject_cast<TfrmInfo*>(modal)) {
            shown = QString::fromStdString(info->PlainText());
            info->reject();
        } else if (modal) {
            wizardOpened = qobject_cast<TJPKexport*>(modal) != nullptr;
            w.Prompts.Answers = {TPrompts::EAnswer::No};
            modal->close();
        }
    });
    watch.start(20);
    w.Run("Przygotuj e-Sprawozdanie w formacie XML...");
    EXPECT_FALSE(wizardOpened);
    EXPECT_TRUE(
        shown.startsWith("Wykryto następujące błędy uniemożliwiające utworzenie e-sprawozdania w formacie "
                         "XML:"))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains("komórka D45")) << shown.toStdString();
}

// The PKD field opens the check-list of the classification: the field's lines checked and listed above
// it, a click above selecting the line in the long list, "OK" with nothing checked refused with the
// message while the dialog stays, else the field becomes the checked lines in the list's order;
// "Anuluj" leaves the field as it was.
TEST(ExportWizard, PkdCheckListReplacesTheFieldOnlyOnOk) {
    TWizardFixture f("1");
    ASSERT_TRUE(f.Start());
    f.Wizard.show();
    f.Wizard.Pages()->setCurrentIndex(1);
    TPkdCodesEdit* field = f.Wizard.StructurePanel()->Pkd2007();
    ASSERT_TRUE(field->isVisibleTo(&f.Wizard));
    const std::vector<std::string> stored = field->Lines();
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_EQ(stored.front().substr(0, 5), "6920Z");
    const auto clickField = [&] { QTest::mouseClick(field->Chosen()->viewport(), Qt::LeftButton); };

    std::vector<std::string> chosen;
    OnModal<TPKD>(
        [&](TPKD* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Wybór kodu PKD");
            QListWidget* all = dialog->FullList();
            EXPECT_EQ(all->count(), 655);
            EXPECT_EQ(dialog->CheckedLines(), stored);
            EXPECT_EQ(Texts(dialog->ChosenList()), stored);
            for (int i = 0; i < all->count(); ++i)
                all->item(i)->setCheckState(Qt::Unchecked);
            EXPECT_EQ(dialog->ChosenList()->count(), 0);
            dialog->OkButton()->click();
            EXPECT_EQ(f.Prompts.Log.back().Text, "Proszę wybrać przynajmniej jeden rodzaj działalności");
            EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
            // Checked from the bottom up, listed in the list's order.
            all->item(400)->setCheckState(Qt::Checked);
            all->item(2)->setCheckState(Qt::Checked);
            chosen = {all->item(2)->text().toStdString(), all->item(400)->text().toStdString()};
            EXPECT_EQ(Texts(dialog->ChosenList()), chosen);
            // A line hidden by the filter is shown again when chosen above.
            dialog->FilterEdit()->setText(QStringLiteral("uprawa zbóż"));
            EXPECT_EQ(Texts(all).size(), 1u);
            EXPECT_TRUE(all->item(400)->isHidden());
            emit dialog->ChosenList()->itemClicked(dialog->ChosenList()->item(1));
            EXPECT_EQ(all->currentItem(), all->item(400));
            EXPECT_FALSE(all->item(400)->isHidden());
            dialog->OkButton()->click();
        },
        clickField);
    EXPECT_EQ(field->Lines(), chosen);
    EXPECT_EQ(f.Wizard.Data().PkdLines, chosen);

    OnModal<TPKD>(
        [&](TPKD* dialog) {
            EXPECT_EQ(dialog->CheckedLines(), chosen);
            dialog->FullList()->item(7)->setCheckState(Qt::Checked);
            dialog->CancelButton()->click();
        },
        clickField);
    EXPECT_EQ(field->Lines(), chosen) << "closing otherwise leaves the field";
    f.Wizard.hide();
}

// The window opens on its first page, maximized a moment after it is shown.
TEST(ExportWizard, EachShowingStartsOnTheFirstPageAndMaximizesAMomentLater) {
    TWizardFixture f("4");
    ASSERT_TRUE(f.Start());
    f.Wizard.Pages()->setCurrentIndex(3);
    f.Wizard.show();
    EXPECT_EQ(f.Wizard.Pages()->currentIndex(), 0);
    EXPECT_FALSE(f.Wizard.windowState() & Qt::WindowMaximized) << "not at once";
    for (int i = 0; i < 50 && !(f.Wizard.windowState() & Qt::WindowMaximized); ++i)
        QTest::qWait(20);
    EXPECT_TRUE(f.Wizard.windowState() & Qt::WindowMaximized);
    f.Wizard.hide();
}

// One window serves every export of the run: a field the document does not store keeps what the window
// showed, a stored record wins, and another document starts from empty fields.
TEST(ExportWizard, TheWindowKeepsWhatTheDocumentDoesNotStoreUntilAnotherDocument) {
    TWizardFixture f("4");
    f.Book.ExportData.clear();
    ASSERT_TRUE(f.Start());
    f.Wizard.Field("adres.Ulica")->setText("Nowa");
    f.Wizard.Field("zagr.Miejscowość")->setText("Berlin");
    f.Prompts.Answers = {TPrompts::EAnswer::Yes};
    f.Wizard.CancelButton()->click();
    ASSERT_TRUE(f.Book.ExportData.empty()) << "cancelled: nothing stored";

    ASSERT_TRUE(f.Start());
    EXPECT_EQ(f.Wizard.Field("adres.Ulica")->text(), "Nowa");
    EXPECT_EQ(f.Wizard.Field("zagr.Miejscowość")->text(), "Berlin");

    ASSERT_TRUE(SetExportDataField(f.Book.ExportData, "danefirmy.adrulica", "Stara"));
    ASSERT_TRUE(f.Start());
    EXPECT_EQ(f.Wizard.Field("adres.Ulica")->text(), "Stara");
    EXPECT_EQ(f.Wizard.Field("zagr.Miejscowość")->text(), "Berlin");

    TWorkbook other;
    ASSERT_TRUE(LoadDocumentFile(kExamples + "/przyklad4.spfg4", other).Ok());
    other.PrepareSheets();
    other.ExportData.clear();
    TExportWizardContext context{&other, "4", "/inne/sprawozdanie.spfg4", kExamples,
                                 BILVOR_SOURCE_DIR "/data"};
    std::string error;
    ASSERT_TRUE(f.Wizard.Start(context, error)) << error;
    EXPECT_EQ(f.Wizard.Field("adres.Ulica")->text(), "");
    EXPECT_EQ(f.Wizard.Field("zagr.Miejscowość")->text(), "");
}

// "Drukuj podgląd pliku XML": the readable version of the XML alone in the print preview, without the
// options of the statement's printout, split between pages even where the document's options forbid
// it, without the company header; the document's own options stay.
TEST(ExportWizard, XmlPrintPreviewLaysOutTheReadableVersionAlone) {
    TWizardFixture f("4");
    f.Book.PrintOptions.PrDziel = false;
    TRecordingShell shell;
    TPageSetup setup;
    ASSERT_TRUE(f.Start(&shell, &setup));
    f.Wizard.Pages()->setCurrentIndex(8);
    ASSERT_TRUE(f.Wizard.Xml().Ok()) << f.Wizard.XmlText()->toPlainText().toStdString();
    EXPECT_TRUE(f.Wizard.PrintButton()->isVisibleTo(&f.Wizard));
    const TSheet* preview = f.Book.FindSheet(kPreviewSheetName);
    ASSERT_TRUE(preview);
    int breaks = 0;
    for (int row = 2; row < preview->Rows(); ++row)
        breaks += preview->Cell(2, row).Text == "<<newpage>>" ? 1 : 0;
    ASSERT_GE(breaks, 2) << "the balance sheet and the account each start a page";

    bool tabsHidden = false, splitAllowed = false, headerShown = true;
    std::size_t jobs = 0;
    int pages = 0;
    std::string jobSheet;
    OnModal<TPrintPreviewDialog>(
        [&](TPrintPreviewDialog* dialog) {
            for (int i = 0; i < 100 && dialog->Surface().PageCount() == 0; ++i)
                QTest::qWait(20);
            QTabWidget* tabs = dialog->OptionTabs();
            tabsHidden = !tabs->isTabVisible(0) && !tabs->isTabVisible(1) && !tabs->isTabVisible(2) &&
                         tabs->isTabVisible(3);
            jobs = dialog->Queue().Jobs.size();
            jobSheet = jobs ? dialog->Queue().Jobs.front().Sheet->Name : std::string();
            splitAllowed = dialog->Queue().SplitAllowed;
            headerShown = dialog->Surface().Header.Visible;
            pages = dialog->Surface().PageCount();
            dialog->accept();
        },
        [&] { f.Wizard.PrintButton()->click(); });
    EXPECT_TRUE(tabsHidden);
    EXPECT_EQ(jobs, 1u);
    EXPECT_EQ(jobSheet, kPreviewSheetName);
    EXPECT_TRUE(splitAllowed);
    EXPECT_FALSE(headerShown);
    EXPECT_GE(pages, breaks + 1);
    EXPECT_FALSE(f.Book.PrintOptions.PrDziel);
}

} // namespace
} // namespace bilvor
