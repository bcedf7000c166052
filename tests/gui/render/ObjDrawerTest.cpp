/*
 * Checks how ObjDrawer turns a presentation's name and a set of drawing parameters into a built
 * picture, draws it, and answers questions about what it drew last. The built picture sits in an
 * entry of the drawer, whose version counts its builds, so the tests compare entries, image
 * pointers, versions and load counts to tell reuse from a rebuild. Later tests let several drawers
 * share built pictures, also across threads, while each keeps its own entry. The picture is
 * catalogued before the field is made, and the drawers are made on that field.
 */
#include "gui/render/ObjDrawer.h"

#include "RenderFixture.h"
#include "gui/render/ObjShape.h"

#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace rendertest {
namespace {

// The alphas lie on both sides of the limit for a hit: 10 misses and 11 hits. The junction point
// (1, 1) puts the top-left corner one pixel left of and above the position a test draws at.
class ObjDrawerTest : public RenderTest {
protected:
    // A 4 x 2 picture of alpha 0, 10, 11, 255 in each row, on an empty level.
    void SetUp() override
    {
        RenderTest::SetUp();
        // The shift binds tighter than the or, so the alpha lands in the top byte above one orange
        // for the whole picture.
        object("cup", painted(4, 2, [](int x, int) { return kAlphas[x] << 24 | 0x00FF8040u; }), {1.0f, 1.0f});
        field();
    }
    static constexpr uint32_t kAlphas[4] = {0, 10, 11, 255};
};

TEST_F(ObjDrawerTest, AnEntryIsBuiltOncePerParametersAndRebuiltWhenOneChanges)
{
    gui::ObjDrawer drawer(m_field.get());
    const logic::ObjDrawingParams params = fitted(4, 2);
    // Looking up an entry builds it when it is missing, so the tests can prepare one without
    // drawing.
    const auto entry = drawer.find_cache("cup.png", params);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->m_version, 1);
    ASSERT_TRUE(entry->m_drawn_image);
    EXPECT_EQ(entry->m_drawn_image, entry->m_image) << "the quad is the picture's own rectangle";

    // Equal parameters, no pending change: the same entry, no image work, whatever the position.
    drawer.draw(m_g, "cup.png", {10.0f, 10.0f}, params, false);
    drawer.draw(m_g, "cup.png", {50.0f, 70.0f}, params, false);
    // The position is not among the parameters, so the two draws at different places must leave
    // the entry as it was.
    EXPECT_EQ(drawer.find_cache("cup.png", params), entry);
    EXPECT_EQ(entry->m_version, 1);
    EXPECT_EQ(m_pictures.loads[picture_file("cup.png")], 1);
    EXPECT_EQ(drawer.position(), (Point{49.0f, 69.0f})) << "the junction point lands on the position";

    // An outline is made with the entry and kept; a changed member rebuilds both.
    drawer.draw(m_g, "cup.png", {50.0f, 70.0f}, params, true);
    // Holding the outline keeps its memory in use. A rebuilt one cannot get the same address, so
    // the later comparison of pointers is reliable.
    const boost::shared_ptr<Engine::MemoryImage> outline = entry->m_contour;
    ASSERT_TRUE(outline);
    drawer.draw(m_g, "cup.png", {50.0f, 70.0f}, params, true);
    EXPECT_EQ(entry->m_contour, outline);
    logic::ObjDrawingParams brighter = params;
    brighter.m_brightness = 0.25f;
    drawer.draw(m_g, "cup.png", {50.0f, 70.0f}, brighter, true);
    // The entry object stays the same when its parameters change; its content is rebuilt and its
    // version goes up.
    EXPECT_EQ(drawer.find_cache("cup.png", brighter), entry);
    EXPECT_EQ(entry->m_version, 2);
    EXPECT_NE(entry->m_contour, outline);
    // A brightness of 0.25 adds 63 to each channel of the opaque pixel: 0x80 becomes 0xBF, 0x40
    // becomes 0x7F, and 0xFF stays at its limit.
    EXPECT_EQ(entry->m_image->GetBits()[3], 0xFFFFBF7Fu);

