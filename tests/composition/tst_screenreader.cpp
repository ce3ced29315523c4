// The program with a real screen reader, as a blind user meets it: the
// program runs on its own Xvfb display with openbox, its own session and
// accessibility buses and Debian's Orca (ScreenReaderSession), and keys
// pressed with xdotool as a person presses them. What Orca would speak is
// read from its debug output. Each path starts anew:
//
// - the Sked Maker by Tab: a call list with its current call, each field
//   with its whole value, nothing said of the field the keys left; Ctrl+Left at a field's end says the word, and the
//   program answers on;
// - Preferences (Ctrl+,): the DX call field whole; Ctrl+Tab and
//   Ctrl+PageDown from it name the new page; Tab through the DX station's
//   controls, each whole; Ctrl+Tab from a page's control names the next
//   page (around the control) and the control the focus goes to;
// - the print dialog's Copies box (Ctrl+P, Options, back to it): typed into
//   and read by word, the program answering, Esc closing the dialog;
// - a call list's true size and a call's place in the whole list, as
//   Orca says them entering the list and on Where Am I: a short list read
//   as a list, a longer one (the shipped list, the largest the program
//   reads) as a table of one column.
//
// Each key's wait ends once Orca has said something and everything has
// settled, or once the program, Orca and the display have settled without
// a word, or once the program has used a key's processor time (it runs
// away): a missed step fails at once, with what was heard.
#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

#include "PrefsModule.h"
#include "StationListFile.h"

#include "ProgramOnXPreferences.h"
#include "ScreenReaderSession.h"
#include "ProgramOnX.h"  // last: Xlib's macros

namespace {

// The station list the program reads.
QString& stationList()
{
    static QString path;
    return path;
}

// The calls of the station list in the call lists' order (by QString's <).
QStringList sortedCalls()
{
    QFile list(stationList());
    QStringList calls;
    if (list.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : list.readAll().split('\n')) {
            const QString call = QString::fromLatin1(line.split(',').value(0)).trimmed();
            // Notes and the old lists' end marker are no stations.
            if (!call.isEmpty() && !call.startsWith(QLatin1String("//"))
                && !call.startsWith(QLatin1String("ZZZZZZ"), Qt::CaseInsensitive)) {
                calls << call;
            }
        }
    }
    std::sort(calls.begin(), calls.end());
    return calls;
}

// The first of them: the current call of a list entered with none chosen.
QString firstCall()
{
    return sortedCalls().value(0, QStringLiteral("(no calls)"));
}

// The call of the numbered lists' station: Q and seven digits, so that the
// calls are in the call lists' order as numbered.
QString numberedCall(int station)
{
    return QStringLiteral("Q%1").arg(station, 7, 10, QLatin1Char('0'));
}

// A station list of that many stations, numbered from 0, in the test's
// home; its path, empty when it could not be written.
QString writeNumberedList(int stations)
{
    const QString path = QDir::home().filePath(QStringLiteral("numbered-%1.txt").arg(stations));
    QFile list(path);
    if (!list.open(QIODevice::WriteOnly)) {
        return {};
    }
    QByteArray lines;
    lines.reserve(static_cast<qsizetype>(stations) * 32);
    for (int station = 0; station < stations; ++station) {
        lines += numberedCall(station).toLatin1() + ",JO65mr,,,,,,2026-01-01\n";
    }
    return list.write(lines) == lines.size() ? path : QString();
}

// What the call list test looks for in a list: its size, its second and
// its last call.
struct ListSeen {
    qsizetype size;
    QString second;
    QString last;
};

// The processor time the program may use to answer one key: a program
// that runs on without settling for longer has stopped answering.
constexpr qint64 kKeyProcessorMs = 8000;

}  // namespace

class ScreenReaderXTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void skedMakerByTab();
    void preferencesByTab();
    void printDialogCopies();
    void callListSizeAndPosition_data();
    void callListSizeAndPosition();

