// Uncompressed 32-bit true-colour TGA files.
#include "engine/resources/ImageLib.h"

#include <cstring>

namespace ImageLib {

namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kTrueColorType = 2;
constexpr uint8_t kTopToBottomBit = 0x20;

// Low byte first: the bytes 0x2C 0x01 give 0x012C, or 300.
unsigned Read16(const uint8_t* p) { return p[0] | (p[1] << 8); }

} // namespace

Image* ReadTGAImage(const uint8_t* data, size_t size)
{
    if (data == nullptr || size < kHeaderSize)
        return nullptr;
    const uint8_t idLength = data[0];
    const uint8_t colorMapType = data[1];
    const uint8_t imageType = data[2];
    const unsigned colorMapLength = Read16(data + 5);
    const uint8_t colorMapEntryBits = data[7];
    const int width = static_cast<int>(Read16(data + 12));
    const int height = static_cast<int>(Read16(data + 14));
    const uint8_t bitsPerPixel = data[16];
    const uint8_t descriptor = data[17];
    if (bitsPerPixel != 32 || imageType != kTrueColorType || !IsAcceptableSize(width, height))
        return nullptr;

    // The pixels follow the image-ID field and the colour map, if any.
    size_t offset = kHeaderSize + idLength;
    // Entry bits round up to whole bytes: 256 entries of 15 bits take 2 bytes each, so 512 are
    // skipped.
    if (colorMapType != 0)
        offset += static_cast<size_t>(colorMapLength) * ((colorMapEntryBits + 7u) / 8u);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // The offset is tested first because the unsigned subtraction would wrap; dividing the
    // remaining bytes by the row size avoids a product that could overflow. Bytes after the last
    // row are accepted.
    if (offset > size || (size - offset) / rowBytes < static_cast<size_t>(height))
        return nullptr;

    // Allocated after the last check, so no early return has an image to release.
    Image* image = new Image(width, height, false);
    const bool topDown = (descriptor & kTopToBottomBit) != 0;
    for (int row = 0; row < height; ++row) {
        const uint8_t* src = data + offset + static_cast<size_t>(row) * rowBytes;
        // Without the top-down bit the file's first row is the bottom one: at height 4, row 0 goes
        // to row 3.
        const int destRow = topDown ? row : height - 1 - row;
        uint32_t* dest = image->mBits + static_cast<size_t>(destRow) * static_cast<size_t>(width);
        // Shifts make the result independent of the host's byte order: 10 20 30 FF (hex) becomes
        // 0xFF302010, alpha on top.
        for (int x = 0; x < width; ++x, src += 4)
            dest[x] = static_cast<uint32_t>(src[0]) | (static_cast<uint32_t>(src[1]) << 8)
                | (static_cast<uint32_t>(src[2]) << 16) | (static_cast<uint32_t>(src[3]) << 24);
    }
    return image;
}

} // namespace ImageLib
