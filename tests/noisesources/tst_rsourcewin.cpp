// The Noise Source Track window driven as a user drives it: its layout, open
// and close with the stored keys, the tick's read-outs and markers, typed
// custom positions and clicks on the map.
#include <QtTest>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <limits>
#include <memory>

#include "AppClass.h"
#include "AppHooks.h"
#include "ClippedTexts.h"
#include "Dialogs.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "Menu.h"
#include "NoiseSourcesHooks.h"
#include "PrefsModule.h"
#include "RSourceWin.h"
#include "RSourceWinDriver.h"
#include "RSourceWinLayout.h"
#include "RadioSkyMap.h"
#include "Sound.h"
#include "TestEnvironment.h"
#include "TextColour.h"
#include "UtcClock.h"

namespace G = GlobalsModule;
namespace ns = noisesources;

namespace {

const QString kStoreName = QStringLiteral("Quorvane X Preferences");

// The end-to-end instant of the Moon Track issue's worked example: at
// 2000-01-01 12:00:00 UTC the Moon stands at "159.03°" "+35.99°" for 40 N 75 W.
const QDateTime kMoonExample(QDate(2000, 1, 1), QTime(12, 0, 0), Qt::UTC);
// The precession mend's worked instant for Cassiopeia A.
const QDateTime kCassiopeiaExample(QDate(2026, 1, 15), QTime(3, 0, 0), Qt::UTC);

const QColor kNavy(0, 0, 128);
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);

int redPixels(const QImage& map, const QRect& area)
{
    int n = 0;
    const QRect clipped = area.intersected(map.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            n += map.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        }
    }
    return n;
}

}  // namespace

class RSourceWinTest : public QObject {
    Q_OBJECT
private:
    rsourcetest::Fixture fixture_;