private:
    // Presses the keys (xdotool's names) and returns what Orca says after
    // them, once it has said something and everything has settled.
    // (A key that may say nothing, Silence::Allowed, is waited on until
    // everything has settled.)
    enum class Silence { Missed, Allowed };
    QStringList press(const QString& keys, Silence silence = Silence::Missed);
    // Presses the keys until Orca says something the pattern (a regular
    // expression) matches, at most that many times; what was said at the
    // last press.
    QStringList pressUntil(const QString& keys, const QString& pattern, int most);
    // End, then Ctrl+Left: the word before the end said. Orca takes the
    // key that moved the caret from its own keyboard listener, which a busy
    // machine may deliver after the caret's event: then it says nothing,
    // and the two keys are pressed again.
    void wordBack(const QString& word, const QString& step);
    // Notes a miss when no utterance heard holds the phrase.
    void expectSaid(const QStringList& heard, const QString& phrase, const QString& step);
    bool settledAll();
    // The display's, the reader's and the program's processes.
    QList<qint64> watched();
    // Each process's name and processor time so far, for a failure's message.
    QString processorUse();

    qxtest::XvfbSession x_;
    qxtest::ProgramOnX program_{x_};
    std::unique_ptr<qxtest::ScreenReaderSession> reader_;
    QStringList misses_;
};

void ScreenReaderXTest::initTestCase()
{
    QXTEST_SKIP_WITHOUT_X_TOOLS();
    const QStringList missing = qxtest::ScreenReaderSession::missingTools();
    if (!missing.isEmpty()) {
        QSKIP(qPrintable(QStringLiteral("needs %1 (scripts/install-deps.sh installs them)")
                             .arg(missing.join(QStringLiteral(", ")))));
    }
    // QX_SCREENREADER_LIST names another station list for a run by hand (a
    // list of two million lines: each key still answered at once).
    const QString otherList = qEnvironmentVariable("QX_SCREENREADER_LIST");
    if (otherList.isEmpty()) {
        QVERIFY(qxtest::writeProgramPreferencesWithListInHome());
        stationList() = QDir::home().filePath(StationList::kFileName);
    } else {
        stationList() = otherList;
        qxtest::writeProgramPreferences(otherList);
    }
    // The home station at the centre of JO65MR and a DX station of its own,
    // with numbers whose every character counts.
    PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
    {
        PrefsModule::OneRewrite together;
        PrefsModule::SetStringValue(QStringLiteral("HomeLatitude"), QStringLiteral("55.72917"), false);
        PrefsModule::SetStringValue(QStringLiteral("HomeLongitude"), QStringLiteral("-13.04167"), false);
        PrefsModule::SetStringValue(QStringLiteral("DXCallsign"), QStringLiteral("DL7APV"), false);
        PrefsModule::SetStringValue(QStringLiteral("DXLatitude"), QStringLiteral("52.52083"), false);
        PrefsModule::SetStringValue(QStringLiteral("DXLongitude"), QStringLiteral("-13.375"), false);
        PrefsModule::SetStringValue(QStringLiteral("DXLocator"), QStringLiteral("JO62QM"), false);
    }
    PrefsModule::resetForTesting();
}

// Each path on a display, buses, Orca and program of its own, as a user
// starts them: the Sked Maker open, Orca having named it.
void ScreenReaderXTest::init()
{
    misses_.clear();
    // The call list test's numbered lists (0: the station list above).
    QString list = stationList();
    if (QTest::currentDataTag() != nullptr) {
        QFETCH(int, stations);
        if (stations > 0) {
            list = writeNumberedList(stations);
            QVERIFY2(!list.isEmpty(), "cannot write the numbered station list");
        }
    }
    PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
    PrefsModule::SetStringValue(StationList::kLocationKey, list, false);
    PrefsModule::resetForTesting();
    QString error;
    QVERIFY2(x_.start(&error), qPrintable(error));
    reader_ = std::make_unique<qxtest::ScreenReaderSession>(x_);
    QVERIFY2(reader_->start(&error), qPrintable(error));
    // The program asks the buses as it starts: its waits count them.
    program_.waitAlsoOn(reader_->processes());
    QVERIFY(program_.start());
    QVERIFY2(program_.waitForWindows({qxtest::kSkedMakerTitle}),
             qPrintable(x_.windowsSeen() + QStringLiteral("; errors: ") + program_.errorsWritten().right(2000)));
    QVERIFY2(program_.waitFor([this] { return reader_->applicationRegistered(); }),
             "the program never showed on the accessibility bus");
}

