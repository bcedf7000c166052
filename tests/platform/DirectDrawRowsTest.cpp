#include "platform/DirectDrawRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

using namespace platform::dd;

namespace {

// Each wide copy the processor runs must leave the row and name the bytes exactly as the plain
// one does: rows of every length around its steps of 64, 128 and 256 bytes, with changes at
// either end, on the steps' edges, across them, just before the bytes left to single steps, and
// everywhere.
TEST(DirectDrawRows, WideCopiesMatchThePlainOne)
{
    const std::vector<CopyDifferingBytesFunction> forms = WideCopiesDifferingBytes();
    if (forms.empty())
        GTEST_SKIP() << "the processor lacks AVX2";
    EXPECT_EQ(WideCopyDifferingBytes(), forms.back());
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
                std::vector<size_t> at;
                for (const size_t edge : {31, 32, 63, 64, 127, 128, 255, 256, 257}) {
                    at.push_back(edge % n);
                    at.push_back(n > edge ? n - 1 - edge : 0);
                }
                return at;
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
    const size_t sizes[]
        = {1, 2, 31, 32, 33, 63, 64, 65, 96, 100, 127, 128, 129, 255, 256, 257, 300, 511, 2368, 2400, 3200, 3203};
    // Where the row starts within a 64-byte line, for the steps that go by whole lines.
    const size_t offsets[] = {0, 1, 17, 32, 63};
    for (size_t form = 0; form < forms.size(); ++form) {
        const CopyDifferingBytesFunction wide = forms[form];
        for (const size_t offset : offsets) {
            for (const size_t size : sizes) {
                for (const Changes& c : changes) {
                    SCOPED_TRACE("form " + std::to_string(form) + ", " + c.name + ", " + std::to_string(size)
                        + " bytes from " + std::to_string(offset));
                    std::vector<uint8_t> from(size), before(size);
                    for (size_t i = 0; i < size; ++i)
                        from[i] = before[i] = static_cast<uint8_t>(i * 7 + 3);
                    for (const size_t i : c.at(size))
                        if (i < size)
                            before[i] ^= static_cast<uint8_t>(1u << (i % 8));
                    std::vector<uint8_t> plain = before;
                    // The wide copy's row inside a line-aligned buffer with guard bytes around it.
                    alignas(64) static uint8_t buffer[64 + 3264 + 64];
                    std::fill(std::begin(buffer), std::end(buffer), uint8_t{0xA5});
                    uint8_t* wideRow = buffer + 64 + offset;
                    std::copy(before.begin(), before.end(), wideRow);
                    size_t plainFirst = 0, plainLast = 0, first = 0, last = 0;
                    const bool plainChanged
                        = CopyDifferingBytes(plain.data(), from.data(), size, plainFirst, plainLast);
                    const bool changed = wide(wideRow, from.data(), size, first, last);
                    EXPECT_EQ(changed, plainChanged);
                    if (changed && plainChanged) {
                        EXPECT_EQ(first, plainFirst);
                        EXPECT_EQ(last, plainLast);
                    }
                    EXPECT_TRUE(std::equal(from.begin(), from.end(), wideRow));
                    EXPECT_TRUE(std::all_of(buffer, wideRow, [](uint8_t b) { return b == 0xA5; }));
                    EXPECT_TRUE(std::all_of(wideRow + size, std::end(buffer), [](uint8_t b) { return b == 0xA5; }));
                }
            }
        }
    }
}

} // namespace
