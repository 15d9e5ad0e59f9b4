/*
 * Validates an XML file with libxml2 against locally kept e-Sprawozdanie schemas, without network
 * access. ValidateXmlFile installs LoadOffline as the process-wide external entity loader and
 * points the thread-local CurrentSchemas at the folder and its optional catalog.xml, so each
 * schema import during parsing is resolved by LocalFile. A scope guard restores the previous
 * loader and frees the catalog on every return. The root schema is chosen from the document
 * element's namespace and the revision declared in the header. Its parse errors and the document's
 * validation errors are gathered by Collect.
 */
#include "cli/XmlValidation.h"

#include "editor/esprawozdanie/SchemaVariant.h"

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlschemas.h>

#include <filesystem>
#include <memory>

namespace bilvor::cli {
namespace {

// Where the entity loader looks while one validation runs.
struct TLocalSchemas {
    std::string Folder;
    // Owned by ValidateXmlFile, which frees it through its scope guard. It stays null when the
    // folder has no catalog.xml.
    xmlCatalogPtr Catalog = nullptr;
};
// Thread-local because the loader callback receives no user data. It points at ValidateXmlFile's
// local struct only while that call runs.
thread_local TLocalSchemas* CurrentSchemas = nullptr;

// A null pointer becomes the empty string, and any other text is copied as bytes.
std::string FromXml(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

// The local file for a schema location: the catalog's answer, else the file of the same name in the
// folder. Remote locations without a local copy are refused, so validation stays offline.
std::string LocalFile(const std::string& url) {
    if (CurrentSchemas && CurrentSchemas->Catalog) {
        // The resolver returns a string that the caller must free. The lambda copies it and then
        // frees it, and a null result turns into an empty string.
        const auto fromCatalog = [](xmlChar* resolved) {
            std::string out = FromXml(resolved);
            xmlFree(resolved);
            return out;
        };
        // URI resolution is tried first, then system-identifier resolution with no public
        // identifier.
        std::string resolved =
            fromCatalog(xmlACatalogResolveURI(CurrentSchemas->Catalog, BAD_CAST url.c_str()));
        if (resolved.empty())
            resolved =
                fromCatalog(xmlACatalogResolve(CurrentSchemas->Catalog, nullptr, BAD_CAST url.c_str()));
        if (resolved.rfind("file://", 0) == 0)
            resolved = resolved.substr(7);
        if (!resolved.empty())
            return resolved;
    }
    // Local paths pass through unchanged for libxml to open.
    const bool remote = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!remote)
        return url;
    if (!CurrentSchemas)
        return {};
    // Only the last path component is kept, so a remote location ending in /x.xsd is looked for as
    // x.xsd in the folder. A missing file yields an empty name.
    const std::filesystem::path local =
        std::filesystem::path(CurrentSchemas->Folder) / std::filesystem::path(url).filename();
    std::error_code error;
    return std::filesystem::is_regular_file(local, error) ? local.string() : std::string();
}

// An empty local name returns null, which libxml takes as a failed load, so a remote schema
// without a local copy is never fetched.
xmlParserInputPtr LoadOffline(const char* url, const char*, xmlParserCtxtPtr context) {
    const std::string file = url ? LocalFile(url) : std::string();
    if (file.empty())
        return nullptr;
    return xmlNewInputFromFile(context, file.c_str());
}

// Trailing line breaks are stripped, and the line number is put in front when libxml reports one,
// as in linia 12: message.
void Collect(void* messages, xmlErrorPtr error) {
    if (!error)
        return;
    std::string text = FromXml(BAD_CAST error->message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    auto& list = *static_cast<std::vector<std::string>*>(messages);
    list.push_back(error->line > 0 ? "linia " + std::to_string(error->line) + ": " + text : text);
}

// The schema revision the header declares: KodSprawozdania/@wersjaSchemy inside Naglowek.
std::string DeclaredRevision(const xmlNode* root) {
    // Only direct children of the root named Naglowek are searched, and within them only direct
    // children named KodSprawozdania. Names are compared without their namespace. The first such
    // element with wersjaSchemy wins, and if none has it the revision is empty.
    for (const xmlNode* header = root ? root->children : nullptr; header; header = header->next) {
        if (header->type != XML_ELEMENT_NODE || FromXml(header->name) != "Naglowek")
            continue;
        for (const xmlNode* code = header->children; code; code = code->next)
            if (code->type == XML_ELEMENT_NODE && FromXml(code->name) == "KodSprawozdania")
                if (xmlChar* value = xmlGetProp(code, BAD_CAST "wersjaSchemy")) {
                    std::string out = FromXml(value);
                    xmlFree(value);
                    return out;
                }
    }
    return {};
}

// The root schema of the document element's namespace, over every revision the program knows.
// Revisions 1-0 and 1-2 share their namespaces, so the revision the header declares decides.
std::string RootSchemaFor(const std::string& ns, const std::string& revision) {
    // When no schema of the declared revision matches, or no revision was declared, the first
    // schema with the same namespace is used, scanning versions in the outer loop. An unknown
    // namespace gives an empty name.
    std::string first;
    for (const TSchemaVersion& version : SchemaVersions())
        for (const TSchemaVariantInfo& variant : SchemaVariants())
            if (DefaultNamespace(variant, version) == ns) {
                if (version.WersjaSchemy == revision)
                    return SchemaFileName(variant, version);
                if (first.empty())
                    first = SchemaFileName(variant, version);
            }
    return first;
}

} // namespace

TXmlValidation ValidateXmlFile(const std::string& xmlPath, const std::string& schemaFolder) {
    TXmlValidation result;
    TLocalSchemas schemas{schemaFolder, nullptr};
    const std::filesystem::path catalog = std::filesystem::path(schemaFolder) / "catalog.xml";
    std::error_code fsError;
    // catalog.xml is optional. Without it, LocalFile falls back to file names in the folder.
    if (std::filesystem::is_regular_file(catalog, fsError))
        schemas.Catalog = xmlLoadACatalog(catalog.c_str());
    CurrentSchemas = &schemas;
    const xmlExternalEntityLoader previousLoader = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(LoadOffline);
    // Restores the previous loader, frees the catalog and clears CurrentSchemas on every return
    // path, so later libxml users see the old loader again.
    struct TRestore {
        xmlExternalEntityLoader Loader;
        TLocalSchemas& Schemas;
        ~TRestore() {
            xmlSetExternalEntityLoader(Loader);
            if (Schemas.Catalog)
                xmlFreeCatalog(Schemas.Catalog);
            CurrentSchemas = nullptr;
        }
    } restore{previousLoader, schemas};

    // XML_PARSE_NONET forbids network access during parsing. NOERROR and NOWARNING stop libxml
    // from printing, and a failure is reported from xmlGetLastError instead.
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadFile(xmlPath.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!doc) {
        const xmlError* error = xmlGetLastError();
        result.Messages.push_back(
            "Nie można odczytać pliku XML " + xmlPath +
            (error && error->message ? ": " + FromXml(BAD_CAST error->message) : std::string()));
        // Trailing newlines in libxml's message are stripped.
        while (!result.Messages.back().empty() && result.Messages.back().back() == '\n')
            result.Messages.back().pop_back();
        return result;
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    const std::string ns = root && root->ns ? FromXml(root->ns->href) : std::string();
    const std::string rootSchema = RootSchemaFor(ns, DeclaredRevision(root));
    if (rootSchema.empty()) {
        result.Messages.push_back(
            "Element główny pliku nie należy do żadnego znanego schematu e-sprawozdania (" +
            (ns.empty() ? std::string("brak przestrzeni nazw") : ns) + ")");
        return result;
    }
    const std::string schemaPath = (std::filesystem::path(schemaFolder) / rootSchema).string();
    if (!std::filesystem::is_regular_file(schemaPath, fsError)) {
        result.Messages.push_back("Nie znaleziono schematu " + schemaPath);
        return result;
    }
    std::vector<std::string> schemaMessages;
    std::unique_ptr<xmlSchemaParserCtxt, void (*)(xmlSchemaParserCtxtPtr)> parser(
        xmlSchemaNewParserCtxt(schemaPath.c_str()), xmlSchemaFreeParserCtxt);
    // Schema errors go to a separate list and are shown only when the schema fails to load.
    xmlSchemaSetParserStructuredErrors(parser.get(), Collect, &schemaMessages);
    std::unique_ptr<xmlSchema, void (*)(xmlSchemaPtr)> schema(xmlSchemaParse(parser.get()), xmlSchemaFree);
    if (!schema) {
        result.Messages.push_back("Nie można wczytać schematu " + schemaPath);
        result.Messages.insert(result.Messages.end(), schemaMessages.begin(), schemaMessages.end());
        return result;
    }
    std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> validator(
        xmlSchemaNewValidCtxt(schema.get()), xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidStructuredErrors(validator.get(), Collect, &result.Messages);
    // The file is valid only when libxml returns 0 and no message was collected, so a warning
    // collected by Collect also fails validation.
    result.Valid = xmlSchemaValidateDoc(validator.get(), doc.get()) == 0 && result.Messages.empty();
    return result;
}

} // namespace bilvor::cli
