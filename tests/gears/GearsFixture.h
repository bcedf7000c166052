#pragma once
// What the gears tests share: settings made field by field over an empty board element, axis
// pictures served from memory, the sounds asked for, a mouse the test moves and fixed steps.
#include "GearsTestBoard.h"
#include "ScriptedMouse.h"
#include "TestStage.h"
#include "engine/graphics/MemoryImage.h"
#include "gears/Gear.h"
#include "gears/Gears.h"
#include "gears/GearsSettings.h"
#include "gears/GearsSounds.h"
#include "tests/Core/CatalogueFixture.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace gearstest {

using tovak::gears::Gear;
using tovak::gears::Gears;
using tovak::gears::GearsSettings;
using tovak::math::Point2f;
using tovak::math::Point2i;
namespace sounds = tovak::gears::sounds;

// The tooth geometry of the tests: l0 + d makes 2 units of base radius per tooth, exactly.
enum Type { kTen = 0, kFifteen = 1, kTwenty = 2, kFive = 3 };
// Base radii 20, 29.999998, 40 and 10; outer radii 8 more.
inline constexpr float kBase[] = {20.0f, 29.999998f, 40.0f, 10.0f};

class GearsTest : public ::testing::Test {
protected:
    GearsTest()
    {
        stage.pictures.add("gears/axis", 9, 9, 0xFF707070);
        stage.pictures.add("gears/axis_busy", 9, 9, 0xFFC0A040);
    }

    // Four gear types without pictures (hit by their base circles), the start gear of `start_type`
    // on axis 0 and the finish gear of `finish_type` on axis 1; no loose gears.
    GearsSettings settings(
        std::vector<Point2f> points, int start_type = kTen, int finish_type = kTen, float start_speed = 1.0f)
    {
        GearsSettings s = minigametest::plain_gears_settings(
            scratch / "mini_games.xml", mouse.function(), [this] { ++attached_events; });
        s.m_gear_types = {{"ten", 10}, {"fifteen", 15}, {"twenty", 20}, {"five", 5}};
        s.m_gear_counts = {0, 0, 0, 0};
        s.m_points = std::move(points);
        s.m_start_point = 0;
        s.m_start_gear = static_cast<unsigned int>(start_type);
        s.m_start_speed = start_speed;
        s.m_finish_point = 1;
        s.m_finish_gear = static_cast<unsigned int>(finish_type);
        s.m_field_min = {600, 100};
        s.m_field_max = {700, 500};
        s.m_attach_distance = 30.0f;
        return s;
    }

    Gear& gear(size_t index) { return *game.gears().at(index); }

    // Fixed steps of 0.02 s.
    void run(int steps, float dt = 0.02f)
    {
        for (int i = 0; i < steps; ++i)
            game.update(dt);
    }

    // Steps until the gear sits on its axis; false after two seconds.
    bool settle(const Gear& g)
    {
        for (int i = 0; i < 100 && !g.is_attached(); ++i)
            game.update(0.02f);
        return g.is_attached();
    }

    // Presses at `from`, moves to `to` and releases there.
    void drag(Point2i from, Point2i to)
    {
        mouse.move_to(from);
        game.on_select_press();
        game.update(0.02f);
        mouse.move_to(to);
        game.update(0.02f);
        game.on_select_release();
    }

    // Serves a copy of the picture at the path.
    void put(const std::string& path, const boost::shared_ptr<Engine::MemoryImage>& image)
    {
        Engine::MemoryImage& served = stage.pictures.add(path, image->mWidth, image->mHeight, 0);
        std::copy_n(image->GetBits(), image->mWidth * image->mHeight, served.GetBits());
        served.OnBitsChanged();
    }

    platform::test::ScratchFolder scratch;
    minigametest::TestStage stage;
    minigametest::ScriptedMouse mouse;
    int attached_events = 0;
    Gears game;
};

} // namespace gearstest
