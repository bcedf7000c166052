#pragma once

// The arrow button at either end of a scroll bar.

#include "engine/widgets/ButtonWidget.h"

namespace Engine {

class ScrollbuttonWidget : public ButtonWidget {
public:
    bool mHorizontal = false;
    int mType; // 0 = by the button's id, 1 up, 3 left

    ScrollbuttonWidget(int id, ButtonListener* listener, int type = 0);
    ~ScrollbuttonWidget() override;

    void Draw(Graphics* g) override;
};

} // namespace Engine
