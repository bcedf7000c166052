/*
 * Builds a board from checked settings, holds its state and steps it in time. create() empties the
 * old board, checks the new settings, copies them, makes one axis per point, sets a gear on each
 * end, lays out the loose gears, then loads the pictures and starts the sound. The gear list owns
 * the gears while the axes refer to them weakly, so an axis counts as taken for as long as its
 * gear lives. The settings pointer doubles as the sign that a board exists: clear() resets it, and
 * is_complete() gives false without it.
 */
#include "gears/Gears.h"

#include "Core/ImageLoader.h"
#include "engine/graphics/MemoryImage.h"
#include "gears/GearsImpl.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ThrowPoint.h"
#include "minigames/HostServices.h"
#include "minigames/OwnSettings.h"
#include "minigames/SettingsKeys.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace tovak::gears {

namespace {

// More loose gears than this cannot be laid out in a column on any screen; a stock that large is
// a mistake in the board, and making it would exhaust the memory.
constexpr uint64_t kMostLooseGears = 4096;

// A gear's picture, and the shadow made for it, is a square of its outer diameter; it fits half
// the reach of a board; more teeth than such a rim has pixels could not be told apart.
constexpr int kMostGearSide = minigames::kBoardReach / 2;
constexpr unsigned int kMostTeeth = 4096;

[[noreturn]] void fail_create(const std::string& message)
{
    throw_runtime_error("gears\\Gears", __LINE__, "tovak::gears::Gears::create", message);
}

// The cast gives null when the loaded image is not a MemoryImage, so each caller decides whether a
// missing picture is an error.
boost::shared_ptr<Engine::MemoryImage> load_picture(const std::string& file, bool dont_cache)
{
    return boost::dynamic_pointer_cast<Engine::MemoryImage>(brakken::core::load_image_file(file, dont_cache));
}

// Points, corners and shifts are added to each other and to the gears' sizes, and every gear
// without a shadow picture gets one made of its outer diameter: all stay within what a screen can
// show.
void check_reach(const GearsSettings& s)
{
    const std::string& node = s.m_node;
    for (size_t i = 0; i < s.m_points.size(); ++i)
        minigames::check_position(
            node, minigames::numbered(node + "/points/@point", i), s.m_points[i].x, s.m_points[i].y);
    minigames::check_position(node, node + "/game_field/@min", s.m_field_min.x, s.m_field_min.y);
    minigames::check_position(node, node + "/game_field/@max", s.m_field_max.x, s.m_field_max.y);
    minigames::check_position(
        node, node + "/gear_shadow_shift/@free", s.m_shadow_shift_free.x, s.m_shadow_shift_free.y);
    minigames::check_position(
        node, node + "/gear_shadow_shift/@attached", s.m_shadow_shift_attached.x, s.m_shadow_shift_attached.y);
    const std::pair<const char*, float> tooth[]
        = {{"h", s.m_tooth_h}, {"l0", s.m_tooth_l0}, {"l1", s.m_tooth_l1}, {"d", s.m_tooth_d}};
    for (const auto& [key, value] : tooth)
        minigames::check_size(node, node + "/gears/tooth/@" + key, value, 0.0);
    for (size_t type = 0; type < s.m_gear_types.size(); ++type) {
        const std::string gear = minigames::numbered(node + "/gears/gear", type);
        const unsigned int teeth = s.m_gear_types[type].m_teeth;
        // Worked out in double, so that doubling a very large float radius cannot overflow before
        // it is compared.
        const double diameter = 2.0 * static_cast<double>(s.outer_radius(static_cast<int>(type)));
        // The diameter is capped at 1e15 for the message, because converting a double beyond the
        // range of long long is undefined.
        if (teeth > kMostTeeth || !(diameter <= kMostGearSide))
            minigames::raise_board_error(node,
                "\"" + gear + "/@n\" gives " + std::to_string(teeth) + " teeth, a gear "
                    + std::to_string(static_cast<long long>(std::min(diameter, 1e15))) + " pixels across: at most "
                    + std::to_string(kMostTeeth) + " teeth on a gear of at most " + std::to_string(kMostGearSide)
                    + " pixels");
    }
}

// "0 to 3", or "none" for an empty list.
std::string index_range(size_t count) { return count == 0 ? "none" : "0 to " + std::to_string(count - 1); }

// Raises a board error for the first rule broken. The ends come first: with no gear types or no
// points every index is out of range, so a board that passes has at least one of each, and
// create() can index by the ends without further tests.
void check_settings(const GearsSettings& s)
{
    const std::string& node = s.m_node;
    const size_t types = s.m_gear_types.size();
    struct End {
        const char* name;
        unsigned int gear, point;
    };
    for (const End& end :
        {End{"start", s.m_start_gear, s.m_start_point}, End{"finish", s.m_finish_gear, s.m_finish_point}}) {
        const std::string key = node + "/ends/" + end.name;
        if (end.gear >= types)
            minigames::raise_board_error(node,
                "\"" + key + "/@gear\" gives gear type " + std::to_string(end.gear) + "; the board's gear types are "
                    + index_range(types));
        if (end.point >= s.m_points.size())
            minigames::raise_board_error(node,
                "\"" + key + "/@point\" gives point " + std::to_string(end.point) + "; the board's points are "
                    + index_range(s.m_points.size()));
    }
    check_reach(s);
    for (size_t type = 0; type < types; ++type) {
        const float radius = s.base_radius(static_cast<int>(type));
        // Written as a negated comparison so that a NaN radius is refused along with zero and
        // negative ones. Zero teeth give radius 0 and end here.
        if (!(radius > 0.0f) || !std::isfinite(s.outer_radius(static_cast<int>(type))))
            minigames::raise_board_error(node,
                "\"" + minigames::numbered(node + "/gears/gear", type)
                    + "/@n\" gives a gear with no base circle: it needs teeth and a positive tooth and gap width");
    }
    // Summed in 64 bits, since the 32-bit counts could wrap: two counts of 3000000000 would come
    // to 1705032704 in 32 bits instead of 6000000000.
    uint64_t loose = 0;
    for (unsigned int count : s.m_gear_counts)
        loose += count;
    if (loose > kMostLooseGears)
        minigames::raise_board_error(node,
            "the \"/@num\" of its gear types ask for " + std::to_string(loose) + " loose gears; at most "
                + std::to_string(kMostLooseGears) + " can be laid out");
}

} // namespace

