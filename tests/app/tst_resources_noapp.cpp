// Without a GUI application object the cursor items cannot make a cursor and
// raise NilObjectException; the pictures and the sound load all the same.
#include <QtTest>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "Folders.h"
#include "Guard.h"
#include "Resources.h"

// Runs with only a QCoreApplication, which main creates below. So the cursor items are checked
// without a GUI application object, while the pictures and the sound are read from the
// repository's own resources folder.
class ResourcesWithoutApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(scratch_.isValid());
        // The program root is the repository root, so the items read the shipped resources folder.
        // The prefs and desktop roots sit in the scratch folder, which must be valid before it is
        // named.
        qx::Folders::setRootsForTesting(scratch_.path() + QStringLiteral("/prefs"), QStringLiteral(QX_SOURCE_DIR),
                                        scratch_.path() + QStringLiteral("/desktop"));
    }
    void cleanupTestCase() { qx::Folders::resetForTesting(); }

    // Each item is checked on its own, so each of the four cursor items has to throw on its own
    // call.
    void cursorsRaiseNilObject()
    {
        QVERIFY_THROWS_EXCEPTION(qx::NilObjectException, Resources::FingerCURS());
        QVERIFY_THROWS_EXCEPTION(qx::NilObjectException, Resources::Crosscursor());
        QVERIFY_THROWS_EXCEPTION(qx::NilObjectException, Resources::hand());
        QVERIFY_THROWS_EXCEPTION(qx::NilObjectException, Resources::Grab());
    }

    void picturesAndSoundStillLoad()
    {
        // WorldMap, p6004 and OpenDone load here even though the cursor items could not.
        QVERIFY(Resources::WorldMap() != nullptr);
        QVERIFY(Resources::p6004() != nullptr);
        QVERIFY(Resources::OpenDone() != nullptr);
    }

private:
    QTemporaryDir scratch_;
};

int main(int argc, char** argv)
{
    // This is a QCoreApplication, not a QApplication. That is the condition both slots test.
    QCoreApplication app(argc, argv);
    ResourcesWithoutApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resources_noapp.moc"
