/*
 * Cuts a MemoryImage into a row-major grid of Direct3D textures, converts its pixels into a
 * texture format the device supports, and maps image points back to pieces. Build drives the work:
 * it picks a format, has ComputePieces lay out a new grid when the size, format or flags changed,
 * then creates and fills a surface for each piece; otherwise it refills the textures it holds.
 * GetPieceAt relies on the grid left by an earlier Build. Sizes and formats follow the shared
 * gD3DDeviceLimits, in which Build also clears the palette bit when a palette cannot be created.
 */
#include "engine/graphics/D3DTextures.h"

#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/MemoryImage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Engine {

using namespace platform::dd;

// With the default values every limited request to RoundTextureSize comes out as 64 x 64, so the
// real limits have to be in place before a grid is laid out.
D3DDeviceLimits gD3DDeviceLimits;

namespace {

constexpr int kCodes[] = {kTextureA8R8G8B8, kTextureA4R4G4B4, kTextureR5G6B5, kTexturePalette8};

constexpr TextureFormatBits LayerFormat(int code)
{
    switch (code) {
    case kTextureA8R8G8B8:
        return platform::dd::kTextureFormatA8R8G8B8;
    case kTextureA4R4G4B4:
        return platform::dd::kTextureFormatA4R4G4B4;
    case kTextureR5G6B5:
        return platform::dd::kTextureFormatR5G6B5;
    // Any code not named above, kTextureNone included, ends up as the palette format, while
    // BytesPerTexel gives 0 for such a code.
    default:
        return platform::dd::kTextureFormatP8;
    }
}

// For i in 0..1023: the smallest power of two c >= max(i, 1) when it wastes at most 64, else the
// largest power of two below c that leaves a remainder under 64 or a power of two.
const std::array<int, 1024>& SizeTable()
{
    static const std::array<int, 1024> table = [] {
        std::array<int, 1024> t{};
        for (int i = 0; i < 1024; ++i) {
            int c = 1;
            while (c < std::max(i, 1))
                c *= 2;
            // A small waste is accepted: 200 becomes 256, as only 56 texels go unused. For 0 the
            // answer is 1, so a size from this table can be divided by.
            if (c - i <= 64) {
                t[i] = c;
                continue;
            }
            int d = c / 2;
            // For 400, 256 leaves 144, which is neither small nor a power of two, so 128 is tried
            // and leaves 16: the answer is 128. For 640, 512 leaves 128, a power of two that fills
            // its own texture exactly. The loop ends at 64 at the latest, because a remainder of
            // 64 is always under 64.
            while (i % d >= 64 && (i % d & (i % d - 1)) != 0)
                d /= 2;
            t[i] = d;
        }
        return t;
    }();
    return table;
}

int PowerOfTwoAtLeast(int side)
{
    int p = 1;
    while (p < side)
        p *= 2;
    return p;
}

// The image's pixel at (x, y) as 0xAARRGGBB, through its palette when it has one.
const uint32_t* SourceRow(MemoryImage* image, int y, std::vector<uint32_t>& scratch)
{
    if (!image->mColorIndices)
        return image->mBits + static_cast<size_t>(y) * image->mWidth;
    // The returned pointer leads into this scratch row, so it holds only until the next call with
    // the same vector; without a palette it leads straight into the image's bits.
    scratch.resize(static_cast<size_t>(image->mWidth));
    const uint8_t* indices = image->mColorIndices + static_cast<size_t>(y) * image->mWidth;
    for (int x = 0; x < image->mWidth; ++x)
        scratch[static_cast<size_t>(x)] = image->mColorTable[indices[x]];
    return scratch.data();
}

// One row of image pixels (starting at column x of row y) into texels of the format.
void PixelsToTexels(
    MemoryImage* image, int x, int y, int count, uint8_t* out, int format, std::vector<uint32_t>& scratch)
{
    // Indices are copied untranslated, which requires mColorIndices; the colours come from the
    // palette attached to the texture.
    if (format == kTexturePalette8) {
        std::memcpy(out, image->mColorIndices + static_cast<size_t>(y) * image->mWidth + x, static_cast<size_t>(count));
        return;
    }
    const uint32_t* row = SourceRow(image, y, scratch) + x;
    if (format == kTextureA8R8G8B8) {
        std::memcpy(out, row, static_cast<size_t>(count) * 4);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint32_t p = row[i];
        uint16_t t;
        // Each channel keeps its top bits, without rounding: 0xFF8040C0 becomes 0xF84C here and
        // 0x8218 as R5G6B5, where the alpha is lost.
        if (format == kTextureA4R4G4B4)
            t = static_cast<uint16_t>((p >> 16 & 0xF000) | (p >> 12 & 0x0F00) | (p >> 8 & 0x00F0) | (p >> 4 & 0x000F));
        else
            t = static_cast<uint16_t>((p >> 8 & 0xF800) | (p >> 5 & 0x07E0) | (p >> 3 & 0x001F));
        std::memcpy(out + i * 2, &t, 2);
    }
}

} // namespace

