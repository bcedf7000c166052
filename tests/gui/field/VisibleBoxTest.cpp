// A picture drawn by its visible box only: the box holds every pixel that shows, and the pixels
// drawn are those the whole picture draws, on each screen layout and on a memory picture, moved,
// clipped and cut at its edges.
#include "gui/field/VisibleBox.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "tests/engine/graphics/SurfaceFixture.h"

#include <boost/make_shared.hpp>
#include <cstdint>
#include <vector>

namespace {

using tovak::brakken::gui::visible_box;
using tovak::brakken::gui::VisiblePart;

TEST(VisibleBoxTest, HoldsEveryPixelThatShows)
{
    struct Case {
        const char* name;
        // An index is y * 6 + x, so 9 is column 3 of row 1.
        std::vector<int> shown; // indices into a 6 x 4 picture of pixels with alpha above 0
        Engine::Rect box;
    };
    // In the column case 4, 16 and 22 are rows 0, 2 and 3 of column 4; the box spans the empty row
    // 1 as well. A picture with nothing to show gives the empty box.
    const Case cases[] = {
        {"none", {}, Engine::Rect()},
        {"one", {9}, Engine::Rect(3, 1, 1, 1)},
        {"corners", {0, 23}, Engine::Rect(0, 0, 6, 4)},
        {"a column and a row apart", {4, 16, 22}, Engine::Rect(4, 0, 1, 4)},
        {"two apart on a row", {13, 16}, Engine::Rect(1, 2, 4, 1)},
    };
    for (const Case& c : cases) {
        // The hidden pixels are white with alpha 0, so a box found by colour instead of alpha
        // would cover the whole picture.
        std::vector<uint32_t> pixels(24, 0x00FFFFFFu);
        // The shown pixels take turns between alpha 1 and alpha 255, because the faintest pixel
        // has to count as much as a solid one.
        for (size_t i = 0; i < c.shown.size(); ++i)
            pixels[static_cast<size_t>(c.shown[i])] = (i % 2 == 0 ? 0x01000000u : 0xFF000000u) | 0x123456u;
        Engine::MemoryImage image;
        image.SetBits(pixels.data(), 6, 4);
        EXPECT_TRUE(visible_box(image) == c.box) << c.name;
    }
}

class VisiblePartTest : public SurfaceTest::Fixture { };

TEST_P(VisiblePartTest, DrawsThePixelsTheWholePictureDraws)
{
    constexpr int kWidth = 64, kHeight = 48;
    struct Case {
        const char* name;
        // Margins of 7, 3, 9 and 2, for example, leave at most 24 x 11 pixels that show, starting
        // at (7, 3).
        int left, top, right, bottom; // the see-through margins of the 40 x 16 picture
        int x, y; // where it is drawn
        Engine::Rect clip;
    };
    // Positions are given before the translation by (3, -2). The moved case at (-2, 3) thus lands
    // at (1, 1), while the last one lands at (43, -7) and runs over the top and right edges of the
    // 64 x 48 target.
    const Case cases[] = {
        {"margins all round", 7, 3, 9, 2, 10, 12, Engine::Rect(0, 0, kWidth, kHeight)},
        {"no margins", 0, 0, 0, 0, 5, 6, Engine::Rect(0, 0, kWidth, kHeight)},
        {"moved by the translation", 12, 1, 3, 5, -2, 3, Engine::Rect(0, 0, kWidth, kHeight)},
        {"clipped", 7, 3, 9, 2, 10, 12, Engine::Rect(20, 14, 15, 9)},
        {"cut at the target's edges", 4, 2, 6, 3, 40, -5, Engine::Rect(0, 0, kWidth, kHeight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = Source(SurfaceTest::Kind::Translucent, 40, 16);
        std::vector<uint32_t> pixels = made.second.mArgb;
        // Only the alpha is cleared and the colour stays, so a margin pixel drawn by mistake would
        // leave a trace.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 40; ++x)
                if (x < c.left || x >= 40 - c.right || y < c.top || y >= 16 - c.bottom)
                    pixels[static_cast<size_t>(y * 40 + x)] &= 0x00FFFFFFu;
        auto picture = boost::make_shared<Engine::MemoryImage>();
        picture->SetBits(pixels.data(), 40, 16);
        const boost::shared_ptr<Engine::Image> shared = picture;
        std::vector<uint32_t> under(static_cast<size_t>(kWidth) * kHeight);
        // The ground is opaque noise, so a pixel blended twice, left out or shifted is very
        // unlikely to match by chance.
        for (uint32_t& p : under)
            p = 0xFF000000u | (static_cast<uint32_t>(Random(0, 0xFFFFFF)));
        // Both ways of drawing share this setup; the only difference between the two results is
        // whether the whole picture or its visible part is drawn.
        const auto draw = [&](Engine::Image& target, bool part) {
            Engine::Graphics g(&target);
            g.Translate(3, -2);
            // The clip is set after the translation and is moved with it, so the translation is
            // taken off first: a clip at (20, 14) is passed as (17, 16) and ends up at (20, 14) on
            // the target.
            g.ClipRect(c.clip.mX - 3, c.clip.mY + 2, c.clip.mWidth, c.clip.mHeight);
            VisiblePart visible;
            if (part)
                visible.draw(g, shared, c.x, c.y);
            else
                g.DrawImage(shared.get(), c.x, c.y);
        };
        // Both targets start from the same ground, otherwise their pixels could not be compared
        // after drawing.
        auto whole = Image(kWidth, kHeight, under), part = Image(kWidth, kHeight, under);
        // Checked before the surfaces' raw pixels are read.
        ASSERT_NE(whole->GetSurface(), nullptr);
        ASSERT_NE(part->GetSurface(), nullptr);
        // Kept to prove that the draw changes something: two targets left untouched would be equal
        // as well.
        const std::vector<uint32_t> before = DDTest::Raw(whole->mSurface);
        draw(*whole, false);
        draw(*part, true);
        const std::vector<uint32_t> drawn = DDTest::Raw(whole->mSurface);
        EXPECT_NE(drawn, before) << "the picture shows";
        EXPECT_EQ(DDTest::Raw(part->mSurface), drawn);
        // The same comparison again with targets that are plain pixel arrays, from the same ground
        // and with the same clip.
        Engine::MemoryImage whole_memory, part_memory;
        whole_memory.SetBits(under.data(), kWidth, kHeight);
        part_memory.SetBits(under.data(), kWidth, kHeight);
        draw(whole_memory, false);
        draw(part_memory, true);
        const uint32_t* a = whole_memory.GetBits();
        EXPECT_TRUE(std::equal(a, a + kWidth * kHeight, part_memory.GetBits())) << "on a memory picture";
    }
}

// Without this the parameterized test would have no screen layout to run on.
INSTANTIATE_TEST_SUITE_P(Screens, VisiblePartTest, ::testing::ValuesIn(DDTest::kSetups), SurfaceTest::SetupName);

} // namespace
