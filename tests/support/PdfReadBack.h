#pragma once
// Reads a PDF file that a test printed back with poppler-utils: its page
// count and page size (pdfinfo) and a page as a picture (pdftoppm).

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qxtest {

struct PdfInfo {
    bool read = false;
    int pages = 0;
    QSizeF pageSizePoints;  // of the first page
};

inline PdfInfo readPdfInfo(const QString& path)
{
    PdfInfo info;
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0) {
        return info;
    }
    const QString text = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(text);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                           QRegularExpression::MultilineOption)
            .match(text);
    if (!pages.hasMatch() || !size.hasMatch()) {
        return info;
    }
    info.read = true;
    info.pages = pages.captured(1).toInt();
    info.pageSizePoints = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return info;
}

// Page `page` (from 1) at `dpi` dots per inch; a null picture when it cannot
// be rendered. At 72 dpi one pixel is one point.
inline QImage renderPdfPage(const QString& path, int page, int dpi = 72)
{
    QTemporaryDir folder;
    const QString prefix = folder.path() + QStringLiteral("/page");
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                 QStringLiteral("-r"), QString::number(dpi),
                                                 QStringLiteral("-f"), QString::number(page),
                                                 QStringLiteral("-l"), QString::number(page), path, prefix});
    if (!pdftoppm.waitForFinished(30000) || pdftoppm.exitCode() != 0) {
        return QImage();
    }
    return QImage(prefix + QStringLiteral(".png"));
}

}  // namespace qxtest
