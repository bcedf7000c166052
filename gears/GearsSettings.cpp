/*
 * Reads the board's settings from an XML file and derives the gear radii from them. Each value is
 * found by joining the node's path to a fixed key, and the constructor reads the file at once, so
 * a file that fails to load raises an error there. Ranges and indexes are not judged here; the
 * game checks them in create().
 */
#include "gears/GearsSettings.h"

#include "library/ThrowPoint.h"
#include "library/ui/XmlFile.h"
#include "minigames/SettingsKeys.h"

namespace tovak::gears {

GearsSettings::GearsSettings(const std::string& file_name, const std::string& node,
    minigames::MousePosition mouse_position, minigames::GameEvent on_gear_attached)
    : m_mouse_position(std::move(mouse_position)), m_on_gear_attached(std::move(on_gear_attached)),
      m_file_name(file_name), m_node(node)
{
    reread();
}

void GearsSettings::reread()
{
    ui::XmlFile document;
    if (!document.load(m_file_name.c_str()))
        throw_runtime_error(
            "gears\\GearsSettings", __LINE__, "tovak::gears::GearsSettings::reread", "Coldnot load: " + m_file_name);
    auto key = [this](const char* path) { return m_node + path; };
    // Zero is handed over as the fallback for numbers, so an absent radius or speed does not stop
    // the reading.
    auto real = [&](const char* path) { return document.get_float(key(path).c_str(), 0.0f); };
    auto whole = [&](const char* path) { return document.get_uint(key(path).c_str(), 0); };
    auto pair = [&](const std::string& full_key) { return minigames::read_pair(document, full_key); };

    m_gears_images_dir = document.get_string(key("/@gears_images_dir"));
    m_attach_distance = real("/gear_attach/@distance");
    m_initial_speed = real("/gear_attach/@initial_speed");
    m_speed_max = real("/gear_attach/@speed_max");
    m_acceleration = real("/gear_attach/@acceleration");
    m_back_acceleration = real("/gear_attach/@back_acceleration");
    m_shadow_shift_free = pair(key("/gear_shadow_shift/@free"));
    m_shadow_shift_attached = pair(key("/gear_shadow_shift/@attached"));
    m_alpha_min = real("/gears/@alpha_min");
    m_field_min = minigames::read_int_pair(document, key("/game_field/@min"));
    m_field_max = minigames::read_int_pair(document, key("/game_field/@max"));
    m_game_field_border = document.get_string(key("/@game_field_border"));
    m_tooth_h = real("/gears/tooth/@h");
    m_tooth_l0 = real("/gears/tooth/@l0");
    m_tooth_l1 = real("/gears/tooth/@l1");
    m_tooth_d = real("/gears/tooth/@d");

    m_gear_types.reserve(16);
    m_gear_counts.reserve(16);
    for (size_t i = 0;; ++i) {
        const std::string gear = minigames::numbered(key("/gears/gear"), i);
        const std::string image = gear + "/@image", teeth = gear + "/@n", count = gear + "/@num";
        // The list ends at the first entry lacking any of its three attributes: with entries 0, 1
        // and 3 only two are read. Type and count are pushed together, so one index fits both
        // lists.
        if (!document.value_exist(image) || !document.value_exist(teeth) || !document.value_exist(count))
            break;
        m_gear_types.push_back({document.get_string(image), document.get_uint(teeth.c_str(), 0)});
        m_gear_counts.push_back(document.get_uint(count.c_str(), 0));
    }

    m_points.reserve(64);
    for (size_t i = 0;; ++i) {
        const std::string point = minigames::numbered(key("/points/@point"), i);
        // Points must be numbered without gaps as well, since their index is what the ends refer
        // to.
        if (!document.value_exist(point))
            break;
        const math::Vector2f p = pair(point);
        m_points.push_back({p.x, p.y});
    }

    m_start_point = whole("/ends/start/@point");
    m_start_gear = whole("/ends/start/@gear");
    m_start_speed = real("/ends/start/@speed");
    m_finish_point = whole("/ends/finish/@point");
    m_finish_gear = whole("/ends/finish/@gear");
}

// Teeth times the width of one tooth and gap is the circumference, which is then divided by two
// pi: 20 teeth of 6.283 give about 125.7 and a radius of 20. The type index is not checked.
float GearsSettings::base_radius(int type) const
{
    return static_cast<float>(m_gear_types[type].m_teeth) * (m_tooth_l0 + m_tooth_d) * kInverseTwoPi;
}

// Reaches to the tooth tips: base radius 20 and tooth height 4 give 24.
float GearsSettings::outer_radius(int type) const { return base_radius(type) + m_tooth_h; }

} // namespace tovak::gears
