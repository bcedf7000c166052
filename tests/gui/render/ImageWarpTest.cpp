/*
 * Checks how a picture is fitted into the four-cornered shape that its drawing parameters give.
 * warp_image() takes a cache entry and either uses the picture as it is, shrinks it first, or cuts
 * the quad into pieces and maps them as triangles; the result goes into m_drawn_image, with the
 * junction point in m_offset. The tests go through these paths, then the piece limit and the
 * clipping of triangles, and compare the mapping forms with a reference drawing. The last one
 * builds and draws on two threads at once.
 */
#include "gui/render/ImageWarp.h"

#include "MappedTriangleReference.h"
#include "RenderFixture.h"
#include "gui/render/ObjDrawer.h"
#include "gui/render/ObjRenderer.h"

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace rendertest {
namespace {

using logic::ObjDrawingParams;

// Red above, blue below.
boost::shared_ptr<Engine::MemoryImage> halves(int width, int height)
{
    // Two plain colours show which part of the picture a mapped pixel came from.
    return painted(width, height, [height](int, int y) { return y < height / 2 ? 0xFFFF0000u : 0xFF0000FFu; });
}

ObjDrawingParams with_corners(std::array<Point, 4> corners)
{
    // The corners run from the picture's top left clockwise: top right, bottom right, bottom left.
    // Their order decides how the picture is turned or mirrored.
    ObjDrawingParams params;
    params.m_corners = corners;
    return params;
}

gui::PresentationCache entry_of(const boost::shared_ptr<Engine::MemoryImage>& image, const ObjDrawingParams& params)
{
    // m_drawn_image and m_offset are left for warp_image() to fill. It may also replace m_image,
    // so an entry is made anew for each warp.
    gui::PresentationCache entry;
    entry.m_name = "warped";
    entry.m_image = image;
    entry.m_width = static_cast<float>(image->GetCelWidth());
    entry.m_height = static_cast<float>(image->GetCelHeight());
    entry.m_params = params;
    return entry;
}

float length(const tovak::math::Vector2<float>& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A picture's size, then its pixels.
std::vector<uint32_t> pixels(Engine::MemoryImage& image)
{
    // With the size in front, two pictures of different shape cannot pass as equal.
    std::vector<uint32_t> all{static_cast<uint32_t>(image.GetWidth()), static_cast<uint32_t>(image.GetHeight())};
    const uint32_t* bits = image.GetBits();
    all.insert(all.end(), bits, bits + static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight()));
    return all;
}

TEST(ImageWarpTest, AnUnturnedQuadAtThePicturesSizeUsesThePictureItself)
{
    const auto image = halves(40, 20);
    // The quad measures 40.4 x 19.6, which is 0.4 off the 40 x 20 picture each way and still close
    // enough to skip the mapping.
    ObjDrawingParams params = with_corners({{{-10.0f, -5.0f}, {30.4f, -5.0f}, {30.4f, 14.6f}, {-10.0f, 14.6f}}});
    params.m_scale = 2.0f;
    gui::PresentationCache entry = entry_of(image, params);
    gui::warp_image(entry, {3.0f, 4.0f});
    EXPECT_EQ(entry.m_drawn_image, image);
    EXPECT_EQ(entry.m_image, image);
    // (3, 4) times the scale of 2.
    EXPECT_EQ(entry.m_offset, (Point{6.0f, 8.0f})) << "the junction point times the scale";

    // Half a pixel off is too far.
    entry = entry_of(image, with_corners({{{0.0f, 0.0f}, {40.5f, 0.0f}, {40.5f, 20.0f}, {0.0f, 20.0f}}}));
    gui::warp_image(entry, {0.0f, 0.0f});
    // At 40.5 the difference reaches half a pixel, so a picture of its own is drawn.
    EXPECT_NE(entry.m_drawn_image, image);
}

TEST(ImageWarpTest, APictureDrawnAtHalfItsSizeIsShrunkAndThenUsedAsItIs)
{
    const auto image = halves(100, 60);
    // A quad of 50 x 30, half the 100 x 60 picture in each direction.
    ObjDrawingParams params = with_corners({{{-25.0f, -15.0f}, {25.0f, -15.0f}, {25.0f, 15.0f}, {-25.0f, 15.0f}}});
    params.m_scale = 0.5f;
    gui::PresentationCache entry = entry_of(image, params);
    gui::warp_image(entry, {50.0f, 30.0f});
    ASSERT_NE(entry.m_image, image);
    EXPECT_EQ(entry.m_image->GetWidth(), 50);
    EXPECT_EQ(entry.m_image->GetHeight(), 30);
    // After the shrinking the quad fits the smaller picture exactly, so no mapping follows and
    // both pointers hold the same picture.
    EXPECT_EQ(entry.m_drawn_image, entry.m_image);
    EXPECT_EQ(entry.m_offset, (Point{25.0f, 15.0f}));
    EXPECT_EQ(entry.m_width, 100.0f) << "the size before shrinking stays";
    // Blended onto a clear picture, a channel may lose one step.
    EXPECT_GE((entry.m_image->GetBits()[5 * 50 + 20] >> 16) & 0xFF, 254u);
    // Row 25 of 30 lies in the blue half; row 5, above, in the red one.
    EXPECT_GE(entry.m_image->GetBits()[25 * 50 + 20] & 0xFF, 254u);
}

TEST(ImageWarpTest, ADegenerateQuadStillShrinksToOnePixel)
{
    const auto image = halves(10, 10);
    // All four corners lie at (0, 0). The size is held at one pixel, as a picture of no width or
    // height could not be drawn.
    gui::PresentationCache entry = entry_of(image, with_corners({}));
    gui::shrink_image(entry);
    EXPECT_EQ(entry.m_image->GetWidth(), 1);
    EXPECT_EQ(entry.m_image->GetHeight(), 1);
    entry = entry_of(image, with_corners({{{0.0f, 0.0f}, {0.04f, 0.0f}, {0.04f, 0.04f}, {0.0f, 0.04f}}}));
    gui::warp_image(entry, {0.0f, 0.0f});
    // Even a quad 0.04 wide yields a picture, so the caller gets something to draw.
    ASSERT_TRUE(entry.m_drawn_image);
    EXPECT_EQ(entry.m_drawn_image->GetWidth(), 1);
}

TEST(ImageWarpTest, ATurnedRectangleIsMappedWhole)
{
    // The 40 x 20 picture turned a quarter: its box stands 20 wide and 40 high.
    const auto image = halves(40, 20);
    ObjDrawingParams params;
    params.m_size = {40.0f, 20.0f};
    params.m_anchor = {0.5f, 0.5f};
    // The corners are laid out from the size and the anchor first, and then turned about that
    // anchor.
    params.m_corners = logic::default_corners(params.m_size, params.m_anchor);
    ASSERT_TRUE(params.set_angle(std::numbers::pi_v<float> / 2.0f));
    // A turned rectangle needs no perspective, so its single quad is mapped without being cut up.
    EXPECT_TRUE(gui::is_rectangle(gui::corner_quad(params))) << "no subdivision";

    gui::PresentationCache entry = entry_of(image, params);
    gui::warp_image(entry, {20.0f, 10.0f});
    ASSERT_TRUE(entry.m_drawn_image);
    const gui::CornerBox box = gui::corner_box(params);
    // The width is the whole part of the box plus one, so that a partly covered last column still
    // fits.
    EXPECT_EQ(entry.m_drawn_image->GetWidth(), static_cast<int>(box.max_x - box.min_x) + 1);
    EXPECT_EQ(entry.m_drawn_image->GetHeight(), static_cast<int>(box.max_y - box.min_y) + 1);
    // The junction point was the middle of the 40 x 20 picture and is now the middle of the 20 x
    // 40 one.
    EXPECT_NEAR(entry.m_offset.x, 10.0f, 0.1f) << "the junction point, the middle, stays in the middle";
    EXPECT_NEAR(entry.m_offset.y, 20.0f, 0.1f);
    // The red half went to one side, the blue to the other, across the full height.
    const uint32_t* bits = entry.m_drawn_image->GetBits();
    const int width = entry.m_drawn_image->GetWidth();
    // Both pixels are in the middle row, one near each side. The check asks only that they differ,
    // so it does not depend on which way the picture turned.
    const uint32_t left = bits[20 * width + 4], right = bits[20 * width + width - 6];
    EXPECT_EQ(left >> 24, 255u);
    EXPECT_EQ(right >> 24, 255u);
    EXPECT_NE(left & 0xFFFFFF, right & 0xFFFFFF);
}

TEST(ImageWarpTest, ATrapezoidIsMappedInPerspectiveFromSmallPieces)
{
    const ObjDrawingParams params = with_corners({{{0.0f, 0.0f}, {200.0f, 0.0f}, {150.0f, 100.0f}, {50.0f, 100.0f}}});
    gui::WarpPieces pieces(params);
    // Subdividing works on the pieces already held, so the whole quad has to be inserted first.
    pieces.insert(gui::corner_quad(params));
    pieces.subdivide();
    // Below the limit the cutting ended because the pieces were small enough; only then does the
    // edge check of 20 px have to hold.
    ASSERT_LT(pieces.pieces().size(), gui::WarpPieces::kMaxPieces);
    float box_area = 0.0f;
    for (const auto& [key, piece] : pieces.pieces()) {
        EXPECT_LE(length(piece.edge(piece.longest_edge())), 20.0f);
        const auto& v = piece.vertices;
        // Half the cross product of the two diagonals is the area of a four-sided piece. It is
        // taken in picture coordinates, where the whole picture is 1 x 1, so gaps or overlaps
        // would move the sum away from 1.
        box_area += std::fabs((v[2].box.x - v[0].box.x) * (v[3].box.y - v[1].box.y)
                        - (v[3].box.x - v[1].box.x) * (v[2].box.y - v[0].box.y))
            / 2.0f;
    }
    EXPECT_NEAR(box_area, 1.0f, 1e-3f) << "the pieces cover the picture once";

    // The picture's middle lies on the perspective centre (100, 66.7), not half way down.
    gui::PresentationCache entry = entry_of(halves(64, 64), params);
    // In perspective the middle lies where the diagonals cross: (0, 0) to (150, 100) and (200, 0)
    // to (50, 100) meet at x = 100, y = 66.7.
    gui::warp_image(entry, {32.0f, 32.0f});
    ASSERT_TRUE(entry.m_drawn_image);
    // 200 + 1 and 100 + 1, by the same rule as for the turned rectangle.
    EXPECT_EQ(entry.m_drawn_image->GetWidth(), 201);
    EXPECT_EQ(entry.m_drawn_image->GetHeight(), 101);
    EXPECT_NEAR(entry.m_offset.x, 100.0f, 0.5f);
    EXPECT_NEAR(entry.m_offset.y, 66.7f, 0.5f);
    const uint32_t* bits = entry.m_drawn_image->GetBits();
    // Rows 62 and 71 lie on either side of the colour border at 66.7. A plain, non-perspective
    // mapping would put the border at row 50 and make both blue.
    const uint32_t red = bits[62 * 201 + 100], blue = bits[71 * 201 + 100];
    EXPECT_GE(red >> 24, 254u);
    EXPECT_GE((red >> 16) & 0xFF, 254u);
    EXPECT_EQ(red & 0xFFFF, 0u);
    EXPECT_GE(blue & 0xFF, 254u);
    EXPECT_EQ(blue & 0xFFFF00, 0u);
    // At row 90 the left side has come in to x = 45, so x = 10 must stay clear.
    EXPECT_EQ(bits[90 * 201 + 10] >> 24, 0u) << "outside the trapezoid";
}

TEST(ImageWarpTest, ALargeFreeQuadStopsAtFiveHundredAndTwelvePieces)
{
    const ObjDrawingParams params
        = with_corners({{{0.0f, 0.0f}, {3000.0f, 0.0f}, {2000.0f, 900.0f}, {800.0f, 900.0f}}});
    gui::WarpPieces pieces(params);
    pieces.insert(gui::corner_quad(params));
    pieces.subdivide();
    // The quad covers 1,890,000 square pixels. Pieces with sides of 20 px hold at most 400 each,
    // so thousands would be needed; the cutting stops at the limit and leaves larger ones.
    EXPECT_EQ(pieces.pieces().size(), gui::WarpPieces::kMaxPieces);
}

TEST(ImageWarpTest, TextureCoordinatesJustOutsideThePictureAreCutAway)
{
    using tovak::ui::MappedVertex;
    // The coordinates overshoot the range 0 to 1 by at most 0.003, as rounding could make them do.
    const MappedVertex a{0.0f, 0.0f, -0.001f, -0.002f}, b{10.0f, 0.0f, 1.003f, 0.0f}, c{0.0f, 10.0f, 0.0f, 1.0005f};
    const auto triangles = gui::clip_to_texture(a, b, c);
    // An empty result would let the checks in the loop pass without testing anything.
    ASSERT_FALSE(triangles.empty());
    float area = 0.0f;
    for (const auto& t : triangles) {
        for (const MappedVertex& v : t) {
            EXPECT_GE(v.u, 0.0f);
            EXPECT_LE(v.u, 1.0f);
            EXPECT_GE(v.v, 0.0f);
            EXPECT_LE(v.v, 1.0f);
        }
        // Half the cross product of two sides. The uncut triangle has 10 x 10 / 2 = 50, and the
        // pieces together may lose no more than 0.5 of it.
        area += std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y)) / 2.0f;
    }
    EXPECT_NEAR(area, 50.0f, 0.5f) << "only slivers are cut";
    // Here u is 1.5 or more at each corner, so the triangle lies wholly beyond the picture and
    // nothing is left.
    EXPECT_TRUE(gui::clip_to_texture({0, 0, 1.5f, 0}, {1, 0, 2, 0}, {0, 1, 1.5f, 1}).empty());
}

