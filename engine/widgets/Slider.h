#pragma once

// A horizontal or vertical track drawn from a three-cel image, with a thumb; its value runs from
// 0.0 to 1.0. Dragging the thumb reports each change and once more at the release; a click on
// the track moves the value at once and reports it at the release.

#include "engine/widgets/Widget.h"

namespace Engine {

class SliderListener;

class Slider : public Widget {
public:
    SliderListener* mListener;
    double mVal = 0.0;
    int mId;
    Image* mTrackImage;
    Image* mThumbImage;
    bool mDragging = false;
    int mRelX = 0;
    int mRelY = 0;
    bool mHorizontal = true;

    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    virtual void SetValue(double value);

    void Draw(Graphics* g) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDownCounted(int x, int y, int count) override;
    void MouseUpAt(int x, int y) override;
    void MouseDrag(int x, int y) override;

    // Where the thumb is drawn.
    int GetThumbX() const;
    int GetThumbY() const;

private:
    void SetAppCursor(int cursorNum);
    int ThumbWidth() const;
    int ThumbHeight() const;
};

} // namespace Engine
