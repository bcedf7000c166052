/*
 * Moves, scales, fades and paints one ghost. set_image() gives it frames and a region,
 * set_flight() its speed, pauses and number of path points; update() then carries m_travelled
 * along m_path and, at the end, either pauses or plans a new path from the current position. The
 * same call brings m_scale back to 1, advances the frame and the wave, and lowers m_alpha once the
 * ghost is dying. draw() paints from that state, using a cached scaled copy of the shown cell for
 * the wave and the fade.
 */
#include "gui/render/Ghost.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/render/ArcLengthPath.h"
#include "gui/render/FieldServices.h"
#include "gui/render/GhostSettings.h"
#include "gui/render/TintedDrawing.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/Skin.h"
#include "logic/GameAction.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <vector>

namespace tovak::brakken::gui {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A ghost whose scale time is 0 reaches scale 1 in its first step.
constexpr float kAtOnce = 1.0e9f;

} // namespace

Ghost::Ghost(FieldServices* desktop, float scale_time) : m_desktop(desktop), m_scale_time(scale_time) { }

Ghost::~Ghost() = default;

math::Vector2<float> Ghost::cell_size() const
{
    if (!m_image)
        return {};
    return {static_cast<float>(m_image->GetCelWidth()), static_cast<float>(m_image->GetCelHeight())};
}

void Ghost::set_image(const boost::shared_ptr<Engine::Image>& image, float animation_time,
    const math::Point2<float>& p0, const math::Point2<float>& p1, const math::Point2<float>& p2)
{
    const math::Vector2<float> old_cell = cell_size();
    const float old_area = old_cell.x * old_cell.y;
    const float new_area
        = image ? static_cast<float>(image->GetCelWidth()) * static_cast<float>(image->GetCelHeight()) : 0.0f;
    if (m_image && old_area > 0.0f && new_area > 0.0f) {
        // Areas are compared, so the root gives a length factor: going from a 20 x 20 cell to 80 x
        // 80 starts at sqrt(400 / 6400) = 0.25. With a scale time of 2 the speed is then 0.375 per
        // second; it is negative when the new cell is smaller.
        m_scale = std::sqrt(old_area / new_area);
        m_scale_speed = (1.0f - m_scale) / (m_scale_time > 0.0f ? m_scale_time : 1.0f / kAtOnce);
    } else {
        m_scale = 1.0f;
        m_scale_speed = 0.0f;
    }
    m_image = image;
    m_spot.set_image(m_image.get());
    m_spot.set_looped(true);
    m_spot.set_duration(animation_time);
    m_spot.play();
    m_spot.set_time(random_fraction() * animation_time);
    // The cached copy is keyed by cell and scale only, so a new picture must drop it or the old
    // one could be shown again.
    m_frame_image.reset();
    m_corners[0] = p0;
    m_corners[1] = p1;
    m_corners[2] = p2;
    m_corners[3] = p0 + (p2 - p1);
    if (m_no_region) {
        // Later calls leave m_position alone, so a ghost given a new region flies into it from
        // where it is.
        m_no_region = false;
        m_position = random_point_in({m_corners[0], m_corners[1], m_corners[3]}, cell_size());
    }
    // An empty path makes the next moving update() plan a flight in the new region.
    m_path.clear();
}

void Ghost::set_flight(float speed, float wait_time_min, float wait_time_max, int32_t points)
{
    m_base_speed = m_speed = speed;
    m_base_wait_time_min = m_wait_time_min = wait_time_min;
    m_base_wait_time_max = m_wait_time_max = wait_time_max;
    m_path_points = points;
    // An infinite start means no pause, since the game time never reaches it.
    m_pause_start = kInfinity;
}

void Ghost::set_speed(float speed)
{
    m_base_speed = m_speed = speed;
    m_pause_start = kInfinity;
}

void Ghost::set_error_level(float level)
{
    m_error_level = level;
    m_pause_start = kInfinity;
    if (level == 0.0f) {
        m_speed = m_base_speed;
        m_wait_time_min = m_base_wait_time_min;
        m_wait_time_max = m_base_wait_time_max;
    } else {
        // Computed from the base speed, so repeated calls do not add up: level 1 gives twice the
        // base however often it is set. A maximum wait of 0 makes update() plan the next flight
        // without a pause.
        m_speed = (level + 1.0f) * m_base_speed;
        m_wait_time_min = m_wait_time_max = 0.0f;
    }
}

void Ghost::enable_wave(bool on)
{
    m_wave = on;
    if (!on)
        return;
    ui::Skin* skin = ui::skin();
    const std::string path = "menu/game/interface/fouls/ghost_big/wave";
    if (skin != nullptr) {
        m_segment_height = static_cast<int>(skin->value<float>(path, "segment_height", true, 0.0f));
        m_wave_speed = skin->value<float>(path, "wave_speed", true, 0.0f);
        m_wave_amplitude_max = skin->value<float>(path, "wave_amplitude_max", true, 0.0f);
        m_wave_stretching = skin->value<float>(path, "wave_stretching", true, 0.0f);
    }
    // The strips need a height; a missing value would leave none.
    m_segment_height = std::max(m_segment_height, 1);
    m_wave_phase = 0.0f;
}

void Ghost::plan_flight()
{
    m_travelled = 0.0f;
    // The path starts at the current position so that the ghost does not jump; the loop adds
    // m_path_points - 1 random points.
    std::vector<math::Vector2<float>> points{{m_position.x, m_position.y}};
    const Parallelogram region{m_corners[0], m_corners[1], m_corners[3]};
    for (int32_t i = 1; i < m_path_points; ++i) {
        const math::Point2<float> p = random_point_in(region, cell_size());
        points.push_back({p.x, p.y});
    }
    build_arc_length_path(points, m_desktop->frame_step(), m_path);
}

