// The two World Map windows driven as a user drives them: opening from the
// Window menu, the stored position and size, resizing the large map,
// clicking for the station dots, the Window-menu check, the timer, the
// reset, and what they show at 2000-01-01 12:00:00 UTC.
#include <QtTest>

#include <QAction>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include "StationArrays.h"
#include "ClippedTexts.h"
#include "AppClass.h"
#include "AppHooks.h"
#include "Dialogs.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "PictureCanvas.h"
#include "Menu.h"
#include "MenuBarHeight.h"
#include "OwnTimers.h"
#include "PrefsModule.h"
#include "Resources.h"
#include "TestEnvironment.h"
#include "UtcClock.h"
#include "World.h"
#include "WorldBig.h"
#include "WorldMapHooks.h"

namespace G = GlobalsModule;

namespace {

const QDateTime kJ2000(QDate(2000, 1, 1), QTime(12, 0, 0), Qt::UTC);
const QString kShippedRoot = QStringLiteral(QX_SOURCE_DIR);

int storedInteger(const char* key)
{
    return PrefsModule::GetIntegerValue(QString::fromLatin1(key), -1, false);
}

void storeInteger(const char* key, int value)
{
    PrefsModule::SetIntegerValue(QString::fromLatin1(key), value, false);
}

bool windowMenuChecked()
{
    return Menu::instance().itemNamed(QStringLiteral("WindowWorldMap")).isChecked();
}

QSize contentSize(QMainWindow* w)
{
    return w->centralWidget()->size();
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opened as the Window menu does; its ticks come from the test only.
WorldMapWindow* openMap(const QString& which)
{
    WorldMapWindow* w = nullptr;
    if (which == QLatin1String("large")) {
        WorldBig::showWindow();
        w = WorldBig::openInstance();
    } else {
        World::showWindow();
        w = World::openInstance();
    }
    qxtest::holdOwnTimers(w);
    return w;
}

// Red station-dot pixels in a picture.
int redPixels(const QImage& picture)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            n += picture.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        }
    }
    return n;
}

}  // namespace

class WorldMapWinTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir_;

    void useResourcesOf(const QString& programRoot)
    {
        Resources::resetForTesting();
        qx::Folders::setRootsForTesting(dir_->path() + "/config", programRoot, dir_->path() + "/desktop");
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        useResourcesOf(kShippedRoot);
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        AppHooks::resetForTesting();
        registerWorldMapHooks(AppHooks::hooks());
        qx::UtcClock::setForTesting([] { return kJ2000; });
        G::gHomeLatitude = 40.0;
        G::gHomeLongitude = 75.0;
        G::gDXLatitude = -30.0;
        G::gDXLongitude = -150.0;
        G::gBigMap = false;
        qxtest::resetStationArrays(G::kInitialStationUpperBound);
    }
    void cleanup()
    {
        if (WorldBig* w = WorldBig::openInstance()) {
            w->close();
        }
        if (World* w = World::openInstance()) {
            w->close();
        }
        flushDeletes();
        QVERIFY(!G::gWorldBigOpen);
        QVERIFY(!G::gWorldOpen);
        AppHooks::resetForTesting();
        qx::UtcClock::reset();
        PrefsModule::resetForTesting();
        Resources::resetForTesting();
        qx::Folders::resetForTesting();
        Menu::release();
        dir_.reset();
    }

    // A first opening with nothing stored: the defaults are taken and stored.
    void firstOpenStoresDefaults_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QSize>("content");
        QTest::addColumn<int>("storedWidth");
        QTest::addColumn<int>("storedHeight");
        // -1: not stored, the normal map keeps no size.
        QTest::newRow("large") << QStringLiteral("large") << QSize(720, 360) << 720 << 360;
        QTest::newRow("normal") << QStringLiteral("normal") << QSize(360, 180) << -1 << -1;
    }
    void firstOpenStoresDefaults()
    {
        QFETCH(QString, map);
        QFETCH(QSize, content);
        QFETCH(int, storedWidth);
        QFETCH(int, storedHeight);
        WorldMapWindow* w = openMap(map);
        QVERIFY(w != nullptr);
        QCOMPARE(w->windowTitle(), QStringLiteral("World Map - Moon Footprint"));
        QCOMPARE(w->geometry().topLeft(), QPoint(10, 50));
        QCOMPARE(contentSize(w), content);
        QCOMPARE(w->picture().size(), content);
        QCOMPARE(w->Canvas1()->size(), content);
        QCOMPARE(storedInteger("Worldtop"), 50);
        QCOMPARE(storedInteger("Worldleft"), 10);
        QCOMPARE(storedInteger("Worldwidth"), storedWidth);
        QCOMPARE(storedInteger("Worldheight"), storedHeight);
        if (auto* big = qobject_cast<WorldBig*>(w)) {
            QCOMPARE(big->scale(), 2.0);
            QVERIFY(G::gWorldBigOpen);
        } else {
            QVERIFY(G::gWorldOpen);
        }
    }

    // A stored size is held to the map's limits, the height follows the
    // width and the scale the width.
    void restoredSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSize>("content");
        QTest::addColumn<double>("scale");
        const struct {
            const char* name;
            int width;
            int height;
            QSize content;
            double scale;
        } cases[] = {
            {"540 wide, any height", 540, 999, QSize(540, 270), 1.5},
            {"600 x 300", 600, 300, QSize(600, 300), 600 / 360.0},
            {"0 x 0", 0, 0, QSize(360, 180), 1.0},
            {"-5 x -5", -5, -5, QSize(360, 180), 1.0},
            {"100000 x 100000", 100000, 100000, QSize(720, 360), 2.0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.width << c.height << c.content << c.scale;
        }
    }
    void restoredSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSize, content);
        QFETCH(double, scale);
        storeInteger("Worldwidth", width);
        storeInteger("Worldheight", height);
        WorldBig::showWindow();
        WorldBig* big = WorldBig::openInstance();
        QCoreApplication::processEvents();
        QCOMPARE(contentSize(big), content);
        QCOMPARE(big->scale(), scale);
        QCOMPARE(big->picture().size(), QSize(720, 360));
    }

    // The user sizes the large map: the height follows the width after
    // the resize, the scale follows the width, the picture is drawn at
    // scale / 2 of its size.
    void userResize_data()
    {
        QTest::addColumn<QSize>("dragged");
        QTest::addColumn<QSize>("content");
        QTest::addColumn<double>("scale");
        QTest::newRow("540 wide") << QSize(540, 360) << QSize(540, 270) << 1.5;
        QTest::newRow("600 x 500") << QSize(600, 500) << QSize(600, 300) << 600 / 360.0;
        QTest::newRow("below the minimum") << QSize(100, 100) << QSize(360, 180) << 1.0;
    }
    void userResize()
    {
        QFETCH(QSize, dragged);
        QFETCH(QSize, content);
        QFETCH(double, scale);
        WorldBig::showWindow();
        WorldBig* big = WorldBig::openInstance();
        big->resize(dragged.width(), dragged.height() + qx::menuBarHeight(big));
        QTRY_COMPARE(contentSize(big), content);
        QCOMPARE(big->scale(), scale);
        PictureCanvas* canvas = big->Canvas1();
        QCOMPARE(canvas->size(), QSize(720, 360));
        // The map fills the content area exactly: its last column and row
        // are drawn, the next ones are the erased background.
        const QImage shown = canvas->grab().toImage();
        const QRgb background = shown.pixel(715, 355);
        QVERIFY(shown.pixel(content.width() - 1, content.height() - 1) != background
                || content == QSize(720, 360));
        if (content.width() < 720) {
            QCOMPARE(shown.pixel(content.width(), 10), background);
            QCOMPARE(shown.pixel(10, content.height()), background);
        }
    }

    // The limits hold for the window itself, so the window manager keeps
    // it within them: sized past either end, the large map stops at 720 x
    // 360 or 360 x 180 of map, the normal one stays 360 x 180, never with
    // grey beside the map.
    void windowLimits_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("content");
        const struct {
            const char* name;
            const char* map;
            QSize asked;
            QSize content;
        } cases[] = {
            {"large, past the maximum", "large", QSize(1280, 881), QSize(720, 360)},
            {"large, wider only", "large", QSize(1000, 360), QSize(720, 360)},
            {"large, below the minimum", "large", QSize(100, 50), QSize(360, 180)},
            {"normal, past the maximum", "normal", QSize(660, 449), QSize(360, 180)},
            {"normal, below the minimum", "normal", QSize(100, 50), QSize(360, 180)},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.map) << c.asked << c.content;
        }
    }
    void windowLimits()
    {
        QFETCH(QString, map);
        QFETCH(QSize, asked);
        QFETCH(QSize, content);
        WorldMapWindow* w = openMap(map);
        const int menu = qx::menuBarHeight(w);
        w->resize(asked.width(), asked.height() + menu);
        QCOMPARE(w->size(), QSize(content.width(), content.height() + menu));
        QTRY_COMPARE(contentSize(w), content);
        QCOMPARE(w->maximumSize(), QSize(map == QLatin1String("large") ? 720 : 360,
                                         (map == QLatin1String("large") ? 360 : 180) + menu));
        QCOMPARE(w->minimumSize(), QSize(360, 180 + menu));
        // The zoom control only where the size can change.
        QCOMPARE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), map == QLatin1String("large"));
    }

    // A close stores the position only when the top is 1 or more; the large
    // map always stores its size.
    void closeStoresPosition_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("storedTop");
        QTest::addColumn<int>("storedLeft");
        QTest::newRow("large, top 200") << QStringLiteral("large") << 200 << 200 << 30;
        QTest::newRow("large, top 1") << QStringLiteral("large") << 1 << 1 << 30;
        QTest::newRow("large, top 0") << QStringLiteral("large") << 0 << 50 << 10;
        QTest::newRow("large, top -20") << QStringLiteral("large") << -20 << 50 << 10;
        QTest::newRow("normal, top 200") << QStringLiteral("normal") << 200 << 200 << 30;
        QTest::newRow("normal, top 0") << QStringLiteral("normal") << 0 << 50 << 10;
    }
    void closeStoresPosition()
    {
        QFETCH(QString, map);
        QFETCH(int, top);
        QFETCH(int, storedTop);
        QFETCH(int, storedLeft);
        WorldMapWindow* w = openMap(map);
        if (auto* big = qobject_cast<WorldBig*>(w)) {
            big->resize(540, 270 + qx::menuBarHeight(big));
            QTRY_COMPARE(contentSize(big), QSize(540, 270));
        }
        w->setGeometry(QRect(QPoint(30, top), w->geometry().size()));
        QCOMPARE(w->geometry().top(), top);
        w->close();
        flushDeletes();
        QCOMPARE(storedInteger("Worldtop"), storedTop);
        QCOMPARE(storedInteger("Worldleft"), storedLeft);
        if (map == QLatin1String("large")) {
            QCOMPARE(storedInteger("Worldwidth"), 540);
            QCOMPARE(storedInteger("Worldheight"), 270);
        }
        // The other map opens where this one stood.
        WorldMapWindow* other = openMap(map == QLatin1String("large") ? QStringLiteral("normal") : QStringLiteral("large"));
        QCOMPARE(other->geometry().topLeft(), QPoint(storedLeft, storedTop));
    }

    // Each click on the map switches the station dots and renders anew; the
    // two maps switch independently; a new map starts without dots.
    void clickTogglesDots()
    {
        qxtest::resetStationArrays(2);
        G::glatitude[1] = -11.0;  // 11 S 30 W: in the light, clear of every marker
        G::glongitude[1] = 30.0;
        WorldMapWindow* big = openMap(QStringLiteral("large"));
        WorldMapWindow* small = openMap(QStringLiteral("normal"));
        QVERIFY(!big->plotall());
        QCOMPARE(redPixels(big->picture()), 0);
        QTest::mouseClick(big->Canvas1(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
        QVERIFY(big->plotall());
        QVERIFY(!small->plotall());
        QCOMPARE(redPixels(big->picture()), 4);
        QCOMPARE(big->picture().pixel(301, 201), qRgb(255, 0, 0));
        QCOMPARE(redPixels(small->picture()), 0);
        QTest::mouseClick(small->Canvas1(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(redPixels(small->picture()), 4);
        QCOMPARE(small->picture().pixel(149, 100), qRgb(255, 0, 0));
        QTest::mouseClick(big->Canvas1(), Qt::LeftButton);
        QVERIFY(!big->plotall());
        QCOMPARE(redPixels(big->picture()), 0);
        big->close();
        flushDeletes();
        QVERIFY(!openMap(QStringLiteral("large"))->plotall());
    }

    // The Window-menu check: on while either map is open.
    void windowMenuCheck_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("large first") << QStringLiteral("large") << QStringLiteral("normal");
        QTest::newRow("normal first") << QStringLiteral("normal") << QStringLiteral("large");
    }
    void windowMenuCheck()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(!windowMenuChecked());
        WorldMapWindow* a = openMap(first);
        QVERIFY(windowMenuChecked());
        WorldMapWindow* b = openMap(second);
        QVERIFY(windowMenuChecked());
        a->close();
        flushDeletes();
        QVERIFY(windowMenuChecked());
        b->close();
        flushDeletes();
        QVERIFY(!windowMenuChecked());
        openMap(second);
        QVERIFY(windowMenuChecked());
    }

    // Window > World Map opens the map gBigMap chooses; a second use brings
    // the open one to the front without opening it again; both maps can be
    // open at once.
    void windowMenuOpensChosenMap()
    {
        AppClass app;
        G::gBigMap = true;
        app.OpenWorldMap();
        WorldBig* big = WorldBig::openInstance();
        QVERIFY(big != nullptr && big->isVisible());
        QVERIFY(World::openInstance() == nullptr);
        storeInteger("Worldtop", 300);  // Open would move it there
        app.OpenWorldMap();
        QCOMPARE(WorldBig::openInstance(), big);
        QCOMPARE(big->geometry().top(), 50);
        G::gBigMap = false;
        app.OpenWorldMap();
        QVERIFY(World::openInstance() != nullptr && World::openInstance()->isVisible());
        QCOMPARE(World::openInstance()->geometry().top(), 300);
        QVERIFY(big->isVisible());
    }

    // Activation and each timer tick render the present moment anew.
    void rendersAnew()
    {
        WorldMapWindow* big = openMap(QStringLiteral("large"));
        WorldMapWindow* small = openMap(QStringLiteral("normal"));
        QTimer* timer = small->Timer1();
        QCOMPARE(timer->interval(), 5000);
        QVERIFY(timer->isActive());
        QVERIFY(!timer->isSingleShot());
        QVERIFY(big->Timer1()->isActive());

        const QImage before = small->picture();
        qx::UtcClock::setForTesting([] { return kJ2000.addSecs(6 * 3600); });
        small->Timer1_Action();
        QVERIFY(small->picture() != before);

        const QImage bigBefore = big->picture();
        big->activateWindow();
        QTRY_VERIFY(big->picture() != bigBefore);
    }

    // "Reset Quorvane..." closes both maps (each storing as it closes) and
    // then writes the default position; a map opened next stands there.
    void resetClosesBoth()
    {
        AppClass app;
        app.start();
        QCoreApplication::processEvents();
        registerWorldMapHooks(AppHooks::hooks());
        WorldMapWindow* big = openMap(QStringLiteral("large"));
        WorldMapWindow* small = openMap(QStringLiteral("normal"));
        big->setGeometry(QRect(QPoint(200, 300), big->geometry().size()));
        small->setGeometry(QRect(QPoint(210, 310), small->geometry().size()));
        qx::DialogTestDouble dialogs;
        dialogs.queueDialogAnswer(qx::DialogButton::Action);
        QVERIFY(Menu::instance().doCommand(QStringLiteral("HelpResetWindowDefaults"), nullptr));
        flushDeletes();
        QVERIFY(WorldBig::openInstance() == nullptr);
        QVERIFY(World::openInstance() == nullptr);
        QVERIFY(!G::gWorldBigOpen);
        QVERIFY(!G::gWorldOpen);
        QVERIFY(!windowMenuChecked());
        QCOMPARE(storedInteger("Worldtop"), 50);
        QCOMPARE(storedInteger("Worldleft"), 10);
        QCOMPARE(openMap(QStringLiteral("normal"))->geometry().topLeft(), QPoint(10, 50));
    }

    // What the normal map shows at 2000-01-01 12:00 UTC (worked by hand,
    // see the renderer's test): the Moon-phase icon p6006 at (116, 95), the
    // home icon (40 N 75 W) at (100, 45), and row 170 darkened only at
    // columns 298 to 305, each pixel keeping 205/255 of the base map's.
    void showsTheMomentsMap()
    {
        World* small = qobject_cast<World*>(openMap(QStringLiteral("normal")));
        const QImage picture = small->picture();
        const QImage base = Resources::WorldMap()->convertToFormat(QImage::Format_RGB32);
        const auto darkened = [](QRgb c) {
            const auto d = [](int v) { return (v * 205 + 127) / 255; };
            return qRgb(d(qRed(c)), d(qGreen(c)), d(qBlue(c)));
        };
        for (int x = 280; x < 320; ++x) {
            const bool dark = x >= 298 && x <= 305;
            QCOMPARE(picture.pixel(x, 170), dark ? darkened(base.pixel(x, 170)) : base.pixel(x, 170));
        }
        const struct {
            const QImage* icon;
            QPoint at;
        } icons[] = {{Resources::p6006(), QPoint(116, 95)}, {Resources::home(), QPoint(100, 45)}};
        for (const auto& i : icons) {
            QVERIFY(i.icon != nullptr);
            int opaque = 0;
            for (int y = 0; y < i.icon->height(); ++y) {
                for (int x = 0; x < i.icon->width(); ++x) {
                    const QRgb c = i.icon->pixel(x, y);
                    if (qAlpha(c) == 255) {
                        QCOMPARE(picture.pixel(i.at + QPoint(x, y)), c);
                        ++opaque;
                    }
                }
            }
            QVERIFY(opaque > 20);
        }
        // The canvas shows the picture at its own size.
        QCOMPARE(small->Canvas1()->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
    }

    // Without a resources folder: a plain map of the right size, painted
    // whole; the large map at 720 x 360.
    void withoutResources()
    {
        useResourcesOf(dir_->path() + "/nowhere");
        WorldBig* big = qobject_cast<WorldBig*>(openMap(QStringLiteral("large")));
        QCOMPARE(big->picture().size(), QSize(720, 360));
        const QImage shown = big->Canvas1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, big->picture());
        big->Canvas1_MouseEnter();  // no cursor to set: nothing happens
        QVERIFY(!openMap(QStringLiteral("normal"))->picture().isNull());
    }

    // The finger cursor over the map, the arrow elsewhere.
    void cursorOverTheMap()
    {
        WorldMapWindow* small = openMap(QStringLiteral("normal"));
        small->Canvas1_MouseEnter();
        QCOMPARE(small->Canvas1()->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(small->Canvas1()->cursor().hotSpot(), Resources::FingerCURS()->hotSpot());
        small->Canvas1_MouseExit();
        QCOMPARE(small->Canvas1()->cursor().shape(), Qt::ArrowCursor);
    }

    // The hooks open the maps, as Window > World Map and start-up do.
    void hooksOpenTheMaps()
    {
        AppHooks::call(AppHooks::hooks().showWorldMapLarge);
        QVERIFY(WorldBig::openInstance() != nullptr);
        AppHooks::call(AppHooks::hooks().showWorldMapSmall);
        QVERIFY(World::openInstance() != nullptr);
        QCOMPARE(QString::fromLatin1(WorldBig::openInstance()->metaObject()->className()), QStringLiteral("WorldBig"));
        QCOMPARE(QString::fromLatin1(World::openInstance()->metaObject()->className()), QStringLiteral("World"));
    }

    // Both maps at their opening size: every text reads whole.
    void textsReadWhole_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("large") << QStringLiteral("large");
        QTest::newRow("small") << QStringLiteral("small");
    }
    void textsReadWhole()
    {
        QFETCH(QString, which);
        WorldMapWindow* w = openMap(which);
        QVERIFY(w != nullptr);
        const QStringList clipped = qxtest::clippedTexts(w);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }
};

QXTEST_ISOLATED_MAIN(WorldMapWinTest)
#include "tst_worldmapwin.moc"
