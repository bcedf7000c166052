#pragma once
// The bitmap font: the layers of a shared font description selected by point size, scale and
// tags, rescaled when asked, measured with kerning and drawn glyph by glyph in the order the
// description gives.
#include "engine/graphics/Font.h"
#include "engine/types/Color.h"
#include "engine/types/Rect.h"

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class ResourceHost;
class FontData;
class FontLayer;
class Image;

class ActiveFontLayer {
public:
    ActiveFontLayer() = default;
    // Copies an owned image, shares one it does not own, and copies every page.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer();

    // The glyph rectangle of c, or of its low byte in page 0; null without either page.
    const Rect* RectOf(wchar_t c) const;

    FontLayer* mBaseFontLayer = nullptr;
    Image* mScaledImage = nullptr;
    bool mOwnsImage = false;
    std::unique_ptr<Rect[]> mScaledCharImageRects[256];
};

class ImageFont : public Font {
public:
    // From a description file.
    ImageFont(ResourceHost* app, const std::string& descriptionFile);
    // The older format: a glyph image (owned by the font data from now on) and its metrics file.
    ImageFont(Image* image, const std::string& metricsFile);
    ImageFont(const ImageFont& other);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    int GetStringWidth(const std::wstring& text) override;
    int GetCharWidth(wchar_t c) override;
    int GetCharWidthKerned(wchar_t c, wchar_t previous) override;
    void DrawString(
        Graphics* g, int x, int y, const std::wstring& text, const Color& color, const Rect& clipRect) override;
    Font* Duplicate() override;

    virtual void PrepareLayers();
    // Draws with y as the baseline; `rects` (when given) gets every glyph's rectangle, `width`
    // the pen's advance.
    virtual void DrawStringWithRects(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
        const Rect& clipRect, std::list<Rect>* rects, int* width);
    // 8-bit text: every byte through the character map, page 0 of each layer.
    virtual void DrawStringWithRects(Graphics* g, int x, int y, const std::string& text, const Color& color,
        const Rect& clipRect, std::list<Rect>* rects, int* width);
    virtual int GetCharWidth(char c);
    virtual int GetCharWidthKerned(char c, char previous);
    virtual int GetStringWidth(const std::string& text);
    virtual void DrawString(
        Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clipRect);
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize();
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize();
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag);
    virtual std::wstring GetDefine(const std::string& name);
    virtual void EnsureLayers();

    FontData* mFontData = nullptr;
    int mPointSize = 0;
    std::vector<std::wstring> mTagVector; // upper-cased
    bool mActiveListValid = false;
    std::list<ActiveFontLayer> mActiveLayerList;
    double mScale = 1.0;

private:
    // A string laid out at (0, 0) in one colour: its glyphs in drawing order, its glyph
    // rectangles in the text's order and the pen's advance.
    struct LaidGlyph {
        Image* image;
        int x;
        int y;
        Rect source;
        int drawMode;
        Color color;
    };
    struct LaidString {
        Color color;
        std::vector<LaidGlyph> glyphs;
        std::vector<Rect> rects;
        int width = 0;
    };

    // The width of the text, glyph by glyph with kerning.
    int MeasureString(const std::wstring& text);
    // Drops the widths and layouts kept for other layers.
    void CheckKeptLayouts();
    // Guards the kept widths and layouts of every font: text may be measured and drawn from more
    // than one thread.
    static std::mutex& KeptLock();
    LaidString LayOut(const std::wstring& text, const Color& color);
    const LaidString& LaidOut(const std::wstring& text, const Color& color);

    // Widths measured and strings laid out for the layers chosen at this point size, scale and
    // tags; dropped when any of them changes or the layers are to be chosen again.
    std::unordered_map<std::wstring, int> mWidths;
    std::unordered_map<std::wstring, std::vector<LaidString>> mLaidStrings;
    int mKeptPointSize = 0;
    double mKeptScale = 1.0;
    std::vector<std::wstring> mKeptTags;
};

} // namespace Engine
