#pragma once
// A font of the system, chosen by face name and point size. It measures and draws narrow
// (Windows-1251) text only; wide text keeps the font defaults (width 0, nothing drawn).
#include "engine/graphics/Font.h"

#include <memory>
#include <string>

namespace platform {
class SystemFont;
}

namespace Engine {

class ResourceHost;

class SysFont : public Font {
public:
    // At 96 dots per inch, for the global application, ANSI character set.
    SysFont(const std::string& faceName, int pointSize, bool bold = false, bool italic = false, bool underline = false);
    // At the display's resolution.
    SysFont(ResourceHost* app, const std::string& faceName, int pointSize, int charSet, bool bold = false,
        bool italic = false, bool underline = false);
    // An independent font equal to the source.
    SysFont(const SysFont& other);
    SysFont& operator=(const SysFont&) = delete;
    ~SysFont() override;

    Font* Duplicate() override;

    using Font::DrawString;
    using Font::GetStringWidth;
    // Width of 8-bit text in pixels.
    virtual int GetStringWidth(const std::string& text);
    // Draws 8-bit text with its baseline at y onto the display surface of the destination, which
    // must be a surface image; the clip ignores the drawing context's translation.
    virtual void DrawString(
        Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clipRect);

    std::unique_ptr<platform::SystemFont> mFontHandle;
    ResourceHost* mApp = nullptr;

private:
    void CreateFont(const std::string& faceName, int pointSize, int resolution, bool bold, bool italic, bool underline);
};

// Point size to pixels of character height at a resolution, rounded as the system does.
int PointsToPixels(int pointSize, int resolution);

} // namespace Engine
