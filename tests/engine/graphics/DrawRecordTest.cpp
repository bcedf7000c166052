#include "engine/graphics/DrawRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using Engine::DrawRecord;
using Engine::Rect;

namespace {

// A frame compared with the one kept: only the spans of the rows that differ inside the area
// are gathered, from their first to their last differing pixel, and the kept frame takes them
// (and nothing else) over.
TEST(DrawRecord, KeepsAndGathersOnlyWhatChanged)
{
    constexpr int kWidth = 12, kHeight = 8;
    struct Change {
        int x, y, byte;
    };
    struct Case {
        const char* name;
        int bytesPerPixel;
        Rect area;
        std::vector<Change> changes;
        std::vector<Rect> gathered;
    };
    const Case cases[] = {
        {"nothing changed", 4, Rect(0, 0, 12, 8), {}, {}},
        {"one pixel", 4, Rect(0, 0, 12, 8), {{5, 3, 0}}, {Rect(5, 3, 1, 1)}},
        {"the row's first and last pixel", 4, Rect(2, 0, 8, 8), {{2, 4, 3}, {9, 4, 0}}, {Rect(2, 4, 8, 1)}},
        {"outside the area", 4, Rect(2, 2, 4, 4), {{1, 3, 0}, {6, 3, 0}, {3, 1, 0}, {3, 6, 0}}, {}},
        {"rows in a run join", 4, Rect(0, 0, 12, 8), {{4, 2, 1}, {4, 3, 2}, {4, 4, 1}}, {Rect(4, 2, 1, 3)}},
        {"rows apart stay apart", 4, Rect(0, 0, 12, 8), {{1, 0, 0}, {1, 7, 0}}, {Rect(1, 0, 1, 1), Rect(1, 7, 1, 1)}},
        {"the high byte of a 16-bit pixel", 2, Rect(0, 0, 12, 8), {{7, 5, 1}}, {Rect(7, 5, 1, 1)}},
        {"a 16-bit row's first and last pixel", 2, Rect(0, 0, 12, 8), {{0, 1, 0}, {11, 1, 1}}, {Rect(0, 1, 12, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A pitch wider than the row, so that a row's start is found from the pitch.
        const size_t pitch = static_cast<size_t>(kWidth * c.bytesPerPixel + 4);
        std::vector<uint8_t> kept(pitch * kHeight);
        for (size_t i = 0; i < kept.size(); ++i)
            kept[i] = static_cast<uint8_t>(i * 7);
        std::vector<uint8_t> now = kept;
        for (const Change& change : c.changes)
            now[static_cast<size_t>(change.y) * pitch + static_cast<size_t>(change.x * c.bytesPerPixel + change.byte)]
                ^= 0x10;
        std::vector<uint8_t> expectedKept = kept;
        for (const Change& change : c.changes) {
            const Rect pixel(change.x, change.y, 1, 1);
            if (pixel.Intersection(c.area) == pixel) {
                const size_t at = static_cast<size_t>(change.y) * pitch
                    + static_cast<size_t>(change.x * c.bytesPerPixel + change.byte);
                expectedKept[at] = now[at];
            }
        }
        std::vector<Rect> gathered;
        DrawRecord::KeepChanges(now.data(), kept.data(), pitch, c.bytesPerPixel, c.area, gathered, 16);
        EXPECT_EQ(gathered, c.gathered);
        EXPECT_TRUE(kept == expectedKept);
    }
}

} // namespace
