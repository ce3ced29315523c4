#include "World.h"

#include <QCloseEvent>
#include <QPointer>

#include "GlobalsModule.h"
#include "PrefsModule.h"
#include "Resources.h"

namespace G = GlobalsModule;

namespace {

QPointer<World> openWorld;

constexpr QSize kMapSize(360, 180);

}  // namespace

World* World::instance()
{
    if (openWorld.isNull()) {
        openWorld = new World;
        openWorld->Event_Open();
    }
    return openWorld.data();
}

World* World::openInstance()
{
    return openWorld.data();
}

void World::showWindow()
{
    World* window = instance();
    window->show();
    window->raise();
    window->activateWindow();
}

World::World() : WorldMapWindow(FootprintMap::kNormalMap, &Resources::WorldMap)
{
    Layout(Qt::WindowFlags());
    content()->setFixedSize(kMapSize);
    // Fixed for the window manager too: no resizing, no maximising.
    setFixedSize(windowSizeFor(kMapSize));
    CreateControls();
}

void World::Event_Open()
{
    G::gWorldOpen = true;
    restoreGeometry(kMapSize);
    CalcPlot();
    setWindowMenuCheck(true);
}

void World::Event_Close()
{
    PrefsModule::OneRewrite closingSettings;  // what the close stores reaches the file in one rewrite
    if (!G::gWorldBigOpen) {
        setWindowMenuCheck(false);  // the other map, while open, keeps the check
    }
    storePosition();
    G::gWorldOpen = false;
}

QSize World::drawnSize() const
{
    return picture().size();
}

void World::closeEvent(QCloseEvent* event)
{
    WorldMapWindow::closeEvent(event);
    if (openWorld == this) {
        openWorld.clear();  // discarded: the next use builds a fresh window
    }
}
