#pragma once
// A new player on the sample data, taught every lesson, who opens a campaign level (or a level by
// name alone) with the lives and tips a group's first level gets, and waits until it is playable.
#include "Core/LevelActionData.h"
#include "Core/PlaySession.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Core/ProgressLevelID.h"
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/LevelInfo.h"
#include "gui/screens/GameScreen.h"
#include "gui/screens/SessionController.h"
#include "logic/Game.h"
#include "logic/StaticObj.h"
#include "tests/game/GameAppFixture.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gametest {

class SampleLevelTest : public GameAppTest {
protected:
    void SetUp() override
    {
        GameAppTest::SetUp();
        use_sample_data();
    }
    // `name` below the levels folder; `level` its place in the chapter's first group, or none.
    void open_level(const std::string& name, int level)
    {
        namespace core = tovak::brakken::core;
        reach_menu_as_new_player();
        mark_every_lesson_taught();
        core::CampaignPlayer::PlayRecord& record
            = controller().session().current_profile()->get_property<core::CampaignPlayer>()->current();
        record.fouls = 3;
        record.tips = 3;
        Engine::SeedRuntimeRand(1);
        const std::string path = core::levels_folder() + "/" + name;
        if (level >= 0) {
            tovak::brakken::gui::SessionControllerBase::LevelScreen screen
                = controller().make_level_screen(core::LevelID(0, 0, level), path);
            controller().push_screen(screen.screen);
        } else {
            controller().push_screen(
                boost::make_shared<tovak::brakken::gui::GameScreen>(screens(), tovak::brakken::gui::LevelInfo(path)));
        }
        ASSERT_TRUE(step_until_within([this] {
            auto* game = top_as<tovak::brakken::gui::GameScreen>();
            return game != nullptr && game->desktop().is_enabled() && screens().queue_empty();
        }));
        step(2);
    }
    tovak::brakken::gui::GameDesktop& desktop() const { return top_as<tovak::brakken::gui::GameScreen>()->desktop(); }
    // The field drawn into an 800 x 600 `screen`, with its kept layer or in full; the layer is
    // left off after, so that the game's own frames leave it alone.
    void draw(Engine::MemoryImage& screen, bool layer)
    {
        if (screen.GetWidth() == 0)
            screen.Create(800, 600);
        desktop().set_layer_cache(layer);
        {
            Engine::Graphics g(&screen);
            desktop().on_draw(g);
        }
        desktop().set_layer_cache(false);
    }
    // The field drawn onto the display's 3-D screen with its layer or in full, the scene ended and
    // the device's target read back; the layer is left off after, as by draw.
    std::vector<uint8_t> draw_on_device(bool layer)
    {
        Engine::DDInterface& display = *app->mDDInterface;
        desktop().set_layer_cache(layer);
        {
            Engine::Graphics g(display.GetScreenImage());
            EXPECT_TRUE(g.mIs3D);
            desktop().on_draw(g);
        }
        desktop().set_layer_cache(false);
        display.mD3DInterface->EndScene();
        platform::dd::Surface& target = *display.mD3DInterface->mDrawSurface;
        platform::dd::SurfaceDesc2 desc;
        std::vector<uint8_t> pixels;
        if (target.Lock(nullptr, &desc, platform::dd::DDLOCK_WAIT, nullptr) != platform::dd::DD_OK) {
            ADD_FAILURE() << "the target cannot be read";
            return pixels;
        }
        const size_t row = static_cast<size_t>(target.Width()) * desc.ddpfPixelFormat.dwRGBBitCount / 8;
        pixels.resize(row * static_cast<size_t>(target.Height()));
        for (int y = 0; y < target.Height(); ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * row],
                static_cast<const uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch, row);
        target.Unlock(nullptr);
        return pixels;
    }
    // The number of pixels that differ between two 800 x 600 drawings.
    static long differing_pixels(Engine::MemoryImage& a, Engine::MemoryImage& b)
    {
        long count = 0;
        const uint32_t* first = a.GetBits();
        const uint32_t* second = b.GetBits();
        for (int i = 0; i < 800 * 600; ++i)
            count += first[i] != second[i] ? 1 : 0;
        return count;
    }
    // The shown static objects of the front plane by draw level, bottom up: the low ones lie in
    // the kept bottom.
    std::vector<tovak::brakken::logic::StaticObj*> low_static_objects() const
    {
        namespace logic = tovak::brakken::logic;
        std::vector<logic::StaticObj*> objects;
        for (const boost::shared_ptr<logic::Obj>& obj : desktop().game().objs()) {
            auto* object = dynamic_cast<logic::StaticObj*>(obj.get());
            if (object != nullptr && object->m_presentation->m_shown && object->m_carrier.expired()
                && object->m_presentation->m_plane == 0)
                objects.push_back(object);
        }
        std::stable_sort(objects.begin(), objects.end(), [](const logic::StaticObj* a, const logic::StaticObj* b) {
            return a->m_presentation->m_level < b->m_presentation->m_level;
        });
        return objects;
    }
};

} // namespace gametest