    static RSourceWin* openWindow() { return rsourcetest::Fixture::openWindow(); }
    static void closeWindow() { rsourcetest::Fixture::closeWindow(); }
    static void reloadStore() { rsourcetest::Fixture::reloadStore(); }
    static void choose(RSourceWin* w, const char* button)
    {
        QTest::mouseClick(w->findChild<QRadioButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        QVERIFY(w->findChild<QRadioButton*>(QString::fromLatin1(button))->isChecked());
    }
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

private slots:
    void init()
    {
        fixture_.setUp(kMoonExample);
        qx::Sound::resetCounters();
    }
    void cleanup() { fixture_.tearDown(); }

    // Every control of the table, where and as the table lays it out.
    void layout_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(ns::kControls)); ++i) {
            QTest::newRow(ns::kControls[i].name) << i;
        }
    }
    void layout()
    {
        QFETCH(int, row);
        const qx::ControlRow& c = ns::kControls[row];
        RSourceWin* w = openWindow();
        QWidget* content = w->centralWidget();
        QCOMPARE(content->size(), QSize(620, 420));
        QObject* found = w->findChild<QObject*>(QString::fromLatin1(c.name));
        QVERIFY(found != nullptr);
        if (auto* timer = qobject_cast<QTimer*>(found)) {
            QCOMPARE(timer->interval(), QLatin1String(c.name) == QLatin1String("CalcTimer") ? 500 : 1000);
            QVERIFY(timer->isActive());
            return;
        }
        auto* widget = qobject_cast<QWidget*>(found);
        QVERIFY(widget != nullptr);
        const QRect inContent(widget->parentWidget()->mapTo(content, widget->pos()), widget->size());
        QCOMPARE(inContent, c.place());
        const QString parentName = QString::fromLatin1(c.parent[0] == '\0' ? "content" : c.parent);
        QCOMPARE(widget->parentWidget()->objectName(), parentName);
        if (c.textSize > 0) {
            // The source title is fitted to the longest source name.
            if (QLatin1String(c.name) == QLatin1String("sourcetext")) {
                QVERIFY(widget->font().pixelSize() <= c.textSize);
            } else {
                // The table's size, or a smaller one where the caption would not fit.
                QVERIFY(qxtest::keepsOrFitsSize(widget, QString::fromUtf8(c.text), c.textSize));
            }
            QCOMPARE(widget->font().bold(), c.isBold);
        }
        const QString text = QString::fromUtf8(c.text);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const bool filledByOpen = QLatin1String(c.name) == QLatin1String("sourcetext")
                                      || QLatin1String(c.name) == QLatin1String("beamtext");
            if (!filledByOpen) {
                QCOMPARE(label->text(), text);
            }
        } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            QCOMPARE(radio->text(), text);
            QCOMPARE(radio->isChecked(), c.on);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            QCOMPARE(group->title(), text);
        }
    }

    // The large read-outs show their widest texts whole.
    void readoutsShowWhole_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("time") << "UTCresult" << "23:59:59";
        QTest::newRow("azimuth") << "AzResult" << "359.99°";
        QTest::newRow("elevation") << "ElResult" << "+89.99°";
        QTest::newRow("low elevation") << "ElResult" << "-89.99°";
    }
    void readoutsShowWhole()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        RSourceWin* w = openWindow();
        auto* l = w->findChild<QLabel*>(label);
        QVERIFY(l->font().italic());
        QCOMPARE(l->font().pixelSize(), 48);
        const QFontMetrics metrics(l->font());
        const int room = l->contentsRect().width();
        QVERIFY2(metrics.horizontalAdvance(text) <= room,
                 qPrintable(QStringLiteral("%1 needs %2 of %3").arg(text).arg(metrics.horizontalAdvance(text)).arg(room)));
        QVERIFY(metrics.boundingRect(text).right() < room);
    }

    // At its opening size, with each source named in the title and the
    // read-outs at their widest, every text reads whole: "Cold Sky North"
    // and "Cold Sky South" end before "Antenna Beamwidth".
    void textsReadWhole_data()
    {
        QTest::addColumn<QString>("button");
        for (const ns::NoiseSource& source : ns::kSources) {
            QTest::newRow(source.label) << QString::fromLatin1(source.button);
        }
    }
    void textsReadWhole()
    {
        QFETCH(QString, button);
        RSourceWin* w = openWindow();
        choose(w, button.toLatin1().constData());
        w->CalcTimer_Action();
        QVERIFY(!w->sourcetext()->text().isEmpty());
        w->UTCresult()->setText(QStringLiteral("23:59:59"));
        w->AzResult()->setText(QStringLiteral("359.99°"));
        w->ElResult()->setText(QStringLiteral("-89.99°"));
        const QStringList clipped = qxtest::clippedTexts(w);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    // A home locator far longer than six letters (as a hand-edited
    // preference file may hold) reads its start and "…" in the locator
    // label, never cut at both ends.
    void longHomeLocator()
    {
        const QString locator = qxtest::longText(QStringLiteral("MM99WW"), 255);
        G::gHomeLocator = locator;
        RSourceWin* w = openWindow();
        w->CalcTimer_Action();
        QVERIFY2(qxtest::cutText(w->HomeLocator(), locator).isEmpty(),
                 qPrintable(qxtest::cutText(w->HomeLocator(), locator)));
        const QStringList clipped = qxtest::clippedTexts(w);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    // The labels in the group box show the group box's own shade behind
    // their text, as the group box shows between them.
    void groupBoxLabelsShowItsShade_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QPoint>("onLabel");  // content pixels beside the text
        QTest::newRow("RA h") << "RAStatic" << QPoint(88, 358);
        QTest::newRow("Dec °") << "DecStatic" << QPoint(178, 358);
    }
    void groupBoxLabelsShowItsShade()
    {
        QFETCH(QString, label);
        QFETCH(QPoint, onLabel);
        RSourceWin* w = openWindow();
        QWidget* content = w->centralWidget();
        QGroupBox* group = w->GroupBox1();
        QVERIFY(w->findChild<QLabel*>(label)->geometry().contains(group->mapFrom(content, onLabel)));
        const QImage picture = group->grab().toImage();
        const QPoint between(108, 358);  // between the two labels, in the group box
        QCOMPARE(picture.pixelColor(group->mapFrom(content, onLabel)), picture.pixelColor(group->mapFrom(content, between)));
    }

    // A first open on a store without the window's keys.
    void firstOpenStoresDefaults()
    {
        RSourceWin* w = openWindow();
        QCOMPARE(w->geometry().topLeft(), QPoint(10, 50));
        QCOMPARE(w->RAField()->text(), QStringLiteral("0"));
        QCOMPARE(w->DECField()->text(), QStringLiteral("0"));
        QCOMPARE(w->sourcetext()->text(), QString());
        QCOMPARE(w->beamtext()->text(), QStringLiteral("16"));
        QVERIFY(G::gRSourceWinOpen);
        QVERIFY(Menu::instance().itemNamed(QStringLiteral("WindowNoiseSources")).isChecked());
        reloadStore();
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Noisetop"), -1, false), 50);
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Noiseleft"), -1, false), 10);
        QCOMPARE(PrefsModule::GetStringValue(QStringLiteral("RAfield"), QStringLiteral("none"), false), QStringLiteral("0"));
        QCOMPARE(PrefsModule::GetStringValue(QStringLiteral("DECfield"), QStringLiteral("none"), false), QStringLiteral("0"));
        closeWindow();
        QVERIFY(!G::gRSourceWinOpen);
        QVERIFY(!Menu::instance().itemNamed(QStringLiteral("WindowNoiseSources")).isChecked());
    }

    // Stored positions are applied as stored and saved only while the top is above 0.
    void storedPosition_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("appliedExactly");
        QTest::newRow("ordinary") << 120 << 300 << true;
        QTest::newRow("negative") << -40 << -7 << true;
        QTest::newRow("top 0") << 0 << 25 << true;
        QTest::newRow("huge") << std::numeric_limits<int>::max() << std::numeric_limits<int>::max() << false;
        QTest::newRow("hugely negative") << std::numeric_limits<int>::min() << std::numeric_limits<int>::min() << false;
    }
    void storedPosition()
    {
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(bool, appliedExactly);
        PrefsModule::SetIntegerValue(QStringLiteral("Noisetop"), top, false);
        PrefsModule::SetIntegerValue(QStringLiteral("Noiseleft"), left, false);
        RSourceWin::instance();  // built and opened, not shown: the position stays as applied
        RSourceWin* w = RSourceWin::openInstance();
        if (appliedExactly) {
            QCOMPARE(w->geometry().topLeft(), QPoint(left, top));
        }
        const int topAtClose = w->geometry().top();
        closeWindow();
        reloadStore();
        // Saved when the top was above 0; otherwise the stored values stay.
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Noisetop"), -1, false), topAtClose > 0 ? topAtClose : top);
    }

    // Stored custom texts that are no acceptable position open as "0".
    void storedCustomTexts_data()
    {
        QTest::addColumn<QString>("storedRA");
        QTest::addColumn<QString>("storedDec");
        QTest::addColumn<QString>("shownRA");
        QTest::addColumn<QString>("shownDec");
        QTest::newRow("acceptable") << "12.5" << "-30" << "12.5" << "-30";
        QTest::newRow("empty") << "" << "" << "0" << "0";
        QTest::newRow("NaN") << "NaN" << "NaN" << "0" << "0";
        QTest::newRow("overflow") << "1e999" << "-1e999" << "0" << "0";
        QTest::newRow("out of range") << "24.5" << "-91" << "0" << "0";
        QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('7')) << QString(10000, QLatin1Char('x'))
                                           << "0" << "0";
    }
    void storedCustomTexts()
    {
        QFETCH(QString, storedRA);
        QFETCH(QString, storedDec);
        QFETCH(QString, shownRA);
        QFETCH(QString, shownDec);
        PrefsModule::SetStringValue(QStringLiteral("RAfield"), storedRA, false);
        PrefsModule::SetStringValue(QStringLiteral("DECfield"), storedDec, false);
        RSourceWin* w = openWindow();
        QCOMPARE(w->RAField()->text(), shownRA);
        QCOMPARE(w->DECField()->text(), shownDec);
        choose(w, "CustomButton");
        w->CalcTimer_Action();  // a tick with whatever came from the store
        closeWindow();
        reloadStore();
        QCOMPARE(PrefsModule::GetStringValue(QStringLiteral("RAfield"), QString(), false), shownRA);
        QCOMPARE(PrefsModule::GetStringValue(QStringLiteral("DECfield"), QString(), false), shownDec);
    }

    // The beamwidth is copied once at open; odd values draw a 16-pixel circle.
    void beamwidth_data()
    {
        QTest::addColumn<double>("beamwidth");
        QTest::addColumn<int>("size");
        QTest::newRow("16") << 16.0 << 16;
        QTest::newRow("30") << 30.0 << 30;
        QTest::newRow("0") << 0.0 << 16;
        QTest::newRow("-5") << -5.0 << 16;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 16;
        QTest::newRow("1e308") << 1e308 << 16;
    }
    void beamwidth()
    {
        QFETCH(double, beamwidth);
        QFETCH(int, size);
        G::gBeamwidth = beamwidth;
        RSourceWin* w = openWindow();
        // The Moon's circle on the map: its leftmost column is the centre less the radius.
        const ns::SkyObjects sky = ns::skyObjectsAt(fixture_.now);
        const ns::MapPixel moon = ns::moonPixel(sky.moonRaRadians, sky.moonDecDegrees);
        const int radius = size / 2;
        const QImage& map = w->SkyBuffer();
        auto whiteIn = [&map](int x, int y0, int y1) {
            int n = 0;
            for (int y = std::max(0, y0); y <= std::min(179, y1); ++y) {
                n += map.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
            }
            return n;
        };
        QVERIFY(moon.x - radius - 1 >= 0 && moon.x - radius + size < 360);
        QVERIFY(whiteIn(moon.x - radius, moon.y - 3, moon.y + 3) > 0);
        QCOMPARE(whiteIn(moon.x - radius - 1, moon.y - radius, moon.y + radius), 0);
        // A change in Preferences waits for the next open.
        G::gBeamwidth = 40.0;
        w->MapUpdateTimer_Action();
        QVERIFY(whiteIn(moon.x - radius, moon.y - 3, moon.y + 3) > 0);
    }

    // The first tick with the Moon chosen. Source: the Moon Track issue's
    // worked example for 2000-01-01 12:00:00 UTC at 40 N 75 W.
    void firstTickShowsTheMoon()
    {
        RSourceWin* w = openWindow();
        w->CalcTimer_Action();
        QCOMPARE(w->sourcetext()->text(), QStringLiteral("MOON"));
        QCOMPARE(qx::textColour(w->sourcetext()), QColor(0, 0, 0));
        QCOMPARE(w->UTCresult()->text(), QStringLiteral("12:00:00"));
        QCOMPARE(w->AzResult()->text(), QStringLiteral("159.03°"));
        QCOMPARE(w->ElResult()->text(), QStringLiteral("+35.99°"));
        QCOMPARE(qx::textColour(w->AzResult()), kNavy);
        QCOMPARE(qx::textColour(w->ElResult()), kNavy);
        QCOMPARE(qx::textColour(w->UTCresult()), QColor(0, 0, 255));
        QCOMPARE(w->HomeLocator()->text(), QStringLiteral("FN20ma"));
        QVERIFY(!w->RAField()->isEnabled());
        QVERIFY(!w->DECField()->isEnabled());
    }

    // Cassiopeia A through the window, precessed. Source: the precession
    // mend's worked reading.
    void cassiopeiaThroughTheWindow()
    {
        fixture_.now = kCassiopeiaExample;
        RSourceWin* w = openWindow();
        choose(w, "CassButton");
        w->CalcTimer_Action();
        QCOMPARE(w->sourcetext()->text(), QStringLiteral("Cassiopeia A"));
        QCOMPARE(qx::textColour(w->sourcetext()), kRed);
        QCOMPARE(w->UTCresult()->text(), QStringLiteral("03:00:00"));
        QCOMPARE(w->AzResult()->text(), QStringLiteral("322.75°"));
        QCOMPARE(w->ElResult()->text(), QStringLiteral("+31.81°"));
        // The Sun at that hour is below the horizon: grey.
        choose(w, "SunButton");
        w->CalcTimer_Action();
        QCOMPARE(w->sourcetext()->text(), QStringLiteral("SUN"));
        QCOMPARE(qx::textColour(w->sourcetext()), QColor(255, 120, 24));
        QVERIFY(w->ElResult()->text().startsWith(QLatin1Char('-')));
        QCOMPARE(qx::textColour(w->ElResult()), kGrey);
        QCOMPARE(qx::textColour(w->AzResult()), kGrey);
    }

    // Switching from Cygnus A to Taurus A names Taurus A in red and marks it
    // at (278, 68); the map redraw then clears the marker until the next tick.
    void markerFollowsTheSource()
    {
        RSourceWin* w = openWindow();
        choose(w, "CygButton");
        w->CalcTimer_Action();
        QVERIFY(redPixels(w->SkyBuffer(), QRect(53, 41, 17, 17)) > 0);
        choose(w, "TauButton");
        w->MapUpdateTimer_Action();
        w->CalcTimer_Action();
        QCOMPARE(w->sourcetext()->text(), QStringLiteral("Taurus A"));
        QVERIFY(redPixels(w->SkyBuffer(), QRect(270, 60, 17, 17)) > 0);
        QCOMPARE(redPixels(w->SkyBuffer(), QRect(0, 0, 269, 180)), 0);
        // The cold-sky markers are blue.
        choose(w, "ColdNButton");
        w->MapUpdateTimer_Action();
        w->CalcTimer_Action();
        QCOMPARE(w->sourcetext()->text(), QStringLiteral("Cold Sky North"));
        QCOMPARE(qx::textColour(w->sourcetext()), QColor(0, 0, 255));
        QCOMPARE(redPixels(w->SkyBuffer(), w->SkyBuffer().rect()), 0);
        // The Moon gets no marker from the tick.
        choose(w, "MoonButton");
        w->MapUpdateTimer_Action();
        w->CalcTimer_Action();
        QCOMPARE(redPixels(w->SkyBuffer(), w->SkyBuffer().rect()), 0);
    }

    // The canvas shows the kept picture.
    void paintCopiesThePicture()
    {
        RSourceWin* w = openWindow();
        choose(w, "TauButton");
        w->CalcTimer_Action();
        const QImage shown = w->RadioSkyCanvas()->grab().toImage();
        const QImage& kept = w->SkyBuffer();
        for (const QPoint p : {QPoint(270, 68), QPoint(100, 100), QPoint(45, 106), QPoint(300, 30)}) {
            QCOMPARE(shown.pixel(p), kept.pixel(p));
        }
    }

    // The custom fields follow the source within one tick.
    void fieldsFollowTheSource()
    {
        RSourceWin* w = openWindow();
        choose(w, "CustomButton");
        w->CalcTimer_Action();
        QVERIFY(w->RAField()->isEnabled());
        QVERIFY(w->DECField()->isEnabled());
        QCOMPARE(w->sourcetext()->text(), QStringLiteral("Custom"));
        choose(w, "SagButton");
        w->CalcTimer_Action();
        QVERIFY(!w->RAField()->isEnabled());
        QVERIFY(!w->DECField()->isEnabled());
    }

    // Typing alone moves nothing; Return accepts the text.
    void typingNeedsAcceptance()
    {
        RSourceWin* w = openWindow();
        choose(w, "CustomButton");
        w->CalcTimer_Action();
        w->MapUpdateTimer_Action();
        typeInto(w->RAField(), QStringLiteral("2"));
        w->CalcTimer_Action();
        QCOMPARE(w->acceptedCustomPosition().raHours, 0.0);
        // Right ascension 0 puts the marker's centre on column 360: its copy at the left edge.
        QVERIFY(redPixels(w->SkyBuffer(), QRect(0, 80, 9, 20)) > 0);
        QTest::keyClicks(w->RAField(), QStringLiteral("3.5"));
        QTest::keyClick(w->RAField(), Qt::Key_Return);
        QCOMPARE(w->acceptedCustomPosition().raHours, 23.5);
        QCOMPARE(w->acceptedRAText(), QStringLiteral("23.5"));
        w->MapUpdateTimer_Action();
        w->CalcTimer_Action();
        // 23.5 h is column 360 - 352 = 8 (in the tick's order of operations).
        QVERIFY(redPixels(w->SkyBuffer(), QRect(0, 82, 1, 17)) > 0);
        QCOMPARE(redPixels(w->SkyBuffer(), QRect(20, 0, 320, 180)), 0);
        QCOMPARE(qx::Sound::beepCount(), 0);
    }

    // Typed texts accepted or refused on Return: a refused one beeps once and
    // the field shows its last accepted text again.
    void typedAcceptance_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        const struct {
            const char* name;
            const char* field;
            const char* typed;
            bool accepted;
        } cases[] = {
            {"RA empty", "RAField", "", false},
            {"RA letters", "RAField", "abc", false},
            {"RA past 24", "RAField", "24.01", false},
            {"RA below 0", "RAField", "-0.5", false},
            {"RA comma", "RAField", "12,5", true},
            {"RA overflow", "RAField", "1e999", false},
            {"RA 24", "RAField", "24", true},
            {"Dec empty", "DECField", "", false},
            {"Dec past 90", "DECField", "91", false},
            {"Dec below 0", "DECField", "-0.5", true},
            {"Dec comma", "DECField", "12,5", true},
            {"Dec overflow", "DECField", "1e999", false},
            {"Dec letters", "DECField", "abc", false},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.field) << QString::fromLatin1(c.typed) << c.accepted;
        }
    }
    void typedAcceptance()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        PrefsModule::SetStringValue(QStringLiteral("RAfield"), QStringLiteral("6"), false);
        PrefsModule::SetStringValue(QStringLiteral("DECfield"), QStringLiteral("-20"), false);
        RSourceWin* w = openWindow();
        choose(w, "CustomButton");
        w->CalcTimer_Action();
        auto* edit = w->findChild<QLineEdit*>(field);
        const QString before = edit->text();
        typeInto(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), accepted ? typed : before);
        QCOMPARE(qx::Sound::beepCount(), accepted ? 0 : 1);
        const bool isRA = field == QLatin1String("RAField");
        QCOMPARE(isRA ? w->acceptedRAText() : w->acceptedDecText(), accepted ? typed : before);
        // Leaving the field afterwards neither beeps again nor changes it.
        w->DECField()->setFocus(Qt::TabFocusReason);
        w->RAField()->setFocus(Qt::TabFocusReason);
        QCOMPARE(qx::Sound::beepCount(), accepted ? 0 : 1);
        closeWindow();
        reloadStore();
        QCOMPARE(PrefsModule::GetStringValue(field == QLatin1String("RAField") ? QStringLiteral("RAfield")
                                                                               : QStringLiteral("DECfield"),
                                             QString(), false),
                 accepted ? typed : before);
    }

    // Leaving an edited field accepts it; leaving an unedited one does nothing.
    void leavingAnEditedFieldAccepts()
    {
        RSourceWin* w = openWindow();
        choose(w, "CustomButton");
        w->CalcTimer_Action();
        // Tab leads from the right ascension to the declination.
        w->RAField()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(w->RAField(), Qt::Key_Tab);
        QVERIFY(w->DECField()->hasFocus());
        typeInto(w->DECField(), QStringLiteral("45"));
        QCOMPARE(w->acceptedCustomPosition().decDegrees, 0.0);
        QTest::keyClick(w->DECField(), Qt::Key_Tab);
        QVERIFY(!w->DECField()->hasFocus());
        QCOMPARE(w->acceptedCustomPosition().decDegrees, 45.0);
        // A refused text on leaving: one beep, back to "45".
        typeInto(w->DECField(), QStringLiteral("95"));
        w->RAField()->setFocus(Qt::TabFocusReason);
        QCOMPARE(qx::Sound::beepCount(), 1);
        QCOMPARE(w->DECField()->text(), QStringLiteral("45"));
        // Typed but not accepted at closing: the accepted text is saved.
        typeInto(w->RAField(), QStringLiteral("7"));
        closeWindow();
        reloadStore();
        QCOMPARE(PrefsModule::GetStringValue(QStringLiteral("RAfield"), QString(), false), QStringLiteral("0"));
        QCOMPARE(PrefsModule::GetStringValue(QStringLiteral("DECfield"), QString(), false), QStringLiteral("45"));
    }

    // A click sets and accepts both fields, and nothing else.
    void clickOnTheMap_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<QString>("ra");
        QTest::addColumn<QString>("dec");
        // Source: the map's click examples; a release outside the map is
        // taken at the nearest map pixel.
        QTest::newRow("x 7") << QPoint(7, 45) << QPoint(7, 45) << "23.53" << "45";
        QTest::newRow("middle") << QPoint(180, 90) << QPoint(180, 90) << "12" << "0";
        QTest::newRow("last pixel") << QPoint(359, 179) << QPoint(359, 179) << "0.07" << "-89";
        QTest::newRow("released below") << QPoint(100, 170) << QPoint(100, 260) << "17.33" << "-89";
        QTest::newRow("released left") << QPoint(5, 10) << QPoint(-30, 10) << "24" << "80";
    }
    void clickOnTheMap()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(QString, ra);
        QFETCH(QString, dec);
        RSourceWin* w = openWindow();
        w->CalcTimer_Action();
        QWidget* canvas = w->RadioSkyCanvas();
        QTest::mousePress(canvas, Qt::LeftButton, {}, press);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, release);
        QCOMPARE(w->RAField()->text(), ra);
        QCOMPARE(w->DECField()->text(), dec);
        QCOMPARE(w->acceptedRAText(), ra);
        QCOMPARE(w->acceptedDecText(), dec);
        QVERIFY(w->MoonButton()->isChecked());
        w->CalcTimer_Action();
        QCOMPARE(w->sourcetext()->text(), QStringLiteral("MOON"));
        QCOMPARE(qx::Sound::beepCount(), 0);
    }

    // The Window menu brings the open window to the front: no second window,
    // no second Open (the beam label keeps its value).
    void windowMenuBringsItToTheFront()
    {
        RSourceWin* first = openWindow();
        G::gBeamwidth = 33.0;
        RSourceWin::showWindow();
        QCOMPARE(RSourceWin::openInstance(), first);
        QCOMPARE(first->beamtext()->text(), QStringLiteral("16"));
        closeWindow();
        QVERIFY(RSourceWin::openInstance() == nullptr);
        RSourceWin* second = openWindow();
        QCOMPARE(second->beamtext()->text(), QStringLiteral("33"));
    }

    // Activation checks the menu item again and restarts stopped timers.
    void activationRestartsTimers()
    {
        RSourceWin* w = openWindow();
        w->CalcTimer()->stop();
        w->MapUpdateTimer()->stop();
        Menu::instance().itemNamed(QStringLiteral("WindowNoiseSources")).setChecked(false);
        QEvent activation(QEvent::ActivationChange);
        QApplication::setActiveWindow(w);
        QTRY_VERIFY(w->isActiveWindow());
        QCoreApplication::sendEvent(w, &activation);
        QVERIFY(w->CalcTimer()->isActive());
        QVERIFY(w->MapUpdateTimer()->isActive());
        QVERIFY(Menu::instance().itemNamed(QStringLiteral("WindowNoiseSources")).isChecked());
    }

    // The home locator label changes only when the locator differs other than in case.
    void homeLocatorIgnoresCase()
    {
        RSourceWin* w = openWindow();
        w->CalcTimer_Action();
        G::gHomeLocator = QStringLiteral("fn20MA");
        w->CalcTimer_Action();
        QCOMPARE(w->HomeLocator()->text(), QStringLiteral("FN20ma"));
        G::gHomeLocator = QStringLiteral("JO01aa");
        w->CalcTimer_Action();
        QCOMPARE(w->HomeLocator()->text(), QStringLiteral("JO01aa"));
    }

    // Window > Noise Sources is enabled once the subsystem is wired and opens
    // the window; "Reset Quorvane..." closes it (its Close saves as usual)
    // and then stores the default position.
    void windowMenuAndReset()
    {
        AppHooks::resetForTesting();
        AppClass app;
        app.start();
        QCoreApplication::processEvents();
        QAction& item = Menu::instance().itemNamed(QStringLiteral("WindowNoiseSources"));
        Menu::instance().updateMenuItems(nullptr);
        QVERIFY(!item.isEnabled());
        registerNoiseSourcesHooks(AppHooks::hooks());
        Menu::instance().updateMenuItems(nullptr);
        QVERIFY(item.isEnabled());
        QCOMPARE(item.shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));

        Menu::instance().doCommand(QStringLiteral("WindowNoiseSources"), nullptr);
        RSourceWin* w = RSourceWin::openInstance();
        QVERIFY(w != nullptr && w->isVisible());
        QVERIFY(item.isChecked());
        QTest::mouseClick(w->RadioSkyCanvas(), Qt::LeftButton, {}, QPoint(180, 90));
        w->setGeometry(QRect(QPoint(200, 300), w->geometry().size()));

        qx::DialogTestDouble dialogs;
        dialogs.queueDialogAnswer(qx::DialogButton::Action);
        QVERIFY(Menu::instance().doCommand(QStringLiteral("HelpResetWindowDefaults"), nullptr));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(RSourceWin::openInstance() == nullptr);
        QVERIFY(!G::gRSourceWinOpen);
        QVERIFY(!item.isChecked());
        reloadStore();
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Noisetop"), -1, false), 50);
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Noiseleft"), -1, false), 10);
        QCOMPARE(PrefsModule::GetStringValue(QStringLiteral("RAfield"), QString(), false), QStringLiteral("12"));
        AppHooks::resetForTesting();
    }
};

QXTEST_ISOLATED_MAIN(RSourceWinTest)
#include "tst_rsourcewin.moc"