void ScreenReaderXTest::cleanup()
{
    if (QTest::currentTestFailed()) {
        qInfo("the program's error output:\n%s", qPrintable(program_.errorsWritten().right(4000)));
    }
    program_.kill();
    if (reader_) {
        reader_->stop();
    }
    x_.stop();
}

QList<qint64> ScreenReaderXTest::watched()
{
    QList<qint64> all = x_.processes();
    all << reader_->processes() << program_.process().processId();
    return all;
}

QString ScreenReaderXTest::processorUse()
{
    QStringList use;
    for (qint64 pid : watched()) {
        QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
        const QByteArray command = name.open(QIODevice::ReadOnly) ? name.readAll().trimmed() : QByteArray("?");
        use << QStringLiteral("%1 %2").arg(QString::fromLocal8Bit(command)).arg(qxtest::processorMs(pid));
    }
    return use.join(QStringLiteral(", "));
}

bool ScreenReaderXTest::settledAll()
{
    const QList<qint64> all = watched();
    return qxtest::settled(all) && qxtest::settled(all);
}

QStringList ScreenReaderXTest::press(const QString& keys, Silence silence)
{
    const qsizetype before = reader_->spoken().size();
    if (!x_.xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), keys})) {
        misses_ << QStringLiteral("xdotool could not press %1").arg(keys);
        return {};
    }
    QElapsedTimer sinceKey;  // shown for a run by hand, never asserted
    sinceKey.start();
    QList<qint64> others = x_.processes();
    others << reader_->processes();
    qint64 firstWordMs = -1;
    const bool said = qxtest::waitOnProgram(
        program_.process().processId(), others,
        [&] {
            if (reader_->spoken().size() > before && firstWordMs < 0) {
                firstWordMs = sinceKey.elapsed();
            }
            return firstWordMs >= 0;
        },
        qxtest::Retry::IfSettled, kKeyProcessorMs);
    // Whatever follows the first utterance (a field's text after its name)
    // has come once everything has settled.
    if (said) {
        const QString before = processorUse();
        if (!qxtest::waitOnProgram(program_.process().processId(), others, [this] { return settledAll(); },
                                   qxtest::Retry::No, kKeyProcessorMs)) {
            misses_ << QStringLiteral("%1: nothing settled after Orca spoke; processor ms before: %2; after: %3")
                           .arg(keys, before, processorUse());
        }
    }
    const QStringList heard = reader_->spoken().mid(before);
    qInfo("%s -> %s (first word after %lld ms, all settled after %lld ms)", qPrintable(keys),
          qPrintable(heard.join(QStringLiteral(" | "))), firstWordMs, sinceKey.elapsed());
    // A field left by Tab takes back its selection: Orca would say "Text
    // unselected." of it before the control the keys go to.
    if (keys.endsWith(QLatin1String("Tab")) && !heard.filter(QStringLiteral("unselected")).isEmpty()) {
        misses_ << QStringLiteral("%1: the field left was heard: %2").arg(keys, heard.join(QStringLiteral(" | ")));
    }
    if (!said && silence == Silence::Missed) {
        misses_ << QStringLiteral("%1: Orca said nothing (the program %2)")
                       .arg(keys, program_.running() ? QStringLiteral("runs") : QStringLiteral("has ended"));
    }
    return heard;
}

void ScreenReaderXTest::wordBack(const QString& word, const QString& step)
{
    // (Qt waits 100 ms for the reader to take a key before it acts on the
    // key itself: on a busy machine the caret often moves first.)
    constexpr int kTries = 4;
    QStringList heard;
    for (int tries = 0; tries < kTries && heard.isEmpty(); ++tries) {
        press(QStringLiteral("End"), Silence::Allowed);
        heard = press(QStringLiteral("ctrl+Left"), Silence::Allowed);
    }
    expectSaid(heard, word, step);
}

