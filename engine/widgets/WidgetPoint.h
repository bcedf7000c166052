#pragma once

namespace Engine {

// A point of the widget tree (absolute positions, offsets).
struct WidgetPoint {
    int mX = 0;
    int mY = 0;

    WidgetPoint() = default;
    WidgetPoint(int x, int y) : mX(x), mY(y) { }

    bool operator==(const WidgetPoint& o) const { return mX == o.mX && mY == o.mY; }
};

} // namespace Engine
