// The global state before start-up: station arrays of upper bound 1800 that
// read as empty, variables at the zero of their type, and the exception
// message box text.
#include <QtTest>

#include <stdexcept>

#include "StationArrays.h"
#include "Dialogs.h"
#include "GlobalsModule.h"
#include "TestEnvironment.h"

namespace G = GlobalsModule;

class GlobalsTest : public QObject {
    Q_OBJECT
private slots:
    // Checks the start-up state, so it must run before any slot writes to the arrays: each of the
    // six text arrays, the two number arrays and the flag array must hold upper bound + 1 entries,
    // here 1800 + 1 = 1801, all empty, 0.0 or false.
    void stationArraysStartEmptyWithUpperBound1800()
    {
        const int size = G::kInitialStationUpperBound + 1;
        QCOMPARE(size, 1801);
        // Pointers to the arrays let one loop check every text array and still report which size
        // differs.
        for (const auto* texts : {&G::gcallsign, &G::gState, &G::gFirstName, &G::gEmail, &G::gStationInfo, &G::gUpdate}) {
            QCOMPARE(texts->size(), size);
            QVERIFY(std::all_of(texts->cbegin(), texts->cend(), [](const QString& s) { return s.isEmpty(); }));
        }
        for (const auto* numbers : {&G::glatitude, &G::glongitude}) {
            QCOMPARE(numbers->size(), size);
            QVERIFY(std::all_of(numbers->cbegin(), numbers->cend(), [](double v) { return v == 0.0; }));
        }
        QCOMPARE(G::gEMEflag.size(), size);
        QVERIFY(!G::gEMEflag.contains(true));
    }

    // A reset must both resize and clear every array; the entry written at index 3 comes back
    // empty after the reset to 10 gives 11 entries.
    void resetGivesAllNineOneUpperBound()
    {
        G::gcallsign[3] = "Q1ABC";
        qxtest::resetStationArrays(10);
        QCOMPARE(G::gcallsign.size(), 11);
        QCOMPARE(G::gcallsign[3], QString());
        QCOMPARE(G::gUpdate.size(), 11);
        QCOMPARE(G::gEMEflag.size(), 11);
        // The arrays are put back to the start-up bound so the slots that follow see the sizes the
        // program starts with.
        qxtest::resetStationArrays(G::kInitialStationUpperBound);
        QCOMPARE(G::glongitude.size(), G::kInitialStationUpperBound + 1);
    }

    // Each variable starts at the zero of its type: 0, 0.0, an empty text, false, an empty
    // optional and null sockets.
    void variablesStartAtZero()
    {
        QCOMPARE(G::gBand, 0);
        QCOMPARE(G::gBeamwidth, 0.0);
        QCOMPARE(G::gHomeLocator, QString());
        QCOMPARE(G::gBigMoonTrackWin, false);
        QVERIFY(!G::gPrinterSettings.has_value());
        QCOMPARE(G::Sock1, nullptr);
        QCOMPARE(G::Sock2, nullptr);
    }

    void exceptionHandlerText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("shown");
        // The message box text: message, " in ", method, " (Which is part of ", module, ") other info: ", info.
        QTest::newRow("all parts") << "Disk full" << "TrackFileWrite" << "ObjectPosition" << "AZEL.DAT"
                                   << "Disk full in TrackFileWrite (Which is part of ObjectPosition) other info: AZEL.DAT";
        // With every part empty the fixed separators still appear, so the box text is never empty.
        QTest::newRow("empty parts") << "" << "" << "" << ""
                                     << " in  (Which is part of ) other info: ";
    }
    void exceptionHandlerText()
    {
        QFETCH(QString, message);
        QFETCH(QString, method);
        QFETCH(QString, module);
        QFETCH(QString, info);
        QFETCH(QString, shown);
        // The dialog double records the message box texts for messages() and must exist before the
        // handler runs.
        qx::DialogTestDouble dialogs;
        // The exception's message text is passed through its standard string form.
        G::ExceptionHandler(std::runtime_error(message.toStdString()), method, module, info);
        QCOMPARE(dialogs.messages(), QStringList{shown});
    }
};

int main(int argc, char* argv[])
{
    // The environment is made before the application and so is destroyed after it.
    qxtest::TestEnvironment environment;
    QApplication application(argc, argv);
    GlobalsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_globals.moc"
