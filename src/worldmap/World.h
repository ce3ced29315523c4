#pragma once
// The normal "World Map - Moon Footprint" window: the footprint map rendered
// at 1 pixel per degree (360 x 180) in a window of that fixed size. One
// window at most; closing discards it.

#include "WorldMapWindow.h"

class World : public WorldMapWindow {
    Q_OBJECT
public:
    // The open normal map, or a new one (laid out, controls made, Open run).
    static World* instance();
    // The open normal map, or nullptr.
    static World* openInstance();
    // Shows the normal map (a new one when none is open) and brings it to the front.
    static void showWindow();

protected:
    QSize drawnSize() const override;
    void Event_Close() override;
    void closeEvent(QCloseEvent* event) override;

private:
    World();
    void Event_Open();
};
