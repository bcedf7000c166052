#pragma once
// Everything that makes one gears board differ from another: the axis points, the two ends, the
// gear types with their teeth and stock, the tooth geometry, the snap motion, the shadow offsets,
// the fading, the field of the loose gears and the pictures. The record reads itself from its
// element of the mini-game file; absent keys give zeros and empty texts, and the lists stop at the
// first index that is missing.
#include "library/Geometry.h"
#include "library/ui/gui/MiniGameBase.h"
#include "minigames/HostFunctions.h"

#include <string>
#include <vector>

namespace tovak::gears {

struct GearType {
    // The picture's name inside the gears' picture folder.
    std::string m_image;
    unsigned int m_teeth = 0;
};

class GearsSettings : public ui::MiniGameSettingsBase {
public:
    // Reads the element `node` of `file_name`; raises "Coldnot load: " and the file name when the
    // file does not load, and the conversion error of a number that is no number.
    GearsSettings(const std::string& file_name, const std::string& node, minigames::MousePosition mouse_position,
        minigames::GameEvent on_gear_attached);

    // Reads every field again. The gear types, counts and points are appended to.
    void reread();

    // n × (l0 + d) ÷ 2π: the base circle carries n teeth of base width l0 and n gaps of width d.
    float base_radius(int type) const;
    float outer_radius(int type) const;

    minigames::MousePosition m_mouse_position;
    minigames::GameEvent m_on_gear_attached;
    std::string m_gears_images_dir;
    float m_tooth_h = 0.0f;
    float m_tooth_l0 = 0.0f;
    float m_tooth_l1 = 0.0f;
    float m_tooth_d = 0.0f;
    std::vector<GearType> m_gear_types;
    std::vector<unsigned int> m_gear_counts;
    std::vector<math::Point2f> m_points;
    unsigned int m_start_point = 0;
    unsigned int m_start_gear = 0;
    float m_start_speed = 0.0f;
    unsigned int m_finish_point = 0;
    unsigned int m_finish_gear = 0;
    math::Point2i m_field_min;
    math::Point2i m_field_max;
    std::string m_game_field_border;
    float m_attach_distance = 0.0f;
    float m_initial_speed = 0.0f;
    float m_speed_max = 0.0f;
    float m_acceleration = 0.0f;
    float m_back_acceleration = 0.0f;
    math::Vector2f m_shadow_shift_free;
    math::Vector2f m_shadow_shift_attached;
    float m_alpha_min = 0.0f;
    std::string m_file_name;
    std::string m_node;
};

// The angles of the game, in single precision.
inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kInverseTwoPi = 0.15915494f;

} // namespace tovak::gears
