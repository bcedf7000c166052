#include "engine/graphics/Graphics.h"

#include "engine/graphics/Image.h"

namespace Engine {

namespace {

Image& EmptyImage()
{
    static Image empty;
    return empty;
}

} // namespace

Graphics::Graphics(Image* destImage)
{
    mDestImage = destImage ? destImage : &EmptyImage();
    mClipRect = Rect(0, 0, mDestImage->mWidth, mDestImage->mHeight);
}

Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics::~Graphics() = default;

Graphics* Graphics::CreateCopy() { return new Graphics(*this); }

void Graphics::PushState() { mStateStack.push_back(static_cast<const GraphicsState&>(*this)); }

void Graphics::PopState()
{
    if (mStateStack.empty())
        return;
    static_cast<GraphicsState&>(*this) = mStateStack.back();
    mStateStack.pop_back();
}

const Color& Graphics::ImageTint() const { return mColorizeImages ? mColor : Color::White; }

} // namespace Engine
