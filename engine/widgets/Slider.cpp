/*
 * Shows a value from 0 to 1 as a thumb image on a track image, horizontally or vertically.
 * MouseDownCounted grabs the thumb or jumps to the clicked place, MouseDrag moves a grabbed thumb
 * and MouseUpAt lets it go. The listener is called by dragging and by release, not by SetValue, so
 * it hears of a jump when the button comes up.
 */
#include "engine/widgets/Slider.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/widgets/SliderListener.h"
#include "engine/widgets/WidgetManager.h"
#include "engine/widgets/WidgetSeams.h"

namespace Engine {

namespace {
double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }
} // namespace

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage)
{
}

int Slider::ThumbWidth() const { return mThumbImage != nullptr ? mThumbImage->GetWidth() : 0; }
int Slider::ThumbHeight() const { return mThumbImage != nullptr ? mThumbImage->GetHeight() : 0; }

// The value spreads over the width left beside the thumb, so the thumb stays inside: width 200,
// thumb 20 and value 0.5 give 90. A vertical slider just centres it.
int Slider::GetThumbX() const
{
    if (mHorizontal)
        return static_cast<int>((mWidth - ThumbWidth()) * mVal);
    return (mWidth - ThumbWidth()) / 2;
}

int Slider::GetThumbY() const
{
    if (mHorizontal)
        return (mHeight - ThumbHeight()) / 2;
    return static_cast<int>((mHeight - ThumbHeight()) * mVal);
}

void Slider::SetAppCursor(int cursorNum)
{
    if (mWidgetManager != nullptr && mWidgetManager->mApp != nullptr)
        mWidgetManager->mApp->SetCursor(cursorNum);
}

// Does not call the listener, so a listener may set the value without being called back.
void Slider::SetValue(double value)
{
    mVal = Clamp01(value);
    MarkAreaDirty();
}

void Slider::MouseDownCounted(int x, int y, int)
{
    if (mHorizontal) {
        int thumbX = GetThumbX();
        if (x >= thumbX && x < thumbX + ThumbWidth()) {
            SetAppCursor(2);
            // Remembers where the thumb was gripped, so that it does not jump to the mouse when
            // the drag begins.
            mRelX = x - thumbX;
            mDragging = true;
        } else if (mWidth > 0) {
            // A jump starts no drag. Dividing by the full width still puts the thumb under the
            // mouse: x 150 of 200 gives 0.75, and a thumb of 20 then covers 135 to 155.
            SetValue(static_cast<double>(x) / static_cast<double>(mWidth));
        }
    } else {
        int thumbY = GetThumbY();
        if (y >= thumbY && y < thumbY + ThumbHeight()) {
            SetAppCursor(2);
            mRelY = y - thumbY;
            mDragging = true;
        } else if (mHeight > 0) {
            SetValue(static_cast<double>(y) / static_cast<double>(mHeight));
        }
    }
}

void Slider::MouseMove(int x, int y)
{
    bool overThumb;
    if (mHorizontal) {
        int thumbX = GetThumbX();
        overThumb = x >= thumbX && x < thumbX + ThumbWidth();
    } else {
        int thumbY = GetThumbY();
        overThumb = y >= thumbY && y < thumbY + ThumbHeight();
    }
    SetAppCursor(overThumb ? 2 : 0);
}

void Slider::MouseDrag(int x, int y)
{
    if (!mDragging)
        return;
    // A track exactly as long as the thumb leaves nothing to drag along.
    int range = mHorizontal ? mWidth - ThumbWidth() : mHeight - ThumbHeight();
    if (range == 0)
        return;
    // Removing the grip offset gives the thumb's own edge: x 95 gripped at 5 is 90, and over a
    // range of 180 that is 0.5.
    int pos = mHorizontal ? x - mRelX : y - mRelY;
    double v = Clamp01(static_cast<double>(pos) / static_cast<double>(range));
    // Moves that leave the value alone, such as those past an end, cause no call and no redraw.
    if (v != mVal) {
        mVal = v;
        if (mListener != nullptr)
            mListener->OnSliderValueChanged(mId, v);
        MarkAreaDirty();
    }
}

// Reports the final value even if nothing was dragged.
void Slider::MouseUpAt(int, int)
{
    mDragging = false;
    SetAppCursor(0);
    if (mListener != nullptr)
        mListener->OnSliderValueChanged(mId, mVal);
}

void Slider::MouseLeave()
{
    // During a drag the mouse may leave the slider, and the drag cursor stays until release.
    if (!mDragging)
        SetAppCursor(0);
}

void Slider::Draw(Graphics* g)
{
    if (mTrackImage != nullptr) {
        if (mHorizontal) {
            // The track image holds three equal parts: a start cap, a middle to repeat and an end
            // cap.
            int cel = mTrackImage->GetWidth() / 3;
            int trackHeight = mTrackImage->GetHeight();
            int y0 = (mHeight - trackHeight) / 2;
            g->DrawImage(mTrackImage, 0, y0, Rect(0, 0, cel, trackHeight));
            if (cel > 0) {
                Graphics middle(*g);
                // Clipping keeps the last tile from running into the end cap.
                middle.ClipRect(cel, y0, mWidth - 2 * cel, trackHeight);
                // Rounds up so that the middle is fully covered: width 100 with parts of 16 leaves
                // 68, and 83 / 16 gives 5 tiles.
                int tiles = (mWidth - cel - 1) / cel;
                for (int i = 0; i < tiles; ++i)
                    middle.DrawImage(mTrackImage, cel * (i + 1), y0, Rect(cel, 0, cel, trackHeight));
            }
            g->DrawImage(mTrackImage, mWidth - cel, y0, Rect(2 * cel, 0, cel, trackHeight));
        } else {
            // The same scheme turned upright, with the three parts stacked from top to bottom.
            int cel = mTrackImage->GetHeight() / 3;
            int trackWidth = mTrackImage->GetWidth();
            g->DrawImage(mTrackImage, 0, 0, Rect(0, 0, trackWidth, cel));
            if (cel > 0) {
                Graphics middle(*g);
                middle.ClipRect(0, cel, trackWidth, mHeight - 2 * cel);
                int tiles = (mHeight - cel - 1) / cel;
                for (int i = 0; i < tiles; ++i)
                    middle.DrawImage(mTrackImage, 0, cel * (i + 1), Rect(0, cel, trackWidth, cel));
            }
            g->DrawImage(mTrackImage, 0, mHeight - cel, Rect(0, 2 * cel, trackWidth, cel));
        }
    }
    if (mThumbImage != nullptr)
        g->DrawImage(mThumbImage, GetThumbX(), GetThumbY());
}

} // namespace Engine
