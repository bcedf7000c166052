/*
 * Callback by which a scroll bar passes on its id and current value.
 */
#pragma once

namespace Engine {

class ScrollListener {
public:
    virtual ~ScrollListener() = default;
    virtual void OnScrollPositionChanged(int id, double value) = 0;
};

} // namespace Engine