int TextureFormatCodeOf(const PixelFormat& format)
{
    // A format that matches none of the four gives 0, which leaves the mask in
    // AddTextureFormatCode unchanged.
    for (int code : kCodes)
        if (PixelFormatOfCode(code) == format)
            return code;
    return kTextureNone;
}

// Bits are only added, so the caller clears the mask before the enumeration starts. D3DENUMRET_OK
// asks for the next format.
Result AddTextureFormatCode(PixelFormat* format, void* context)
{
    *static_cast<uint32_t*>(context) |= static_cast<uint32_t>(TextureFormatCodeOf(*format));
    return D3DENUMRET_OK;
}

PixelFormat PixelFormatOfCode(int code) { return TextureFormat(LayerFormat(code)); }

int BytesPerTexel(int code)
{
    switch (code) {
    case kTextureA8R8G8B8:
        return 4;
    case kTextureA4R4G4B4:
    case kTextureR5G6B5:
        return 2;
    case kTexturePalette8:
        return 1;
    default:
        return 0;
    }
}

// The 64 x 64 flag wins over everything, even over limit being false; without limit the size is
// otherwise left as it came. With limit, each side is rounded on its own, clamped to the device's
// range, and then the shorter side is raised to meet the aspect ratio.
void RoundTextureSize(int& width, int& height, bool forcePowerOfTwo, bool limit, uint32_t flags)
{
    if (flags & kTextureFlag64) {
        width = height = 64;
        return;
    }
    if (!limit)
        return;
    const D3DDeviceLimits& l = gD3DDeviceLimits;
    auto round = [&](int side, int maximum) {
        if (side >= maximum)
            return maximum;
        // Rounding up gives one texture that covers the side; the table may answer with less than
        // the side, and the caller then covers the rest with further pieces.
        if (forcePowerOfTwo || (flags & kTextureFlagPowerOfTwo))
            return PowerOfTwoAtLeast(side);
        return SizeTable()[static_cast<size_t>(std::max(side, 0))];
    };
    width = std::max(round(width, l.mMaxTextureWidth), l.mMinTextureWidth);
    height = std::max(round(height, l.mMaxTextureHeight), l.mMinTextureHeight);
    // Only the shorter side grows, so the image part still fits: with a ratio of 4, 256 x 32
    // becomes 256 x 64. The 64-bit type keeps the product from overflowing.
    const int64_t aspect = l.mMaxTextureAspectRatio;
    if (height < width)
        while (width > aspect * height)
            height *= 2;
    else if (width < height)
        while (height > aspect * width)
            width *= 2;
}

ImageTextures::~ImageTextures() { ReleaseTextures(); }

void ImageTextures::ReleaseTextures()
{
    // Pointers are cleared as they are released, so a repeated call, such as the destructor's
    // after an explicit one, releases nothing twice.
    for (TexturePiece& piece : mPieces)
        if (piece.mTexture) {
            piece.mTexture->Release();
            piece.mTexture = nullptr;
        }
    if (mPalette) {
        mPalette->Release();
        mPalette = nullptr;
    }
    mTextureBytes = 0;
}

