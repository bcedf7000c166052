/*
 * Drives the animation, object and place renderers by hand over a headless game, and checks the
 * pixels and the state they leave. A test catalogues entries and pictures, calls field(), which
 * sets up the level and the field the renderers point to, places its objects, and then calls
 * update before draw as a frame would. Time moves only by the seconds given to update or by the
 * field's m_time. The screen picture keeps what was drawn until a test clears it, so checks after
 * a second draw need a clear first.
 */
#include "RenderFixture.h"
#include "gui/render/AnimationRenderer.h"
#include "gui/render/DrawKey.h"
#include "gui/render/ObjRenderer.h"
#include "gui/render/ObjShape.h"
#include "gui/render/PlaceRenderer.h"
#include "library/ui/gui/AnimationSpot.h"
#include "logic/Place.h"
#include "tests/library/ui/gui/GuiFixture.h"

namespace rendertest {
namespace {

using logic::ObjDrawingParams;

// The top byte 0xFF is the full alpha that covered() looks for; the pixel's place does not matter.
uint32_t opaque(int, int) { return 0xFF336699u; }

// Parameters of a w x h picture at scale 1 whose anchor (fractions of its size) sits on the
// presentation's point.
ObjDrawingParams anchored(float w, float h, float ax, float ay)
{
    // The anchor is a fraction, while the catalogue's junction point is in pixels: for a 10 x 10
    // picture, junction (5, 10) matches anchor (0.5, 1). At point (100, 200) that puts the
    // top-left corner at (95, 190).
    ObjDrawingParams params;
    params.m_size = {w, h};
    params.m_anchor = {ax, ay};
    params.m_corners = logic::default_corners(params.m_size, params.m_anchor);
    return params;
}

class AnimationRendererTest : public RenderTest { };

// The run lasts 0.5 s over two frames, 0.25 s each: after 0.3 s the second frame shows, and after
// 0.6 s the run is over.
TEST_F(AnimationRendererTest, PlaysOneRunAtItsPlaceTruncatedTowardZero)
{
    // Two frames of 10 x 10 in two rows; the junction point is the frame's bottom middle.
    presentation("ring.png", painted(10, 20, opaque), {5.0f, 10.0f})->m_rows = 2;
    field();
    const logic::Presentation at(0, 0, {1.3f, 6.2f}, 7, true);
    const auto renderer = gui::AnimationRenderer::make(m_field.get(), "ring.png", at, 0.5f);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->plane(), 0);
    EXPECT_EQ(renderer->draw_level(), 7);
    EXPECT_TRUE(renderer->visible_when_paused());
    renderer->update(0.3f);
    EXPECT_FALSE(renderer->is_finished());
    // 1.3 - 5 = -3.7 and 6.2 - 10 = -3.8. Rounding down would give -4, so negative coordinates are
    // what tells truncation from flooring.
    EXPECT_EQ(renderer->spot().position(), (tovak::math::Point2<int>{-3, -3})) << "-3.7 and -3.8 truncated";
    EXPECT_EQ(renderer->spot().current_frame(), 1);
    renderer->draw(m_g);
    // The 10 x 10 frame starts at (-3, -3) and so covers pixels up to (6, 6), the screen's corner
    // among them.
    EXPECT_NE(screen(0, 0), 0u);
    renderer->update(0.3f);
    EXPECT_TRUE(renderer->is_finished()) << "one run only";
}

TEST_F(AnimationRendererTest, AnAnimationTheCatalogueLacksMakesNoRenderer)
{
    // This entry exists but no picture is served for it, whereas missing.png has no entry at all.
    // Both cases must give an empty pointer and an error line naming the file.
    presentation("silent.png", nullptr);
    field();
    EXPECT_FALSE(gui::AnimationRenderer::make(m_field.get(), "missing.png", {}, 1.0f));
    EXPECT_TRUE(m_log.contains("missing.png")) << m_log.text();
    EXPECT_FALSE(gui::AnimationRenderer::make(m_field.get(), "silent.png", {}, 1.0f));
    EXPECT_TRUE(m_log.contains("silent.png")) << m_log.text();
}

class ObjRendererTest : public RenderTest {
protected:
    // A renderer of the object, held by the field as the game field holds it.
    boost::shared_ptr<gui::ObjRenderer> renderer_of(const boost::shared_ptr<logic::MaterialObj>& obj)
    {
        // The field's list shares ownership, so the renderer outlives the caller's pointer and can
        // be found by address through find_renderer.
        auto renderer = boost::make_shared<gui::ObjRenderer>(m_field.get(), obj);
        m_field->add_renderer(renderer);
        return renderer;
    }
};

TEST_F(ObjRendererTest, FollowsItsObjectAndDrawsItsPresentationWhereTheLayoutPutsIt)
{
    object("cup", painted(10, 10, opaque), {5.0f, 10.0f});
    field();
    auto cup = put("cup", placed(100, 200, anchored(10, 10, 0.5f, 1.0f), 40));
    const auto renderer = renderer_of(cup);
    EXPECT_EQ(renderer->plane(), 0);
    EXPECT_EQ(renderer->draw_level(), 40);
    EXPECT_EQ(renderer->obj().lock(), cup);
    renderer->update(0.0f);
    renderer->draw(m_g);
    // Point (100, 200) less the anchor's offset of (5, 10) pixels.
    EXPECT_EQ(renderer->drawer().position(), (Point{95.0f, 190.0f}));
    EXPECT_TRUE(covered(95, 190));
    // The pixel just left of the picture stays clear, which pins the edge exactly.
    EXPECT_EQ(screen(94, 190), 0u);

    // It follows the draw level; a hidden presentation draws nothing.
    cup->m_presentation.edit().m_level = 41;
    renderer->update(0.0f);
    EXPECT_EQ(renderer->draw_level(), 41);
    // Without the clear, the pixels of the first draw would still be there and the check below
    // would fail.
    m_screen.ClearBits();
    // No update follows before the draw, so drawing has to look at the object's current flag and
    // not at one kept from the last update.
    cup->m_presentation.edit().m_shown = false;
    renderer->draw(m_g);
    EXPECT_FALSE(covered(95, 190));

    const boost::weak_ptr<logic::MaterialObj> gone = cup;
    // The renderer must not keep its object alive. The test's own pointer has to go as well, or
    // the weak pointer could not expire; once it has, the renderer reports itself finished.
    m_game->take_obj(cup.get());
    cup.reset();
    m_game->update(0.0f);
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(renderer->is_finished());
}

TEST_F(ObjRendererTest, AStaticObjectGivenAnotherCatalogueNameShowsThatEntrysPicture)
{
    // The renderer keeps the name of what a static object shows: a new catalogue name, or an
    // entry added to the catalogue for its name, shows in the next frame.
    object("cup", painted(10, 10, opaque));
    // The two shapes are told apart by two pixels: (100, 209) lies only in the 10 x 10 pictures,
    // (120, 200) only in the 30 x 4 one.
    object("plank", painted(30, 4, opaque));
    field();
    auto cup = put("cup", placed(100, 200, fitted(10, 10)));
    const auto renderer = renderer_of(cup);
    const auto frame = [&] {
        // Each frame starts from a clear screen, so a picture shown earlier cannot pass for the
        // current one.
        m_screen.ClearBits();
        renderer->update(0.0f);
        renderer->draw(m_g);
    };
    frame();
    EXPECT_TRUE(covered(100, 209));
    EXPECT_FALSE(covered(120, 200));

    cup->m_name = "plank";
    cup->m_presentation.edit().m_params = fitted(30, 4);
    frame();
    EXPECT_TRUE(covered(120, 200));
    EXPECT_FALSE(covered(100, 209));

    // A name the catalogue lacks shows nothing until an entry of that name is added.
    cup->m_name = "bowl";
    frame();
    EXPECT_FALSE(covered(120, 200));
    EXPECT_FALSE(covered(100, 209));
    // The entry arrives after a frame has already failed to find it, so a failed lookup must not
    // be remembered for good.
    object("bowl", painted(10, 10, opaque));
    cup->m_presentation.edit().m_params = fitted(10, 10);
    frame();
    EXPECT_TRUE(covered(100, 209));
    EXPECT_FALSE(covered(120, 200));
}

// The words a renderer's still key holds after an update.
std::vector<uint64_t> key_after_update(gui::ObjRenderer& renderer)
{
    // The key is taken after an update, the state in which a frame would compare it.
    renderer.update(0.0f);
    gui::DrawKey key;
    EXPECT_TRUE(renderer.still_key(key));
    // The words are copied out because the key itself ends with this call.
    return {key.data(), key.data() + key.size()};
}

TEST_F(ObjRendererTest, WhatAnObjectShowsChangesItsStillKeyBeforeItIsDrawnAgain)
{
    // The field compares the keys before it draws: a change the key missed would leave the old
    // pixels on the screen.
    using Change = void (*)(logic::MaterialObj&);
    // The last change lights a cup that has no light source: the key must differ even then.
    const std::pair<const char*, Change> changes[] = {
        {"renamed", [](logic::MaterialObj& obj) { obj.m_name = "plank"; }},
        {"faded", [](logic::MaterialObj& obj) { obj.m_presentation.edit().m_params.m_alpha += 0.25f; }},
        {"moved", [](logic::MaterialObj& obj) { obj.m_presentation.edit().m_point.x += 1.0f; }},
        {"shadow's tint", [](logic::MaterialObj& obj) { obj.m_presentation.edit().m_shadow_params.m_hue += 0.25f; }},
        {"lit", [](logic::MaterialObj& obj) { obj.m_lit = true; }},
    };
    object("cup", painted(10, 10, opaque));
    object("plank", painted(30, 4, opaque));
    field();
    for (const auto& [what, change] : changes) {
        // Every round puts a new cup, so one change does not carry over into the next key.
        auto cup = put("cup", placed(100, 200, fitted(10, 10)));
        const auto renderer = renderer_of(cup);
        renderer->update(0.0f);
        renderer->draw(m_g);
        const std::vector<uint64_t> still = key_after_update(*renderer);
        // An unchanged object must give the same words twice; a key that differed in every frame
        // would never let a still object be recognised.
        EXPECT_EQ(key_after_update(*renderer), still) << what << ": nothing changed";
        change(*cup);
        EXPECT_NE(key_after_update(*renderer), still) << what;
        m_game->take_obj(cup.get());
    }
}

TEST_F(ObjRendererTest, TheFirstPickOfAPairIsOutlined)
{
    object("cup", painted(10, 10, opaque), {5.0f, 5.0f});
    object("pot", painted(10, 10, opaque), {5.0f, 5.0f});
    // Pair search is what makes a click select an object and wait for its partner.
    field("<play_params play_mode=\"search_pairs\" task_mode=\"titles\"><necessary_objects num=\"0\"/>"
          "</play_params>");
    const auto cup = put("cup", placed(100, 100, anchored(10, 10, 0.5f, 0.5f)));
    const auto pot = put("pot", placed(300, 100, anchored(10, 10, 0.5f, 0.5f)));
    const auto cup_renderer = renderer_of(cup), pot_renderer = renderer_of(pot);
    coretest::Settings settings;
    settings.set<std::string>("game/@contour_color", "255; 255; 0");
    m_game->update(0.0f);
    // The cup is centred on (100, 100), so the click hits it and makes it the selected first pick.
    click(100, 100);
    ASSERT_EQ(m_game->selected().lock(), cup);
    for (const auto& renderer : {cup_renderer, pot_renderer}) {
        renderer->update(0.0f);
        renderer->draw(m_g);
    }
    EXPECT_TRUE(cup_renderer->drawer().current()->m_contour);
    EXPECT_FALSE(pot_renderer->drawer().current()->m_contour);
    // The picture begins at x = 95, so a pixel at 93 can only come from the outline.
    EXPECT_NE(screen(93, 100), 0u) << "the outline reaches beyond the picture";
}

TEST_F(ObjRendererTest, ADynamicObjectTakesEachStatesPictureSizeAnchoredAtItsJunctionPoint)
{
    presentation("door0", painted(20, 10, opaque), {10.0f, 10.0f});
    presentation("door1", painted(30, 40, opaque), {15.0f, 40.0f});
    dynamic_entry("door", {"door0", "door1"});
    field();
    // The parameters are left at their defaults on purpose: the size and the anchor checked below
    // must come from the catalogue's picture during update.
    logic::Presentation at = placed(300, 300, ObjDrawingParams());
    const auto door = put_dyn("door", {at, at});
    const auto renderer = renderer_of(door);
    renderer->update(0.0f);
    EXPECT_EQ(door->m_presentation->m_params.m_size, (tovak::math::Dimensions2<float>{20.0f, 10.0f}));
    // Junction point (10, 10) divided by the picture's 20 x 10 gives (0.5, 1).
    EXPECT_EQ(door->m_presentation->m_params.m_anchor, (Point{0.5f, 1.0f}));
    renderer->draw(m_g);
    EXPECT_EQ(renderer->drawer().image(), renderer->drawer().current()->m_image) << "drawn as it is";
    EXPECT_EQ(renderer->drawer().position(), (Point{290.0f, 290.0f}));

    // The second state has a larger picture, so the next update has to fit size, anchor and
    // corners anew.
    door->next_state();
    renderer->update(0.0f);
    EXPECT_EQ(door->m_presentation->m_params.m_size, (tovak::math::Dimensions2<float>{30.0f, 40.0f}));
    EXPECT_EQ(door->m_presentation->m_params.m_anchor, (Point{0.5f, 1.0f}));
    renderer->draw(m_g);
    // 300 - 15 = 285 and 300 - 40 = 260: the corner moves so that the junction point can stay at
    // (300, 300).
    EXPECT_EQ(renderer->drawer().position(), (Point{285.0f, 260.0f})) << "the junction point stays on the place";
    const logic::FieldRect drawn = renderer->drawer().drawn_rect();
    EXPECT_NEAR(drawn.right - drawn.left, 30.0f, 0.1f);
    EXPECT_NEAR(drawn.bottom - drawn.top, 40.0f, 0.1f);
}

TEST_F(ObjRendererTest, ALitLightSourceShowsItsFireAtTheFirePoint)
{
    object("lamp", painted(10, 20, opaque), {5.0f, 20.0f});
    const auto fire = presentation("flame.png", painted(4, 12, [](int, int) { return 0xFFFFC000u; }), {2.0f, 6.0f});
    // Two rows split the 4 x 12 picture into cells of 4 x 6, the size checked below.
    fire->m_rows = 2;
    fire->m_play_time = 1.0f;
    auto source = boost::make_shared<logic::PresentationData::LightSource>();
    source->m_fire_presentation = "flame.png";
    source->m_fire_point = {5.0f, 1.0f};
    // object() catalogued the lamp's presentation as lamp.png; the light source is added to that
    // entry before the lamp is put on the level.
    m_creator->catalogue().presentation("lamp.png")->m_light_source = source;
    field();
    const auto lamp = put("lamp", placed(100, 100, anchored(10, 20, 0.5f, 1.0f)));
    const auto renderer = renderer_of(lamp);
    renderer->update(0.0f);
    renderer->draw(m_g);
    // The spot is already there while the lamp is unlit; only its drawing waits for the lit flag.
    ASSERT_TRUE(renderer->light_spot());
    EXPECT_EQ(renderer->light_spot()->cell_size(), (tovak::math::Dimensions2<int>{4, 6}));
    // The lamp's picture reaches from y = 80 to 99, so row 78 can be covered only by the flame.
    EXPECT_EQ(screen(99, 78), 0u) << "unlit: no fire above the lamp";

    lamp->m_lit = true;
    renderer->update(0.1f);
    renderer->draw(m_g);
    // The fire point (5, 1) of the lamp lies at (100, 81); the flame's junction point (2, 6) goes
    // there.
    const Point fire_at = renderer->light_spot()->float_position();
    EXPECT_NEAR(fire_at.x, 98.0f, 0.06f);
    EXPECT_NEAR(fire_at.y, 75.0f, 0.06f);
    EXPECT_TRUE(covered(99, 78));
}

TEST_F(ObjRendererTest, TipsTwinkleOnTheObjectOrOnTheCarrierThatHidesIt)
{
    object("cup", painted(10, 10, opaque));
    field();
    const auto cup = put("cup", placed(100, 100, anchored(10, 10, 0.0f, 0.0f)));
    const auto renderer = renderer_of(cup);
    renderer->update(0.0f);
    renderer->draw(m_g);
    m_field->m_time = 5.0f;
    renderer->start_tips_lights();
    // Three lights are queued and start one second apart by the field's clock: at 5, 6 and 7. The
    // updates pass zero seconds, so m_time alone sets the pace, and at 5.9 the second is still
    // waiting.
    EXPECT_EQ(renderer->tips_lights_left(), 3u);
    renderer->update(0.0f);
    EXPECT_EQ(renderer->tips_lights_left(), 2u) << "the first at once";
    m_field->m_time = 5.9f;
    renderer->update(0.0f);
    EXPECT_EQ(renderer->tips_lights_left(), 2u);
    m_field->m_time = 6.0f;
    renderer->update(0.0f);
    m_field->m_time = 7.0f;
    renderer->update(0.0f);
    EXPECT_EQ(renderer->tips_lights_left(), 0u);

    // Hidden inside a living carrier, the tip goes to the carrier.
    presentation("box0", painted(20, 20, opaque));
    dynamic_entry("box", {"box0"});
    const auto box = put_dyn("box", {placed(300, 300, anchored(20, 20, 0.0f, 0.0f))});
    logic::Presentation hidden = placed(300, 300, anchored(10, 10, 0.0f, 0.0f));
    hidden.m_shown = false;
    // This cup is hidden and carried by the box, which is itself shown.
    const auto ring = put("cup", hidden, "box", {hidden});
    renderer_of(ring)->start_tips_lights();
    // The visible cup twinkled by itself without calling show_tip, so the one recorded call is
    // that of the hidden cup, and it names the carrier.
    ASSERT_EQ(m_field->m_tips.size(), 1u);
    EXPECT_EQ(m_field->m_tips[0], (std::vector<logic::MaterialObj*>{box.get()}));
}

TEST_F(ObjRendererTest, BuildingAheadLeavesTheFirstFrameNoImageWork)
{
    object("cup", painted(10, 10, opaque));
    presentation("door0", painted(20, 10, opaque), {10.0f, 10.0f});
    presentation("door1", painted(30, 40, opaque), {15.0f, 40.0f});
    dynamic_entry("door", {"door0", "door1"});
    field();
    ObjDrawingParams turned = anchored(10, 10, 0.5f, 0.5f);
    // Turning the cup means its picture cannot simply be drawn as served, so there is image work
    // to do ahead.
    ASSERT_TRUE(turned.set_angle(0.3f));
    const auto cup = put("cup", placed(100, 100, turned));
    const auto door = put_dyn("door", {placed(300, 300, ObjDrawingParams()), placed(300, 300, ObjDrawingParams())});
    for (const boost::shared_ptr<logic::MaterialObj>& obj :
        {boost::shared_ptr<logic::MaterialObj>(cup), boost::static_pointer_cast<logic::MaterialObj>(door)}) {
        const auto renderer = renderer_of(obj);
        // Called before the first update, when the door still has its default parameters; what is
        // built here has to suit the size that update then fits.
        renderer->create_image_cache();
        renderer->update(0.0f);
        renderer->draw(m_g);
        ASSERT_TRUE(renderer->drawer().current()) << obj->m_name;
        // A version still at 1 after update and draw means that neither of them built the picture
        // again.
        EXPECT_EQ(renderer->drawer().current()->m_version, 1) << obj->m_name << ": built once, ahead";
    }
    EXPECT_EQ(m_log.text(), "");
}

TEST_F(ObjRendererTest, AFinishedRendererBuildsNothing)
{
    object("cup", painted(10, 10, opaque));
    field();
    auto cup = put("cup", placed(100, 100, anchored(10, 10, 0.0f, 0.0f)));
    const auto renderer = renderer_of(cup);
    // The object is taken, released and the game updated, which leaves the renderer with an
    // expired object.
    m_game->take_obj(cup.get());
    cup.reset();
    m_game->update(0.0f);
    ASSERT_TRUE(renderer->is_finished());
    // Building for an expired object must end in the two error lines and must not load the
    // picture.
    renderer->create_image_cache();
    EXPECT_TRUE(m_log.contains("error: ObjRenderer::create_image_cache() expired()\n")) << m_log.text();
    EXPECT_TRUE(m_log.contains("error: ObjRenderer::create_image_cache() m_obj.expired()\n")) << m_log.text();
    EXPECT_EQ(m_pictures.loads[picture_file("cup.png")], 0);
}

// Adds a skin and a recording font, so that the titles the debug view writes can be read back.
class ObjTitleTest : public ObjRendererTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and TearDown undoes the steps in reverse order.
        ObjRendererTest::SetUp();
        tovak::ui::set_language_property_manager(&m_language);
        tovak::ui::set_common_property_manager(&m_common);
        m_font = m_resources.AddFont(gui::ObjRenderer::kTitleFont);
        // The title is keyed by the presentation's file name, cup.png, under menu/objs. Only the
        // cup has such a key.
        guitest::MakeSkinIn(m_folder, &m_resources, "<menu/>", "<menu><objs><cup.png>Cup</cup.png></objs></menu>");
    }
    void TearDown() override
    {
        guitest::DropSkin();
        // The global pointers refer to members of this fixture and would dangle once it is
        // destroyed.
        tovak::ui::set_language_property_manager(nullptr);
        tovak::ui::set_common_property_manager(nullptr);
        ObjRendererTest::TearDown();
    }

    tovak::ui::UiPropertyManager m_language;
    tovak::ui::UiPropertyManager m_common;
    platform::test::ScratchFolder m_folder;
    guitest::TestResources m_resources;
    Engine::TestFont* m_font = nullptr;
};

