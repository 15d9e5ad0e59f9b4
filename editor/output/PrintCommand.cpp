/*
 * Gathers the print command's steps over a workbook and a TPrintQueue. PreparePrint runs first and
 * fills the queue's jobs, layout and captions. ChoosePrintedSheets then marks which jobs print,
 * and SheetChoiceCaption labels sheets in the choice list. SetPrintOption writes one stored option
 * from its text after checking it. Each failing step returns false with a Polish message in error.
 */
#include "editor/output/PrintCommand.h"

#include "editor/base/Text.h"
#include "editor/output/PrintJobs.h"
#include "editor/output/PrintRangeTable.h"

#include <algorithm>
#include <optional>

namespace bilvor {

bool PreparePrint(TWorkbook& workbook, const std::string& programFolder, bool noteNumberColumn,
                  TPrintQueue& queue, TDrawingSurface& surface, std::string& error) {
    // Runs before BuildPrintJobs reads the workbook's sheets.
    MakeColumnBStretch(workbook);
    // Set first, because both the file name and the job building read it from the queue.
    queue.NoteNumberColumn = noteNumberColumn;
    const std::string path = programFolder + "/" + PrintRangeFileName(queue.NoteNumberColumn);
    std::string reason;
    const std::optional<std::vector<TPrintRange>> ranges = LoadPrintRanges(path, reason);
    // Nothing after this point runs, so the queue keeps its earlier jobs and only its
    // NoteNumberColumn flag has changed.
    if (!ranges) {
        error = "Nie można odczytać pliku " + path + ": " + reason;
        return false;
    }
    queue.Jobs = BuildPrintJobs(workbook, *ranges, queue.NoteNumberColumn);
    queue.ApplyOptions(workbook.PrintOptions, workbook.ZGroszami);
    queue.LangID = workbook.LangID;
    queue.Signature = SignatureTextsOf(workbook.General);
    // Starts output at the top of the first page.
    queue.Y = 0;
    SetPageCaptions(surface, workbook, workbook.PrintOptions);
    return true;
}

bool ChoosePrintedSheets(std::vector<TGridProperties>& jobs, const std::vector<std::string>& sheetNames,
                         std::string& error) {
    // Every name is checked before any job changes, so a failure leaves all Printed flags as they
    // were.
    for (const std::string& name : sheetNames)
        if (std::none_of(jobs.begin(), jobs.end(),
                         [&](const TGridProperties& job) { return EqualsNoCase(job.Sheet->Name, name); })) {
            error = "Nie ma arkusza do wydrukowania o nazwie " + name;
            return false;
        }
    for (TGridProperties& job : jobs)
        job.Printed = std::any_of(sheetNames.begin(), sheetNames.end(), [&](const std::string& name) {
            return EqualsNoCase(job.Sheet->Name, name);
        });
    return true;
}

std::string SheetChoiceCaption(const TWorkbook& workbook, const TSheet& sheet) {
    if (sheet.Usersheet)
        return sheet.Name;
    const auto cellText = [&](int row) {
        // Cells B2 and B3 are column 2, rows 2 and 3; a cell outside the sheet gives an empty
        // text.
        return sheet.Contains(2, row) ? sheet.DisplayText(2, row, 0) : std::string();
    };
    const std::string name = ToLower(sheet.Name);
    std::string caption;
    static const std::pair<const char*, const char*> kPrefixes[] = {
        {"aktywa", "Aktywa"},
        {"pasywa", "Pasywa"},
        {"bilans", "Bilans"},
        {"rzis_p", "Rachunek zysków i strat (wariant porównawczy)"},
        {"rzis_k", "Rachunek zysków i strat (wariant kalkulacyjny)"},
        {"rzis_1", "Rachunek zysków i strat (wersja 1)"},
        {"rzis_2", "Rachunek zysków i strat (wersja 2)"},
        {"wykaz_not", "Wykaz not"},
        {"ark_pod", "Informacja dot. podatku dochodowego"},
    };
    // "nota_" anywhere in the lower-cased name takes precedence over the prefixes.
    if (name.find("nota_") != std::string::npos) {
        caption = cellText(2) + " " + cellText(3);
    } else {
        caption = cellText(2);
        // The prefixes are tried in order, and the first that starts the name wins; otherwise the
        // B2 heading stays.
        for (const auto& [prefix, text] : kPrefixes)
            if (StartsWith(name, prefix)) {
                caption = text;
                break;
            }
    }
    // Applied to every caption, including the fixed ones.
    return ReplaceAll(caption, "{ROKA}", std::to_string(workbook.General.RokBiezacy));
}

bool SetPrintOption(TPrintOptions& options, const std::string& key, const std::string& value,
                    std::string& error) {
    struct TNumberOption {
        const char* Key;
        int TPrintOptions::*Field;
        int Minimum;
        int Maximum;
    };
    // Bounds are inclusive: PrRozmiarCzionki accepts 2 through 20 and refuses "25".
    static const TNumberOption kNumbers[] = {
        {"PrPoczStr", &TPrintOptions::PrPoczStr, 1, 9999},
        {"PrIleSkrajnych", &TPrintOptions::PrIleSkrajnych, 0, 50},
        {"PrRozmiarCzionki", &TPrintOptions::PrRozmiarCzionki, 2, 20},
        {"PrMargLewy", &TPrintOptions::PrMargLewy, 0, 100},
        {"PrMargPrawy", &TPrintOptions::PrMargPrawy, 0, 100},
        {"PrMargGorny", &TPrintOptions::PrMargGorny, 0, 100},
        {"PrMargDolny", &TPrintOptions::PrMargDolny, 0, 100},
    };
    struct TFlagOption {
        const char* Key;
        bool TPrintOptions::*Field;
    };
    static const TFlagOption kFlags[] = {
        {"PrDrukujNumer", &TPrintOptions::PrDrukujNumer},
        {"PrDrukujNazwe", &TPrintOptions::PrDrukujNazwe},
        {"PrDrukujPieczec", &TPrintOptions::PrDrukujPieczec},
        {"PrDuzaPieczec", &TPrintOptions::PrDuzaPieczec},
        {"PrDziel", &TPrintOptions::PrDziel},
        {"PrSkrajne", &TPrintOptions::PrSkrajne},
        {"PrRozmiarTakiSam", &TPrintOptions::PrRozmiarTakiSam},
        {"PrPelneZlote", &TPrintOptions::PrPelneZlote},
        {"PrFormatKsiegowy", &TPrintOptions::PrFormatKsiegowy},
        {"PrDrukujTysiace", &TPrintOptions::PrDrukujTysiace},
        {"PrPokazMarginesy", &TPrintOptions::PrPokazMarginesy},
        {"PrPokazMarginesyDrukarki", &TPrintOptions::PrPokazMarginesyDrukarki},
    };
    if (key == "PrNazwaCzcionki") {
        // The font name is trimmed before both the empty check and storing.
        if (Trim(value).empty()) {
            error = "Nazwa czcionki nie może być pusta";
            return false;
        }
        options.PrNazwaCzcionki = Trim(value);
        return true;
    }
    for (const TNumberOption& option : kNumbers) {
        if (key != option.Key)
            continue;
        // The text is trimmed before parsing, unlike the flags below.
        const std::optional<long long> number = ParseInteger(Trim(value));
        if (!number || *number < option.Minimum || *number > option.Maximum) {
            error = key + " musi być liczbą całkowitą od " + std::to_string(option.Minimum) + " do " +
                    std::to_string(option.Maximum);
            return false;
        }
        options.*option.Field = static_cast<int>(*number);
        return true;
    }
    for (const TFlagOption& option : kFlags) {
        if (key != option.Key)
            continue;
        // Only the exact texts "1" and "0" are accepted, so " 1" is refused.
        if (value != "0" && value != "1") {
            error = key + " przyjmuje wartość 1 albo 0";
            return false;
        }
        options.*option.Field = value == "1";
        return true;
    }
    // Keys match exactly, with case, and are reached only when no table holds the key.
    error = "Nieznana opcja wydruku " + key;
    return false;
}

} // namespace bilvor