// Finds four texture sizes: the inner pieces, the last column, the last row and their shared
// corner. For a 300 x 200 image with sides limited to 1..256 and a ratio of 8, the step is 256 x
// 256; the 44 columns left over get a texture 64 wide, giving 2 columns, 1 row and mMaxU = 300 /
// 256 = 1.171875.
void ImageTextures::ComputePieces(int width, int height, uint32_t flags)
{
    int pw = width, ph = height;
    RoundTextureSize(pw, ph, false, true, flags);
    int rw = width % pw, rh = ph;
    // Edge remainders are forced up to a power of two, never split again, so that one texture
    // closes the row. A remainder of 0 means the last column is a full piece.
    if (rw > 0)
        RoundTextureSize(rw, rh, true, true, flags);
    else
        rw = pw;
    int bw = pw, bh = height % ph;
    if (bh > 0)
        RoundTextureSize(bw, bh, true, true, flags);
    else
        bh = ph;
    int cw = rw, ch = bh;
    RoundTextureSize(cw, ch, true, true, flags);

    mPieceWidth = pw;
    mPieceHeight = ph;
    mColumns = (width + pw - 1) / pw;
    mRows = (height + ph - 1) / ph;
    mPieces.assign(static_cast<size_t>(mColumns) * mRows, TexturePiece{nullptr, pw, ph});
    // The order matters: the last row overwrites the last column where they meet, and the corner
    // is written last. In a grid of one row or one column the later writes replace the earlier
    // ones.
    for (int row = 0; row < mRows; ++row)
        mPieces[static_cast<size_t>(row * mColumns + mColumns - 1)] = TexturePiece{nullptr, rw, rh};
    for (int column = 0; column < mColumns; ++column)
        mPieces[static_cast<size_t>((mRows - 1) * mColumns + column)] = TexturePiece{nullptr, bw, bh};
    if (!mPieces.empty())
        mPieces.back() = TexturePiece{nullptr, cw, ch};
    mMaxU = static_cast<float>(width) / static_cast<float>(pw);
    mMaxV = static_cast<float>(height) / static_cast<float>(ph);
}

