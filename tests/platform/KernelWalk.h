#pragma once
// The kernel's own walk beside the program's: a tree made twice alike, one
// walked by an export, the other by the kernel's open for writing, and
// what each left in its tree.
//     QVERIFY(makeEndsTree(top + "/job", old) && makeEndsTree(top + "/kernel", old));
//     walkAsTheKernel({top + "/job/l/", top + "/kernel/l/", job, kernel}, EISDIR, newBytes);
//     if (QTest::currentTestFailed()) return;

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtTest>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "ExportFixtures.h"

namespace qxtest {

// What the kernel's own open for writing (as a program that makes or
// empties a file opens it) answers for `path`: 0 when it opens it, the file
// then made or emptied.
inline int kernelOpens(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return errno;
    }
    ::close(fd);
    return 0;
}

// Every name under `folder`, a folder's with a '/' after it, a link's with
// its text: what a job or the kernel changed in a tree shows here.
inline QStringList treeOf(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        QString name = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            char text[PATH_MAX];
            const ssize_t length = ::readlink(QFile::encodeName(info.filePath()).constData(), text, sizeof text);
            name += QStringLiteral(" -> ") + QFile::decodeName(QByteArray(text, qsizetype(std::max<ssize_t>(length, 0))));
        } else if (info.isDir()) {
            name += QLatin1Char('/');
        }
        names << name;
    }
    names.sort();
    return names;
}

// The tree the path-end rows are walked in, made the same for the job and
// for the kernel: all.txt, dir/, and links by the names they stand for.
inline bool makeEndsTree(const QByteArray& top, const QByteArray& oldBytes)
{
    struct Link {
        const char* name;
        const char* text;
    };
    static constexpr Link kLinks[] = {
        {"l", "all.txt"},          {"ln", "nothing.txt"},       {"lslash", "all.txt/"},
        {"lnslash", "nothing.txt/"}, {"ldot", "all.txt/."},     {"lndot", "nothing/."},
        {"ld", "dir"},             {"ldslash", "dir/"},
    };
    if (::mkdir(top.constData(), 0755) != 0 || ::mkdir((top + "/dir").constData(), 0755) != 0
        || !writeFile(QFile::decodeName(top + "/all.txt"), oldBytes)) {
        return false;
    }
    return std::all_of(std::begin(kLinks), std::end(kLinks), [&](const Link& link) {
        return ::symlink(link.text, (top + '/' + link.name).constData()) == 0;
    });
}

// Makes in `top` a chain of `links` links, c1 -> c2 -> ... -> the end.
inline bool makeChain(const QByteArray& top, int links, const QByteArray& end)
{
    if (::mkdir(top.constData(), 0755) != 0 || ::mkdir((top + "/dir").constData(), 0755) != 0) {
        return false;
    }
    for (int i = 1; i <= links; ++i) {
        const QByteArray text = i == links ? end : "c" + QByteArray::number(i + 1);
        if (::symlink(text.constData(), (top + "/c" + QByteArray::number(i)).constData()) != 0) {
            return false;
        }
    }
    return true;
}

struct KernelRun {
    QByteArray jobPath;     // the path the export is given
    QByteArray kernelPath;  // the same path in the kernel's tree
    QString jobTree;
    QString kernelTree;
};

// An export of `newBytes` and the kernel's open each walk their path: both
// answer `errorNumber` (0: the job done) and leave their trees alike.
inline void walkAsTheKernel(const KernelRun& run, int errorNumber, const QByteArray& newBytes)
{
    QCOMPARE(kernelOpens(run.kernelPath), errorNumber);
    const Outcome outcome = exportBytes(QFile::decodeName(run.jobPath), newBytes);
    QCOMPARE(outcome.errorNumber, errorNumber);
    QCOMPARE(outcome.created, errorNumber == 0);
    if (outcome.created) {
        QCOMPARE(int(outcome.commit), int(Commit::Done));
    }
    QCOMPARE(treeOf(run.jobTree), treeOf(run.kernelTree));
}

}  // namespace qxtest
