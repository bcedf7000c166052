#include "engine/app/AppBaseCursors.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace Engine {

namespace {

constexpr int kSize = 32;
constexpr uint32_t kClear = 0x00000000u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Inclusive pixel rectangle.
struct Box {
    int x0, y0, x1, y1;
};

struct Line {
    int x, y0, y1; // a vertical black line, inclusive
};

using Pixels = std::array<uint32_t, kSize * kSize>;

// The shape is the union of the boxes: its border pixels are black, its inside white; the lines
// then part the fingers.
Pixels Draw(std::initializer_list<Box> boxes, std::initializer_list<Line> lines)
{
    std::array<bool, kSize * kSize> inside{};
    for (const Box& box : boxes)
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = box.x0; x <= box.x1; ++x)
                inside[y * kSize + x] = true;
    auto in = [&inside](int x, int y) { return x >= 0 && y >= 0 && x < kSize && y < kSize && inside[y * kSize + x]; };
    Pixels pixels{};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!in(x, y))
                pixels[y * kSize + x] = kClear;
            else if (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1))
                pixels[y * kSize + x] = kBlack;
            else
                pixels[y * kSize + x] = kWhite;
        }
    }
    for (const Line& line : lines)
        for (int y = line.y0; y <= line.y1; ++y)
            pixels[y * kSize + line.x] = kBlack;
    return pixels;
}

BitmapCursor Make(const Pixels& pixels, int hotX, int hotY)
{
    BitmapCursor cursor;
    cursor.mImage.pixels = pixels.data();
    cursor.mImage.width = kSize;
    cursor.mImage.height = kSize;
    cursor.mImage.pitch = kSize * 4;
    cursor.mHotX = hotX;
    cursor.mHotY = hotY;
    return cursor;
}

} // namespace

const BitmapCursor& GetHandCursor()
{
    // Index finger up, three fingers folded beside it, the thumb to the left.
    static const Pixels pixels = Draw(
        {
            {10, 4, 13, 16}, // index finger, its tip at (11..12, 4)
            {13, 9, 16, 16}, // middle finger
            {16, 10, 19, 16}, // ring finger
            {19, 11, 21, 17}, // little finger
            {6, 13, 9, 17}, // thumb
            {8, 16, 10, 20}, {9, 15, 21, 23}, // palm
            {11, 23, 20, 27}, // wrist
        },
        {{13, 10, 14}, {16, 11, 14}, {19, 12, 14}});
    static const BitmapCursor cursor = Make(pixels, 11, 4);
    return cursor;
}

const BitmapCursor& GetDragCursor()
{
    // Four knuckles over a closed fist, the thumb folded in from the left.
    static const Pixels pixels = Draw(
        {
            {9, 7, 12, 13}, // knuckles
            {12, 6, 15, 13}, {15, 6, 18, 13}, {18, 7, 21, 13}, {6, 12, 9, 17}, // thumb
            {8, 11, 22, 21}, // fist
            {10, 21, 20, 25}, // wrist
        },
        {{12, 7, 10}, {15, 7, 10}, {18, 8, 10}});
    static const BitmapCursor cursor = Make(pixels, 15, 10);
    return cursor;
}

} // namespace Engine
