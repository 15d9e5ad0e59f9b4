#pragma once

#include <optional>
#include <string>

namespace bilvor {

// Values derived from the statement kind given on the editor's command line; they hold for the
// whole run. Kinds "311" and "411" have the sheets and captions of kind 1 but no title, settings
// key, extension or document version.
struct TKindInfo {
    std::string StatementKind;    // "1", "3", "4", "5", "311", "411"
    std::string KindTitle;        // caption of the application and of most messages
    std::string KindKey;          // settings group
    std::string Extension;        // "spfg" + digit, without the dot
    std::string KindWord;         // "Sprawozdanie finansowe (jednostki " + KindWord + ")"
    std::string DocumentVersion;  // second line of the document file
    std::string ComparativeSheet; // profit and loss sheets: comparative / with business activity
    std::string CostVariantSheet; // cost variant / without business activity
    std::string ComparativeCaption;
    std::string CostVariantCaption;
};

// Nothing for an unrecognised kind.
std::optional<TKindInfo> FindKind(const std::string& statementKind);

// The kind whose documents carry this `documentversion` (compared without case; "standardowe" is kind 1's
// older name, as the start window reads it); nothing when none does.
std::optional<TKindInfo> FindKindByDocumentVersion(const std::string& documentVersion);

// The value of the `documentversion` record of a statement file's first lines; nothing without one.
std::optional<std::string> DocumentVersionOfFile(const std::string& path);

// The kind of a statement file: from its `documentversion` record when that names a kind, else from its
// "spfgN" extension; nothing when neither does.
std::optional<TKindInfo> KindOfDocumentFile(const std::string& path);

// The refusal of a file whose `documentversion` names no kind of this editor (a statement under the
// rules before 2016); nothing for every other file.
std::optional<std::string> ForeignDocumentRefusal(const std::string& path);

// The kinds a user can create or open: "1", "3", "4", "5".
const std::string (&UserKinds())[4];

// Template file name of a kind: "empty" + kind + ".spfg" + kind.
std::string TemplateFileName(const std::string& statementKind);

// A document whose bare file name begins with "empty" is a template: it has no file to save to.
bool IsTemplateFileName(const std::string& path);

// Version number written as the first record of every document and compared by the launcher.
constexpr int kFileVersion = 104;

} // namespace bilvor
