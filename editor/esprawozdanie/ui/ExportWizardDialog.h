#pragma once

#include "editor/base/TPrompts.h"
#include "editor/esprawozdanie/ExportInput.h"
#include "editor/esprawozdanie/ExportWizard.h"
#include "editor/esprawozdanie/StructureFields.h"
#include "editor/esprawozdanie/XmlDocumentWriter.h"

#include <QDialog>

#include <map>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QTreeWidget;

namespace bilvor {

class TShell;
class TStructureFieldsPanel;
class TWorkbook;
struct TPageSetup;

// Where the export wizard works: the statement, its kind, its file and that file's folder
// (attachments named relative to it), the program's data folder (catalogs and code lists), and what
// the print preview of the XML needs: the shell and the page settings kept while the editor runs
// (without them the print button is not offered).
struct TExportWizardContext {
    TWorkbook* Workbook = nullptr;
    std::string StatementKind;
    std::string DocumentFile;
    std::string DocumentFolder;
    std::string DataFolder;
    TShell* Shell = nullptr;
    TPageSetup* PageSetup = nullptr;
};

// "Sprawozdanie finansowe - przygotowanie danych do formatu XML": the data of the electronic
// statement page by page, the statements as trees, the attachments, and the XML with its save.
class TJPKexport : public QDialog {
    Q_OBJECT
public:
    explicit TJPKexport(TPrompts& prompts, QWidget* parent = nullptr);

    // Prepares the export of the statement and fills the pages; false, with the reason in error, when
    // the statement cannot be exported. The window is meant to be started again for every export of
    // the editor's run: on the same document the fields the stored data does not hold keep what the
    // window showed last.
    bool Start(const TExportWizardContext& context, std::string& error);

    // The data set as the pages hold it.
    TExportDataSet Data() const;
    // The XML of the last showing of the page "XML".
    const TXmlResult& Xml() const { return LastXml; }

    QTabWidget* Pages() const { return Tabs; }
    QTabWidget* StatementPages() const { return StatementTabsWidget; }
    QPushButton* NextButton() const { return Next; }
    QPushButton* BackButton() const { return Back; }
    QPushButton* OkButton() const { return Ok; }
    QPushButton* CancelButton() const { return Cancel; }
    QPushButton* SaveButton() const { return Save; }
    QPushButton* PrintButton() const { return Print; }
    QLabel* HeaderLine() const { return Header; }
    QLabel* XmlCaption() const { return XmlCaptionLabel; }
    QPlainTextEdit* XmlText() const { return XmlView; }
    QComboBox* VersionBox() const { return Version; }
    TStructureFieldsPanel* StructurePanel() const { return StructureFields; }
    QTableWidget* AttachmentGrid() const { return Attachments; }
    QTableWidget* DetailGrid() const { return Details; }
    QCheckBox* DirectCashFlowBox() const { return Direct; }
    QCheckBox* IndirectCashFlowBox() const { return Indirect; }
    QComboBox* ProfitVariantBox() const { return ProfitVariant; }
    QComboBox* EquityBox() const { return Equity; }
    QPlainTextEdit* DurationTextBox() const { return DurationText; }
    QPlainTextEdit* ThreatTextBox() const { return ThreatText; }
    // A field of the page by its caption ("Województwo" of the seat is "siedziba.Województwo").
    QLineEdit* Field(const QString& name) const;

    // "OK": stores the data set in the document and closes.
    void Store();
    // The XML page's save: asks for the file and writes it.
    void SaveXml();
    // Chooses the file of an attachment row through the file dialog.
    void ChooseAttachment(int row);
    // The XML page's print: the readable version of the XML in the print preview.
    void PrintXml();

    // Closing the window otherwise than by "OK" or "Anuluj" asks whether to store the changes.
    void reject() override;

protected:
    // Each showing starts on the first page; the window is maximized a moment later.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* HeaderPage();
    QWidget* Activity1Page();
    QWidget* Activity2Page();
    QWidget* PoliciesPage();
    QWidget* DetailsPage();
    QWidget* StatementsPage();
    QWidget* AttachmentsPage();
    QWidget* IncomeTaxPage();
    QWidget* XmlPage();
    QLineEdit* AddField(QFormLayout* form, const QString& key, const QString& caption);

