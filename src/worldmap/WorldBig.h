#pragma once
// The large "World Map - Moon Footprint" window: the footprint map rendered
// at 2 pixels per degree (720 x 360) and drawn scaled to the window, which
// the user can size between half and full size; the height follows the
// width. One window at most; closing discards it.

#include "WorldMapWindow.h"

class WorldBig : public WorldMapWindow {
    Q_OBJECT
public:
    // The open large map, or a new one (laid out, controls made, Open run).
    static WorldBig* instance();
    // The open large map, or nullptr.
    static WorldBig* openInstance();
    // Shows the large map (a new one when none is open) and brings it to the front.
    static void showWindow();

    // Displayed pixels per degree of longitude: content width / 360.
    double scale() const { return scale_; }

    void Event_Resized();

protected:
    QSize drawnSize() const override;
    void Event_Close() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WorldBig();
    void Event_Open();
    void correctHeight();

    double scale_ = 2.0;
};
