#include "editor/shell/ui/MainWindow.h"

#include "editor/editing/ColumnOperations.h"
#include "editor/shell/NextPeriod.h"
#include "editor/shell/StatementSetup.h"
#include "editor/shell/ui/FormulaBarWidget.h"
#include "editor/shell/ui/GeneralDataDialog.h"
#include "editor/shell/ui/GridEditing.h"
#include "editor/shell/ui/OptionsDialog.h"
#include "editor/shell/ui/QtPorts.h"
#include "editor/shell/ui/WorkbookView.h"

#include <QAction>
#include <QByteArray>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace bilvor {
namespace {

constexpr const char* kSettingsGroup = "Bilvor";
constexpr const char* kGeometryName = "GeometriaOkna";
constexpr const char* kProgramName = "Bilvor";
constexpr int kStatusMessageMs = 10000;

} // namespace

TMainWindow::TMainWindow(TSettingsStore& settings, std::vector<std::string> arguments,
                         std::string editorFolder, TMainWindowPorts ports, QWidget* parent)
    : QMainWindow(parent), OwnPrompts(ports.Prompts ? nullptr : std::make_unique<TQtPrompts>(this)),
      OwnShell(ports.Shell ? nullptr : std::make_unique<TQtShell>()),
      OwnProgress(ports.Progress ? nullptr : std::make_unique<TQtProgress>(this)),
      Prompts(ports.Prompts ? *ports.Prompts : *OwnPrompts), Shell(ports.Shell ? *ports.Shell : *OwnShell),
      Progress(ports.Progress ? *ports.Progress : *OwnProgress), Settings(settings),
      DocumentSession(Prompts, Settings, Progress, Clock, *this), AutoSaveTimer(DocumentSession, Settings),
      DocumentFormulas(DocumentSession.Workbook(), Clock, Prompts, RunOptions),
      Arguments(std::move(arguments)), EditorFolder(std::move(editorFolder)), WorkbookView(new TWorkbookView),
      FormulaBarWidget(new TFormulaBarWidget(DocumentSession, DocumentFormulas, Prompts, Settings)),
      GridEditing(new TGridEditing(DocumentSession, DocumentFormulas, Prompts, *WorkbookView,
                                   *FormulaBarWidget, this)) {
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FormulaBarWidget);
    layout->addWidget(WorkbookView, 1);
    setCentralWidget(central);
    DocumentSession.SetDocumentsFolder(
        FromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    CreateMenu();
    statusBar(); // present from the start, so that the first message does not shift the sheets
    connect(GridEditing, &TGridEditing::StatusMessage, this,
            [this](const QString& text) { statusBar()->showMessage(text, kStatusMessageMs); });
    RestoreWindowGeometry();
    UpdateState();
}

TMainWindow::~TMainWindow() {
    // The pages read the session's workbook, which goes before the window's child widgets do.
    WorkbookView->Clear();
}

void TMainWindow::CreateMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Plik"));
    auto add = [&](const QString& caption, const QKeySequence& shortcut, void (TMainWindow::*command)()) {
        QAction* action = file->addAction(caption);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        return action;
    };
    add(QStringLiteral("&Otwórz..."), QKeySequence::Open, &TMainWindow::OpenCommand);
    SaveAction =
        add(QStringLiteral("&Zapisz"), QKeySequence(Qt::CTRL | Qt::Key_S), &TMainWindow::SaveCommand);
    SaveAsAction = add(QStringLiteral("Zapisz &jako..."), QKeySequence(), &TMainWindow::SaveAsCommand);
    CloseAction = add(QStringLiteral("Za&mknij"), QKeySequence(), &TMainWindow::CloseDocumentCommand);
    file->addSeparator();
    add(QStringLiteral("&Powrót do okna głównego"), QKeySequence(), &TMainWindow::ReturnToStartCommand);
    file->addSeparator();
    add(QStringLiteral("Za&kończ"), QKeySequence(Qt::CTRL | Qt::Key_Q), &TMainWindow::ExitCommand);
    QMenu* settingsMenu = menuBar()->addMenu(QStringLiteral("&Ustawienia"));
    GeneralDataAction = settingsMenu->addAction(QStringLiteral("&Dane ogólne"));
    connect(GeneralDataAction, &QAction::triggered, this,
            [this] { RunCommand(&TMainWindow::GeneralDataCommand); });
    QAction* options = settingsMenu->addAction(QStringLiteral("&Opcje"));
    connect(options, &QAction::triggered, this, [this] { RunCommand(&TMainWindow::OptionsCommand); });
}

void TMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!FirstShowPending)
        return;
    FirstShowPending = false;
    // After the window has appeared, so that messages of the load have a window to stand on.
    QTimer::singleShot(0, this, &TMainWindow::FirstActivation);
}

void TMainWindow::FirstActivation() {
    const auto start = DocumentSession.FirstActivation(Arguments, EditorFolder);
    UpdateState();
    if (start == TDocumentSession::EStart::EndProgram)
        close();
}

void TMainWindow::RunCommand(void (TMainWindow::*command)()) {
    // A load lets the window handle events; a command now would act on a document half read.
    if (DocumentSession.Loading())
        return;
    (this->*command)();
    UpdateState();
}

void TMainWindow::OpenCommand() {
    TPrompts::TFileDialog dialog;
    dialog.Title = "Otwórz";
    const std::string& extension = DocumentSession.Kind().Extension;
    // A statement of any kind opens with its own kind.
    dialog.Filter = "Dokument programu Vardex|*." + (extension.empty() ? std::string("spfg*") : extension) +
                    "|Sprawozdania wszystkich rodzajów|*.spfg1;*.spfg3;*.spfg4;*.spfg5";
    dialog.DefaultExtension = extension;
    dialog.InitialPath = DocumentSession.CurrentFile();
    if (const auto path = Prompts.ChooseOpenFile(dialog))
        DocumentSession.OpenFile(*path);
}

void TMainWindow::SaveCommand() {
    if (DocumentSession.HasDocument())
        DocumentSession.Save();
}

void TMainWindow::SaveAsCommand() {
    if (DocumentSession.HasDocument())
        DocumentSession.SaveAs();
}

void TMainWindow::CloseDocumentCommand() {
    DocumentSession.CloseDocument();
}

void TMainWindow::ReturnToStartCommand() {
    if (DocumentSession.ReturnToStartWindow(Shell, EditorFolder))
        close();
}

void TMainWindow::ExitCommand() {
    if (DocumentSession.CloseDocument())
        close();
}

void TMainWindow::OptionsCommand() {
    // The settings belong to a kind; a window started without one has none to show.
    if (DocumentSession.Kind().KindKey.empty())
        return;
    TSettings settings(Settings, DocumentSession.Kind().KindKey);
    TWorkbook* workbook = DocumentSession.HasDocument() ? &DocumentSession.Workbook() : nullptr;
    const TOptionsEffects effects = RunOptionsDialog(this, settings, workbook, RunOptions);
    if (effects.DocumentChanged)
        DocumentSession.MarkModified();
    if (workbook && (effects.ColumnTypesChanged || effects.RefreshSheets))
        WorkbookView->Show(*workbook, DocumentSession.Kind().StatementKind);
    if (workbook)
        AutoSaveTimer.Start();
}

void TMainWindow::GeneralDataCommand() {
    if (DocumentSession.HasDocument() && RunGeneralData(false))
        DocumentSession.MarkModified();
}

bool TMainWindow::FillNewStatement(TDocumentSession&) {
    return RunGeneralData(true);
}

bool TMainWindow::CreateNextPeriod(TDocumentSession& session) {
    CarrySessionForward(session, DocumentFormulas, Settings, Prompts, Progress, Clock);
    return RunGeneralData(true);
}