    // A pending change of the presentation is processed and cleared.
    boost::shared_ptr<logic::PresentationData> data = m_creator->catalogue().presentation("cup.png");
    // The parameters are unchanged here, so only the pending rectangle can cause the third build.
    // It has to be emptied afterwards, or it would go on asking for a rebuild.
    data->m_changed_rect = {0, 0, 2, 1};
    drawer.find_cache("cup.png", brighter);
    EXPECT_EQ(entry->m_version, 3);
    EXPECT_TRUE(data->m_changed_rect.empty());
    EXPECT_EQ(m_log.text(), "");
}

TEST_F(ObjDrawerTest, UnknownNamesAndPicturesThatDoNotLoadDrawNothingAndAreNeverHit)
{
    // This name is in the catalogue but its picture does not load, while "nowhere.png" is not
    // there at all. Both must end the same way, with the drawer not ready and its questions
    // answered with nothing.
    presentation("lost.png", nullptr);
    gui::ObjDrawer drawer(m_field.get());
    for (const char* name : {"nowhere.png", "lost.png"}) {
        drawer.draw(m_g, name, {10.0f, 10.0f}, fitted(4, 2), false);
        EXPECT_FALSE(drawer.is_ready()) << name;
        EXPECT_FALSE(drawer.hit_test({10.0f, 10.0f})) << name;
        EXPECT_FALSE(drawer.image()) << name;
        EXPECT_EQ(drawer.drawn_rect(), logic::FieldRect()) << name;
    }
    EXPECT_FALSE(drawer.find_cache("nowhere.png", fitted(4, 2)));
    EXPECT_EQ(screen(10, 10), 0u);
}

TEST_F(ObjDrawerTest, HitsNeedAlphaAboveTenAndTruncateTheLocalPoint)
{
    gui::ObjDrawer drawer(m_field.get());
    drawer.draw(m_g, "cup.png", {11.0f, 21.0f}, fitted(4, 2), false); // top-left at (10, 20)
    ASSERT_TRUE(drawer.is_ready());
    EXPECT_FALSE(drawer.hit_test({10.5f, 20.5f})); // alpha 0
    EXPECT_FALSE(drawer.hit_test({11.5f, 20.5f})); // alpha 10
    EXPECT_TRUE(drawer.hit_test({12.5f, 20.5f})); // alpha 11
    // The local point (3.9, 1.9) is truncated to column 3, row 1, the last pixel. At 4.0 across or
    // 2.0 down the point has left the picture.
    EXPECT_TRUE(drawer.hit_test({13.9f, 21.9f}));
    EXPECT_FALSE(drawer.hit_test({14.0f, 21.0f}));
    EXPECT_FALSE(drawer.hit_test({13.0f, 22.0f}));

    drawer.draw(m_g, "cup.png", {4.0f, 1.0f}, fitted(4, 2), false); // top-left at (3, 0)
    // Truncation goes towards zero, so a local -0.5 becomes 0 and the picture can be hit a little
    // above its top edge. At -1.0 the row is -1 and the point misses. The column is 5.5 - 3 = 2.5,
    // so 2, with alpha 11.
    EXPECT_TRUE(drawer.hit_test({5.5f, -0.5f})) << "a local -0.5 is row 0";
    EXPECT_FALSE(drawer.hit_test({5.5f, -1.0f}));

    EXPECT_EQ(drawer.drawn_rect(), (logic::FieldRect{3.0f, 0.0f, 7.0f, 2.0f}));
    // The drawn rectangle takes in the whole picture, but the visible box leaves out the columns
    // of alpha 0 and 10 and so starts at 3 + 2 = 5.
    EXPECT_EQ(drawer.visible_box(), (logic::FieldRect{5.0f, 0.0f, 7.0f, 2.0f}));
    const Point middle = drawer.image_to_field({2.0f, 1.0f});
    EXPECT_NEAR(middle.x, 5.0f, 0.06f);
    EXPECT_NEAR(middle.y, 1.0f, 0.06f);
    // Resetting forgets what was drawn. The point tested afterwards falls on column 2 and would
    // have been a hit before.
    drawer.reset_presentation();
    EXPECT_FALSE(drawer.is_ready());
    EXPECT_FALSE(drawer.hit_test({5.5f, 0.5f}));
}