// The game's mapping (each form this processor runs) against the reference drawing, on warps
// that reach its shortcuts: preimages near whole source pixels, turned ones, sheared, stretched
// to slivers, folded into a triangle, mirrored, in perspective and shrunk. The finished pictures
// agree to the bit.
TEST(ImageWarpTest, TheGamesMappingGivesTheReferencesPicturesOnATableOfWarps)
{
    constexpr int w = 48, h = 40;
    // Noisy colours under an alpha that falls off toward the edges.
    uint32_t seed = 17;
    // The picture is painted once and shared by all the warps, so the reference and the tested
    // forms read the same noise.
    const auto image = painted(w, h, [&seed](int x, int y) {
        seed = seed * 1664525u + 1013904223u;
        // A border of three pixels gets an alpha of 64 to 79 (0x40 plus the seed's top four bits)
        // and the inside is opaque, so both blending and plain copying are reached.
        const uint32_t alpha = x < 3 || y < 3 || x > w - 4 || y > h - 4 ? 0x40u + (seed >> 28) : 0xFFu;
        return alpha << 24 | ((seed >> 8) & 0xFFFFFFu);
    });
    auto unchanged = [] {
        ObjDrawingParams params;
        params.m_size = {static_cast<float>(w), static_cast<float>(h)};
        params.m_anchor = {0.5f, 0.5f};
        params.m_corners = logic::default_corners(params.m_size, params.m_anchor);
        return params;
    };
    // Shifts each corner by its own amount, in the order top left, top right, bottom right, bottom
    // left.
    auto moved = [&](std::array<Point, 4> by) {
        ObjDrawingParams params = unchanged();
        for (size_t i = 0; i < 4; ++i)
            params.m_corners[i] = {params.m_corners[i].x + by[i].x, params.m_corners[i].y + by[i].y};
        return params;
    };
    auto turned = [&](float angle, float scale) {
        ObjDrawingParams params = unchanged();
        EXPECT_TRUE(params.set_angle(angle));
        EXPECT_TRUE(params.set_scale(scale));
        return params;
    };
    const ObjDrawingParams plain = unchanged();
    // Each warp has to differ from the picture enough to be mapped. The first, for example, is 0.3
    // + 0.3 = 0.6 px wider, just over the half pixel below which the picture would be used as it
    // is.
    const struct {
        const char* name;
        ObjDrawingParams params;
    } warps[] = {
        {"identity, 0.6 wider", moved({{{-0.3f, 0.0f}, {0.3f, 0.0f}, {0.3f, 0.0f}, {-0.3f, 0.0f}}})},
        {"turned", turned(0.3f, 1.0f)},
        {"turned a quarter", turned(std::numbers::pi_v<float> / 2.0f, 1.0f)},
        {"sheared", moved({{{15.0f, 0.0f}, {15.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}})},
        {"trapezoid", moved({{{10.0f, 0.0f}, {-10.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}})},
        {"thin sliver", with_corners({{{0.0f, 0.0f}, {60.0f, 0.5f}, {60.0f, 1.7f}, {0.0f, 1.2f}}})},
        // A side of no length leaves no piece to draw; a very short one is drawn.
        {"corner on its neighbour",
            with_corners({{plain.m_corners[0], plain.m_corners[1], plain.m_corners[1], plain.m_corners[3]}})},
        {"corner beside its neighbour", moved({{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.05f - h}, {0.0f, 0.0f}}})},
        // Stretched a little, so that it is mapped rather than used as it is.
        {"mirrored",
            with_corners({{{plain.m_corners[1].x + 1.0f, plain.m_corners[1].y}, plain.m_corners[0], plain.m_corners[3],
                {plain.m_corners[2].x + 1.0f, plain.m_corners[2].y}}})},
        {"magnified and turned", turned(-0.7f, 2.3f)},
        {"shrunk and turned", turned(1.1f, 0.6f)},
    };
    auto finished = [&](const ObjDrawingParams& params, gui::TriangleMapper map) {
        // A new entry for each run, since a shrinking warp replaces the entry's m_image.
        gui::PresentationCache entry = entry_of(image, params);
        gui::warp_image(entry, {w * 0.5f, h * 0.5f}, map);
        return entry;
    };
    std::vector<gui::TriangleMapper> forms;
    for (tovak::ui::MappedTriangleForm form : tovak::ui::mapped_triangle_forms())
        forms.push_back(form);
    // The general entry point is tested beside the separate forms, as the last in the list.
    forms.push_back(tovak::ui::draw_mapped_triangle);
    for (const auto& warp : warps) {
        const gui::PresentationCache reference = finished(warp.params, tovak::ui::draw_mapped_triangle_reference);
        ASSERT_TRUE(reference.m_drawn_image) << warp.name;
        // If the picture itself were used, no mapper would run and the comparison below would
        // prove nothing.
        ASSERT_NE(reference.m_drawn_image, image) << warp.name << ": mapped, not the picture itself";
        for (size_t f = 0; f < forms.size(); ++f) {
            const gui::PresentationCache shipped = finished(warp.params, forms[f]);
            ASSERT_TRUE(shipped.m_drawn_image) << warp.name;
            // Compared to the bit, with no tolerance: a form that rounds even one pixel
            // differently fails.
            EXPECT_EQ(pixels(*shipped.m_drawn_image), pixels(*reference.m_drawn_image)) << warp.name << ", form " << f;
            EXPECT_EQ(shipped.m_offset, reference.m_offset) << warp.name;
        }
    }
}

// The loading thread builds one renderer's pictures while the main thread draws another's, both
// through the field's image cache.
class WarpThreadTest : public RenderTest { };

TEST_F(WarpThreadTest, TheLoadingThreadBuildsWhileTheMainThreadDraws)
{
    // Two separate objects, so each renderer has its own picture while both use the one field.
    for (const char* name : {"left", "right"})
        object(name, halves(96, 64), {48.0f, 32.0f});
    field();
    ObjDrawingParams trapezoid = with_corners({{{-60.0f, -40.0f}, {60.0f, -40.0f}, {40.0f, 40.0f}, {-40.0f, 40.0f}}});
    trapezoid.m_hue = 0.5f;
    const auto left = put("left", placed(200, 200, trapezoid));
    const auto right = put("right", placed(500, 200, trapezoid));
    auto building = boost::make_shared<gui::ObjRenderer>(m_field.get(), left);
    auto drawn = boost::make_shared<gui::ObjRenderer>(m_field.get(), right);
    std::atomic<bool> done{false};
    // The thread holds references to locals of this test, so it has to be joined before they go
    // out of scope. No ASSERT may stand between here and join(): an early return would destroy a
    // running thread and end the program.
    std::thread loading([&] {
        for (int i = 0; i < 3; ++i) {
            // Clearing first makes each of the three passes build the pictures again.
            building->drawer().clear_caches();
            building->create_image_cache();
        }
        done = true;
    });
    int frames = 0;
    // At least three frames are drawn, even when the loading thread finishes before the first one.
    while (!done || frames < 3) {
        drawn->update(0.02f);
        drawn->draw(m_g);
        ++frames;
    }
    // From here on the main thread may touch the building renderer, which until now belonged to
    // the loading thread.
    loading.join();
    // An update of no time is enough to bring in the finished build before it is drawn.
    building->update(0.0f);
    building->draw(m_g);
    EXPECT_EQ(building->drawer().current()->m_version, 1) << "the last build is the one drawn";
    ASSERT_TRUE(building->drawer().image());
    ASSERT_TRUE(drawn->drawer().image());
    // Neither thread may have logged anything.
    EXPECT_EQ(m_log.text(), "");
}

} // namespace
} // namespace rendertest
