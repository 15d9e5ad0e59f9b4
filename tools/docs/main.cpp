// bilvor-html-pdf IN.html OUT.pdf: lays out an instruction written in HTML on A4 pages and writes it as
// a PDF, so that the instructions are kept as text in the repository and built with the program.
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {

int Fail(const QString& text) {
    std::fprintf(stderr, "bilvor-html-pdf: %s\n", text.toUtf8().constData());
    return 1;
}

// Texts several instructions share are kept once: a line <!--#include "FILE" --> stands for the file,
// named from the folder of the instruction. False, with the file named, when one cannot be read.
bool ExpandIncludes(QString& html, const QString& folder, QString& error) {
    static const QRegularExpression include(QStringLiteral("<!--#include \"([^\"]+)\" -->"));
    for (QRegularExpressionMatch match = include.match(html); match.hasMatch(); match = include.match(html)) {
        QFile part(folder + QLatin1Char('/') + match.captured(1));
        if (!part.open(QIODevice::ReadOnly)) {
            error =
                QStringLiteral("nie można odczytać pliku %1: %2").arg(part.fileName(), part.errorString());
            return false;
        }
        html.replace(match.capturedStart(), match.capturedLength(), QString::fromUtf8(part.readAll()));
    }
    return true;
}

QString TitleOf(const QString& html) {
    static const QRegularExpression title(QStringLiteral("<title>(.*)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = title.match(html);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

} // namespace

int main(int argc, char** argv) {
    // A build step needs no screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return Fail(QStringLiteral("użycie: bilvor-html-pdf PLIK.html PLIK.pdf"));
    QFile in(arguments[1]);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("nie można odczytać pliku %1: %2").arg(arguments[1], in.errorString()));
    QString html = QString::fromUtf8(in.readAll());
    QString error;
    if (!ExpandIncludes(html, QFileInfo(arguments[1]).absolutePath(), error))
        return Fail(error);

    QTextDocument document;
    // Fonts with every Polish letter, the first one found.
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    // Pictures named in the text are looked up beside it.
    document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(arguments[1]).absolutePath() + QLatin1Char('/')));
    document.setHtml(html);

    // Written beside the target and renamed at the end, so that a failed run leaves no half a file.
    QSaveFile out(arguments[2]);
    if (!out.open(QIODevice::WriteOnly))
        return Fail(QStringLiteral("nie można zapisać pliku %1: %2").arg(arguments[2], out.errorString()));
    {
        QPdfWriter writer(&out);
        writer.setTitle(TitleOf(html));
        writer.setCreator(QStringLiteral("Bilvor"));
        writer.setResolution(300);
        // The layout adds margins of 2 cm and the page numbers itself.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        document.print(&writer);
    }
    if (out.size() == 0)
        return Fail(QStringLiteral("pusty plik %1").arg(arguments[2]));
    if (!out.commit())
        return Fail(QStringLiteral("nie można zapisać pliku %1: %2").arg(arguments[2], out.errorString()));
    return 0;
}
