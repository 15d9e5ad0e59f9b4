#pragma once

#include "editor/document/Workbook.h"
#include "editor/esprawozdanie/ExportDataSet.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bilvor {

// A file enclosed in a filed statement, decoded.
struct TImportedAttachment {
    std::string FileName; // a name the data set may hold beside the statement
    std::string Bytes;
};

// A statement read from a filed e-Sprawozdanie XML.
struct TXmlImport {
    std::string Version;                          // "1-0", "1-2", "1-3", "w2"
    int Variant = 0;                              // the schema variant of the filing
    std::string StatementKind;                    // "1", "3", "4", "5", "311", "411"
    TWorkbook Workbook;                           // the kind's template with the filing put in, recalculated
    TExportDataSet Data;                          // also stored in the workbook's export data
    std::vector<TImportedAttachment> Attachments; // in the order of the data set's attachment rows
    // Everything of the filing that has no place in the statement, and every filed figure that the
    // statement's formulas compute otherwise: one line each, in Polish.
    std::vector<std::string> Report;
};

// Loads the template of a statement kind into the workbook, as a new statement starts from it; false
// with the reason in error.
using TTemplateLoader = std::function<bool(const std::string& statementKind, TWorkbook&, std::string& error)>;

// The message for a file that is none of the statements this reader knows.
inline constexpr const char* kNotAStatementMessage =
    "Plik nie jest sprawozdaniem finansowym w formacie e-Sprawozdania (XML) w żadnej ze znanych wersji "
    "struktury (1-0, 1-2, 1-3, wariant 2).";

// Reads an e-Sprawozdanie XML of versions 1-0, 1-2, 1-3 or wariant 2, any form and unit, also one
// inside a signed container or carrying an enveloped signature (the signature is not checked). The
// figures go into the rows of the kind's template that carry their positions' symbols at the same
// place of the tree; the user's detail lines become rows of their own. Nothing, with one message in
// error, when the file is not such a statement or cannot be read.
std::optional<TXmlImport> ReadXmlStatement(std::string_view bytes, const TTemplateLoader& loadTemplate,
                                           std::string& error);

// Every amount cell shows its value in the workbook's unit (złote with grosze, or whole units).
void ShowAmountsInUnit(TWorkbook& workbook);

// True when the path names a filed XML (".xml", or ".xades" of a signed one) rather than a statement
// file of the program.
bool IsXmlStatementFile(const std::string& path);

// The loader of the templates kept in a folder ("empty1.spfg1" …), prepared as a new statement is.
TTemplateLoader TemplateFolderLoader(const std::string& folder);

// Reads the file (at most the reader's size limit) and the statement in it.
std::optional<TXmlImport> ReadXmlStatementFile(const std::string& path, const TTemplateLoader& loadTemplate,
                                               std::string& error);

// The kind of statement file a filed XML becomes ("1", "3", "4" or "5"; the small entities' forms of
// the other entities are kind 1), read without making the statement; nothing, with the message in
// error, when the file is no statement.
std::optional<std::string> FiledXmlStatementKind(const std::string& path, std::string& error);

// What a list of files shows of a filing: its statement kind (as FiledXmlStatementKind), the entity's
// name and the year in which its period ends (empty when the filing lacks them).
struct TFiledXmlSummary {
    std::string Kind;
    std::string Company;
    std::string Year;
};
std::optional<TFiledXmlSummary> FiledXmlSummary(const std::string& path, std::string& error);

// The file dialogs' entry of filed statements ("description|patterns").
inline constexpr const char* kFiledXmlFilter = "e-Sprawozdanie złożone w KRS (XML)|*.xml;*.xades";

// Writes the filing's attachments into the folder of the new statement, so that its data set names
// files that exist. A file of that name with other content is never replaced: the attachment takes a
// free name, and the data set follows. False, with the system's message in error, when a file
// cannot be written.
bool SaveImportedAttachments(TXmlImport& imported, const std::string& folder, std::string& error);

// The report as the user reads it: a heading, then one line per item; empty when nothing to report.
std::string XmlImportReportText(const TXmlImport& imported);

} // namespace bilvor
