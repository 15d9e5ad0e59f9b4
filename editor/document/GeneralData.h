#pragma once

#include "editor/base/PolishFormat.h"

#include <array>
#include <string>

namespace bilvor {

// Company and statement data of the document.
struct GeneralData {
    std::string Firma;
    std::string Miasto;
    std::string numerNIPKRS;
    std::string wyborNIPKRS = "KRS"; // "NIP", "KRS" or empty (neither chosen)
    std::string Osoba;
    std::string PodpisSprzadzajacej =
        "(nazwisko i imię osoby odpowiedzialnej za prowadzenie ksiąg rachunkowych)";
    std::string CzlonkowieZarzadu; // one person per line (CR LF)
    std::string PodpisCzlonkowieZarzadu =
        "(osoby składające podpis elektroniczny na sprawozdaniu finansowym)";
    int RokBiezacy = 2010;
    long long DataSporzadzenia = 0; // day number
    bool ZawszeDzienBiezacy = false;
    bool OkresInnyNizRok = false;
    std::string OkresBiezacy;
    std::string OkresUbiegly;
    std::string DzienBilansowyBiezacy;
    std::string DzienBilansowyUbiegly;
    bool SporzadzaNotePodatkowa = true;
    int Podatek1 = 19;
    int Podatek2 = 19;
    int AFAkcje1 = 1;
    int AFAkcje2 = 1;
    int AFAkcje3 = 1;
    long long AFBO = 0;                // day number
    long long AFBZ = 0;                // day number
    std::array<std::string, 5> Spolka; // Spolka1 … Spolka5, read from older files only
    int SpolkiNieobjeteKonsolidacja = 0;
    friend bool operator==(const GeneralData&, const GeneralData&) = default;
};

} // namespace bilvor
