#pragma once
// The gears settings the gears tests and the benchmark start from: an empty board read from a file
// of their own, then a tooth geometry that gives every type a base radius of exactly 2 per tooth
// up to 10 teeth and 20 (2 x 29.999998 for 15), and a quick snap motion. The rest is theirs to set.
#include "MiniGamesXml.h"
#include "gears/GearsSettings.h"

#include <string>
#include <utility>

namespace minigametest {

inline tovak::gears::GearsSettings plain_gears_settings(
    const std::string& file, tovak::minigames::MousePosition mouse, tovak::minigames::GameEvent attached)
{
    MiniGamesXml().write(file);
    tovak::gears::GearsSettings s(file, "board", std::move(mouse), std::move(attached));
    s.m_gears_images_dir = "gears";
    s.m_tooth_h = 8.0f;
    s.m_tooth_l0 = 12.066371f;
    s.m_tooth_d = 0.5f;
    s.m_tooth_l1 = 6.0f;
    s.m_initial_speed = 1.0f;
    s.m_speed_max = 5.0f;
    s.m_acceleration = 10.0f;
    s.m_back_acceleration = 20.0f;
    s.m_shadow_shift_free = {6.0f, 6.0f};
    s.m_shadow_shift_attached = {2.0f, 2.0f};
    s.m_alpha_min = 100.0f;
    return s;
}

} // namespace minigametest
