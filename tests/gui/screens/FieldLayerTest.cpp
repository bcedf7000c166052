// The field keeps the pixels of the still bottom of its drawing and puts them back instead of
// drawing it again: every frame it draws so equals, pixel for pixel, the frame drawn in full,
// whatever changed between them.
#include "Targets.h"
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/Interface.h"
#include "library/ui/Config.h"
#include "library/ui/gui/App.h"
#include "logic/Game.h"
#include "logic/MaterialObj.h"
#include "logic/StaticObj.h"
#include "tests/gui/screens/SampleLevelFixture.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cstring>
#include <string>
#include <vector>

namespace gametest {
namespace {

using namespace tovak::brakken;

enum class LayerChange {
    ObjectTaken,
    ObjectMoved,
    ObjectFaded,
    ObjectAdded,
    ObjectsMadeAnew,
    GamePaused,
    EditorMarking,
    CandleLit
};

struct LayerCase {
    const char* name;
    const char* level; // below the levels folder
    int place; // in the chapter's first group
    // Whether its still frames keep pixels: not on the dark level, whose backdrop lets a column of
    // what lay under it show through at its left edge.
    bool keeps;
    LayerChange change;
};

class FieldLayerTest : public SampleLevelTest, public ::testing::WithParamInterface<LayerCase> {
protected:
    // A game frame (whose own drawing leaves the kept layer alone), then the field drawn in full
    // and with its layer; the number of pixels that differ.
    long differing_after_frame()
    {
        desktop().set_layer_cache(false);
        step(1);
        draw(m_full, false);
        draw(m_kept, true);
        return differing_pixels(m_full, m_kept);
    }

    // The shown static object of the front plane drawn `above` places over its bottom one (the
    // room's backdrop): in the kept pixels, and not hidden behind the room as the view through
    // the window is.
    logic::StaticObj* low_static_object(size_t above)
    {
        const std::vector<logic::StaticObj*> objects = low_static_objects();
        return above < objects.size() ? objects[above] : nullptr;
    }

    void apply(LayerChange change)
    {
        logic::Game& game = desktop().game();
        switch (change) {
        case LayerChange::ObjectTaken: {
            const std::vector<logic::MaterialObj*> targets = logicplay::next_targets(game);
            ASSERT_FALSE(targets.empty());
            float x = 0.0f, y = 0.0f;
            ASSERT_TRUE(logicplay::reach_point(game, *targets.front(), x, y));
            click(static_cast<int>(x), static_cast<int>(y));
            break;
        }
        case LayerChange::ObjectMoved: {
            logic::StaticObj* object = low_static_object(1);
            ASSERT_NE(object, nullptr);
            object->m_presentation.edit().m_point.x += 7.0f;
            break;
        }
        case LayerChange::ObjectFaded: {
            logic::StaticObj* object = low_static_object(2);
            ASSERT_NE(object, nullptr);
            object->m_presentation.edit().m_params.m_alpha *= 0.5f;
            break;
        }
        case LayerChange::ObjectAdded: {
            logic::StaticObj* original = low_static_object(1);
            ASSERT_NE(original, nullptr);
            auto copy = boost::make_shared<logic::StaticObj>(*original);
            copy->m_game = nullptr;
            copy->m_shape.reset();
            copy->m_presentation.edit().m_point.x += 40.0f;
            game.add_obj(copy);
            break;
        }
        case LayerChange::ObjectsMadeAnew:
            game.create_level_objs();
            break;
        case LayerChange::GamePaused:
            game.pause();
            break;
        case LayerChange::EditorMarking:
            game.set_marking_mode(logic::Game::kMarkingEdit);
            break;
        case LayerChange::CandleLit:
            click(110, 222);
            break;
        }
    }

