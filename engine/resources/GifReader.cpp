// GIF87a and GIF89a files: the first image, LZW-decoded.
#include "engine/resources/ImageLib.h"

#include <algorithm>
#include <vector>

namespace ImageLib {

namespace {

// Codes are at most 12 bits wide, so there are 4096 of them, and tables of this size can be
// indexed by any code that is read.
constexpr int kMaxCodes = 4096;
// The first codes are one bit wider than the minimum size, so 11 is the largest that still starts
// within 12 bits.
constexpr int kMaxMinimumCodeSize = 11;

// A forward-only reader that never passes the end of the bytes.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : mData(data), mSize(size) { }
    bool AtEnd() const { return mPos >= mSize; }
    bool Byte(uint8_t& out)
    {
        if (mPos >= mSize)
            return false;
        out = mData[mPos++];
        return true;
    }
    bool Word(unsigned& out)
    {
        if (mSize - mPos < 2)
            return false;
        out = mData[mPos] | (mData[mPos + 1] << 8);
        mPos += 2;
        return true;
    }
    const uint8_t* Take(size_t count)
    {
        // Compares with what is left instead of adding to mPos, so a huge count cannot overflow.
        // The subtraction cannot wrap because mPos never passes mSize. A failed take leaves the
        // position where it was.
        if (mSize - mPos < count)
            return nullptr;
        const uint8_t* p = mData + mPos;
        mPos += count;
        return p;
    }
    // Reads a sequence of sub-blocks up to its empty block (or the end of the data), handing
    // each non-empty one to `each`.
    template <class Fn>
    void SubBlocks(Fn each)
    {
        uint8_t count = 0;
        while (Byte(count) && count != 0) {
            // A count larger than the rest of the data is cut down: 200 with 50 bytes left hands
            // over 50, and the next Byte then fails and ends the loop.
            size_t available = std::min<size_t>(count, mSize - mPos);
            each(mData + mPos, available);
            mPos += available;
        }
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

bool ReadColorTable(ByteReader& in, uint8_t flags, std::vector<uint32_t>& table)
{
    // The low three bits give 2 to 256 entries: 7 means 2 << 7 = 256 colours, or 768 bytes.
    const size_t entries = size_t{2} << (flags & 7);
    const uint8_t* rgb = in.Take(entries * 3);
    if (rgb == nullptr)
        return false;
    table.resize(entries);
    for (size_t i = 0; i < entries; ++i)
        table[i] = 0xFF000000u | (uint32_t{rgb[i * 3]} << 16) | (uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
    return true;
}

// The order in which decoded rows fill the image.
std::vector<int> RowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    // For a height of 10 the passes give rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9, so each
    // row appears exactly once.
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            rows.push_back(y);
    return rows;
}

// Places decoded palette indices into the image in row order.
class PixelSink {
public:
    // Keeps references to the image and the palette, so both must outlive the sink.
    PixelSink(Image& image, const std::vector<uint32_t>& palette, int transparent, bool interlaced)
        : mImage(image), mPalette(palette), mTransparent(transparent), mRows(RowOrder(image.mHeight, interlaced))
    {
    }
    bool Full() const { return mRow >= mRows.size(); }
    void Put(int index)
    {
        // One code can stand for more pixels than the image still has room for; the surplus is
        // dropped here, which keeps the write below inside mBits.
        if (Full())
            return;
        uint32_t pixel = 0; // outside the table, or transparent: transparent black
        if (index != mTransparent && static_cast<size_t>(index) < mPalette.size())
            pixel = mPalette[static_cast<size_t>(index)];
        mImage.mBits[static_cast<size_t>(mRows[mRow]) * static_cast<size_t>(mImage.mWidth) + mX] = pixel;
        if (++mX == mImage.mWidth) {
            mX = 0;
            ++mRow;
        }
    }

private:
    Image& mImage;
    const std::vector<uint32_t>& mPalette;
    int mTransparent;
    std::vector<int> mRows;
    size_t mRow = 0;
    int mX = 0;
};

// Each code from clear + 2 up stands for the string of its prefix code followed by one suffix
// index. Decoding stops at the end code, at an undefined code, when the codes run out or when the
// sink is full; pixels not reached stay as the image was created.
void DecodeLzw(int minimumCodeSize, const std::vector<uint8_t>& data, PixelSink& sink)
{
    // With a minimum size of 2 the plain indices are 0 to 3, clear is 4, end is 5, the first free
    // code is 6 and codes start 3 bits wide.
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    std::vector<uint16_t> prefix(kMaxCodes);
    std::vector<uint8_t> suffix(kMaxCodes);
    std::vector<uint8_t> first(kMaxCodes);
    std::vector<uint8_t> stack(kMaxCodes + 1);
    for (int i = 0; i < clear && i < kMaxCodes; ++i) {
        suffix[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        first[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    }
    int nextFree = clear + 2;
    int width = minimumCodeSize + 1;
    int previous = -1;
    uint8_t firstChar = 0;

    size_t bitPos = 0;
    const size_t totalBits = data.size() * 8;
    // Writes the string of `code` (defined below nextFree) to the sink.
    auto emit = [&](int code) {
        // The prefix chain runs from the last index of the string to its first, so the suffixes
        // are stacked and then written in reverse. Each prefix is smaller than the code it belongs
        // to, so the walk reaches a plain index.
        size_t depth = 0;
        while (code >= clear && depth < stack.size()) {
            stack[depth++] = suffix[static_cast<size_t>(code)];
            code = prefix[static_cast<size_t>(code)];
        }
        sink.Put(code);
        while (depth > 0)
            sink.Put(stack[--depth]);
    };

    // bitPos moves only when a whole code is left, so the subtraction cannot wrap; a shorter
    // remainder is ignored as padding.
    while (!sink.Full() && totalBits - bitPos >= static_cast<size_t>(width)) {
        int code = 0;
        // Codes are packed from the lowest bit up: at width 3 the byte 0x8C starts with code 4
        // (bits 100), then code 1 (bits 001), and its top two bits begin the next code.
        for (int b = 0; b < width; ++b, ++bitPos)
            code |= ((data[bitPos >> 3] >> (bitPos & 7)) & 1) << b;
        if (code > nextFree || code == end)
            return;
        // The tables need no wiping: with nextFree set back, a stale entry cannot be reached
        // before it is defined again.
        if (code == clear) {
            width = minimumCodeSize + 1;
            nextFree = clear + 2;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            if (code >= clear)
                return; // nothing is defined yet for such a code
            sink.Put(code);
            previous = code;
            firstChar = static_cast<uint8_t>(code);
            // With a minimum code size of 1 the first free code already needs the wider codes.
            if (nextFree >= (1 << width) && width < 12)
                ++width;
            continue;
        }
        if (nextFree >= kMaxCodes)
            return;
        // The code may be the very one about to be defined. After clear (4), the codes 1 and 6 at
        // minimum size 2 make 6 the string 1, 1, so three pixels of index 1 come out.
        if (code == nextFree) {
            firstChar = first[static_cast<size_t>(previous)];
        } else {
            firstChar = first[static_cast<size_t>(code)];
        }
        // Define the next code first: when code == nextFree its string is exactly this one.
        prefix[static_cast<size_t>(nextFree)] = static_cast<uint16_t>(previous);
        suffix[static_cast<size_t>(nextFree)] = firstChar;
        first[static_cast<size_t>(nextFree)] = first[static_cast<size_t>(previous)];
        ++nextFree;
        emit(code);
        // Codes widen as soon as nextFree no longer fits: at width 3, once it reaches 8 the next
        // code is read with 4 bits. The upper bound keeps the width at 12.
        if (nextFree >= (1 << width) && nextFree < kMaxCodes)
            ++width;
        previous = code;
    }
}

} // namespace

// Walks the blocks up to the first image and returns it as a new Image that the caller must
// delete. A broken header, table or descriptor gives null, but pixel data that ends early still
// gives an image.
Image* ReadGIFImage(const uint8_t* data, size_t size)
{
    if (data == nullptr)
        return nullptr;
    ByteReader in(data, size);
    const uint8_t* signature = in.Take(6);
    if (signature == nullptr || signature[0] != 'G' || signature[1] != 'I' || signature[2] != 'F' || signature[3] != '8'
        || (signature[4] != '7' && signature[4] != '9'))
        return nullptr;
    const uint8_t* screen = in.Take(7);
    if (screen == nullptr)
        return nullptr;
    std::vector<uint32_t> globalTable;
    if ((screen[4] & 0x80) != 0 && !ReadColorTable(in, screen[4], globalTable))
        return nullptr;

    // No palette index is negative, so -1 makes nothing transparent.
    int transparent = -1;
    uint8_t introducer = 0;
    while (in.Byte(introducer)) {
        if (introducer == ';')
            return nullptr;
        if (introducer == '!') {
            uint8_t label = 0;
            if (!in.Byte(label))
                return nullptr;
            std::vector<uint8_t> last;
            // Every extension is read through to its empty block, wanted or not, so that the loop
            // resumes at the next introducer. Only the last sub-block is kept.
            in.SubBlocks([&](const uint8_t* block, size_t length) { last.assign(block, block + length); });
            if (label == 0xF9 && last.size() >= 4 && (last[0] & 1) != 0)
                transparent = last[3];
            continue;
        }
        if (introducer != ',')
            continue;
        const uint8_t* descriptor = in.Take(9);
        if (descriptor == nullptr)
            return nullptr;
        // The sizes are little-endian and taken as signed 16-bit values, so 40000 arrives at the
        // size check as -25536.
        const int width = static_cast<int16_t>(descriptor[4] | (descriptor[5] << 8));
        const int height = static_cast<int16_t>(descriptor[6] | (descriptor[7] << 8));
        const uint8_t flags = descriptor[8];
        if (!IsAcceptableSize(width, height))
            return nullptr;
        std::vector<uint32_t> localTable;
        if ((flags & 0x80) != 0 && !ReadColorTable(in, flags, localTable))
            return nullptr;
        uint8_t minimumCodeSize = 0;
        if (!in.Byte(minimumCodeSize) || minimumCodeSize > kMaxMinimumCodeSize)
            return nullptr;
        // A code may straddle two sub-blocks, so they are joined before decoding.
        std::vector<uint8_t> codes;
        in.SubBlocks([&](const uint8_t* block, size_t length) { codes.insert(codes.end(), block, block + length); });

        // Allocated only after the last early return, so no failure above has an image to free.
        Image* image = new Image(width, height);
        // A local table replaces the global one entirely. With neither, the palette is empty and
        // every decoded pixel becomes transparent black.
        PixelSink sink(*image, (flags & 0x80) != 0 ? localTable : globalTable, transparent, (flags & 0x40) != 0);
        DecodeLzw(minimumCodeSize, codes, sink);
        return image;
    }
    return nullptr;
}

} // namespace ImageLib
