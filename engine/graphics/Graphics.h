/*
 * Declares the drawing context: text calls cut strings into runs drawn in the current font and
 * colour, and the other calls draw shapes and images. The drawing state is inherited, so the
 * setters simply store into it and later calls pick the value up. Wrapped text is laid out line by
 * line on top of the formatted-string call, and measuring wrapped text runs that same layout on a
 * temporary context.
 */
#pragma once

#include "engine/graphics/GraphicsState.h"
#include "engine/types/TexturedVertex.h"

#include <list>
#include <string>

namespace Engine {

class Font;
class Image;
class Matrix3;
class Transform2D;

// The drawing context: a destination image and a drawing state. It converts every
// request into destination coordinates, clips it and forwards it to the image.
class Graphics : public GraphicsState {
public:
    // Entries are plain GraphicsState values, not whole contexts, so a saved entry carries no
    // stack of its own.
    std::list<GraphicsState> mStateStack;

    // A null image is accepted: MeasureWrappedTextHeight builds its temporary context that way.
    explicit Graphics(Image* destImage = nullptr);
    Graphics(const Graphics& other); // copies the state; the stack starts empty
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    Graphics* CreateCopy();
    void PushState();
    void PopState();

    Font* GetFont() { return mFont; }
    // The font is not owned, so it must outlive its use here. While it is null,
    // DrawFormattedString and DrawWrappedText return 0.
    void SetFont(Font* font) { mFont = font; }
    // Colour codes in drawn text write mColor too: DrawFormattedString leaves the last code's
    // colour behind, while DrawWrappedText puts the old colour back.
    void SetColor(const Color& color) { mColor = color; }
    const Color& GetColor() { return mColor; }
    void SetDrawMode(int drawMode) { mDrawMode = drawMode; }
    int GetDrawMode() { return mDrawMode; }
    void SetColorizeImages(bool colorize) { mColorizeImages = colorize; }
    bool GetColorizeImages() { return mColorizeImages; }
    void SetFastStretch(bool fastStretch) { mFastStretch = fastStretch; }
    bool GetFastStretch() { return mFastStretch; }
    void SetTransformBlend(bool blend) { mLinearBlend = blend; }
    void SetWriteColoredString(bool write) { mWriteColoredString = write; }
    bool GetWriteColoredString() { return mWriteColoredString; }

    void Translate(int dx, int dy);
    void ClipRect(int x, int y, int width, int height);
    void ClipRect(const Rect& rect) { ClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

    // Primitives.
    void FillRect(int x, int y, int width, int height);
    void FillRect(const Rect& rect);
    void DrawRect(int x, int y, int width, int height);
    void DrawRect(const Rect& rect);
    void DrawLine(int startX, int startY, int endX, int endY);
    bool ClipLine(double& startX, double& startY, double& endX, double& endY);
    void DrawString(const std::wstring& text, int x, int y);

    // Images.
    void DrawImage(Image* image, int x, int y);
    void DrawImage(Image* image, int x, int y, const Rect& srcRect);
    void DrawImage(Image* image, int x, int y, int width, int height);
    void DrawImage(Image* image, const Rect& destRect, const Rect& srcRect);
    void DrawImageMirrored(Image* image, int x, int y, const Rect& srcRect, bool mirror = true);
    void DrawImageMirrored(Image* image, const Rect& destRect, const Rect& srcRect, bool mirror = true);
    void DrawImageAtFloat(Image* image, float x, float y);
    void DrawImageAtFloat(Image* image, float x, float y, const Rect& srcRect);
    void DrawImageRotated(Image* image, float x, float y, double angle, float rotCenterX, float rotCenterY,
        const Rect* srcRect = nullptr);
    void DrawImageRotated(Image* image, int x, int y, double angle, const Rect* srcRect = nullptr);
    void DrawImageRotated(
        Image* image, int x, int y, double angle, int rotCenterX, int rotCenterY, const Rect* srcRect = nullptr);
    void DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect, float x, float y);
    void DrawTexturedTriangles(Image* image, const TexturedVertex* vertices, int triangleCount);
    void DrawImageTransform(Image* image, Transform2D& transform, const Rect& srcRect, float x, float y);
    void DrawImageTransform(Image* image, Transform2D& transform, const Rect& srcRect, float x, float y, bool subPixel);
    void DrawImageBox(const Rect& srcRect, const Rect& destRect, Image* image);
    void DrawImageBox(const Rect& destRect, Image* image);

    // Text (colour codes "^RRGGBB^", "^^", "^oldclr^"; justification 0 centre, 1 right, else left).
    int DrawFormattedString(const std::wstring& text, int x, int y, int width, int justification, bool draw = true,
        int start = 0, int length = -1, int oldColor = -1);
    // maxChars limits the index into the whole text, colour codes included, not the length of a
    // line. lastWidth works both ways: it gives the indent of the first line and receives the
    // width of the last, so a following call can continue on the same line. A lineSpacing of -1
    // takes the font's own.
    int DrawWrappedText(const Rect& rect, const std::wstring& text, int lineSpacing = -1, int justification = -1,
        int* maxWidth = nullptr, int maxChars = -1, int* lastWidth = nullptr);
    // Returns what DrawWrappedText would return for a rectangle of this width placed at the
    // origin.
    int MeasureWrappedTextHeight(int width, const std::wstring& text, int lineSpacing = -1, int* maxWidth = nullptr);

private:
    // The colour images are tinted with: the colour when colorizing, else white.
    const Color& ImageTint() const;
    // x and y plus the translation, formed in float and truncated toward zero.
    int TransX(int x) const;
    int TransY(int y) const;
};

} // namespace Engine
