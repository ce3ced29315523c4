#include "WorldBig.h"

#include <QCloseEvent>
#include <QPointer>

#include <algorithm>

#include "GlobalsModule.h"
#include "Guard.h"
#include "IntegerConversion.h"
#include "PrefsModule.h"
#include "Resources.h"
#include "WindowGeometry.h"

namespace G = GlobalsModule;

namespace {

QPointer<WorldBig> openWorldBig;

// The map's limits: half and full size.
constexpr QSize kMinimumSize(360, 180);
constexpr QSize kMaximumSize(720, 360);

}  // namespace

WorldBig* WorldBig::instance()
{
    if (openWorldBig.isNull()) {
        openWorldBig = new WorldBig;
        openWorldBig->Event_Open();
    }
    return openWorldBig.data();
}

WorldBig* WorldBig::openInstance()
{
    return openWorldBig.data();
}

void WorldBig::showWindow()
{
    WorldBig* window = instance();
    window->show();
    window->raise();
    window->activateWindow();
}

WorldBig::WorldBig() : WorldMapWindow(FootprintMap::kLargeMap, &Resources::BrighterBigWorld)
{
    Layout(Qt::WindowMaximizeButtonHint);  // the zoom control: full size
    content()->setMinimumSize(kMinimumSize);
    content()->setMaximumSize(kMaximumSize);
    // The window manager reads the limits of the window itself, which adds
    // its menu bar: maximised, the map stands at full size.
    setMinimumSize(windowSizeFor(kMinimumSize));
    setMaximumSize(windowSizeFor(kMaximumSize));
    resize(windowSizeFor(kMaximumSize));
    CreateControls();
    content()->installEventFilter(this);
}

void WorldBig::Event_Open()
{
    G::gWorldBigOpen = true;
    scale_ = 2.0;
    const WindowGeometry::Keys& keys = WindowGeometry::kWorld;
    // Read in this order, each stored with its default when missing.
    const QPoint topLeft = WindowGeometry::storedTopLeft(keys);
    PrefsModule::GetIntegerValue(QString::fromLatin1(keys.heightKey), keys.height, false);
    const int storedWidth = PrefsModule::GetIntegerValue(QString::fromLatin1(keys.widthKey), keys.width, false);
    // Whatever was stored, the map keeps its 2:1 shape within its limits.
    const int width = std::clamp(storedWidth, kMinimumSize.width(), kMaximumSize.width());
    setGeometry(QRect(topLeft, windowSizeFor(QSize(width, width / 2))));
    scale_ = width / 360.0;
    CalcPlot();
    setWindowMenuCheck(true);
}

void WorldBig::Event_Close()
{
    PrefsModule::OneRewrite closingSettings;  // what the close stores reaches the file in one rewrite
    const WindowGeometry::Keys& keys = WindowGeometry::kWorld;
    if (!G::gWorldOpen) {
        setWindowMenuCheck(false);  // the other map, while open, keeps the check
    }
    storePosition();
    PrefsModule::SetIntegerValue(QString::fromLatin1(keys.widthKey), content()->width(), false);
    PrefsModule::SetIntegerValue(QString::fromLatin1(keys.heightKey), content()->height(), false);
    G::gWorldBigOpen = false;
}

void WorldBig::Event_Resized()
{
    const int width = content()->width();
    scale_ = width / 360.0;
    if (content()->height() != width / 2) {
        // Never from inside the resize itself: the window manager may still
        // be sizing the frame.
        QMetaObject::invokeMethod(this, [this] { qx::guarded([this] { correctHeight(); }); }, Qt::QueuedConnection);
    }
    CalcPlot();
}

void WorldBig::correctHeight()
{
    const int width = content()->width();
    if (content()->height() != width / 2) {
        resize(windowSizeFor(QSize(width, width / 2)));
    }
}

QSize WorldBig::drawnSize() const
{
    const QImage& p = picture();
    return QSize(qx::toInt32(p.width() / 2.0 * scale_), qx::toInt32(p.height() / 2.0 * scale_));
}

bool WorldBig::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content() && event->type() == QEvent::Resize) {
        qx::guarded([this] { Event_Resized(); });
    }
    return WorldMapWindow::eventFilter(watched, event);
}

void WorldBig::closeEvent(QCloseEvent* event)
{
    WorldMapWindow::closeEvent(event);
    if (openWorldBig == this) {
        openWorldBig.clear();  // discarded: the next use builds a fresh window
    }
}
