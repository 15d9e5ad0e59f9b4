#pragma once

#include "editor/base/TSettingsStore.h"

#include <string>

namespace bilvor {

// The per-user values of one statement kind, kept in the group named by the kind's KindKey. Every
// value is a text; an absent value reads as empty and each accessor below applies its default.
class TSettings {
public:
    static constexpr const char* kShowWarning = "ShowWarning";
    static constexpr const char* kShowWarningRowDelete = "ShowWarningRowDelete";
    static constexpr const char* kDrukNrNot = "DrukNrNot";
    static constexpr const char* kAutoSave = "AutoSave";
    static constexpr const char* kAutoSavePeriod = "AutoSavePeriod";
    static constexpr const char* kLastFile = "LastFile";
    static constexpr const char* kDataPath = "DataPath";
    static constexpr const char* kShowHeaders = "NaglowkiWierszyiKolumn";
    static constexpr const char* kSymbolInstructionShown = "PokazanoInstrukcjePrzypisywaniaSymboli";
    static constexpr const char* kEsprawozdanieInstructionShown = "WyswietlonoInstrukcjeEsprawozdania";

    static constexpr int kMinAutoSavePeriod = 5;
    static constexpr int kMaxAutoSavePeriod = 999;
    static constexpr int kDefaultAutoSavePeriod = 15;

    TSettings(TSettingsStore& store, std::string kindKey) : Store(store), KindKey(std::move(kindKey)) {}

    const std::string& Group() const { return KindKey; }
    TSettingsStore& SharedStore() const { return Store; }

    // Text of the value, empty when absent.
    std::string Read(const std::string& name) const;
    void Write(const std::string& name, const std::string& value);

    // Warnings and the note-number column are on unless switched off explicitly ("nie").
    bool ShowWarning() const { return !IsNie(kShowWarning); }
    bool ShowWarningRowDelete() const { return !IsNie(kShowWarningRowDelete); }
    bool PrintNoteNumbers() const { return !IsNie(kDrukNrNot); }
    void SetShowWarning(bool on) { WriteTakNie(kShowWarning, on); }
    void SetShowWarningRowDelete(bool on) { WriteTakNie(kShowWarningRowDelete, on); }
    void SetPrintNoteNumbers(bool on) { WriteTakNie(kDrukNrNot, on); }

    // Automatic saving is off unless "tak"; the period is 15 when the value is not a number and is
    // kept within 5 to 999 minutes.
    bool AutoSave() const { return Read(kAutoSave) == "tak"; }
    int AutoSavePeriod() const;
    void SetAutoSave(bool on) { WriteTakNie(kAutoSave, on); }
    void SetAutoSavePeriod(int minutes);

    std::string LastFile() const { return Read(kLastFile); }
    void SetLastFile(const std::string& path) { Write(kLastFile, path); }

    std::string DataPath() const { return Read(kDataPath); }
    // After every load: an empty "DataPath" becomes the user's documents folder + "/Sprawozdania".
    void EnsureDataPath(const std::string& documentsFolder);

    // The header row and column are hidden unless "true".
    bool ShowHeaders() const { return Read(kShowHeaders) == "true"; }
    void SetShowHeaders(bool shown) { Write(kShowHeaders, shown ? "true" : "false"); }

    // One-time instructions: shown once, then remembered as "tak".
    bool WasShown(const char* instruction) const { return Read(instruction) == "tak"; }
    void MarkShown(const char* instruction) { Write(instruction, "tak"); }

    // The e-Sprawozdanie instructions are stored as "TAK" once opened; any case reads as shown.
    bool EsprawozdanieInstructionShown() const;
    void MarkEsprawozdanieInstructionShown() { Write(kEsprawozdanieInstructionShown, "TAK"); }

private:
    bool IsNie(const char* name) const { return Read(name) == "nie"; }
    void WriteTakNie(const char* name, bool on) { Write(name, on ? "tak" : "nie"); }

    TSettingsStore& Store;
    std::string KindKey;
};

} // namespace bilvor