bool TMainWindow::RunGeneralData(bool newStatement) {
    TWorkbook& book = DocumentSession.Workbook();
    const TKindInfo& kind = DocumentSession.Kind();
    TRecalculator& recalculator = DocumentFormulas.Recalculator;
    const TSettings settings(Settings, kind.KindKey);
    TColumnOperations columns(book, Prompts, settings, recalculator, DocumentFormulas.Undo);
    columns.SetCaption(kind.KindTitle);
    TStatementSetup setup(book, kind, Prompts, recalculator, columns);
    if (newStatement && book.SheetCount() > 0)
        recalculator.RecalculateSheet(book.Sheet(0).Name);
    const int currentSheet = WorkbookView->CurrentSheet();
    const TGeneralDataAnswers opened = ReadGeneralDataAnswers(book, kind);
    TGeneralDataDialog dialog(
        kind, Prompts, Clock, [&setup](TGeneralDataAnswers& answers) { setup.AskThousands(answers); }, this);
    const std::string& file = DocumentSession.CurrentFile();
    dialog.Start(opened, TGeneralDataWizard::Company, newStatement,
                 ThousandsOffered(book.ZGroszami, file.empty() || IsTemplateFileName(file)));
    const bool ok = dialog.exec() == QDialog::Accepted;
    TGeneralDataAnswers chosen = dialog.Answers();
    bool changed = true;
    if (newStatement) {
        // The wizard's "Anuluj" puts back the remembered fields and still completes the statement.
        if (!ok)
            RestoreRememberedFields(chosen, opened);
        setup.ApplyAnswers(chosen);
    } else {
        changed = setup.CloseGeneralData(chosen, ok);
    }
    if (changed) {
        GridEditing->Detach();
        WorkbookView->Show(book, kind.StatementKind);
        GridEditing->Attach();
        if (currentSheet >= 0 && currentSheet < book.SheetCount() && book.Sheet(currentSheet).Enabled)
            WorkbookView->GoToSheet(currentSheet);
    }
    return changed;
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    // While a file loads the workbook is being filled: closing now would pull it away from the reader.
    if (DocumentSession.Loading() || !DocumentSession.CanClose()) {
        event->ignore();
        return;
    }
    SaveWindowGeometry();
    event->accept();
}

void TMainWindow::AfterLoad(TDocumentSession& session) {
    // Loading switches automatic recalculation on again.
    RunOptions.AutoRecalculate = true;
    DocumentFormulas.Recalculator.SetCaption(session.Kind().KindTitle);
    DocumentFormulas.ForgetToldProblems();
    WorkbookView->Show(session.Workbook(), session.Kind().StatementKind);
    GridEditing->Attach();
    AutoSaveTimer.Start();
}

void TMainWindow::DocumentClosing() {
    AutoSaveTimer.Stop();
    GridEditing->Detach();
    WorkbookView->Clear();
}

void TMainWindow::RecalculateWorkbook(TDocumentSession& session) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const TRecalculator::TStableResult result = DocumentFormulas.RecalculateDocument();
    QGuiApplication::restoreOverrideCursor();
    GridEditing->RefreshAll();
    if (const std::string untold = DocumentFormulas.UntoldProblems(result); !untold.empty())
        Prompts.Message(session.Kind().KindTitle, untold, TPrompts::EIcon::Warning);
}

void TMainWindow::ClearUndo() {
    DocumentFormulas.Undo.Clear();
}

void TMainWindow::CleanChanged(TDocumentSession&) {
    UpdateTitle();
}

void TMainWindow::UpdateTitle() {
    const std::string& caption = DocumentSession.Caption();
    QString title = ToQString(caption.empty() ? std::string(kProgramName) : caption);
    if (DocumentSession.HasDocument() && !DocumentSession.DocumentClean())
        title += QStringLiteral(" *");
    setWindowTitle(title);
}

void TMainWindow::UpdateState() {
    UpdateTitle();
    const bool loaded = DocumentSession.HasDocument();
    SaveAction->setEnabled(loaded);
    SaveAsAction->setEnabled(loaded);
    CloseAction->setEnabled(loaded);
    GeneralDataAction->setEnabled(loaded);
}

void TMainWindow::RestoreWindowGeometry() {
    const auto stored = Settings.Read(kSettingsGroup, kGeometryName);
    if (!stored || !restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*stored))))
        resize(1000, 700);
}

void TMainWindow::SaveWindowGeometry() {
    Settings.Write(kSettingsGroup, kGeometryName, saveGeometry().toBase64().toStdString());
}

} // namespace bilvor