void ScreenReaderXTest::expectSaid(const QStringList& heard, const QString& phrase, const QString& step)
{
    for (const QString& utterance : heard) {
        if (utterance.contains(phrase)) {
            return;
        }
    }
    misses_ << QStringLiteral("%1: \"%2\" not said; heard: %3").arg(step, phrase, heard.join(QStringLiteral(" | ")));
}

QStringList ScreenReaderXTest::pressUntil(const QString& keys, const QString& pattern, int most)
{
    const QRegularExpression phrase(pattern);
    for (int press = 0; press < most && program_.running(); ++press) {
        const QStringList heard = this->press(keys);
        for (const QString& utterance : heard) {
            if (phrase.match(utterance).hasMatch()) {
                return heard;
            }
        }
    }
    misses_ << QStringLiteral("%1 pressed %2 times: \"%3\" never said").arg(keys).arg(most).arg(pattern);
    return {};
}

void ScreenReaderXTest::skedMakerByTab()
{
    // Stations A and B at home: a call list with its current call (the
    // first of the sorted calls), each field whole.
    const QStringList heard = pressUntil(QStringLiteral("Tab"), QStringLiteral("Station B call list"), 12);
    expectSaid(heard, firstCall(), QStringLiteral("Station B call list"));
    expectSaid(press(QStringLiteral("Tab")), QStringLiteral("OZ1TE selected"), QStringLiteral("Station B call"));
    expectSaid(press(QStringLiteral("Tab")), QStringLiteral("55.72917 selected"), QStringLiteral("Station B Lat"));
    expectSaid(press(QStringLiteral("Tab")), QStringLiteral("-13.04167 selected"), QStringLiteral("Station B Lon"));
    expectSaid(press(QStringLiteral("Tab")), QStringLiteral("JO65mr selected"), QStringLiteral("Station B Loc"));
    // At the locator's end, a word back: the whole locator (the caret at
    // its start, as Qt's own fields put it), and the program answers on.
    wordBack(QStringLiteral("JO65mr"), QStringLiteral("Ctrl+Left in Loc"));
    expectSaid(press(QStringLiteral("shift+Tab")), QStringLiteral("-13.04167 selected"),
               QStringLiteral("Shift+Tab after the word"));
    QVERIFY2(misses_.isEmpty(), qPrintable(misses_.join(QLatin1Char('\n'))));
}

void ScreenReaderXTest::preferencesByTab()
{
    // Edit, "Quorvane X Preferences..." (Ctrl+,): the DX call field whole;
    // Ctrl+Tab and Ctrl+PageDown from it name the page; Tab goes on
    // through the DX station's controls.
    expectSaid(press(QStringLiteral("ctrl+comma")), QStringLiteral("DL7APV selected"), QStringLiteral("Preferences"));
    expectSaid(press(QStringLiteral("ctrl+Tab")), QStringLiteral("Tracking page"), QStringLiteral("Ctrl+Tab"));
    expectSaid(press(QStringLiteral("ctrl+Next")), QStringLiteral("Sequence page"), QStringLiteral("Ctrl+PageDown"));
    QStringList heard = press(QStringLiteral("Tab"));
    expectSaid(heard, QStringLiteral("DX Location call list"), QStringLiteral("Tab to the call list"));
    expectSaid(heard, firstCall(), QStringLiteral("Tab to the call list"));
    expectSaid(press(QStringLiteral("Tab")), QStringLiteral("52.52083 selected"), QStringLiteral("DX Latitude"));
    expectSaid(press(QStringLiteral("Tab")), QStringLiteral("-13.375 selected"), QStringLiteral("DX Longitude"));
    // On through the tab row to the page's first control; Ctrl+Tab from
    // there names the next page, then the control the focus goes to.
    pressUntil(QStringLiteral("Tab"), QStringLiteral("Sequence page"), 12);
    expectSaid(press(QStringLiteral("Tab")), QStringLiteral("East"), QStringLiteral("Tab into the Sequence page"));
    heard = press(QStringLiteral("ctrl+Tab"));
    expectSaid(heard, QStringLiteral("Defaults page"), QStringLiteral("Ctrl+Tab from East"));
    expectSaid(heard, QStringLiteral("Big Map"), QStringLiteral("Ctrl+Tab from East"));
    QVERIFY2(misses_.isEmpty(), qPrintable(misses_.join(QLatin1Char('\n'))));
}

