/*
 * Renders every page of a drawing surface into a PDF held in memory and then writes it to the path
 * in one step. The writer is set to 1200 dots per inch with the title, the creator and XMP
 * metadata, and each page is painted through PaintPage after its orientation has been set.
 */
#include "editor/output/ui/PdfOutput.h"

#include "editor/base/FileIo.h"
#include "editor/output/ui/PagePainter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace bilvor {
namespace {

constexpr int kPdfResolution = 1200;

QByteArray XmpMetadata(const std::string& title) {
    // Escaped so that characters such as < and & in the title cannot break the XML packet.
    const QString escapedTitle = QString::fromStdString(title).toHtmlEscaped();
    // The two-argument arg fills %1 and %2 in one pass, so a % in the title is not taken as a
    // placeholder.
    const QString xmp =
        QStringLiteral(
            "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
            " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
            "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
            "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
            "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
            "   <dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
            "   <xmp:CreatorTool>Bilvor</xmp:CreatorTool>\n"
            "  </rdf:Description>\n"
            " </rdf:RDF>\n"
            "</x:xmpmeta>\n"
            "<?xpacket end=\"w\"?>")
            .arg(escapedTitle, QString::fromUtf8(kPdfAuthor));
    return xmp.toUtf8();
}

QPageLayout::Orientation QtOrientation(EPageOrientation orientation) {
    return orientation == EPageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

bool WritePdf(TDrawingSurface& surface, const std::string& path, const std::string& title,
              std::string& error) {
    // Checked first because the page layout below reads the first page's orientation.
    if (surface.PageCount() == 0) {
        error = "Nie ma stron do zapisania.";
        return false;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setTitle(QString::fromStdString(title));
        writer.setCreator(QStringLiteral("Bilvor"));
        writer.setDocumentXmpMetadata(XmpMetadata(title));
        // Zero margins: PaintPage places the content by the surface's own margins from the paper's
        // corner.
        writer.setPageLayout(QPageLayout(PaperPageSize(surface),
                                         QtOrientation(surface.Pages().front().Orientation),
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = "Nie można utworzyć dokumentu PDF.";
            return false;
        }
        // 2540 hundredths of a millimetre make an inch: a width of 21000 units becomes 21000 ×
        // 1200 / 2540 ≈ 9921 dots.
        const double pixelsPerUnit = kPdfResolution / 2540.0;
        for (int page = 0; page < surface.PageCount(); ++page) {
            if (page > 0) {
                // The orientation is set before newPage so that the new page takes it.
                writer.setPageOrientation(
                    QtOrientation(surface.Pages()[static_cast<std::size_t>(page)].Orientation));
                writer.newPage();
            }
            PaintPage(painter, surface, page, pixelsPerUnit);
        }
        painter.end();
    }
    // Reached only after the painter has ended and the writer's block is left; any earlier failure
    // leaves the file at path untouched.
    const TFileResult written = WriteFileAtomically(path, buffer.data().toStdString());
    if (!written.Ok()) {
        error = written.Error;
        return false;
    }
    return true;
}

} // namespace bilvor
