#pragma once
// Where the application reaches the image library: loading an image file, and writing PNG and
// JPEG files (screenshots and the image dump). The image library serves them; tests plug in
// recording doubles.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Pixels of a loaded image: width x height 0xAARRGGBB words, rows without gaps, in mPixels or,
// handed over from the decoder without a copy, in mOwnedPixels (with one spare word after them).
struct LoadedImagePixels {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;
    std::unique_ptr<uint32_t[]> mOwnedPixels;

    const uint32_t* Pixels() const { return mOwnedPixels ? mOwnedPixels.get() : mPixels.data(); }
    // Width x height pixels are there.
    bool IsWhole() const
    {
        return mWidth > 0 && mHeight > 0
            && (mOwnedPixels || mPixels.size() >= static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight));
    }
};

struct ImageFileFunctions {
    // Loads the file (trying the known extensions when the path has none, and a separate alpha
    // image when asked); false when it does not load.
    bool (*mLoad)(const std::string& path, bool lookForAlpha, LoadedImagePixels& out) = nullptr;
    bool (*mWritePNG)(const std::string& path, int width, int height, const uint32_t* pixels) = nullptr;
    bool (*mWriteJPEG)(const std::string& path, int width, int height, const uint32_t* pixels) = nullptr;
};

// The functions in use (process-wide).
ImageFileFunctions& ImageFiles();

bool LoadImageFile(const std::string& path, bool lookForAlpha, LoadedImagePixels& out);
bool WritePNGFile(const std::string& path, int width, int height, const uint32_t* pixels);
bool WriteJPEGFile(const std::string& path, int width, int height, const uint32_t* pixels);

} // namespace Engine