    Engine::MemoryImage m_full, m_kept;
};

const LayerCase kLayerCases[] = {
    {"ObjectTaken", "chapter1/level1", 0, true, LayerChange::ObjectTaken},
    {"ObjectMoved", "chapter1/level1", 0, true, LayerChange::ObjectMoved},
    {"ObjectFaded", "chapter1/level1", 0, true, LayerChange::ObjectFaded},
    {"ObjectAdded", "chapter1/level1", 0, true, LayerChange::ObjectAdded},
    {"ObjectsMadeAnew", "chapter1/level1", 0, true, LayerChange::ObjectsMadeAnew},
    {"GamePaused", "chapter1/level1", 0, true, LayerChange::GamePaused},
    {"EditorsMarkingShown", "chapter1/level1", 0, true, LayerChange::EditorMarking},
    {"CandleLitOnTheDarkLevel", "chapter1/level7", 9, false, LayerChange::CandleLit},
};

TEST_P(FieldLayerTest, FramesDrawnWithTheKeptLayerEqualFramesDrawnInFull)
{
    const LayerCase& c = GetParam();
    open_level(c.level, c.place);
    move(400, 300);
    // Still frames: the layer is kept, then put back.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(differing_after_frame(), 0) << "still frame " << i;
    EXPECT_EQ(desktop().kept_layer_entries() > 0, c.keeps) << "the still bottom kept";
    apply(c.change);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(differing_after_frame(), 0) << "frame " << i << " after the change";
}

INSTANTIATE_TEST_SUITE_P(Changes, FieldLayerTest, ::testing::ValuesIn(kLayerCases),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

// The same on the 3-D path, where the kept bottom is the device's commands, recorded again: the
// field drawn onto the display's 3-D screen in full and with its layer, each scene ended and the
// device's target read back.
class FieldLayerOnDeviceTest : public FieldLayerTest {
protected:
    long differing_after_frame_on_device()
    {
        desktop().set_layer_cache(false);
        step(1);
        const std::vector<uint8_t> full = draw_on_device(false);
        const std::vector<uint8_t> kept = draw_on_device(true);
        if (full.size() != kept.size())
            return -1;
        long differing = 0;
        for (size_t i = 0; i < full.size(); ++i)
            differing += full[i] != kept[i] ? 1 : 0;
        return differing;
    }
};

TEST_P(FieldLayerOnDeviceTest, FramesDrawnWithTheKeptCommandsEqualFramesDrawnInFull)
{
    const LayerCase& c = GetParam();
    open_level(c.level, c.place);
    ASSERT_TRUE(app->mDDInterface->mIs3D) << "the game draws through the 3-D device";
    move(400, 300);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(differing_after_frame_on_device(), 0) << "still frame " << i;
    // The commands are kept whatever lay under them, on the dark level too.
    EXPECT_GT(desktop().kept_layer_entries(), 0u) << "the still bottom kept";
    apply(c.change);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(differing_after_frame_on_device(), 0) << "frame " << i << " after the change";
}

// The 3-D setting switched while the level is open, as the options apply it, and back: the game's
// screens drawn with the field's layer equal those drawn without it on either path, the copy of
// one kind forgotten for the other.
class FieldLayerPathSwitchTest : public SampleLevelTest {
protected:
    std::vector<uint32_t> screen(bool layer)
    {
        desktop().set_layer_cache(layer);
        const TestSupport::Picture shown = picture();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < shown.height; ++y) {
            const uint32_t* row = shown.pixels + static_cast<size_t>(y) * static_cast<size_t>(shown.pitch / 4);
            pixels.insert(pixels.end(), row, row + shown.width);
        }
        desktop().set_layer_cache(true);
        return pixels;
    }
    void switch_3d(bool on)
    {
        tovak::ui::switch_screen_mode(true, on);
        tovak::ui::user_config().set_value<bool>("screen/@acceleration_3d", on);
        step(2);
    }
};

TEST_F(FieldLayerPathSwitchTest, TheSettingSwitchedWhileALevelIsOpenDrawsTheSameScreens)
{
    open_level("chapter1/level1", 0);
    move(400, 300);
    for (const bool three_d : {true, false, true}) {
        switch_3d(three_d);
        ASSERT_EQ(app->mDDInterface->mIs3D, three_d);
        for (int i = 0; i < 3; ++i) {
            step(1);
            const std::vector<uint32_t> kept = screen(true);
            EXPECT_GT(desktop().kept_layer_entries(), 0u) << (three_d ? "3-D" : "2-D") << " frame " << i;
            EXPECT_TRUE(kept == screen(false)) << (three_d ? "3-D" : "2-D") << " frame " << i;
        }
    }
}

// Under the panel's opaque background the kept bottom is not put back on the 2-D path: a still
// frame drawn over a screen scribbled all over equals the frame drawn in full, the panel's box
// holding what the panel drew and nothing of the scribble.
TEST_F(FieldLayerPathSwitchTest, AStillFrameOverAScribbledScreenEqualsTheFrameDrawnInFull)
{
    open_level("chapter1/level1", 0);
    move(400, 300);
    switch_3d(false);
    for (int i = 0; i < 3; ++i) {
        step(1);
        screen(true);
    }
    ASSERT_GT(desktop().kept_layer_entries(), 0u) << "the still bottom kept";
    const tovak::math::Box2 panel = desktop().interface().opaque_rect();
    ASSERT_TRUE(panel.right > panel.left && panel.bottom > panel.top) << "the panel's background is opaque";
    Engine::DDImage& shown = *app->mDDInterface->GetScreenImage();
    ASSERT_TRUE(shown.LockSurface());
    {
        Engine::Graphics g(&shown);
        g.SetColor(Engine::Color(18, 52, 86));
        g.FillRect(0, 0, shown.GetWidth(), shown.GetHeight());
    }
    shown.UnlockSurface();
    const std::vector<uint32_t> kept = screen(true);
    EXPECT_GT(desktop().kept_layer_entries(), 0u) << "the still bottom kept";
    EXPECT_TRUE(kept == screen(false));
    switch_3d(true); // the setting as the other tests find it
}

INSTANTIATE_TEST_SUITE_P(Changes, FieldLayerOnDeviceTest, ::testing::ValuesIn(kLayerCases),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace gametest
