#pragma once
// One flying ghost, small (a life in the panel's counter) or big (released by a lost life): it
// flies smooth paths through a parallelogram, pausing between flights while the player clicks
// carefully and rushing without rest while the bad-click error is up; after a new picture it grows
// or shrinks back to scale 1, announcing the end of that with the game event of kind 11. A big
// ghost is drawn with a horizontal wave and fades out when killed.
#include "gui/render/CubicInterpolator.h"
#include "gui/render/RandomPlaces.h"
#include "library/ui/gui/AnimationSpot.h"

#include <boost/shared_ptr.hpp>
#include <limits>

namespace Engine {
class Graphics;
class Image;
class MemoryImage;
} // namespace Engine

namespace tovak::brakken::gui {

class FieldServices;

class Ghost {
public:
    Ghost(FieldServices* desktop, float scale_time);
    ~Ghost();
    Ghost(const Ghost&) = delete;
    Ghost& operator=(const Ghost&) = delete;

    // The frames (a grid of cells) shown over `animation_time` seconds and the region p0, p1, p2
    // (p3 = p0 + p2 - p1). A ghost that had a picture keeps its apparent size and grows or shrinks
    // to scale 1 over its scale time (at once when that is 0); the first picture places it at a
    // random point of the region.
    void set_image(const boost::shared_ptr<Engine::Image>& image, float animation_time, const math::Point2<float>& p0,
        const math::Point2<float>& p1, const math::Point2<float>& p2);
    void set_flight(float speed, float wait_time_min, float wait_time_max, int32_t points);
    void set_speed(float speed);
    // 0: the base speed and pauses; above: (level + 1) x the speed, no pauses.
    void set_error_level(float level);
    void enable_wave(bool on);
    void kill() { m_dying = true; }
    bool is_gone() const { return !m_image || m_alpha <= 0.0f; }

    void update(float dt);
    void draw(Engine::Graphics& g);

    const math::Point2<float>& position() const { return m_position; }
    const boost::shared_ptr<Engine::Image>& image() const { return m_image; }
    float scale() const { return m_scale; }
    float alpha() const { return m_alpha; }
    float speed() const { return m_speed; }
    float error_level() const { return m_error_level; }
    bool is_pausing(float now) const { return now >= m_pause_start; }
    bool is_dying() const { return m_dying; }
    int32_t segment_height() const { return m_segment_height; }

private:
    math::Vector2<float> cell_size() const;
    void plan_flight();
    // The picture of the shown cell at the current scale; kept until the cell or the scale change.
    Engine::Image* current_frame_image();

    FieldServices* m_desktop;
    bool m_no_region = true;
    math::Point2<float> m_corners[4];
    boost::shared_ptr<Engine::Image> m_image;
    ui::AnimationSpot m_spot;
    float m_scale = 1.0f;
    math::Point2<float> m_position;
    float m_speed = 0.0f;
    float m_scale_speed = 0.0f;
    float m_scale_time;
    float m_wait_time_min = 0.0f;
    float m_wait_time_max = 0.0f;
    float m_pause_start = std::numeric_limits<float>::infinity();
    float m_pause_end = 0.0f;
    g::CubicInterpolator m_path;
    float m_travelled = 0.0f;
    int32_t m_path_points = 0;
    float m_base_speed = 0.0f;
    float m_base_wait_time_min = 0.0f;
    float m_base_wait_time_max = 0.0f;
    float m_error_level = 0.0f;
    bool m_wave = false;
    int32_t m_segment_height = 1;
    float m_wave_speed = 0.0f;
    float m_wave_amplitude_max = 0.0f;
    float m_wave_stretching = 0.0f;
    float m_wave_phase = 0.0f;
    bool m_dying = false;
    float m_alpha = 255.0f;

    boost::shared_ptr<Engine::MemoryImage> m_frame_image;
    int m_frame_image_cell = -1;
    float m_frame_image_scale = 0.0f;
};

} // namespace tovak::brakken::gui