// An object whose title is not in the skin is passed over without any text: two renderers are
// asked, one string is drawn.
TEST_F(ObjTitleTest, TheDebugViewWritesTheTitlesTheSkinHas)
{
    object("cup", painted(10, 10, opaque));
    object("plate", painted(10, 10, opaque));
    field();
    const auto cup = put("cup", placed(100.7f, 50.2f, anchored(10, 10, 0.0f, 0.0f)));
    const auto plate = put("plate", placed(300, 50, anchored(10, 10, 0.0f, 0.0f)));
    renderer_of(cup)->draw_info(m_g);
    renderer_of(plate)->draw_info(m_g);
    ASSERT_EQ(m_font->mDrawCalls.size(), 1u) << "the plate's key is missing from the skin";
    EXPECT_EQ(m_font->mDrawCalls[0].mText, L"Cup");
    // The object stands at x = 100.7; the fraction is dropped, not rounded up to 101.
    EXPECT_EQ(m_font->mDrawCalls[0].mX, 100);
    EXPECT_EQ(m_font->mDrawCalls[0].mColor, 0xFFFFFFFFu);
}

// Gives each test an editor marking mode and one place that names an object and a shadow, its
// parameters still unfitted.
class PlaceRendererTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        object("cup", painted(12, 8, opaque), {6.0f, 8.0f});
        shadow("blob", painted(8, 4, [](int, int) { return 0xFF000000u; }), {4.0f, 2.0f});
        field();
        // A place's renderer counts as finished in play mode, so the editor's mode has to be set
        // before the tests use one.
        m_game->set_marking_mode(logic::Game::kMarkingEdit);
        m_place.m_presentations = {placed(100, 100, ObjDrawingParams())};
        m_place.m_obj_name = "cup";
        m_place.m_shadow_name = "blob";
        // Moves the shadow 10 pixels below the place's point, clear of the cup's picture, so that
        // each can be checked by its own pixels.
        m_place.m_shadow_offset = {0.0f, 10.0f};
    }
    logic::Place m_place;
};