TEST_F(ObjDrawerTest, PositionsAreTruncatedUnlessPicturesLandBetweenPixels)
{
    gui::ObjDrawer drawer(m_field.get());
    drawer.draw(m_g, "cup.png", {-0.5f, 11.9f}, fitted(4, 2), false); // top-left at (-1.5, 10.9)
    // Truncation towards zero turns -1.5 into -1, where rounding down would give -2. The one
    // opaque column, 3, therefore lands on screen column 2, in rows 10 and 11.
    EXPECT_EQ(screen(2, 10) >> 24, 255u) << "drawn at (-1, 10)";
    EXPECT_EQ(screen(2, 11) >> 24, 255u);
    EXPECT_EQ(screen(3, 10), 0u);
    EXPECT_EQ(screen(2, 12), 0u);

    // An opaque slab whose top-left lands on (100.5, 100): truncated it starts at column 100,
    // between pixels it starts at 101.
    presentation("slab.png", painted(6, 4, [](int, int) { return 0xFF204060u; }));
    drawer.draw(m_g, "slab.png", {100.5f, 100.0f}, fitted(6, 4), false);
    EXPECT_EQ(screen(100, 101) >> 24, 255u);
    // The first slab covered both columns looked at below, so it has to go before the second is
    // drawn.
    m_screen.ClearBits();
    // The flag is read at the draw, so one drawer serves both ways of placing without being made
    // again.
    m_field->m_acceleration_3d = true;
    drawer.draw(m_g, "slab.png", {100.5f, 100.0f}, fitted(6, 4), false);
    EXPECT_EQ(screen(100, 101), 0u);
    EXPECT_EQ(screen(101, 101) >> 24, 255u);
}

TEST_F(ObjDrawerTest, TheOutlineIsAddedAroundThePictureByItsWidth)
{
    gui::ObjDrawer drawer(m_field.get());
    coretest::Settings settings;
    settings.set<std::string>("game/@contour_color", "0; 0; 200");
    settings.set<unsigned int>("game/@contour_width", 2u);
    // The ground is blue at 50, or 0x32. An added outline can only raise it, and pixels the
    // outline does not reach keep exactly that value.
    m_screen.FillRect(Engine::Rect(0, 0, 800, 600), Engine::Color(0, 0, 50), 0);
    drawer.draw(m_g, "cup.png", {21.0f, 21.0f}, fitted(4, 2), true); // top-left at (20, 20)
    const auto entry = drawer.find_cache("cup.png", fitted(4, 2));
    ASSERT_TRUE(entry->m_contour);
    // The width of 2 is added on every side: 4 + 2 + 2 = 8 across and 2 + 2 + 2 = 6 down.
    EXPECT_EQ(entry->m_contour->GetWidth(), 8);
    EXPECT_EQ(entry->m_contour->GetHeight(), 6);
    // Only the opaque column (3, 0..1) is outlined: its band pixels one step away are those of the
    // outline at (6, 2..3), drawn at (24, 20..21), right of the picture, and added to the blue.
    EXPECT_NE(entry->m_contour->GetBits()[2 * 8 + 6] >> 24, 0u);
    // The outline starts at 20 - 2 = 18, so its pixel (6, 2) falls on (24, 20). The contour colour
    // has no red or green, so those channels must stay at 0.
    EXPECT_GT(screen(24, 20) & 0xFF, 50u);
    EXPECT_EQ(screen(24, 20) & 0xFFFF00, 0u);
    EXPECT_EQ(screen(25, 20), 0xFF000032u) << "two steps away the band has faded out";
    EXPECT_EQ(screen(17, 17), 0xFF000032u) << "the outline starts at the position minus its width";
}