void Ghost::update(float dt)
{
    ProfileTimeMeasure profile("Ghost::update()");
    const float now = m_desktop->game_time();
    if (now >= m_pause_start) {
        if (now >= m_pause_end) {
            m_pause_start = kInfinity;
            plan_flight();
        }
    } else {
        const float step = dt * m_speed;
        if (m_path.empty())
            plan_flight();
        // plan_flight() sets m_travelled back to 0, so the step added below already moves along
        // the new path. When a pause starts instead, that step carries m_travelled to the end or
        // past it and m_position keeps its last value, from which the next flight begins.
        if (m_travelled + step >= m_path.last_time()) {
            if (m_wait_time_max > 0.0f) {
                m_pause_start = now;
                m_pause_end = now + random_between(m_wait_time_min, m_wait_time_max);
            } else {
                plan_flight();
            }
        }
        m_travelled += step;
        if (m_travelled < m_path.last_time()) {
            const math::Vector2<float> at = m_path.value_at(m_travelled);
            m_position = {at.x, at.y};
        }
    }
    // When no more than one step is left, the scale is set to exactly 1, the value
    // current_frame_image() and GhostRenderer::is_active() compare with. The event goes out only
    // if the scale still differed, so it is not repeated in later updates.
    if (std::fabs(m_scale - 1.0f) <= std::fabs(dt * m_scale_speed)) {
        if (m_scale != 1.0f)
            m_desktop->dispatch_game_action(logic::GameAction(logic::action_ghost, {}));
        m_scale = 1.0f;
        m_scale_speed = 0.0f;
    } else {
        m_scale += dt * m_scale_speed;
    }
    m_spot.update(dt);
    m_wave_phase += dt * m_wave_speed;
    if (m_dying) {
        const float fade = settings::ghost_disappearing_time.value();
        // With a fade time of 1, a dt of 0.02 takes 5.1 off the alpha; a fade time of 0 clears it
        // in one update.
        m_alpha = fade > 0.0f ? std::max(0.0f, m_alpha - dt / fade * 255.0f) : 0.0f;
    }
}

Engine::Image* Ghost::current_frame_image()
{
    const int cell = m_spot.current_frame();
    if (m_scale == 1.0f && m_spot.frame_count() <= 1)
        return m_image.get();
    // While the scale changes the copy is redrawn at each new scale; at scale 1 it is redrawn only
    // when the cell changes.
    if (m_frame_image && m_frame_image_cell == cell && m_frame_image_scale == m_scale)
        return m_frame_image.get();
    const math::Vector2<float> size = cell_size();
    const int width = static_cast<int>(size.x * m_scale + 0.5f);
    const int height = static_cast<int>(size.y * m_scale + 0.5f);
    if (!m_frame_image)
        m_frame_image = boost::make_shared<Engine::MemoryImage>();
    m_frame_image->Create(std::max(width, 1), std::max(height, 1));
    m_frame_image->ClearBits();
    Engine::Graphics g(m_frame_image.get());
    int left = 0, top = 0, right = 0, bottom = 0;
    m_spot.source_rect(left, top, right, bottom);
    g.DrawImage(m_image.get(), Engine::Rect(0, 0, width, height), Engine::Rect(left, top, right - left, bottom - top));
    m_frame_image->OnBitsChanged();
    m_frame_image_cell = cell;
    m_frame_image_scale = m_scale;
    return m_frame_image.get();
}

void Ghost::draw(Engine::Graphics& g)
{
    ProfileTimeMeasure profile("Ghost::draw()");
    if (!m_image)
        return;
    const bool accelerated = m_desktop->acceleration_3d();
    const math::Vector2<float> half = cell_size() * 0.5f;
    const math::Vector2<float> half_whole{std::trunc(half.x), std::trunc(half.y)};
    m_spot.set_scale(m_scale);
    if (accelerated)
        m_spot.set_position(m_position.x - half_whole.x, m_position.y - half_whole.y);
    else
        m_spot.set_position(math::to_point(m_position - half_whole));
    const int alpha = static_cast<int>(m_alpha);
    // The spot is given neither the alpha nor the wave, so both appear only in this branch. The
    // alpha is cut to a whole number, so even 254.9 counts as fading.
    if (accelerated && (m_wave || alpha != 255)) {
        Engine::Image* frame = current_frame_image();
        const int width = frame->GetCelWidth();
        const int height = frame->GetCelHeight();
        const TintedDrawing tinted(g, Engine::Color(255, 255, 255, alpha));
        const float x0 = m_position.x - static_cast<float>(width / 2);
        const float y0 = m_position.y - static_cast<float>(height / 2);
        if (m_wave) {
            for (int row = 0; row < height; row += m_segment_height) {
                const int end = std::min(row + m_segment_height, height);
                // The amplitude is multiplied by the scale and the stretching divided by it, so
                // the wave shrinks with the picture: at scale 0.5, row 10 has the phase of row 20
                // at full size and half its shift.
                const float dx = m_scale * m_wave_amplitude_max
                    * std::sin(m_wave_phase + (m_wave_stretching / m_scale) * static_cast<float>(row));
                // Whole pixels: the filtered float blit leaves strips one row high out.
                g.DrawImage(frame, static_cast<int>(x0 + dx), static_cast<int>(y0) + row,
                    Engine::Rect(0, row, width, end - row));
            }
        } else {
            g.DrawImageAtFloat(frame, x0, y0, Engine::Rect(0, 0, width, height));
        }
        return;
    }
    m_spot.draw(g);
}

} // namespace tovak::brakken::gui
