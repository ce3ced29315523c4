#pragma once
// Reads a PDF file that a test printed back with poppler-utils: its page
// count and page size (pdfinfo), a page as a picture (pdftoppm), its text
// and its words' places (pdftotext) and the sizes of the pictures it holds
// (pdfimages).

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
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

// The text of every page, laid out as printed; empty when it cannot be read.
inline QString readPdfText(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
        return QString();
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// A word as pdftotext -bbox reads it: its text and its box in points from
// the page's top-left corner (the box's left is where its first letter's
// advance begins).
struct PdfWord {
    QString text;
    QRectF box;
};

// The words of page `page` (from 1) in reading order; nothing in the list
// when it cannot be read.
inline QList<PdfWord> readPdfWords(const QString& path, int page)
{
    QList<PdfWord> words;
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                  QStringLiteral("-l"), QString::number(page), path,
                                                  QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
        return words;
    }
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words << PdfWord{text, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
    }
    return words;
}

// The pixel size of every picture the file holds; nothing in the list when
// it cannot be read.
inline QList<QSize> pdfImageSizes(const QString& path, bool* read = nullptr)
{
    QList<QSize> sizes;
    QProcess pdfimages;
    pdfimages.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    const bool ok = pdfimages.waitForFinished(30000) && pdfimages.exitCode() == 0;
    if (read != nullptr) {
        *read = ok;
    }
    if (!ok) {
        return sizes;
    }
    // page num type width height ...: two heading lines, then one per picture.
    const QStringList lines = QString::fromUtf8(pdfimages.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines[i].simplified().split(QLatin1Char(' '));
        if (fields.size() > 4) {
            sizes << QSize(fields[3].toInt(), fields[4].toInt());
        }
    }
    return sizes;
}

}  // namespace qxtest
