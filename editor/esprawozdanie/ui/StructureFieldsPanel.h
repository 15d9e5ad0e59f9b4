#pragma once

#include "editor/base/TPrompts.h"
#include "editor/esprawozdanie/StructureFields.h"

#include <QWidget>

#include <string>
#include <string_view>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace bilvor {

// One list of PKD codes: the chosen lines, a field with the program's list to pick or type a code
// from, and the buttons that add and remove lines; or, as a check-list field, the chosen lines alone,
// which a click replaces through the dialog "Wybór kodu PKD".
class TPkdCodesEdit : public QWidget {
    Q_OBJECT
public:
    explicit TPkdCodesEdit(const QString& caption, QWidget* parent = nullptr);
    void SetList(const TCodeList& list);
    void SetLines(const std::vector<std::string>& lines);
    std::vector<std::string> Lines() const;

    QComboBox* CodeBox() const { return Code; }
    QListWidget* Chosen() const { return Rows; }
    // Adds the code of the field: the program's line when its code is on the list, else the text as
    // typed (the checks then name it).
    void AddTyped();
    void RemoveSelected();

    // The lines are chosen in the check-list dialog only; the note under the field says so.
    void UseCheckList(TPrompts& prompts);
    bool CheckList() const { return ListPrompts != nullptr; }
    // The check-list dialog on the field's lines; "OK" replaces them by the lines checked.
    void ChooseFromList();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TCodeList List;
    QComboBox* Code;
    QListWidget* Rows;
    QWidget* CodeRow;
    QLabel* Note;
    TPrompts* ListPrompts = nullptr;
};

// The fields of the data the chosen structure version asks for beside the sheets: NIP and KRS apart
// from 1-2, and from wariant 2 the legal form, the average employment, the audit question, the seat's
// address and the PKD codes of 2007 and 2025. Used by "Dane ogólne" and by the export.
class TStructureFieldsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TStructureFieldsPanel(QWidget* parent = nullptr);

    void SetCodeLists(const TStructureCodeLists& lists);
    void SetFields(const TStructureFields& fields);
    TStructureFields Fields() const;
    // Shows the groups the version asks for; nothing at all for 1-0.
    void ShowFor(std::string_view version, TSchemaFamily family);
    // As the export shows them beside its own address fields: without the address, and with the PKD
    // codes of 2007 for the full form in every version (those of 2025 beside them from wariant 2).
    void ShowForExport(std::string_view version, TSchemaFamily family);

    QLineEdit* NipEdit() const { return Nip; }
    QLineEdit* KrsEdit() const { return Krs; }
    QComboBox* LegalFormBox() const { return LegalForm; }
    QLineEdit* OtherLegalFormEdit() const { return OtherLegalForm; }
    QLineEdit* EmploymentEdit() const { return Employment; }
    QComboBox* AuditBox() const { return Audit; }
    QLineEdit* VoivodeshipEdit() const { return Address[0]; }
    QLineEdit* PostCodeEdit() const { return Address[7]; }
    TPkdCodesEdit* Pkd2007() const { return Pkd2007Edit; }
    TPkdCodesEdit* Pkd2025() const { return Pkd2025Edit; }
    QGroupBox* RegistersGroup() const { return Registers; }
    QGroupBox* Wariant2Group() const { return Wariant2; }
    QGroupBox* PkdGroup() const { return Pkd; }

private:
    void FillLegalForms(const std::string& current);
    void LegalFormChosen();

    TCodeList LegalForms;
    QGroupBox* Registers;
    QGroupBox* Wariant2;
    QGroupBox* Pkd;
    QGroupBox* AddressGroup;
    QLineEdit* Nip;
    QLineEdit* Krs;
    QComboBox* LegalForm;
    QLineEdit* OtherLegalForm;
    QLineEdit* Employment;
    QComboBox* Audit;
    // Województwo, Powiat, Gmina, Ulica, Nr domu, Nr lokalu, Miejscowość, Kod pocztowy.
    QLineEdit* Address[8];
    TPkdCodesEdit* Pkd2007Edit;
    TPkdCodesEdit* Pkd2025Edit;
};

} // namespace bilvor