TEST_F(ObjDrawerTest, AShapeAnswersFromItsDrawerAndNothingOnceItIsGone)
{
    auto drawer = std::make_unique<gui::ObjDrawer>(m_field.get());
    // The shape is made before anything is drawn, and it asks its drawer anew each time: it
    // becomes ready with the first draw and needs no update of its own.
    const boost::shared_ptr<gui::ObjShape> shape = drawer->make_shape();
    EXPECT_FALSE(shape->is_ready());
    drawer->draw(m_g, "cup.png", {11.0f, 21.0f}, fitted(4, 2), false);
    EXPECT_TRUE(shape->is_ready());
    EXPECT_TRUE(shape->hit_test({13.5f, 20.5f}));
    EXPECT_EQ(shape->drawn_rect(), (logic::FieldRect{10.0f, 20.0f, 14.0f, 22.0f}));
    // Resetting through the shape reaches the drawer itself, which the next line checks.
    shape->reset_presentation();
    EXPECT_FALSE(drawer->is_ready());
    // Drawn again so that the drawer is ready when it is destroyed. The empty answers below then
    // come from its absence and not from the reset.
    drawer->draw(m_g, "cup.png", {11.0f, 21.0f}, fitted(4, 2), false);

    // The shape outlives its drawer here and has to notice that. Each call below must return an
    // empty value and not touch the destroyed object.
    drawer.reset();
    EXPECT_FALSE(shape->is_ready());
    EXPECT_FALSE(shape->hit_test({13.5f, 20.5f}));
    EXPECT_EQ(shape->drawn_rect(), logic::FieldRect());
    EXPECT_EQ(shape->visible_box(), logic::FieldRect());
    EXPECT_EQ(shape->image_to_field({1.0f, 1.0f}), Point());
    shape->reset_presentation();
}

TEST_F(ObjDrawerTest, ForgettingTheCachesBuildsAfresh)
{
    gui::ObjDrawer drawer(m_field.get());
    drawer.draw(m_g, "cup.png", {11.0f, 21.0f}, fitted(4, 2), false);
    // This pointer keeps the old entry alive after the caches are cleared. Its address cannot be
    // used again, so an unequal pointer proves that a new entry was made.
    const auto first = drawer.find_cache("cup.png", fitted(4, 2));
    drawer.clear_caches();
    EXPECT_FALSE(drawer.is_ready());
    const auto second = drawer.find_cache("cup.png", fitted(4, 2));
    EXPECT_NE(second, first);
    // A version of 1 shows a first build in a new entry, not a rebuild of the old one.
    EXPECT_EQ(second->m_version, 1);
}

TEST_F(ObjDrawerTest, TheBuiltPictureIsHandedOutOnlyForItsOwnParametersAndNothingIsBuiltForIt)
{
    gui::ObjDrawer drawer(m_field.get());
    const logic::ObjDrawingParams params = fitted(4, 2);
    // Unlike find_cache, this call only looks. It returns nothing when no fitting picture exists,
    // and the load count of 0 shows that it did not start a build.
    EXPECT_FALSE(drawer.built_image("cup.png", params)) << "nothing built yet";
    EXPECT_EQ(m_pictures.loads[picture_file("cup.png")], 0);

    const auto entry = drawer.find_cache("cup.png", params);
    ASSERT_TRUE(entry);
    EXPECT_EQ(drawer.built_image("cup.png", params), entry->m_drawn_image);
    logic::ObjDrawingParams brighter = params;
    brighter.m_brightness = 0.25f;
    // The entry exists but was built for other parameters, so its picture would be the wrong one
    // to hand out.
    EXPECT_FALSE(drawer.built_image("cup.png", brighter));
    EXPECT_FALSE(drawer.built_image("nowhere.png", params));
    // A presentation with a pending change needs a rebuild first.
    m_creator->catalogue().presentation("cup.png")->m_changed_rect = {0, 0, 2, 1};
    EXPECT_FALSE(drawer.built_image("cup.png", params));
    // Neither the refused parameters nor the pending change led to a rebuild or to a second load.
    EXPECT_EQ(entry->m_version, 1);
    EXPECT_EQ(m_pictures.loads[picture_file("cup.png")], 1);
}

