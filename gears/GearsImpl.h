#pragma once
// The private part of the gears game, shared by its source files.
#include "gears/Axis.h"
#include "gears/Gear.h"
#include "gears/Gears.h"
#include "gears/GearsSettings.h"
#include "gears/GearsSounds.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

namespace tovak::gears {

struct Gears::Impl_ {
    explicit Impl_(Gears* owner) : m_owner(owner) { }

    Gears* m_owner;
    int32_t m_mode = Gears::kPlayMode;
    bool m_show_outlines = false;
    boost::shared_ptr<GearsSettings> m_settings;
    std::vector<boost::shared_ptr<Gear>> m_gears;
    std::vector<Axis> m_axes;
    boost::shared_ptr<Engine::MemoryImage> m_axis_image;
    boost::shared_ptr<Engine::MemoryImage> m_axis_busy_image;
    int32_t m_start_axis = 0;
    float m_start_speed = 0.0f;
    int32_t m_rotation_sound = -1;
    boost::shared_ptr<Engine::MemoryImage> m_border_image;
};

// The gears on axes as the snap rule sees them: the type of the live gear on each axis (-1 for a
// free axis), which are joined by chains of meshing gears (one number per axis, shared by the
// axes of one chain; -1 for a free axis), and the radii of each gear type.
struct Gears::Components {
    std::vector<int> type_on;
    std::vector<int> chain_of;
    std::vector<float> base;
    std::vector<float> outer;
};

} // namespace tovak::gears
