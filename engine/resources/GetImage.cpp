// Finding an image file by its extensions and merging its separate alpha image.
#include "engine/resources/ImageFileBytes.h"
#include "engine/resources/ImageLib.h"
#include "engine/resources/PakInterface.h"
#include "platform/Paths.h"

#include <algorithm>
#include <vector>

namespace ImageLib {

namespace {

using Reader = Image* (*)(const uint8_t*, size_t);

struct Format {
    const char* extension;
    Reader read;
};

// The order in which a name without an extension is tried.
constexpr Format kFormats[] = {
    {".tga", ReadTGAImage},
    {".jpg", ReadJPEGImage},
    {".gif", ReadGIFImage},
    {".png", ReadPNGImage},
    {".j2k", ReadJPEG2000Image},
    {".jp2", ReadJPEG2000Image},
};

bool SameExtension(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (x != y)
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

size_t LastSeparator(const std::string& name)
{
    const size_t back = name.rfind('\\');
    const size_t slash = name.rfind('/');
    if (back == std::string::npos)
        return slash;
    if (slash == std::string::npos)
        return back;
    return std::max(back, slash);
}

Image* ReadFile(const std::string& name, Reader read)
{
    std::vector<unsigned char> bytes;
    if (!ReadImageFileBytes(name, bytes))
        return nullptr;
    return read(bytes.data(), bytes.size());
}

// Nothing can be read within the folder of `fileName`: no archive holds a name in it and the
// disk's cached listings show it missing. A picture is looked for in a language's own folder
// first, which most data lacks, under every extension and alpha name: this answers all of those
// tries at once instead of each with a look at the disk.
bool FolderMissing(const std::string& fileName)
{
    const size_t separator = LastSeparator(fileName);
    if (separator == std::string::npos || separator == 0)
        return false;
    const std::string folder = fileName.substr(0, separator);
    const PakInterface* pak = GetPakInterface();
    return (pak == nullptr || !pak->HoldsWithin(folder)) && platform::KnownMissing(folder);
}

Image* FindImage(const std::string& fileName, bool lookForAlpha);

} // namespace

Image* GetImage(const std::string& fileName, bool lookForAlpha)
{
    if (FolderMissing(fileName))
        return nullptr;
    return FindImage(fileName, lookForAlpha);
}

namespace {

Image* FindImage(const std::string& fileName, bool lookForAlpha)
{
    if (!gAutoLoadAlphaImage)
        lookForAlpha = false;

    const size_t dot = fileName.rfind('.');
    const size_t separator = LastSeparator(fileName);
    std::string extension;
    std::string base = fileName;
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
        extension = fileName.substr(dot);
        base = fileName.substr(0, dot);
    }

    Image* image = nullptr;
    for (const Format& format : kFormats) {
        if (!extension.empty() && !SameExtension(extension, format.extension))
            continue;
        image = ReadFile(base + format.extension, format.read);
        if (image != nullptr)
            break;
    }
    if (!lookForAlpha)
        return image;

    const size_t fileStart = separator == std::string::npos ? 0 : separator + 1;
    Image* alpha = FindImage(fileName.substr(0, fileStart) + "_" + fileName.substr(fileStart), false);
    if (alpha == nullptr)
        alpha = FindImage(fileName + "_", false);
    if (alpha == nullptr)
        return image;

    const size_t alphaCount = static_cast<size_t>(alpha->mWidth) * static_cast<size_t>(alpha->mHeight);
    if (image != nullptr) {
        if (image->mWidth == alpha->mWidth && image->mHeight == alpha->mHeight) {
            for (size_t i = 0; i < alphaCount; ++i)
                image->mBits[i] = (image->mBits[i] & 0x00FFFFFFu) | ((alpha->mBits[i] & 0xFFu) << 24);
        }
        delete alpha;
        return image;
    }
    const uint32_t compose = static_cast<uint32_t>(gAlphaComposeColor);
    for (size_t i = 0; i < alphaCount; ++i)
        alpha->mBits[i] = ((alpha->mBits[i] & 0xFFu) << 24) | compose;
    return alpha;
}

} // namespace

} // namespace ImageLib