TEST_F(ObjDrawerTest, DrawersOfOnePictureWithEqualParametersShareOneBuildButNeverWriteIntoIt)
{
    // Every pixel has its own value, x * 16 + y, so a picture that was shifted, swapped or written
    // over cannot pass for the right one.
    const boost::shared_ptr<Engine::MemoryImage> picture
        = painted(8, 4, [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 16 + y); });
    presentation("slab.png", picture);
    gui::ObjDrawer first(m_field.get()), second(m_field.get()), third(m_field.get()), fourth(m_field.get());
    // As drawn (the quad is the picture's rectangle) and shrunk to half.
    const logic::ObjDrawingParams whole = fitted(8, 4), half = fitted(4, 2);
    // The first and third drawers build; the second and fourth ask for the same parameters in the
    // loop below and must get the images already built.
    const auto a = first.find_cache("slab.png", whole);
    const auto c = third.find_cache("slab.png", half);
    for (const auto& [built, shared] :
        {std::pair(a, second.find_cache("slab.png", whole)), std::pair(c, fourth.find_cache("slab.png", half))}) {
        ASSERT_TRUE(built && shared && built->m_drawn_image);
        // Entries are separate because each drawer may change its parameters on its own; only the
        // images behind them are shared. The version belongs to the entry too, so it is 1 for a
        // shared build.
        EXPECT_NE(shared, built) << "each drawer keeps its own entry";
        EXPECT_EQ(shared->m_drawn_image, built->m_drawn_image);
        EXPECT_EQ(shared->m_image, built->m_image);
        EXPECT_EQ(shared->m_offset, built->m_offset);
        EXPECT_EQ(shared->m_width, built->m_width);
        EXPECT_EQ(shared->m_height, built->m_height);
        EXPECT_EQ(shared->m_version, 1);
    }
    EXPECT_NE(a->m_drawn_image, c->m_drawn_image);
    EXPECT_EQ(c->m_drawn_image->GetWidth(), 4);
    // Four drawers and two sizes still read the source file once.
    EXPECT_EQ(m_pictures.loads[picture_file("slab.png")], 1);

    // Other parameters build a picture of their own.
    gui::ObjDrawer other(m_field.get());
    logic::ObjDrawingParams brighter = whole;
    brighter.m_brightness = 0.25f;
    EXPECT_NE(other.find_cache("slab.png", brighter)->m_drawn_image, a->m_drawn_image);

    // A drawer whose parameters change rebuilds apart: the picture it shared keeps its pixels,
    // and one it held alone is no longer handed out for the parameters it had.
    const std::vector<uint32_t> before(a->m_image->GetBits(), a->m_image->GetBits() + 32);
    logic::ObjDrawingParams lighter = whole, lightest = whole;
    lighter.m_brightness = 0.5f;
    lightest.m_brightness = 0.75f;
    // The second drawer leaves the shared picture while the first still uses it, so it must build
    // into a new image and not into the old one.
    EXPECT_NE(second.find_cache("slab.png", lighter)->m_image, a->m_image);
    EXPECT_EQ(std::vector<uint32_t>(a->m_image->GetBits(), a->m_image->GetBits() + 32), before);
    gui::ObjDrawer alone(m_field.get());
    logic::ObjDrawingParams darker = whole;
    darker.m_brightness = -0.25f;
    // The second lookup has equal parameters and does not rebuild, so both ends of the range lie
    // in the same buffer.
    const std::vector<uint32_t> dark(alone.find_cache("slab.png", darker)->m_image->GetBits(),
        alone.find_cache("slab.png", darker)->m_image->GetBits() + 32);
    // No other drawer uses the darker picture, so its pixels may be given up in this rebuild. The
    // next drawer asking for the darker parameters must then get the darker pixels, not whatever
    // took their place.
    alone.find_cache("slab.png", lightest);
    gui::ObjDrawer after(m_field.get());
    const auto again = after.find_cache("slab.png", darker);
    EXPECT_EQ(std::vector<uint32_t>(again->m_image->GetBits(), again->m_image->GetBits() + 32), dark);
    // The first drawer still holds this picture, so the second finds it again by its parameters.
    EXPECT_EQ(second.find_cache("slab.png", whole)->m_image, a->m_image) << "back to the shared picture";

    // A changed pixel of the source rebuilds the first drawer's picture apart from the second's,
    // which keeps its pixels; a drawer made after the change does not get the stale picture.
    const auto kept = second.find_cache("slab.png", whole);
    const std::vector<uint32_t> pixels(kept->m_image->GetBits(), kept->m_image->GetBits() + 32);
    // The source is changed in place, and the rectangle on the next line is what announces it; the
    // pointer to the picture stays the same.
    picture->GetBits()[0] = 0xFF123456u;
    m_creator->catalogue().presentation("slab.png")->m_changed_rect = {0, 0, 1, 1};
    // This lookup deals with the pending change. The second drawer is not asked again, so its
    // entry must go on showing the old pixels.
    const auto changed = first.find_cache("slab.png", whole);
    EXPECT_EQ(changed->m_version, 2);
    EXPECT_EQ(changed->m_image->GetBits()[0], 0xFF123456u);
    EXPECT_EQ(std::vector<uint32_t>(kept->m_image->GetBits(), kept->m_image->GetBits() + 32), pixels);
    // The pending rectangle was already used up by the first drawer, while the second still holds
    // a picture built for the same parameters. The parameters alone are therefore not enough to
    // choose a shared picture: the state of the source has to count as well.
    gui::ObjDrawer late(m_field.get());
    const auto fresh = late.find_cache("slab.png", whole);
    EXPECT_NE(fresh->m_drawn_image, kept->m_drawn_image);
    EXPECT_EQ(fresh->m_image->GetBits()[0], 0xFF123456u);
    EXPECT_EQ(m_log.text(), "");
}

