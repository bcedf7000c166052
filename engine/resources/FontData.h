#pragma once
// The parsed form of one bitmap-font description: named layers and font-wide settings. Shared by
// an image font and all its copies (reference counted).
#include "engine/graphics/SharedImage.h"
#include "engine/resources/DescParser.h"
#include "engine/resources/FontLayer.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>

namespace Engine {

class ResourceHost;
class Image;

class FontData : public DescParserW {
public:
    FontData();
    ~FontData() override;

    // Reads the description; false only when already loaded (mInitialized tells the outcome).
    bool Load(ResourceHost* app, const std::string& fileName);
    // The older one-layer format: `image` (owned from now on) and a text file of advances.
    bool LoadOldFormat(Image* image, const std::string& fileName);

    // Shows the error with the file name, the line and the command through the application.
    bool ReportError(const std::wstring& text) override;
    bool HandleCommand(ListDataElement& command) override;
    // The layer a single value names (upper-cased); "Undefined Layer" when none.
    bool GetLayer(const DataElement& value, FontLayer** layer);

    bool mInitialized = false;
    int mRefCount = 0;
    ResourceHost* mApp = nullptr;
    int mDefaultPointSize = 0;
    uint8_t mCharMap[256];
    std::map<std::string, SharedImageHandle> mImageMap;
    std::list<FontLayer> mFontLayerList;
    std::map<std::wstring, FontLayer*> mFontLayerMap;
    std::string mSourceFile;
    std::string mFontErrorHeader;

    // Maps a character through the character map (characters below 256 only).
    wchar_t MapChar(wchar_t c) const
    {
        const auto code = static_cast<uint16_t>(c);
        return code < 256 ? static_cast<wchar_t>(mCharMap[code]) : c;
    }

private:
    FontLayer* AddLayer(const std::wstring& name, const FontLayer* copyOf);
};

// A font's measures come to whole pixels by truncation toward zero.
inline int TruncToPixels(double value) { return static_cast<int>(value); }

} // namespace Engine
