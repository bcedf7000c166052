// The stars' pool: places apart from each other and taken again once given back, the pool kept
// while a star made in it lives, and sizes other than its own left to the heap.
#include "gui/screens/StarPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

namespace gui = tovak::brakken::gui;

struct Star {
    float place[20];
    int id;
};

TEST(StarPool, PlacesAreApartReusedAndOutliveThePoolsOwner)
{
    auto pool = std::make_shared<gui::StarPool>();
    gui::StarAllocator<Star> allocator(pool);
    std::vector<std::shared_ptr<Star>> stars;
    for (int i = 0; i < 200; ++i) // more than one block
        stars.push_back(std::allocate_shared<Star>(allocator, Star{{}, i}));
    std::vector<uintptr_t> starts;
    for (const auto& star : stars)
        starts.push_back(reinterpret_cast<uintptr_t>(star.get()));
    std::sort(starts.begin(), starts.end());
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], sizeof(Star));
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(stars[static_cast<size_t>(i)]->id, i);

    // A star let go leaves its place to the next one.
    const Star* freed = stars[57].get();
    stars.erase(stars.begin() + 57);
    stars.push_back(std::allocate_shared<Star>(allocator, Star{{}, 1000}));
    EXPECT_EQ(stars.back().get(), freed);

    // Another size is the heap's; the stars outlive the pool's owners.
    void* other = pool->take(4 * sizeof(Star));
    std::memset(other, 0, 4 * sizeof(Star));
    pool->give_back(other, 4 * sizeof(Star));
    pool.reset();
    allocator = gui::StarAllocator<Star>(nullptr);
    EXPECT_EQ(stars.front()->id, 0);
    stars.clear();
}

} // namespace
