// Writes a generated statement as a file:
//   scaled_statement N [OUT]      the kind-1 example copied N times (default OUT przyklad1xN.spfg1)
//   scaled_statement chain [OUT]  the chain document of the recalculation benchmark (default lancuch.spfg1)
#include "bench/ScaledStatement.h"

#include "editor/base/FileIo.h"

#include <charconv>
#include <iostream>

int main(int argc, char** argv) {
    using namespace bilvor;
    const std::string what = argc > 1 ? argv[1] : "";
    int copies = 0;
    const bool chain = what == "chain";
    if (!chain) {
        const auto [end, fault] = std::from_chars(what.data(), what.data() + what.size(), copies);
        if (fault != std::errc() || end != what.data() + what.size() || copies < 1 || copies > 1000) {
            std::cerr << "Użycie: scaled_statement N|chain [PLIK]\n";
            return 2;
        }
    }
    const std::string path = argc > 2 ? argv[2]
                             : chain  ? "lancuch.spfg1"
                                      : "przyklad1x" + std::to_string(copies) + ".spfg1";
    try {
        const TWorkbook book = chain ? bench::ChainStatement() : bench::ScaledStatement(copies);
        const TFileResult written = WriteFileAtomically(path, bench::StatementFileBytes(book));
        if (!written.Ok()) {
            std::cerr << path << ": " << written.Error << "\n";
            return 1;
        }
        std::cout << path << ": " << book.SheetCount() << " arkuszy\n";
    } catch (const std::exception& fault) {
        std::cerr << fault.what() << "\n";
        return 1;
    }
    return 0;
}