TEST_F(ObjDrawerTest, DrawersBuildingOnePictureOnSeveralThreadsAtOnceStillShareOneBuild)
{
    // Turned, so that each build warps the picture and takes long enough for the threads to meet.
    presentation(
        "slab.png", painted(96, 96, [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 256 + y); }));
    logic::ObjDrawingParams turned = fitted(96, 96);
    ASSERT_TRUE(turned.set_angle(0.4f));
    constexpr int kThreads = 6;
    std::vector<std::unique_ptr<gui::ObjDrawer>> drawers;
    for (int i = 0; i < kThreads; ++i)
        drawers.push_back(std::make_unique<gui::ObjDrawer>(m_field.get()));
    // Sized before the threads start. Each thread writes one element of its own and uses one
    // drawer of its own, so the test itself needs no lock.
    std::vector<boost::shared_ptr<gui::PresentationCache>> entries(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // Each thread reports in and waits until all six have done so, which makes the lookups
            // start almost together. Started one by one, the first could be finished before the
            // last begins. The index is captured by value because the loop goes on changing it.
            ++ready;
            while (ready.load() < kThreads)
                std::this_thread::yield();
            entries[i] = drawers[i]->find_cache("slab.png", turned);
        });
    // The entries may be read only after every thread has been joined.
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(entries[0] && entries[0]->m_drawn_image);
    // A turned quad is no longer the picture's own rectangle, so the drawn image is a separate
    // one, unlike the untouched fit in the first test.
    EXPECT_NE(entries[0]->m_drawn_image, entries[0]->m_image) << "warped";
    for (int i = 1; i < kThreads; ++i) {
        ASSERT_TRUE(entries[i]);
        EXPECT_EQ(entries[i]->m_drawn_image, entries[0]->m_drawn_image) << "drawer " << i;
    }
    EXPECT_EQ(m_log.text(), "");
}

TEST_F(ObjDrawerTest, AFarCornerAsksForTooLargeAPictureAndIsRefused)
{
    gui::ObjDrawer drawer(m_field.get());
    logic::ObjDrawingParams params = fitted(4, 2);
    // One corner pulled out to x = 5000 stretches the area to be drawn to 5000 x 2. The build is
    // refused, and the log names the picture and the size asked for.
    params.m_corners[2] = {5000.0f, 2.0f};
    drawer.draw(m_g, "cup.png", {11.0f, 21.0f}, params, false);
    EXPECT_FALSE(drawer.image());
    EXPECT_FALSE(drawer.is_ready());
    EXPECT_FALSE(drawer.hit_test({13.5f, 20.5f}));
    EXPECT_TRUE(m_log.contains("cup.png")) << m_log.text();
    EXPECT_TRUE(m_log.contains("5000 x 2")) << m_log.text();

    // Every ordered comparison with NaN is false, so a plain test for too large a size would let
    // it through. It has to be refused as well.
    params.m_corners[2] = {std::nanf(""), 2.0f};
    drawer.draw(m_g, "cup.png", {11.0f, 21.0f}, params, false);
    EXPECT_FALSE(drawer.image());
}