Gears::Gears() : m_impl(new Impl_(this)) { }

Gears::~Gears()
{
    // -1 means that no sound was started, as when create() was never called or failed on its first
    // use.
    if (m_impl->m_rotation_sound != -1)
        minigames::stop_sound(m_impl->m_rotation_sound);
}

// The old board is dropped before the new settings are checked, so settings that are refused leave
// an empty board, not the previous one.
void Gears::create(const ui::MiniGameSettingsBase& settings)
{
    clear();
    const GearsSettings& own = minigames::own_settings<GearsSettings>(settings, "gears");
    check_settings(own);
    Impl_& impl = *m_impl;
    // The edit mode renumbers the ends in these settings, so the board works on its own copy and
    // the caller's object keeps its values.
    impl.m_settings = boost::make_shared<GearsSettings>(own);
    const GearsSettings& s = *impl.m_settings;

    // Axis i is made from point i, which lets the start and finish points serve directly as axis
    // indexes below.
    for (const math::Point2f& point : s.m_points)
        impl.m_axes.push_back({point, {}});
    const std::pair<unsigned int, unsigned int> ends[]
        = {{s.m_start_gear, s.m_start_point}, {s.m_finish_gear, s.m_finish_point}};
    // The start gear enters the list first and the finish gear second, ahead of all loose ones.
    // List order is also drawing order and, reversed, the order of the mouse test.
    for (const auto& [type, point] : ends) {
        auto gear = boost::make_shared<Gear>(*this, static_cast<int>(type));
        impl.m_gears.push_back(gear);
        // The axis keeps a weak reference; the push into the gear list above is what keeps the
        // gear alive.
        impl.m_axes[point].m_gear = gear;
        gear->attach_at(impl.m_axes[point].m_point);
    }
    // The start axis is held here as well as in the settings. Code that renumbers axes must change
    // both, or the turning gear and the win test would use different axes.
    impl.m_start_axis = static_cast<int32_t>(s.m_start_point);
    impl.m_start_speed = s.m_start_speed;

    make_loose_gears();

    const std::string axis = s.m_gears_images_dir + "/axis";
    const std::string axis_busy = s.m_gears_images_dir + "/axis_busy";
    impl.m_axis_image = load_picture(axis, false);
    impl.m_axis_busy_image = load_picture(axis_busy, false);
    if (!impl.m_axis_image)
        fail_create("Could not load image: " + axis);
    if (!impl.m_axis_busy_image)
        fail_create("Could not load image: " + axis_busy);

    // A second create would otherwise leave the first loop playing for ever.
    if (impl.m_rotation_sound != -1)
        minigames::stop_sound(impl.m_rotation_sound);
    // Started after the axis pictures are known to be present, so a create() that fails on them
    // starts no new loop.
    impl.m_rotation_sound = minigames::play_sound(sounds::kRotation, true);
    // The border is optional: a null picture raises no error here and is skipped when drawing.
    impl.m_border_image = load_picture(s.m_game_field_border, true);
}