void ImageTextures::Build(MemoryImage* image, Device3D* device, DirectDraw* directDraw, D3DInterface* checker)
{
    image->FreeDerivedData();
    // The alpha flags must be current before the format is chosen, since R5G6B5 is only open to
    // images without transparency or alpha.
    image->UpdateAlphaFlags();
    D3DDeviceLimits& limits = gD3DDeviceLimits;

    int format = kTextureA8R8G8B8;
    if (!image->mHasTrans && !image->mHasAlpha && (limits.mSupportedFormats & kTextureR5G6B5)
        && !(image->mD3DFlags & kTextureFlagNoR5G6B5))
        format = kTextureR5G6B5;

    Palette* palette = nullptr; // one reference owned here
    if (image->mColorIndices && image->mColorTable && (limits.mSupportedFormats & kTexturePalette8)) {
        PaletteEntry entries[256];
        for (int i = 0; i < 256; ++i) {
            const uint32_t c = image->mColorTable[i];
            // The alpha byte travels in peFlags, which DDPCAPS_ALPHA makes meaningful;
            // TexelsToPixels reads it back from there.
            entries[i] = PaletteEntry{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24)};
        }
        if (mPalette && mFormat == kTexturePalette8) {
            // Kept textures hold this palette: new colours reach them through its entries.
            mPalette->SetEntries(0, 0, 256, entries);
            // The extra reference keeps the palette alive if ReleaseTextures below gives up the
            // held one because the size or flags changed.
            mPalette->AddRef();
            palette = mPalette;
        } else if (Failed(directDraw->CreatePalette(
                       DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, entries, &palette, nullptr))) {
            palette = nullptr;
            // Clearing the bit in the shared limits stops later builds from trying palettes again;
            // this image goes on with the format chosen above.
            limits.mSupportedFormats &= ~static_cast<uint32_t>(kTexturePalette8);
        }
        if (palette)
            format = kTexturePalette8;
    }

    if (format == kTextureA8R8G8B8) {
        const bool a4 = (limits.mSupportedFormats & kTextureA4R4G4B4) != 0;
        const bool a8 = (limits.mSupportedFormats & kTextureA8R8G8B8) != 0;
        // The image's preference takes A4R4G4B4 if the device has it; without the preference it is
        // used only when A8R8G8B8 is missing.
        if ((image->mD3DFlags & kTextureFlagPreferA4R4G4B4) ? (a4 || !a8) : !a8)
            format = kTextureA4R4G4B4;
    }

    bool creating = false;
    // A failed build leaves mFormat at kTextureNone, which never equals a chosen format, so the
    // next call starts over here.
    if (mWidth != image->mWidth || mHeight != image->mHeight || mFormat != format || mFlags != image->mD3DFlags
        || mPieces.empty()) {
        ReleaseTextures();
        mFormat = format;
        mFlags = image->mD3DFlags;
        ComputePieces(image->mWidth, image->mHeight, mFlags);
        creating = true;
    }

    // Hands the local reference to mPalette. This follows ReleaseTextures, which sets
    // mTextureBytes to 0 and would wipe out the 1024 bytes counted for 256 entries of 4 bytes.
    if (mPalette != palette) {
        if (mPalette)
            mPalette->Release();
        mPalette = palette;
        if (palette)
            mTextureBytes += 1024;
    } else if (palette) {
        palette->Release(); // the held palette, updated in place
    }

    const int bytes = BytesPerTexel(mFormat);
    size_t index = 0;
    // Visits the pieces in the row-major order ComputePieces stored them in, so index runs along
    // with x and y.
    for (int y = 0; y < image->mHeight; y += mPieceHeight)
        for (int x = 0; x < image->mWidth; x += mPieceWidth, ++index) {
            TexturePiece& piece = mPieces[index];
            if (creating) {
                piece.mTexture = CreateTextureSurface(device, directDraw, piece.mWidth, piece.mHeight, mFormat);
                if (!piece.mTexture) {
                    mFormat = kTextureNone;
                    return;
                }
                if (mPalette)
                    piece.mTexture->SetPalette(mPalette);
                mTextureBytes += static_cast<size_t>(piece.mWidth) * piece.mHeight * bytes;
            }
            UploadTexturePiece(image, y, piece.mTexture, x, piece.mWidth, piece.mHeight, mFormat, checker);
        }

    // Reached only when every texture exists; the size and generation therefore describe a
    // completed grid.
    mWidth = image->mWidth;
    mHeight = image->mHeight;
    mBitsGeneration = image->mBitsChangedCount;
}

// The point must lie inside the image, as the index is not checked. In the 300-wide example, x =
// 270 with width 100 falls at column 14 of the 64-wide edge texture: width shrinks to 50, u1 is 14
// / 64 and u2 is 1. A caller covers a larger rectangle by moving on by the returned size.
Surface* ImageTextures::GetPieceAt(int x, int y, int& width, int& height, float& u1, float& v1, float& u2, float& v2)
{
    TexturePiece& piece = mPieces[static_cast<size_t>(x / mPieceWidth + (y / mPieceHeight) * mColumns)];
    const int px = x % mPieceWidth, py = y % mPieceHeight;
    const int right = std::min(px + width, piece.mWidth), bottom = std::min(py + height, piece.mHeight);
    width = right - px;
    height = bottom - py;
    const float tw = static_cast<float>(piece.mWidth), th = static_cast<float>(piece.mHeight);
    u1 = static_cast<float>(px) / tw;
    v1 = static_cast<float>(py) / th;
    u2 = static_cast<float>(right) / tw;
    v2 = static_cast<float>(bottom) / th;
    return piece.mTexture;
}

