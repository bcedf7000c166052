// Spots drawn as textured triangles, one engine call per picture.
#include "gui/screens/TrianglesDrawer.h"

#include "engine/graphics/Graphics.h"
#include "library/ui/gui/AnimationSpot.h"
#include "tests/gui/screens/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using scenetest::SceneRecorder;
using scenetest::Solid;
using tovak::brakken::gui::TrianglesDrawer;

// The picture is passed as a raw pointer and stays owned by the test, which declares it before the
// spots so that it outlives them.
std::unique_ptr<tovak::ui::AnimationSpot> SpotOf(Engine::Image* picture, float x, float y)
{
    auto spot = std::make_unique<tovak::ui::AnimationSpot>();
    spot->set_image(picture);
    spot->set_duration(1.0f);
    spot->set_position(x, y);
    spot->play();
    return spot;
}

TEST(TrianglesDrawer, AnEmptyDrawerMakesNoCall)
{
    SceneRecorder screen(100, 100);
    Engine::Graphics g(&screen);
    TrianglesDrawer drawer;
    tovak::ui::AnimationSpot imageless;
    // No picture was set, so the drawer has nothing to group this spot under and the draw below
    // records no call.
    drawer.add_item(&imageless);
    drawer.draw(g);
    EXPECT_TRUE(screen.mCalls.empty());
}

TEST(TrianglesDrawer, EachPictureIsOneCallOfTwoTrianglesPerSpotInTheOrderOfFirstUse)
{
    auto stars = Solid(8, 32, 0xFFFFFFFF); // four cells of 8 x 8
    stars->mNumRows = 4;
    auto dots = Solid(4, 4, 0xFFFFFFFF);
    auto a = SpotOf(stars.get(), 10.5f, 20.25f);
    auto b = SpotOf(dots.get(), 0, 0);
    auto c = SpotOf(stars.get(), 30, 40);
    c->update(0.5f); // the third cell: rows 16 to 24 of 32
    auto stopped = SpotOf(dots.get(), 50, 60);
    stopped->stop();
    stopped->hide();

    SceneRecorder screen(100, 100);
    Engine::Graphics g(&screen);
    g.Translate(5, 7);
    TrianglesDrawer drawer;
    // The stars come first and third: `c` has to join the call that `a` opened instead of starting
    // a third one after the dots.
    for (auto* spot : {a.get(), b.get(), c.get(), stopped.get()})
        drawer.add_item(spot);
    drawer.draw(g);

    ASSERT_EQ(screen.pictures, (std::vector<Engine::Image*>{stars.get(), dots.get()}));
    ASSERT_EQ(screen.vertices.size(), 2u);
    EXPECT_EQ(screen.mCalls[0].mDrawMode, 4); // triangles: two per spot
    EXPECT_EQ(screen.mCalls[1].mDrawMode, 4); // the stopped, hidden spot is drawn too
    EXPECT_EQ(screen.mCalls[0].mX, 5.0f); // the context's translation applies
    EXPECT_EQ(screen.mCalls[0].mY, 7.0f);

    struct V {
        float x, y, u, v;
    };
    // Corners run top left, top right, bottom left, then top right, bottom left, bottom right.
    // Positions leave out the translation: x goes from 10.5 to 10.5 + 8 = 18.5, and the first
    // cell's v from 0 to 8 / 32 = 0.25.
    const V first[6] = {{10.5f, 20.25f, 0, 0}, {18.5f, 20.25f, 1, 0}, {10.5f, 28.25f, 0, 0.25f}, {18.5f, 20.25f, 1, 0},
        {10.5f, 28.25f, 0, 0.25f}, {18.5f, 28.25f, 1, 0.25f}};
    const V third[6] = {{30, 40, 0, 0.5f}, {38, 40, 1, 0.5f}, {30, 48, 0, 0.75f}, {38, 40, 1, 0.5f}, {30, 48, 0, 0.75f},
        {38, 48, 1, 0.75f}};
    const std::vector<Engine::TexturedVertex>& vs = screen.vertices[0];
    ASSERT_EQ(vs.size(), 12u);
    for (int i = 0; i < 6; ++i) {
        // Vertices 0 to 5 belong to `a` and 6 to 11 to `c`, in the order the spots were added.
        for (const auto& [got, want] : {std::pair{vs[i], first[i]}, std::pair{vs[6 + i], third[i]}}) {
            EXPECT_EQ(got.mX, want.x) << i;
            EXPECT_EQ(got.mY, want.y) << i;
            EXPECT_EQ(got.mU, want.u) << i;
            EXPECT_EQ(got.mV, want.v) << i;
            EXPECT_EQ(got.mColor, 0u) << i;
        }
    }
    ASSERT_EQ(screen.vertices[1].size(), 12u);
    // Index 11 closes the second spot of this call: 50 + 4 = 54 across and 60 + 4 = 64 down.
    EXPECT_EQ(screen.vertices[1][11].mX, 54.0f); // the stopped spot's far corner
    EXPECT_EQ(screen.vertices[1][11].mY, 64.0f);

    // Cleared and filled again, the drawer keeps its room but draws only the new spots, their
    // pictures in their own order.
    drawer.clear();
    drawer.add_item(b.get());
    drawer.add_item(c.get());
    SceneRecorder again(100, 100);
    Engine::Graphics h(&again);
    drawer.draw(h);
    ASSERT_EQ(again.pictures, (std::vector<Engine::Image*>{dots.get(), stars.get()}));
    ASSERT_EQ(again.vertices.size(), 2u);
    EXPECT_EQ(again.vertices[0].size(), 6u);
    ASSERT_EQ(again.vertices[1].size(), 6u);
    // Index 5 is again the bottom right corner. `c` was not updated since, so it still shows its
    // third cell, ending at v = 24 / 32 = 0.75.
    EXPECT_EQ(again.vertices[1][5].mX, third[5].x);
    EXPECT_EQ(again.vertices[1][5].mV, third[5].v);
}

} // namespace
