/*
 * Loads and saves documents for the commands, reporting on stderr instead of in dialogs. Loading
 * first works out the kind from the file, then reports bad lines, faults and notes. It records
 * whether the file had errors or missing parts, and prepares the workbook only when loading
 * succeeded. Saving uses the Damaged flag and source path recorded at load time, takes the file
 * lock, and keeps a .BAK copy. ProgramFolder finds the data files beside the executable.
 */
#include "cli/CliDocument.h"

#include "editor/base/FileIo.h"
#include "editor/base/FileLock.h"
#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"

#include <filesystem>
#include <iostream>

namespace bilvor::cli {

bool LoadCliDocument(const std::string& path, TCliDocument& document) {
    document.Kind = KindOfDocumentFile(path).value_or(TKindInfo{});
    document.Path = path;
    const TLoadResult result = LoadDocumentFile(path, document.Workbook);
    const std::vector<std::string>& lineErrors = result.Report.LineErrors;
    // With 25 bad lines, the first 20 are printed, followed by one line giving 5 more and 25 in
    // total.
    for (std::size_t i = 0; i < lineErrors.size() && i < kCliLineErrorsShown; ++i)
        std::cerr << lineErrors[i] << "\n";
    if (lineErrors.size() > kCliLineErrorsShown)
        std::cerr << "… i jeszcze " << lineErrors.size() - kCliLineErrorsShown << " błędnych linii (razem "
                  << lineErrors.size() << ").\n";
    for (const std::string& message : result.Report.Problems)
        std::cerr << message << "\n";
    for (const std::string& message : result.Report.Notes)
        std::cerr << message << "\n";
    // The flags are set even when loading then fails, before the early return.
    document.HadErrors = result.Report.HasErrors();
    document.Damaged = result.Report.Damaged;
    if (!result.Ok()) {
        std::cerr << result.Error << "\n";
        return false;
    }
    PrepareLoadedWorkbook(document.Workbook, document.Kind.StatementKind);
    return true;
}

bool SaveCliDocument(const std::string& path, const TCliDocument& document) {
    // A damaged document may still be saved to a different path; only writing over its own source
    // is refused.
    if (document.Damaged && SameFile(path, document.Path)) {
        std::cerr << DamagedFileKeptMessage(document.Path) << "\n";
        return false;
    }
    // Two saves onto one file at once would each keep only its own version, the other lost.
    TFileLock lock;
    TLockOwner owner;
    // Only a Busy result stops the save. Any other result of Acquire goes on to write.
    if (lock.Acquire(path, &owner) == TFileLock::EResult::Busy) {
        std::cerr << CannotSaveMessage(path, FileInUseMessage(path, owner)) << "\n";
        return false;
    }
    const TDocumentSaveResult saved =
        SaveDocumentFile(path, document.Workbook, {kFileVersion, document.Kind.DocumentVersion},
                         ReplaceExtension(path, ".BAK"));
    if (!saved.Ok()) {
        std::cerr << saved.Error << "\n";
        return false;
    }
    return true;
}

std::string ProgramFolder() {
    std::error_code error;
    // Reads the /proc/self/exe link, which exists on Linux. When it cannot be read, the current
    // folder "." is used instead.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

} // namespace bilvor::cli
