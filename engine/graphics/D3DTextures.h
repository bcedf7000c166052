#pragma once

// The textures of images drawn through the 3-D device: the device's limits, how an image is cut
// into texture pieces, and the conversion of pixels into and out of the texture formats.

#include "platform/Direct3D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class MemoryImage;

// Texture format codes (bits of the supported-formats mask).
enum TextureFormatCode {
    kTextureNone = 0,
    kTextureA8R8G8B8 = 1,
    kTextureA4R4G4B4 = 2,
    kTextureR5G6B5 = 4,
    kTexturePalette8 = 8,
};

// Image flags that steer the textures (kept in MemoryImage::mD3DFlags).
enum TextureFlags : uint32_t {
    kTextureFlagPowerOfTwo = 1, // round pieces up to powers of two ("minsubdivide")
    kTextureFlag64 = 2, // 64 x 64 textures
    kTextureFlagPreferA4R4G4B4 = 4, // "a4r4g4b4"
    kTextureFlagNoR5G6B5 = 8, // "a8r8g8b8"
};

// The limits of the device in use: one set for the program.
struct D3DDeviceLimits {
    int mMaxTextureWidth = 64;
    int mMaxTextureHeight = 64;
    int mMinTextureWidth = 64;
    int mMinTextureHeight = 64;
    int mMaxTextureAspectRatio = 1; // the larger side over the smaller may not exceed it
    uint32_t mSupportedFormats = 0; // TextureFormatCode bits
    bool mLinearFilter = false; // the filter set on the device now
    bool mRenderTargetFailed = false; // setting the render target failed (read at shutdown)
};
extern D3DDeviceLimits gD3DDeviceLimits;

// The code of an enumerated device format: one of the four only when it matches exactly.
int TextureFormatCodeOf(const platform::dd::PixelFormat& format);
// A texture-format enumeration callback: adds the format's code to the uint32_t mask `context`.
platform::dd::Result AddTextureFormatCode(platform::dd::PixelFormat* format, void* context);

// Releases a counted object and clears the pointer (nothing for null).
template <typename T>
void ReleaseReference(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}
platform::dd::PixelFormat PixelFormatOfCode(int code);
int BytesPerTexel(int code);

// The texture size for an image area of width x height (both changed in place).
void RoundTextureSize(int& width, int& height, bool forcePowerOfTwo, bool limit, uint32_t flags);

struct TexturePiece {
    platform::dd::Surface* mTexture = nullptr; // owned reference
    int mWidth = 0; // texture size
    int mHeight = 0;
};

class ImageTextures {
public:
    std::vector<TexturePiece> mPieces; // row-major
    platform::dd::Palette* mPalette = nullptr; // shared by the pieces of a palettised image
    int mWidth = 0; // the image's size when built
    int mHeight = 0;
    int mColumns = 0;
    int mRows = 0;
    int mPieceWidth = 64; // the grid step
    int mPieceHeight = 64;
    int mBitsGeneration = 0;
    size_t mTextureBytes = 0;
    float mMaxU = 0; // the image's extent in pieces
    float mMaxV = 0;
    int mFormat = kTextureNone; // 0: not built, or building failed
    uint32_t mFlags = 0;
    bool mDropBitsAfterUpload = false;

    ImageTextures() = default;
    ~ImageTextures();
    ImageTextures(const ImageTextures&) = delete;
    ImageTextures& operator=(const ImageTextures&) = delete;

    void ComputePieces(int width, int height, uint32_t flags);
    // Makes the textures hold the image's pixels; failed calls are reported through `checker`.
    void Build(MemoryImage* image, platform::dd::Device3D* device, platform::dd::DirectDraw* directDraw,
        class D3DInterface* checker = nullptr);
    // The piece that holds image point (x, y), and the part of a width x height rectangle there
    // that it covers (width and height changed in place), with its texture rectangle.
    platform::dd::Surface* GetPieceAt(
        int x, int y, int& width, int& height, float& u1, float& v1, float& u2, float& v2);
    // Releases every texture and the palette.
    void ReleaseTextures();
};

platform::dd::Surface* CreateTextureSurface(
    platform::dd::Device3D* device, platform::dd::DirectDraw* directDraw, int width, int height, int format);
// Copies the image part at (x, y) into the texture, repeating its last column and row once.
bool UploadTexturePiece(MemoryImage* image, int y, platform::dd::Surface* texture, int x, int textureWidth,
    int textureHeight, int format, class D3DInterface* checker);

// One row of texels of a format back into 0xAARRGGBB pixels (the palette, 256 entries, for code 8).
void TexelsToPixels(
    const uint8_t* texels, uint32_t* pixels, int count, int format, const platform::dd::PaletteEntry* palette);

} // namespace Engine
