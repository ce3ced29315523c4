// The program's folders, under a private HOME and XDG folders.
#include <QtTest>

#include <QStandardPaths>

#include "Folders.h"
#include "TestEnvironment.h"

namespace {
// Set by main before QTest::qExec runs and points at a stack object that lives for the whole run,
// so each test can build its expected paths under the private root.
qxtest::TestEnvironment* environment = nullptr;
}

// Each test checks qx::Folders against folders under the private root that TestEnvironment sets
// up, so nothing under the real user's folders is touched.
class FoldersTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls cleanup after every test function and every data row, so roots injected by one
    // injectedRoots row never leak into the next row or into a later test.
    void cleanup() { qx::Folders::resetForTesting(); }
    void preferencesIsTheConfigFolderCreatedWhenMissing();
    void programAndResources();
    void desktopFallsBackToHome();
    void injectedRoots_data();
    void injectedRoots();
};

void FoldersTest::preferencesIsTheConfigFolderCreatedWhenMissing()
{
    // The folder must be missing before the call, so the isDir check afterwards shows that
    // preferences() itself created it.
    const QString expected = environment->root() + "/config/new";
    QVERIFY(!QFileInfo::exists(expected));
    QCOMPARE(qx::Folders::preferences(), expected);
    QVERIFY(QFileInfo(expected).isDir());
}

void FoldersTest::programAndResources()
{
    QCOMPARE(qx::Folders::program(), QCoreApplication::applicationDirPath());
    QCOMPARE(qx::Folders::resources(), QCoreApplication::applicationDirPath() + "/resources");
}

void FoldersTest::desktopFallsBackToHome()
{
    const QString home = environment->root() + "/home";
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Removing the folder below is only done once this confirms it lies under the private home,
    // never under a real desktop.
    QVERIFY(desktop.startsWith(home));
    // With the folder gone, desktop() has to take its fallback and return the home folder.
    QDir(desktop).removeRecursively();
    QCOMPARE(qx::Folders::desktop(), QDir::homePath());
    // Recreating the folder makes the second comparison cover the case where the desktop exists
    // and is returned as is.
    QVERIFY(QDir().mkpath(desktop));
    QCOMPARE(qx::Folders::desktop(), desktop);
}

void FoldersTest::injectedRoots_data()
{
    QTest::addColumn<bool>("injectPreferences");
    QTest::addColumn<bool>("injectProgram");
    QTest::addColumn<bool>("injectDesktop");
    // Each row injects a subset of the three roots; a row with a single true also checks that the
    // other two keep their real values.
    const struct {
        const char* name;
        bool preferences, program, desktop;
    } cases[] = {
        {"all three", true, true, true},
        {"preferences only", true, false, false},
        {"program only", false, true, false},
        {"desktop only", false, false, true},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.preferences << c.program << c.desktop;
    }
}

void FoldersTest::injectedRoots()
{
    QFETCH(bool, injectPreferences);
    QFETCH(bool, injectProgram);
    QFETCH(bool, injectDesktop);
    // QTemporaryDir deletes the folder and everything in it when it goes out of scope at the end
    // of the row.
    QTemporaryDir dir;
    const QString prefs = dir.path() + "/prefs";  // missing: created on use
    const QString program = dir.path() + "/program";
    const QString desktop = dir.path() + "/desktop";
    QVERIFY(QDir().mkpath(program));
    QVERIFY(QDir().mkpath(desktop));
    // The real paths are read before any injection, so the non-injected expectations below compare
    // against them.
    const QString realPrefs = qx::Folders::preferences();
    const QString realProgram = qx::Folders::program();
    const QString realDesktop = qx::Folders::desktop();

    // An empty QString leaves that root as it was, as the comparisons below show for each false
    // flag.
    qx::Folders::setRootsForTesting(injectPreferences ? prefs : QString(), injectProgram ? program : QString(),
                                    injectDesktop ? desktop : QString());
    QCOMPARE(qx::Folders::preferences(), injectPreferences ? prefs : realPrefs);
    // The prefs folder exists only when injected, so a non-injected row also shows that the path
    // was never created.
    QCOMPARE(QFileInfo(prefs).isDir(), injectPreferences);
    QCOMPARE(qx::Folders::program(), injectProgram ? program : realProgram);
    // resources() follows whichever program folder is in effect, injected or real, with
    // "/resources" appended.
    QCOMPARE(qx::Folders::resources(), (injectProgram ? program : realProgram) + "/resources");
    QCOMPARE(qx::Folders::desktop(), injectDesktop ? desktop : realDesktop);

    // The reset is called here as well as in cleanup, so that the real paths can be checked as
    // restored within the same row.
    qx::Folders::resetForTesting();
    QCOMPARE(qx::Folders::preferences(), realPrefs);
    QCOMPARE(qx::Folders::program(), realProgram);
    QCOMPARE(qx::Folders::desktop(), realDesktop);
}

int main(int argc, char** argv)
{
    // The environment is built before the application and outlives QTest::qExec, so its folders
    // exist for the whole run.
    qxtest::TestEnvironment testEnvironment;
    environment = &testEnvironment;
    QApplication app(argc, argv);
    FoldersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_folders.moc"
