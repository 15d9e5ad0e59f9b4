#pragma once

#include <string>
#include <vector>

namespace bilvor {

// The values in which the editions of the start window differ. The recent-files list is not among
// them: it is the one list shared with the editor (kRecentFilesGroup).
struct TEdition {
    std::string ProductTitle;     // application title, window caption, caption of message boxes
    std::string FileFilter;       // open dialogs: "description|pattern"
    std::string DefaultExtension; // without the dot
    int PreselectedKind = 0;      // item of NewStatementKinds() used by "Utwórz nowe sprawozdanie"
    std::string VersionText;      // program version shown on every page
    std::string FileVersionText;  // newest file-format version the editor reads, e.g. "1.04"
    bool OffersLastYear = false;  // the start page leads to the last-year page
    bool ChoosesKind = false;     // "Utwórz nowe sprawozdanie" leads to the kind page

    // The file-format version as a number: the text with every non-digit removed.
    int FileVersionNumber() const;
};

// The edition built here: micro entities.
const TEdition& MicroEdition();

// One item of the radio group "Wybierz rodzaj sprawozdania, które chcesz utworzyć".
struct TNewStatementKind {
    std::string Caption;
    std::string Kind;        // the kind digit sent with "new"
    std::string Description; // shown under the list
    std::string InfoFile;    // opened by "Więcej informacji...", empty when the button is hidden
};

const std::vector<TNewStatementKind>& NewStatementKinds();

} // namespace bilvor
