#pragma once

#include "editor/document/Workbook.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace bilvor {

// A note sheet: its name begins with "nota_", without case.
bool IsNoteSheet(const std::string& name);
// The number a note's name carries: the name without "nota_", without a final non-digit; nothing
// when the rest is not a number.
std::optional<int> NoteNumberByName(const std::string& name);
// The greatest number by name of the note sheets; -1 without note sheets.
int MaxNoteNumber(const TWorkbook& workbook);

// The titles of the notes selection list "Wybór not", by index; the ticked indices are the document's
// ChosenNotes. The texts stand as the documents have them, typing slips included.
extern const std::array<const char*, 44> kNotesSelectionTexts;

// One entry of the note manager.
struct TNotaInfo {
    int Index = -1; // position in the sheet list when the manager opened
    std::string Name;
    std::array<std::string, 3> Titles; // cell (2, 3) in Polish, English and German
    std::string NoteLabel;
    std::string ReferencedSheets;
    bool Usersheet = false;
    bool Splittable = true; // may be split between printed pages
};

// What the manager's controls offer for the entries selected.
struct TNoteManagerControls {
    bool MoveEnabled = false;
    std::string MoveCaption; // "Przesuń", "Przesuń zaznaczoną notę" or "Przesuń zaznaczone noty"
    int Single = -1;         // the one entry selected, whose information is shown and edited; else -1
};

// The note manager "Zarządzanie notami": the notes in sheet order, their order, titles and split
// permission changed in the list and applied to the workbook only by Apply.
class TNoteManager {
public:
    explicit TNoteManager(TWorkbook& workbook);

    std::vector<TNotaInfo> Entries;
    std::vector<bool> Selected; // one per entry

    TNoteManagerControls Controls() const;
    // Why the titles typed cannot be stored in the document; nothing when they can.
    std::optional<std::string> TitlesRefusal() const;

    // The list text: the label ("Nota 0" shown as "Nota" and three blanks), " - " and the Polish title.
    std::string EntryText(int entry) const;
    // "do góry" / "w dół": each selected entry changes places with the unselected one next to it;
    // nothing when the first (last) entry is selected.
    void MoveUp();
    void MoveDown();
    // "na początek" / "na koniec": until the first (last) selected entry stands at the top (bottom);
    // gaps between the selected entries stay.
    void MoveToTop();
    void MoveToBottom();
    // "OK": the sheets not to split, the changed titles, and the notes in the list's order in the places
    // the notes occupied, so that no other sheet moves. True when the document changed.
    bool Apply();

private:
    TWorkbook& Book;
};

// "Zrób notę z tego arkusza": the user sheet becomes the note after the highest number, renamed
// "nota_" + number in every formula that names it, and moved right after the last note sheet (after
// itself when there is none). Returns the sheet's new index.
int MakeNoteFromSheet(TWorkbook& workbook, int sheetIndex);

// The sheet names of a cell's NRNOTY formula, for going to a note; empty for any other formula.
std::vector<std::string> NoteReferenceNames(const std::string& formula);
// The entries offered by "Wybór noty" for those names: at most six, each the named sheet's label
// (empty for a name no sheet has).
std::vector<std::string> NoteChoiceEntries(const TWorkbook& workbook, const std::vector<std::string>& names);

} // namespace bilvor