    void Fill(const TExportDataSet& data);
    void ApplyFamilyRules();
    void RebuildStatementTabs();
    void ShowSteps();
    void PageShown(int page);
    void BuildXml();
    void VersionChosen();
    void ShowDuration();
    void ChoicesChanged();
    void FillDetails(const std::vector<TExportDetail>& rows);
    std::vector<TExportDetail> DetailRows() const;
    void FillAttachments(const std::vector<TExportAttachment>& rows);
    std::vector<TExportAttachment> AttachmentRows() const;
    void LoadLists();

    TPrompts& Prompts;
    TExportWizardContext Context;
    TExportInput Input;
    std::string VersionName;
    TExportWizardSteps Steps;
    std::vector<TStatementTab> StatementTabList;
    TXmlResult LastXml;
    TStructureCodeLists Lists;
    TCodeList Pkd2007Before2025;
    bool Closing = false;
    bool Filling = false;
    // The document the window showed last, known by its workbook, file and company.
    const TWorkbook* ShownBook = nullptr;
    std::string ShownFile;
    std::string ShownCompany;

    QTabWidget* Tabs;
    QPushButton* Back;
    QPushButton* Next;
    QPushButton* Ok;
    QPushButton* Cancel;
    QLabel* Status;
    // Page "Nagłówek i dane firmy".
    QLabel* Header;
    QComboBox* Version;
    QDateEdit* PeriodStart;
    QDateEdit* PeriodEnd;
    QDateEdit* Prepared;
    QLineEdit* Company;
    QRadioButton* NipChoice;
    QRadioButton* KrsChoice;
    QLineEdit* RegisterNumber;
    QGroupBox* SeatGroup;
    QCheckBox* Foreign;
    QWidget* ForeignGroup;
    std::map<QString, QLineEdit*> Fields;
    // Page "Działalność (1)".
    QDateEdit* CoveredStart;
    QDateEdit* CoveredEnd;
    QCheckBox* Limited;
    QWidget* DurationPanel;
    QDateEdit* DurationFrom;
    QComboBox* DurationMode;
    QDateEdit* DurationTo;
    QPlainTextEdit* DurationText;
    QLabel* DurationTextLabel;
    TStructureFieldsPanel* StructureFields;
    // Page "Działalność (2)".
    QGroupBox* JointGroup;
    QRadioButton* JointYes;
    QRadioButton* JointNo;
    QGroupBox* SimplificationsGroup;
    QPlainTextEdit* Simplifications;
    QRadioButton* ConcernYes;
    QRadioButton* ConcernNo;
    QRadioButton* NoThreatYes;
    QRadioButton* NoThreatNo;
    QCheckBox* ThreatDescribed;
    QPlainTextEdit* ThreatText;
    QGroupBox* MergerGroup;
    QCheckBox* Merger;
    QRadioButton* MergerAfter;
    QRadioButton* MergerBefore;
    QPlainTextEdit* MergerMethod;
    // Page "Zasady (polityka) rachunkowości".
    QPlainTextEdit* Policies[4];
    QLabel* PolicyCaptions[4];
    // Pages "Informacja uszczegóławiająca" and "Dodatkowe informacje".
    QTableWidget* Details;
    QTableWidget* Attachments;
    // Page "Sprawozdanie".
    QComboBox* ProfitVariant;
    QComboBox* Equity;
    QCheckBox* Direct;
    QCheckBox* Indirect;
    QTabWidget* StatementTabsWidget;
    // Page "Informacja dot. podatku dochodowego".
    QTreeWidget* IncomeTax;
    // Page "XML".
    QLabel* XmlCaptionLabel;
    QPlainTextEdit* XmlView;
    QPushButton* Save;
    QPushButton* Print;
};

} // namespace bilvor