Surface* CreateTextureSurface(Device3D* device, DirectDraw* directDraw, int width, int height, int format)
{
    // The texture is unbound from stage 0 before a new one is made; if that fails, no surface is
    // created. The caller owns the reference returned.
    if (Failed(device->SetTexture(0, nullptr)))
        return nullptr;
    SurfaceDesc2 desc;
    desc.dwSize = 124;
    // DirectDraw reads only the fields named in these flags.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<uint32_t>(width);
    desc.dwHeight = static_cast<uint32_t>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    desc.ddpfPixelFormat = PixelFormatOfCode(format);
    Surface* texture = nullptr;
    if (Failed(directDraw->CreateSurface(&desc, &texture, nullptr)))
        return nullptr;
    return texture;
}

bool UploadTexturePiece(MemoryImage* image, int y, Surface* texture, int x, int textureWidth, int textureHeight,
    int format, D3DInterface* checker)
{
    SurfaceDesc2 desc;
    desc.dwSize = 124;
    const Result locked = texture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
    // CheckDXError returning true counts as failure, just as Failed does.
    if (checker ? checker->CheckDXError(locked, "Lock Texture") : Failed(locked))
        return false;
    const int bytes = BytesPerTexel(format);
    const int width = std::min(textureWidth, image->mWidth - x);
    const int height = std::min(textureHeight, image->mHeight - y);
    uint8_t* rows = static_cast<uint8_t*>(desc.lpSurface);
    std::vector<uint32_t> scratch;
    for (int row = 0; row < height; ++row) {
        uint8_t* out = rows + static_cast<size_t>(row) * desc.lPitch;
        PixelsToTexels(image, x, y + row, width, out, format, scratch);
        // Bilinear filtering at the image's edge also reads the neighbouring texel; a copy of the
        // last one keeps stale memory from bleeding in.
        if (width < textureWidth)
            std::memcpy(out + static_cast<size_t>(width) * bytes, out + static_cast<size_t>(width - 1) * bytes,
                static_cast<size_t>(bytes));
    }
    // Copies the whole pitch, so the repeated last column comes along and the corner texel is
    // filled too.
    if (height < textureHeight && height > 0)
        std::memcpy(rows + static_cast<size_t>(height) * desc.lPitch,
            rows + static_cast<size_t>(height - 1) * desc.lPitch, static_cast<size_t>(desc.lPitch));
    const Result unlocked = texture->Unlock(nullptr);
    return !(checker ? checker->CheckDXError(unlocked, "Texture Unlock") : Failed(unlocked));
}

void TexelsToPixels(const uint8_t* texels, uint32_t* pixels, int count, int format, const PaletteEntry* palette)
{
    for (int i = 0; i < count; ++i) {
        uint32_t p = 0;
        switch (format) {
        case kTextureA8R8G8B8:
            std::memcpy(&p, texels + i * 4, 4);
            break;
        case kTextureA4R4G4B4: {
            uint16_t t;
            std::memcpy(&t, texels + i * 2, 2);
            // Alpha is widened to the full range, so clear texels stay clear and opaque ones
            // opaque; the colours keep their four bits at the top.
            p = static_cast<uint32_t>(t >> 12) * 17u << 24 | (t & 0x0F00u) << 12 | (t & 0x00F0u) << 8
                | (t & 0x000Fu) << 4;
            break;
        }
        case kTextureR5G6B5: {
            uint16_t t;
            std::memcpy(&t, texels + i * 2, 2);
            // Low bits stay zero rather than being widened: 0xFFFF reads back as 0xFFF8FCF8.
            p = 0xFF000000u | (t & 0xF800u) << 8 | (t & 0x07E0u) << 5 | (t & 0x001Fu) << 3;
            break;
        }
        default: {
            const PaletteEntry& e = palette[texels[i]];
            p = uint32_t(e.peFlags) << 24 | uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
        }
        }
        pixels[i] = p;
    }
}

} // namespace Engine