// Lays the stock in one column at the middle of the field, largest gears on top, with equal steps
// between centres. The first centre lies the largest radius below the top edge and the last one
// the smallest radius above the bottom edge. With a field from 0 to 600, one gear of radius 60 and
// two of radius 20, the step is (600 - 60 - 20) / 2 = 260 and the centres are 60, 320 and 580.
void Gears::make_loose_gears()
{
    const GearsSettings& s = *m_impl->m_settings;
    std::vector<std::pair<float, int>> kinds;
    uint64_t total = 0;
    for (size_t type = 0; type < s.m_gear_counts.size(); ++type) {
        // Types without stock are left out, so that their radii do not affect the margins at
        // either end of the column.
        if (s.m_gear_counts[type] == 0)
            continue;
        kinds.emplace_back(s.outer_radius(static_cast<int>(type)), static_cast<int>(type));
        total += s.m_gear_counts[type];
    }
    if (kinds.empty())
        return;
    // Sorted by rising radius and walked backwards below; types of equal radius therefore come out
    // with the higher type number first.
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const float smallest = kinds.front().first;
    const float largest = kinds.back().first;
    const float x = static_cast<float>(s.m_field_min.x + s.m_field_max.x) * 0.5f;
    float y = static_cast<float>(s.m_field_min.y) + largest;
    // A single gear has no gap to divide, so the divisor stays at 1 and the gear sits at the top
    // of the field.
    const float step = (static_cast<float>(s.m_field_max.y - s.m_field_min.y) - largest - smallest)
        / static_cast<float>(total > 1 ? total - 1 : 1);
    for (auto kind = kinds.rbegin(); kind != kinds.rend(); ++kind) {
        for (unsigned int i = 0; i < s.m_gear_counts[kind->second]; ++i) {
            auto gear = boost::make_shared<Gear>(*this, kind->second);
            gear->set_position({x, y});
            m_impl->m_gears.push_back(gear);
            y += step;
        }
    }
}

// Pictures, mode and the rotation sound stay as they are; the destructor or the next create()
// deals with the sound.
void Gears::clear()
{
    m_impl->m_settings.reset();
    m_impl->m_gears.clear();
    m_impl->m_axes.clear();
}

bool Gears::is_complete()
{
    if (!m_impl->m_settings)
        return false;
    // Passing false counts a gear from the moment its axis refers to it, even if it is not yet
    // fully attached. The start speed plays no part, so a board whose start gear stands still can
    // be won too.
    return connected(static_cast<int>(m_impl->m_settings->m_start_point),
        static_cast<int>(m_impl->m_settings->m_finish_point), false);
}

void Gears::on_update(float dt)
{
    ProfileTimeMeasure measure("Gears::on_update()");
    // A copy: the list does not change during the step, but the steps reach it through the game.
    const std::vector<boost::shared_ptr<Gear>> gears = m_impl->m_gears;
    for (const auto& gear : gears)
        gear->update(dt);
    // The start gear turns after every gear has been updated, by speed times elapsed time: speed 2
    // over 0.5 gives 1. If its axis is free or the board is cleared, gear_on() gives none and
    // nothing turns.
    if (m_impl->m_start_speed != 0.0f)
        if (const boost::shared_ptr<Gear> start = gear_on(m_impl->m_start_axis))
            start->rotate(dt * m_impl->m_start_speed);
}

void Gears::set_mode(int mode) { m_impl->m_mode = mode; }
int Gears::mode() const { return m_impl->m_mode; }
void Gears::toggle_outlines() { m_impl->m_show_outlines = !m_impl->m_show_outlines; }
bool Gears::outlines_shown() const { return m_impl->m_show_outlines; }

// Dereferences the settings pointer, so it may be called only between a create() that got past its
// checks and the next clear().
const GearsSettings& Gears::settings() const { return *m_impl->m_settings; }
const std::vector<Axis>& Gears::axes() const { return m_impl->m_axes; }
const std::vector<boost::shared_ptr<Gear>>& Gears::gears() const { return m_impl->m_gears; }
int Gears::start_axis() const { return m_impl->m_start_axis; }
const boost::shared_ptr<Engine::MemoryImage>& Gears::axis_image() const { return m_impl->m_axis_image; }
const boost::shared_ptr<Engine::MemoryImage>& Gears::axis_busy_image() const { return m_impl->m_axis_busy_image; }

math::Point2i Gears::mouse_position() const
{
    const GearsSettings& s = settings();
    // The callback is optional; without one the mouse is reported at a default point.
    return s.m_mouse_position ? s.m_mouse_position() : math::Point2i();
}

} // namespace tovak::gears
