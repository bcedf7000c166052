/*
 * Loads a bitmap font's settings and layers, either from a command description or from the older
 * pairing of an image with a text of advances. Load records the application and file name, then
 * runs the inherited parser, which passes commands to HandleCommand; that in turn finds and adds
 * layers through GetLayer and AddLayer. Layers live in a list and are found by upper-cased name
 * through a map of pointers into it. Success by either route sets mInitialized, after which both
 * loaders refuse to run.
 */
#include "engine/resources/FontData.h"

#include "engine/graphics/Image.h"
#include "engine/resources/PakInterface.h"
#include "engine/resources/ResourceHost.h"
#include "engine/toolbox/TextHelpers.h"
#include "platform/CodePage.h"

#include <cctype>
#include <numeric>
#include <sstream>

namespace Engine {

namespace {

constexpr size_t kMaxReportedChars = 255;

std::string ToCodePage(const std::wstring& text)
{
    std::string narrow = platform::WideToCp1251(text);
    if (narrow.size() > kMaxReportedChars)
        narrow.resize(kMaxReportedChars);
    return narrow;
}

} // namespace

// Starts as the identity map, so MapChar returns a character unchanged until a command or
// LoadOldFormat redirects it.
FontData::FontData() { std::iota(std::begin(mCharMap), std::end(mCharMap), 0); }

FontData::~FontData()
{
    for (auto& entry : mDefineMap)
        delete entry.second;
    mDefineMap.clear();
}

bool FontData::Load(ResourceHost* app, const std::string& fileName)
{
    if (mInitialized)
        return false;
    mApp = app;
    mCurrentLine.clear();
    // The header and source name must be set before parsing: ReportError prefixes the one, and
    // relative image paths resolve against the other.
    mFontErrorHeader = "Font Descriptor Error in " + fileName + "\r\n";
    mSourceFile = fileName;
    mInitialized = ParseFile(fileName);
    return true;
}

bool FontData::ReportError(const std::wstring& text)
{
    // The result is false on both paths, so a caller can report and fail in one return; without an
    // application nothing is shown.
    if (mApp == nullptr)
        return false;
    std::string message = mFontErrorHeader + ToCodePage(text);
    if (mCurrentLineNum > 0)
        message += " on Line " + std::to_string(mCurrentLineNum) + ":\r\n\r\n" + ToCodePage(mCurrentLine);
    mApp->HostShowError(message);
    return false;
}

bool FontData::GetLayer(const DataElement& value, FontLayer** layer)
{
    if (value.mIsList)
        return false;
    auto found = mFontLayerMap.find(ToUpperW(static_cast<const SingleDataElementW&>(value).mText));
    if (found == mFontLayerMap.end())
        return ReportError(L"Undefined Layer");
    *layer = found->second;
    return true;
}

FontLayer* FontData::AddLayer(const std::wstring& name, const FontLayer* copyOf)
{
    if (copyOf != nullptr)
        mFontLayerList.emplace_back(*copyOf);
    else
        mFontLayerList.emplace_back(this);
    // List nodes never move, so this pointer stays good as later layers are added.
    FontLayer* layer = &mFontLayerList.back();
    if (!mFontLayerMap.emplace(ToUpperW(name), layer).second) {
        ReportError(L"Layer Already Exists");
        return nullptr;
    }
    return layer;
}

bool FontData::LoadOldFormat(Image* image, const std::string& fileName)
{
    if (mInitialized)
        return false;
    mFontLayerList.emplace_back(this);
    FontLayer* layer = &mFontLayerList.back();
    if (!mFontLayerMap.emplace(std::wstring(), layer).second) {
        delete image;
        return false;
    }
    layer->mImage.SetUnshared(image);
    const int imageHeight = image != nullptr ? image->mHeight : 0;
    layer->mDefaultHeight = imageHeight;
    layer->mAscent = imageHeight;

    // Through the file layer, so a font packed in an archive finds its metrics there too.
    PakFileHandle* file = PakOpen(fileName.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::string text;
    char chunk[4096];
    for (size_t got; (got = PakRead(chunk, 1, sizeof(chunk), file)) > 0;)
        text.append(chunk, got);
    PakClose(file);
    std::istringstream in(text);
    mSourceFile = fileName;
    int spaceAdvance = 0;
    int ascent = 0;
    // The first number is the space's advance, since the character reads below skip blanks; the
    // second, if present, replaces the ascent taken from the image height.
    if (in >> spaceAdvance) {
        layer->GetOrCreateChar(L' ')->mWidth = spaceAdvance;
        if (in >> ascent)
            layer->mAscent = ascent;
    }
    int x = 0;
    char c = 0;
    int advance = 0;
    while (in && (in >> c) && (in >> advance)) {
        // Glyphs lie side by side in the image: "A 10 B 12" puts A at x 0, 10 wide, and B at x 10,
        // 12 wide.
        CharData* entry = layer->GetOrCreateChar(static_cast<wchar_t>(static_cast<unsigned char>(c)));
        entry->mImageRect = Rect(x, 0, advance, imageHeight);
        entry->mWidth = advance;
        x += advance;
    }
    // Letters of one case missing from the image are drawn as those of the other case.
    for (int upper = 'A'; upper <= 'Z'; ++upper) {
        const int lower = upper - 'A' + 'a';
        const CharData* u = layer->FindChar(static_cast<wchar_t>(upper));
        const CharData* l = layer->FindChar(static_cast<wchar_t>(lower));
        const int uw = u ? u->mWidth : 0, lw = l ? l->mWidth : 0;
        // With a width only for 'a', 'A' maps to 'a'; when both or neither have one, the map is
        // left alone.
        if (uw == 0 && lw != 0)
            mCharMap[upper] = static_cast<uint8_t>(lower);
        else if (lw == 0 && uw != 0)
            mCharMap[lower] = static_cast<uint8_t>(upper);
    }
    mInitialized = true;
    return true;
}

} // namespace Engine
