// Whole-file reads that neither block on nor are flooded by what stands at the
// path: real files, a FIFO, a device, a folder and sparse files.
#include "FifoWatchdog.h"
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The read limit, 64 × 1024 × 1024 = 67,108,864 bytes: the at-limit row must read exactly this
// many zero bytes, and the over-limit row is one byte larger.
constexpr qint64 kLimit = 64 * 1024 * 1024;

enum class Occupant { SmallFile, EmptyFile, FileAtLimit, SparseOverLimit, Nothing, Fifo, LinkToFifo, Folder, Device };

struct Case {
    const char* name;
    Occupant occupant;
    qx::FileReadStatus status;
};

// Each row names what stands at the path and the status the read must give; only the two rows that
// set `expected` expect any bytes back.
constexpr Case kCases[] = {
    {"small file", Occupant::SmallFile, qx::FileReadStatus::Read},
    {"empty file", Occupant::EmptyFile, qx::FileReadStatus::Read},
    {"sparse file of exactly the limit", Occupant::FileAtLimit, qx::FileReadStatus::Read},
    {"sparse file a byte over the limit", Occupant::SparseOverLimit, qx::FileReadStatus::TooLarge},
    {"nothing", Occupant::Nothing, qx::FileReadStatus::Missing},
    {"FIFO without a writer", Occupant::Fifo, qx::FileReadStatus::NotRegular},
    {"link to a FIFO", Occupant::LinkToFifo, qx::FileReadStatus::NotRegular},
    {"folder", Occupant::Folder, qx::FileReadStatus::NotRegular},
    {"endless device", Occupant::Device, qx::FileReadStatus::NotRegular},
};

bool makeSparse(const QString& path, qint64 size)
{
    QFile file(path);
    // Resizing a freshly opened empty file lengthens it without writing data, so even the 64 MiB
    // file takes little disk; a size of 0 leaves an empty file.
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

}  // namespace

// The enum types must be declared as metatypes before `addColumn` and `QFETCH` can carry them.
Q_DECLARE_METATYPE(Occupant)
Q_DECLARE_METATYPE(qx::FileReadStatus)

class TestRegularFile : public QObject {
    Q_OBJECT
private slots:
    void occupants_data()
    {
        QTest::addColumn<Occupant>("occupant");
        QTest::addColumn<qx::FileReadStatus>("status");
        for (const Case& row : kCases) {
            QTest::newRow(row.name) << row.occupant << row.status;
        }
    }

    void occupants()
    {
        QFETCH(Occupant, occupant);
        QFETCH(qx::FileReadStatus, status);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = dir.filePath(QStringLiteral("file"));
        std::unique_ptr<qxtest::FifoWatchdog> fifo;
        // This stays empty for every occupant except SmallFile and FileAtLimit, so every other row
        // must read back no bytes.
        QByteArray expected;
        switch (occupant) {
        case Occupant::SmallFile: {
            // The explicit length of 10 (4 + 5 + 1) keeps the embedded zero bytes, which would
            // otherwise end the array at its second byte.
            expected = QByteArray("\x01\x00\x00\x05" "Audio\x00", 10);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(expected);
            break;
        }
        case Occupant::EmptyFile:
            QVERIFY(makeSparse(path, 0));
            break;
        case Occupant::FileAtLimit:
            QVERIFY(makeSparse(path, kLimit));
            expected = QByteArray(kLimit, '\0');
            break;
        case Occupant::SparseOverLimit:
            QVERIFY(makeSparse(path, kLimit + 1));
            break;
        case Occupant::Nothing:
            break;
        case Occupant::Fifo:
        case Occupant::LinkToFifo:
            // The watchdog lives until the test ends, so its `rescued()` answer can be checked
            // after the read.
            fifo = std::make_unique<qxtest::FifoWatchdog>(dir.filePath(QStringLiteral("fifo")));
            QVERIFY(fifo->made());
            // The Fifo row reads the FIFO itself, while LinkToFifo keeps `path` at a link to it,
            // so a followed link must be refused too.
            if (occupant == Occupant::Fifo)
                path = dir.filePath(QStringLiteral("fifo"));
            else
                QVERIFY(QFile::link(dir.filePath(QStringLiteral("fifo")), path));
            break;
        case Occupant::Folder:
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("file")));
            break;
        case Occupant::Device:
            // /dev/zero never runs out, so an empty result shows the reader refused it without
            // reading.
            path = QStringLiteral("/dev/zero");
            break;
        }

        const qx::FileRead read = qx::readRegularFile(path, kLimit);
        QCOMPARE(read.status, status);
        // Sizes are compared first, so a failing row reports the lengths before comparing up to 64
        // MiB of bytes.
        QCOMPARE(read.bytes.size(), expected.size());
        QVERIFY(read.bytes == expected);
        if (fifo)
            QVERIFY2(!fifo->rescued(), "the read waited for a writer");
    }
};

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