void ScreenReaderXTest::printDialogCopies()
{
    // File, Print (Ctrl+P), "Options >>", back to Copies, 3 typed, a word
    // back: the program answers, and Esc closes the dialog.
    pressUntil(QStringLiteral("ctrl+p"), QStringLiteral("Print"), 1);
    // "&Options >>" by its access key shows the options (the focus stays,
    // nothing is said); the Copies box is a few stops on.
    press(QStringLiteral("alt+o"), Silence::Allowed);
    pressUntil(QStringLiteral("Tab"), QStringLiteral("Copies.*spin"), 12);
    press(QStringLiteral("3"));
    wordBack(QStringLiteral("3"), QStringLiteral("Ctrl+Left in Copies"));
    pressUntil(QStringLiteral("Escape"), QStringLiteral("Sked Maker"), 1);
    QVERIFY2(misses_.isEmpty(), qPrintable(misses_.join(QLatin1Char('\n'))));
}

void ScreenReaderXTest::callListSizeAndPosition_data()
{
    // A list with no more rows than Orca counts one by one at once is read
    // as a list ("List with 40 items", "40 of 40"); a longer one as a
    // table of one column, which Orca takes the size of from the table
    // ("table with 339 rows 1 column", "row 339 of 339").
    QTest::addColumn<int>("stations");  // 0: the shipped list
    QTest::addColumn<QString>("entering");  // %1: the list's size
    QTest::addColumn<QString>("place");  // %1: the call's place, %2: the size
    const QString list = QStringLiteral("List with %1 items");
    const QString listPlace = QStringLiteral("%1 of %2");
    const QString table = QStringLiteral("table with %1 rows 1 column");
    const QString tablePlace = QStringLiteral("row %1 of %2");
    QTest::newRow("a short list") << 40 << list << listPlace;
    QTest::newRow("the shipped list") << 0 << table << tablePlace;
}

void ScreenReaderXTest::callListSizeAndPosition()
{
    // Tab to Station B's call list: its true size; End, Where Am I
    // (KP_Enter): the last call, at its place in the whole list; Home and
    // Down: the second call, at place 2 of the whole list.
    QFETCH(int, stations);
    QFETCH(QString, entering);
    QFETCH(QString, place);
    ListSeen seen{stations, numberedCall(1), numberedCall(stations - 1)};
    if (stations == 0) {
        const QStringList calls = sortedCalls();
        seen = {calls.size(), calls.value(1), calls.value(calls.size() - 1)};
    }
    const QString size = QString::number(seen.size);
    const QStringList heard = pressUntil(QStringLiteral("Tab"), QStringLiteral("Station B call list"), 12);
    expectSaid(heard, entering.arg(size), QStringLiteral("Tab to the call list"));
    expectSaid(press(QStringLiteral("End")), seen.last, QStringLiteral("End"));
    expectSaid(press(QStringLiteral("KP_Enter")), place.arg(size, size), QStringLiteral("Where Am I at the end"));
    press(QStringLiteral("Home"));
    expectSaid(press(QStringLiteral("Down")), seen.second, QStringLiteral("Down"));
    expectSaid(press(QStringLiteral("KP_Enter")), place.arg(QStringLiteral("2"), size),
               QStringLiteral("Where Am I on the second"));
    QVERIFY2(misses_.isEmpty(), qPrintable(misses_.join(QLatin1Char('\n'))));
}

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<ScreenReaderXTest>(argc, argv);
}
#include "tst_screenreader.moc"
