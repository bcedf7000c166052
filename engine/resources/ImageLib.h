#pragma once
// Image files: the readers that turn TGA, JPEG, GIF, PNG and JPEG-2000 files into 32-bit pixels,
// the lookup that finds a file by trying extensions and merges a separate alpha image, and the
// PNG and JPEG writers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ImageLib {

// Pixels are 0xAARRGGBB, rows top to bottom, width per row.
class Image {
public:
    Image() = default;
    // A width x height image of transparent black pixels; readers that write every pixel
    // themselves ask for the pixels uncleared.
    Image(int width, int height, bool cleared = true);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    uint32_t* GetBits() const { return mBits; }
    // Hands the pixels over (width x height words and one spare, so that a memory image can keep
    // them as they are, guard word included) and leaves the image without pixels; null when the
    // pixels were not made by the constructor.
    std::unique_ptr<uint32_t[]> TakeBits();

    int mWidth = 0;
    int mHeight = 0;
    uint32_t* mBits = nullptr; // owned (new[]); callers that lend pixels clear it before deleting
    uint32_t* mMadeBits = nullptr; // what the constructor made, with its spare word
};

// The largest side a reader accepts; larger images are refused before anything is allocated.
constexpr int kMaxImageSide = 16384;
// True when width x height is a size a reader may allocate.
bool IsAcceptableSize(long long width, long long height);

// Colour (0xRRGGBB) of an image made from an alpha file alone.
extern int gAlphaComposeColor;
// When false, GetImage never looks for alpha images.
extern bool gAutoLoadAlphaImage;
// Every decoded JPEG-2000 pixel is made opaque.
extern bool gIgnoreJPEG2000Alpha;

// Finds and decodes `fileName` (trying ".tga", ".jpg", ".gif", ".png", ".j2k", ".jp2" when it has
// no extension), merging the alpha image "_name" (or "name_") when asked. Null when nothing loads.
Image* GetImage(const std::string& fileName, bool lookForAlpha = true);

// Writers: true when the whole file was written (atomically, on the disk).
bool WriteJPEGImage(const std::string& fileName, const Image* image);
bool WritePNGImage(const std::string& fileName, const Image* image);

// The JPEG-2000 codec library, loaded by the application at start and freed at shutdown.
void LoadJPEG2000Codec();
void FreeJPEG2000Codec();
bool IsJPEG2000CodecLoaded();

// The readers, on the bytes of a whole file. Null for anything they cannot decode.
Image* ReadTGAImage(const uint8_t* data, size_t size);
Image* ReadGIFImage(const uint8_t* data, size_t size);
Image* ReadPNGImage(const uint8_t* data, size_t size);
Image* ReadJPEGImage(const uint8_t* data, size_t size);
Image* ReadJPEG2000Image(const uint8_t* data, size_t size);

// Encoders behind the writers: the file's bytes; false when encoding fails.
bool EncodePNGImage(const Image* image, std::string& bytes);
bool EncodeJPEGImage(const Image* image, std::string& bytes);

} // namespace ImageLib
