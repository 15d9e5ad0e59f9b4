/*
 * Holds the fixed data of the launcher's edition: the micro edition's title, file filter,
 * extension and version strings, and the statement kinds a new document can be created with. Both
 * are built once and returned by reference.
 */
#include "launcher/Edition.h"

namespace bilvor {

// Collects the digits of FileVersionText and skips every other character: "1.04" gives 1, then 10,
// then 104.
int TEdition::FileVersionNumber() const {
    int number = 0;
    for (char c : FileVersionText)
        if (c >= '0' && c <= '9')
            number = number * 10 + (c - '0');
    return number;
}

const TEdition& MicroEdition() {
    // Built on first call; the returned reference stays valid for the rest of the run.
    static const TEdition edition = {
        // Spelled as the editor's title of the kind, so that both windows name the program alike.
        .ProductTitle = "Vardex J-Mikro", .FileFilter = "Dokument Vardex J-Mikro|*.spfg4",
        .DefaultExtension = "spfg4",      .PreselectedKind = 0,
        .VersionText = "8.02.1",          .FileVersionText = "1.04",
        .OffersLastYear = false,          .ChoosesKind = false,
    };
    return edition;
}

const std::vector<TNewStatementKind>& NewStatementKinds() {
    // Each entry gives a display name, a kind code, a description and a file name, which is empty
    // for the last two.
    static const std::vector<TNewStatementKind> kinds = {
        {"dla jednostek mikro", "4",
         "Sprawozdanie finansowe dla jednostek mikro zgodnie z załącznikiem nr 4 do Ustawy o rachunkowości.",
         "info_mikro.pdf"},
        {"dla jednostek małych", "3",
         "Sprawozdanie finansowe dla jednostek małych korzystających z uproszczeń odnoszących się do "
         "sprawozdania finansowego zgodnie z załącznikiem nr 5 do Ustawy o rachunkowości.",
         "info_male.pdf"},
        {"standardowe", "1",
         "Sprawozdanie finansowe dla jednostek innych niż banki, zakłady ubezpieczeń i zakłady reasekuracji "
         "zgodnie z załącznikiem nr 1 do Ustawy o rachunkowości",
         ""},
        {"dla organizacji pozarządowych (w tym fundacji i stowarzyszeń)", "5",
         "Sprawozdanie finansowe dla organizacji pozarządowych zgodnie z załącznikiem nr 6 do Ustawy o "
         "rachunkowości",
         ""},
    };
    return kinds;
}

} // namespace bilvor