TEST_F(PlaceRendererTest, APlaceIsDrawnFittedToItsObjectsPictureWhileTheEditorMarks)
{
    gui::PlaceRenderer renderer(m_field.get(), &m_place);
    EXPECT_EQ(renderer.draw_level(), 100);
    // The plane is unknown until the first update reads it from the place, while the draw level is
    // right from the start.
    EXPECT_EQ(renderer.plane(), -1);
    EXPECT_FALSE(renderer.is_finished());
    EXPECT_TRUE(renderer.visible_when_paused());
    renderer.update(0.0f);
    EXPECT_EQ(renderer.plane(), 0);
    const ObjDrawingParams& params = m_place.m_presentations[0].m_params;
    EXPECT_EQ(params.m_size, (tovak::math::Dimensions2<float>{12.0f, 8.0f}));
    // The cup's junction point (6, 8) in its 12 x 8 picture.
    EXPECT_EQ(params.m_anchor, (Point{0.5f, 1.0f}));
    renderer.draw_shadow(m_g);
    renderer.draw(m_g);
    // The left edge is at 100 - 6 = 94 and the top at 100 - 8 = 92, so x = 93 is just outside.
    EXPECT_TRUE(covered(94, 92));
    EXPECT_FALSE(covered(93, 92));
    // x is 100 - 4 = 96 and y is 100 - 2 + 10 = 108, the shadow's top-left pixel.
    EXPECT_EQ(screen(96, 108), 0xFF000000u) << "the shadow at the point less its junction plus the offset";

    // Refitted in every update: an edit is undone by the next one.
    m_place.m_presentations[0].m_params.set_size({50.0f, 50.0f}, {0.5f, 0.5f});
    renderer.update(0.0f);
    EXPECT_EQ(m_place.m_presentations[0].m_params.m_size, (tovak::math::Dimensions2<float>{12.0f, 8.0f}));

    // Two separate reasons to be finished: no place, or a mode other than the editor's. The place
    // is given back before the mode changes, so the last check rests on the mode alone.
    renderer.set_place(nullptr);
    EXPECT_TRUE(renderer.is_finished());
    renderer.set_place(&m_place);
    m_game->set_marking_mode(logic::Game::kMarkingPlay);
    EXPECT_TRUE(renderer.is_finished());
}

