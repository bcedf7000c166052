#pragma once

// The push button: a label, up to four state images (or cels of one image), a fade of the
// mouse-over image, or a bevelled frame drawn from its colours when it has no images.

#include "engine/types/Rect.h"
#include "engine/widgets/Widget.h"

#include <memory>
#include <string>

namespace Engine {

class ButtonListener;
class Font;
class Image;

class ButtonWidget : public Widget {
public:
    enum ColorIndex {
        COLOR_LABEL = 0,
        COLOR_LABEL_HILITE = 1,
        COLOR_DARK_OUTLINE = 2,
        COLOR_LIGHT_OUTLINE = 3,
        COLOR_MEDIUM_OUTLINE = 4,
        COLOR_BKG = 5,
    };

    int mId;
    std::wstring mLabel;
    int mLabelJustify = 0; // 0 centred, 1 right-aligned, other values left
    std::unique_ptr<Font> mFont; // a duplicate
    Image* mButtonImage = nullptr;
    Image* mOverImage = nullptr;
    Image* mDownImage = nullptr;
    Image* mDisabledImage = nullptr;
    Rect mNormalRect;
    Rect mOverRect;
    Rect mDownRect;
    Rect mDisabledRect;
    bool mInverted = false;
    bool mBtnNoDraw = false;
    bool mFrameNoDraw = false;
    ButtonListener* mButtonListener;
    double mOverAlpha = 0.0;
    double mOverAlphaSpeed = 0.0; // lost per update after the mouse left; 0 = at once
    double mOverAlphaFadeInSpeed = 0.0; // gained per update while over; 0 = no fade

    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    virtual void DrawButtonImage(Graphics* g, Image* image, const Rect& cel, int x, int y);
    virtual void SetFont(Font* font);
    virtual bool IsButtonDown();

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;

protected:
    bool HasOverState() const { return mOverImage != nullptr || mOverRect.mWidth != 0; }
    bool NeedsRedrawOnHover() const;
    void EnsureDefaultFont();
};

} // namespace Engine
