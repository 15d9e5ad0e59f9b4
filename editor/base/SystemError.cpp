/*
 * Words the common file errors in Polish by errno value; numbers that mean the same to a user
 * share one text, and any other number gets strerror's text, whose language follows the C library
 * rather than this program.
 */
#include "editor/base/SystemError.h"

#include <cerrno>
#include <cstring>

namespace bilvor {

std::string SystemErrorText(int errorNumber) {
    switch (errorNumber) {
    case ENOENT: return "Nie ma takiego pliku ani katalogu";
    case EACCES:
    case EPERM: return "Brak uprawnień";
    case ENOTDIR: return "Element ścieżki nie jest katalogiem";
    case EISDIR: return "To jest katalog, a nie plik";
    case ENOSPC: return "Brak miejsca na dysku";
    case EDQUOT: return "Przekroczony limit miejsca na dysku";
    case EROFS: return "System plików jest tylko do odczytu";
    case EFBIG: return "Plik jest zbyt duży";
    case ENAMETOOLONG: return "Zbyt długa nazwa pliku";
    case EEXIST: return "Plik już istnieje";
    case EBUSY: return "Plik jest zajęty";
    case EMFILE:
    case ENFILE: return "Zbyt wiele otwartych plików";
    case EIO: return "Błąd wejścia/wyjścia";
    default: return std::strerror(errorNumber);
    }
}

// The operation is inserted verbatim between "aby " and a period, so it should be an infinitive
// phrase without a closing period of its own.
std::string OutOfMemoryMessage(const std::string& operation) {
    return "Za mało pamięci, aby " + operation + ". Zamknij inne programy i spróbuj ponownie.";
}

} // namespace bilvor