TEST_F(PlaceRendererTest, WithoutItsCatalogueEntryAPlaceKeepsItsParametersAndShowsOnlyItsShadow)
{
    presentation("chest0", painted(20, 20, opaque));
    dynamic_entry("chest", {"chest0"});
    // The first name is not catalogued at all; the second is, but as a dynamic entry, and must be
    // treated the same way.
    for (const char* name : {"nothing", "chest"}) {
        // Otherwise the shadow from the first round would satisfy the check in the second.
        m_screen.ClearBits();
        m_place.m_obj_name = name;
        const ObjDrawingParams before = m_place.m_presentations[0].m_params;
        gui::PlaceRenderer renderer(m_field.get(), &m_place);
        renderer.update(0.0f);
        // With no picture to fit to, update must leave the stored parameters exactly as they were.
        EXPECT_EQ(m_place.m_presentations[0].m_params, before) << name;
        renderer.draw_shadow(m_g);
        renderer.draw(m_g);
        EXPECT_EQ(screen(100, 100), 0u) << name;
        // The shadow has its own catalogue entry and is drawn even though the object's picture is
        // not.
        EXPECT_EQ(screen(96, 108), 0xFF000000u) << name;
        EXPECT_FALSE(renderer.drawer().is_ready()) << name;
    }
}

} // namespace
} // namespace rendertest
