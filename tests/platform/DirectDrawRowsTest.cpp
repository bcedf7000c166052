#include "platform/DirectDrawRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace platform::dd;

namespace {

// The wide copy must leave the row and name the bytes exactly as the plain one does: rows of
// every length around its 64-byte steps, with changes at either end, on the steps' edges,
// across them, just before the bytes left to single steps, and everywhere.
TEST(DirectDrawRows, WideCopyMatchesThePlainOne)
{
    const CopyDifferingBytesFunction wide = WideCopyDifferingBytes();
    if (!wide)
        GTEST_SKIP() << "the processor lacks AVX2";
    struct Changes {
        const char* name;
        std::vector<size_t> (*at)(size_t size); // the bytes that change
    };
    const Changes changes[] = {
        {"none", [](size_t) { return std::vector<size_t>{}; }},
        {"first byte", [](size_t) { return std::vector<size_t>{0}; }},
        {"last byte", [](size_t n) { return std::vector<size_t>{n - 1}; }},
        {"both ends",
            [](size_t n) {
                return std::vector<size_t>{0, n - 1};
            }},
        {"edges of the steps",
            [](size_t n) {
                // From the front and from the back.
                return std::vector<size_t>{
                    31 % n, 32 % n, 63 % n, 64 % n, 128 % n, n > 65 ? n - 65 : 0, n > 64 ? n - 64 : 0};
            }},
        {"one in the middle", [](size_t n) { return std::vector<size_t>{n / 2}; }},
        {"a run across a step",
            [](size_t n) {
                std::vector<size_t> at;
                for (size_t i = 60; i < 70; ++i)
                    at.push_back(i % n);
                return at;
            }},
        {"just before the tail",
            [](size_t n) { return std::vector<size_t>{n / 64 * 64 == n ? n - 33 : n / 32 * 32 - 1}; }},
        {"everything",
            [](size_t n) {
                std::vector<size_t> at;
                for (size_t i = 0; i < n; ++i)
                    at.push_back(i);
                return at;
            }},
    };
    const size_t sizes[] = {1, 2, 31, 32, 33, 63, 64, 65, 96, 100, 127, 128, 129, 2400, 3200, 3203};
    for (const size_t size : sizes) {
        for (const Changes& c : changes) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(size) + " bytes");
            std::vector<uint8_t> from(size), before(size);
            for (size_t i = 0; i < size; ++i)
                from[i] = before[i] = static_cast<uint8_t>(i * 7 + 3);
            for (const size_t i : c.at(size))
                if (i < size)
                    before[i] ^= static_cast<uint8_t>(1u << (i % 8));
            std::vector<uint8_t> plain = before, wideRow = before;
            size_t plainFirst = 0, plainLast = 0, first = 0, last = 0;
            const bool plainChanged = CopyDifferingBytes(plain.data(), from.data(), size, plainFirst, plainLast);
            const bool changed = wide(wideRow.data(), from.data(), size, first, last);
            EXPECT_EQ(changed, plainChanged);
            if (changed && plainChanged) {
                EXPECT_EQ(first, plainFirst);
                EXPECT_EQ(last, plainLast);
            }
            EXPECT_TRUE(wideRow == plain);
            EXPECT_TRUE(wideRow == from);
        }
    }
}

} // namespace