TEST_F(ObjDrawerTest, ShadowsAreRecolouredOnceAndAScaledOneIsStretchedOnce)
{
    shadow("blob", painted(8, 4, [](int, int) { return 0xFF404040u; }), {4.0f, 2.0f});
    gui::ObjDrawer drawer(m_field.get());
    logic::ObjDrawingParams params;
    params.m_brightness = -0.25f;
    // A shadow's position is its top-left corner, not its junction point: the 8 x 4 picture covers
    // 100 to 107 and 100 to 103. Each channel holds 0x40, about a quarter of the range, so a
    // brightness of -0.25 takes it down to black.
    drawer.draw_shadow(m_g, "blob", {100.0f, 100.0f}, params);
    const boost::shared_ptr<Engine::MemoryImage> processed = drawer.shadow_image();
    ASSERT_TRUE(processed);
    EXPECT_EQ(screen(100, 100), 0xFF000000u);
    EXPECT_EQ(screen(107, 103), 0xFF000000u);
    EXPECT_EQ(screen(108, 100), 0u);

    drawer.draw_shadow(m_g, "blob", {200.0f, 100.0f}, params);
    EXPECT_EQ(drawer.shadow_image(), processed) << "same name and parameters: kept";

    // At scale 0.5 the 8 x 4 picture covers 4 x 2 pixels, centred where the whole would lie.
    m_screen.ClearBits();
    params.m_scale = 0.5f;
    // The half-size picture leaves 2 columns and 1 row free on each side of the 8 x 4 area, so it
    // covers columns 102 to 105 and rows 101 to 102. The changed scale also makes the kept image
    // unfit, so a new one is built.
    drawer.draw_shadow(m_g, "blob", {100.0f, 100.0f}, params);
    EXPECT_NE(drawer.shadow_image(), processed);
    EXPECT_NE(screen(102, 101) >> 24, 0u);
    EXPECT_NE(screen(105, 102) >> 24, 0u);
    EXPECT_EQ(screen(101, 101), 0u);
    EXPECT_EQ(screen(106, 101), 0u);

    m_screen.ClearBits();
    // An unknown name must also drop the shadow kept from the last draw, or the old one would be
    // cast in its place.
    drawer.draw_shadow(m_g, "nothing", {100.0f, 100.0f}, params);
    EXPECT_FALSE(drawer.shadow_image());
    EXPECT_EQ(screen(102, 101), 0u);
    // Recolouring and scaling both start from the picture already loaded, so the file is read
    // once.
    EXPECT_EQ(m_pictures.loads[picture_file("shadows/blob")], 1);

    // Drawers casting it with the same parameters share the recoloured picture; other
    // parameters recolour it apart.
    gui::ObjDrawer one(m_field.get()), two(m_field.get());
    one.draw_shadow(m_g, "blob", {100.0f, 100.0f}, params);
    two.draw_shadow(m_g, "blob", {300.0f, 100.0f}, params);
    ASSERT_TRUE(one.shadow_image());
    EXPECT_EQ(two.shadow_image(), one.shadow_image());
    // Only the second drawer moves on to other parameters. The first still holds the darkened
    // picture, so the two can be compared pixel by pixel.
    params.m_brightness = 0.25f;
    two.draw_shadow(m_g, "blob", {300.0f, 100.0f}, params);
    ASSERT_TRUE(two.shadow_image());
    EXPECT_NE(two.shadow_image(), one.shadow_image());
    EXPECT_NE(two.shadow_image()->GetBits()[0], one.shadow_image()->GetBits()[0]);
}

} // namespace
} // namespace rendertest
