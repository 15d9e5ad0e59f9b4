// Any bytes as a filed e-Sprawozdanie XML: the reader must neither crash nor hang, whatever it is given,
// and a statement it accepts must give the same statement when read a second time.

#include "editor/document/DocumentReader.h"
#include "editor/document/DocumentWriter.h"
#include "editor/document/StatementKind.h"
#include "editor/esprawozdanie/XmlStatementReader.h"
#include "editor/esprawozdanie/XmlTree.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#ifndef BILVOR_TEMPLATES_DIR
#error "BILVOR_TEMPLATES_DIR names the folder of the templates"
#endif

namespace {

constexpr std::size_t kMaxInput = 200000;

// The templates are read from their files once; each run builds its workbook from the text.
bool LoadTemplate(const std::string& kind, bilvor::TWorkbook& workbook, std::string& error) {
    static std::map<std::string, std::string> texts;
    auto found = texts.find(kind);
    if (found == texts.end()) {
        bilvor::TWorkbook scratch;
        const std::string path = std::string(BILVOR_TEMPLATES_DIR) + "/" + bilvor::TemplateFileName(kind);
        if (!bilvor::LoadDocumentFile(path, scratch).Ok())
            std::abort();
        found = texts.emplace(kind, bilvor::WriteDocumentText(scratch, {104, "Szablon"})).first;
    }
    bilvor::ReadDocumentText(found->second, workbook);
    bilvor::PrepareLoadedWorkbook(workbook, kind);
    (void)error;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<bilvor::TXmlElement> tree = bilvor::ReadXmlDocument(text, error);
    if (!tree && error.empty())
        std::abort();
    const std::optional<bilvor::TXmlImport> first = bilvor::ReadXmlStatement(text, LoadTemplate, error);
    if (!first)
        return 0;
    const std::optional<bilvor::TXmlImport> second = bilvor::ReadXmlStatement(text, LoadTemplate, error);
    if (!second || second->Data != first->Data || second->Report != first->Report ||
        second->Workbook.ExportData != first->Workbook.ExportData)
        std::abort();
    return 0;
}
