#include "engine/graphics/TestFont.h"

namespace Engine {

void TestFont::DrawString(Graphics*, int x, int y, const std::wstring& text, const Color& color, const Rect&)
{
    mDrawCalls.push_back(DrawCall{x, y, text, 0});
    (void)color;
}

} // namespace Engine
